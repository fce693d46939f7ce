// Black-box tests of zr740uv-cli export-yaml and import-yaml.

#include "channels/channelrecord.h"
#include "io/datafile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

namespace {

// Any status other than Ok comes back as an empty array, so a refused file cannot pass for a real
// image in a comparison with one.
QByteArray imageOf(const QString &path)
{
    const OpenResult result = readDataFile(path, Language::English);
    return result.status == OpenResult::Ok ? result.image : QByteArray();
}

// zr740uv-cli with a file as its standard input.
CliRun runCliWithInput(const QStringList &args, const QString &inputFile)
{
    QProcess process;
    process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
    CliRun run;
    // After 30 seconds the child is killed and waited for, so that it has ended before its
    // QProcess is destroyed. The CliRun is then returned as constructed, with no output collected.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() is not meaningful after a crash, so a crash is reported as -1, which differs from
    // the codes 0, 2 and 3 that the tests expect.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = consoleText(process.readAllStandardOutput());
    run.err = consoleText(process.readAllStandardError());
    return run;
}

const QByteArray Header = "format: zr740-radio-text\nversion: 1\n";

} // namespace

// Qt Test runs the slots in declaration order, and they share the files in m_dir: initTestCase()
// writes radio.dat, and the export test makes radio.yaml from it. Later slots compare against
// radio.dat or copy it, so it must keep its contents; an import that is meant to succeed goes to
// another file.
class TestCliYaml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Later checks look for these two marks: channel 3 in the exported text, and 0x12 at 0xC46
        // as a byte that a partial import must leave alone.
        MemoryImage image;
        ChannelTexts t = newChannelTexts(QStringLiteral("439.91250"), Language::English);
        t[ColEncode] = QStringLiteral("88.5");
        EncodeChannel(image, RecordKind::Memory, 3, t, Language::English);
        image.setByte(0xC46, 0x12);
        QCOMPARE(StoreFile(image, path("radio.dat")), QString());
    }

    void exportThenImportGivesTheSameImage()
    {
        CliRun run = runCli({"export-yaml", path("radio.dat"), "-o", path("radio.yaml")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        const QByteArray text = readFileBytes(path("radio.yaml"));
        QVERIFY(text.startsWith("# ZR740 UV radio memory as text."));
        QVERIFY(text.contains("\nformat: zr740-radio-text\nversion: 1\n"));
        // The one frequency given to newChannelTexts() comes out as both rx and tx. Only the
        // encode column was set by hand, so decode still reads None.
        QVERIFY(text.contains("  3:\n    rx: 439.91250\n    tx: 439.91250\n    decode: \"None\"\n"
                              "    encode: 88.5\n"));
        // "-o -" and no -o at all write to standard output.
        QCOMPARE(runCli({"export-yaml", path("radio.dat"), "-o", "-"}).out.toUtf8(), text);
        QCOMPARE(runCli({"export-yaml", path("radio.dat")}).out.toUtf8(), text);

        // A data file that does not exist yet is made from the default image.
        run = runCli({"import-yaml", path("radio.yaml"), path("copy.dat")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        // The decoded images are compared rather than the stored bytes, so this holds whatever way
        // the files happen to be packed.
        QCOMPARE(imageOf(path("copy.dat")), imageOf(path("radio.dat")));
        QVERIFY(run.out.startsWith(QStringLiteral("Imported ")));
        run = runCli({"import-yaml", "--quiet", path("radio.yaml"), path("copy.dat")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, QString());
        // Again onto the same file: nothing changes.
        run = runCli({"import-yaml", path("radio.yaml"), path("copy.dat")});
        // The counts are of real differences, not of entries read: copy.dat already holds
        // everything the text says, so both are 0.
        QCOMPARE(run.out, QStringLiteral("Imported %1 into %2: 0 fields and 0 channels changed\n")
                              .arg(path("radio.yaml"), path("copy.dat")));
    }

    void importFromStandardInput()
    {
        QVERIFY(writeFileBytes(path("part.yaml"), Header + "channels:\n  3: free\n"
                                                           "embedded_message:\n  text: \"HI\"\n"));
        // The import rewrites its target, so it gets a copy and radio.dat stays as later tests
        // need it. QFile::copy() does not overwrite and returns false if the target exists.
        QVERIFY(QFile::copy(path("radio.dat"), path("stdin.dat")));
        const CliRun run =
            runCliWithInput({"import-yaml", "-", path("stdin.dat")}, path("part.yaml"));
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out,
                 QStringLiteral("Imported standard input into %1: 1 field and 1 channel changed\n")
                     .arg(path("stdin.dat")));
        const QByteArray image = imageOf(path("stdin.dat"));
        QCOMPARE(image.mid(0xC50, 3), QByteArray("HI\xFF"));
        // A channel record takes 16 bytes, so channel 3 starts at (3 - 1) * 16 = 0x20. Freeing it
        // fills the whole record with 0xFF.
        QCOMPARE(image.mid(0x020, 16), QByteArray(16, char(0xFF)));
        // The text does not mention this byte, so it must still have its value from
        // initTestCase().
        QCOMPARE(quint8(image.at(0xC46)), quint8(0x12));
    }

    // A refused text leaves the data file byte for byte as it was.
    void refusedTextsWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("list entry")
            << Header + "channels:\n  12:\n    rx: 145.00000\n    tx_power: Hgh\n"
            << "bad.yaml:6:15: channels.12.tx_power: 'Hgh' is not one of Low, High\n";
        QTest::newRow("not YAML") << Header + "dtmf: {\n"
                                  << "bad.yaml:4:1: not YAML: end of map flow not found\n";
        QTest::newRow("not a radio text")
            << QByteArray("- 1\n- 2\n")
            << "bad.yaml: this is not a radio text: its first keys must be 'format: "
               "zr740-radio-text' and 'version: 1'\n";
    }
    void refusedTextsWriteNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QVERIFY(writeFileBytes(path("bad.yaml"), text));
        const QByteArray before = readFileBytes(path("radio.dat"));
        // The text is named relative to the folder given to runCli(), which is why the expected
        // messages begin with a bare bad.yaml while the data file appears with its full path.
        const CliRun run = runCli({"import-yaml", "bad.yaml", path("radio.dat")}, m_dir.path());
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err,
                 message +
                     QStringLiteral("zr740uv-cli: nothing written to %1\n").arg(path("radio.dat")));
        QCOMPARE(readFileBytes(path("radio.dat")), before);
        QVERIFY(run.out.isEmpty());
    }

    void filesThatAreRefused()
    {
        const QByteArray before = readFileBytes(path("radio.dat"));
        CliRun run = runCli({"import-yaml", m_dir.path(), path("radio.dat")});
        QCOMPARE(run.code, 3);
        QCOMPARE(run.err, QStringLiteral("zr740uv-cli: cannot read %1: a folder, not a file\n")
                              .arg(m_dir.path()));
        QFile big(path("big.yaml"));
        // resize() gives the file its 2 MiB length without any content being written; the message
        // checked below shows that the length is what gets it refused.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(2 * 1024 * 1024));
        big.close();
        run = runCli({"import-yaml", path("big.yaml"), path("radio.dat")});
        QCOMPARE(run.code, 3);
        QVERIFY(run.err.contains(QStringLiteral("is too large for a radio text")));
        run = runCli({"import-yaml", path("none.yaml"), path("radio.dat")});
        QCOMPARE(run.code, 3);
        QCOMPARE(readFileBytes(path("radio.dat")), before);
        // A data file that is not one.
        QVERIFY(writeFileBytes(path("junk.dat"), "junk"));
        // This text has the required first keys, so exit code 3 is not due to a missing header but
        // to junk.dat.
        QVERIFY(writeFileBytes(path("ok.yaml"), Header));
        run = runCli({"import-yaml", path("ok.yaml"), path("junk.dat")});
        QCOMPARE(run.code, 3);
        QCOMPARE(readFileBytes(path("junk.dat")), QByteArray("junk"));
        run = runCli({"export-yaml", path("junk.dat")});
        QCOMPARE(run.code, 3);
    }

    void usage()
    {
        // Exit code 2 stands for a wrong command line, as opposed to 3 for a file that was
        // refused. A dash is accepted as the text to import but not as the data file to write.
        QCOMPARE(runCli({"import-yaml", path("radio.yaml"), "-"}).code, 2);
        QCOMPARE(runCli({"import-yaml", path("radio.yaml")}).code, 2);
        QCOMPARE(runCli({"export-yaml"}).code, 2);
        QCOMPARE(runCli({"export-yaml", path("radio.dat"), "--frob"}).code, 2);
        const CliRun help = runCli({"--help"});
        QVERIFY(help.out.contains(QStringLiteral("export-yaml FILE.dat [-o TEXT.yaml]")));
        QVERIFY(help.out.contains(QStringLiteral("import-yaml TEXT.yaml FILE.dat")));
    }
};

QTEST_GUILESS_MAIN(TestCliYaml)
#include "tst_cliyaml.moc"
