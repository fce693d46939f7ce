#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zr {

/// The radio's side of the clone protocol, without a line or a clock: it is
/// fed the bytes the program sends and gives back the answers the radio
/// would send. The virtual radio tool puts it behind a pseudo-terminal; the
/// protocol tests talk to it directly.
///
/// It answers "XONLINE" with its model text and two 0x00 bytes, a read frame
/// with 57 AH AL 40 and the 64 bytes of its memory, a write frame (after
/// storing the block) with 06; the end byte 45 ends the session and gets no
/// answer. Read and write frames before a handshake are ignored.
class VirtualRadio
{
public:
    /// What goes wrong at the chosen frames (frames are counted from 1 over the
    /// radio's whole life, the end byte included).
    enum class Fault {
        None,
        Silent,      ///< that one frame gets no answer
        Short,       ///< that one frame gets half its answer
        Extra,       ///< that one answer comes in one burst after three stray bytes
        Model,       ///< from that frame on the handshake reports another model
        Dead,        ///< from that frame on the radio neither answers nor stores
        StrayBefore, ///< five stray bytes go out on their own just before that answer
        StrayAfter,  ///< five stray bytes go out on their own a little after that answer
        StrayTail,   ///< five stray bytes follow that answer at once, in its last piece
        Noise,       ///< one noise byte more inside that answer (before its 21st byte)
        HangUp,      ///< at that frame the radio drops the line instead of answering
        Keep,        ///< a write at that frame is acknowledged but its block keeps the old bytes
        Busy,        ///< the device is held from the start, as by another program: exclusive
                     ///< mode, a lock on the device, a lock file (the line's own business: the
                     ///< protocol is unchanged)
        BusyLockFile ///< the same with a lock file only, as programs that go by lock files do
    };

    /// One answer: `frameEnd` is the position in the fed chunk just past the
    /// frame's last byte, so a paced line knows when the frame was complete.
    struct Reply
    {
        int frameEnd = 0;
        QByteArray answer;
        /// The answer comes in one burst (the stray bytes of Fault::Extra
        /// arrive glued to it), not byte by byte.
        bool burst = false;
        /// Stray bytes sent on their own just before and a little after the answer.
        QByteArray strayBefore;
        QByteArray strayAfter;
        /// Instead of answering, the radio drops the line.
        bool hangUp = false;
    };

    /// A radio holding `memory` (4096 bytes).
    explicit VirtualRadio(const QByteArray &memory);

    /// The model text the handshake reports instead of memory 0xC40-0xC45
    /// (cut or padded with spaces to six characters).
    void setModel(const QByteArray &model);
    void setFault(Fault fault, int atFrame) { setFault(fault, QList<int>{atFrame}); }
    /// The fault at each of `atFrames`; those that last (model, dead) from the first.
    void setFault(Fault fault, const QList<int> &atFrames);
    /// Parses a fault name: none, silent, short, extra, model, dead,
    /// stray-before, stray-after, stray-tail, noise, hangup, keep, busy,
    /// busy-lockfile.
    static std::optional<Fault> faultFromName(const QString &name);

    /// Feeds bytes received from the line and returns the answers due.
    QList<Reply> receive(const QByteArray &bytes);
    /// Forgets a partly received frame (the line was quiet too long).
    void dropPartialFrame() { m_input.clear(); }

    const QByteArray &memory() const { return m_memory; }
    int framesReceived() const { return m_frames; }
    /// Blocks stored since the last call of takeWritten; a saving radio uses
    /// it to know when its memory changed.
    int takeWritten();
    /// Every frame received, in order (for tests that check the wire).
    const QList<QByteArray> &frameLog() const { return m_log; }

private:
    QByteArray answerFor(const QByteArray &frame, Reply *reply);

    QByteArray m_memory;
    QByteArray m_input;
    std::optional<QByteArray> m_model;
    Fault m_fault = Fault::None;
    QList<int> m_faultFrames;
    int m_frames = 0;
    int m_written = 0;
    bool m_online = false;
    QList<QByteArray> m_log;
};

} // namespace zr
