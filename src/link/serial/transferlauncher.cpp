/*
 * Wires a clone engine to a serial port host and turns their callbacks into Qt signals and one
 * stored outcome. start() builds host and engine, hooks up the callbacks and lets the engine run;
 * messages then pass through showMessage(), which records them and answers retry questions. The
 * end of a transfer arrives in finish(), which settles the result and queues finished(). run() and
 * waitForAll() wait for that signal in a local event loop, so they need the launcher's thread to
 * process events.
 */
#include "link/serial/transferlauncher.h"

#include "base/check.h"
#include "image/memoryimage.h"
#include "link/serial/serialclonehost.h"
#include "link/serialtrace.h"
#include "texts/textpairs.h"

#include <QEventLoop>
#include <QMetaObject>

namespace zr {

TransferLauncher::TransferLauncher(const QString &device, const TransferRequest &request,
                                   Language lang, QObject *parent)
    : QObject(parent), m_device(device), m_request(request), m_lang(lang)
{
    ZR_CHECK(request.isValid(), "transfer of rows %d-%d", int(request.DataStep),
             int(request.ExitStep));
    if (!m_request.TracePath.isEmpty())
        m_trace = std::make_unique<SerialTrace>(m_request.TracePath);
}

// The host goes before the trace it feeds, the engine before the host.
TransferLauncher::~TransferLauncher()
{
    m_engine.reset();
    m_host.reset();
}

QString TransferLauncher::traceError() const
{
    return m_trace && !m_trace->isOpen() ? m_trace->errorString() : QString();
}

// The once-only flag stays set even when the port fails to open, so another attempt needs a new
// launcher.
bool TransferLauncher::start(const MemoryImage &image)
{
    ZR_CHECK(!m_startCalled, "a transfer launcher runs one transfer");
    m_startCalled = true;
    m_host = std::make_unique<SerialCloneHost>(m_device, m_lang);
    m_engine = std::make_unique<CloneEngine>(*m_host, image.bytes(), m_request.TransferDirection,
                                             m_request.DataStep, m_request.ExitStep,
                                             m_request.ShowPrg, m_lang);
    // The host drops incoming bytes and timer expiries while no engine is attached, so this comes
    // before the transfer starts.
    m_host->attach(m_engine.get());
    m_host->onStatus = [this](const QString &text, double percent) {
        emit statusChanged(text, percent);
    };
    m_host->onMessage = [this](const CloneMessage &m) { return showMessage(m); };
    m_host->onSent = [this](const QByteArray &frame) {
        if (m_trace)
            m_trace->sent(frame);
        emit frameSent(frame);
    };
    // Without a trace these callbacks stay empty, and the host tests onReceived before calling it.
    if (m_trace) {
        m_trace->note(m_request.traceNote(m_device));
        m_host->onReceived = [this](const QByteArray &bytes) { m_trace->received(bytes); };
        m_host->onNote = [this](const QString &text) { m_trace->note(text); };
    }
    m_host->onClosed = [this] { finish(); };
    // Set before the engine starts: if the transfer ends inside that call, finish() clears the
    // flag and nothing sets it again.
    m_running = true;
    m_outcome.started = m_engine->TransferDatas();
    if (!m_outcome.started)
        finish();
    return m_outcome.started;
}

void TransferLauncher::stop()
{
    if (!m_running)
        return;
    m_stopRequested = true;
    m_engine->requestStop();
}

bool TransferLauncher::requestClose()
{
    // The stop flag is set before the engine is told, because the engine may close at once and
    // finish() reads the flag to choose Cancelled over Failed.
    if (!m_running)
        return true;
    m_stopRequested = true;
    return m_engine->requestClose();
}

bool TransferLauncher::showMessage(const CloneMessage &m)
{
    switch (m.kind) {
    case CloneMessage::RetryCancel: {
        const QString why = (m.noisy ? Tr::LineNoisy : Tr::NoAnswer).text(m_lang);
        // The retry count covers the whole transfer, not one frame, as m_retriesUsed is not reset.
        // With a count of 2, the first two questions emit retrying(1, 2) and retrying(2, 2), and
        // the third fails. A count of 0 fails on the first question; the default -1 asks the
        // handler.
        if (m_autoRetries >= 0) {
            // Nobody is asked: the question becomes a restart, or the failure.
            if (m_retriesUsed < m_autoRetries) {
                ++m_retriesUsed;
                emit retrying(m_retriesUsed, m_autoRetries, why);
                return true;
            }
            m_outcome.message =
                why + QLatin1Char(' ') + Tr::RestartsUsed.text(m_lang).arg(m_autoRetries);
            return false;
        }
        if (m_handler && m_handler(m))
            return true;
        m_outcome.message = why;
        return false;
    }
    case CloneMessage::WriteState:
        m_outcome.writeState = m.text;
        break;
    case CloneMessage::ModelError:
    case CloneMessage::PortError:
    case CloneMessage::Disconnected:
    case CloneMessage::NoisyLine:
        m_outcome.message = m.text;
        break;
    case CloneMessage::Completed:
        break;
    }
    if (m_handler)
        m_handler(m);
    return false;
}

void TransferLauncher::finish()
{
    // Both onClosed and a failed start() lead here, so a second call must not overwrite the
    // outcome or queue another signal.
    if (m_finished)
        return;
    m_running = false;
    m_finished = true;
    m_outcome.wroteBlocks = m_engine->wroteBlocks();
    // Completion wins over a stop that came too late, and text left by earlier messages is dropped
    // so that a success carries no error.
    if (m_engine->isComplete()) {
        m_outcome.result = TransferOutcome::Completed;
        m_outcome.message.clear();
        m_outcome.writeState.clear();
        if (m_request.isRead()) {
            m_outcome.address = m_engine->firstAddress();
            m_outcome.received = m_engine->receivedBytes();
        }
    } else {
        m_outcome.result = m_stopRequested ? TransferOutcome::Cancelled : TransferOutcome::Failed;
    }
    // Queued, because finish() can run inside a call from the engine or host, which a slot
    // deleting the launcher would destroy under it. Deleting the launcher first discards the
    // queued call.
    QMetaObject::invokeMethod(
        this, [this] { emit finished(m_outcome); }, Qt::QueuedConnection);
}

TransferOutcome TransferLauncher::run(const MemoryImage &image)
{
    QEventLoop loop;
    connect(this, &TransferLauncher::finished, &loop, &QEventLoop::quit);
    // On a failed start the outcome is already final, so there is no need to wait for the queued
    // signal.
    if (start(image))
        loop.exec();
    return m_outcome;
}

void TransferLauncher::waitForAll(const QList<TransferLauncher *> &transfers)
{
    // Tests the flags rather than counting signals: m_finished is set before finished() is
    // delivered, so a launcher may already count as over while its signal is pending.
    auto allOver = [transfers] {
        for (const TransferLauncher *t : transfers)
            if (t->m_startCalled && !t->m_finished)
                return false;
        return true;
    };
    if (allOver())
        return;
    QEventLoop loop;
    for (TransferLauncher *t : transfers)
        connect(t, &TransferLauncher::finished, &loop, [&loop, allOver] {
            if (allOver())
                loop.quit();
        });
    loop.exec();
}

} // namespace zr
