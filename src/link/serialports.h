#pragma once

#include "app/texts.h"

#include <QString>
#include <QStringList>

namespace zr {

/// The serial port numbers the user can choose from (COM1-COM20).
constexpr int SerialPortCount = 20;

/// The programming-cable devices present on this system, in a stable order:
/// on Linux /dev/ttyUSB* then /dev/ttyACM*, on macOS /dev/cu.* (without the
/// Bluetooth ones); empty on Windows, where ports go by number.
QStringList serialCableDevices();

/// What SerialPortNumber `number` (1-20) stands for, given the cable devices
/// present: on Windows "COMn"; elsewhere the n-th cable device, and past the
/// cables on Linux the on-board ports /dev/ttyS0, /dev/ttyS1, ...; "" when
/// the number stands for nothing.
QString serialDeviceFor(int number, const QStringList &cables);
/// The same for the cables present now.
QString serialDeviceFor(int number);

/// The port a transfer opens: `devicePath` when the user gave one, else the
/// device of `number`.
QString transferPort(int number, const QString &devicePath);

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
