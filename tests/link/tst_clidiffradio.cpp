// zr740uv-cli diff FILE.dat --port DEVICE end to end, with the virtual radio
// on a pseudo-terminal: a radio that differs in one channel and one setting
// is named with exactly those, over cables that hand the bytes over in
// pieces, with an echo and with stray bytes; the calibration block is listed
// apart as not written; neither the radio nor the file changes; a failed
// read is exit 1 with no report, a refused file exit 3 before any read.

#include "app/datafile.h"
#include "comparefixture.h"
#include "image/memoryimage.h"
#include "linecases.h"
#include "radioprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

namespace {

MemoryImage fileImage()
{
    return comparefixture::fileImage();
}

QByteArray radioMemory()
{
    return comparefixture::radioMemory(3);
}

const QString Expected =
    QStringLiteral("channels.3.tx_power: Low -> High  # Channel 3, TX Power\n"
                   "optional_features.squelch: 7 -> 4  # Optional Features, Squelch Level\n"
                   "Differences: 1 channel, 1 other field, 0 bytes no editor shows.\n");

} // namespace

class TestCliDiffRadio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("radio.dat"));
        QCOMPARE(StoreFile(fileImage(), m_file), QString());
    }

    void namesExactlyWhatDiffers_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        QTest::newRow("unpaced") << QStringList{};
        for (const LineCase &c : deliveryCases(false)) {
            if (c.name.contains(QLatin1String(" 1-byte")) ||
                c.name.contains(QLatin1String("64-byte pieces, echo")))
                QTest::newRow(qPrintable(c.name)) << c.radioArgs;
        }
        for (const LineCase &c : strayCases()) {
            if (!c.write && c.name.contains(QLatin1String("middle block")) &&
                !c.name.contains(QLatin1String("echo")))
                QTest::newRow(qPrintable(c.name)) << c.radioArgs;
        }
    }
    void namesExactlyWhatDiffers()
    {
        QFETCH(QStringList, radioArgs);
        RadioProcess radio(radioMemory(), radioArgs);
        QVERIFY(radio.isRunning());
        const QByteArray fileBefore = readFileBytes(m_file);
        const CliRun r = runCli({"diff", m_file, "--port", radio.path()});
        QCOMPARE(r.code, 4);
        QCOMPARE(r.out, Expected);
        QVERIFY2(r.err.contains(QStringLiteral("Reading completed!")), qPrintable(r.err));
        // A comparison writes nothing, neither to the radio nor to the file.
        QCOMPARE(radio.stop(), radioMemory());
        QCOMPARE(readFileBytes(m_file), fileBefore);
    }

    // The calibration block is not written: listed apart.
    void calibrationApart()
    {
        QByteArray memory = radioMemory();
        memory[0xFDD] = char(0x09);
        RadioProcess radio(memory);
        QVERIFY(radio.isRunning());
        CliRun r = runCli({"diff", m_file, "--port", radio.path(), "-q"});
        QCOMPARE(r.code, 4);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[2], QStringLiteral("Not written to the radio (the calibration block):"));
        QVERIFY2(lines[3].startsWith(QStringLiteral("calibration.limit: ")), qPrintable(lines[3]));
        r = runCli({"diff", m_file, "--port", radio.path(), "--bytes", "-q"});
        QCOMPARE(r.code, 4);
        QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts).last(), QStringLiteral("0xFDD: 09 -> FF"));
    }

    void equalRadio()
    {
        RadioProcess radio(fileImage().bytes());
        QVERIFY(radio.isRunning());
        const CliRun r = runCli({"diff", m_file, "--port", radio.path(), "--lang", "zh"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("没有差异。\n"));
    }

    // A read that fails says why and prints no report; a file that is
    // refused is found out before the radio is touched.
    void failures()
    {
        RadioProcess dead(radioMemory(), {"--fault", "dead", "--at-frame", "30"});
        QVERIFY(dead.isRunning());
        CliRun r = runCli({"diff", m_file, "--port", dead.path(), "--retries", "0"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QStringLiteral("zr740uv-cli: ")), qPrintable(r.err));

        RadioProcess radio(radioMemory());
        QVERIFY(radio.isRunning());
        const QString trace = m_dir.filePath(QStringLiteral("refused.trace"));
        QVERIFY(writeFileBytes(m_dir.filePath(QStringLiteral("junk.dat")), "junk"));
        r = runCli({"diff", m_dir.filePath(QStringLiteral("junk.dat")), "--port", radio.path(),
                    "--trace", trace});
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out, QString());
        QVERIFY(!QFile::exists(trace));
        r = runCli({"diff", m_file, "--port", "/nonexistent/tty"});
        QCOMPARE(r.code, 1);
        r = runCli({"diff", m_file, m_file, "--port", radio.path()});
        QCOMPARE(r.code, 2);
        r = runCli({"diff", m_file, "--port", radio.path(), "--retries", "x"});
        QCOMPARE(r.code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliDiffRadio)
#include "tst_clidiffradio.moc"
