#pragma once

#include "link/serialports.h"
#include "texts/texts.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;
class QTimer;
class QTreeWidget;

namespace zr {

/// Chooses the serial port of every transfer: one of COM1-COM20, or a device
/// path typed by the user (which wins when given; a virtual radio's terminal
/// is reached that way). OK stores both, Cancel neither.
///
/// Below the numbers it lists the serial devices the system reports, each
/// with the number that stands for it and, for the USB-serial chips cables
/// are built on, a mark. The list is polled about once a second, so a cable
/// plugged in while the dialog is open shows up. Clicking a listed device
/// picks its number (or, for one without a number, puts its path into the
/// path box). The last typed path is offered in the path box's list; it
/// takes effect only when chosen there and confirmed with OK.
class frmComPort : public QDialog
{
    Q_OBJECT

public:
    /// `recentPath` is the last typed path: offered in the list, and set to
    /// the path of an OK with a path.
    frmComPort(int &serialPortNumber, QString &devicePath, QString &recentPath,
               const SerialDeviceSource &devices, Language lang, QWidget *parent = nullptr);

    /// How often the device list is read again, in milliseconds.
    static constexpr int PollInterval = 1000;

    /// Reads the device list again and shows it if it changed.
    void refreshDevices();

private:
    void showDevices();
    void showDevice();
    void deviceClicked(int row);

    int &m_number;
    QString &m_path;
    QString &m_recentPath;
    const SerialDeviceSource &m_source;
    Language m_lang;
    QList<SerialDeviceInfo> m_devices;
    QStringList m_cables;
    std::array<QRadioButton *, SerialPortCount> m_portOptions{};
    QLabel *m_device;
    QTreeWidget *m_deviceList;
    QLabel *m_noDevices;
    QComboBox *m_pathBox;
    QTimer *m_poll;
};

} // namespace zr
