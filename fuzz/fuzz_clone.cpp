// The clone engine fed any sequence of answers and timer events, against the
// virtual radio. Whatever happens, the transfer closes, the end byte is the
// last thing it sends (unless the line was lost), nothing is sent after it
// closed, and a transfer that says it is complete asked for (or sent) every
// block of its range. Once the window or the user asked to close or stop, the
// end byte is all it sends.
//
// The line is paced as a cable at 9600 baud: a frame takes its wire time to
// leave, the radio answers once the frame is in, each answer byte crosses in
// one byte time, and an echoing cable sends every byte back as it goes.
//
// The input is a small program. Its first byte picks the transfer:
//   bit 0     direction (read, write)
//   bits 1-2  range: whole memory, the calibration block, the first block,
//             rows 0x40-0x7F
//   bit 3     the radio reports another model
//   bit 4     the cable echoes what is sent
// then each further byte is one step, its low four bits the kind:
//   0, 11     the next 1-64 bytes on the line arrive (length from the next byte)
//   1         1-16 stray bytes, taken from the input, arrive now
//   2, 12     one of the running timers expires (which one from the next byte)
//   3         the window asks to close
//   4         the next port open fails
//   5         the next Retry/Cancel question is answered Retry
//   6         the line drops what is on its way, the radio its partial frame
//   7, 13     everything on the line arrives
//   8         time passes (0-255 ms, from the next byte)
//   9         the user stops the transfer
//   10        the line is lost
//   14, 15    the earliest event happens (a byte arrives or a timer expires)
// After the program the line and the timers run on their own, in time order,
// every question answered Cancel, until the transfer closes.
//
// The engine is driven only through deliver(), expire() and the host below;
// when its interface grows, these are the places to change.

#include "fuzzcheck.h"

#include "image/memoryimage.h"
#include "link/cloneengine.h"
#include "tools/radio/virtualradio.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

using namespace zr;

namespace {

constexpr int DrainSteps = 50000;
constexpr CloneTime Ms = 1000;

/// One byte on its way from the radio, and when it has crossed the line.
struct LineByte
{
    char byte;
    CloneTime at;
};

class FuzzHost : public CloneHost
{
public:
    FuzzHost(VirtualRadio &radio, bool echo) : m_radio(radio), m_echo(echo) {}

    bool openPort(QString *errorText) override
    {
        FUZZ_CHECK(!closed);
        if (failNextOpen) {
            failNextOpen = false;
            m_open = false;
            *errorText = QStringLiteral("No such file or directory");
            return false;
        }
        m_open = true;
        return true;
    }
    bool isPortOpen() const override { return m_open; }
    void sendBytes(const QByteArray &bytes) override
    {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(m_open);
        FUZZ_CHECK(!bytes.isEmpty());
        // Once the user has asked to close or stop, only the end byte goes out.
        if (closeAsked)
            FUZZ_CHECK(bytes == QByteArray("E"));
        sent.append(bytes);
        const CloneTime start = std::max(now, m_outFree);
        m_outFree = start + CloneEngine::wireTime(int(bytes.size()));
        if (m_echo)
            for (qsizetype i = 0; i < bytes.size(); ++i)
                put(bytes[i], start + CloneEngine::wireTime(int(i)));
        for (const VirtualRadio::Reply &reply : m_radio.receive(bytes)) {
            const CloneTime ready = start + CloneEngine::wireTime(reply.frameEnd);
            for (const char b : reply.strayBefore + reply.answer + reply.strayAfter)
                put(b, ready);
        }
    }
    void clearInput() override
    {
        // What has arrived and not been handed over; bytes on their way stay.
        while (!line.empty() && line.front().at <= now)
            line.pop_front();
    }
    void startTimer(CloneTimer timer, qint64 microseconds) override
    {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(microseconds >= 0);
        timers[timer] = now + microseconds;
    }
    void stopTimer(CloneTimer timer) override { timers.erase(timer); }
    void showStatus(const QString &, double percent) override
    {
        FUZZ_CHECK(percent == -1.0 || (percent >= 0.0 && percent <= 100.0));
    }
    bool showMessage(const CloneMessage &message) override
    {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(!message.text.isEmpty());
        if (message.kind == CloneMessage::Completed)
            ++completedMessages;
        if (message.kind != CloneMessage::RetryCancel)
            return false;
        const bool retry = retryNext;
        retryNext = false;
        return retry;
    }
    void transferClosed() override
    {
        FUZZ_CHECK(!closed);
        closed = true;
        timers.clear();
    }

    /// The running timers in time order; the `pick`-th of them.
    std::optional<CloneTimer> timer(unsigned pick = 0) const
    {
        if (timers.empty())
            return std::nullopt;
        std::multimap<CloneTime, CloneTimer> byTime;
        for (const auto &[t, at] : timers)
            byTime.emplace(at, t);
        auto it = byTime.begin();
        std::advance(it, pick % byTime.size());
        return it->second;
    }

    bool m_open = false;
    bool closed = false;
    bool failNextOpen = false;
    bool retryNext = false;
    bool lost = false;
    bool closeAsked = false; ///< the window or the user asked to close or stop
    int completedMessages = 0;
    CloneTime now = 0;
    std::map<CloneTimer, CloneTime> timers;
    std::deque<LineByte> line; ///< in time order
    QList<QByteArray> sent;

private:
    void put(char byte, CloneTime ready)
    {
        const CloneTime at = std::max(ready, m_inFree) + CloneEngine::wireTime(1);
        m_inFree = at;
        line.push_back({byte, at});
    }

