// The clone engine fed any sequence of answers and timer events, against the
// virtual radio. Whatever happens, the transfer closes, the end byte is the
// last thing it sends, nothing is sent after it closed, and a transfer that
// says it is complete asked for (or sent) every block of its range.
//
// The input is a small program. Its first byte picks the transfer:
//   bit 0     direction (read, write)
//   bits 1-2  range: whole memory, the calibration block, the first block,
//             rows 0x40-0x7F
//   bit 3     the radio reports another model
// then each further byte is one step, its low three bits the kind:
//   0  the next 1-64 bytes of the radio's answers arrive (length from the next byte)
//   1  1-16 stray bytes, taken from the input, arrive
//   2  one of the running timers expires (which one from the next byte)
//   3  the window asks to close
//   4  the next port open fails
//   5  the next Retry/Cancel question is answered Retry
//   6  the line drops what the radio has not sent yet
//   7  the radio's answers arrive whole
// After the program the line and the timers run on their own, in time order,
// every question answered Cancel, until the transfer closes.
//
// The engine is driven only through deliver(), expire() and the host below;
// when its interface grows (a time stamp with the bytes, say), these are the
// places to change.

#include "fuzzcheck.h"

#include "image/memoryimage.h"
#include "link/cloneengine.h"
#include "link/virtualradio.h"

#include <map>
#include <optional>

using namespace zr;

namespace {

constexpr int DrainSteps = 20000;

class FuzzHost : public CloneHost
{
public:
    explicit FuzzHost(VirtualRadio &radio) : m_radio(radio) {}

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
        sent.append(bytes);
        for (const VirtualRadio::Reply &reply : m_radio.receive(bytes))
            line.append(reply.answer);
    }
    void clearInput() override {}
    void startTimer(CloneTimer timer, int milliseconds) override
    {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(milliseconds >= 0);
        timers[timer] = now + milliseconds;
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

    /// The earliest running timer, or the `pick`-th in time order.
    std::optional<CloneTimer> timer(unsigned pick = 0) const
    {
        if (timers.empty())
            return std::nullopt;
        std::multimap<qint64, CloneTimer> byTime;
        for (const auto &[t, at] : timers)
            byTime.emplace(at, t);
        auto it = byTime.begin();
        std::advance(it, pick % byTime.size());
        return it->second;
    }

    VirtualRadio &m_radio;
    bool m_open = false;
    bool closed = false;
    bool failNextOpen = false;
    bool retryNext = false;
    int completedMessages = 0;
    qint64 now = 0;
    std::map<CloneTimer, qint64> timers;
    QByteArray line; ///< what the radio has sent and the engine not yet received
    QList<QByteArray> sent;
};

void deliver(CloneEngine &engine, FuzzHost &host, qsizetype count)
{
    const QByteArray bytes = host.line.left(count);
    host.line.remove(0, bytes.size());
    if (!bytes.isEmpty())
        engine.bytesReceived(bytes);
}

void deliverStray(CloneEngine &engine, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        engine.bytesReceived(bytes);
}

void expire(CloneEngine &engine, FuzzHost &host, CloneTimer timer)
{
    host.now = std::max(host.now, host.timers.at(timer));
    host.timers.erase(timer);
    engine.timerExpired(timer);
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
    // Whatever ended it, the radio heard the end byte last, unless the port
    // could not be opened again to say it.
    if (host.m_open)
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

    FuzzHost host(radio);
    CloneEngine engine(host, image.bytes(), direction, range.dataStep, range.exitStep, true,
                       Language::English);
    FUZZ_CHECK(engine.TransferDatas());

    size_t pos = 1;
    auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
    while (pos < size && !host.closed) {
        const uint8_t op = next();
        switch (op & 7) {
        case 0:
            deliver(engine, host, next() % 64 + 1);
            break;
        case 1: {
            const size_t wanted = next() % 16 + 1;
            const size_t count = std::min(size - pos, wanted);
            deliverStray(engine,
                         QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(count)));
            pos += count;
            break;
        }
        case 2:
            if (const auto t = host.timer(next()))
                expire(engine, host, *t);
            break;
        case 3:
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
            deliver(engine, host, host.line.size());
            break;
        }
    }

    // On its own from here: answers as they come, timers in time order.
    host.failNextOpen = false;
    for (int i = 0; i < DrainSteps && !host.closed; ++i) {
        host.retryNext = false;
        if (!host.line.isEmpty()) {
            deliver(engine, host, 64);
        } else if (const auto t = host.timer()) {
            expire(engine, host, *t);
        } else {
            FUZZ_CHECK(!"the transfer waits for nothing and has not closed");
        }
    }
    checkEnd(engine, host, direction, range, image.bytes());
    return 0;
}
