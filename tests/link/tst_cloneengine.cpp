#include "image/memoryimage.h"
#include "link/cloneengine.h"
#include "radioprocess.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "tools/radio/virtualradio.h"

#include <QTest>

#include <functional>
#include <list>
#include <map>
#include <optional>

using namespace zr;

namespace {

// The fake clock counts microseconds, so this is one millisecond: 200 * Ms is 200000.
constexpr CloneTime Ms = 1000;

// Takes the byte time from the engine itself, so the fake line and the engine's own timing agree
// to the microsecond and the tests can compare times for equality.
CloneTime wire(int bytes)
{
    return CloneEngine::wireTime(bytes);
}

// A host on a fake clock (microseconds) in front of a virtual radio, with the
// line between them as the virtual radio tool paces it: each byte crosses in
// one byte time at 9600 baud and is handed over in pieces of `chunk` bytes
// once the last of them has crossed; an echoing (one-wire) cable sends every
// byte back as it crosses; the radio answers once the whole frame is in.
class FakeHost : public CloneHost
{
public:
    // Without a radio the host still records what is sent, but no answer comes unless a test
    // injects one.
    explicit FakeHost(VirtualRadio *radio, int chunk = 1, bool echo = false)
        : m_radio(radio), m_chunk(chunk), m_echo(echo)
    {
    }

    bool openPort(QString *errorText) override
    {
        // Failed attempts count as well, so `opens` is the number of the current attempt and
        // `failFromOpen` = 2 lets the first open succeed and refuses the second and later ones.
        // After a hang-up every open fails.
        ++opens;
        if (openFails || m_gone || (failFromOpen > 0 && opens >= failFromOpen)) {
            *errorText = QStringLiteral("No such file or directory");
            m_open = false;
            return false;
        }
        m_open = true;
        return true;
    }
    bool isPortOpen() const override { return m_open; }
    void sendBytes(const QByteArray &bytes) override
    {
        // Recorded before the check for a radio, so tests also see frames that went to a silent or
        // lost line.
        sent.append(bytes);
        sentAt.append(now);
        if (!m_radio || m_gone)
            return;
        // A frame sent while an earlier one is still crossing starts when that one is through;
        // `m_inFree` is the time the direction towards the radio becomes free.
        const CloneTime start = qMax(now, m_inFree);
        m_inFree = start + wire(int(bytes.size()));
        // The radio works out its replies at once, and the clock plays no part in it. The delay
        // comes from `frameEnd`, the number of sent bytes up to the end of the answered frame: the
        // answer to a 4-byte frame cannot start before start + wire(4).
        const auto replies = m_radio->receive(bytes);
        // Scheduled before the replies so that the echo takes the returning line first. For a
        // single 4-byte frame it ends at start + wire(4), just when the answer may begin, so the
        // echo does not delay the answer.
        if (m_echo)
            schedule(bytes, start, false);
        for (const auto &r : replies) {
            const CloneTime frameDone = start + wire(r.frameEnd);
            if (r.hangUp) {
                // The line drops once the frame has crossed, and further replies from the same
                // call are thrown away.
                m_hangUpAt = frameDone;
                break;
            }
            schedule(r.strayBefore, frameDone, false);
            schedule(r.answer, frameDone, r.burst);
            // Taken between the answer and the trailing stray bytes, so it marks the end of the
            // real answer; `lineConditions` measures the engine's reaction from here. The stray
            // bytes follow three byte times later as a delivery of their own.
            answerDoneAt.append(m_outFree);
            schedule(r.strayAfter, m_outFree + wire(3), false);
        }
    }
    // Empties nothing: bytes still queued for delivery arrive later all the same, so the engine
    // has to cope with them by itself.
    void clearInput() override {}
    // There is one deadline for each timer, so starting a running timer again replaces its old
    // deadline.
    void startTimer(CloneTimer t, qint64 us) override { m_timers[t] = now + us; }
    void stopTimer(CloneTimer t) override { m_timers.erase(t); }
    void showStatus(const QString &text, double percent) override
    {
        statuses.append(text);
        percents.append(percent);
    }
    bool showMessage(const CloneMessage &m) override
    {
        messages.append(m);
        messageAt.append(now);
        // A Retry/Cancel question takes the next scripted answer from `retries`. With none left
        // the result is false, which the engine takes as Cancel, so a test without scripted
        // answers ends at the first such question instead of looping.
        if (m.kind != CloneMessage::RetryCancel || retries.isEmpty())
            return false;
        return retries.takeFirst();
    }
    void transferClosed() override
    {
        closed = true;
        m_open = false;
    }
    void note(const QString &text) override { notes.append(text); }

    /// Bytes that arrive at `at` whatever was sent: noise, an earlier session.
    void inject(CloneTime at, const QByteArray &bytes) { m_pending.push_back({at, bytes}); }

    /// Runs the clock until the transfer closes, `until` is reached or
    /// `stop` says so after an event.
    void run(CloneEngine &engine, CloneTime until = 120000 * Ms,
             const std::function<bool()> &stop = {})
    {
        // Each pass moves the clock straight to the earliest event and handles exactly one. Events
        // due at the same moment take several passes with the clock standing still, so `stop` is
        // asked after each of them.
        while (!closed && now < until) {
            std::optional<CloneTime> next = m_hangUpAt;
            for (const auto &[t, at] : m_timers)
                if (!next || at < *next)
                    next = at;
            for (const auto &p : m_pending)
                if (!next || p.at < *next)
                    next = p.at;
            // Ends when nothing is left that could happen, or when the next event lies past the
            // limit; the clock then stays at the last event handled and is not moved on to
            // `until`.
            if (!next || *next > until)
                break;
            now = *next;
            step(engine);
            // Asked after an event and not on entry, so a condition that already holds still lets
            // one event through.
            if (stop && stop())
                break;
        }
    }

    // The first byte tells the kinds of frame apart: X for the handshake, R for a block read, W
    // for a block write and E for the end byte.
    QList<QByteArray> framesStartingWith(char c) const
    {
        QList<QByteArray> r;
        for (const auto &f : sent)
            if (!f.isEmpty() && f.at(0) == c)
                r.append(f);
        return r;
    }

    CloneTime now = 0;
    bool openFails = false;
    int failFromOpen = 0; ///< this open and all later ones fail (0: none)
    int opens = 0;
    bool closed = false;
    // `sent` and `sentAt` grow together and share their index, as do `statuses` with `percents`
    // and `messages` with `messageAt`. Index 0 of `sent` is frame 1 in the radio's count.
    QList<QByteArray> sent;
    QList<CloneTime> sentAt;
    QList<CloneTime> answerDoneAt; ///< when each answer's last byte has crossed the line
    QStringList statuses;
    QList<double> percents;
    QList<CloneMessage> messages;
    QList<CloneTime> messageAt;
    // Answers to Retry/Cancel questions in the order they are asked, true for Retry; each one is
    // used up.
    QList<bool> retries;
    QStringList notes;

private:
    struct Delivery
    {
        CloneTime at;
        QByteArray bytes;
    };

