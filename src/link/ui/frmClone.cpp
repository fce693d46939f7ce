/*
 * Runs one radio transfer behind a frameless modal window and turns its end into the dialog's
 * result. TransferDatas picks the driver, a VerifiedWrite for a write with read back or a
 * TransferLauncher otherwise, and the accessors and close paths then ask whichever exists. Through
 * watch, a driver's status is parked in the pending fields, and showStatus paints it on a sent
 * frame, a message or the end. setReadBack has to come before TransferDatas, because the driver is
 * chosen there.
 */
#include "link/ui/frmClone.h"

#include "image/memoryimage.h"
#include "link/serial/transferlauncher.h"
#include "texts/textids.h"
#include "widgets/accessiblenames.h"
#include "widgets/steppedprogressbar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace zr {

// The image is held by reference, so it must outlive the window; the request and the port are
// members of their own.
frmClone::frmClone(const MemoryImage &image, const TransferRequest &request, Language lang,
                   const QString &port, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_image(image), m_request(request),
      m_lang(lang), m_port(port)
{
    setObjectName(QStringLiteral("frmClone"));
    setModal(true);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(14.25);
    m_statusLabel->setFont(font);
    m_statusLabel->setMinimumWidth(
        m_statusLabel->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 20);
    // A reader hears the window by its status, and the status and the bar
    // as they reach each tenth of the transfer (the label's own change
    // events stay away while it has a name of its own).
    const QString status =
        LoadText(m_request.isRead() ? TextId::NowReading : TextId::NowWriting, m_lang);
    setWindowTitle(status);
    m_statusLabel->setAccessibleName(status);
    m_progress = new SteppedProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgTransfer"));
    // The bar counts hundredths of a percent, so 10000 is 100 %.
    m_progress->setRange(0, 10000);
    m_progress->setFixedWidth(160);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_statusLabel, 1);
    layout->addWidget(m_progress);
    nameControlsByLabels(this, m_lang);
}

frmClone::~frmClone() = default;

void frmClone::setReadBack(VerifiedWrite::PlaceNamer namer)
{
    m_readBack = true;
    m_readBackNamer = std::move(namer);
}

// The template asks only for statusChanged, frameSent and setMessageHandler, so one body serves
// both drivers.
template <class Transfer> void frmClone::watch(Transfer *transfer)
{
    // A new status is painted once the next frame has gone out: the window
    // then repaints while the radio answers, not in the 1 ms before the frame.
    connect(transfer, &Transfer::statusChanged, this, [this](const QString &text, double percent) {
        // Only the latest status is kept: two that arrive between frames leave just the second to
        // be painted.
        m_pendingText = text;
        m_pendingPercent = percent;
        m_statusPending = true;
    });
    connect(transfer, &Transfer::frameSent, this, [this](const QByteArray &frame) {
        showStatus();
        emit frameSent(frame);
    });
    // The pending status is painted before the box opens, so the window behind it shows the state
    // the message belongs to. The result tells the driver whether Retry was chosen.
    transfer->setMessageHandler([this](const CloneMessage &m) {
        showStatus();
        return showMessage(m);
    });
}

bool frmClone::TransferDatas()
{
    bool started = false;
    if (m_readBack && !m_request.isRead()) {
        m_verified = std::make_unique<VerifiedWrite>(m_port, m_request, true, m_lang);
        m_verified->setPlaceNamer(m_readBackNamer);
        watch(m_verified.get());
        // Connected before start, so that an end reported from within start still reaches the
        // window.
        connect(m_verified.get(), &VerifiedWrite::finished, this,
                [this](const VerifiedWriteOutcome &outcome) {
                    showStatus();
                    if (outcome.write.started)
                        done(outcome.done() ? QDialog::Accepted : QDialog::Rejected);
                });
        started = m_verified->start(m_image);
    } else {
        m_launcher = std::make_unique<TransferLauncher>(m_port, m_request, m_lang);
        watch(m_launcher.get());
        connect(m_launcher.get(), &TransferLauncher::finished, this,
                [this](const TransferOutcome &outcome) {
                    showStatus();
                    // A port that never opened leaves the window unshown.
                    if (outcome.started)
                        done(outcome.completed() ? QDialog::Accepted : QDialog::Rejected);
                });
        started = m_launcher->start(m_image);
    }
    if (started) {
        // Sized first, because the centring uses the window's own rectangle. With the parent's
        // centre at (500, 400) and a window of 400 x 60, rect().center() is (199, 29) and the
        // window moves to (301, 371).
        adjustSize();
        if (parentWidget())
            move(parentWidget()->window()->frameGeometry().center() - rect().center());
    }
    return started;
}

