#pragma once

// The serial devices the system reports. Header-only because it needs Qt
// SerialPort, which the core library does not link: the widgets and the
// command-line tool, which do, include it. No core source may.

#include "link/serialports.h"

#include <QSerialPortInfo>

namespace zr {

/// The system's serial devices, through QSerialPortInfo. Listing opens no
/// device and sends nothing.
class SystemSerialDevices : public SerialDeviceSource
{
public:
    /// More than any computer has; the rest is left out.
    static constexpr qsizetype MaxDevices = 256;

    QList<SerialDeviceInfo> devices() const override
    {
        QList<SerialDeviceInfo> list;
        for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
            if (list.size() == MaxDevices)
                break;
            SerialDeviceInfo d;
            // Windows opens a port by its name ("COM3"), and its numbers are
            // those names; elsewhere a port is its device path.
#if defined(Q_OS_WIN)
            d.device = port.portName();
#else
            d.device = port.systemLocation();
#endif
            d.description = port.description();
            d.manufacturer = port.manufacturer();
            if (port.hasVendorIdentifier())
                d.vendorId = port.vendorIdentifier();
            if (port.hasProductIdentifier())
                d.productId = port.productIdentifier();
            list << d;
        }
        return list;
    }
};

} // namespace zr
