// zr740uv-cli write with --verify and in its fleet form, as a black box
// against virtual radios on pseudo-terminals.

#include "fleet/radioidentity.h"
#include "image/memoryimage.h"
#include "io/datafile.h"
#include "radioprocess.h"
#include "signalling/dtmfblock.h"
#include "signalling/mskcodes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

#include <csignal>
#include <memory>
#include <vector>

using namespace zr;

namespace {

// The warning for a radio left with mixed data. The tests compare it word for word, so a change of
// wording in the program has to be made here as well.
const QString PartlyWritten =
    QStringLiteral("The radio now holds part of the new data and must be written again before it "
                   "is used.");

// The reference for the whole file: dataFile() stores this image, and the tests compare the
// radios' memory with it.
MemoryImage writtenImage()
{
    MemoryImage image;
    image.replace(imageToWrite());
    return image;
}

using Radios = std::vector<std::unique_ptr<RadioProcess>>;

/// Radios with the default memory; `faults[i]`, when given, is radio i's.
Radios startRadios(int count, const QList<QStringList> &faults = {})
{
    Radios radios;
    // QList::value() gives an empty list past the end, so `faults` may be shorter than `count` or
    // left out; those radios run without a fault.
    for (int i = 0; i < count; ++i)
        radios.push_back(std::make_unique<RadioProcess>(testRadioMemory(), faults.value(i)));
    return radios;
}

// Stops the radio and returns what its memory held at the end. Call it after the CLI has finished,
// and once per radio, since the process is gone afterwards.
MemoryImage held(RadioProcess &radio)
{
    MemoryImage image;
    image.replace(radio.stop());
    return image;
}

} // namespace

// Each test starts its own virtual radios, runs the CLI against their ports, then checks exit
// code, messages and the memory left behind. Across the tests, 1 stands for a write that failed or
// was stopped, 2 for wrong arguments and 3 for a file that cannot be used. The temporary directory
// is shared by all tests, so files under the same name are overwritten or found again.
class TestCliFleet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Writes the reference image and returns its path. StoreFile answers with an empty string on
    // success; after a failure the path is empty, and the CLI run then fails the test.
    QString dataFile() const
    {
        const QString file = path("fleet.dat");
        return StoreFile(writtenImage(), file).isEmpty() ? file : QString();
    }
    // Writes a list that gives each radio its own codes, numbered from 1: the second radio gets
    // DTMF ID 102 and MSK ID 02. The tests build the same numbers from the index, so the two must
    // change together.
    QString identities(const Radios &radios, const char *name = "ids.csv")
    {
        QByteArray csv("port,dtmf_id,msk_id\n");
        for (size_t i = 0; i < radios.size(); ++i)
            csv += radios[i]->path().toUtf8() + ",10" + QByteArray::number(int(i) + 1) + ",0" +
                   QByteArray::number(int(i) + 1) + "\n";
        const QString file = path(name);
        QFile f(file);
        // A short write counts as a failure too. On success the file is closed and flushed when
        // `f` goes out of scope, before the caller starts the CLI.
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            return QString();
        return file;
    }
    // One --port pair per radio, in the order of the vector.
    static QStringList ports(const Radios &radios)
    {
        QStringList args;
        for (const auto &radio : radios)
            args << "--port" << radio->path();
        return args;
    }

