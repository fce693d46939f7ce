#pragma once

#include "channels/channelimport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zr {

/// What an import of a channel list will do, shown before anything changes:
/// the rows it takes (channel, frequencies, name as it will be stored, tones)
/// with the channel each fills or replaces (replacements marked), the rows it
/// skips and why, and the placement: at the channel numbers in the list or
/// in list order from a channel, free channels only or over programmed ones,
/// a list counted from 0 shifted by one. OK takes `plan()`; the dialog itself
/// changes nothing.
class frmImportPreview : public QDialog
{
    Q_OBJECT

public:
    /// `current(n)` describes what channel n holds now, "" when it is free;
    /// `firstChannel` is the channel a list in list order starts at.
    frmImportPreview(const ChannelList &list, const QString &fileName,
                     std::function<QString(int channel)> current, int firstChannel, Language lang,
                     QWidget *parent = nullptr);

    ImportPlacement placement() const;
    /// The plan for the placement chosen now.
    const ImportPlan &plan() const { return m_plan; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void replan();
    void markReplacedRows();

    ChannelList m_list;
    std::function<QString(int)> m_current;
    Language m_lang;
    ImportPlan m_plan;

    QRadioButton *m_atNumbers = nullptr; ///< OptNumbers
    QRadioButton *m_inOrder = nullptr;   ///< OptOrder
    QSpinBox *m_from = nullptr;          ///< updFrom
    QCheckBox *m_freeOnly = nullptr;     ///< chkFreeOnly
    QCheckBox *m_shift = nullptr;        ///< chkShift
    QLabel *m_summary = nullptr;         ///< lblSummary
    QTableWidget *m_taken = nullptr;     ///< GridImport
    QTableWidget *m_skipped = nullptr;   ///< GridSkipped
    QWidget *m_ok = nullptr;             ///< cmdOK
};

} // namespace zr
