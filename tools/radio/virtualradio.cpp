/*
 * Plays the radio's end of the exchange. receive() gathers bytes, cuts them into frames and hands
 * each to answerFor(), which updates the memory and the online state and builds the answer. A
 * partial frame stays in m_input between calls. Faults are matched against the running frame
 * count, so a frame must be counted before it is answered.
 */
#include "tools/radio/virtualradio.h"

#include "base/check.h"
#include "image/memoryimage.h"

namespace zr {

namespace {

constexpr int BlockSize = 64;
constexpr int ReadFrameSize = 4;
constexpr int WriteFrameSize = 4 + BlockSize;
const QByteArray Handshake = QByteArrayLiteral("XONLINE");
const QByteArray OtherModel = QByteArrayLiteral("ZR999A");
// Noise on the line: no header, no model text, nothing a frame starts with.
const QByteArray StrayBytes = QByteArray::fromHex("FF0055AA0F");

} // namespace

VirtualRadio::VirtualRadio(const QByteArray &memory) : m_memory(memory)
{
    ZR_CHECK(memory.size() == Region::ImageSize, "virtual radio: a memory of %lld bytes",
             static_cast<long long>(memory.size()));
}

void VirtualRadio::setModel(const QByteArray &model)
{
    // Cutting comes first because leftJustified() only pads by default; "AB" gets four spaces.
    m_model = model.left(Region::ModelTextSize).leftJustified(Region::ModelTextSize, ' ');
}

void VirtualRadio::setFault(Fault fault, const QList<int> &atFrames)
{
    // The frame count is not reset here, so the numbers still count from construction.
    m_fault = fault;
    m_faultFrames = atFrames;
}

std::optional<VirtualRadio::Fault> VirtualRadio::faultFromName(const QString &name)
{
    static const struct
    {
        const char *name;
        Fault fault;
    } names[] = {{"none", Fault::None},
                 {"silent", Fault::Silent},
                 {"short", Fault::Short},
                 {"extra", Fault::Extra},
                 {"model", Fault::Model},
                 {"dead", Fault::Dead},
                 {"stray-before", Fault::StrayBefore},
                 {"stray-after", Fault::StrayAfter},
                 {"stray-tail", Fault::StrayTail},
                 {"noise", Fault::Noise},
                 {"hangup", Fault::HangUp},
                 {"keep", Fault::Keep},
                 {"busy", Fault::Busy},
                 {"busy-lockfile", Fault::BusyLockFile}};
    for (const auto &n : names)
        if (name == QLatin1String(n.name))
            return n.fault;
    return std::nullopt;
}

int VirtualRadio::takeWritten()
{
    const int n = m_written;
    m_written = 0;
    return n;
}

QList<VirtualRadio::Reply> VirtualRadio::receive(const QByteArray &bytes)
{
    QList<Reply> replies;
    const int chunkStart = int(m_input.size());
    m_input.append(bytes);
    int pos = 0;
    while (pos < m_input.size()) {
        const char c = m_input.at(pos);
        int length = 0;
        if (c == 'X') {
            const QByteArray seen = m_input.mid(pos, Handshake.size());
            // Near the end of the input, seen may be just "XON", which still counts as a match and
            // waits for more. On a mismatch only the X is skipped, so "XXONLINE" is recognised
            // from its second X.
            if (!Handshake.startsWith(seen)) {
                ++pos;
                continue;
            }
            length = int(Handshake.size());
        } else if (m_online && c == 'R') {
            length = ReadFrameSize;
        } else if (m_online && c == 'W') {
            length = WriteFrameSize;
        } else if (m_online && c == 'E') {
            length = 1;
        } else {
            ++pos; // not the start of any frame
            continue;
        }
        // pos still points at the frame's start, so the removal below keeps its bytes for the next
        // call.
        if (pos + length > m_input.size())
            break; // wait for the rest of the frame
        const QByteArray frame = m_input.mid(pos, length);
        pos += length;
        ++m_frames;
        m_log.append(frame);
        Reply reply;
        // Leftover bytes don't belong to this chunk: with 3 held back and 65 arriving, a 68-byte
        // write frame ends at 65.
        reply.frameEnd = qMax(0, pos - chunkStart);
        reply.answer = answerFor(frame, &reply);
        if (!reply.answer.isEmpty() || reply.hangUp)
            replies.append(reply);
        if (reply.hangUp)
            break;
    }
    m_input.remove(0, pos);
    return replies;
}

QByteArray VirtualRadio::answerFor(const QByteArray &frame, Reply *reply)
{
    const bool atFault = m_faultFrames.contains(m_frames);
    // Tested before the frame takes effect, so memory and online state stay unchanged.
    if (atFault && m_fault == Fault::HangUp) {
        reply->hangUp = true;
        return {};
    }
    // Lasting faults start at the first list entry, not the smallest: {5, 2} starts at frame 5.
    const bool fromFault = m_fault != Fault::None && !m_faultFrames.isEmpty() &&
                           m_faultFrames.first() > 0 && m_frames >= m_faultFrames.first();
    if (m_fault == Fault::Dead && fromFault)
        return {};

    QByteArray answer;
    const char kind = frame.at(0);
    if (kind == 'X') {
        m_online = true;
        QByteArray model = m_model.value_or(m_memory.mid(Region::ModelText, Region::ModelTextSize));
        if (m_fault == Fault::Model && fromFault)
            model = OtherModel;
        answer = model + QByteArray(2, '\0');
    } else if (kind == 'R' || kind == 'W') {
        // Only the low 12 bits count, so 0x1C40 addresses 0xC40.
        const int address = (quint8(frame.at(1)) << 8 | quint8(frame.at(2))) & 0xFFF;
        // Clipped at the end of memory: 64 bytes from 0xFE0 become 32.
        const int length = qMin<int>(quint8(frame.at(3)), Region::ImageSize - address);
        if (kind == 'R') {
            answer = frame.left(ReadFrameSize);
            answer[0] = 'W';
            answer.append(m_memory.mid(address, length));
        } else {
            if (!(atFault && m_fault == Fault::Keep))
                m_memory.replace(address, length, frame.mid(ReadFrameSize, length));
            ++m_written;
            answer = QByteArray(1, '\x06');
        }
    } else if (kind == 'E') {
        m_online = false;
        return {};
    }

    // The frame has already taken effect here, so a write under Fault::Silent is stored although
    // nothing is answered.
    if (atFault) {
        switch (m_fault) {
        case Fault::Silent:
            return {};
        case Fault::Short:
            // A 68-byte read answer shrinks to 34 bytes; the one-byte write acknowledgement
            // becomes empty, so receive() reports no reply.
            answer.truncate(answer.size() / 2);
            break;
        case Fault::Extra:
            answer.prepend(QByteArray::fromHex("0055AA"));
            reply->burst = true;
            break;
        case Fault::StrayBefore:
            reply->strayBefore = StrayBytes;
            break;
        case Fault::StrayAfter:
            reply->strayAfter = StrayBytes;
            break;
        case Fault::StrayTail:
            answer.append(StrayBytes);
            break;
        case Fault::Noise:
            // Answers shorter than 20 bytes get the noise byte at their end.
            answer.insert(qMin<qsizetype>(20, answer.size()), char(0x5A));
            break;
        default:
            break;
        }
    }
    return answer;
}

} // namespace zr
