/*
 * Lets the user choose a serial port by number, by clicking a found device or by typing a path. A
 * timer runs refreshDevices, which redraws through showDevices only when the devices changed;
 * showDevices first renews the cable list used by the number lookups and ends with showDevice, the
 * one-line summary. The port buttons and the path box refresh that summary too. The caller's
 * number and paths are held by reference and written only in the OK handler, so they and the
 * device source must outlive the dialog.
 */
#include "link/ui/frmComPort.h"

#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zr {

namespace {

// The order must match the header labels set in the constructor. ColCable has an empty heading and
// holds the likely-cable mark.
enum Column { ColPort, ColDevice, ColDescription, ColMaker, ColUsbId, ColCable, ColumnCount };
constexpr int MinListWidth = 560;
constexpr int MaxListWidth = 1000;

} // namespace

frmComPort::frmComPort(int &serialPortNumber, QString &devicePath, QString &recentPath,
                       const SerialDeviceSource &devices, Language lang, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_number(serialPortNumber), m_path(devicePath), m_recentPath(recentPath), m_source(devices),
      m_lang(lang)
{
    setObjectName(QStringLiteral("frmComPort"));
    setWindowTitle(LoadText(TextId::CommunicationPort, lang));
    setWindowIcon(QApplication::windowIcon());
    auto *top = new QVBoxLayout(this);

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < SerialPortCount; ++i) {
        auto *b = new QRadioButton(LoadText(TextId::Com, lang) + QString::number(i + 1), frame);
        b->setObjectName(QStringLiteral("OptComPort(%1)").arg(i));
        // Changing the choice toggles two buttons, one off and one on; acting only on the one
        // going on updates the line once.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showDevice();
        });
        // Four buttons to a row: index 5, the sixth port, lands in row 1, column 1.
        grid->addWidget(b, i / 4, i % 4);
        m_portOptions[size_t(i)] = b;
    }
    // The buttons keep their own width (a click beside a button's text
    // would not reach it); the frame's spare width stays at the right.
    grid->setColumnStretch(4, 1);
    top->addWidget(frame);

    m_device = new QLabel(this);
    m_device->setObjectName(QStringLiteral("lblDevice"));
    top->addWidget(m_device);

    top->addWidget(new QLabel(Tr::PortDevicesFound.text(lang), this));
    m_deviceList = new QTreeWidget(this);
    m_deviceList->setObjectName(QStringLiteral("lstDevices"));
    m_deviceList->setRootIsDecorated(false);
    m_deviceList->setAllColumnsShowFocus(true);
    m_deviceList->setUniformRowHeights(true);
    m_deviceList->setHeaderLabels({Tr::PortColumnPort.text(lang), Tr::PortColumnDevice.text(lang),
                                   Tr::PortColumnDescription.text(lang),
                                   Tr::PortColumnMaker.text(lang), Tr::PortColumnUsbId.text(lang),
                                   QString()});
    m_deviceList->header()->setStretchLastSection(true);
    m_deviceList->setMinimumHeight(120);
    connect(m_deviceList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        deviceClicked(m_deviceList->indexOfTopLevelItem(item));
    });
    // Activation, such as by Enter, does the same as a click, so the list also works from the
    // keyboard. Where a double click sends both signals, the second run ends in the same state.
    connect(m_deviceList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        deviceClicked(m_deviceList->indexOfTopLevelItem(item));
    });
    top->addWidget(m_deviceList);
    m_noDevices = new QLabel(Tr::PortNoDevicesFound.text(lang), this);
    m_noDevices->setObjectName(QStringLiteral("lblNoDevices"));
    top->addWidget(m_noDevices);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Tr::PortOtherDevice.text(lang), this));
    m_pathBox = new QComboBox(this);
    m_pathBox->setObjectName(QStringLiteral("cboDevice"));
    m_pathBox->setEditable(true);
    // Without this, pressing Enter in the box would add the typed text to its list.
    m_pathBox->setInsertPolicy(QComboBox::NoInsert);
    m_pathBox->lineEdit()->setObjectName(QStringLiteral("txtDevice"));
    const QString recent = recentPath.trimmed();
    if (!recent.isEmpty())
        m_pathBox->addItem(recent);
    // The box shows the path in effect (none after a start); the remembered
    // one is only offered.
    m_pathBox->setCurrentIndex(-1);
    // Must follow setCurrentIndex(-1), which clears the edit text along with the item that was
    // selected when it was added.
    m_pathBox->setEditText(devicePath);
    m_pathBox->setMinimumContentsLength(24);
    connect(m_pathBox, &QComboBox::editTextChanged, this, &frmComPort::showDevice);
    pathRow->addWidget(m_pathBox, 1);
    top->addLayout(pathRow);

    const OkCancelButtons buttons = makeOkCancelButtons(
        this, lang, {.okName = QStringLiteral("CmdOk"), .cancelName = QStringLiteral("CmdCancel")});
    top->addLayout(okCancelRow(buttons));
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // The number is stored even when a path is given, so it is still there once the path is
        // removed. An empty box clears the path in effect but leaves the remembered one as it was.
        for (int i = 0; i < SerialPortCount; ++i) {
            if (m_portOptions[size_t(i)]->isChecked()) {
                m_number = i + 1;
                break;
            }
        }
        m_path = m_pathBox->currentText().trimmed();
        if (!m_path.isEmpty())
            m_recentPath = m_path;
        accept();
    });

    // An out-of-range number is pulled to the nearest end: 0 selects the first button, 25 the
    // twentieth. Checking a button calls showDevice, so this has to wait until the label and the
    // path box exist.
    const int selected = qBound(1, int(serialPortNumber), SerialPortCount) - 1;
    m_portOptions[size_t(selected)]->setChecked(true);
    // The first list is read and shown directly rather than through refreshDevices, which would
    // see no change on an empty list and leave the tooltips and the no-devices label unset.
    m_devices = m_source.devices();
    showDevices();
    // Ties the dialog to its layout's size, so it follows when showDevices changes the list's
    // minimum width.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("tmrDevices"));
    m_poll->setInterval(PollInterval);
    connect(m_poll, &QTimer::timeout, this, &frmComPort::refreshDevices);
    m_poll->start();
    nameControlsByLabels(this, m_lang);
}

