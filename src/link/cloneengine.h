#pragma once

#include "app/texts.h"

#include <QByteArray>
#include <QString>

namespace zr {

class MemoryImage;

/// Direction of a radio transfer; the value is the shell's TransferDirection.
enum class CloneDirection : quint8 { Read = 0, Write = 1 };

/// The three one-shot timers a transfer runs on. Send paces the next frame,
/// Watchdog waits for an answer (and for the pause after the end byte), Answer
/// gives an answer that has begun 100 ms to arrive in full.
enum class CloneTimer { Send, Watchdog, Answer };

/// A message the transfer wants shown to the user.
struct CloneMessage
{
    enum Kind {
        Completed,   ///< information: "Reading completed!" / "Writing completed!"
        RetryCancel, ///< critical question with Retry and Cancel: answer true for Retry
        ModelError,  ///< critical, OK only, titled "Warning"
        PortError    ///< warning with the port's error text
    };
    Kind kind;
    QString title;
    QString text;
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
    virtual void startTimer(CloneTimer timer, int milliseconds) = 0;
    virtual void stopTimer(CloneTimer timer) = 0;
    /// New status line; `percent` is the progress 0-100, or -1 when the
    /// transfer shows none.
    virtual void showStatus(const QString &text, double percent) = 0;
    /// Shows `message`; for RetryCancel returns true when the user chose Retry.
    virtual bool showMessage(const CloneMessage &message) = 0;
    /// The transfer is over and its window may go: close the port (after the
    /// last byte has gone out) and stop all timers.
    virtual void transferClosed() = 0;
};

/// The radio's clone protocol as a step machine that knows nothing of
/// windows or real time. It is fed received bytes and timer expiries and asks
/// its host to send bytes, start timers and show messages.
///
/// On the wire (AH AL = the block's address, rows of 16 bytes):
///
///   handshake  "XONLINE"                      answer 8 bytes, 1-6 the model text
///   read       52 AH AL 40                    answer 68 bytes, 5-68 the block
///   write      57 AH AL 40 + 64 image bytes   answer 1 byte
///   end        45                             no answer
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

    /// (Re)starts the transfer from the handshake: opens the port and starts
    /// the send timer. When the port cannot be opened, shows its error and
    /// returns false (on a restart from the watchdog the transfer then closes).
    bool TransferDatas();

    /// Bytes have arrived from the radio.
    void bytesReceived(const QByteArray &bytes);
    /// `timer` has expired.
    void timerExpired(CloneTimer timer);
    /// Someone wants the window closed. The close happens (transferClosed)
    /// only once the transfer has ended; until then the end byte is sent and
    /// the transfer winds down. Returns whether the transfer is now closed.
    bool requestClose();

    /// Whether every block of the range went across and the end byte was sent.
    bool isComplete() const { return m_complete; }
    bool isClosed() const { return m_closed; }
    /// Image address of the first byte of the range.
    int firstAddress() const { return m_dataStep * 16; }
    /// The range as read from the radio; meaningful only for a complete read.
    QByteArray receivedBytes() const;
    /// The step whose frame goes out next (HandshakeStep, a row, or EndStep).
    int currentStep() const { return m_current; }
    /// The status text: "Now Reading !" or "Now Writting !", with
    /// three spaces and the percentage while progress is shown.
    QString statusText() const { return m_status; }
    /// The answer length of a frame: 8, 68, 1, or 0 for the end byte.
    static int answerLength(int step, CloneDirection direction);
    /// The frame sent for `step`; write frames take their block from `image`.
    static QByteArray frame(int step, CloneDirection direction, const QByteArray &image);

private:
    void sendTick();
    void watchdog();
    void answerComplete(const QByteArray &answer);
    void failAnswer();
    void advance();
    void showProgress();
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
    int m_expected = 0;
    QByteArray m_answer;
    bool m_finished = false;
    bool m_failed = false;
    bool m_done = false;
    bool m_complete = false;
    bool m_closed = false;
    int m_handshakeRetries = 0;
    QString m_status;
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
