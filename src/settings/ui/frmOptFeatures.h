#pragma once

#include "image/memoryimage.h"
#include "settings/optionalfeatures.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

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
    /// The left column: one captioned list per row, in focus order.
    QGridLayout *buildListColumn(const QList<int> &programmedChannels);
    /// The right column: the VOX, power-on and PTT-ID frames and three flags.
    QVBoxLayout *buildFrameColumn();
    /// The controls that are present but never shown.
    void buildHiddenMirrors();
    void connectFilters();
    void load();
    void pttIdTypeChanged(int index);
    void messageModeChanged(int index);
    void okClicked();
    /// The list or check box the field table names for `field`, found by
    /// its object name; no list for an editable one (it has rules of its
    /// own) and none for a field without a control.
    QComboBox *fieldList(OptionField field) const;
    QCheckBox *fieldCheck(OptionField field) const;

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

    QComboBox *m_squelch;
    QComboBox *m_priority;
    QComboBox *m_rogerTone;
    QComboBox *m_messageMode;
    QLineEdit *m_powerOnMessage;
    QComboBox *m_pttIdType;
    QLineEdit *m_botCode;
    QLineEdit *m_eotCode;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    // Hidden: the high-power box shows the dual-watch bit, the work band the
    // PTT-ID type; neither is read back.
    QCheckBox *m_dualWatchMirror;
    QComboBox *m_pttIdTypeMirror;
};

} // namespace zr
