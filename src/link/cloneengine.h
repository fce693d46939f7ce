#pragma once

#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zr {

class MemoryImage;

/// Direction of a radio transfer; the value is the shell's TransferDirection.
enum class CloneDirection : quint8 { Read = 0, Write = 1 };

/// A moment on the host's monotonic clock, in microseconds. The engine has no
/// clock of its own: every received chunk and every timer expiry comes with
/// the time it happened.
using CloneTime = qint64;

/// The three one-shot timers a transfer runs on. Send paces the next frame
/// (and the wait for a quiet line before the handshake), Watchdog waits for an
/// answer (and for the pause after the end byte), Answer ends the wait for an
/// answer that has begun: the short settle once it is all there, or the
/// 100 ms in which it must be complete.
enum class CloneTimer { Send, Watchdog, Answer };

/// A message the transfer wants shown to the user.
struct CloneMessage
{
    enum Kind {
        Completed,    ///< information: "Reading completed!" / "Writing completed!"
        RetryCancel,  ///< critical question with Retry and Cancel: answer true for Retry
        ModelError,   ///< critical, OK only, titled "Warning"
        PortError,    ///< warning with the port's error text
        Disconnected, ///< critical: the line went away in the middle of the transfer
        NoisyLine,    ///< critical: the line never fell quiet before the handshake
        WriteState    ///< warning after a write that did not complete: what the radio holds
    };
    Kind kind;
    QString title;
    QString text;
    /// RetryCancel: the frame failed on bytes its answer cannot account for
    /// (stray bytes, noise), not on silence or a short answer.
    bool noisy = false;
};

/// Everything a transfer needs from the world around it: the serial port,
/// three timers, a status line and message boxes. The transfer window, the
/// command-line tool and the tests each provide one.
class CloneHost
{
public:
    virtual ~CloneHost() = default;

    /// Closes the port if open, configures it for 9600 baud 8N1, empties both
    /// buffers and opens it. On failure returns false with a user-facing text.
    virtual bool openPort(QString *errorText) = 0;
    virtual bool isPortOpen() const = 0;
    /// Queues `bytes` for sending.
    virtual void sendBytes(const QByteArray &bytes) = 0;
    /// Drops whatever has been received and not yet handed to the engine.
    virtual void clearInput() = 0;
    /// Starts (or restarts) `timer` to expire in `microseconds`; a host whose
    /// timers count whole milliseconds rounds, the engine checks the time it
    /// is given on expiry.
    virtual void startTimer(CloneTimer timer, qint64 microseconds) = 0;
    virtual void stopTimer(CloneTimer timer) = 0;
    /// New status line; `percent` is the progress 0-100, or -1 when the
    /// transfer shows none.
    virtual void showStatus(const QString &text, double percent) = 0;
    /// Shows `message`; for RetryCancel returns true when the user chose Retry.
    virtual bool showMessage(const CloneMessage &message) = 0;
    /// The transfer is over and its window may go: close the port (after the
    /// last byte has gone out) and stop all timers.
    virtual void transferClosed() = 0;
    /// What the engine made of the line (bytes it set aside, why a frame
    /// failed), for a serial trace; nothing by default.
    virtual void note(const QString &text) { Q_UNUSED(text); }
};

/// The radio's clone protocol as a step machine that knows nothing of
/// windows or real time. It is fed received bytes and timer expiries, each
/// with the host's time, and asks its host to send bytes, start timers and
/// show messages.
///
/// On the wire (AH AL = the block's address, rows of 16 bytes):
///
///   handshake  "XONLINE"                      answer 8 bytes, 1-6 the model text
///   read       52 AH AL 40                    answer 68 bytes, 5-68 the block
///   write      57 AH AL 40 + 64 image bytes   answer 1 byte
///   end        45                             no answer
///
/// What comes back is not taken on trust. Before the handshake the line is
/// left until it has been quiet (bytes of an earlier session may still be on
/// their way). For each frame, the echo of the frame itself (a one-wire cable
/// sends every byte back) is set aside, and so is whatever arrives before the
/// frame can have left the host at 9600 baud.
///
/// A read block is stored only when what is left for its frame is exactly
/// one answer of 68 bytes. The protocol has no checksum, so a stray byte
/// after an answer cannot be told from one inside it: more bytes than the
/// answer, or fewer, fail the frame (the transfer starts again or stops, as
/// for a missing answer). The answer's count stays open until the next frame
/// can have left: a byte that comes in between still belongs to it and fails
/// it. The last block of the range waits for the line to settle instead
/// (about two byte times, longer when the cable delivers in pieces).
///
/// The other answers store nothing. A write's handshake answer is found by
/// the image's model text, behind stray bytes if need be; a read's handshake
/// answer and a write block's acknowledgement are the last bytes once the
/// line has settled.
///
/// A read goes into a staging copy: the caller's image is never touched, and
/// the received bytes are offered only when the whole range has arrived
/// (isComplete), so a failed or cancelled read cannot leave a mixed image.
class CloneEngine
{
public:
    /// Row numbers stand for the block at row × 16; these two mark the other steps.
    static constexpr int HandshakeStep = -1;
    static constexpr int EndStep = 0x100;

    /// A transfer of rows `dataStep` … `exitStep` + 3 (both multiples of 4) of
    /// `image` (a snapshot; written blocks and the model text come from it).
    CloneEngine(CloneHost &host, const QByteArray &image, CloneDirection direction, int dataStep,
                int exitStep, bool showProgress, Language lang);

    /// (Re)starts the transfer from the handshake: opens the port, waits for
    /// the line to fall quiet and sends the handshake. When the port cannot be
    /// opened, shows its error and returns false (on a restart from the
    /// watchdog the transfer then closes).
    bool TransferDatas();

