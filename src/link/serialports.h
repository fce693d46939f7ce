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

/// The text shown when `device` cannot be opened: the device, the port's own
/// error text, and, for a permission error on Linux, how to get access.
QString portErrorText(const QString &device, const QString &errorText, bool permissionDenied,
                      Language lang);

} // namespace zr
