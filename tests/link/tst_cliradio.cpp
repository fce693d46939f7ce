/*
 * Runs the zr740uv-cli tool as a process of its own against a simulated radio and checks what a
 * user would see: exit code, standard error, the data file and the radio's memory. The usual path
 * starts a RadioProcess with known memory and perhaps a fault, passes radio.path() to the tool as
 * its port, waits for the tool to end and compares. The checks expect exit code 0 for a finished
 * transfer, 1 for a failed one, 2 for a bad command line and 3 for an output that cannot be
 * created. Tests that look at the radio's memory get it from radio.stop(), so that call has to
 * follow the tool's end. The tests share one temporary folder, so a file left by an earlier data
 * row can still be there.
 */
#include "image/memoryimage.h"
#include "io/datafile.h"
#include "radioprocess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

#include <csignal>
#include <unistd.h>

using namespace zr;

namespace {

// These texts are complete lines with the program name in front, because the tests split standard
// error into lines and compare the whole list. A change to the tool's wording must be repeated
// here to the letter.
const QString PartlyWritten = QStringLiteral(
    "zr740uv-cli: The radio now holds part of the new data and must be written again before it "
    "is used.");
// Also acts as a switch: failures() compares the radio's memory when a row's last expected line
// equals this text.
const QString NothingWritten = QStringLiteral("zr740uv-cli: Nothing was written to the radio.");
// Only the start of a line: rows append " Restarts used: 0." or " Starting again (1 of 1).", so it
// must end at the full stop without a space.
const QString NoAnswer = QStringLiteral(
    "zr740uv-cli: No answer from the radio: check the cable and that the radio is switched on.");

// The last frame a serial trace shows going out, in hex.
QString lastSent(const QString &tracePath)
{
    QFile f(tracePath);
    // A trace that does not exist yet gives an empty string, not a failure; stopTooLateToMatter()
    // relies on this while it polls for a file the tool has still to create.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The plus after TX repeats the space before offset 0 and is not a literal sign. The lazy
    // group ends at the first run of two or more spaces, so it captures the hex column without the
    // text column: an entry for "E" gives "45". Only rows at offset 0 match, so a frame that spans
    // several rows is represented by its first one.
    static const QRegularExpression tx(QStringLiteral(" TX +0: ([0-9A-F ]+?) {2,}"));
    QString last;
    // Going through to the end keeps the latest match. A line still being written, without the
    // spaces after its hex column, does not match and leaves the previous frame as the result.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = tx.match(line);
        if (m.hasMatch())
            last = m.captured(1).trimmed();
    }
    return last;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which QTest then
// runs once for each row. The bodies that need a radio start a new one, so rows do not inherit
// radio memory from each other; files in m_dir do carry over.
class TestCliRadio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds a name inside the temporary folder without creating anything, so it also serves for
    // files that must not exist afterwards.
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QString dataFile(const char *name, const MemoryImage &image) const
    {
        // StoreFile returns an empty text on success. If storing fails, the caller gets an empty
        // path and the test goes on with that.
        const QString file = path(name);
        return StoreFile(image, file).isEmpty() ? file : QString();
    }
    // "write --port PORT FILE" or "read --port PORT -o FILE".
    static QStringList transferArgs(bool write, const QString &port, const QString &file)
    {
        // The same file is the source of a write and the target of a read, which lets one test
        // body cover both directions.
        return write ? QStringList{"write", "--port", port, file}
                     : QStringList{"read", "--port", port, "-o", file};
    }

private slots:
    void readWritesTheRadioMemory()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        const QString out = path("read.dat");
        const CliRun r = runCli({"read", "--port", radio.path(), "-o", out});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains("Reading completed!"), qPrintable(r.err));
        const OpenResult opened = readDataFile(out, Language::English);
        QCOMPARE(opened.status, OpenResult::Ok);
        // The file is compared with expectedAfterRead(), not with the radio's raw bytes; the other
        // read tests use the same helper, so a change in what a read stores belongs there.
        QCOMPARE(opened.image, expectedAfterRead(radioMemory));
    }

    void quietReadAndWrite()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        const QString out = path("quiet.dat");
        // The completion text normally goes to standard error, so a quiet success must leave both
        // streams empty. The two calls cover the short and the long spelling of the option, and
        // the second also puts options after the file name.
        CliRun r = runCli({"read", "-q", "--port", radio.path(), "-o", out});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
        QCOMPARE(readDataFile(out, Language::English).image, expectedAfterRead(radioMemory));
        // Writes the file just read back to the same radio process, which therefore has to serve
        // two sessions in a row.
        r = runCli({"write", out, "--port", radio.path(), "--quiet"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
    }

    // "-o -" writes the data file to standard output, "write -" reads it from
    // standard input.
    void standardStreams()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        CliRun r = runCli({"read", "--port", radio.path(), "-o", "-"});
        QCOMPARE(r.code, 0);
        // Decodes the raw outBytes, since out is a QString and a binary data file need not survive
        // the conversion to text.
        const OpenResult opened = decodeDataFile(r.outBytes, Language::English);
        QCOMPARE(opened.status, OpenResult::Ok);
        QCOMPARE(opened.image, expectedAfterRead(radioMemory));

        MemoryImage image;
        image.replace(opened.image);
        // One byte of the image just read is set, so the last comparison can tell a write that
        // landed from one that did nothing, provided the radio did not already hold 0x42 there.
        image.setByte(0x020, 0x42);
        // The empty second argument is where other tests pass a working folder; the encoded image
        // goes in as standard input.
        r = runCli({"write", "--port", radio.path(), "-"}, QString(),
                   {encodeDataFile(image), QString()});
        QCOMPARE(r.code, 0);
        // 0xFC0 is 4032, that is 63 blocks of 64 bytes. The block after them holds the
        // calibration, which a normal write leaves out, so it is not compared with the image.
        QCOMPARE(radio.stop().left(0xFC0), image.bytes().left(0xFC0));
    }

    void writeLeavesTheCalibration()
    {
        MemoryImage image;
        image.setByte(0x010, 0x99);
        const QString file = dataFile("write.dat", image);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own);
        QVERIFY(radio.isRunning());
        const CliRun r = runCli({"write", "--port", radio.path(), file});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("Writing completed!"));
        // The memory is split at 0xFC0: below it the radio must hold the file's bytes, from there
        // on still its own. Comparing only the first part would miss a write that ran one block
        // too far.
        const QByteArray after = radio.stop();
        QCOMPARE(after.left(0xFC0), image.bytes().left(0xFC0));
        QCOMPARE(after.mid(0xFC0), own.mid(0xFC0));
    }

    void failures_data()
    {
        // Frame 1 is the handshake and frame n + 2 carries block n, so --at-frame 6 hits block 4.
        // The lines column lists everything expected on standard error, in order.
        QTest::addColumn<QStringList>("radioArgs");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QStringList>("lines");

        QTest::addRow("read: silent block, no retries")
            << QStringList{"--fault", "silent", "--at-frame", "6"} << false
            << QStringList{"--retries", "0"} << QStringList{NoAnswer + " Restarts used: 0."};
        // A dead radio stays dead, so the restart fails as well and two lines appear: one
        // announcing the restart, one giving up. A silent fault passes, as retryCompletesTheRead()
        // shows, and would let the restart succeed.
        QTest::addRow("read: dead radio, one retry")
            << QStringList{"--fault", "dead", "--at-frame", "30"} << false
            << QStringList{"--retries", "1"}
            << QStringList{NoAnswer + " Starting again (1 of 1).", NoAnswer + " Restarts used: 1."};
        QTest::addRow("read: dead radio, Chinese")
            << QStringList{"--fault", "dead", "--at-frame", "1"} << false
            << QStringList{"--retries", "0", "--lang", "zh"}
            << QStringList{"zr740uv-cli: 电台没有应答：请检查连接线，并确认电台已开机。 "
                           "已重新开始 0 次。"};
        // Frames 2 to 4 carried blocks 0 to 2 before the radio died at frame 5, so the tool must
        // report a partly written radio.
        QTest::addRow("write: dead at block 3")
            << QStringList{"--fault", "dead", "--at-frame", "5"} << true
            << QStringList{"--retries", "0"}
            << QStringList{NoAnswer + " Restarts used: 0.", PartlyWritten};
        // The wrong model shows in the handshake answer, before any block is sent. No --retries is
        // given, and no restart line is expected.
        QTest::addRow("write: another model")
            << QStringList{"--model", "QQ123X"} << true << QStringList{}
            << QStringList{"zr740uv-cli: Model error!", NothingWritten};
        QTest::addRow("write: another model, Chinese")
            << QStringList{"--model", "QQ123X"} << true << QStringList{"--lang", "zh"}
            << QStringList{"zr740uv-cli: 机型错误！", "zr740uv-cli: 没有向电台写入任何数据。"};
    }
    void failures()
    {
        QFETCH(QStringList, radioArgs);
        QFETCH(bool, write);
        QFETCH(QStringList, cliArgs);
        QFETCH(QStringList, lines);

        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, radioArgs);
        QVERIFY(radio.isRunning());
        // A file that is already there must survive a failed read.
        const QString file = dataFile("keep.dat", MemoryImage());
        // Taken after dataFile() has stored the file and before the tool runs; a write must leave
        // its source file unchanged just as a failed read must leave its target.
        const QByteArray before = readFileBytes(file);

        const QStringList args = transferArgs(write, radio.path(), file);
        const CliRun r = runCli(args + cliArgs);
        QCOMPARE(r.code, 1);
        // trimmed() drops the final line break, which would otherwise add an empty last element.
        // Comparing whole lists also catches an extra or missing line.
        QCOMPARE(r.err.trimmed().split('\n'), lines);
        QCOMPARE(readFileBytes(file), before);
        // Matches the English model row only, since the Chinese row ends with a different string.
        if (write && lines.last() == NothingWritten)
            QCOMPARE(radio.stop(), own); // not one block went across
    }

    void retryCompletesTheRead()
    {
        const QByteArray radioMemory = testRadioMemory();
        // Frame 32 is block 30, so the read fails about halfway. The fault strikes once, so the
        // second attempt gets through.
        RadioProcess radio(radioMemory, {"--fault", "silent", "--at-frame", "32"});
        QVERIFY(radio.isRunning());
        const QString out = path("retried.dat");
        const CliRun r = runCli({"read", "--port", radio.path(), "-o", out});
        QCOMPARE(r.code, 0);
        // No --retries is passed, so the "2" in this text pins the tool's default number of
        // restarts.
        QVERIFY(r.err.contains(NoAnswer + " Starting again (1 of 2)."));
        QCOMPARE(readDataFile(out, Language::English).image, expectedAfterRead(radioMemory));
    }

    void portThatCannotOpen()
    {
        const QString out = path("none.dat");
        const CliRun r = runCli({"read", "--port", "/nonexistent/ttyUSB3", "-o", out});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("zr740uv-cli: /nonexistent/ttyUSB3: "), qPrintable(r.err));
        // The hint about the dialout group belongs to a refused permission, not to a missing
        // device; noPermission() checks the opposite case.
        QVERIFY(!r.err.contains("dialout"));
        QVERIFY(!QFile::exists(out));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        // Only a fragment of the error text, looked up with contains(), so the rest of the usage
        // output may change freely.
        QTest::addColumn<QString>("message");
        const QString range = "a port number must be 1-20 (or give the device's path)";
        QTest::addRow("read without port") << QStringList{"read", "-o", "x.dat"} << "missing";
        QTest::addRow("read without output")
            << QStringList{"read", "--port", "/dev/null"} << "missing";
        QTest::addRow("write without file")
            << QStringList{"write", "--port", "/dev/null"} << "expected";
        QTest::addRow("port twice")
            << QStringList{"read", "--port", "/dev/null", "--port", "/dev/zero", "-o", "x.dat"}
            << "--port given twice";
        QTest::addRow("bad retries")
            << QStringList{"read", "--port", "/dev/null", "-o", "x.dat", "--retries", "-1"}
            << "--retries";
        // An empty port has its own message and does not get the range text used for numbers.
        QTest::addRow("empty port") << QStringList{"read", "--port", "", "-o", "x.dat"}
                                    << "--port needs a device path or a port number 1-20";
        // 0 and 21 are the values just outside the accepted range 1-20. The row for 21 also uses
        // the "=" form, while the message still shows the option and its value separated by a
        // space.
        QTest::addRow("port 0") << QStringList{"read", "--port", "0", "-o", "x.dat"}
                                << "--port 0: " + range;
        QTest::addRow("port 21") << QStringList{"write", "x.dat", "--port=21"}
                                 << "--port 21: " + range;
        // This number is too large for 32 bits; it must give the range message, not wrap round to
        // a valid port or be taken for a device path.
        QTest::addRow("port 99999999999")
            << QStringList{"read", "--port", "99999999999", "-o", "x.dat"}
            << "--port 99999999999: " + range;
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun r = runCli(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void relativePortStaysAPath()
    {
        // "./tty" is the file tty here, not /dev/tty and not a number.
        const CliRun r = runCli({"read", "--port", "./tty", "-o", path("x.dat")}, m_dir.path());
        // The second argument makes the temporary folder the working folder. No file named tty is
        // created there, so opening fails with code 1, and the message must show the port exactly
        // as typed.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("zr740uv-cli: ./tty: "), qPrintable(r.err));
    }

    void outputCheckedBeforeTheTransfer_data()
    {
        // The port does not exist: an output that cannot be written is found
        // first (exit 3), before anything is sent; "-" needs no check.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The folder "missing" is never created, so the file cannot be either; the message has to
        // name both the file and the folder.
        const QString missing = m_dir.filePath("missing/x.dat");
        QTest::addRow("folder missing")
            << missing << QStringList{} << 3
            << QStringLiteral("Cannot create %1: the folder %2 does not exist.")
                   .arg(missing, m_dir.filePath("missing"));
        QTest::addRow("folder missing, Chinese")
            << missing << QStringList{"--lang", "zh"} << 3
            << QStringLiteral("无法创建 %1：文件夹 %2 不存在。")
                   .arg(missing, m_dir.filePath("missing"));
        QTest::addRow("a folder")
            << m_dir.path() << QStringList{} << 3
            << QStringLiteral("Cannot create %1: it is a folder.").arg(m_dir.path());
        // With "-" the tool gets past the output check and fails at the port instead, hence code 1
        // and the port's name in the message.
        QTest::addRow("standard output") << "-" << QStringList{} << 1 << "/nonexistent/ttyUSB3";
    }
    void outputCheckedBeforeTheTransfer()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, lang);
        QFETCH(int, code);
        QFETCH(QString, message);
        const CliRun r =
            runCli(QStringList{"read", "--port", "/nonexistent/ttyUSB3", "-o", output} + lang,
                   m_dir.path());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void folderNotWritable()
    {
        // Permission bits do not hold root back, so the folder would be writable after all and the
        // expected error would not come.
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
        // A folder of its own, so that taking away write access does not affect the tests that
        // share m_dir.
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const QString out = dir.filePath("x.dat");
        const CliRun r = runCli({"read", "--port", "/nonexistent/ttyUSB3", "-o", out});
        // Restored before the checks, because a failing QCOMPARE returns from the slot at once and
        // would skip it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains(QStringLiteral("Cannot create %1: the folder %2 is not writable.")
                                    .arg(out, dir.path())),
                 qPrintable(r.err));
    }

    void portInUse_data()
    {
        // The held column is passed to the simulated radio as its fault name. The %1 in the
        // expected lines stands for the port, whose path is known only once the radio runs.
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("lang");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("read") << "busy" << false << QStringList{}
                              << QStringList{"zr740uv-cli: %1 is in use by another program. Close "
                                             "that program, then try again."};
        // Here only a lock file marks the port as taken; the user must get the same message as for
        // a device that is really held.
        QTest::addRow("read, held by a lock file only")
            << "busy-lockfile" << false << QStringList{}
            << QStringList{"zr740uv-cli: %1 is in use by another program. Close "
                           "that program, then try again."};
        QTest::addRow("write") << "busy" << true << QStringList{}
                               << QStringList{"zr740uv-cli: %1 is in use by another program. "
                                              "Close that program, then try again.",
                                              NothingWritten};
        QTest::addRow("write, Chinese")
            << "busy" << true << QStringList{"--lang", "zh"}
            << QStringList{"zr740uv-cli: %1 正被其他程序使用。请关闭该程序后重试。",
                           "zr740uv-cli: 没有向电台写入任何数据。"};
    }
    void portInUse()
    {
        // Another program holds the device: said so, without the permission
        // hint; a read leaves the file there untouched, a write says it did nothing.
        QFETCH(QString, held);
        QFETCH(bool, write);
        QFETCH(QStringList, lang);
        QFETCH(QStringList, lines);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, {"--fault", held});
        QVERIFY(radio.isRunning());
        const QString file = dataFile("busy.dat", MemoryImage());
        const QByteArray before = readFileBytes(file);
        const QStringList args = transferArgs(write, radio.path(), file);
        const CliRun r = runCli(args + lang);
        QCOMPARE(r.code, 1);
        // Only the first line carries the %1 placeholder; the line about the radio's state is
        // compared as it stands.
        lines[0] = lines[0].arg(radio.path());
        QCOMPARE(r.err.trimmed().split('\n'), lines);
        QCOMPARE(readFileBytes(file), before);
        // Holds for both directions: a port that could not be had means not one byte of the radio
        // changed.
        QCOMPARE(radio.stop(), own);
    }

    // Needs root, while folderNotWritable() needs another user, so any single run skips at least
    // one of the two.
    void noPermission()
    {
        // A user who may not open the device is told how to get access.
        if (geteuid() != 0)
            QSKIP("needs root to run the tool as a user without access");
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            QSKIP("no setpriv");
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        QProcess p;
        // Started through QProcess directly because the program to run is setpriv, which drops the
        // user, group and extra groups before it starts the tool. Output goes to "-" so that the
        // unprivileged user needs no writable folder.
        p.start(setpriv, {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                          ZR_BIN_DIR "/zr740uv-cli", "read", "--port", radio.path(), "-o", "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // A refusal that does not mention the port comes from starting the tool, for example from
        // a build folder that nobody may not enter. That says nothing about the device, so the
        // test is skipped.
        if (err.contains("Permission denied") && !err.contains(radio.path()))
            QSKIP("the tool cannot run as nobody here");
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.startsWith("zr740uv-cli: " + radio.path() + ": "), qPrintable(err));
        QVERIFY2(err.contains("\"dialout\""), qPrintable(err));
        QVERIFY(!err.contains("in use"));
    }

    void hangUp_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("atFrame");
        QTest::addColumn<QStringList>("lines");
        const QString lost = "zr740uv-cli: Transfer stopped: the radio's cable was disconnected.";
        // Frame 5 is block 3 and frame 10 is block 8. A loss at frame 1 comes before any block,
        // which is why that write reports nothing written.
        QTest::addRow("read at block 3") << false << 5 << QStringList{lost};
        QTest::addRow("write at the handshake") << true << 1 << QStringList{lost, NothingWritten};
        QTest::addRow("write at block 8") << true << 10 << QStringList{lost, PartlyWritten};
    }
    void hangUp()
    {
        // The radio drops the line: the tool fails at once, not after the
        // 2 s watchdog, and says what the radio holds.
        QFETCH(bool, write);
        QFETCH(int, atFrame);
        QFETCH(QStringList, lines);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, {"--fault", "hangup", "--at-frame", QString::number(atFrame)});
        QVERIFY(radio.isRunning());
        MemoryImage image;
        const QString file = dataFile("hangup.dat", image);
        const QByteArray before = readFileBytes(file);
        const QStringList args = transferArgs(write, radio.path(), file);
        QElapsedTimer clock;
        // Started before the process, so the measured time includes the tool's start-up and
        // handshake.
        clock.start();
        CliProcess cli(args);
        const CliRun r = cli.wait();
        const qint64 took = clock.elapsed();
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed().split('\n'), lines);
        QCOMPARE(readFileBytes(file), before);
        // The limit lies just below the 2 s watchdog: a tool that noticed the loss only through
        // the timeout would exceed it.
        QVERIFY2(took < 1900, qPrintable(QString::number(took)));
        QVERIFY(radio.waitForExit(5000));
        if (write) {
            // Blocks 0 .. atFrame - 3 went in before the line went down.
            const QByteArray after = radio.stop();
            // For frame 10 this gives 8 * 64 = 512 bytes, blocks 0 to 7. For frame 1 qMax turns -1
            // into 0: the first comparison is then between empty arrays and the second covers the
            // whole memory.
            const int written = qMax(0, atFrame - 2) * 64;
            QCOMPARE(after.left(written), image.bytes().left(written));
            QCOMPARE(after.mid(written), own.mid(written));
        }
    }

    void secondProgramUnderAnotherName()
    {
        // The same device under a second name (a link beside the node) is
        // refused while the first program has it, and the first completes.
        const QByteArray radioMemory = testRadioMemory();
        // The slow line keeps the first read busy: 4096 bytes at 9600 bits a second take more than
        // three seconds, far longer than the 500 ms wait below.
        RadioProcess radio(radioMemory, {"--baud", "9600"});
        QVERIFY(radio.isRunning());
        const QString link = path("radio-link");
        // The two paths differ as text, so the tool has to recognise the device itself, not its
        // name.
        QVERIFY(QFile::link(radio.path(), link));
        CliProcess first({"read", "--port", radio.path(), "-o", path("first.dat")});
        // Gives the first tool time to start and take the port; without it the second could get
        // there first.
        QTest::qWait(500);
        const CliRun second = runCli({"read", "--port", link, "-o", path("second.dat")});
        QCOMPARE(second.code, 1);
        QVERIFY2(second.err.contains(link + " is in use by another program."),
                 qPrintable(second.err));
        QVERIFY(!QFile::exists(path("second.dat")));
        const CliRun r = first.wait();
        QCOMPARE(r.code, 0);
        QCOMPARE(readDataFile(path("first.dat"), Language::English).image,
                 expectedAfterRead(radioMemory));
    }

    void readRightAfterAKilledRead_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        // The remains of the old answer arrive either as a steady trickle or in separate pieces,
        // which a check for a quiet line meets differently.
        QTest::addRow("byte by byte") << QStringList{"--baud", "9600"};
        QTest::addRow("in 8-byte pieces") << QStringList{"--baud", "9600", "--chunk", "8"};
    }
    void readRightAfterAKilledRead()
    {
        // The bytes still on their way to the killed read must not end up in
        // the next one.
        QFETCH(QStringList, radioArgs);
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory, radioArgs);
        QVERIFY(radio.isRunning());
        {
            CliProcess killed({"read", "--port", radio.path(), "-o", path("killed.dat")});
            // Long enough to be in the middle of the transfer. SIGKILL cannot be caught, so the
            // tool has no chance to send the end byte and the radio goes on answering.
            QTest::qWait(1030);
            ::kill(pid_t(killed.process().processId()), SIGKILL);
            // Waits until the process is really gone, so the next read does not find the port
            // still held.
            killed.process().waitForFinished(5000);
        }
        const CliRun r = runCli({"read", "--port", radio.path(), "-o", path("again.dat")});
        QCOMPARE(r.code, 0);
        QCOMPARE(readDataFile(path("again.dat"), Language::English).image,
                 expectedAfterRead(radioMemory));
        // The output is written only after a complete read; a killed one must not leave even an
        // empty file behind.
        QVERIFY(!QFile::exists(path("killed.dat")));
    }

    void interrupted_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("secondAfterUs"); // -1: no second signal
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("lines");
        const QString read = "zr740uv-cli: Interrupted: the read was stopped, no file was written.";
        const QString write = "zr740uv-cli: Interrupted: the write was stopped.";
        // Three signals share one expected result, so the tool must handle a closed terminal or a
        // plain termination as it does Ctrl+C. The casts fit the int column.
        QTest::addRow("read, Ctrl+C") << int(SIGINT) << -1 << false << QStringList{read};
        QTest::addRow("read, terminated") << int(SIGTERM) << -1 << false << QStringList{read};
        QTest::addRow("read, terminal closed") << int(SIGHUP) << -1 << false << QStringList{read};
        QTest::addRow("write, Ctrl+C")
            << int(SIGINT) << -1 << true << QStringList{write, PartlyWritten};
        // The second Ctrl+C does not wait for the frame in flight, but the
        // radio is still sent the end byte and what it holds is still said.
        QTest::addRow("write, Ctrl+C twice, 100 ms apart")
            << int(SIGINT) << 100000 << true << QStringList{write, PartlyWritten};
        QTest::addRow("write, Ctrl+C twice, 1 ms apart")
            << int(SIGINT) << 1000 << true << QStringList{write, PartlyWritten};
        QTest::addRow("read, Ctrl+C twice, 1 ms apart")
            << int(SIGINT) << 1000 << false << QStringList{read};
    }
    void interrupted()
    {
        // Stopped after the frame in flight, the radio told so with "E", no
        // file written; a write says the radio holds part of the new data.
        QFETCH(int, signal);
        QFETCH(int, secondAfterUs);
        QFETCH(bool, write);
        QFETCH(QStringList, lines);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, {"--baud", "9600"});
        QVERIFY(radio.isRunning());
        // A write needs a stored source file; a read gets only a name, which must still be unused
        // at the end.
        const QString file =
            write ? dataFile("stop-write.dat", MemoryImage()) : path("stop-read.dat");
        const QString trace = path("stop.txt");
        // The rows share this trace name. Without the removal, lastSent() could find the end byte
        // of the previous row and pass for the wrong reason.
        QFile::remove(trace);
        const QStringList args =
            transferArgs(write, radio.path(), file) + QStringList{"--trace", trace};
        CliProcess cli(args);
        // Late enough for the handshake and some blocks, as the partly written message requires,
        // and well before the end: 63 write frames of 68 bytes need over three seconds at this
        // speed.
        QTest::qWait(800);
        const pid_t pid = pid_t(cli.process().processId());
        ::kill(pid, signal);
        if (secondAfterUs >= 0) {
            ::usleep(useconds_t(secondAfterUs));
            ::kill(pid, signal);
        }
        // Limits the wait, so a tool that ignores the signal fails the test instead of stalling
        // it.
        const CliRun r = cli.wait(10000);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed().split('\n'), lines);
        // 45 is the hex code of "E", the end byte, which must be the last thing sent even after a
        // second signal.
        QCOMPARE(lastSent(trace), QStringLiteral("45"));
        if (!write)
            QVERIFY(!QFile::exists(file));
    }

    void stopTooLateToMatter_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("read") << false
                              << QStringList{
                                     "Reading completed!",
                                     "zr740uv-cli: The stop came too late to matter: the "
                                     "whole memory had been read and the file was written."};
        QTest::addRow("write") << true
                               << QStringList{"Writing completed!",
                                              "zr740uv-cli: The stop came too late to matter: "
                                              "every block had been written."};
    }
    void stopTooLateToMatter()
    {
        // Ctrl+C in the pause after the end byte of a complete transfer: it
        // completed, and says so.
        QFETCH(bool, write);
        QFETCH(QStringList, lines);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, {"--baud", "9600"});
        QVERIFY(radio.isRunning());
        MemoryImage image;
        image.setByte(0x020, 0x42);
        const QString file = write ? dataFile("late.dat", image) : path("late-read.dat");
        const QString trace = path("late.txt");
        // A trace left by the read row already ends in 45, so the loop below would stop at once
        // and send the signal far too early.
        QFile::remove(trace);
        CliProcess cli(transferArgs(write, radio.path(), file) + QStringList{"--trace", trace});
        QElapsedTimer clock;
        clock.start();
        // Watches the trace for the end byte. The pause after it lasts 200 ms, so polling every 2
        // ms puts the signal inside it. This needs the tool to write out each trace entry as it
        // happens. The 20 s limit ends the wait if the byte never shows.
        while (lastSent(trace) != QLatin1String("45") && clock.elapsed() < 20000)
            QTest::qWait(2);
        ::kill(pid_t(cli.process().processId()), SIGINT);
        const CliRun r = cli.wait(10000);
        // The signal must not turn a finished transfer into a failure: the code stays 0, and the
        // second line explains what became of the stop.
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err.trimmed().split('\n'), lines);
        if (write)
            QCOMPARE(radio.stop().left(0xFC0), image.bytes().left(0xFC0));
        else
            QCOMPARE(readDataFile(file, Language::English).image, expectedAfterRead(own));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliRadio)
#include "tst_cliradio.moc"
