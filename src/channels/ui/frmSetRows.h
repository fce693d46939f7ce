#pragma once

#include "texts/texts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zr {

/// "Set for Selected Rows...": asks for one column of the channel grid and the
/// value every selected programmed row is to get in it, with the editor the
/// column's cells have (a frequency or name box with their key rules, the
/// tone box, the column's option list). It changes nothing itself; the grid
/// reads `column()` and `value()` after OK.
class frmSetRows : public QDialog
{
    Q_OBJECT

public:
    /// A column that can be chosen and its header text.
    struct Choice
    {
        int column;
        QString header;
    };

    /// Opens on `column` with `value` as its value; `rowCount` is told.
    frmSetRows(const QList<Choice> &columns, int column, const QString &value, int rowCount,
               const QStringList &toneList, Language lang, QWidget *parent = nullptr);

    int column() const;
    QString value() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showEditorFor(int column, const QString &value);

    Language m_lang;
    const QStringList &m_toneList;
    QComboBox *m_columns = nullptr;   ///< cboColumn
    QLineEdit *m_valueText = nullptr; ///< txtValue: frequencies and names
    QComboBox *m_valueList = nullptr; ///< cboValue: tones and options
    QLabel *m_valueLabel = nullptr;
};

} // namespace zr
