// Black-box tests of zr740uv-cli export-csv and import-csv.

#include "app/datafile.h"
#include "channels/channelrecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

namespace {

QByteArray imageOf(const QString &path)
{
    const OpenResult result = readDataFile(path, Language::English);
    return result.status == OpenResult::Ok ? result.image : QByteArray();
}

} // namespace

class TestCliCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void exportThenImport()
    {
        MemoryImage image;
        ChannelTexts t = newChannelTexts(QStringLiteral("145.50000"), Language::English);
        t[ColTxFreq] = QStringLiteral("144.90000");
        t[ColEncode] = QStringLiteral("88.5");
        t[ColName] = QStringLiteral("RPT1  ");
        EncodeChannel(image, RecordKind::Memory, 1, t, Language::English);
        EncodeChannel(image, RecordKind::Memory, 77,
                      newChannelTexts(QStringLiteral("440.00625"), Language::English),
                      Language::English);
        QCOMPARE(StoreFile(image, path("a.dat")), QString());

        CliRun run = runCli({"export-csv", path("a.dat"), "-o", path("a.csv")});
        QCOMPARE(run.code, 0);
        const QByteArray csv = readFileBytes(path("a.csv"));
        QVERIFY(csv.contains("\r\n1,RPT1,145.500000,-,0.600000,Tone,88.5,"));
        QVERIFY(csv.contains("\r\n77,,440.006250,,0.000000,,"));

        run = runCli({"export-csv", path("a.dat"), "-o", "-"});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out.toUtf8(), csv);

        QCOMPARE(runCli({"new", "-o", path("b.dat")}).code, 0);
        run = runCli({"import-csv", path("a.csv"), path("b.dat")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(run.out.contains("Imported 2 of 2 channels"));
        QCOMPARE(imageOf(path("b.dat")).toHex(), image.bytes().toHex());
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
        QCOMPARE(imageOf(path("q.dat")), imageOf(path("c.dat")));
        MemoryImage image;
        image.replace(imageOf(path("c.dat")));
        QCOMPARE(image.byte(Region::InUseMap), 0x01);
        QCOMPARE(image.read(0, 4).toHex(' '), QByteArray("14 55 00 00"));
    }

    // An unusable list or data file changes nothing.
    void refused()
    {
        QCOMPARE(runCli({"new", "-o", path("d.dat")}).code, 0);
        const QByteArray before = readFileBytes(path("d.dat"));
        QVERIFY(writeFileBytes(path("d.csv"), "Name,Frequency\nA,145\n"));
        CliRun run = runCli({"import-csv", path("d.csv"), path("d.dat")});
        QCOMPARE(run.code, 3);
        QVERIFY(run.err.contains("the header line has no Location column"));
        QCOMPARE(readFileBytes(path("d.dat")), before);

        QVERIFY(writeFileBytes(path("e.csv"), "Location,Frequency\n1,145\n"));
        run = runCli({"import-csv", path("e.csv"), path("missing.dat")});
        QCOMPARE(run.code, 3);
        QVERIFY(!QFile::exists(path("missing.dat")));
        run = runCli({"import-csv", path("missing.csv"), path("d.dat")});
        QCOMPARE(run.code, 3);
        QCOMPARE(runCli({"import-csv", path("e.csv")}).code, 2);
        QCOMPARE(runCli({"export-csv", path("d.dat")}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliCsv)
#include "tst_clicsv.moc"
