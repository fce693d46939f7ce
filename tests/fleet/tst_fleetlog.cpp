/*
 * Checks the CSV log of a fleet write against real files in a temporary folder. One test records
 * an entry through two log objects opened in turn on the same path and compares the whole file
 * byte by byte; the other opens paths that cannot become a log file.
 */
#include "fleet/fleetlog.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zr;
using namespace zr::fleet;

class TestFleetLog : public QObject
{
    Q_OBJECT

private slots:
    void linesAddUpAcrossBatches()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("fleet-log.csv");
        FleetLogEntry entry;
        entry.time = QDateTime(QDate(2026, 12, 21), QTime(16, 30, 5), Qt::UTC);
        entry.radio.port = "/dev/pts/3";
        entry.radio[IdentityField::DtmfId] = "101";
        // The comma in this value forces quotes around its cell in the expected text.
        entry.radio[IdentityField::PowerOnMessage] = "CAR, 1";
        entry.result = "done";
        entry.verify = "verified";
        {
            // The inner scope closes the first log before the second opens the same path, so the
            // second has to append and must not repeat the heading.
            FleetLog log(path);
            QVERIFY(log.isOpen());
            QVERIFY(log.record(entry));
        }
        {
            FleetLog log(path); // a second batch adds to the same file
            entry.radio.port = "/dev/pts/4";
            entry.result = "failed: no answer";
            entry.verify = "";
            QVERIFY(log.record(entry));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 QByteArray("time,port,dtmf_id,fivetone_id,msk_id,bot,eot,power_on_message,"
                            "result,verify\r\n"
                            "2026-12-21T16:30:05Z,/dev/pts/3,101,,,,,\"CAR, 1\",done,verified\r\n"
                            "2026-12-21T16:30:05Z,/dev/pts/4,101,,,,,\"CAR, 1\","
                            "failed: no answer,\r\n"));
    }

    void refusesWhatIsNoFile()
    {
        QTemporaryDir dir;
        FleetLog folder(dir.path());
        QVERIFY(!folder.isOpen());
        QVERIFY(!folder.errorString().isEmpty());
        // Recording into a log that did not open returns false.
        QVERIFY(!folder.record({}));
        FleetLog missingFolder(dir.filePath("no/such/log.csv"));
        QVERIFY(!missingFolder.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestFleetLog)
#include "tst_fleetlog.moc"