void frmComPort::refreshDevices()
{
    QList<SerialDeviceInfo> now = m_source.devices();
    // Leaving an unchanged list alone keeps its scroll position and spares a rebuild on each tick.
    if (now == m_devices)
        return;
    m_devices = std::move(now);
    showDevices();
}

void frmComPort::showDevices()
{
    // Comes first, because the sorting, the tooltips and showDevice look numbers up in m_cables.
    m_cables = serialCableDevices(m_devices);
    // Numbered devices first, by number; then the others by name.
    QList<SerialDeviceInfo> sorted = m_devices;
    auto key = [this](const SerialDeviceInfo &d) {
        const int n = serialNumberFor(d.device, m_cables);
        // serialNumberFor gives 0 for a device without a number; it is sorted as one past the last
        // port. Numbers 3, 0 and 1 become the keys 3, 21 and 1, so the order is 1, 3, then the
        // unnumbered one.
        return std::make_pair(n == 0 ? SerialPortCount + 1 : n, d.device);
    };
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [&](const SerialDeviceInfo &a, const SerialDeviceInfo &b) { return key(a) < key(b); });

    // clear deletes the items, so the current row is remembered by its device path and found again
    // among the new ones. Setting the current item sends no click, so the chosen port stays as it
    // is.
    const QString current =
        m_deviceList->currentItem() ? m_deviceList->currentItem()->text(ColDevice) : QString();
    m_deviceList->clear();
    for (const SerialDeviceInfo &d : sorted) {
        const int n = serialNumberFor(d.device, m_cables);
        auto *item = new QTreeWidgetItem(m_deviceList);
        item->setText(ColPort, n ? LoadText(TextId::Com, m_lang) + QString::number(n) : QString());
        item->setText(ColDevice, d.device);
        item->setText(ColDescription, d.description);
        item->setText(ColMaker, d.manufacturer);
        item->setText(ColUsbId, usbIdText(d));
        if (isLikelyCable(d)) {
            item->setText(ColCable, Tr::PortLikelyCable.text(m_lang));
            // Bold text is wider, so the font is set before the columns are measured below.
            QFont bold = item->font(ColPort);
            bold.setBold(true);
            for (int c = 0; c < ColumnCount; ++c)
                item->setFont(c, bold);
        }
        if (d.device == current)
            m_deviceList->setCurrentItem(item);
    }
    // Wide enough for every column, the mark included.
    int width =
        2 * m_deviceList->frameWidth() + m_deviceList->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c) {
        m_deviceList->resizeColumnToContents(c);
        width += m_deviceList->columnWidth(c);
    }
    // A measured width of 480 becomes 560 and one of 1200 becomes 1000; beyond that the list
    // scrolls sideways.
    m_deviceList->setMinimumWidth(qBound(MinListWidth, width, MaxListWidth));
    m_noDevices->setVisible(sorted.isEmpty());

    // Each number tells what it stands for; those that stand for a listed
    // device are in bold.
    for (int i = 0; i < SerialPortCount; ++i) {
        QRadioButton *b = m_portOptions[size_t(i)];
        const QString device = serialDeviceFor(i + 1, m_cables);
        // A number can stand for a device that is not plugged in: its tip is then the bare path
        // and its font stays plain.
        const auto listed =
            std::find_if(m_devices.cbegin(), m_devices.cend(),
                         [&](const SerialDeviceInfo &d) { return d.device == device; });
        QString tip = device.isEmpty() ? Tr::PortNoDevice.text(m_lang) : device;
        if (listed != m_devices.cend() && !listed->description.isEmpty())
            tip += QStringLiteral(" (%1)").arg(listed->description);
        b->setToolTip(tip);
        QFont font = b->font();
        font.setBold(listed != m_devices.cend());
        b->setFont(font);
    }
    showDevice();
}

