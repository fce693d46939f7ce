// Black-box tests of zr740uv-cli diff: two data files compared by field and
// by byte, in both languages, from standard input too, and the exit codes
// (0 equal, 4 different, 2 bad usage, 3 a file refused).

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"
#include "namedpipe.h"
#include "systemtexts.h"

namespace {

// make() puts these two lines before its text, so the callers give only the settings they want to
// change.
const QByteArray Header = "format: zr740-radio-text\nversion: 1\n";

// The differences from a.dat to b.dat as set up in initTestCase(). Several tests share them, so a
// change to either file has to be followed here, in the reversed and Chinese lists and in the byte
// list.
const QString FieldLines =
    QStringLiteral("channels.3.tx_power: High -> Low  # Channel 3, TX Power\n"
                   "channels.3.name: \"\" -> \"DEPOT\"  # Channel 3, Name\n"
                   "optional_features.squelch: 4 -> 7  # Optional Features, Squelch Level\n"
                   "calibration.limit: 16383 -> 9  # Analog Set, Limit Setting\n");

} // namespace

// initTestCase() builds the input files once, and the tests then only read them, so the order of
// the tests does not matter. Each run of diff is judged by its exit code and by what it prints on
// the two streams, in many cases down to the last character.
class TestCliDiff : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A data file: the default image with `text` applied.
    void make(const QString &name, const QByteArray &text)
    {
        // A failed check leaves only this helper, not its caller. The failure still counts against
        // initTestCase(), which keeps the tests from running on incomplete files.
        QVERIFY(writeFileBytes(path("make.yaml"), Header + text));
        // With the old file gone, nothing left from an earlier call can take part in the result.
        QFile::remove(path(name));
        const CliRun run = runCli({"import-yaml", path("make.yaml"), path(name), "-q"});
        // The error text is compared before the exit code, so that a failure shows the tool's own
        // message and not just a number.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // a.dat is the base. b.dat repeats its channel 3 and changes four settings, two in the
        // channel and two outside it; c.dat frees channel 3 and programs channel 4.
        make("a.dat", "channels:\n  3:\n    rx: 145.50000\n");
        make("b.dat", "channels:\n  3:\n    rx: 145.50000\n    tx_power: Low\n    name: DEPOT\n"
                      "optional_features:\n  squelch: 7\ncalibration:\n  limit: 9\n");
        make("c.dat", "channels:\n  3: free\n  4:\n    rx: 146.00000\n");
        // The list and the junk are readable files that are not data files, for refusedFiles().
        QVERIFY(writeFileBytes(path("list.csv"), "CH,RX Freq\n1,145.00000\n"));
        QVERIFY(writeFileBytes(path("junk.dat"), "junk"));
    }

    void differences_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        const QString a = path("a.dat");
        const QString b = path("b.dat");
        QTest::newRow("equal") << QStringList{"diff", a, a} << 0
                               << QStringLiteral("No differences.\n");
        // The count goes by channel, not by line: the two lines for channel 3 make 1 channel,
        // while squelch and limit are the 2 other fields.
        QTest::newRow("by field")
            << QStringList{"diff", a, b} << 4
            << FieldLines +
                   QStringLiteral(
                       "Differences: 1 channel, 2 other fields, 0 bytes no editor shows.\n");
        // -q drops the closing count but keeps the differences and exit code 4.
        QTest::newRow("quiet: no count") << QStringList{"diff", a, b, "-q"} << 4 << FieldLines;
        // With -q and equal files the exit code is the only answer.
        QTest::newRow("quiet and equal: nothing")
            << QStringList{"diff", b, b, "-q"} << 0 << QString();
        QTest::newRow("the other way")
            << QStringList{"diff", b, a} << 4
            << QStringLiteral(
                   "channels.3.tx_power: Low -> High  # Channel 3, TX Power\n"
                   "channels.3.name: \"DEPOT\" -> \"\"  # Channel "
                   "3, Name\n"
                   "optional_features.squelch: 7 -> 4  # Optional Features, Squelch Level\n"
                   "calibration.limit: 9 -> 16383  # Analog Set, Limit Setting\n"
                   "Differences: 1 channel, 2 other fields, 0 bytes no editor shows.\n");
        // The language changes the labels after "#" and the count. Keys and values stay the same,
        // and so does the label "Analog Set, Limit Setting".
        QTest::newRow("in Chinese")
            << QStringList{"diff", a, b, "--lang", "zh"} << 4
            << QStringLiteral("channels.3.tx_power: High -> Low  # 信道 3, 发射功率\n"
                              "channels.3.name: \"\" -> \"DEPOT\"  # 信道 3, "
                              "名称\n"
                              "optional_features.squelch: 4 -> 7  # 可选功能, 静噪等级\n"
                              "calibration.limit: 16383 -> 9  # Analog Set, Limit Setting\n"
                              "差异：1 个信道，2 个其他字段，0 个编辑器不显示的字节。\n");
        // Neighbouring bytes that differ share one line, named by the address of the first. The
        // limit shows the byte order: 16383 is 3F FF and 9 is 00 09, high byte first. At 0x810 the
        // blank name is FF and the new bytes are the letters of DEPOT.
        QTest::newRow("by byte") << QStringList{"diff", a, b, "--bytes"} << 4
                                 << QStringLiteral("0x02C: 18 -> 08\n"
                                                   "0x810: FF FF FF FF FF -> 44 45 50 4F 54\n"
                                                   "0xC63: 04 -> 07\n"
                                                   "0xFDC: 3F FF -> 00 09\n");
        QTest::newRow("by byte, equal")
            << QStringList{"diff", a, a, "--bytes"} << 0 << QStringLiteral("No differences.\n");
    }
    void differences()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, output);
        const CliRun run = runCli(args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, code);
        QCOMPARE(run.out, output);
    }

    // Channels added and removed are named with all their columns.
    void channelsAddedAndRemoved()
    {
        const CliRun run = runCli({"diff", path("a.dat"), path("c.dat")});
        QCOMPARE(run.code, 4);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // The change of state comes before the columns of the channel, so it must be the very
        // first line.
        QCOMPARE(lines.first(), QStringLiteral("channels.3: programmed -> free  # Channel 3"));
        QVERIFY(
            lines.contains(QStringLiteral("channels.3.rx: 145.50000 -> -  # Channel 3, RX Freq")));
        QVERIFY(lines.contains(QStringLiteral("channels.4: free -> programmed  # Channel 4")));
        QVERIFY(
            lines.contains(QStringLiteral("channels.4.rx: - -> 146.00000  # Channel 4, RX Freq")));
        // One line for the state and 17 for the columns make 18 for each channel. The filter looks
        // for a part of the line, so it would also count channels 30 to 39 if a file used them.
        QCOMPARE(lines.filter(QStringLiteral("# Channel 3")).size(), 18);
        QCOMPARE(lines.filter(QStringLiteral("# Channel 4")).size(), 18);
        QCOMPARE(
            lines.last(),
            QStringLiteral("Differences: 2 channels, 0 other fields, 0 bytes no editor shows."));
    }

    // Either file may come from standard input, not both.
    void standardInput()
    {
        CliInput input;
        // Standard input is fed from b.dat, so the first run must print what comparing the two
        // named files prints.
        input.file = path("b.dat");
        CliRun run = runCli({"diff", path("a.dat"), "-"}, QString(), input);
        QCOMPARE(run.code, 4);
        QVERIFY(run.out.startsWith(FieldLines));
        // Now the stream takes the first place and meets the same file under its name, which must
        // give no differences.
        run = runCli({"diff", "-", path("b.dat"), "--bytes"}, QString(), input);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QStringLiteral("No differences.\n"));
        // One stream cannot supply two files, so this is bad usage and not a refused file.
        run = runCli({"diff", "-", "-"}, QString(), input);
        QCOMPARE(run.code, 2);
        QVERIFY(run.out.isEmpty());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // The reason after the colon is the system's own wording, so it is taken from a helper
        // instead of being written out.
        QTest::newRow("missing") << path("none.dat")
                                 << QStringLiteral("zr740uv-cli: cannot read %1: %2\n")
                                        .arg(path("none.dat"), noSuchFileText());
        QTest::newRow("not a data file")
            << path("junk.dat")
            << QStringLiteral("zr740uv-cli: %1: Invalid File Type!\n").arg(path("junk.dat"));
        QTest::newRow("a folder") << m_dir.path()
                                  << QStringLiteral("zr740uv-cli: cannot read %1: a folder, not a "
                                                    "file\n")
                                         .arg(m_dir.path());
        // An empty message means that the wording is left open: refusedFiles() then checks only
        // that the error starts with the name of the tool.
        QTest::newRow("a channel list") << path("list.csv") << QString();
        QTest::newRow("a named pipe") << path("fifo.dat") << QString();
    }
    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The pipe is made only for its own row, and the row is skipped where the system cannot
        // create one.
        if (file.endsWith(QLatin1String("fifo.dat")) && !makeFifo(file))
            QSKIP("no named pipes here");
        // The bad file is tried in both places, the second time with --bytes, while the other file
        // is good. A refusal can therefore only come from the file under test.
        for (const QStringList &args : {QStringList{"diff", file, path("a.dat")},
                                        QStringList{"diff", path("a.dat"), file, "--bytes"}}) {
            const CliRun run = runCli(args);
            QCOMPARE(run.code, 3);
            QVERIFY(run.out.isEmpty());
            if (!message.isEmpty())
                QCOMPARE(run.err, message);
            else
                QVERIFY2(run.err.startsWith(QStringLiteral("zr740uv-cli: ")), qPrintable(run.err));
        }
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"diff"};
        QTest::newRow("one file") << QStringList{"diff", path("a.dat")};
        QTest::newRow("three files")
            << QStringList{"diff", path("a.dat"), path("a.dat"), path("a.dat")};
        QTest::newRow("bad language")
            << QStringList{"diff", path("a.dat"), path("b.dat"), "--lang", "fr"};
        // A switch given twice is refused, not quietly accepted.
        QTest::newRow("--bytes twice")
            << QStringList{"diff", path("a.dat"), path("b.dat"), "--bytes", "--bytes"};
        QTest::newRow("unknown option") << QStringList{"diff", path("a.dat"), path("b.dat"), "-x"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        const CliRun run = runCli(args);
        QCOMPARE(run.code, 2);
        // Nothing may appear on standard output, where a script could take it for a list of
        // differences; the hint goes to standard error.
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(QStringLiteral("Try 'zr740uv-cli --help'.")));
    }

    void help()
    {
        const CliRun run = runCli({"--help"});
        QCOMPARE(run.code, 0);
        QVERIFY(run.out.contains(QStringLiteral("diff FILE.dat [NEW.dat]")));
        QVERIFY(run.out.contains(QStringLiteral("4 (diff) the images differ")));
        // Help is also accepted after the command, and it takes precedence over the lack of files,
        // which alone would give code 2.
        QCOMPARE(runCli({"diff", "--help"}).code, 0);
    }
};

// No display is needed, as this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestCliDiff)
#include "tst_clidiff.moc"
