/*
 * Tests the command-line tool from outside: the tests start it with runCli(), mostly in a shared
 * temporary folder, and compare exit code, output, error text and the files left behind.
 * Throughout, 0 stands for success, 2 for a command line that is refused and 3 for a file that
 * cannot be read, accepted or written. Test data comes largely from MemoryImage, altered in places
 * and turned into data files by the tool itself or by encoded(). The folder lives as long as the
 * test object, so files of one test are still there for the next.
 */
#include "io/compressor.h"
#include "io/datafile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

namespace {

// Takes a copy, since EncodeData works in the array it is given. QVERIFY returns without a value
// and so does not fit here; a failure ends the whole run instead.
QByteArray encoded(QByteArray plain)
{
    if (!EncodeData(plain))
        qFatal("encoding failed");
    return plain;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test calls this first and skips the tests if it fails, so a missing folder or program
    // gives one failure and not one in each test.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::exists(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli" ZR_EXE_SUFFIX)));
    }

    void help()
    {
        for (const char *flag : {"--help", "-h"}) {
            const CliRun run = runCli({flag}, m_dir.path());
            QCOMPARE(run.code, 0);
            QVERIFY(run.out.startsWith("Usage: zr740uv-cli"));
            // The newline, two spaces and trailing space pin the name to the start of its own
            // line, so a mention of "new" within a sentence does not count.
            for (const char *command : {"new", "info", "channels", "hexdump", "decode", "encode"})
                QVERIFY2(run.out.contains(QStringLiteral("\n  %1 ").arg(command)), command);
        }
    }

    // One chain in which later steps use the files of earlier ones: a.dat is created, described,
    // dumped and decoded, then an edited image is encoded to b.dat and decoded again to c.bin.
    void newInfoHexdumpDecodeEncode()
    {
        CliRun run = runCli({"new", "-o", "a.dat"}, m_dir.path());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(readDataFile(path("a.dat"), Language::English).image, MemoryImage().bytes());

        run = runCli({"info", "a.dat"}, m_dir.path());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QStringLiteral("Model: ZR740D\n"
                                         "Band 0 (VHF): 134-176 MHz\n"
                                         "Band 1 (UHF): 400-480 MHz\n"
                                         "Programmed channels: 0\n"));

