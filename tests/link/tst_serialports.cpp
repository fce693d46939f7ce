#include "link/serialports.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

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
        QCOMPARE(portErrorText("/dev/ttyUSB0", "No such file or directory", PortProblem::Other,
                               Language::English),
                 QStringLiteral("/dev/ttyUSB0: No such file or directory"));
        const QString denied = portErrorText("/dev/ttyUSB0", "Permission denied",
                                             PortProblem::NoPermission, Language::English);
        QVERIFY(denied.startsWith("/dev/ttyUSB0: Permission denied"));
#if defined(Q_OS_LINUX)
        QVERIFY(denied.contains("\"dialout\""));
        QVERIFY(portErrorText("/dev/ttyUSB0", "x", PortProblem::NoPermission, Language::Chinese)
                    .contains("dialout"));
#endif
        // A port in use is no permission problem: no hint, whatever the system said.
        const QString busy = portErrorText("/dev/ttyUSB0", "Device or resource busy",
                                           PortProblem::InUse, Language::English);
        QCOMPARE(busy, QStringLiteral("/dev/ttyUSB0 is in use by another program. Close that "
                                      "program, then try again."));
        QCOMPARE(portErrorText("/dev/ttyUSB0", "x", PortProblem::InUse, Language::Chinese),
                 QStringLiteral("/dev/ttyUSB0 正被其他程序使用。请关闭该程序后重试。"));
    }

    void systemPath()
    {
#if !defined(Q_OS_WIN)
        QCOMPARE(serialSystemPath("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(serialSystemPath("/dev/pts/3"), QStringLiteral("/dev/pts/3"));
        QCOMPARE(serialSystemPath("./tty"), QStringLiteral("./tty"));
        QCOMPARE(serialSystemPath("../tty"), QStringLiteral("../tty"));
#endif
    }

    void deviceLock()
    {
#if !defined(Q_OS_UNIX)
        QSKIP("the device lock is for Unix systems");
#else
        // One holder at a time, whatever name the device is opened by.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        const QString device = QString::fromLatin1(ptsname(master));
        QTemporaryDir dir;
        const QString link = dir.filePath("radio");
        QVERIFY(QFile::link(device, link));

        PortProblem problem = PortProblem::Other;
        QString why;
        SerialDeviceLock first;
        QVERIFY(first.take(device, &problem, &why));
        for (const QString &name : {device, link}) {
            SerialDeviceLock second;
            QVERIFY(!second.take(name, &problem, &why));
            QCOMPARE(problem, PortProblem::InUse);
        }
        first.release();
        SerialDeviceLock again;
        QVERIFY(again.take(link, &problem, &why));
        again.release();

        QVERIFY(!again.take(dir.filePath("none"), &problem, &why));
        QCOMPARE(problem, PortProblem::Other);
        QCOMPARE(why, QString::fromLocal8Bit(std::strerror(ENOENT)));
        ::close(master);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serialports.moc"
