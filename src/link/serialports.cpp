/*
 * Maps port numbers from 1 to SerialPortCount to device paths and back, chooses the port a
 * transfer opens, words the error when a port stays shut, and locks a device for one program.
 * transferPort runs the chain: serialCableDevices orders the present devices and serialDeviceFor
 * picks one by number. serialNumberFor inverts that by trying the numbers, so a number and a path
 * agree only while both are worked out from the same cable list. The platform branches decide
 * which names exist at all.
 */
#include "link/serialports.h"

#include "texts/textpairs.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

#if !defined(Q_OS_WIN)
/// The devices whose file name matches one of `patterns`, pattern by
/// pattern, each group in numeric order.
QStringList devicesMatching(const QList<SerialDeviceInfo> &devices, const QStringList &patterns)
{
    QCollator collator;
    // Digit runs compare as numbers, so ttyUSB2 sorts ahead of ttyUSB10.
    collator.setNumericMode(true);
    QStringList result;
    for (const QString &pattern : patterns) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        QStringList names;
        for (const SerialDeviceInfo &d : devices)
            if (re.match(d.device).hasMatch() && !names.contains(d.device))
                names << d.device;
        // Each group is sorted before it is appended. One sort over the whole result would put
        // ttyACM0 ahead of ttyUSB0 and change what the port numbers mean.
        std::sort(names.begin(), names.end(), collator);
        result << names;
    }
    return result;
}
#endif

struct UsbIds
{
    quint16 vendor;
    quint16 product;
};

// USB-serial chips of programming cables.
constexpr UsbIds CableChips[] = {
    {0x1a86, 0x7523}, {0x1a86, 0x7522}, {0x1a86, 0x5523}, // WCH CH340, CH341
    {0x067b, 0x2303}, {0x067b, 0x23a3}, {0x067b, 0x23b3}, // Prolific PL2303
    {0x067b, 0x23c3}, {0x067b, 0x23d3}, {0x067b, 0x23e3}, {0x067b, 0x23f3},
    {0x10c4, 0xea60}, {0x10c4, 0xea63}, {0x10c4, 0xea70}, {0x10c4, 0xea71}, // Silicon Labs CP210x
    {0x0403, 0x6001}, {0x0403, 0x6010}, {0x0403, 0x6011}, {0x0403, 0x6014}, // FTDI
    {0x0403, 0x6015},
};

} // namespace

bool isLikelyCable(const SerialDeviceInfo &device)
{
    // Tests whether the ids are present, not whether they are zero; both are needed before they
    // are dereferenced below.
    if (!device.vendorId || !device.productId)
        return false;
    return std::any_of(std::begin(CableChips), std::end(CableChips), [&](const UsbIds &ids) {
        return ids.vendor == *device.vendorId && ids.product == *device.productId;
    });
}

QString usbIdText(const SerialDeviceInfo &device)
{
    if (!device.vendorId || !device.productId)
        return {};
    // Four hex digits padded with zeros: vendor 0x403 with product 0x6001 gives "0403:6001".
    return QStringLiteral("%1:%2")
        .arg(*device.vendorId, 4, 16, QLatin1Char('0'))
        .arg(*device.productId, 4, 16, QLatin1Char('0'));
}

QStringList serialCableDevices(const QList<SerialDeviceInfo> &devices)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(devices);
    return {};
#else
#if defined(Q_OS_MACOS)
    QStringList cables = devicesMatching(devices, {QStringLiteral("/dev/cu.*")});
    cables.removeIf([](const QString &d) { return d.contains(QLatin1String("Bluetooth")); });
#else
    QStringList cables =
        devicesMatching(devices, {QStringLiteral("/dev/ttyUSB*"), QStringLiteral("/dev/ttyACM*")});
#endif
    // Distinct paths only, so a device listed twice still counts as a single likely cable.
    QStringList likely;
    for (const SerialDeviceInfo &d : devices)
        if (cables.contains(d.device) && isLikelyCable(d) && !likely.contains(d.device))
            likely << d.device;
    // With ttyUSB0 and ttyUSB1 present and only ttyUSB1 carrying a known chip id, the order
    // becomes ttyUSB1, ttyUSB0 and port 1 means ttyUSB1. With no likely cable, or several, the
    // numeric order stands.
    if (likely.size() == 1)
        cables.move(cables.indexOf(likely.first()), 0);
    return cables;
#endif
}

QString serialDeviceFor(int number, const QStringList &cables)
{
    // Also keeps the index number - 1 below from going negative.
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
    // The on-board ports follow the cables: with two cables, number 3 gives 3 - 1 - 2 = 0, so
    // /dev/ttyS0. Plugging in another cable shifts these numbers by one.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1 - cables.size());
#endif
#endif
}

int serialNumberFor(const QString &device, const QStringList &cables)
{
    // The lowest matching number wins; a cable beyond the twentieth has no number and yields 0.
    for (int number = 1; number <= SerialPortCount; ++number)
        if (serialDeviceFor(number, cables) == device)
            return number;
    return 0;
}

QString transferPort(int number, const QString &devicePath, const QList<SerialDeviceInfo> &devices)
{
    // A path of blanks only counts as not given, and the number decides.
    const QString path = devicePath.trimmed();
    return path.isEmpty() ? serialDeviceFor(number, serialCableDevices(devices)) : path;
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
    // Other names that contain a slash still count as bare: "pts/3" becomes "/dev/pts/3".
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("./")) ||
        name.startsWith(QLatin1String("../")))
        return name;
    return QStringLiteral("/dev/") + name;
#endif
}

bool SerialDeviceLock::take(const QString &path, PortProblem *problem, QString *errorText)
{
    // An flock belongs to the open descriptor, so taking the same device again without letting go
    // first would be refused by our own lock.
    release();
#if defined(Q_OS_UNIX)
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the device from
    // becoming the controlling terminal, and O_CLOEXEC keeps an executed child program from
    // inheriting the descriptor and holding the lock longer than we do.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, as later calls may overwrite errno.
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
    // The descriptor stays open for as long as the device is held, since closing it drops the
    // lock.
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
    // Makes a second release, such as the destructor's, do nothing; 0 would not serve as the mark
    // because it is a valid descriptor.
    m_fd = -1;
}

} // namespace zr
