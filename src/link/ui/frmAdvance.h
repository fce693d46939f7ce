#pragma once

#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zr {

class MemoryImage;

/// The service dialog for the analogue calibration block (0xFC0-0xFFF): shows
/// and edits it, and reads and writes that one block from and to the radio.
class frmAdvance : public QDialog
{
    Q_OBJECT

public:
    /// `port` is the device the transfers open; with `serialTrace` each
    /// transfer writes a serial trace (see newTraceFile).
    frmAdvance(MemoryImage &image, Language lang, const QString &port, bool serialTrace,
               QWidget *parent = nullptr);

    /// How the dialog and its transfer windows show their message boxes
    /// (real ones while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGridLayout *buildModeFrames();
    QGroupBox *buildGainFields();
    QHBoxLayout *buildButtons();
    void showValues();
    void storeValues();
    void transfer(bool write);
    /// The lose-focus rule: a number above the maximum becomes the maximum,
    /// then the spinner takes it.
    void settleField(int index);
    int fieldIndex(QObject *o) const;

    MemoryImage &m_image;
    Language m_lang;
    QString m_port;
    bool m_serialTrace;
    MessageBoxHandler m_messageBoxes;
    std::array<QComboBox *, 8> m_input{};
    std::array<QComboBox *, 8> m_output{};
    std::array<QLineEdit *, 21> m_valueFields{};
    std::array<QSpinBox *, 21> m_valueSpinners{};
    std::array<QPushButton *, 3> m_buttons{};
};

} // namespace zr
