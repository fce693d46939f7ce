#include "image/memoryimage.h"
#include "link/cloneengine.h"
#include "link/virtualradio.h"

#include <QTest>

#include <list>
#include <map>
#include <optional>

using namespace zr;

namespace {

// A host on a fake clock: the "line" delivers each answer of the virtual
// radio at the time its bytes would need at 9600 baud, first byte apart.
class FakeHost : public CloneHost
{
public:
    explicit FakeHost(VirtualRadio *radio) : m_radio(radio) {}

    bool openPort(QString *errorText) override
    {
        ++opens;
        if (openFails || (failFromOpen > 0 && opens >= failFromOpen)) {
            *errorText = QStringLiteral("No such file or directory");
            m_open = false;
            return false;
        }
        m_open = true;
        m_pending.clear();
        return true;
    }
    bool isPortOpen() const override { return m_open; }
    void sendBytes(const QByteArray &bytes) override
    {
        sent.append(bytes);
        sentAt.append(now);
        if (!m_radio)
            return;
        const auto replies = m_radio->receive(bytes);
        for (const auto &r : replies) {
            const qint64 ready = now + wireMs(r.frameEnd);
            if (r.burst) {
                m_pending.push_back({ready + wireMs(int(r.answer.size())), r.answer});
                continue;
            }
            m_pending.push_back({ready + wireMs(1), r.answer.left(1)});
            if (r.answer.size() > 1)
                m_pending.push_back({ready + wireMs(int(r.answer.size())), r.answer.mid(1)});
        }
    }
    void clearInput() override {}
    void startTimer(CloneTimer t, int ms) override { m_timers[t] = now + ms; }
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
        if (m.kind != CloneMessage::RetryCancel || retries.isEmpty())
            return false;
        return retries.takeFirst();
    }
    void transferClosed() override { closed = true; }

    // Runs the clock until the transfer closes (or a minute of fake time).
    void run(CloneEngine &engine)
    {
        while (!closed && now < 60000) {
            std::optional<qint64> next;
            for (const auto &[t, at] : m_timers)
                if (!next || at < *next)
                    next = at;
            for (const auto &p : m_pending)
                if (!next || p.at < *next)
                    next = p.at;
            if (!next)
                break;
            now = *next;
            bool delivered = false;
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->at <= now) {
                    const QByteArray b = it->bytes;
                    m_pending.erase(it);
                    engine.bytesReceived(b);
                    delivered = true;
                    break;
                }
            }
            if (delivered)
                continue;
            for (const auto &[t, at] : m_timers) {
                if (at <= now) {
                    const CloneTimer fired = t;
                    m_timers.erase(t);
                    engine.timerExpired(fired);
                    break;
                }
            }
        }
    }

    QList<QByteArray> framesStartingWith(char c) const
    {
        QList<QByteArray> r;
        for (const auto &f : sent)
            if (!f.isEmpty() && f.at(0) == c)
                r.append(f);
        return r;
    }

    static qint64 wireMs(int bytes) { return (bytes * 10000 + 9599) / 9600; }

    qint64 now = 0;
    bool openFails = false;
    int failFromOpen = 0; ///< this open and all later ones fail (0: none)
    int opens = 0;
    bool closed = false;
    QList<QByteArray> sent;
    QList<qint64> sentAt;
    QStringList statuses;
    QList<double> percents;
    QList<CloneMessage> messages;
    QList<qint64> messageAt;
    QList<bool> retries;

private:
    struct Delivery
    {
        qint64 at;
        QByteArray bytes;
    };
    VirtualRadio *m_radio;
    bool m_open = false;
    std::map<CloneTimer, qint64> m_timers;
    std::list<Delivery> m_pending;
};

// A radio memory that differs from the default image in every block.
QByteArray radioMemory()
{
    MemoryImage image;
    QByteArray m = image.bytes();
    for (int i = 0; i < m.size(); ++i)
        if (i < 0xC40 || i >= 0xC46)
            m[i] = char((i * 7 + 3) & 0xFF);
    return m;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QList<CloneMessage::Kind> kinds(const QList<CloneMessage> &messages)
{
    QList<CloneMessage::Kind> k;
    for (const auto &m : messages)
        k.append(m.kind);
    return k;
}

} // namespace

Q_DECLARE_METATYPE(VirtualRadio::Fault)
Q_DECLARE_METATYPE(CloneDirection)

class TestCloneEngine : public QObject
{
    Q_OBJECT

private slots:
    void fullRead()
    {
        VirtualRadio radio(radioMemory());
        FakeHost host(&radio);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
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
        QCOMPARE(host.sent.at(1), hex("52 00 00 40"));
        QCOMPARE(host.sent.at(2), hex("52 00 40 40"));
        QCOMPARE(host.sent.at(64), hex("52 0F C0 40"));
        QCOMPARE(host.sent.at(65), QByteArray("E"));
        QCOMPARE(host.sent.at(66), QByteArray("E"));

        QCOMPARE(host.statuses.at(0), QStringLiteral("Now Reading !"));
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
        QCOMPARE(host.messageAt[0] - host.sentAt.at(65), 200);
    }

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
        other.replace(0xC40, 6, "QQ123X");

