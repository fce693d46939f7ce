// The serial devices the system reports, as the port dialog and the
// command-line tool's port numbers see them: on Windows each by its name
// (COM3), which is what a transfer opens and whose number is its own; on
// Linux by its device path.

#include "link/serial/systemserialdevices.h"

#include <QRegularExpression>
#include <QTest>

using namespace zr;

class TestSystemSerialDevices : public QObject
{
    Q_OBJECT

private slots:
    void devicesAsTransfersOpenThem()
    {
        const QList<SerialDeviceInfo> devices = SystemSerialDevices().devices();
        qInfo("%lld serial devices", qlonglong(devices.size()));
        const QStringList cables = serialCableDevices(devices);
        for (const SerialDeviceInfo &d : devices) {
#if defined(Q_OS_WIN)
            static const QRegularExpression name(QStringLiteral("^COM([1-9][0-9]*)$"));
            const QRegularExpressionMatch m = name.match(d.device);
            QVERIFY2(m.hasMatch(), qPrintable(d.device));
            const int number = m.captured(1).toInt();
            QCOMPARE(serialNumberFor(d.device, cables), number <= SerialPortCount ? number : 0);
            QCOMPARE(transferPort(number, QString(), devices),
                     number <= SerialPortCount ? d.device : QString());
#else
            QVERIFY2(d.device.startsWith(QLatin1String("/dev/")), qPrintable(d.device));
#endif
        }
    }
};

QTEST_GUILESS_MAIN(TestSystemSerialDevices)
#include "tst_systemserialdevices.moc"
