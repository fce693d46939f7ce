// Black-box tests of zr740uv-cli export-csv and import-csv.

#include "channels/channelcsv.h"
#include "channels/channelrecord.h"
#include "io/datafile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

namespace {

// A file that cannot be read gives an empty array instead of failing the test here, so it is the
// caller's comparison with known bytes that shows the problem.
QByteArray imageOf(const QString &path)
{
    const OpenResult result = readDataFile(path, Language::English);
    return result.status == OpenResult::Ok ? result.image : QByteArray();
}

} // namespace

// The slots share one temporary directory, and Qt Test runs them in the order of declaration. Most
// create a data file with the tool's own `new` or with StoreFile, run the tool on it through
// runCli, then check exit code, messages and the bytes read back. Files stay there between slots,
// so a slot that reuses a name such as q.dat or open.csv writes it afresh before relying on its
// content. The exit codes expected are 0 for full success, 1 for an import with skipped rows, 2
// for bad usage and 3 for a refused file.
class TestCliCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // When initTestCase fails, Qt Test runs none of the test functions, so none of them has to
    // check the directory again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void exportThenImport()
    {
        // The round trip at the end compares whole images, so it relies on a default MemoryImage
        // holding the same bytes as a file made by `new`.
        MemoryImage image;
        ChannelTexts t = newChannelTexts(QStringLiteral("145.50000"), Language::English);
        // Transmitting on 144.9 while receiving on 145.5 is a shift of -0.6 MHz, which the export
        // must split into the duplex sign "-" and the offset 0.600000.
        t[ColTxFreq] = QStringLiteral("144.90000");
        t[ColEncode] = QStringLiteral("88.5");
        // The name is padded with spaces to six characters; the exported row is expected to hold
        // it without the padding.
        t[ColName] = QStringLiteral("RPT1  ");
        EncodeChannel(image, RecordKind::Memory, 1, t, Language::English);
        // Channel 77 keeps the defaults for a new channel, so its row covers the blank cases: no
        // name, no duplex sign, a zero offset and no tone.
        EncodeChannel(image, RecordKind::Memory, 77,
                      newChannelTexts(QStringLiteral("440.00625"), Language::English),
                      Language::English);
        // StoreFile returns a message, and an empty one means that the file was written.
        QCOMPARE(StoreFile(image, path("a.dat")), QString());

        CliRun run = runCli({"export-csv", path("a.dat"), "-o", path("a.csv")});
        QCOMPARE(run.code, 0);
        const QByteArray csv = readFileBytes(path("a.csv"));
        // The leading line break ties the match to the start of a row, so "1," cannot match the
        // tail of some other number. It also fixes CR LF as the line end of the export.
        QVERIFY(csv.contains("\r\n1,RPT1,145.500000,-,0.600000,Tone,88.5,"));
        QVERIFY(csv.contains("\r\n77,,440.006250,,0.000000,,"));

        run = runCli({"export-csv", path("a.dat"), "-o", "-"});
        QCOMPARE(run.code, 0);
        // The raw output bytes are compared, so a line end changed on the way to standard output
        // would fail here.
        QCOMPARE(run.outBytes, csv);

        QCOMPARE(runCli({"new", "-o", path("b.dat")}).code, 0);
        run = runCli({"import-csv", path("a.csv"), path("b.dat")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(run.out.contains("Imported 2 of 2 channels"));
        // Comparing the whole image, not just the two channels, also shows that the import left
        // everything else as `new` wrote it.
        QCOMPARE(imageOf(path("b.dat")).toHex(), image.bytes().toHex());

        // One row is counted in the singular.
        QVERIFY(writeFileBytes(path("one.csv"), "Location,Frequency\n3,146.0\n"));
        run = runCli({"import-csv", path("one.csv"), path("b.dat")});
        QCOMPARE(run.code, 0);
        // The word "into" is part of the match because "Imported 1 of 1 channel" alone would also
        // be found in a text that says "channels".
        QVERIFY2(run.out.contains("Imported 1 of 1 channel into"), qPrintable(run.out));
    }

    // Bad rows are reported by line and skipped; the rest is written; exit code 1.
    void badRowsSkipped()
    {
        QCOMPARE(runCli({"new", "-o", path("c.dat")}).code, 0);
        QVERIFY(writeFileBytes(path("c.csv"), "Location;Frequency;Tone;rToneFreq\n"
                                              "1;145,5;;\n"
                                              "2;300;;\n"
                                              "3;146;Tone;400\n"));
        const CliRun run = runCli({"import-csv", path("c.csv"), path("c.dat")});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("c.csv: line 3: frequency 300 MHz is outside the bands"),
                 qPrintable(run.err));
        QVERIFY(run.err.contains("c.csv: line 4: tone '400' is not a CTCSS tone"));
        QVERIFY(run.out.contains("Imported 1 of 3 channels"));

        // Quiet: no summary; the skipped rows are still named.
        QCOMPARE(runCli({"new", "-o", path("q.dat")}).code, 0);
        const CliRun quiet = runCli({"import-csv", "--quiet", path("c.csv"), path("q.dat")});
        QCOMPARE(quiet.code, 1);
        QCOMPARE(quiet.out, QString());
        QVERIFY(quiet.err.contains("c.csv: line 3: frequency 300 MHz"));
        // --quiet may change only what is printed, so the same list imported into another new file
        // must give the same image.
        QCOMPARE(imageOf(path("q.dat")), imageOf(path("c.dat")));
        MemoryImage image;
        image.replace(imageOf(path("c.dat")));
        // The map has one bit for each channel, lowest bit first. 0x01 means that channel 1 is in
        // use and that the skipped rows for 2 and 3 left their bits clear.
        QCOMPARE(image.byte(Region::InUseMap), 0x01);
        // The receive frequency is stored as decimal digits, two to a byte with the highest first,
        // so 145.50000 becomes 14 55 00 00.
        QCOMPARE(image.read(0, 4).toHex(' '), QByteArray("14 55 00 00"));
    }

    // --from and --free-only place the rows; a list counted from 0 is
    // shifted by one with a note; a replaced channel is the priority channel
    // no more.
    void placement_data()
    {
        // The column names and types here must match the QFETCH lines in placement(), as Qt Test
        // looks them up by name while the test runs.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("used"); // programmed channels afterwards
        QTest::addColumn<QString>("home");    // the channel now named HOME, or ""
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        // Of the three locations only 3 is taken beforehand, so a plain import replaces one
        // channel and fills 2 and 9. Channel 4 is in no row and must survive.
        const QString list = "Location,Name,Frequency\n2,AAA,146.0\n3,BBB,146.1\n9,CCC,146.2\n";
        const QString fromZero = "Location,Name,Frequency\n0,AAA,146.0\n1,BBB,146.1\n";
        // The data file: 3 is HOME, the priority channel; 4 is programmed.
        QTest::newRow("at the numbers")
            << QStringList{} << list << QList<int>{2, 3, 4, 9} << "" << 0xFF << 0
            << QStringList{"Imported 3 of 3 channels into", "(1 replacing a programmed channel)"};
        // The row for channel 3 is refused, so HOME stays and so does the priority byte. One
        // skipped row is enough for exit code 1.
        QTest::newRow("free only")
            << QStringList{"--free-only"} << list << QList<int>{2, 3, 4, 9} << "3" << 2 << 1
            << QStringList{"line 3: channel 3 is programmed (free "
                           "channels only), row skipped",
                           "Imported 2 of 3 channels"};
        // With --from the Location column no longer decides the place: the rows go to 3, 4 and 5
        // in turn, which overwrites both programmed channels.
        QTest::newRow("from 3") << QStringList{"--from", "3"} << list << QList<int>{3, 4, 5} << ""
                                << 0xFF << 0 << QStringList{"(2 replacing programmed channels)"};
        // Together the options look for free channels from 3 upwards: 3 and 4 are passed over and
        // the rows land in 5, 6 and 7. No row is lost, so the exit code is 0. The option is also
        // written here in its "--from=3" form.
        QTest::newRow("from 3, free only")
            << QStringList{"--from=3", "--free-only"} << list << QList<int>{3, 4, 5, 6, 7} << "3"
            << 2 << 0 << QStringList{"Imported 3 of 3 channels"};
        // Locations 0 and 1 become channels 1 and 2. Without the shift the second row would land
        // in channel 1 and the first would have no channel to go to.
        QTest::newRow("counted from 0")
            << QStringList{} << fromZero << QList<int>{1, 2, 3, 4} << "3" << 2 << 0
            << QStringList{"the list counts its channels from 0: each is taken one higher"};
    }
    void placement()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, list);
        QFETCH(QList<int>, used);
        QFETCH(QString, home);
        QFETCH(int, priority);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        MemoryImage image;
        ChannelTexts t = newChannelTexts(QStringLiteral("145.50000"), Language::English);
        t[ColName] = QStringLiteral("HOME  ");
        EncodeChannel(image, RecordKind::Memory, 3, t, Language::English);
        EncodeChannel(image, RecordKind::Memory, 4,
                      newChannelTexts(QStringLiteral("145.60000"), Language::English),
                      Language::English);
        // The byte at 0xC6D holds the priority channel counted from 0, so 2 stands for channel 3.
        // The rows expect 0xFF once that channel has been replaced.
        image.setByte(0xC6D, 2);
        QCOMPARE(StoreFile(image, path("p.dat")), QString());
        QVERIFY(writeFileBytes(path("p.csv"), list.toUtf8()));

        const CliRun run =
            runCli(QStringList{"import-csv", path("p.csv"), path("p.dat")} + options);
        QCOMPARE(run.code, code);
        // Both streams are searched together, because the summary goes to standard output and the
        // skipped rows to standard error.
        for (const QString &m : messages)
            QVERIFY2((run.out + run.err).contains(m), qPrintable(run.out + run.err));
        // From here on the object holds the file as the tool left it, no longer the image prepared
        // above.
        image.replace(imageOf(path("p.dat")));
        QList<int> programmed;
        for (int n = 1; n <= 128; ++n)
            if (image.byte(Region::InUseMap + (n - 1) / 8) & (1 << ((n - 1) % 8)))
                programmed << n;
        QCOMPARE(programmed, used);
        QCOMPARE(int(image.byte(0xC6D)), priority);
        // Names lie 8 bytes apart from 0x800, so channel 3 has its name at 0x810. Only the four
        // letters are compared, not the padding. Rows with an empty `home` skip this check.
        if (!home.isEmpty())
            QCOMPARE(image.read(0x800 + 8 * (home.toInt() - 1), 4), QByteArray("HOME"));
    }

    void badPlacementOptions()
    {
        QCOMPARE(runCli({"new", "-o", path("q.dat")}).code, 0);
        QVERIFY(writeFileBytes(path("q.csv"), "Location,Frequency\n1,145\n"));
        // 0 and 129 lie just outside the channel range 1 to 128, and "x" is no number. All three
        // count as bad usage, not as a bad list.
        for (const char *from : {"0", "129", "x"})
            QCOMPARE(runCli({"import-csv", path("q.csv"), path("q.dat"), "--from", from}).code, 2);
        // --free-only is a plain switch, so giving it a value is bad usage too.
        QCOMPARE(runCli({"import-csv", path("q.csv"), path("q.dat"), "--free-only=1"}).code, 2);
    }

    // A stray quote in a comment and CR-only line ends are read as the
    // common CSV readers read them; a list of no rows is refused, not
    // reported as an import that took nothing.
    void quotesLineEndsAndEmptyLists()
    {
        QCOMPARE(runCli({"new", "-o", path("s.dat")}).code, 0);
        // If the quote after 5 opened a quoted field, the rows for 2, 3 and 4 would be swallowed
        // by the comment. The count of 4 of 4 shows that it is read as an ordinary character.
        QVERIFY(writeFileBytes(path("stray.csv"), "Location,Frequency,Comment\n"
                                                  "1,145,mag mount 5\" whip\n2,146,\n3,147,\n"
                                                  "4,148,\n"));
        CliRun run = runCli({"import-csv", path("stray.csv"), path("s.dat")});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains("Imported 4 of 4 channels"), qPrintable(run.out));
        QVERIFY(writeFileBytes(path("cr.csv"), "Location,Frequency\r5,145\r6,146\r"));
        run = runCli({"import-csv", path("cr.csv"), path("s.dat")});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains("Imported 2 of 2 channels"), qPrintable(run.out));
        // Taken after the two good imports, so that one comparison at the end covers both refused
        // lists below.
        const QByteArray before = readFileBytes(path("s.dat"));
        QVERIFY(writeFileBytes(path("none.csv"), "Location,Frequency\n"));
        run = runCli({"import-csv", path("none.csv"), path("s.dat")});
        QCOMPARE(run.code, 3);
        QVERIFY2(run.err.contains("the list has no channel rows after its header line"),
                 qPrintable(run.err));
        QVERIFY(writeFileBytes(path("open.csv"), "Location,Frequency,Comment\n1,145,\"x\n"));
        run = runCli({"import-csv", path("open.csv"), path("s.dat")});
        QCOMPARE(run.code, 3);
        // The line named is the one where the quote opens, not the end of the list where the lack
        // of a closing quote is noticed.
        QVERIFY2(run.err.contains("line 2: a quoted field opens here and is never closed"),
                 qPrintable(run.err));
        QCOMPARE(readFileBytes(path("s.dat")), before);
    }

    // An unusable list or data file changes nothing.
    void refused()
    {
        QCOMPARE(runCli({"new", "-o", path("d.dat")}).code, 0);
        const QByteArray before = readFileBytes(path("d.dat"));
        // Without a Location column no row can be placed, so the list is refused as a whole with
        // code 3 instead of being skipped row by row with code 1.
        QVERIFY(writeFileBytes(path("d.csv"), "Name,Frequency\nA,145\n"));
        CliRun run = runCli({"import-csv", path("d.csv"), path("d.dat")});
        QCOMPARE(run.code, 3);
        QVERIFY(run.err.contains("the header line has no Location column"));
        QCOMPARE(readFileBytes(path("d.dat")), before);

        QVERIFY(writeFileBytes(path("e.csv"), "Location,Frequency\n1,145\n"));
        run = runCli({"import-csv", path("e.csv"), path("missing.dat")});
        QCOMPARE(run.code, 3);
        // An import works on an existing data file; a wrong path must not leave a new file behind.
        QVERIFY(!QFile::exists(path("missing.dat")));
        run = runCli({"import-csv", path("missing.csv"), path("d.dat")});
        QCOMPARE(run.code, 3);
        // Export has to be told where to write, and import which data file to change. Leaving
        // either out is bad usage.
        QCOMPARE(runCli({"import-csv", path("e.csv")}).code, 2);
        QCOMPARE(runCli({"export-csv", path("d.dat")}).code, 2);
    }

    // The rows that once crashed the tool: every one is skipped with its
    // reason, the good row is taken.
    void absurdOffsets()
    {
        QCOMPARE(runCli({"new", "-o", path("f.dat")}).code, 0);
        // The offsets are valid numbers but far too large to be frequencies. They come with
        // different duplex values, and the normal row at the end shows that reading goes on after
        // them.
        QVERIFY(writeFileBytes(path("f.csv"), "Location,Frequency,Duplex,Offset\n"
                                              "1,146.52,split,1e14\n"
                                              "2,146.52,+,1e14\n"
                                              "3,146.52,-,1e300\n"
                                              "4,146.52,-,0.6\n"));
        const CliRun run = runCli({"import-csv", path("f.csv"), path("f.dat")});
        QCOMPARE(run.code, 1);
        // The whole of standard error is compared, which fixes the order of the messages and rules
        // out extra ones.
        QCOMPARE(run.err, path("f.csv") +
                              ": line 2: Offset '1e14' is beyond any radio frequency "
                              "(10 GHz), row skipped\n" +
                              path("f.csv") +
                              ": line 3: Offset '1e14' is beyond any radio "
                              "frequency (10 GHz), row skipped\n" +
                              path("f.csv") +
                              ": line 4: Offset '1e300' is beyond any radio "
                              "frequency (10 GHz), row skipped\n");
        QVERIFY(run.out.contains("Imported 1 of 4 channels"));
        MemoryImage image;
        image.replace(imageOf(path("f.dat")));
        // 0x08 is bit 3, so channel 4 alone is in use.
        QCOMPARE(image.byte(Region::InUseMap), 0x08);
    }

    // The tool prints every skipped row, each reason shortened, and every name
    // that was changed; no control character reaches the terminal.
    void everyRowReported()
    {
        QCOMPARE(runCli({"new", "-o", path("g.dat")}).code, 0);
        QByteArray csv = "Location,Name,Frequency,Mode\n1,MVHF K01,145,\n";
        for (int i = 0; i < 30; ++i)
            csv += "2,,145,\x1b[31m" + QByteArray(1000, 'A') + "\n";
        QVERIFY(writeFileBytes(path("g.csv"), csv));
        const CliRun run = runCli({"import-csv", path("g.csv"), path("g.dat")});
        QCOMPARE(run.code, 1);
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        // 30 skipped rows and one changed name make 31 lines.
        QCOMPARE(lines.size(), 31);
        // The quoted text is cut after 40 characters of the input: one ESC, the four of "[31m" and
        // 35 times A. The ESC is then printed as visible text.
        QCOMPARE(lines[0], path("g.csv") + ": line 3: mode '\\x1b[31m" + QString(35, 'A') +
                               "...' is not FM or NFM, row skipped");
        QCOMPARE(lines[30], path("g.csv") + ": line 2: name 'MVHF K01' stored as 'MVHF K'");
        QVERIFY(!run.err.contains(QChar(0x1b)));
        QVERIFY(run.out.contains("Imported 1 of 31 channels"));
    }

    void listFromStandardInput()
    {
        QCOMPARE(runCli({"new", "-o", path("h.dat")}).code, 0);
        // The last argument describes standard input: either the bytes themselves or the name of a
        // file to read, here the bytes.
        CliRun run = runCli({"import-csv", "-", path("h.dat")}, QString(),
                            {"Location,Frequency\n9,145.5\n10,1e14\n", QString()});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QStringLiteral("standard input: line 3: Frequency '1e14' is beyond any "
                                         "radio frequency (10 GHz), row skipped\n"));
        MemoryImage image;
        image.replace(imageOf(path("h.dat")));
        // The second byte of the map starts at channel 9. The value 0x01 also shows that the
        // skipped row left channel 10 free.
        QCOMPARE(image.byte(Region::InUseMap + 1), 0x01);

        // The data file cannot be standard output: it is replaced in place.
        run = runCli({"import-csv", path("e.csv"), "-"});
        QCOMPARE(run.code, 2);
    }

    // Lists the tool must not take at all: the data file stays as it was.
    void listsStopped_data()
    {
        QTest::addColumn<QString>("csv");   // a file name, or "-" for the input below
        QTest::addColumn<QString>("input"); // file of standard input
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed")
            << "open.csv" << QString()
            << ": line 3: a row of more than 64 KiB (a quote that is never closed?); nothing "
               "was imported\n";
        // The stream has no line end and no end at all. Only the limit on the length of a row can
        // stop the reading.
        QTest::newRow("endless zeros on standard input")
            << "-"
            << "/dev/zero"
            << "standard input: line 1: a row of more than 64 KiB (a quote that is never "
               "closed?); nothing was imported\n";
        // Blank lines never reach the row limit, so this input needs the limit on the whole list:
        // 17 MiB of line ends against 16 MiB allowed.
        QTest::newRow("16 MiB of blank lines")
            << "blank.csv" << QString()
            << ": the list is larger than 16 MiB; nothing was imported\n";
        // Nobody writes to this pipe, so a tool that simply opened it for reading would hang
        // instead of failing.
        QTest::newRow("named pipe")
            << "pipe.csv" << QString() << "a named pipe (FIFO), not a regular file\n";
#if !defined(Q_OS_WIN)
        QTest::newRow("device") << "/dev/zero" << QString()
                                << "cannot read /dev/zero: a device, not a regular file\n";
#endif
    }
    void listsStopped()
    {
        QFETCH(QString, csv);
        QFETCH(QString, input);
        QFETCH(QString, message);
        // Both lists are written again for every data row, so that any row can also be run by
        // itself.
        QVERIFY(writeFileBytes(path("open.csv"), "Location,Frequency,Comment\n1,145,\n2,146,\"" +
                                                     QByteArray(70000, 'x') + "\n"));
        QVERIFY(writeFileBytes(path("blank.csv"),
                               "Location,Frequency\n1,145\n" + QByteArray(17 << 20, '\n')));
        if (csv == QLatin1String("pipe.csv") && !makeFifo(path("pipe.csv")))
            QSKIP("no named pipes here");
        QCOMPARE(runCli({"new", "-o", path("i.dat")}).code, 0);
        const QByteArray before = readFileBytes(path("i.dat"));
        // "-" and absolute paths go to the tool unchanged; QTemporaryDir::filePath accepts only
        // relative names.
        const QString csvPath = csv.startsWith('/') || csv == "-" ? csv : path(csv);
        const CliRun run =
            runCli({"import-csv", csvPath, path("i.dat")}, QString(), {QByteArray(), input});
        QCOMPARE(run.code, 3);
        // Only the end is compared, because the start of the message can contain the path of the
        // temporary directory.
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(readFileBytes(path("i.dat")), before);
    }

    void exportToStandardOutputFromStandardInput()
    {
        MemoryImage image;
        EncodeChannel(image, RecordKind::Memory, 5,
                      newChannelTexts(QStringLiteral("146.52000"), Language::English),
                      Language::English);
        const CliRun run =
            runCli({"export-csv", "-", "-o", "-"}, QString(), {encodeDataFile(image), QString()});
        QCOMPARE(run.code, 0);
        // The expected bytes come from the export function itself, so this checks the way through
        // the two streams. The format is pinned by the literal rows in exportThenImport().
        QCOMPARE(run.outBytes, exportChannelsCsv(image));
    }
};

// This main creates a QCoreApplication, so the tests run without a display. The moc file has to be
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCliCsv)
#include "tst_clicsv.moc"