void frmComPort::showDevice()
{
    // A typed path wins over the number: the line says which device a
    // transfer opens.
    const QString typed = m_pathBox->currentText().trimmed();
    // Only the checked button gets past this test, and its number is used for the lookup and the
    // text.
    for (int i = 0; i < SerialPortCount; ++i) {
        if (!m_portOptions[size_t(i)]->isChecked())
            continue;
        const QString device = serialDeviceFor(i + 1, m_cables);
        QString shown;
        if (!typed.isEmpty()) {
            // The two-argument form of arg fills both places at once, so a percent sign in the
            // typed path is not taken for a place marker.
            shown = Tr::PortTypedPathUsed.text(m_lang).arg(typed, m_portOptions[size_t(i)]->text());
        } else if (device.isEmpty()) {
            shown = Tr::PortNoDevice.text(m_lang);
        } else if (std::none_of(m_devices.cbegin(), m_devices.cend(),
                                [&](const SerialDeviceInfo &d) { return d.device == device; })) {
            // The number has a device, but the system does not list it at present, so the path is
            // shown as missing.
            shown = Tr::PortDeviceMissing.text(m_lang).arg(device);
        } else {
            shown = device;
        }
        m_device->setText(Tr::PortDevice.text(m_lang) + QLatin1Char(' ') + shown);
    }
}

void frmComPort::deviceClicked(int row)
{
    // The item is null for a row outside the list, including the -1 that indexOfTopLevelItem gives
    // for an item it does not find.
    QTreeWidgetItem *item = m_deviceList->topLevelItem(row);
    if (!item)
        return;
    const QString device = item->text(ColDevice);
    const int n = serialNumberFor(device, m_cables);
    if (n > 0) {
        // The device's number, and no path that would win over it.
        m_portOptions[size_t(n - 1)]->setChecked(true);
        // Checking the button may refresh the summary while the old path is still in the box;
        // emptying the box refreshes it again, so the line ends up showing the number's device.
        m_pathBox->setEditText(QString());
    } else {
        // The checked number stays as it was; the path wins over it, and the text change updates
        // the summary.
        m_pathBox->setEditText(device);
    }
}

} // namespace zr
