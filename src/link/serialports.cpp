#include "link/serialports.h"

#include "app/textpairs.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace zr {

namespace {

QStringList devicesMatching(const QStringList &patterns)
{
    QCollator collator;
    collator.setNumericMode(true);
    QStringList result;
    const QDir dev(QStringLiteral("/dev"));
    for (const QString &pattern : patterns) {
        QStringList names = dev.entryList({pattern}, QDir::System | QDir::Files);
        std::sort(names.begin(), names.end(), collator);
        for (const QString &n : names)
            result.append(dev.filePath(n));
    }
    return result;
}

} // namespace

QStringList serialCableDevices()
{
#if defined(Q_OS_WIN)
    return {};
#elif defined(Q_OS_MACOS)
    QStringList devices = devicesMatching({QStringLiteral("cu.*")});
    devices.removeIf([](const QString &d) { return d.contains(QLatin1String("Bluetooth")); });
    return devices;
#else
    return devicesMatching({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")});
#endif
}

QString serialDeviceFor(int number, const QStringList &cables)
{
    if (number < 1 || number > SerialPortCount)
        return {};
#if defined(Q_OS_WIN)
    Q_UNUSED(cables);
    return QStringLiteral("COM%1").arg(number);
#else
    if (number <= cables.size())
        return cables.at(number - 1);
#if defined(Q_OS_MACOS)
    return {};
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1 - cables.size());
#endif
#endif
}

QString serialDeviceFor(int number)
{
    return serialDeviceFor(number, serialCableDevices());
}

QString transferPort(int number, const QString &devicePath)
{
    const QString path = devicePath.trimmed();
    return path.isEmpty() ? serialDeviceFor(number) : path;
}

QString portErrorText(const QString &device, const QString &errorText, bool permissionDenied,
                      Language lang)
{
    QString text = device.isEmpty() ? errorText : device + QStringLiteral(": ") + errorText;
#if defined(Q_OS_LINUX)
    if (permissionDenied)
        text += QLatin1Char('\n') + Tr::PortPermissionHint.text(lang);
#else
    Q_UNUSED(permissionDenied);
    Q_UNUSED(lang);
#endif
    return text;
}

} // namespace zr
