// zr740uv-cli diff FILE.dat --port DEVICE end to end, with the virtual radio
// on a pseudo-terminal: a radio that differs in one channel and one setting
// is named with exactly those, over cables that hand the bytes over in
// pieces, with an echo and with stray bytes; the calibration block is listed
// apart as not written (exit 4 only when a write would change the radio,
// its tone tables included); neither the radio nor the file changes; a failed
// read is exit 1 with no report, a refused file exit 3 before any read.

#include "comparefixture.h"
#include "image/memoryimage.h"
#include "io/datafile.h"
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
        for (const LineCase &c : deliveryCases(false) + strayCases())
            QTest::newRow(qPrintable(c.name)) << c.radioArgs;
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

    // Exit 4 exactly when writing the file would change the radio: the
    // radio's own tone tables count (a write sends the file's over them),
    // the calibration block (which a write does not send) does not, and is
    // listed apart all the same.
    void exitSaysWhetherAWriteWouldChange_data()
    {
        QTest::addColumn<QList<int>>("changed"); // radio bytes that differ from the file
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("lastLine");
        const QString heading = QStringLiteral("Not written to the radio (the calibration block):");
        QTest::addRow("the calibration block only") << QList<int>{0xFDD} << false << 0 << heading;
        QTest::addRow("the calibration block only, bytes")
            << QList<int>{0xFDD} << true << 0 << "0xFDD: 09 -> FF";
        QTest::addRow("a tone table") << QList<int>{0xEA1} << false << 4 << QString();
        QTest::addRow("a tone table, bytes") << QList<int>{0xEA1} << true << 4 << QString();
        QTest::addRow("a tone table and the calibration block")
            << QList<int>{0xF20, 0xFDD} << false << 4 << QString();
    }
    void exitSaysWhetherAWriteWouldChange()
    {
        QFETCH(QList<int>, changed);
        QFETCH(bool, bytes);
        QFETCH(int, code);
        QFETCH(QString, lastLine);
        QByteArray memory = fileImage().bytes();
        for (int address : changed)
            memory[address] = char(0x09);
        RadioProcess radio(memory);
        QVERIFY(radio.isRunning());
        QStringList args{"diff", m_file, "--port", radio.path(), "-q"};
        if (bytes)
            args << "--bytes";
        const CliRun r = runCli(args);
        QCOMPARE(r.code, code);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        QVERIFY2(!lines.contains(QStringLiteral("No differences.")), qPrintable(r.out));
        if (code == 0) {
            QCOMPARE(lines.first(),
                     QStringLiteral("Not written to the radio (the calibration block):"));
            if (bytes)
                QCOMPARE(lines.last(), lastLine);
        } else {
            // The write range's difference comes first, at the tone table.
            QVERIFY2(
                lines.first().contains(bytes ? QStringLiteral("0xEA1") : QStringLiteral("0xEA")) ||
                    lines.first().contains(QStringLiteral("0xF2")),
                qPrintable(r.out));
        }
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
