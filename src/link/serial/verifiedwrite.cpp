/*
 * Chains a write and an optional read of the same rows, and judges the write by comparing the
 * bytes. start() keeps a copy of the image and runs the first launcher; its finished() leads to
 * writeEnded(), which either ends the job or starts a second launcher whose end leads to
 * readEnded(). The running launcher sits in m_current and moves to m_ended when it finishes.
 * Messages from both pass through relay(), while the verdict on the read back goes straight to the
 * handler.
 */
#include "link/serial/verifiedwrite.h"

#include "base/check.h"
#include "image/memoryimage.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <QEventLoop>
#include <QSettings>
#include <QTimer>

namespace zr {

namespace {

constexpr int BlockSize = 64;

// The end address is inclusive: a block at 0x140 ends at 0x140 + 64 - 1 = 0x17F.
QString addressRange(int address)
{
    return QStringLiteral("0x%1-0x%2")
        .arg(hexText(uint(address), 3), hexText(uint(address + BlockSize - 1), 3));
}

} // namespace

bool readVerifySetting(const QSettings &settings)
{
    // Only the text "1" means on. A missing key gives an empty string and so off, and so would a
    // stored "true"; keep this in step with storeVerifySetting().
    return settings.value(QStringLiteral("VerifyAfterWrite")).toString() == QLatin1String("1");
}

void storeVerifySetting(QSettings &settings, bool on)
{
    settings.setValue(QStringLiteral("VerifyAfterWrite"),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
}

// NotReached, NotLanded and ReadFailed each make this false, even where the write itself
// completed.
bool VerifiedWriteOutcome::done() const
{
    return write.completed() && (verify == Off || verify == Landed);
}

VerifiedWrite::VerifiedWrite(const QString &device, const TransferRequest &request, bool verify,
                             Language lang, QObject *parent)
    : QObject(parent), m_device(device), m_request(request), m_verify(verify), m_lang(lang)
{
    // Made now, so that its trace file is made (and its error known) before the start.
    m_current = makeLauncher(m_request);
    connectStatus(false);
    connect(m_current.get(), &TransferLauncher::finished, this, &VerifiedWrite::writeEnded);
}

QString VerifiedWrite::traceError() const
{
    const TransferLauncher *launcher = m_current ? m_current.get() : m_ended.get();
    return launcher ? launcher->traceError() : QString();
}

void VerifiedWrite::connectStatus(bool readBack)
{
    connect(m_current.get(), &TransferLauncher::statusChanged, this,
            [this, readBack](const QString &text, double percent) {
                // Maps two runs of 0-100 onto one: 40 in the write shows as 20, and 40 in the read
                // back as 50 + 20 = 70. A negative percent means no progress and must pass
                // unscaled; without a read back the write keeps the full range.
                if (percent < 0 || !m_verify)
                    emit statusChanged(text, percent);
                else if (!readBack)
                    emit statusChanged(text, percent / 2);
                else
                    emit statusChanged(
                        Tr::VerifyingStatus.text(m_lang).arg(QString::number(percent, 'f', 2)),
                        50 + percent / 2);
            });
    connect(m_current.get(), &TransferLauncher::frameSent, this, &VerifiedWrite::frameSent);
    connect(m_current.get(), &TransferLauncher::retrying, this, &VerifiedWrite::retrying);
}

VerifiedWrite::~VerifiedWrite() = default;

void VerifiedWrite::setMessageHandler(TransferLauncher::MessageHandler handler)
{
    // Launchers call relay(), which looks up m_handler each time, so a new handler takes effect
    // without touching them.
    m_handler = std::move(handler);
}

void VerifiedWrite::setAutoRetries(int count)
{
    // Kept for the read back's launcher, which makeLauncher() creates later. Each launcher counts
    // its own restarts, so a count of 3 allows three in the write and three more in the read back.
    m_autoRetries = count;
    if (m_current)
        m_current->setAutoRetries(count);
}

std::unique_ptr<TransferLauncher> VerifiedWrite::makeLauncher(const TransferRequest &request)
{
    auto launcher = std::make_unique<TransferLauncher>(m_device, request, m_lang);
    launcher->setMessageHandler([this](const CloneMessage &m) { return relay(m); });
    if (m_autoRetries >= 0)
        launcher->setAutoRetries(m_autoRetries);
    return launcher;
}

bool VerifiedWrite::relay(const CloneMessage &message)
{
    // The write's own "completed" would speak too soon, and so would the read's.
    if (m_verify && message.kind == CloneMessage::Completed)
        return false;
    return m_handler ? m_handler(message) : false;
}

bool VerifiedWrite::start(const MemoryImage &image)
{
    ZR_CHECK(!m_image, "a VerifiedWrite runs once");
    // This copy is what the read back is compared with, so edits to the caller's image during the
    // transfer cannot show up as differences. Being non-null, it also marks the object as used.
    m_image = std::make_unique<MemoryImage>(image);
    m_outcome = {};
    m_outcome.verify = m_verify ? VerifiedWriteOutcome::NotReached : VerifiedWriteOutcome::Off;
    return m_current->start(*m_image);
}

void VerifiedWrite::stop()
{
    // Remembered here as well as in the launcher: a stop can arrive after the write completed but
    // before its queued finished() is delivered. The launcher then ignores it, and writeEnded()
    // relies on this flag to skip the read back.
    m_stopped = true;
    if (m_current)
        m_current->stop();
}

bool VerifiedWrite::requestClose()
{
    m_stopped = true;
    return m_current ? m_current->requestClose() : true;
}

void VerifiedWrite::writeEnded(const TransferOutcome &outcome)
{
    m_outcome.write = outcome;
    // This slot runs inside the launcher's own signal, and `outcome` refers to its data. Moving it
    // to m_ended keeps it alive while m_current is replaced; destroying it here would pull the
    // object out from under its signal.
    m_ended = std::move(m_current);
    // A completed write without verification takes neither inner branch and finishes with an empty
    // message.
    if (!outcome.completed() || !m_verify || m_stopped) {
        if (!outcome.completed()) {
            m_outcome.message =
                outcome.result == TransferOutcome::Cancelled && outcome.message.isEmpty()
                    ? Tr::InterruptedWrite.text(m_lang)
                    : outcome.message;
            m_outcome.writeState = outcome.writeState;
        } else if (m_verify) {
            // Stopped between the two: the write is whole but not proven.
            m_outcome.message = Tr::VerifyStopped.text(m_lang);
            notVerified();
        }
        finish();
        return;
    }
    // The rows stay those of the write, so the same range is read. The trace gets its own name,
    // such as "log.txt.verify" for "log.txt", to keep it apart from the write's.
    TransferRequest readBack = m_request;
    readBack.TransferDirection = CloneDirection::Read;
    if (!readBack.TracePath.isEmpty())
        readBack.TracePath += QStringLiteral(".verify");
    m_current = makeLauncher(readBack);
    connectStatus(true);
    connect(m_current.get(), &TransferLauncher::finished, this, &VerifiedWrite::readEnded);
    emit verifying();
    // The result can be ignored: a port that does not open still emits finished(), and readEnded()
    // reports it as a failed read back.
    m_current->start(*m_image);
}

void VerifiedWrite::readEnded(const TransferOutcome &outcome)
{
    // Replaces the write's launcher, whose signal returned long ago, and keeps the read's alive
    // until this slot is left.
    m_ended = std::move(m_current);
    if (!outcome.completed()) {
        m_outcome.verify = VerifiedWriteOutcome::ReadFailed;
        m_outcome.message = Tr::VerifyReadFailed.text(m_lang).arg(
            outcome.result == TransferOutcome::Cancelled ? Tr::VerifyStopped.text(m_lang)
                                                         : outcome.message);
        notVerified();
        finish();
        return;
    }
    m_outcome.blocksNotLanded = blocksDiffering(*m_image, outcome.address, outcome.received);
    if (m_outcome.blocksNotLanded.isEmpty()) {
        m_outcome.verify = VerifiedWriteOutcome::Landed;
        // Sent to the handler directly, since relay() would swallow a Completed message while
        // verifying.
        if (m_handler)
            m_handler({CloneMessage::Completed, Tr::Product.text(m_lang),
                       Tr::WriteVerified.text(m_lang)});
        finish();
        return;
    }
    m_outcome.verify = VerifiedWriteOutcome::NotLanded;
    // Starts from the written image and overlays only the bytes read, so the namer sees no
    // differences outside the range read back.
    MemoryImage radio = *m_image;
    radio.write(outcome.address, outcome.received);
    if (m_namer)
        m_outcome.placesNotLanded = m_namer(radio, *m_image);
    // Falls back to addresses when there is no namer, or when it finds no name for the differing
    // bytes.
    if (m_outcome.placesNotLanded.isEmpty()) {
        for (const int address : m_outcome.blocksNotLanded)
            m_outcome.placesNotLanded << addressRange(address);
    }
    m_outcome.message = Tr::VerifyNotLanded.text(m_lang).arg(
        m_outcome.placesNotLanded.join(Tr::ListSeparator.text(m_lang)));
    m_outcome.writeState = Tr::PartlyWritten.text(m_lang);
    if (m_handler)
        m_handler({CloneMessage::WriteState, Tr::Product.text(m_lang),
                   m_outcome.message + QLatin1Char('\n') + m_outcome.writeState});
    finish();
}

// Expects m_outcome.message to be set already, because the text shown joins it with the write
// state.
void VerifiedWrite::notVerified()
{
    // The write itself completed: the radio holds every block, unproven.
    m_outcome.writeState = Tr::WrittenNotVerified.text(m_lang);
    if (m_handler)
        m_handler({CloneMessage::WriteState, Tr::Product.text(m_lang),
                   m_outcome.message + QLatin1Char('\n') + m_outcome.writeState});
}

void VerifiedWrite::finish()
{
    // Set before the signal, which is emitted directly here, so slots already see isFinished() as
    // true.
    m_finished = true;
    emit finished(m_outcome);
}

VerifiedWriteOutcome VerifiedWrite::run(const MemoryImage &image)
{
    QEventLoop loop;
    connect(this, &VerifiedWrite::finished, &loop, &QEventLoop::quit);
    start(image);
    // Does not go by start()'s result: even when the port fails to open, the final outcome is
    // filled in by writeEnded(), which needs the event loop.
    if (!m_finished)
        loop.exec();
    return m_outcome;
}

// Walks the bytes in 64-byte steps and reports image addresses, not offsets. With `address` 0x100
// and 128 bytes read, a difference at offset 70 lies in the step at 64, so 0x140 is listed once
// however many of its bytes differ.
QList<int> VerifiedWrite::blocksDiffering(const MemoryImage &image, int address,
                                          const QByteArray &readBack)
{
    QList<int> blocks;
    for (int at = 0; at < readBack.size(); at += BlockSize) {
        const int block = address + at;
        if (readBack.mid(at, BlockSize) != image.read(block, BlockSize))
            blocks << block;
    }
    return blocks;
}

} // namespace zr
