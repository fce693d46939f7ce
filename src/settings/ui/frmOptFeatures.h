#pragma once

#include "image/memoryimage.h"
#include "settings/optionalfeatures.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zr {

/// The modal editor of the radio-wide options. It reads the settings block
/// when built and writes it back only when OK passes its checks; Cancel and
/// Esc write nothing.
class frmOptFeatures : public QDialog
{
    Q_OBJECT

public:
    /// `programmedChannels` are the memory channels whose receive frequency
    /// is set in the channel grid; they fill the priority-channel list.
    frmOptFeatures(MemoryImage &image, Language lang, const QList<int> &programmedChannels,
                   QWidget *parent = nullptr);

    /// How the dialog shows its warnings (real boxes while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }
    /// Shows a warning over `parent` through the message box handler.
    void showWarning(QWidget *parent, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(const QList<int> &programmedChannels);
    void load();
    void pttIdTypeChanged(int index);
    void messageModeChanged(int index);
    void okClicked();

    PttIdType currentPttIdType() const;
    QString filterCodeText(const QString &text) const;
    bool codeFieldIsComplete(const QLineEdit *field) const;
    bool readPriority(int &priority) const;
    bool readRogerTone(int &rogerTone) const;
    void refuse(QWidget *field, const QString &text);

    MemoryImage &m_image;
    const Language m_lang;
    MessageBoxHandler m_messageBoxes;
    OptionalFeatures m_loaded;
    QString m_loadedPriorityText;
    bool m_codeCheckPending = false;

    QComboBox *m_sqLevel;
    QComboBox *m_toT;
    QComboBox *m_battSave;
    QComboBox *m_workModeA;
    QComboBox *m_workModeB;
    QComboBox *m_scanModes;
    QComboBox *m_vfoStep;
    QComboBox *m_lamp;
    QComboBox *m_color;
    QComboBox *m_autoLock;
    QComboBox *m_voice;
    QComboBox *m_beepTone;
    QComboBox *m_mainWatch;
    QComboBox *m_pri;
    QComboBox *m_roger;
    QComboBox *m_wTime;
    QComboBox *m_voxLevel;
    QComboBox *m_voxDelay;
    QComboBox *m_msgMode;
    QLineEdit *m_poweronMsg;
    QCheckBox *m_disPtt;
    QCheckBox *m_pttCancelSq;
    QComboBox *m_pttId;
    QLineEdit *m_bot;
    QLineEdit *m_eot;
    QCheckBox *m_sideTone;
    QCheckBox *m_rogerOn;
    QCheckBox *m_disName;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    // Present but never shown: they load what they mirror and it goes back
    // unchanged (the stun flags belong to the stun dialog; the work band
    // shares its byte with the PTT-ID type, which is stored).
    QCheckBox *m_dualWatch;
    QCheckBox *m_power;
    QCheckBox *m_txStun;
    QCheckBox *m_rxStun;
    QComboBox *m_workBand;
};

} // namespace zr
