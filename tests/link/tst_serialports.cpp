/*
 * Checks how port numbers, device paths and USB ids map to one another, what users read when a
 * port fails to open, and that a device has one lock holder at a time. A list of found devices is
 * turned into an ordered list of cable paths, and that list decides which device the low numbers
 * mean outside Windows. Expected values differ by platform, so rows and whole tests are chosen by
 * the preprocessor. No serial hardware is needed: devices are made-up records, and the lock test
 * uses a pseudo-terminal.
 */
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

namespace {

// Takes the ids as int so that values from the int test columns can be passed straight in; they
// are narrowed to 16 bits here.
SerialDeviceInfo usb(const QString &device, int vendor, int product)
{
    return {device, QStringLiteral("USB Serial"), QStringLiteral("Maker"), quint16(vendor),
            quint16(product)};
}

} // namespace

class TestSerialPorts : public QObject
{
    Q_OBJECT

private slots:
    void deviceFor_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("device");
#if defined(Q_OS_WIN)
        // Windows numbers name COM ports directly, so the cable list passed by the test has no
        // effect on these results.
        QTest::addRow("1") << 1 << "COM1";
        QTest::addRow("20") << 20 << "COM20";
#elif defined(Q_OS_MACOS)
        QTest::addRow("first cable") << 1 << "/dev/cu.usbserial-1";
        QTest::addRow("second cable") << 2 << "/dev/cu.usbmodem2";
        // With two cables listed, number 3 has no device on macOS and gives an empty string,
        // whereas the branch below goes on to on-board ports.
        QTest::addRow("past the cables") << 3 << "";
#else
        QTest::addRow("first cable") << 1 << "/dev/ttyUSB0";
        QTest::addRow("second cable") << 2 << "/dev/ttyACM0";
        QTest::addRow("first on-board port") << 3 << "/dev/ttyS0";
        // On-board ports follow the two cable numbers and count from 0, so number 3 is ttyS0 and
        // number 20 is ttyS17 (20 - 3).
        QTest::addRow("20") << 20 << "/dev/ttyS17";
#endif
        // Numbers run from 1 to 20; one step outside at either end yields an empty device.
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
        const QList<SerialDeviceInfo> devices{usb("/dev/ttyUSB0", 0x0403, 0x6001)};
        // A given path beats the number 3, even though it isn't among the devices, and the blanks
        // around it are trimmed. With no path, the number is looked up in the cable list built
        // from the devices.
        QCOMPARE(transferPort(3, QStringLiteral(" /dev/pts/7 "), devices),
                 QStringLiteral("/dev/pts/7"));
        QCOMPARE(transferPort(1, QString(), devices),
                 serialDeviceFor(1, serialCableDevices(devices)));
    }

    void likelyCables_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::addColumn<bool>("likely");
        QTest::addRow("CH340") << 0x1a86 << 0x7523 << true;
        QTest::addRow("CH341") << 0x1a86 << 0x5523 << true;
        QTest::addRow("PL2303") << 0x067b << 0x2303 << true;
        QTest::addRow("PL2303GT") << 0x067b << 0x23c3 << true;
        QTest::addRow("CP2102") << 0x10c4 << 0xea60 << true;
        QTest::addRow("FT232R") << 0x0403 << 0x6001 << true;
        QTest::addRow("FT231X") << 0x0403 << 0x6015 << true;
        // Vendor and product must both match: the FT232R row above has the same vendor id and is
        // accepted.
        QTest::addRow("FTDI vendor, other product") << 0x0403 << 0x1234 << false;
        QTest::addRow("Arduino") << 0x2341 << 0x0043 << false;
        QTest::addRow("u-blox GPS") << 0x1546 << 0x01a7 << false;
    }
    void likelyCables()
    {
        QFETCH(int, vendor);
        QFETCH(int, product);
        QFETCH(bool, likely);
        QCOMPARE(isLikelyCable(usb("/dev/ttyUSB0", vendor, product)), likely);
        // A port without USB ids is never a likely cable, and its id text is empty rather than
        // zeros.
        SerialDeviceInfo onBoard{"/dev/ttyS0", "16550A", "", std::nullopt, std::nullopt};
        QVERIFY(!isLikelyCable(onBoard));
        QCOMPARE(usbIdText(usb("/dev/ttyUSB0", 0x1a86, 0x7523)), QStringLiteral("1a86:7523"));
        QCOMPARE(usbIdText(onBoard), QString());
    }

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    void numbering_data()
    {
        QTest::addColumn<QList<SerialDeviceInfo>>("devices");
        QTest::addColumn<QStringList>("cables");
        const SerialDeviceInfo gps = usb("/dev/ttyACM0", 0x1546, 0x01a7);
        const SerialDeviceInfo ch340 = usb("/dev/ttyUSB1", 0x1a86, 0x7523);
        const SerialDeviceInfo ftdi = usb("/dev/ttyUSB10", 0x0403, 0x6001);
        const SerialDeviceInfo other = usb("/dev/ttyUSB0", 0x2341, 0x0043);
        const SerialDeviceInfo onBoard{"/dev/ttyS0", "16550A", "", std::nullopt, std::nullopt};
        QTest::addRow("none") << QList<SerialDeviceInfo>{onBoard} << QStringList{};
        // USB before ACM, in numeric order (ttyUSB10 after ttyUSB1).
        QTest::addRow("two cables keep their order")
            << QList<SerialDeviceInfo>{ftdi, gps, ch340, onBoard}
            << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB10", "/dev/ttyACM0"};
        // Only the CH340 is a likely cable here, so it moves ahead of ttyUSB0, which plain order
        // would put first. The rest keep their order.
        QTest::addRow("the one cable comes first")
            << QList<SerialDeviceInfo>{other, gps, ch340}
            << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyACM0"};
        QTest::addRow("no cable chip: plain order")
            << QList<SerialDeviceInfo>{gps, other} << QStringList{"/dev/ttyUSB0", "/dev/ttyACM0"};
        // A device reported twice must take up one number, or the devices after it would shift.
        QTest::addRow("listed twice")
            << QList<SerialDeviceInfo>{ch340, ch340} << QStringList{"/dev/ttyUSB1"};
    }
    void numbering()
    {
        QFETCH(QList<SerialDeviceInfo>, devices);
        QFETCH(QStringList, cables);
        QCOMPARE(serialCableDevices(devices), cables);
        // Number to device and back must return the same number, so no two numbers may share a
        // device. The rows try this with zero to three cables, which includes low numbers that
        // have no cable behind them.
        for (int n = 1; n <= SerialPortCount; ++n)
            QCOMPARE(serialNumberFor(serialDeviceFor(n, cables), cables), n);
        // An unknown path gives 0, which lies outside the valid range.
        QCOMPARE(serialNumberFor("/dev/pts/3", cables), 0);
    }
