#include "app/datafile.h"
#include "image/memoryimage.h"
#include "radioprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

using namespace zr;

class TestCliRadio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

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
        QCOMPARE(opened.image, expectedAfterRead(radioMemory));
    }

    void quietReadAndWrite()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        const QString out = path("quiet.dat");
        CliRun r = runCli({"read", "-q", "--port", radio.path(), "-o", out});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
        QCOMPARE(readDataFile(out, Language::English).image, expectedAfterRead(radioMemory));
        r = runCli({"write", out, "--port", radio.path(), "--quiet"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString());
    }

    void writeLeavesTheCalibration()
    {
        MemoryImage image;
        image.setByte(0x010, 0x99);
        const QString file = path("write.dat");
        QVERIFY(StoreFile(image, file).isEmpty());
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own);
        QVERIFY(radio.isRunning());
        const CliRun r = runCli({"write", "--port", radio.path(), file});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("Writing completed!"));
        const QByteArray after = radio.stop();
        QCOMPARE(after.left(0xFC0), image.bytes().left(0xFC0));
        QCOMPARE(after.mid(0xFC0), own.mid(0xFC0));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<QString>("message");

        const QString retry = "Check Connection. Retry or Cancel?";
        QTest::addRow("read: silent block, no retries")
            << QStringList{"--fault", "silent", "--at-frame", "6"} << false
            << QStringList{"--retries", "0"} << retry;
        QTest::addRow("read: short answer, no retries")
            << QStringList{"--fault", "short", "--at-frame", "40"} << false
            << QStringList{"--retries", "0"} << retry;
        QTest::addRow("read: dead radio, one retry")
            << QStringList{"--fault", "dead", "--at-frame", "30"} << false
            << QStringList{"--retries", "1"} << retry;
        QTest::addRow("write: another model")
            << QStringList{"--model", "QQ123X"} << true << QStringList{} << "Model error!";
        QTest::addRow("write: another model, Chinese")
            << QStringList{"--model", "QQ123X"} << true << QStringList{"--lang", "zh"}
            << "机型错误！";
    }
    void failures()
    {
        QFETCH(QStringList, radioArgs);
        QFETCH(bool, write);
        QFETCH(QStringList, cliArgs);
        QFETCH(QString, message);

        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, radioArgs);
        QVERIFY(radio.isRunning());
        // A file that is already there must survive a failed read.
        const QString file = path("keep.dat");
        QVERIFY(StoreFile(MemoryImage(), file).isEmpty());
        const QByteArray before = readFileBytes(file);

        const QStringList args = write ? QStringList{"write", "--port", radio.path(), file}
                                       : QStringList{"read", "--port", radio.path(), "-o", file};
        const CliRun r = runCli(args + cliArgs);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.trimmed().endsWith("zr740uv-cli: " + message), qPrintable(r.err));
        QCOMPARE(readFileBytes(file), before);
        if (write)
            QCOMPARE(radio.stop(), own); // not one block went across
    }

    void retryCompletesTheRead()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory, {"--fault", "silent", "--at-frame", "32"});
        QVERIFY(radio.isRunning());
        const QString out = path("retried.dat");
        const CliRun r = runCli({"read", "--port", radio.path(), "-o", out});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains("Starting again (1 of 2)"));
        QCOMPARE(readDataFile(out, Language::English).image, expectedAfterRead(radioMemory));
    }

    void portThatCannotOpen()
    {
        const QString out = path("none.dat");
        const CliRun r = runCli({"read", "--port", "/nonexistent/ttyUSB3", "-o", out});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("zr740uv-cli: /nonexistent/ttyUSB3: "), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addRow("read without port") << QStringList{"read", "-o", "x.dat"};
        QTest::addRow("read without output") << QStringList{"read", "--port", "/dev/null"};
        QTest::addRow("write without file") << QStringList{"write", "--port", "/dev/null"};
        QTest::addRow("port twice")
            << QStringList{"read", "--port", "/dev/null", "--port", "/dev/zero", "-o", "x.dat"};
        QTest::addRow("bad retries")
            << QStringList{"read", "--port", "/dev/null", "-o", "x.dat", "--retries", "-1"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QCOMPARE(runCli(args).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliRadio)
#include "tst_cliradio.moc"