        // A write stops before any block: three handshakes, three model errors.
        {
            VirtualRadio radio(other);
            FakeHost host(&radio);
            const MemoryImage image;
            CloneEngine engine(host, image.bytes(), CloneDirection::Write, 0, 248, true,
                               Language::English);
            QVERIFY(engine.TransferDatas());
            host.run(engine);
            QVERIFY(!engine.isComplete());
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

    void silentRadio()
    {
        FakeHost host(nullptr);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        // Three handshakes about 2 s apart, the port reopened for each.
        const auto handshakes = host.framesStartingWith('X');
        QCOMPARE(handshakes.size(), 3);
        QCOMPARE(host.opens, 3);
        QCOMPARE(host.sentAt.at(0), 1);
        QCOMPARE(host.sentAt.at(1), 2002);
        QCOMPARE(host.sentAt.at(2), 4003);
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].kind, CloneMessage::RetryCancel);
        QCOMPARE(host.messages[0].text, QStringLiteral("Check Connection. Retry or Cancel?"));
        QCOMPARE(host.messages[0].title, QStringLiteral("ZR740 UV"));
        QCOMPARE(host.messageAt[0], 6003);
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
            << CloneDirection::Read << F::Short << 9 << false << qint64(100);
        QTest::addRow("read: short handshake, retried silently")
            << CloneDirection::Read << F::Short << 1 << true << qint64(-1);
        QTest::addRow("read: extra bytes")
            << CloneDirection::Read << F::Extra << 9 << true << qint64(-1);
        QTest::addRow("write: extra bytes")
            << CloneDirection::Write << F::Extra << 9 << true << qint64(-1);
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
            if (read)
                QCOMPARE(engine.receivedBytes(), own);
            else
                QCOMPARE(radio.memory().left(0xFC0), image.bytes().left(0xFC0));
            return;
        }
        QCOMPARE(kinds(host.messages).last(), CloneMessage::RetryCancel);
        if (failAfterFirstByte > 0) {
            // The frame that failed went out at sentAt[atFrame - 1]; its first
            // answer byte came one frame time plus one byte time later.
            const int frameBytes = int(host.sent.at(atFrame - 1).size());
            const qint64 firstByte =
                host.sentAt.at(atFrame - 1) + FakeHost::wireMs(frameBytes) + FakeHost::wireMs(1);
            // The failure reaches the watchdog 1 ms after the 100 ms are up.
            QCOMPARE(host.messageAt.last() - firstByte, failAfterFirstByte + 1);
        }
    }

    void extraBytesInOneChunk()
    {
        // 70 bytes for a 68-byte answer: the last 68 count.
        FakeHost host(nullptr);
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 252, 252, false,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        engine.timerExpired(CloneTimer::Send);
        engine.bytesReceived(QByteArray("ZR740D\0\0", 8));
        engine.timerExpired(CloneTimer::Send);
        QCOMPARE(host.sent.last(), hex("52 0F C0 40"));
        QByteArray block(64, 0);
        for (int i = 0; i < 64; ++i)
            block[i] = char(i);
        engine.bytesReceived(hex("AA BB 57 0F C0 40") + block);
        QCOMPARE(engine.currentStep(), CloneEngine::EndStep);
        QCOMPARE(engine.receivedBytes(), block);
    }

    void retryFromBlock30()
    {
        VirtualRadio radio(radioMemory());
        radio.setFault(VirtualRadio::Fault::Silent, 32);
        FakeHost host(&radio);
        host.retries = {true};
        const MemoryImage image;
        CloneEngine engine(host, image.bytes(), CloneDirection::Read, 0, 252, true,
                           Language::English);
        QVERIFY(engine.TransferDatas());
        host.run(engine);

        QVERIFY(engine.isComplete());
        QCOMPARE(engine.receivedBytes(), radioMemory());
        QCOMPARE(kinds(host.messages),
                 (QList<CloneMessage::Kind>{CloneMessage::RetryCancel, CloneMessage::Completed}));
        // Block 30 (0x780) went unanswered; the retry starts again at block 0.
        QCOMPARE(host.sent.at(31), hex("52 07 80 40"));
        QCOMPARE(host.sent.at(32), QByteArray("XONLINE"));
        QCOMPARE(host.sent.at(33), hex("52 00 00 40"));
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
        engine.timerExpired(CloneTimer::Send);
        engine.bytesReceived(QByteArray("ZR740D\0\0", 8));
        QVERIFY(!engine.requestClose());
        QCOMPARE(host.sent.last(), QByteArray("E"));
        QVERIFY(!host.closed);
        engine.timerExpired(CloneTimer::Watchdog);
        QVERIFY(host.closed);
        QVERIFY(!engine.isComplete());
        QVERIFY(host.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCloneEngine)
#include "tst_cloneengine.moc"
