#include "link/serialports.h"

#include "app/textpairs.h"

#include <QCollator>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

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

QString portErrorText(const QString &device, const QString &errorText, PortProblem problem,
                      Language lang)
{
    if (problem == PortProblem::InUse)
        return Tr::PortInUse.text(lang).arg(device);
    QString text = device.isEmpty() ? errorText : device + QStringLiteral(": ") + errorText;
#if defined(Q_OS_LINUX)
    if (problem == PortProblem::NoPermission)
        text += QLatin1Char('\n') + Tr::PortPermissionHint.text(lang);
#else
    Q_UNUSED(lang);
#endif
    return text;
}

QString serialSystemPath(const QString &name)
{
#if defined(Q_OS_WIN)
    return name;
#else
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./")) ||
        name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
#endif
}

bool SerialDeviceLock::take(const QString &path, PortProblem *problem, QString *errorText)
{
    release();
#if defined(Q_OS_UNIX)
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *errorText = QString::fromLocal8Bit(std::strerror(error));
        // EBUSY: the terminal is in exclusive mode, held by another program.
        *problem = error == EBUSY                      ? PortProblem::InUse
                   : error == EACCES || error == EPERM ? PortProblem::NoPermission
                                                       : PortProblem::Other;
        return false;
    }
    // A device that takes no lock at all is left to the lock file and the
    // exclusive mode of the port itself.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        *errorText = QString::fromLocal8Bit(std::strerror(EWOULDBLOCK));
        *problem = PortProblem::InUse;
        ::close(fd);
        return false;
    }
    m_fd = fd;
#else
    Q_UNUSED(path);
    Q_UNUSED(problem);
    Q_UNUSED(errorText);
#endif
    return true;
}

void SerialDeviceLock::release()
{
#if defined(Q_OS_UNIX)
    if (m_fd >= 0)
        ::close(m_fd);
#endif
    m_fd = -1;
}

} // namespace zr
