/*
 * Builds a dialog that picks a serial port by number or by a typed device path. The caller's two
 * variables are held by reference, so they must outlive the dialog; they preset the controls and
 * are written only when OK is clicked. The cable device list is taken once at construction, so
 * tooltips and the device label resolve a number against the same list.
 */
#include "link/ui/frmcomport.h"

#include "app/textpairs.h"
#include "link/serialports.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zr {

frmComPort::frmComPort(int &serialPortNumber, QString &devicePath, Language lang, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_number(serialPortNumber), m_path(devicePath), m_lang(lang), m_cables(serialCableDevices())
{
    setObjectName(QStringLiteral("frmComPort"));
    setWindowTitle(LoadText(1317, lang));
    setWindowIcon(QApplication::windowIcon());
    auto *top = new QVBoxLayout(this);

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    // Port i + 1 sits at index i, four to a row: COM6 is i = 5, row 1, column 1. The count must
    // not exceed the 20 slots of m_options.
    for (int i = 0; i < SerialPortCount; ++i) {
        auto *b = new QRadioButton(LoadText(1318, lang) + QString::number(i + 1), frame);
        b->setObjectName(QStringLiteral("OptComPort(%1)").arg(i));
        const QString device = serialDeviceFor(i + 1, m_cables);
        b->setToolTip(device.isEmpty() ? Tr::PortNoDevice.text(lang) : device);
        // A switch toggles two buttons, and only the one turned on refreshes the label. No button
        // may be checked before m_device exists, since showDevice() writes to it.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showDevice();
        });
        grid->addWidget(b, i / 4, i % 4);
        m_options[i] = b;
    }
    top->addWidget(frame);

    m_device = new QLabel(this);
    m_device->setObjectName(QStringLiteral("lblDevice"));
    top->addWidget(m_device);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Tr::PortOtherDevice.text(lang), this));
    m_pathEdit = new QLineEdit(devicePath, this);
    m_pathEdit->setObjectName(QStringLiteral("txtDevice"));
    pathRow->addWidget(m_pathEdit);
    top->addLayout(pathRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(LoadText(1102, lang), this);
    ok->setObjectName(QStringLiteral("CmdOk"));
    auto *cancel = new QPushButton(LoadText(1103, lang), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // Both values are stored before accept(), so they are in place when the dialog finishes. The
    // number is stored even when a path is given; a path of blanks becomes empty.
    connect(ok, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < SerialPortCount; ++i) {
            if (m_options[i]->isChecked()) {
                m_number = i + 1;
                break;
            }
        }
        m_path = m_pathEdit->text().trimmed();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // An out-of-range number still selects a button: 0 gives COM1.
    const int selected = qBound(1, int(serialPortNumber), SerialPortCount) - 1;
    m_options[selected]->setChecked(true);
    showDevice();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmComPort::showDevice()
{
    for (int i = 0; i < SerialPortCount; ++i) {
        if (!m_options[i]->isChecked())
            continue;
        const QString device = serialDeviceFor(i + 1, m_cables);
        m_device->setText(Tr::PortDevice.text(m_lang) + QLatin1Char(' ') +
                          (device.isEmpty() ? Tr::PortNoDevice.text(m_lang) : device));
    }
}

} // namespace zr