#endif

    void errorText()
    {
        QCOMPARE(portErrorText("/dev/ttyUSB0", "No such file or directory", PortProblem::Other,
                               Language::English),
                 QStringLiteral("/dev/ttyUSB0: No such file or directory"));
        const QString denied = portErrorText("/dev/ttyUSB0", "Permission denied",
                                             PortProblem::NoPermission, Language::English);
        // Only the start is compared, because a hint may follow the system's text; on Linux it
        // names the dialout group.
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
        // The system's text "x" is left out of the message for a port in use, unlike in the other
        // two cases.
        QCOMPARE(portErrorText("/dev/ttyUSB0", "x", PortProblem::InUse, Language::Chinese),
                 QStringLiteral("/dev/ttyUSB0 正被其他程序使用。请关闭该程序后重试。"));
    }

    void systemPath()
    {
#if !defined(Q_OS_WIN)
        // Only a bare name gets "/dev/" in front. Absolute paths and those starting with "./" or
        // "../" stay as they are.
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
        // The pseudo-terminal stands in for a serial port. Its other end can't be opened until
        // grantpt and unlockpt have succeeded, so they come before any lock is taken.
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        const QString device = QString::fromLatin1(ptsname(master));
        QTemporaryDir dir;
        // A symbolic link gives the same device a second name, which a lock based on the path text
        // alone would treat as another device.
        const QString link = dir.filePath("radio");
        QVERIFY(QFile::link(device, link));

        PortProblem problem = PortProblem::Other;
        QString why;
        SerialDeviceLock first;
        QVERIFY(first.take(device, &problem, &why));
        // Both names must be refused while `first` holds the device. `second` is destroyed after
        // each pass, so the pass with the link also shows that a failed attempt doesn't free the
        // holder's lock.
        for (const QString &name : {device, link}) {
            SerialDeviceLock second;
            QVERIFY(!second.take(name, &problem, &why));
            QCOMPARE(problem, PortProblem::InUse);
        }
        // Releasing must free the device under its other name too: it was locked by path and is
        // now taken through the link.
        first.release();
        SerialDeviceLock again;
        QVERIFY(again.take(link, &problem, &why));
        again.release();

        // A missing file must not be reported as in use. The reason is the system's own text for
        // ENOENT, and `again` is released beforehand so that it can be used for this attempt.
        QVERIFY(!again.take(dir.filePath("none"), &problem, &why));
        QCOMPARE(problem, PortProblem::Other);
        QCOMPARE(why, QString::fromLocal8Bit(std::strerror(ENOENT)));
        ::close(master);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "tst_serialports.moc"