// Does nothing without a new status, so it may be called on each frame. A negative percentage
// hides the bar and leaves its value alone; otherwise the value is rounded to hundredths, for
// example 37.256 becomes 3726.
void frmClone::showStatus()
{
    if (!m_statusPending)
        return;
    m_statusPending = false;
    m_statusLabel->setText(m_pendingText);
    m_progress->setVisible(m_pendingPercent >= 0);
    // Without a percentage each new text is told; with one, the text is
    // told when the bar is (each tenth).
    const bool tell =
        m_pendingPercent < 0 || m_progress->setValue(int(m_pendingPercent * 100 + 0.5));
    if (tell && m_statusLabel->accessibleName() != m_pendingText)
        m_statusLabel->setAccessibleName(m_pendingText);
}

// The static outcome gives callers a valid reference before any driver exists. Later the reference
// points into the driver, which another TransferDatas call replaces.
const TransferOutcome &frmClone::outcome() const
{
    static const TransferOutcome notStarted;
    if (m_verified)
        return m_verified->outcome().write;
    return m_launcher ? m_launcher->outcome() : notStarted;
}

const VerifiedWriteOutcome &frmClone::verifiedOutcome() const
{
    static const VerifiedWriteOutcome notStarted;
    return m_verified ? m_verified->outcome() : notStarted;
}

bool frmClone::isComplete() const
{
    return m_verified ? m_verified->outcome().done() : outcome().completed();
}

int frmClone::firstAddress() const
{
    return m_request.firstAddress();
}

QByteArray frmClone::receivedBytes() const
{
    return outcome().received;
}

bool frmClone::isRunning() const
{
    // The launcher inside a verified write can be null, which counts as not running.
    if (m_verified)
        return m_verified->launcher() && m_verified->launcher()->isRunning();
    return m_launcher && m_launcher->isRunning();
}

// Returns true only for Retry, so the boxes that offer just OK give false. A message that comes
// before the window is visible, such as a port error, is parented to the window behind it.
bool frmClone::showMessage(const CloneMessage &m)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (m.kind) {
    case CloneMessage::Completed:
        break;
    case CloneMessage::RetryCancel:
        icon = QMessageBox::Critical;
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    case CloneMessage::ModelError:
    case CloneMessage::Disconnected:
    case CloneMessage::NoisyLine:
        icon = QMessageBox::Critical;
        break;
    case CloneMessage::PortError:
    case CloneMessage::WriteState:
        icon = QMessageBox::Warning;
        break;
    }
    QWidget *parent = isVisible() ? this : parentWidget();
    return showMessageBox(m_messageBoxes, {parent, icon, m.title, m.text, buttons}, m_lang) ==
           QMessageBox::Retry;
}

// While a transfer runs, closing is only a request to the driver; the window goes when the
// finished handler calls done.
void frmClone::closeEvent(QCloseEvent *event)
{
    if (!isRunning()) {
        event->accept();
        return;
    }
    event->ignore();
    requestClose();
}

// Escape arrives here without a close event, so the same rule is applied again.
void frmClone::reject()
{
    if (!isRunning())
        QDialog::reject();
    else
        requestClose();
}

// Call only while isRunning is true: that guarantees m_launcher exists when m_verified does not.
void frmClone::requestClose()
{
    if (m_verified)
        m_verified->requestClose();
    else
        m_launcher->requestClose();
}

} // namespace zr
