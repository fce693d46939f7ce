#pragma once

#include "link/cloneengine.h"
#include "link/transfer.h"
#include "texts/texts.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zr {

class MemoryImage;
class SerialCloneHost;
class SerialTrace;

/// Runs one radio transfer (a TransferRequest) on one serial port, from the
/// port's opening to its outcome. The transfer window, the calibration
/// dialog and the command-line tool all start their transfers here.
///
/// Each launcher owns everything its transfer runs on: the port's host and
/// its timers, the clone engine, the serial trace, the status and the
/// outcome. Nothing is shared between launchers, so any number run at once
/// on different ports (a port one of them holds is refused to the others as
/// in use by another program).
///
/// A read goes into the engine's staging copy: no image is ever touched by
/// the transfer. A completed read's bytes are in the outcome, and
/// TransferOutcome::applyTo() puts them into the open image or into a
/// staging image of the caller's.
///
///     TransferLauncher radio(device, TransferRequest::FullRead, lang);
///     const TransferOutcome outcome = radio.run(image);
///     if (outcome.completed())
///         outcome.applyTo(staging);
class TransferLauncher : public QObject
{
    Q_OBJECT

public:
    /// Shows a message of the transfer to the user; for Retry/Cancel returns
    /// true when the user chose Retry.
    using MessageHandler = std::function<bool(const CloneMessage &message)>;

    /// A transfer of `request` on the port at `device` (a name such as
    /// "COM3" or a path), its messages in `lang`. The request's trace file,
    /// if any, is created now (see traceError()).
    TransferLauncher(const QString &device, const TransferRequest &request, Language lang,
                     QObject *parent = nullptr);
    ~TransferLauncher() override;

    const TransferRequest &request() const { return m_request; }
    QString device() const { return m_device; }
    /// The language of the transfer's messages.
    Language lang() const { return m_lang; }
    /// Why the request's trace file cannot be written; "" when it can or
    /// when there is none. A transfer whose trace failed runs without it.
    QString traceError() const;

    /// Who shows the transfer's messages. Without one every message is only
    /// kept for the outcome, and Retry/Cancel is answered with Cancel.
    void setMessageHandler(MessageHandler handler) { m_handler = std::move(handler); }
    /// Answers Retry/Cancel with Retry up to `count` times without asking
    /// (saying so through retrying()); after that the transfer fails with
    /// "no answer" (or "the line is noisy", when stray bytes failed the last
    /// frame) and the number of restarts, and the handler is not asked.
    void setAutoRetries(int count) { m_autoRetries = count; }

    /// Opens the port and starts the transfer of `image` (a snapshot: the
    /// written blocks and the model text compared come from it). A launcher
    /// runs one transfer: start it once. Returns false when the port cannot
    /// be opened: its error has then been shown to the handler and the
    /// transfer is over (finished() follows from the event loop).
    bool start(const MemoryImage &image);
    /// Ends the transfer once the frame in progress is answered (or has
    /// failed): the end byte goes out, no question is asked. Unless it
    /// completed first, the outcome is Cancelled.
    void stop();
    /// Someone wants the transfer's window closed: the end byte goes out and
    /// the transfer winds down (one not running closes at once). Returns
    /// whether it is over now. Unless it completed first, the outcome is
    /// Cancelled.
    bool requestClose();

    /// Whether the port opened and the transfer has not ended yet.
    bool isRunning() const { return m_running; }
    /// Whether the transfer is over (also when the port never opened).
    bool isFinished() const { return m_finished; }
    /// How the transfer ended; final once isFinished().
    const TransferOutcome &outcome() const { return m_outcome; }

    /// Starts the transfer and runs the event loop until it has ended.
    TransferOutcome run(const MemoryImage &image);
    /// Runs the event loop until every one of `transfers` has ended (those
    /// never started count as ended).
    static void waitForAll(const QList<TransferLauncher *> &transfers);

signals:
    /// A new status line; `percent` is 0-100, or -1 when the transfer shows none.
    void statusChanged(const QString &text, double percent);
    /// A frame has just been handed to the port.
    void frameSent(const QByteArray &frame);
    /// The transfer retries on its own after a frame failed: the
    /// `attempt`-th of `count` restarts (see setAutoRetries()); `why` says
    /// what failed ("No answer from the radio ...", "The line is noisy ...").
    void retrying(int attempt, int count, const QString &why);
    /// The transfer is over; `outcome` says how it ended. Emitted from the
    /// event loop, never from inside a call into the launcher, so a slot may
    /// delete the launcher.
    void finished(const TransferOutcome &outcome);

private:
    bool showMessage(const CloneMessage &message);
    void finish();

    QString m_device;
    TransferRequest m_request;
    Language m_lang;
    MessageHandler m_handler;
    int m_autoRetries = -1;
    int m_retriesUsed = 0;
    std::unique_ptr<SerialTrace> m_trace; ///< outlives the host that feeds it
    std::unique_ptr<SerialCloneHost> m_host;
    std::unique_ptr<CloneEngine> m_engine;
    bool m_startCalled = false;
    bool m_running = false;
    bool m_finished = false;
    bool m_stopRequested = false;
    TransferOutcome m_outcome;
};

} // namespace zr