        run = runCli({"hexdump", "a.dat"}, m_dir.path());
        QCOMPARE(run.code, 0);
        const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts);
        // A row shows 16 bytes, so 256 rows make up the 4096 bytes; the label is the offset
        // divided by 16, in hex, which is why label 0C4 is at index 0xC4.
        QCOMPARE(rows.size(), 256);
        QCOMPARE(rows[0], QStringLiteral("000: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
        QCOMPARE(rows[0xC4],
                 QStringLiteral("0C4: 5A 52 37 34 30 44 FF FF 13 40 17 60 40 00 48 00"));
        QVERIFY(rows[0xFF].startsWith("0FF: "));
        const MemoryImage image;
        // mid(5) drops the label, its colon and the space ("0C4: "); fromHex() passes over the
        // spaces between the bytes.
        for (int row = 0; row < 256; ++row)
            QCOMPARE(QByteArray::fromHex(rows[row].mid(5).toLatin1()), image.read(row * 16, 16));

        run = runCli({"decode", "a.dat", "-o", "a.bin"}, m_dir.path());
        QCOMPARE(run.code, 0);
        QByteArray raw = readFileBytes(path("a.bin"));
        QCOMPARE(raw, image.bytes());

        // An edited image (channels 1 and 10 marked in use, other band limits)
        // goes back into a data file and out again unchanged.
        raw[Region::InUseMap] = char(0x01);
        // Each byte of the map covers eight channels, lowest bit first: bit 1 of byte 1 is 1 * 8 +
        // 1 = row 9, channel 10. info counts the two set bits as two programmed channels.
        raw[Region::InUseMap + 1] = char(0x02);
        raw.replace(Region::BandLimitBytes, 8, QByteArray::fromHex("13 60 17 40 42 00 47 00"));
        QVERIFY(writeFileBytes(path("b.bin"), raw));
        run = runCli({"encode", "b.bin", "--output", "b.dat"}, m_dir.path());
        QCOMPARE(run.code, 0);
        QCOMPARE(runCli({"decode", "b.dat", "-o", "c.bin"}, m_dir.path()).code, 0);
        QCOMPARE(readFileBytes(path("c.bin")), raw);
        run = runCli({"info", "b.dat"}, m_dir.path());
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains("Band 0 (VHF): 136-174 MHz\nBand 1 (UHF): 420-470 MHz\n"),
                 qPrintable(run.out));
        QVERIFY(run.out.endsWith("Programmed channels: 2\n"));
    }

    void channels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // No --lang is passed in this row, and its text is the same as in the "en" row, which
        // fixes English as the default.
        QTest::newRow("default")
            << QString()
            << "3\t145.12500\t145.12500\t88.5\tD754I\tHigh\tYes\tWide\tOff\tOff\t"
               "AB    \t1\tOff\tOff\tScramble\tOff\tNone\tOn\n"
               "100\t439.00625\t\tNone\t67.0\tLow\tNo\tNarrow\tOff\tBOT\t\t8\tOn\t"
               "On\tCompand\tOn\tNone\tOff\n";
        QTest::newRow("en") << "en"
                            << "3\t145.12500\t145.12500\t88.5\tD754I\tHigh\tYes\tWide\tOff\tOff\t"
                               "AB    \t1\tOff\tOff\tScramble\tOff\tNone\tOn\n"
                               "100\t439.00625\t\tNone\t67.0\tLow\tNo\tNarrow\tOff\tBOT\t\t8\tOn\t"
                               "On\tCompand\tOn\tNone\tOff\n";
        // Only the words are translated; numbers, codes such as D754I, the channel name and the
        // tabs stay as they are in English.
        QTest::newRow("zh")
            << "zh"
            << QString::fromUtf8(
                   "3\t145.12500\t145.12500\t88.5\tD754I\t高\t是\t宽带\t关\t关\tAB    "
                   "\t1\t关\t关\t扰频\t关\t无\t开\n"
                   "100\t439.00625\t\t无\t67.0\t低\t否\t窄带\t关\t发射开始\t\t8\t开\t开\t"
                   "压扩\t开\t无\t关\n");
    }
    void channels()
    {
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // Channel 3 (row 2, named, in the scan list) and channel 100 (row 99).
        QByteArray raw = MemoryImage().bytes();
        // A channel's record is 16 bytes at row * 16: row 2 starts at 0x020, and row 99 at 1584 =
        // 0x630.
        raw.replace(0x020, 16,
                    QByteArray::fromHex("14 51 25 00 14 51 25 00 08 85 C7 54 18 00 FF FF"));
        raw.replace(0x810, 8, QByteArray::fromHex("41 42 20 20 20 20 FF FF"));
        raw.replace(0x630, 16,
                    QByteArray::fromHex("43 90 06 25 FF FF FF FF FF FF 06 70 27 F1 7F 00"));
        raw[Region::InUseMap] = char(0x04);
        // Row 99 is 12 * 8 + 3, so its mark is bit 3 (0x08) of byte 12; row 2 is bit 2 (0x04) of
        // byte 0.
        raw[Region::InUseMap + 12] = char(0x08);
        raw[Region::ScanAddMap] = char(0x04);
        QVERIFY(writeFileBytes(path("ch.bin"), raw));
        QCOMPARE(runCli({"encode", "ch.bin", "-o", "ch.dat"}, m_dir.path()).code, 0);

        QStringList args{"channels", "ch.dat"};
        if (!lang.isEmpty())
            args << "--lang" << lang;
        const CliRun run = runCli(args, m_dir.path());
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, expected);
    }

    void refusedFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("message");
        const QByteArray good = encoded(plainForm(MemoryImage()));
        QByteArray foreign = plainForm(MemoryImage());
        // The first six bytes are replaced before encoding, so this file is encoded properly and
        // is refused for its content alone.
        foreign.replace(0, 6, "ABCDEF");
        QTest::newRow("truncated")
            << good.left(good.size() - 1) << "zr740uv-cli: x.dat: Invalid File Type!\n";
        QTest::newRow("foreign tag")
            << encoded(foreign) << "zr740uv-cli: x.dat: Invalid File Type!\n";
        // This image has the foreign tag as well as the wrong length, and the expected message is
        // the one about size: the length is judged before the tag.
        QTest::newRow("wrong size")
            << encoded(foreign.left(4000)) << "zr740uv-cli: x.dat: Invalid File size!\n";
        QTest::newRow("empty") << QByteArray()
                               << "zr740uv-cli: cannot read x.dat: the file is empty\n";
        // Stored as plain text, not encoded: the tool has to recognise it from the raw bytes and
        // point to the command that takes it.
        QTest::newRow("channel list")
            << QByteArray("Location,Name,Frequency\n1,HOME,145.5\n")
            << "zr740uv-cli: x.dat: Invalid File Type! It looks like a channel list: import-csv "
               "takes it.\n";
    }
    void refusedFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, message);
        QVERIFY(writeFileBytes(path("x.dat"), stored));
        // A file left by an earlier row would make the check at the end fail for no reason of this
        // row.
        QFile::remove(path("x.bin"));
        for (const QStringList &args :
             {QStringList{"info", "x.dat"}, QStringList{"hexdump", "x.dat"},
              QStringList{"channels", "x.dat"}, QStringList{"decode", "x.dat", "-o", "x.bin"}}) {
            const CliRun run = runCli(args, m_dir.path());
            QCOMPARE(run.code, 3);
            QCOMPARE(run.out, QString());
            QCOMPARE(run.err, message);
        }
        QVERIFY(!QFile::exists(path("x.bin")));
    }

    void fileErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing data file")
            << QStringList{"info", "missing.dat"} << "cannot read missing.dat: ";
        QTest::newRow("short image") << QStringList{"encode", "short.bin", "-o", "s.dat"}
                                     << "short.bin: a memory image must be exactly 4096 bytes";
        // "plain" is written as an ordinary file by the test, so no folder of that name can be
        // made or entered.
        QTest::newRow("parent is a file")
            << QStringList{"new", "-o", "plain/a.dat"} << "cannot write plain/a.dat: ";
    }
    void fileErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QVERIFY(writeFileBytes(path("short.bin"), QByteArray(4095, char(0xFF))));
        QVERIFY(writeFileBytes(path("plain"), "a file"));
        const CliRun run = runCli(args, m_dir.path());
        QCOMPARE(run.code, 3);
        // The expected text is only a beginning; what follows it, such as the reason for a failed
        // read, is left open.
        QVERIFY2(run.err.startsWith("zr740uv-cli: " + message), qPrintable(run.err));
        QVERIFY(!QFile::exists(path("s.dat")));
    }

    void version()
    {
        const CliRun run = runCli({"--version"});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QStringLiteral("zr740uv-cli " ZR_VERSION "\n"));
        QVERIFY(runCli({"--help"}).out.contains("--version"));
    }

    // Every command and option of the tool is in its man page.
    void manPageCoversTheHelp()
    {
        QByteArray page = readFileBytes(QStringLiteral(ZR_SOURCE_DIR "/res/man/zr740uv-cli.1.in"));
        QVERIFY(!page.isEmpty());
        // Manual page source writes a hyphen in an option as \-, so the backslashes go before the
        // search; "\-\-lang" becomes "--lang".
        const QString man = QString::fromUtf8(page).remove(QStringLiteral("\\"));
        const CliRun run = runCli({"--help"});
        QStringList names;
        for (const QString &line : run.out.split('\n')) {
            if (!line.startsWith("  "))
                continue;
            const QString word = line.trimmed().section(' ', 0, 0);
            // An option line gives up to two names: "-o, --output" loses its comma and becomes "-o
            // --output", split again below. A command line gives just its first word.
            names << (word.startsWith('-') ? line.trimmed().section(' ', 0, 1).remove(',') : word);
        }
        // Guards the loop: if the layout of the help changed and no names were found, the test
        // would otherwise pass without checking anything.
        QVERIFY(names.size() > 15);
        for (const QString &name : names) {
            for (const QString &part : name.split(' ', Qt::SkipEmptyParts))
                QVERIFY2(man.contains(part), qPrintable(part + " is not in the man page"));
        }
    }

    // A switch or value given twice is refused, whichever of its names is used.
    void optionGivenTwice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("-o and --output")
            << QStringList{"new", "-o", "twice1.dat", "--output", "twice2.dat"};
        QTest::newRow("--output=") << QStringList{"new", "--output=twice1.dat", "-o", "twice2.dat"};
        QTest::newRow("--lang twice")
            << QStringList{"channels", "a.dat", "--lang", "en", "--lang", "zh"};
        // a.csv is not created by any test, yet exit code 2 is expected and not 3: the repeated
        // switch is reported ahead of the missing file.
        QTest::newRow("--quiet twice")
            << QStringList{"import-csv", "a.csv", "a.dat", "-q", "--quiet"};
    }
    void optionGivenTwice()
    {
        QFETCH(QStringList, args);
        const CliRun run = runCli(args, m_dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("given twice"), qPrintable(run.err));
        // Neither name may win: the command is refused before it writes anything.
        QVERIFY(!QFile::exists(path("twice1.dat")) && !QFile::exists(path("twice2.dat")));
    }

    // "-" is a file argument like any other here; "--" ends the options.
    void dashArguments()
    {
        QCOMPARE(runCli({"new", "-o", "--", "x.dat"}, m_dir.path()).code, 2);
        CliRun run = runCli({"info", "--", "-weird.dat"}, m_dir.path());
        // Code 3 and not 2 shows that the name was accepted as a file, in spite of its dash, and
        // merely could not be read.
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains("-weird.dat"), qPrintable(run.err));
        QCOMPARE(runCli({"new", "--output=eq.dat"}, m_dir.path()).code, 0);
        QVERIFY(QFile::exists(path("eq.dat")));
        // The last option is both a repeat and without a value; just the exit code is checked, so
        // either complaint will do.
        run = runCli({"new", "-o", "a.dat", "--output"}, m_dir.path());
        QCOMPARE(run.code, 2);
    }

    // "-" is standard input where a command reads a file and standard output
    // where it writes one.
    void standardStreams()
    {
        CliRun run = runCli({"new", "-o", "-"}, m_dir.path());
        QCOMPARE(run.code, 0);
        const QByteArray dat = run.outBytes;
        const OpenResult opened = decodeDataFile(dat, Language::English);
        QCOMPARE(opened.status, OpenResult::Ok);
        QCOMPARE(opened.image, MemoryImage().bytes());

        run = runCli({"decode", "-", "-o", "-"}, m_dir.path(), {dat, QString()});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.outBytes, MemoryImage().bytes());

        QByteArray raw = MemoryImage().bytes();
        raw[Region::InUseMap] = char(0x81);
        run = runCli({"encode", "-", "-o", "-"}, m_dir.path(), {raw, QString()});
        QCOMPARE(run.code, 0);
        QCOMPARE(decodeDataFile(run.outBytes, Language::English).image, raw);
        const QByteArray edited = run.outBytes;
        QVERIFY(writeFileBytes(path("edited.dat"), edited));
        QCOMPARE(runCli({"encode", "-", "-o", "e.dat"}, m_dir.path(), {raw, QString()}).code, 0);
        QCOMPARE(readDataFile(path("e.dat"), Language::English).image, raw);

        for (const QStringList &args :
             {QStringList{"info"}, QStringList{"hexdump"}, QStringList{"channels"},
              QStringList{"channels", "--lang", "zh"}}) {
            QStringList fromFile = args;
            // Index 1 is right after the command, so the file name comes before any options:
            // channels edited.dat --lang zh.
            fromFile.insert(1, "edited.dat");
            QStringList fromInput = args;
            fromInput.insert(1, "-");
            const CliRun expected = runCli(fromFile, m_dir.path());
            QCOMPARE(expected.code, 0);
            run = runCli(fromInput, m_dir.path(), {edited, QString()});
            QCOMPARE(run.code, 0);
            QCOMPARE(run.out, expected.out);
        }
    }

    // Standard input is read under the bound of its kind: an endless stream
    // is refused after a few kilobytes, not read whole.
    void standardInputBounded_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The size of an endless stream is never known, so the message says "has more" where
        // imageOfAnotherSize() expects a count.
        QTest::newRow("raw image")
            << QStringList{"encode", "-", "-o", "z.dat"}
            << "zr740uv-cli: standard input: a memory image must be exactly 4096 bytes, this file "
               "has more\n";
        QTest::newRow("data file")
            << QStringList{"info", "-"} << "zr740uv-cli: standard input: Invalid File Type!\n";
    }
    void standardInputBounded()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // /dev/zero never ends, so a command that tried to read it whole would not return.
        const CliRun run = runCli(args, m_dir.path(), {QByteArray(), QStringLiteral("/dev/zero")});
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, message);
        QVERIFY(!QFile::exists(path("z.dat")));
    }

    void imageOfAnotherSize()
    {
        QVERIFY(writeFileBytes(path("big.bin"), QByteArray(5000, 'x')));
        const CliRun run = runCli({"encode", "big.bin", "-o", "big.dat"}, m_dir.path());
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, QStringLiteral("zr740uv-cli: big.bin: a memory image must be exactly "
                                         "4096 bytes, this file has 5000\n"));
        QVERIFY(!QFile::exists(path("big.dat")));
    }

    // A pipe nobody writes to, a device or a folder is refused at once.
    void notRegularFiles_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString pipe = "cannot read pipe: a named pipe (FIFO), not a regular file";
        QTest::newRow("info of a pipe") << QStringList{"info", "pipe"} << pipe;
        QTest::newRow("decode a pipe") << QStringList{"decode", "pipe", "-o", "p.bin"} << pipe;
        QTest::newRow("encode a pipe") << QStringList{"encode", "pipe", "-o", "p.dat"} << pipe;
        // The port given is no radio; the expected message is about the pipe, so the file is
        // judged first.
        QTest::newRow("write a pipe to the radio")
            << QStringList{"write", "pipe", "--port", "/dev/null"} << pipe;
        QTest::newRow("export a pipe") << QStringList{"export-csv", "pipe", "-o", "p.csv"} << pipe;
        QTest::newRow("encode a device") << QStringList{"encode", "/dev/zero", "-o", "p.dat"}
                                         << "cannot read /dev/zero: a device, not a regular file";
        QTest::newRow("info of a folder")
            << QStringList{"info", "."} << "cannot read .: a folder, not a file";
    }
    void notRegularFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Where no named pipe can be made the rows are skipped, not failed, and that includes the
        // device and folder rows.
        if (!makeFifo(path("pipe")))
            QSKIP("no named pipes here");
        const CliRun run = runCli(args, m_dir.path());
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, "zr740uv-cli: " + message + "\n");
        for (const char *name : {"p.bin", "p.dat", "p.csv"})
            QVERIFY(!QFile::exists(path(name)));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("missing -o") << QStringList{"new"};
        QTest::newRow("-o without value") << QStringList{"decode", "a.dat", "-o"};
        QTest::newRow("missing file") << QStringList{"info"};
        QTest::newRow("two files") << QStringList{"info", "a.dat", "b.dat"};
        QTest::newRow("unknown option") << QStringList{"hexdump", "--wide", "a.dat"};
        QTest::newRow("-o twice") << QStringList{"new", "-o", "a.dat", "-o", "b.dat"};
        QTest::newRow("unknown language") << QStringList{"channels", "a.dat", "--lang", "fr"};
        QTest::newRow("--lang on another command") << QStringList{"info", "a.dat", "--lang", "en"};
        // -q is a real switch, as import-csv takes it, but is refused on a command that has no use
        // for it.
        QTest::newRow("--quiet where nothing is reported") << QStringList{"info", "a.dat", "-q"};
        QTest::newRow("switch with a value") << QStringList{"import-csv", "a", "b", "--quiet=1"};
        QTest::newRow("unknown option before the command") << QStringList{"--frob", "info"};
        QTest::newRow("only --") << QStringList{"--"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const CliRun run = runCli(args, m_dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(run.out, QString());
    }
};

// A core application is enough, as the tests only start a console program; no display is needed.
// The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