    VirtualRadio &m_radio;
    bool m_echo;
    CloneTime m_outFree = 0; ///< when the line to the radio is free again
    CloneTime m_inFree = 0;  ///< when the line from the radio is free again
};

/// Hands the engine the next `count` bytes on the line, once they are there.
void deliver(CloneEngine &engine, FuzzHost &host, size_t count)
{
    QByteArray bytes;
    while (!host.line.empty() && size_t(bytes.size()) < count) {
        host.now = std::max(host.now, host.line.front().at);
        bytes.append(host.line.front().byte);
        host.line.pop_front();
    }
    if (!bytes.isEmpty())
        engine.bytesReceived(bytes, host.now);
}

void deliverStray(CloneEngine &engine, FuzzHost &host, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        engine.bytesReceived(bytes, host.now);
}

void expire(CloneEngine &engine, FuzzHost &host, CloneTimer timer)
{
    host.now = std::max(host.now, host.timers.at(timer));
    host.timers.erase(timer);
    engine.timerExpired(timer, host.now);
}

/// The next thing that happens in time: bytes that have crossed the line
/// (as one piece, as a cable hands them over) or the earliest timer.
bool nextEvent(CloneEngine &engine, FuzzHost &host)
{
    const std::optional<CloneTimer> t = host.timer();
    if (!host.line.empty() && (!t || host.line.front().at <= host.timers.at(*t))) {
        const CloneTime until = host.line.front().at + 2 * Ms;
        size_t count = 0;
        for (const LineByte &b : host.line) {
            if (b.at > until || count == 64)
                break;
            ++count;
        }
        deliver(engine, host, count);
        return true;
    }
    if (t) {
        expire(engine, host, *t);
        return true;
    }
    return false;
}

struct Range
{
    int dataStep;
    int exitStep;
};

void checkEnd(const CloneEngine &engine, const FuzzHost &host, CloneDirection direction,
              const Range &range, const QByteArray &image)
{
    FUZZ_CHECK(host.closed);
    FUZZ_CHECK(engine.isClosed());
    // Whatever ended it, the radio heard the end byte last, unless the line
    // was lost or the port could not be opened again to say it.
    if (host.m_open && !host.lost)
        FUZZ_CHECK(!host.sent.isEmpty() && host.sent.last() == QByteArray("E"));
    if (host.completedMessages > 0)
        FUZZ_CHECK(engine.isComplete());
    if (!engine.isComplete())
        return;
    // The last attempt, from its handshake on, went over every block in order.
    qsizetype start = host.sent.size();
    while (start > 0 && host.sent[start - 1] != QByteArray("XONLINE"))
        --start;
    FUZZ_CHECK(start > 0);
    int step = range.dataStep;
    for (qsizetype i = start; i < host.sent.size() && step <= range.exitStep; ++i) {
        if (host.sent[i] == CloneEngine::frame(step, direction, image))
            step += 4;
    }
    FUZZ_CHECK(step == range.exitStep + 4);
    if (direction == CloneDirection::Read)
        FUZZ_CHECK(engine.receivedBytes().size() == (range.exitStep - range.dataStep + 4) * 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const Range ranges[] = {{0, 252}, {252, 252}, {0, 0}, {64, 124}};
    const uint8_t setup = data[0];
    const CloneDirection direction = setup & 1 ? CloneDirection::Write : CloneDirection::Read;
    Range range = ranges[(setup >> 1) & 3];
    if (direction == CloneDirection::Write && range.exitStep == 252 && range.dataStep == 0)
        range.exitStep = 248; // a whole write leaves the calibration block alone

    const MemoryImage image;
    QByteArray memory = image.bytes();
    for (int i = 0; i < memory.size(); ++i)
        if (i < Region::ModelText || i >= Region::ModelText + Region::ModelTextSize)
            memory[i] = char(i * 13 + 5);
    VirtualRadio radio(memory);
    if (setup & 8)
        radio.setModel("OTHER1");

    FuzzHost host(radio, setup & 16);
    CloneEngine engine(host, image.bytes(), direction, range.dataStep, range.exitStep, true,
                       Language::English);
    FUZZ_CHECK(engine.TransferDatas());

    size_t pos = 1;
    auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
    while (pos < size && !host.closed) {
        const uint8_t op = next();
        switch (op & 15) {
        case 0:
        case 11:
            deliver(engine, host, next() % 64 + 1);
            break;
        case 1: {
            const size_t wanted = next() % 16 + 1;
            const size_t count = std::min(size - pos, wanted);
            deliverStray(engine, host,
                         QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(count)));
            pos += count;
            break;
        }
        case 2:
        case 12:
            if (const auto t = host.timer(next()))
                expire(engine, host, *t);
            break;
        case 3:
            host.closeAsked = true;
            engine.requestClose();
            break;
        case 4:
            host.failNextOpen = true;
            break;
        case 5:
            host.retryNext = true;
            break;
        case 6:
            host.line.clear();
            radio.dropPartialFrame();
            break;
        case 7:
        case 13:
            deliver(engine, host, host.line.size());
            break;
        case 8:
            host.now += next() * Ms;
            break;
        case 9:
            host.closeAsked = true;
            engine.requestStop();
            break;
        case 10:
            host.lost = true;
            engine.lineLost();
            break;
        default:
            nextEvent(engine, host);
            break;
        }
    }

    // On its own from here: events in time order, every question answered Cancel.
    host.failNextOpen = false;
    for (int i = 0; i < DrainSteps && !host.closed; ++i) {
        host.retryNext = false;
        if (!nextEvent(engine, host))
            FUZZ_CHECK(!"the transfer waits for nothing and has not closed");
    }
    checkEnd(engine, host, direction, range, image.bytes());
    return 0;
}