private slots:
    // The radio keeps the old contents of one block while the write goes on, so only the read back
    // can notice.
    void verifyCatchesAKeptBlock()
    {
        // Counted as in the read back below, one handshake frame and then the blocks from 0, frame
        // 12 carries block 10. At four channels a block that is 10 * 4 + 1, so channels 41 to 44,
        // the ones the message names.
        RadioProcess radio(testRadioMemory(), {"--fault", "keep", "--at-frame", "12"});
        QVERIFY(radio.isRunning());
        const CliRun r = runCli({"write", dataFile(), "--port", radio.path(), "--verify"});
        QCOMPARE(r.code, 1);
        // The whole error output is compared, so an extra line or another order fails as well.
        QCOMPARE(r.err.trimmed().split('\n'),
                 (QStringList{"zr740uv-cli: Verify failed: the radio did not keep what was "
                              "written to Channel 41, Channel 42, Channel 43, Channel 44.",
                              "zr740uv-cli: " + PartlyWritten}));
    }

    void verifiedWrite()
    {
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        const CliRun r = runCli({"write", dataFile(), "--port", radio.path(), "--verify"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err.trimmed(), QStringLiteral("Writing completed and verified: the radio "
                                                 "holds every block as written."));
        // The start of the calibration block serves as a length here: everything below it. The
        // block itself is left out because a write does not send it.
        QCOMPARE(held(radio).read(0, Region::Calibration), writtenImage().read(0, 0xFC0));
    }

    void readBackThatDoesNotComplete()
    {
        // The write completed, its read back did not: the radio holds the
        // whole file, unverified, and the write is not done.
        const QString notVerified = QStringLiteral(
            "zr740uv-cli: The write completed: the radio holds the whole file, but it was not "
            "verified.");
        {
            // Frame 66 is the read back's handshake; it stops answering at block 3.
            RadioProcess radio(testRadioMemory(), {"--fault", "dead", "--at-frame", "70"});
            QVERIFY(radio.isRunning());
            // Without retries the first silence ends the run, which is why the message counts 0
            // restarts.
            const CliRun r =
                runCli({"write", dataFile(), "--port", radio.path(), "--verify", "--retries", "0"});
            QCOMPARE(r.code, 1);
            // The last line is not PartlyWritten: the radio has all the data, and only the proof
            // is missing.
            QCOMPARE(r.err.trimmed().split('\n'),
                     (QStringList{"zr740uv-cli: The write could not be verified: reading it back "
                                  "failed. No answer from the radio: check the cable and that the "
                                  "radio is switched on. Restarts used: 0.",
                                  notVerified}));
        }
        {
            // The slow line stretches the read back, so that the signal lands in the middle of it.
            RadioProcess radio(testRadioMemory(), {"--baud", "9600"});
            QVERIFY(radio.isRunning());
            const QString trace = path("stopped.txt");
            CliProcess cli(
                {"write", dataFile(), "--port", radio.path(), "--verify", "--trace", trace});
            QElapsedTimer clock;
            clock.start();
            // The trace file of the read back tells that the write is over and the second pass has
            // begun. The 20 second limit keeps the test from hanging if the CLI ends early.
            while (!QFile::exists(trace + ".verify") && clock.elapsed() < 20000)
                QTest::qWait(10);
            // Lets the read back get under way before the interrupt is sent.
            QTest::qWait(300);
            ::kill(pid_t(cli.process().processId()), SIGINT);
            const CliRun r = cli.wait(10000);
            QCOMPARE(r.code, 1);
            QCOMPARE(r.err.trimmed().split('\n'),
                     (QStringList{"zr740uv-cli: The write could not be verified: reading it back "
                                  "failed. The read back was stopped: the write is not verified.",
                                  notVerified}));
            // Stopping the read back must not disturb the data already written.
            QCOMPARE(held(radio).read(0, Region::Calibration), writtenImage().read(0, 0xFC0));
        }
    }

    // The data file is the same for all three radios, but each must end up with the codes from its
    // own line of the list.
    void fleetOfThreeWithIdentities()
    {
        Radios radios = startRadios(3);
        const QString log = path("log3.csv");
        const CliRun r = runCli(QStringList{"write", dataFile(), "--identities", identities(radios),
                                            "--verify", "--log", log} +
                                ports(radios));
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.endsWith("3 of 3 radios written.\n"), qPrintable(r.err));
        for (size_t i = 0; i < radios.size(); ++i) {
            QVERIFY(r.err.contains(radios[i]->path() + ": written and verified."));
            const MemoryImage radio = held(*radios[i]);
            // For i = 1 this expects 102, and 02 for the MSK ID below, as identities() wrote them.
            QCOMPARE(dtmf::readKeys(radio, dtmf::codeField(dtmf::Code::Id)),
                     QStringLiteral("10%1").arg(i + 1));
            QCOMPARE(msk::readCode(radio, 0), QStringLiteral("0%1").arg(i + 1));
        }
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The log rows end in CR LF. The file is opened without the Text flag, so the CR is still
        // there to be matched.
        QCOMPARE(f.readAll().count("done,verified\r\n"), 3);
    }

    void fleetOfFourOneFailingMidway()
    {
        // Only the third radio, index 2, hangs up. Frame 20 falls within the write, so its memory
        // is left half old and half new.
        Radios radios = startRadios(4, {{}, {}, {"--fault", "hangup", "--at-frame", "20"}, {}});
        const CliRun r = runCli(
            QStringList{"write", dataFile(), "--identities", identities(radios), "--verify"} +
            ports(radios));
        // One failure sets the exit code, even though the other three radios were written.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("zr740uv-cli: " + radios[2]->path() + ": " + PartlyWritten),
                 qPrintable(r.err));
        QVERIFY2(r.err.endsWith("3 of 4 radios written.\n"), qPrintable(r.err));
        // The failure must neither stop the others nor shift their codes: index 3 still gets 104.
        for (int i : {0, 1, 3}) {
            QVERIFY(r.err.contains(radios[size_t(i)]->path() + ": written and verified."));
            const MemoryImage radio = held(*radios[size_t(i)]);
            QCOMPARE(dtmf::readKeys(radio, dtmf::codeField(dtmf::Code::Id)),
                     QStringLiteral("10%1").arg(i + 1));
        }
    }

    void fleetWithoutIdentities()
    {
        // Plain ports: the same image to each, no read back.
        Radios radios = startRadios(2);
        const CliRun r = runCli(QStringList{"write", dataFile()} + ports(radios));
        QCOMPARE(r.code, 0);
        // The full stop right after "written" matters: a verified radio would read "written and
        // verified."
        QVERIFY2(r.err.contains(radios[0]->path() + ": written."), qPrintable(r.err));
        for (auto &radio : radios)
            QCOMPARE(held(*radio).read(0, Region::Calibration), writtenImage().read(0, 0xFC0));
    }

    // Each row has one mistake in the list or in how it fits the port. Faults in the list's
    // contents give 3, while a --port that the list lacks gives 2.
    void refusedBeforeAnyRadioIsTouched_data()
    {
        QTest::addColumn<QByteArray>("csv"); // %1 stands for the radio's port
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("code the dialog refuses")
            << QByteArray("port,dtmf_id\n%1,12\n") << 3
            << "zr740uv-cli: line 2 (%1): DTMF ID 12: 3 to 8 keys of 0-9, A-D, *, #";
        QTest::newRow("port given twice in the list")
            << QByteArray("port,dtmf_id\n%1,101\n%1,102\n") << 3
            << "zr740uv-cli: line 3 (%1): the port is already given for line 2 (%1)";
        QTest::newRow("unknown column") << QByteArray("port,dtmf\n%1,101\n") << 3
                                        << "line 1: the heading names an unknown column dtmf";
        QTest::newRow("no line for the port")
            << QByteArray("port,dtmf_id\n/dev/elsewhere,101\n") << 2
            << "zr740uv-cli: write: --port %1 has no line in ";
        // 25 is a plain number, so it is taken as a port number and held to the range 1-20.
        QTest::newRow("port number out of range in the list")
            << QByteArray("port,dtmf_id\n25,101\n") << 3
            << "line 2: --port 25: a port number must be 1-20";
    }
    void refusedBeforeAnyRadioIsTouched()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, code);
        QFETCH(QString, message);
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        QFile f(path("refused.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Fills in the real port, which is known only once the radio runs. All occurrences are
        // replaced, as the row with the port given twice needs.
        f.write(QString::fromUtf8(csv).replace("%1", radio.path()).toUtf8());
        // Closed before the run, so the CLI finds the whole list on disk.
        f.close();
        const CliRun r = runCli({"write", dataFile(), "--port", radio.path(), "--identities",
                                 f.fileName(), "--verify"});
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message.replace("%1", radio.path())), qPrintable(r.err));
        // The memory is still the one the radio started with, so the refusal came before any block
        // was written.
        QCOMPARE(radio.stop(), testRadioMemory());
    }

    // Mistakes in the arguments alone. The ports named here need no radio behind them, since the
    // run is to end with the usage error.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("same port twice")
            << QStringList{"write", "x.dat", "--port", "/dev/null", "--port", "/dev/null"} << 2
            << "--port /dev/null given twice";
        QTest::newRow("trace of a fleet") << QStringList{"write",  "x.dat",  "--port",  "/dev/a",
                                                         "--port", "/dev/b", "--trace", "t.txt"}
                                          << 2 << "--trace logs one port";
        // Only write takes several ports; read still refuses a second one, even a different one.
        QTest::newRow("read keeps one port")
            << QStringList{"read", "--port", "/dev/a", "--port", "/dev/b", "-o", "x.dat"} << 2
            << "--port given twice";
        QTest::newRow("identities without a port")
            << QStringList{"write", "x.dat", "--identities", "ids.csv"} << 2 << "missing --port";
        // 21 is the first number past the range, and one bad port refuses the whole run.
        QTest::newRow("a bad port among several")
            << QStringList{"write", "x.dat", "--port", "/dev/a", "--port", "21"} << 2
            << "--port 21: a port number must be 1-20";
    }
    // QFile::copy() does not overwrite, so it succeeds for the first row and fails for later ones;
    // the check for an existing file covers those.
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        // The data file exists, so only the usage can be wrong.
        QVERIFY(QFile::copy(dataFile(), m_dir.filePath("x.dat")) ||
                QFile::exists(m_dir.filePath("x.dat")));
        // Run inside the temporary directory, where the bare name x.dat in the rows leads to the
        // copy.
        const CliRun r = runCli(args, m_dir.path());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // One signal to the CLI has to stop the writes on all ports, and each radio must get its own
    // report.
    void ctrlCStopsEveryRadio()
    {
        Radios radios;
        // At 9600 baud the write takes long enough to be caught halfway.
        for (int i = 0; i < 2; ++i)
            radios.push_back(
                std::make_unique<RadioProcess>(testRadioMemory(), QStringList{"--baud", "9600"}));
        CliProcess cli(QStringList{"write", dataFile(), "--verify"} + ports(radios));
        // Long enough for both writes to have begun, and short enough that neither is complete.
        // Changing the speed or the amount of data means checking this time again.
        QTest::qWait(800);
        ::kill(pid_t(cli.process().processId()), SIGINT);
        const CliRun r = cli.wait(10000);
        QCOMPARE(r.code, 1);
        for (const auto &radio : radios) {
            QVERIFY2(r.err.contains("zr740uv-cli: " + radio->path() +
                                    ": Interrupted: the write was stopped.\n"),
                     qPrintable(r.err));
            // Unlike a stopped read back, a stopped write leaves mixed data, so the warning is due
            // for each radio.
            QVERIFY2(r.err.contains("zr740uv-cli: " + radio->path() + ": " + PartlyWritten),
                     qPrintable(r.err));
        }
        QVERIFY2(r.err.endsWith("0 of 2 radios written.\n"), qPrintable(r.err));
    }

    // The directory "no" does not exist, so the log cannot be created. The run has to find that
    // out before it writes, which the unchanged memory at the end shows.
    void logThatCannotBeWritten()
    {
        RadioProcess radio(testRadioMemory());
        const CliRun r = runCli(
            {"write", dataFile(), "--port", radio.path(), "--log", m_dir.filePath("no/log.csv")});
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.startsWith("zr740uv-cli: cannot write "), qPrintable(r.err));
        QCOMPARE(radio.stop(), testRadioMemory());
    }
};

// The tests drive processes and files without a window, so a main without the GUI is enough and no
// display is needed.
QTEST_GUILESS_MAIN(TestCliFleet)
#include "tst_clifleet.moc"
