/*
 * Checks the text that SerialTrace writes for serial traffic, and the helpers that name trace
 * files and keep the on/off setting. The main test feeds a trace from a clock it controls, closes
 * it and compares the whole file line by line. The others work in temporary folders, so each
 * starts without earlier files or settings.
 */
#include "link/serialtrace.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

class TestSerialTrace : public QObject
{
    Q_OBJECT

private slots:
    void entries()
    {
        QTemporaryDir dir;
        QDateTime now(QDate(2026, 12, 21), QTime(9, 30, 12, 345));
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        {
            // The lambda holds a reference to now, so each addMSecs below moves the time of the
            // next entry.
            SerialTrace trace(path, [&now] { return now; });
            QVERIFY(trace.isOpen());
            trace.note(QStringLiteral("port /dev/ttyUSB0"));
            trace.sent("XONLINE");
            now = now.addMSecs(76);
            // The length is given because the data holds a zero byte; without it the array would
            // end after ZR740D.
            trace.received(QByteArray("ZR740D\x00\xff", 8));
            now = now.addMSecs(1000);
            QByteArray frame("W\x00\x00\x40", 4);
            // 4 + 20 = 24 bytes, enough to spill over one 16-byte row and show the continuation
            // line at offset 16.
            frame += QByteArray(20, '\xAB');
            trace.sent(frame);
            trace.received(QByteArray()); // nothing arrived: no entry
        }
        // The trace has gone out of scope by now, so its file is complete before it is read back.
        QFile file(path);
        // A text file, with the system's line ends (CR LF on Windows).
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The second column counts seconds from the start: 76 ms gives 0.076, another 1000 ms
        // gives 1.076. The empty last element comes from splitting after the final newline.
        const QList<QByteArray> expected = {
            "# serial trace started 2026-12-21 09:30:12.345",
            "# port /dev/ttyUSB0",
            "09:30:12.345    0.000 TX     0: 58 4F 4E 4C 49 4E 45                              "
            "XONLINE",
            "09:30:12.421    0.076 RX     0: 5A 52 37 34 30 44 00 FF                           "
            "ZR740D..",
            "09:30:13.421    1.076 TX     0: 57 00 00 40 AB AB AB AB AB AB AB AB AB AB AB AB   "
            "W..@............",
            "                            16: AB AB AB AB AB AB AB AB                           "
            "........",
            "",
        };
        QCOMPARE(lines, expected);
    }

    void unwritableLog()
    {
        SerialTrace trace(QStringLiteral("/nonexistent-folder/t.txt"));
        QVERIFY(!trace.isOpen());
        QVERIFY(!trace.errorString().isEmpty());
        trace.sent("X"); // harmless
    }

    void newFilesAndSetting()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("traces"));
        const QDateTime when(QDate(2026, 12, 21), QTime(9, 30, 12));
        const QString first = newTraceFile(when, folder);
        QCOMPARE(first, folder + QStringLiteral("/trace-2026-12-21_09-30-12.txt"));
        // Opening a trace creates the file, so the same second asked for again gets the suffix -2.
        QVERIFY(SerialTrace(first).isOpen());
        QCOMPARE(newTraceFile(when, folder),
                 folder + QStringLiteral("/trace-2026-12-21_09-30-12-2.txt"));
        // Here first is a file, so no folder can exist below it, and the result is an empty
        // string.
        QCOMPARE(newTraceFile(when, first + QStringLiteral("/sub")), QString());

        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        QVERIFY(!readSerialTraceSetting(settings));
        storeSerialTraceSetting(settings, true);
        QCOMPARE(settings.value("SerialTrace").toString(), QStringLiteral("1"));
        QVERIFY(readSerialTraceSetting(settings));
        storeSerialTraceSetting(settings, false);
        QVERIFY(!readSerialTraceSetting(settings));
    }

    void names()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(traceFileName(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 12))),
                 QStringLiteral("trace-2026-12-21_09-30-12.txt"));
        QVERIFY(traceFolder().endsWith(QStringLiteral("/traces")));
    }
};

QTEST_GUILESS_MAIN(TestSerialTrace)
#include "tst_serialtrace.moc"