    void step(CloneEngine &engine)
    {
        // At one moment the line comes first, then a hang-up, then the timers.
        auto first = m_pending.end();
        // The strict comparison keeps the earliest entry and, among equal times, the one queued
        // first, so bytes due together stay in sending order.
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->at <= now && (first == m_pending.end() || it->at < first->at))
                first = it;
        if (first != m_pending.end()) {
            // Copied and taken off the queue before the engine is called, because the engine may
            // send a frame from inside the call, which queues new deliveries.
            const QByteArray b = first->bytes;
            m_pending.erase(first);
            // Bytes that arrive while the port is closed are lost, but their event still uses up
            // this step.
            if (m_open)
                engine.bytesReceived(b, now);
            return;
        }
        // From here on the radio is out of reach: bytes on their way are dropped, later sends go
        // nowhere and the port cannot be opened again. All of this is set before `lineLost`, so
        // the engine already meets the dead line inside that call.
        if (m_hangUpAt && *m_hangUpAt <= now) {
            m_hangUpAt.reset();
            m_gone = true;
            m_open = false;
            m_pending.clear();
            engine.lineLost();
            return;
        }
        // The map is ordered by timer, so of several expired timers the lowest `CloneTimer` value
        // fires first, and the others follow in later steps.
        for (const auto &[t, at] : m_timers) {
            if (at <= now) {
                // The copy is needed because `t` refers into the map entry that the next line
                // erases. Erasing before the call lets the engine start the same timer again from
                // its handler, and returning right after it avoids going on with an iterator that
                // is no longer valid.
                const CloneTimer fired = t;
                m_timers.erase(t);
                engine.timerExpired(fired, now);
                return;
            }
        }
    }
    void schedule(const QByteArray &bytes, CloneTime start, bool burst)
    {
        const int n = int(bytes.size());
        if (n == 0)
            return;
        // One returning line serves echo, stray bytes and answers, so whatever comes next starts
        // after the previous bytes have crossed and deliveries do not overlap.
        const CloneTime from = qMax(start, m_outFree);
        m_outFree = from + wire(n);
        // A burst arrives as one piece whatever the piece size, at the time its last byte has
        // crossed.
        if (burst) {
            m_pending.push_back({m_outFree, bytes});
            return;
        }
        // Each piece is due when its own last byte has crossed. A 68-byte answer in 8-byte pieces
        // gives eight full ones and a last one of 4 bytes; with a piece size of 64 it gives 64 and
        // 4.
        for (int at = 0; at < n; at += m_chunk) {
            const int end = qMin(at + m_chunk, n);
            m_pending.push_back({from + wire(end), bytes.mid(at, end - at)});
        }
    }

    VirtualRadio *m_radio;
    int m_chunk;
    bool m_echo;
    bool m_open = false;
    bool m_gone = false;
    CloneTime m_inFree = 0;
    CloneTime m_outFree = 0;
    // Empty while no hang-up is due. It is kept apart from the byte queue so that `step` can
    // deliver bytes due at the same moment first.
    std::optional<CloneTime> m_hangUpAt;
    std::map<CloneTimer, CloneTime> m_timers;
    std::list<Delivery> m_pending;
};

// A radio memory that differs from the default image in every block.
QByteArray radioMemory()
{
    // The six bytes from 0xC40 keep the default image's model text, because a write to a radio
    // with another text there stops with a model error, as `otherModel` shows. The other bytes
    // follow a pattern in which neighbouring blocks differ: block 0 starts with 3, block 1 with
    // (64 * 7 + 3) & 0xFF = 195.
    MemoryImage image;
    QByteArray m = image.bytes();
    for (int i = 0; i < m.size(); ++i)
        if (i < 0xC40 || i >= 0xC46)
            m[i] = char((i * 7 + 3) & 0xFF);
    return m;
}

// Turns spaced hex pairs into raw bytes, zero bytes included: "52 00 40 40" gives four bytes, the
// letter R, address 0x0040 with the high byte first, and length 0x40.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The values run from 0 to 189 in steps of 3 and none repeats, so a block stored even one byte off
// its place compares as different.
QByteArray testBlock()
{
    QByteArray block(64, 0);
    for (int i = 0; i < 64; ++i)
        block[i] = char(i * 3);
    return block;
}

QList<CloneMessage::Kind> kinds(const QList<CloneMessage> &messages)
{
    QList<CloneMessage::Kind> k;
    for (const auto &m : messages)
        k.append(m.kind);
    return k;
}

} // namespace

// The data tables carry these types through QVariant, so `addColumn` and `QFETCH` need them
// declared as metatypes.
Q_DECLARE_METATYPE(VirtualRadio::Fault)
Q_DECLARE_METATYPE(CloneDirection)
Q_DECLARE_METATYPE(Language)

class TestCloneEngine : public QObject
{
    Q_OBJECT

