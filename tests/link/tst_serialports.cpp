#include "link/serialports.h"

#include <QTest>

using namespace zr;

class TestSerialPorts : public QObject
{
    Q_OBJECT

private slots:
    void deviceFor_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("device");
#if defined(Q_OS_WIN)
        QTest::addRow("1") << 1 << "COM1";
        QTest::addRow("20") << 20 << "COM20";
#elif defined(Q_OS_MACOS)
        QTest::addRow("first cable") << 1 << "/dev/cu.usbserial-1";
        QTest::addRow("second cable") << 2 << "/dev/cu.usbmodem2";
        QTest::addRow("past the cables") << 3 << "";
#else
        QTest::addRow("first cable") << 1 << "/dev/ttyUSB0";
        QTest::addRow("second cable") << 2 << "/dev/ttyACM0";
        QTest::addRow("first on-board port") << 3 << "/dev/ttyS0";
        QTest::addRow("20") << 20 << "/dev/ttyS17";
#endif
        QTest::addRow("0") << 0 << "";
        QTest::addRow("21") << 21 << "";
    }
    void deviceFor()
    {
        QFETCH(int, number);
        QFETCH(QString, device);
#if defined(Q_OS_MACOS)
        const QStringList cables{"/dev/cu.usbserial-1", "/dev/cu.usbmodem2"};
#else
        const QStringList cables{"/dev/ttyUSB0", "/dev/ttyACM0"};
#endif
        QCOMPARE(serialDeviceFor(number, cables), device);
    }

    void devicePathWins()
    {
        QCOMPARE(transferPort(3, QStringLiteral(" /dev/pts/7 ")), QStringLiteral("/dev/pts/7"));
        QCOMPARE(transferPort(3, QString()), serialDeviceFor(3));
    }

    void errorText()
    {
        QCOMPARE(
            portErrorText("/dev/ttyUSB0", "No such file or directory", false, Language::English),
            QStringLiteral("/dev/ttyUSB0: No such file or directory"));
        const QString denied =
            portErrorText("/dev/ttyUSB0", "Permission denied", true, Language::English);
        QVERIFY(denied.startsWith("/dev/ttyUSB0: Permission denied"));
#if defined(Q_OS_LINUX)
        QVERIFY(denied.contains("\"dialout\""));
        QVERIFY(portErrorText("/dev/ttyUSB0", "x", true, Language::Chinese).contains("dialout"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serialports.moc"
