// Writes read back and fleets of virtual radios on pseudo-terminals: a radio
// that acknowledges a block but keeps its old bytes is caught by the read
// back; four radios written at once, one hanging up midway, end with three
// verified radios holding their own identities and one partial write; a
// fleet with a code the dialog would refuse touches no radio.

#include "fleet/fleetlog.h"
#include "fleet/fleetwrite.h"
#include "radioprocess.h"
#include "signalling/dtmfblock.h"
#include "signalling/mskcodes.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace zr;
using namespace zr::fleet;

namespace {

const QString PartlyWritten = QStringLiteral(
    "The radio now holds part of the new data and must be written again before it is used.");

MemoryImage writtenImage()
{
    MemoryImage image;
    image.replace(imageToWrite());
    return image;
}

// Keeps the bytes below Region::Calibration, so the comparisons of radio memory leave out
// everything from that address on.
QByteArray writtenRange(const QByteArray &memory)
{
    return memory.left(Region::Calibration);
}

} // namespace

class TestFleetWrite : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void readBack_data()
    {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<bool>("verify");
        // The outcome travels as an int, which QFETCH can read without a metatype declaration for
        // the enum.
        QTest::addColumn<int>("verifyOutcome");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QList<int>>("blocks");
        using V = VerifiedWriteOutcome;
        // Frame 1 is the handshake and frame 2 carries block 0, so frame 12 carries block 10,
        // which starts at byte 10 * 64 = 640.
        QTest::newRow("kept block caught")
            << QStringList{"--fault", "keep", "--at-frame", "12"} << true << int(V::NotLanded)
            << false << QList<int>{10 * 64};
        // The same fault as above, but with no read back the write counts as done and no block is
        // reported.
        QTest::newRow("kept block, no read back: the write cannot tell")
            << QStringList{"--fault", "keep", "--at-frame", "12"} << false << int(V::Off) << true
            << QList<int>{};
        QTest::newRow("every block landed")
            << QStringList{} << true << int(V::Landed) << true << QList<int>{};
        // Handshake, 63 blocks and the end byte are frames 1-65; the read
        // back's handshake is 66, its fifth block 71.
        QTest::newRow("read back hangs up") << QStringList{"--fault", "hangup", "--at-frame", "71"}
                                            << true << int(V::ReadFailed) << false << QList<int>{};
        // Frame 20 carries block 18, well inside the 63 blocks of the write, so the read back is
        // not started.
        QTest::newRow("write hangs up, nothing read back")
            << QStringList{"--fault", "hangup", "--at-frame", "20"} << true << int(V::NotReached)
            << false << QList<int>{};
    }
    void readBack()
    {
        QFETCH(QStringList, fault);
        QFETCH(bool, verify);
        QFETCH(int, verifyOutcome);
        QFETCH(bool, done);
        QFETCH(QList<int>, blocks);
        RadioProcess radio(testRadioMemory(), fault);
        QVERIFY(radio.isRunning());
        const MemoryImage image = writtenImage();
        VerifiedWrite write(radio.path(), TransferRequest::FullWrite, verify, Language::English);
        // The namer turns the difference between what the radio holds and what was wanted into the
        // place names checked below; it has to be set before run().
        write.setPlaceNamer([](const MemoryImage &radioHolds, const MemoryImage &wanted) {
            return placesNotLanded(radioHolds, wanted, Language::English);
        });
        QList<CloneMessage> messages;
        write.setMessageHandler([&](const CloneMessage &m) {
            messages << m;
            return false;
        });
        QList<double> percents;
        connect(&write, &VerifiedWrite::statusChanged, this,
                [&](const QString &, double percent) { percents << percent; });
        // run() returns the final outcome, so the messages and percentages are complete here and
        // the checks need no waiting.
        const VerifiedWriteOutcome outcome = write.run(image);

        QCOMPARE(int(outcome.verify), verifyOutcome);
        // done() is true for a verified write and also for one with verify off; a read back that
        // fails makes it false even though the write itself went through.
        QCOMPARE(outcome.done(), done);
        QCOMPARE(outcome.blocksNotLanded, blocks);
        QVERIFY(!messages.isEmpty());
        // One progress figure over both: it never goes back, and the read
        // back has the second half.
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents[i] >= percents[i - 1]);
        if (verifyOutcome == VerifiedWriteOutcome::Landed) {
            QCOMPARE(percents.last(), 100.0);
            // More than ten reports above 50 show that the read back advances in steps rather than
            // jumping from half to full.
            QVERIFY(std::count_if(percents.begin(), percents.end(),
                                  [](double p) { return p > 50; }) > 10);
            QCOMPARE(messages.last().kind, CloneMessage::Completed);
            QCOMPARE(messages.last().text,
                     "Writing completed and verified: the radio holds every block as written.");
            QCOMPARE(messages.size(), 1); // the write's own "completed" is held back
            QVERIFY(outcome.message.isEmpty());
        }
        if (verifyOutcome == VerifiedWriteOutcome::NotLanded) {
            // A failed write, said as a write that failed midway says it.
            QCOMPARE(outcome.writeState, PartlyWritten);
            QVERIFY2(outcome.message.startsWith("Verify failed: the radio did not keep what was "
                                                "written to "),
                     qPrintable(outcome.message));
            // Block 10 holds the records of memory channels 41-44, and only them.
            const QStringList places = outcome.placesNotLanded;
            // Four channels share a 64-byte block, 16 bytes each, so 40 channels fill the 640
            // bytes before block 10 and channel 41 is the first one in it.
            QCOMPARE(places, (QStringList{"Channel 41", "Channel 42", "Channel 43", "Channel 44"}));
            for (const QString &place : places)
                QVERIFY2(outcome.message.contains(place), qPrintable(outcome.message));
            QCOMPARE(messages.last().kind, CloneMessage::WriteState);
            QVERIFY(messages.last().text.endsWith(PartlyWritten));
            for (const CloneMessage &m : messages)
                QVERIFY(m.kind != CloneMessage::Completed);
        }
        if (verifyOutcome == VerifiedWriteOutcome::ReadFailed) {
            // The write reached its end and only the read back broke off, so the message speaks of
            // a missing check and not of a failed write.
            QVERIFY(outcome.write.completed());
            QVERIFY2(outcome.message.startsWith("The write could not be verified"),
                     qPrintable(outcome.message));
        }
        if (verifyOutcome == VerifiedWriteOutcome::NotReached) {
            QCOMPARE(outcome.writeState, PartlyWritten);
            QVERIFY(!outcome.write.completed());
        }
        const QByteArray held = radio.stop();
        // Only the first 640 bytes, blocks 0 to 9, are compared. The row with the kept block and
        // no read back is also done, yet its block 10 still has the old bytes, so a longer
        // comparison would fail there.
        if (done)
            QCOMPARE(writtenRange(held).mid(0, 10 * 64), writtenRange(image.bytes()).mid(0, 640));
    }

    // Differences are reported as the start addresses of 64-byte blocks in the whole image, not as
    // offsets into the bytes read back.
    void blocksDiffering()
    {
        const MemoryImage image = writtenImage();
        QByteArray back = image.read(0x400, 0x200);
        // Flipping a bit guarantees a difference whatever the image holds. Offset 0x41 is address
        // 0x441, in the block that starts at 0x440; offset 0x1FF is the last byte read, address
        // 0x5FF, in the block at 0x5C0.
        back[0x41] = char(back[0x41] ^ 1);      // block 0x440
        back[0x1FF] = char(back[0x1FF] ^ 0x80); // block 0x5C0
        QCOMPARE(VerifiedWrite::blocksDiffering(image, 0x400, back), (QList<int>{0x440, 0x5C0}));
        QVERIFY(VerifiedWrite::blocksDiffering(image, 0x400, image.read(0x400, 0x200)).isEmpty());
    }

    // Runs the whole path of a fleet: a list in CSV form is read, each radio gets its own image,
    // all are written and read back, and the log gets a line for each. The third radio, index 2,
    // fails on purpose.
    void fleetOfFourOneFailingMidway()
    {
        // Held by pointer so that the processes stay where they are while the vector grows.
        std::vector<std::unique_ptr<RadioProcess>> radios;
        for (int i = 0; i < 4; ++i) {
            const QStringList fault =
                i == 2 ? QStringList{"--fault", "hangup", "--at-frame", "20"} : QStringList{};
            radios.push_back(std::make_unique<RadioProcess>(testRadioMemory(), fault));
            QVERIFY(radios.back()->isRunning());
        }
        QByteArray csv("port,dtmf_id,msk_id\n");
        for (int i = 0; i < 4; ++i)
            csv += radios[size_t(i)]->path().toUtf8() + ",10" + QByteArray::number(i + 1) + ",0a" +
                   QByteArray::number(i + 1) + "\n"; // raised as the dialog raises it
        const IdentityList list = readIdentityList(csv, Language::English);
        QVERIFY2(list.ok(), qPrintable(list.error));

        const QString logPath = m_dir.filePath("fleet.csv");
        // Declared before the fleet, which is given a pointer to it, so the log is destroyed after
        // the fleet.
        FleetLog log(logPath);
        QVERIFY(log.isOpen());
        const MemoryImage image = writtenImage();
        FleetWrite fleet(image, list.radios, true, Language::English);
        fleet.setLog(&log);
        QList<int> finishedOrder;
        connect(&fleet, &FleetWrite::radioFinished, this, [&](int i) { finishedOrder << i; });
        // run() returns true although one radio fails: it tells that the fleet was run, and the
        // result of each radio has to be taken from state() or doneCount().
        QVERIFY(fleet.run());
        QVERIFY(fleet.isFinished());
        QCOMPARE(fleet.doneCount(), 3);
        // The one that hung up ended first, without holding the others back.
        QCOMPARE(finishedOrder.first(), 2);

        for (int i = 0; i < 4; ++i) {
            const FleetRadioState &s = fleet.state(i);
            const QByteArray held = radios[size_t(i)]->stop();
            QCOMPARE(held.size(), Region::ImageSize);
            // The raw memory goes into an image so that the same readers the program uses can
            // decode the codes.
            MemoryImage radio;
            radio.replace(held);
            if (i == 2) {
                QCOMPARE(s.stage, FleetRadioState::Failed);
                QCOMPARE(s.outcome.writeState, PartlyWritten);
                QCOMPARE(s.outcome.verify, VerifiedWriteOutcome::NotReached);
                // This radio holds only part of the data, so the checks of its codes and bytes
                // below do not apply.
                continue;
            }
            QCOMPARE(s.stage, FleetRadioState::Done);
            QCOMPARE(s.outcome.verify, VerifiedWriteOutcome::Landed);
            QCOMPARE(s.percent, 100.0);
            QCOMPARE(dtmf::readKeys(radio, dtmf::codeField(dtmf::Code::Id)),
                     QStringLiteral("10%1").arg(i + 1));
            // The list gave 0a1 to 0a4 in lower case; the radio holds them raised, 0A1 to 0A4.
            QCOMPARE(msk::readCode(radio, 0), QStringLiteral("0A%1").arg(i + 1));
            // Each radio is compared with its own image from imageOf(), since the four differ in
            // their identities.
            QCOMPARE(writtenRange(held), writtenRange(fleet.imageOf(i).bytes()));
        }

        QFile f(logPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // One heading and four radios; the failed one is logged too.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith("time,port,dtmf_id"));
        int verified = 0;
        // Lines follow the order in which the radios ended, which is not fixed for the three good
        // ones, so they are counted rather than looked up by index.
        for (int i = 1; i < 5; ++i) {
            if (lines[i].endsWith(",done,verified"))
                ++verified;
        }
        QCOMPARE(verified, 3);
        // The one that hung up ended first, so it has the first line.
        QVERIFY2(lines[1].startsWith(lines[1].section(',', 0, 0) + ',' + radios[2]->path() +
                                     ",103,,0A3,"),
                 qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(",failed: ") && lines[1].endsWith(",not reached"),
                 qPrintable(lines[1]));
    }

    // A single refused code stops the whole fleet before it starts, including the radio whose
    // values are good.
    void refusedCodeTouchesNoRadio()
    {
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        RadioIdentity good;
        good.port = radio.path();
        good[IdentityField::DtmfId] = "101";
        // The copy gets a port of its own, because a port given twice would be a second problem
        // and the count below expects just one.
        RadioIdentity bad = good;
        bad.port = m_dir.filePath("no-such-port");
        bad[IdentityField::DtmfId] = "12"; // the dialog puts the old code back
        FleetWrite fleet(writtenImage(), {good, bad}, true, Language::English);
        QCOMPARE(fleet.problems().size(), 1);
        QVERIFY(!fleet.run());
        // A refused run does not count as finished, so isFinished() tells it apart from a fleet
        // that ran and had failures.
        QVERIFY(!fleet.isFinished());
        QCOMPARE(radio.stop(), testRadioMemory()); // not one byte reached it
    }
};

QTEST_GUILESS_MAIN(TestFleetWrite)
#include "tst_fleetwrite.moc"