    // What a complete transfer left: the read bytes, or the radio's memory
    // holding the image below the calibration block.
    static void verifyExact(const CloneEngine &engine, const VirtualRadio &radio,
                            const QByteArray &own, const QByteArray &image, CloneDirection d,
                            int dataStep)
    {
        // A failing check here leaves just this helper and the calling test goes on, although it
        // is counted as failed; checks that follow a call must not rely on the transfer being
        // complete.
        QVERIFY(engine.isComplete());
        if (d == CloneDirection::Read) {
            // A step stands for 16 bytes, and a block of 64 bytes takes four steps. Data step 252
            // is therefore address 252 * 16 = 0xFC0, the calibration block, and a read from there
            // must leave just its 64 bytes.
            QCOMPARE(engine.receivedBytes(), own.mid(dataStep * 16));
        } else if (dataStep == 252) {
            // A calibration write may touch nothing below 0xFC0; the branch after it checks the
            // reverse, that a full write leaves the radio's own calibration block alone.
            QCOMPARE(radio.memory().mid(0xFC0), image.mid(0xFC0));
            QCOMPARE(radio.memory().left(0xFC0), own.left(0xFC0));
        } else {
            QCOMPARE(radio.memory().left(0xFC0), image.left(0xFC0));
            QCOMPARE(radio.memory().mid(0xFC0), own.mid(0xFC0));
        }
    }

private slots:
    void fullRead()
    {
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        // Starting returns before the handshake has gone out. The rest of the transfer happens in
        // calls that `run` makes into the engine, so without it nothing more would be sent.
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(host.closed);
        QVERIFY(engine.isComplete());
        QCOMPARE(engine.receivedBytes(), radioMemory());
        QCOMPARE(engine.firstAddress(), 0);

        // The wire: handshake, 64 read frames, the end byte at the end step and
        // again when the window closes.
        QCOMPARE(host.sent.size(), 1 + 64 + 2);
        QCOMPARE(host.sent.first(), QByteArray("XONLINE"));
        // Frame n + 2 asks for block n at address n * 64. The list index is one lower than the
        // frame number, so `sent.at(64)` is frame 65 with block 63, at 63 * 64 = 0xFC0.
        QCOMPARE(host.sent.at(1), hex("52 00 00 40"));
        QCOMPARE(host.sent.at(2), hex("52 00 40 40"));
        QCOMPARE(host.sent.at(64), hex("52 0F C0 40"));
        QCOMPARE(host.sent.at(65), QByteArray("E"));
        QCOMPARE(host.sent.at(66), QByteArray("E"));

        QCOMPARE(host.statuses.at(0), QStringLiteral("Now Reading !"));
        // The percentage is the current step over the exit step: block 0 shows 0, block 1 shows 4
        // / 252 = 1.59 and block 2 shows 8 / 252 = 3.17. The last block stands at the exit step
        // itself and so shows 100.
        QCOMPARE(host.statuses.at(1), QStringLiteral("Now Reading !   0.00%"));
        QCOMPARE(host.statuses.at(2), QStringLiteral("Now Reading !   1.59%"));
        QCOMPARE(host.statuses.at(3), QStringLiteral("Now Reading !   3.17%"));
        QCOMPARE(host.statuses.last(), QStringLiteral("Now Reading !   100.00%"));
        QCOMPARE(host.percents.last(), 100.0);

        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].kind, CloneMessage::Completed);
        QCOMPARE(host.messages[0].title, QStringLiteral("ZR740 UV"));
        QCOMPARE(host.messages[0].text, QStringLiteral("Reading completed!"));
        // The completion message follows the end byte after 200 ms.
        QCOMPARE(host.messageAt[0] - host.sentAt.at(65), 200 * Ms);
        // The handshake waits for a quiet line, 20 ms after the port opened.
        QCOMPARE(host.sentAt.first(), 20 * Ms);
    }

    // Exit step 248 ends the write at 248 * 16 = 0xF80, which makes 248 / 4 + 1 = 63 blocks and
    // leaves the calibration block out. Each frame is a 4-byte head followed by the 64 bytes of
    // its block.
    void fullWrite()
    {
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                           Language::Chinese);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(engine.isComplete());
        QVERIFY(engine.wroteBlocks());
        const auto writes = host.framesStartingWith('W');
        QCOMPARE(writes.size(), 63);
        QCOMPARE(writes.first().left(4), hex("57 00 00 40"));
        QCOMPARE(writes.first().size(), 68);
        QCOMPARE(writes.last().left(4), hex("57 0F 80 40"));
        QCOMPARE(writes.last().mid(4), image.read(0xF80, 64));
        QCOMPARE(radio.memory().left(0xFC0), image.bytes().left(0xFC0));
        QCOMPARE(radio.memory().mid(0xFC0), own.mid(0xFC0));
        QCOMPARE(host.statuses.last(), QStringLiteral("正在写入！   100.00%"));
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].text, QStringLiteral("成功写完！"));
    }

    void writeThatDoesNotLand()
    {
        // The radio acknowledges block 10 but keeps its old bytes: the write
        // itself cannot tell, only a read back can.
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        // Faults are set by frame number, counted from 1 with the handshake first, so block 10
        // travels in frame 12.
        radio.setFault(VirtualRadio::Fault::Keep, 12);
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(engine.isComplete());
        QCOMPARE(host.framesStartingWith('W').size(), 63);
        // Just the 64 bytes from 640 on keep their old content; the next two checks show that the
        // blocks on both sides did arrive.
        QCOMPARE(radio.memory().mid(10 * 64, 64), own.mid(10 * 64, 64));
        QCOMPARE(radio.memory().left(10 * 64), image.bytes().left(10 * 64));
        QCOMPARE(radio.memory().mid(11 * 64, 0xFC0 - 11 * 64),
                 image.bytes().mid(11 * 64, 0xFC0 - 11 * 64));
    }

    void calibrationBlock_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addRow("read") << CloneDirection::Read;
        QTest::addRow("write") << CloneDirection::Write;
    }
    void calibrationBlock()
    {
        QFETCH(CloneDirection, direction);
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        FakeHost host(&radio);
        const MemoryImage image;
        // Data step and exit step are equal, so one block is moved and four frames are sent: the
        // handshake, the block and the end byte twice. The false argument turns the progress
        // figure off, which the host sees as -1 and as a status text without a percentage.
        CloneEngine engine(host, image.bytes(), direction, 252, 252, false, Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(engine.isComplete());
        QCOMPARE(host.sent.size(), 4);
        QCOMPARE(host.sent.at(1).left(4),
                 direction == CloneDirection::Read ? hex("52 0F C0 40") : hex("57 0F C0 40"));
        for (double p : host.percents)
            QCOMPARE(p, -1.0);
        const bool read = direction == CloneDirection::Read;
        for (const QString &s : host.statuses)
            QCOMPARE(s, read ? QStringLiteral("Now Reading !") : QStringLiteral("Now Writting !"));
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].text, read ? QStringLiteral("Reading completed!")
                                             : QStringLiteral("Writing completed!"));
        if (read) {
            QCOMPARE(engine.firstAddress(), 0xFC0);
            QCOMPARE(engine.receivedBytes(), own.mid(0xFC0));
        } else {
            QCOMPARE(radio.memory().mid(0xFC0), image.read(0xFC0, 64));
            QCOMPARE(radio.memory().left(0xFC0), own.left(0xFC0));
        }
    }

    void otherModel()
    {
        QByteArray other = radioMemory();
        // Six bytes replace six, so the memory keeps its size and the blocks behind the model text
        // stay where they were.
        other.replace(0xC40, 6, "QQ123X");

        // A write stops before any block: three handshakes, three model errors,
        // and nothing more to say.
        {
            VirtualRadio radio(other);
            FakeHost host(&radio);
            const MemoryImage image;
            CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                               Language::English);
            QVERIFY(engine.TransferDatas());
            host.run(engine);
            QVERIFY(!engine.isComplete());
            QVERIFY(!engine.wroteBlocks());
            QVERIFY(host.closed);
            QCOMPARE(host.framesStartingWith('W').size(), 0);
            QCOMPARE(host.framesStartingWith('X').size(), 3);
            QCOMPARE(kinds(host.messages), QList<CloneMessage::Kind>(3, CloneMessage::ModelError));
            QCOMPARE(host.messages[0].title, QStringLiteral("Warning"));
            QCOMPARE(host.messages[0].text, QStringLiteral("Model error!"));
            QCOMPARE(host.sent.last(), QByteArray("E"));
            QCOMPARE(radio.memory(), other);
        }
        // A read of the same radio works and brings its model text along.
        {
            VirtualRadio radio(other);
            FakeHost host(&radio);
            const MemoryImage image;
            CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                               Language::English);
            QVERIFY(engine.TransferDatas());
            host.run(engine);
            QVERIFY(engine.isComplete());
            QCOMPARE(engine.receivedBytes().mid(0xC40, 6), QByteArray("QQ123X"));
        }
    }

    // Each attempt waits 20 ms for a quiet line and then 2000 ms for an answer. The handshakes
    // thus go out at 20, 2040 and 4060 ms, and the question appears at 4060 + 2000 = 6060 ms. The
    // first two timeouts are retried without a message, which is why just one is recorded.
    void silentRadio()
    {
        FakeHost host(nullptr);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        // Three handshakes about 2 s apart, the port reopened for each (and
        // 20 ms of quiet line waited for each time).
        const auto handshakes = host.framesStartingWith('X');
        QCOMPARE(handshakes.size(), 3);
        QCOMPARE(host.opens, 3);
        QCOMPARE(host.sentAt.at(0), 20 * Ms);
        QCOMPARE(host.sentAt.at(1), 2040 * Ms);
        QCOMPARE(host.sentAt.at(2), 4060 * Ms);
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].kind, CloneMessage::RetryCancel);
        QCOMPARE(host.messages[0].text, QStringLiteral("Check Connection. Retry or Cancel?"));
        QCOMPARE(host.messages[0].title, QStringLiteral("ZR740 UV"));
        QCOMPARE(host.messageAt[0], 6060 * Ms);
        // Cancel closes and sends "E"; no completion message.
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        QCOMPARE(host.sent.last(), QByteArray("E"));
    }

    void faults_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<VirtualRadio::Fault>("fault");
        QTest::addColumn<int>("atFrame");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<qint64>("failAfterFirstByte");

        using F = VirtualRadio::Fault;
        // Frame 1 is the handshake, frame n + 2 is block n.
        QTest::addRow("read: block 7 silent")
            << CloneDirection::Read << F::Silent << 9 << false << qint64(-1);
        QTest::addRow("read: block 7 short")
            << CloneDirection::Read << F::Short << 9 << false << qint64(100 * Ms);
        QTest::addRow("read: short handshake, retried silently")
            << CloneDirection::Read << F::Short << 1 << true << qint64(-1);
        QTest::addRow("read: extra bytes")
            << CloneDirection::Read << F::Extra << 9 << false << qint64(-1);
        QTest::addRow("write: extra bytes")
            << CloneDirection::Write << F::Extra << 9 << true << qint64(-1);
        QTest::addRow("write: extra bytes before the handshake answer")
            << CloneDirection::Write << F::Extra << 1 << true << qint64(-1);
        QTest::addRow("read: dead at block 40")
            << CloneDirection::Read << F::Dead << 42 << false << qint64(-1);
        QTest::addRow("write: dead at block 3")
            << CloneDirection::Write << F::Dead << 5 << false << qint64(-1);
    }
    void faults()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(VirtualRadio::Fault, fault);
        QFETCH(int, atFrame);
        QFETCH(bool, complete);
        QFETCH(qint64, failAfterFirstByte);

        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        radio.setFault(fault, atFrame);
        FakeHost host(&radio);
        const MemoryImage image;
        const bool read = direction == CloneDirection::Read;
        CloneEngine engine(host, image.bytes(), direction, 0, read ? 252 : 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(host.closed);
        QCOMPARE(engine.isComplete(), complete);
        QCOMPARE(host.sent.last(), QByteArray("E"));
        if (complete) {
            QCOMPARE(kinds(host.messages), {CloneMessage::Completed});
            verifyExact(engine, radio, own, image.bytes(), direction, 0);
            return;
        }
        const QList<CloneMessage::Kind> shown = kinds(host.messages);
        QCOMPARE(shown.at(shown.size() - (read ? 1 : 2)), CloneMessage::RetryCancel);
        if (failAfterFirstByte > 0) {
            // The frame that failed went out at sentAt[atFrame - 1]; its first
            // answer byte came one frame time plus one byte time later.
            const int frameBytes = int(host.sent.at(atFrame - 1).size());
            const CloneTime firstByte = host.sentAt.at(atFrame - 1) + wire(frameBytes) + wire(1);
            // The failure reaches the watchdog 1 ms after the 100 ms are up.
            QCOMPARE(host.messageAt.first() - firstByte, failAfterFirstByte + 1 * Ms);
        }
    }

    void lineConditions_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("dataStep");
        QTest::addColumn<VirtualRadio::Fault>("fault");
        QTest::addColumn<int>("atFrame");

        using F = VirtualRadio::Fault;
        const CloneDirection R = CloneDirection::Read;
        const CloneDirection W = CloneDirection::Write;
        // Every delivery size, with and without an echoing cable.
        for (int chunk : {1, 2, 4, 8, 64}) {
            for (bool echo : {false, true}) {
                const char *e = echo ? ", echo" : "";
                QTest::addRow("read, %d-byte pieces%s", chunk, e)
                    << chunk << echo << R << 0 << F::None << 0;
                QTest::addRow("write, %d-byte pieces%s", chunk, e)
                    << chunk << echo << W << 0 << F::None << 0;
                QTest::addRow("calibration read, %d-byte pieces%s", chunk, e)
                    << chunk << echo << R << 252 << F::None << 0;
            }
        }
        // Stray bytes just before or just after an answer, on their own.
        const struct
        {
            const char *name;
            int readFrame;
            int writeFrame;
        } places[] = {{"handshake", 1, 1},
                      {"first block", 2, 2},
                      {"middle block", 34, 34},
                      {"last block", 65, 64}};
        for (F fault : {F::StrayBefore, F::StrayAfter}) {
            const char *f = fault == F::StrayBefore ? "before" : "after";
            for (int chunk : {1, 4, 8, 64}) {
                for (bool echo : {false, true}) {
                    const char *e = echo ? ", echo" : "";
                    for (const auto &p : places) {
                        QTest::addRow("read, stray %s %s, %d-byte pieces%s", f, p.name, chunk, e)
                            << chunk << echo << R << 0 << fault << p.readFrame;
                        QTest::addRow("write, stray %s %s, %d-byte pieces%s", f, p.name, chunk, e)
                            << chunk << echo << W << 0 << fault << p.writeFrame;
                    }
                    QTest::addRow("calibration read, stray %s, %d-byte pieces%s", f, chunk, e)
                        << chunk << echo << R << 252 << fault << 2;
                    QTest::addRow("calibration write, stray %s, %d-byte pieces%s", f, chunk, e)
                        << chunk << echo << W << 252 << fault << 2;
                }
            }
        }
    }
    void lineConditions()
    {
        // However the cable hands the answers over, and with stray bytes
        // around them, a transfer completes with exactly the radio's bytes,
        // never sending a frame before the last one is answered.
        QFETCH(int, chunk);
        QFETCH(bool, echo);
        QFETCH(CloneDirection, direction);
        QFETCH(int, dataStep);
        QFETCH(VirtualRadio::Fault, fault);
        QFETCH(int, atFrame);
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        radio.setFault(fault, atFrame);
        FakeHost host(&radio, chunk, echo);
        MemoryImage image;
        image.setByte(0xFC5, 0x11);
        const int exitStep =
            dataStep == 252 ? 252 : (direction == CloneDirection::Read ? 252 : 248);
        CloneEngine engine(host, image.bytes(), direction, dataStep, exitStep, dataStep == 0,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        // Stray bytes at a read's answer fail that frame: the read starts
        // again (and then completes, the radio strays only once).
        host.retries = {true, true};
        host.run(engine);
        const QList<CloneMessage::Kind> shown = kinds(host.messages);
        QCOMPARE(shown.last(), CloneMessage::Completed);
        if (fault == VirtualRadio::Fault::None || direction == CloneDirection::Write)
            QCOMPARE(shown.size(), 1);
        for (int i = 0; i + 1 < shown.size(); ++i) {
            QCOMPARE(shown.at(i), CloneMessage::RetryCancel);
            QVERIFY(host.messages.at(i).noisy);
        }
        verifyExact(engine, radio, own, image.bytes(), direction, dataStep);
        if (shown.size() > 1)
            return;

        const int frames = 1 + (exitStep - dataStep) / 4 + 1;
        QCOMPARE(host.answerDoneAt.size(), frames);
        for (int i = 1; i <= frames; ++i) {
            const CloneTime waited = host.sentAt.at(i) - host.answerDoneAt.at(i - 1);
            const QByteArray where = QByteArray::number(i) + ": " + QByteArray::number(waited);
            // Frame i went out after the answer to frame i - 1 was in ...
            QVERIFY2(waited >= 0, where.constData());
            // ... and on a clean line, past the handshake, lost no more than
            // the settle of two byte times (which takes in the 1 ms before
            // each frame); the end byte of a read waits for the last block's
            // settle, two pauses between pieces.
            const CloneTime settle = direction == CloneDirection::Read && i == frames
                                         ? qMin(2 * wire(chunk), 100 * Ms) + wire(1)
                                         : 2 * wire(1);
            if (fault == VirtualRadio::Fault::None && i > 1)
                QVERIFY2(waited <= settle, where.constData());
        }
    }

    void blocksHoldingTheirHeader_data()
    {
        QTest::addColumn<VirtualRadio::Fault>("fault");
        QTest::addColumn<int>("atFrame");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("echo");
        using F = VirtualRadio::Fault;
        const struct
        {
            F fault;
            const char *name;
        } faults[] = {{F::None, "clean line"},
                      {F::StrayAfter, "stray bytes after it, later piece"},
                      {F::StrayTail, "stray bytes after it, same piece"},
                      {F::StrayBefore, "stray bytes before it"},
                      {F::Noise, "a noise byte inside it"}};
        const struct
        {
            const char *name;
            int frame;
        } places[] = {{"first block", 2}, {"middle block", 34}, {"calibration block", 65}};
        for (const auto &f : faults) {
            for (const auto &p : places) {
                if (f.fault == F::None && p.frame != 2)
                    continue;
                for (int chunk : {1, 2, 8, 32, 64}) {
                    for (bool echo : {false, true})
                        QTest::addRow("%s at the %s, %d-byte pieces%s", f.name, p.name, chunk,
                                      echo ? ", echo" : "")
                            << f.fault << p.frame << chunk << echo;
                }
            }
        }
    }
    void blocksHoldingTheirHeader()
    {
        // Each block holds its own frame header (address and length) at one
        // offset of its data, as a channel on 145.000 / 405.000 MHz does:
        // a read is exact, or its frame fails and the read starts again;
        // it never stores a block shifted. On a clean line the blocks cost
        // no more time than any others.
        QFETCH(VirtualRadio::Fault, fault);
        QFETCH(int, atFrame);
        QFETCH(int, chunk);
        QFETCH(bool, echo);
        for (int offset : OwnHeaderOffsets) {
            const QByteArray own = withOwnHeaders(radioMemory(), {offset});
            VirtualRadio radio(own);
            radio.setFault(fault, atFrame);
            FakeHost host(&radio, chunk, echo);
            const MemoryImage image;
            CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                               Language::English);
            QVERIFY(engine.TransferDatas());
            host.retries = {true, true};
            host.run(engine);
            const QByteArray where = "header at offset " + QByteArray::number(offset);
            const QList<CloneMessage::Kind> shown = kinds(host.messages);
            QVERIFY2(shown.last() == CloneMessage::Completed, where.constData());
            QVERIFY2(engine.receivedBytes() == own, where.constData());
            // A byte inside an answer, or glued to it, always fails its frame.
            if (fault == VirtualRadio::Fault::Noise ||
                (fault == VirtualRadio::Fault::StrayTail && atFrame < 65))
                QVERIFY2(shown.size() == 2, where.constData());
            if (fault == VirtualRadio::Fault::None) {
                QVERIFY2(shown.size() == 1, where.constData());
                // Block 63's end byte waits for the settle; the others go on at once.
                for (int i = 2; i < 65; ++i)
                    QVERIFY2(host.sentAt.at(i) - host.answerDoneAt.at(i - 1) <= 2 * wire(1),
                             where.constData());
            }
        }
    }

    void whyAFrameFailed_data()
    {
        QTest::addColumn<VirtualRadio::Fault>("fault");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("noisy");
        using F = VirtualRadio::Fault;
        // Block 10 (0x280) is frame 12.
        QTest::addRow("short") << F::Short << 1
                               << "block 0x280 failed: short answer, 34 of 68 bytes" << false;
        QTest::addRow("a noise byte inside it, in one piece")
            << F::Noise << 64
            << "block 0x280 failed: 69 bytes for one answer of 68, more than one placement" << true;
        QTest::addRow("a noise byte inside it, byte by byte")
            << F::Noise << 1
            << "block 0x280 failed: 1 byte more than its answer after it, before the next frame "
               "could have left"
            << true;
        QTest::addRow("stray bytes glued to it")
            << F::StrayTail << 8
            << "block 0x280 failed: 72 bytes for one answer of 68, more than one placement" << true;
    }
    void whyAFrameFailed()
    {
        // The trace says on a line of its own why a frame failed, and the
        // question that follows knows whether the line was noisy.
        QFETCH(VirtualRadio::Fault, fault);
        QFETCH(int, chunk);
        QFETCH(QString, note);
        QFETCH(bool, noisy);
        VirtualRadio radio(radioMemory());
        radio.setFault(fault, 12);
        FakeHost host(&radio, chunk);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(!engine.isComplete());
        QVERIFY2(host.notes.contains(note), qPrintable(host.notes.join(" | ")));
        QCOMPARE(kinds(host.messages), {CloneMessage::RetryCancel});
        QCOMPARE(host.messages.first().noisy, noisy);
    }

    void locatingTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("arrives");
        QTest::addColumn<bool>("stored");

        const QByteArray block = testBlock();
        const QByteArray answer = hex("57 0F C0 40") + block;
        // Anything but exactly one answer fails: no checksum tells which of
        // more bytes are the block.
        QTest::addRow("the answer") << answer << true;
        QTest::addRow("two stray bytes glued before it") << hex("AA BB") + answer << false;
        QTest::addRow("two stray bytes glued after it") << answer + hex("AA BB") << false;
        QTest::addRow("the frame's own echo in front of it, on a line that does not echo")
            << hex("52 0F C0 40") + answer << false;
        QTest::addRow("an answer without the frame's header") << hex("00 00 00 00") + block << true;
        QTest::addRow("no header and two bytes too many")
            << hex("AA BB 00 00 00 00") + block << false;
        QTest::addRow("one byte short") << answer.left(67) << false;
    }
    void locatingTheAnswer()
    {
        // A calibration read whose block answer arrives in one piece, as
        // given: stored exactly, or the frame fails (and Cancel ends it).
        QFETCH(QByteArray, arrives);
        QFETCH(bool, stored);
        FakeHost host(nullptr);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 252, 252, false,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine, 60000 * Ms, [&] { return host.sent.size() == 1; });
        host.inject(host.now + wire(7 + 8), QByteArray("ZR740D\0\0", 8));
        host.run(engine, host.now + 100 * Ms, [&] { return host.sent.size() == 2; });
        QCOMPARE(host.sent.last(), hex("52 0F C0 40"));
        // Something before the frame can have left the line is not the answer.
        host.inject(host.now + 1 * Ms, hex("52 0F"));
        host.inject(host.now + wire(4) + wire(int(arrives.size())), arrives);
        host.run(engine);
        QVERIFY(host.closed);
        QCOMPARE(engine.isComplete(), stored);
        if (stored) {
            QCOMPARE(engine.receivedBytes(), testBlock());
            QCOMPARE(kinds(host.messages), {CloneMessage::Completed});
        } else {
            QCOMPARE(kinds(host.messages), {CloneMessage::RetryCancel});
        }
    }

    void earlierSessionOnTheLine_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("chunk");
        // The arrival time of a tail that comes in one piece. Rows with byte-by-byte arrival do
        // not use it, since their tail starts at 2 ms.
        QTest::addColumn<CloneTime>("gap");
        QTest::addRow("read, tail byte by byte") << CloneDirection::Read << 1 << CloneTime(0);
        QTest::addRow("write, tail byte by byte") << CloneDirection::Write << 1 << CloneTime(0);
        QTest::addRow("read, tail in one late piece")
            << CloneDirection::Read << 64 << CloneTime(30 * Ms);
        QTest::addRow("write, tail in one late piece")
            << CloneDirection::Write << 64 << CloneTime(30 * Ms);
    }
    void earlierSessionOnTheLine()
    {
        // A transfer started right after another one stopped: the rest of an
        // answer to the old session is still coming when the port opens.
        QFETCH(CloneDirection, direction);
        QFETCH(int, chunk);
        QFETCH(CloneTime, gap);
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        FakeHost host(&radio, chunk);
        const QByteArray oldAnswer = hex("57 07 80 40") + own.mid(0x780, 64);
        // The first 10 of the 68 bytes count as already gone, so 58 remain, without the head that
        // would mark them as an answer.
        const QByteArray tail = oldAnswer.mid(10);
        if (chunk == 1) {
            for (int i = 0; i < tail.size(); ++i)
                host.inject(2 * Ms + wire(i + 1), tail.mid(i, 1));
        } else {
            // At 30 ms the 20 ms of quiet are over and the handshake is already out, so this piece
            // lands where its answer is expected and the engine has to tell the two apart.
            host.inject(gap, tail);
        }
        MemoryImage image;
        const bool read = direction == CloneDirection::Read;
        CloneEngine engine(host, image.bytes(), direction, 0, read ? 252 : 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QCOMPARE(kinds(host.messages), {CloneMessage::Completed});
        verifyExact(engine, radio, own, image.bytes(), direction, 0);
        if (chunk == 1) {
            // The handshake waited until the tail had passed.
            QVERIFY(host.sentAt.first() >= 2 * Ms + wire(int(tail.size())) + 20 * Ms);
            QVERIFY(host.notes.contains(
                QStringLiteral("%1 bytes on the line before the handshake dropped")
                    .arg(tail.size())));
        }
    }

    void lineThatNeverFallsQuiet_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addRow("read") << CloneDirection::Read;
        QTest::addRow("write") << CloneDirection::Write;
    }
    void lineThatNeverFallsQuiet()
    {
        QFETCH(CloneDirection, direction);
        FakeHost host(nullptr);
        // A byte every 5 ms breaks the 20 ms of quiet again and again. The 1000 bytes keep this up
        // for 5 seconds, well past the point where the engine has to give up.
        for (CloneTime t = 1 * Ms; t < 5000 * Ms; t += 5 * Ms)
            host.inject(t, hex("00"));
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), direction, 0, 248, true, Language::Chinese);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        // No handshake went out; the radio is told "E" all the same (twice,
        // as whenever a transfer closes).
        QCOMPARE(host.sent, (QList<QByteArray>{"E", "E"}));
        QCOMPARE(host.messages.first().kind, CloneMessage::NoisyLine);
        QCOMPARE(host.messages.first().text, QString::fromUtf8(Tr::LineNotQuiet.zh));
        QVERIFY(host.messageAt.first() <= 1100 * Ms);
        // A write that fails also reports the state of the radio. No handshake went out, so it
        // must say that nothing was written.
        if (direction == CloneDirection::Write) {
            QCOMPARE(host.messages.size(), 2);
            QCOMPARE(host.messages[1].kind, CloneMessage::WriteState);
            QCOMPARE(host.messages[1].text, QStringLiteral("没有向电台写入任何数据。"));
        } else {
            QCOMPARE(host.messages.size(), 1);
        }
    }

    void hangUp_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("atFrame");
        // The expected text on what the write left behind, or empty for a read, which changes
        // nothing in the radio and so shows just the disconnect message.
        QTest::addColumn<QString>("state");
        QTest::addRow("read, block 8") << CloneDirection::Read << 10 << QString();
        QTest::addRow("write, handshake")
            << CloneDirection::Write << 1 << "Nothing was written to the radio.";
        QTest::addRow("write, block 8")
            << CloneDirection::Write << 10
            << "The radio now holds part of the new data and must be written again before it "
               "is used.";
    }
    void hangUp()
    {
        // The radio drops the line: the transfer ends at once, with its own
        // message, and a write says what it left in the radio.
        QFETCH(CloneDirection, direction);
        QFETCH(int, atFrame);
        QFETCH(QString, state);
        VirtualRadio radio(radioMemory());
        radio.setFault(VirtualRadio::Fault::HangUp, atFrame);
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), direction, 0, 248, true, Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        QCOMPARE(host.sent.size(), atFrame); // no end byte into a dead line
        QCOMPARE(host.messages.first().kind, CloneMessage::Disconnected);
        QCOMPARE(host.messages.first().text,
                 QStringLiteral("Transfer stopped: the radio's cable was disconnected."));
        // At once: no waiting for the watchdog.
        QVERIFY(host.messageAt.first() - host.sentAt.last() < 100 * Ms);
        // The expected state depends on how far the write got: a drop at the handshake leaves the
        // radio as it was, while one at frame 10, block 8, comes after blocks 0 to 7 were written.
        if (state.isEmpty()) {
            QCOMPARE(host.messages.size(), 1);
        } else {
            QCOMPARE(host.messages.size(), 2);
            QCOMPARE(host.messages[1].kind, CloneMessage::WriteState);
            QCOMPARE(host.messages[1].text, state);
        }
    }

    void failedWriteSaysWhatItDid_data()
    {
        QTest::addColumn<VirtualRadio::Fault>("fault");
        QTest::addColumn<int>("atFrame");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("state");
        using F = VirtualRadio::Fault;
        const QString partly = "The radio now holds part of the new data and must be written "
                               "again before it is used.";
        QTest::addRow("silent at block 5") << F::Silent << 7 << Language::English << partly;
        QTest::addRow("silent at block 5, Chinese")
            << F::Silent << 7 << Language::Chinese
            << QStringLiteral("电台现在只存有部分新数据，使用前必须重新写入。");
        // The fault has to last here: after a single unanswered handshake the engine would quietly
        // try again and the write would go through. At block 5, in frame 7, one missing answer is
        // enough to bring up the question.
        QTest::addRow("dead from the handshake")
            << F::Dead << 1 << Language::English << "Nothing was written to the radio.";
        QTest::addRow("dead from the handshake, Chinese")
            << F::Dead << 1 << Language::Chinese << QStringLiteral("没有向电台写入任何数据。");
    }
    void failedWriteSaysWhatItDid()
    {
        // After Cancel at the Retry/Cancel question (its text unchanged).
        QFETCH(VirtualRadio::Fault, fault);
        QFETCH(int, atFrame);
        QFETCH(Language, lang);
        QFETCH(QString, state);
        VirtualRadio radio(radioMemory());
        radio.setFault(fault, atFrame);
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true, lang);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(!engine.isComplete());
        // No answer is scripted, so the question counts as cancelled, and the note on the radio's
        // state has to come after it, not before.
        QCOMPARE(kinds(host.messages),
                 (QList<CloneMessage::Kind>{CloneMessage::RetryCancel, CloneMessage::WriteState}));
        QCOMPARE(host.messages[0].text, LoadText(TextId::CheckConnection, lang));
        QCOMPARE(host.messages[1].text, state);
        QCOMPARE(host.messages[1].title, QStringLiteral("ZR740 UV"));
    }

    void stopAfterTheCurrentFrame_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("framesBeforeStop");
        QTest::addRow("read, in block 9") << CloneDirection::Read << 10;
        QTest::addRow("write, in block 9") << CloneDirection::Write << 10;
        QTest::addRow("read, before the handshake") << CloneDirection::Read << 0;
        QTest::addRow("write, before the handshake") << CloneDirection::Write << 0;
    }
    void stopAfterTheCurrentFrame()
    {
        // Ten frames are the handshake and blocks 0 to 8, so the stop arrives while block 8 is
        // still unanswered.
        QFETCH(CloneDirection, direction);
        QFETCH(int, framesBeforeStop);
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), direction, 0, 248, true, Language::English);
        QVERIFY(engine.TransferDatas());
        // Skipped for 0, because `run` would handle one event before asking its condition; the
        // stop is thus requested before the clock has moved at all.
        if (framesBeforeStop > 0)
            host.run(engine, 60000 * Ms, [&] { return host.sent.size() == framesBeforeStop; });
        engine.requestStop();
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        // The frame in flight was answered, then the end byte went out (twice,
        // as whenever a transfer closes), no question was asked.
        QCOMPARE(host.sent.size(), framesBeforeStop + 2);
        QCOMPARE(host.sent.mid(framesBeforeStop), (QList<QByteArray>{"E", "E"}));
        if (framesBeforeStop > 0) {
            QCOMPARE(radio.framesReceived(),
                     framesBeforeStop + 1); // the second "E" finds it offline
            // Each frame up to the stop has its answer and the end byte got none, so the stop did
            // wait for the frame under way.
            QCOMPARE(host.answerDoneAt.size(), framesBeforeStop);
        }
        if (direction == CloneDirection::Read) {
            QVERIFY(host.messages.isEmpty());
        } else {
            QCOMPARE(kinds(host.messages), {CloneMessage::WriteState});
            // Frame 1 is the handshake, so a write has put blocks into the radio just when more
            // than one frame went out before the stop.
            QCOMPARE(engine.wroteBlocks(), framesBeforeStop > 1);
        }
    }

    void stopInTheLastMoments_data()
    {
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<int>("framesSent"); // when the stop comes
        QTest::addColumn<bool>("close");     // the window closed rather than stopped
        // A read sends 65 frames before its end byte, a write 64.
        QTest::addRow("read, last block in flight") << CloneDirection::Read << 65 << false;
        QTest::addRow("write, last block in flight") << CloneDirection::Write << 64 << false;
        QTest::addRow("read, in the pause after the end byte")
            << CloneDirection::Read << 66 << false;
        QTest::addRow("write, in the pause after the end byte")
            << CloneDirection::Write << 65 << false;
        QTest::addRow("write, window closed in the pause") << CloneDirection::Write << 65 << true;
    }
    void stopInTheLastMoments()
    {
        // Once every block has gone across, a stop is too late to matter: the
        // transfer completes and says so, and a write does not claim to have
        // left part of the new data.
        QFETCH(CloneDirection, direction);
        QFETCH(int, framesSent);
        QFETCH(bool, close);
        const QByteArray own = radioMemory();
        VirtualRadio radio(own);
        FakeHost host(&radio);
        const MemoryImage image;
        const bool read = direction == CloneDirection::Read;
        CloneEngine engine(host, image.bytes(), direction, 0, read ? 252 : 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine, 60000 * Ms, [&] { return host.sent.size() == framesSent; });
        if (close)
            engine.requestClose();
        else
            engine.requestStop();
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(engine.isComplete());
        QCOMPARE(kinds(host.messages), {CloneMessage::Completed});
        verifyExact(engine, radio, own, image.bytes(), direction, 0);
    }

    void stopBetweenTheLastAnswerAndTheEndByte()
    {
        // The last acknowledgement is in, the end byte goes out 1 ms later:
        // a stop in between sends it itself, and the write is complete.
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        // 100 % shows twice: as the last block goes out, and once its
        // acknowledgement is in and only the end byte is left.
        host.run(engine, 60000 * Ms, [&] { return host.percents.count(100.0) == 2; });
        QCOMPARE(host.sent.size(), 64);
        engine.requestStop();
        host.run(engine);
        QVERIFY(engine.isComplete());
        QCOMPARE(host.sent.at(64), QByteArray("E"));
        QCOMPARE(kinds(host.messages), {CloneMessage::Completed});
    }

    void writeHandshakeBehindStrayBytes_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        const QByteArray answer = QByteArray("ZR740D\0\0", 8);
        // Eight bytes that are not the answer, then a pause of five byte times
        // (as an 8-byte cable hands them over): the model text is looked for
        // before the first eight are taken for the answer.
        QTest::addRow("five stray bytes and the start of the model text")
            << hex("FF 00 55 AA 0F") + answer.left(3) << answer.mid(3);
        QTest::addRow("eight stray bytes") << hex("FF 00 55 AA 0F 00 55 AA") << answer;
    }
    void writeHandshakeBehindStrayBytes()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        FakeHost host(nullptr);
        const MemoryImage image;
        QCOMPARE(image.read(0xC40, 6), QByteArray("ZR740D"));
        CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine, 60000 * Ms, [&] { return host.sent.size() == 1; });
        const CloneTime firstAt = host.now + wire(7) + wire(8);
        host.inject(firstAt, first);
        host.inject(firstAt + wire(int(second.size())) + wire(3), second);
        host.run(engine, host.now + 500 * Ms, [&] { return host.sent.size() == 2; });
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(host.sent.last().left(4), hex("57 00 00 40"));
    }

    void retryFromBlock30()
    {
        VirtualRadio radio(radioMemory());
        // Frame 32 carries block 30. The fault strikes that one frame, so the second attempt can
        // run through to the end.
        radio.setFault(VirtualRadio::Fault::Silent, 32);
        FakeHost host(&radio);
        host.retries = {true};
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(engine.isComplete());
        // The bytes of the first attempt must not remain in front of those of the second, or the
        // result would be longer than the radio's memory.
        QCOMPARE(engine.receivedBytes(), radioMemory());
        QCOMPARE(kinds(host.messages),
                 (QList<CloneMessage::Kind>{CloneMessage::RetryCancel, CloneMessage::Completed}));
        // Block 30 (0x780) went unanswered; the retry starts again at block 0.
        QCOMPARE(host.sent.at(31), hex("52 07 80 40"));
        QCOMPARE(host.sent.at(32), QByteArray("XONLINE"));
        QCOMPARE(host.sent.at(33), hex("52 00 00 40"));
        // The first attempt asked for blocks 0 to 30, which is 31 frames, and the second for all
        // 64.
        QCOMPARE(host.framesStartingWith('R').size(), 31 + 64);
        QCOMPARE(host.opens, 2);
    }

    void portErrors()
    {
        FakeHost host(nullptr);
        host.openFails = true;
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        // A failed open is reported by the start itself, which returns false after showing the
        // host's own error text. The clock does not need to run, and no frame may have been sent.
        QVERIFY(!engine.TransferDatas());
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].kind, CloneMessage::PortError);
        QCOMPARE(host.messages[0].title, QStringLiteral("ZR740 UV"));
        QCOMPARE(host.messages[0].text, QStringLiteral("No such file or directory"));
        QVERIFY(host.sent.isEmpty());
    }

    void retryWhenPortIsGone()
    {
        // A block goes unanswered, the cable is pulled, the user picks Retry:
        // the port error is shown and the transfer closes without the end byte.
        VirtualRadio radio(radioMemory());
        radio.setFault(VirtualRadio::Fault::Silent, 3);
        FakeHost host(&radio);
        host.retries = {true};
        // The first open, made by the start, succeeds; the second, made by the retry, fails.
        host.failFromOpen = 2;
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        QCOMPARE(kinds(host.messages),
                 (QList<CloneMessage::Kind>{CloneMessage::RetryCancel, CloneMessage::PortError}));
        QCOMPARE(host.framesStartingWith('E').size(), 0);
    }

    void closeWhileRunning()
    {
        // Closing the window mid-read is refused until the radio has been sent
        // "E" and the pause after it is over; no completion message follows.
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        // Three frames are the handshake and blocks 0 and 1, so the answer to block 1 is still
        // outstanding when the close is requested.
        host.run(engine, 60000 * Ms, [&] { return host.sent.size() == 3; });
        QVERIFY(!engine.requestClose());
        // The clock has not moved since the request, so the end byte went out at once. This
        // differs from `requestStop`, which lets the frame under way be answered first.
        QCOMPARE(host.sent.last(), QByteArray("E"));
        QVERIFY(!host.closed);
        // The refused close stays pending: running the clock on takes the transfer through the
        // pause to its end without a second request.
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        QVERIFY(host.messages.isEmpty());
    }

    // Found by fuzzing: a close before the handshake was answered used to be
    // undone by the handshake's silent retry, which started the transfer again.
    void closeBeforeTheHandshakeIsAnswered_data()
    {
        QTest::addColumn<int>("framesSent"); // when the window is closed
        QTest::newRow("waiting for a quiet line") << 0;
        QTest::newRow("handshake sent") << 1;
    }
    void closeBeforeTheHandshakeIsAnswered()
    {
        QFETCH(int, framesSent);
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        if (framesSent > 0)
            host.run(engine, 60000 * Ms, [&] { return host.sent.size() == framesSent; });
        // Refused even when no frame has been sent yet, so the caller has to wait for
        // `transferClosed` in this case as well.
        QVERIFY(!engine.requestClose());
        host.run(engine);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        // The number of handshakes must stay what it was at the close: none if the line was still
        // being watched, one if it had been sent. One more would mean that a retry had started the
        // transfer again.
        QCOMPARE(host.framesStartingWith('X').size(), framesSent);
        QCOMPARE(host.framesStartingWith('R').size(), 0);
        QCOMPARE(host.sent.last(), QByteArray("E"));
        QVERIFY(host.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCloneEngine)
#include "tst_cloneengine.moc"
