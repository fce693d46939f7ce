#pragma once

#include "app/texts.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zr {

/// Chooses the serial port of every transfer: one of COM1-COM20, shown with
/// the device each number stands for on this system, or a device path typed
/// by the user (which wins when given; a virtual radio's terminal is reached
/// that way). OK stores both, Cancel neither.
class frmComPort : public QDialog
{
    Q_OBJECT

public:
    frmComPort(int &serialPortNumber, QString &devicePath, Language lang,
               QWidget *parent = nullptr);

private:
    void showDevice();

    int &m_number;
    QString &m_path;
    Language m_lang;
    QStringList m_cables;
    std::array<QRadioButton *, 20> m_options{};
    QLabel *m_device;
    QLineEdit *m_pathEdit;
};

} // namespace zr