    /// Bytes have arrived from the radio at `at`.
    void bytesReceived(const QByteArray &bytes, CloneTime at);
    /// `timer` has expired at `at`.
    void timerExpired(CloneTimer timer, CloneTime at);
    /// The line is gone (the cable was pulled, the device vanished, the other
    /// end hung up): the transfer fails at once, without the end byte.
    void lineLost();
    /// Someone wants the window closed. The close happens (transferClosed)
    /// only once the transfer has ended; until then the end byte is sent and
    /// the transfer winds down. Returns whether the transfer is now closed.
    bool requestClose();
    /// Ends the transfer as soon as the frame in progress is answered (or has
    /// failed): then the end byte goes out and the transfer closes without
    /// completing, with no question asked. A stop that comes once every block
    /// has gone across is too late to matter: the transfer completes.
    void requestStop();

    /// Whether every block of the range went across and the end byte was sent.
    bool isComplete() const { return m_complete; }
    bool isClosed() const { return m_closed; }
    /// Whether write frames went out, so the radio may hold part of the new data.
    bool wroteBlocks() const { return m_blocksSent > 0; }
    /// Image address of the first byte of the range.
    int firstAddress() const { return m_dataStep * 16; }
    /// The range as read from the radio; meaningful only for a complete read.
    QByteArray receivedBytes() const;
    /// The answer length of a frame: 8, 68, 1, or 0 for the end byte.
    static int answerLength(int step, CloneDirection direction);
    /// The frame sent for `step`; write frames take their block from `image`.
    static QByteArray frame(int step, CloneDirection direction, const QByteArray &image);
    /// How long `bytes` bytes take on the line at 9600 baud 8N1, rounded up.
    static constexpr CloneTime wireTime(int bytes)
    {
        return (CloneTime(bytes) * 10000000 + 9599) / 9600;
    }

private:
    enum class Located { Found, Wait, Fail };

    void drainTick(CloneTime at);
    void sendTick(CloneTime at);
    void takeByte(char byte, CloneTime at);
    void takeEarly(CloneTime at);
    void takeCandidate(char byte, CloneTime at);
    bool isReadBlock() const;
    void evaluate(CloneTime at);
    void evaluateBlock(CloneTime at);
    Located locate(bool settled, bool timeUp, int *offset) const;
    int modelTextAt(int offset) const;
    CloneTime settleTime() const;
    void accept(int offset, CloneTime at);
    void watchdog();
    void answerComplete(const QByteArray &answer, CloneTime sendIn);
    void failAnswer(const QString &why, bool noisy = false);
    QString frameName(int step) const;
    void advance();
    void showProgress();
    void showCompleted();
    bool closeNow();

    CloneHost &m_host;
    QByteArray m_image;   ///< what a write sends and the model text compared
    QByteArray m_staging; ///< what a read receives
    CloneDirection m_direction;
    int m_dataStep;
    int m_exitStep;
    bool m_showProgress;
    Language m_lang;

    int m_current = HandshakeStep;
    int m_next = HandshakeStep;
    int m_expected = 0; ///< answer length awaited; 0 while none is
    bool m_finished = false;
    bool m_failed = false;
    bool m_done = false;
    bool m_complete = false;
    bool m_closed = false;
    bool m_started = false; ///< the port opened once: the user has seen the transfer
    bool m_giveUp = false;  ///< no more silent handshake retries
    bool m_stopRequested = false;
    bool m_lineLost = false;
    bool m_modelError = false;
    bool m_completionShown = false;
    bool m_closing = false; ///< the end byte of a close went out; the pause after it runs
    bool m_noisy = false;   ///< the last frame failed on bytes its answer cannot account for
    int m_handshakeRetries = 0;
    int m_blocksSent = 0;

    // Waiting for a quiet line before the handshake.
    bool m_draining = false;
    CloneTime m_drainLastAt = -1; ///< last byte seen; -1: none yet
    CloneTime m_drainLimitAt = -1;
    int m_drained = 0;

    // The frame in flight and what came back for it.
    QByteArray m_frame;
    CloneTime m_leftAt = 0;  ///< when the frame has left the host at the latest
    bool m_echoOpen = false; ///< the echo of the frame may still be arriving
    int m_echoMatched = 0;   ///< frame bytes seen coming back so far
    QByteArray m_echoLate;   ///< of those, the ones that came after m_leftAt
    QList<CloneTime> m_echoLateAt;
    QByteArray m_rx; ///< the bytes the answer is looked for in
    QList<CloneTime> m_rxAt;
    CloneTime m_frameGap = 0; ///< the longest pause between two of m_rx's bytes
    int m_early = 0;          ///< bytes dropped as arrived before the frame had left
    /// The read block whose answer was taken while its count is still open:
    /// what arrives before the next frame can have left is more than its
    /// answer. -1: none.
    int m_heldBlock = -1;
    int m_heldExtra = 0;       ///< bytes that came for m_heldBlock after its answer
    bool m_lineEchoes = false; ///< the last handshake came back as an echo
    CloneTime m_pieceGap = 0;  ///< pauses seen inside earlier answers
};

/// What follows a complete full read of the radio: the system's tone tables
/// go over the ones read, the baseline is taken and the band limits are read
/// from the image (unusable ones give the defaults).
void finishRadioRead(MemoryImage &image);

/// Puts the bytes of a complete full read into `image`, then finishRadioRead.
/// Only a complete read gets here: after a failed one nothing changes.
void applyRadioRead(MemoryImage &image, int address, const QByteArray &bytes);

/// Puts a complete read of the calibration block into `image` and takes the
/// baseline.
void applyCalibrationRead(MemoryImage &image, int address, const QByteArray &bytes);

} // namespace zr
