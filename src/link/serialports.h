#pragma once

#include "texts/texts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zr {

/// The serial port numbers the user can choose from (COM1-COM20).
constexpr int SerialPortCount = 20;

/// One serial device as the system reports it. Nothing is ever sent to a
/// device to learn more: another device on a serial port must not receive
/// clone bytes it did not ask for.
struct SerialDeviceInfo
{
    QString device;       ///< what a transfer opens: "/dev/ttyUSB0", "COM3"
    QString description;  ///< the system's or the USB device's own name for it
    QString manufacturer; ///< the maker the USB device names
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;

    bool operator==(const SerialDeviceInfo &) const = default;
};

/// Where the list of serial devices comes from: the system, or a fixed list
/// in tests.
class SerialDeviceSource
{
public:
    virtual ~SerialDeviceSource() = default;
    /// The serial devices present now.
    virtual QList<SerialDeviceInfo> devices() const = 0;
};

/// Whether the device's USB ids belong to one of the USB-serial chips that
/// programming cables are built on (CH340/CH341, PL2303, CP210x, FTDI).
bool isLikelyCable(const SerialDeviceInfo &device);

/// The USB ids as "1a86:7523", or "" when the device has none.
QString usbIdText(const SerialDeviceInfo &device);

/// The cable devices among `devices` in the order the port numbers count
/// them: on Linux /dev/ttyUSB* then /dev/ttyACM*, on macOS /dev/cu.* (without
/// the Bluetooth ones), each in numeric order; when exactly one of them is a
/// likely programming cable, that one comes first. Empty on Windows, where
/// ports go by number.
QStringList serialCableDevices(const QList<SerialDeviceInfo> &devices);

/// What SerialPortNumber `number` (1-20) stands for, given the cable devices
/// present: on Windows "COMn"; elsewhere the n-th cable device, and past the
/// cables on Linux the on-board ports /dev/ttyS0, /dev/ttyS1, ...; "" when
/// the number stands for nothing.
QString serialDeviceFor(int number, const QStringList &cables);

/// The port number (1-20) that stands for `device`, or 0 when none does.
int serialNumberFor(const QString &device, const QStringList &cables);

/// The port a transfer opens: `devicePath` when the user gave one, else the
/// device of `number` among `devices`.
QString transferPort(int number, const QString &devicePath, const QList<SerialDeviceInfo> &devices);

/// Why a serial device could not be opened.
enum class PortProblem {
    Other,       ///< the system's own reason (no such device, not a serial port, ...)
    InUse,       ///< another program holds it
    NoPermission ///< this user may not open it
};

/// The text shown when `device` cannot be opened: for a device in use, that
/// another program has it; otherwise the device and the port's own error
/// text and, for a permission error on Linux, how to get access.
QString portErrorText(const QString &device, const QString &errorText, PortProblem problem,
                      Language lang);

/// The path a serial port name stands for: a path ("/dev/ttyUSB0",
/// "./tty", "../tty") is itself, a bare name ("ttyUSB0") lies in /dev.
QString serialSystemPath(const QString &name);

/// Holds a serial device for one program: an exclusive lock (flock) on an
/// open descriptor of the device itself. Unlike a lock file named after the
/// path, it holds whatever name the device is opened by (a link beside the
/// device node, say), and unlike the terminal's exclusive mode it holds for
/// root too. Nothing to take on Windows, where a port opens for one program
/// only.
class SerialDeviceLock
{
public:
    SerialDeviceLock() = default;
    ~SerialDeviceLock() { release(); }
    SerialDeviceLock(const SerialDeviceLock &) = delete;
    SerialDeviceLock &operator=(const SerialDeviceLock &) = delete;

    /// Opens and locks the device at `path`; on failure returns false with
    /// why and the system's text, and holds nothing.
    bool take(const QString &path, PortProblem *problem, QString *errorText);
    void release();

private:
    int m_fd = -1;
};

} // namespace zr
