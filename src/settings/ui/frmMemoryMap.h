#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace zr {

class MemoryMapModel;

/// The memory map: all 4096 bytes of the image as a hex table `msgMemory`
/// (256 rows of 16 cells), edited in place through `txtMemory`, with the
/// address box `TxtAddr` and the decimal value `LblValue` of the byte being
/// typed. Edits stay in the table until OK writes every cell into the image.
class frmMemoryMap : public QDialog
{
    Q_OBJECT

public:
    frmMemoryMap(MemoryImage &image, Language lang, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCurrentCell(int row, int column);
    void startEdit(const QString &firstDigit = QString());
    void acceptEdit();
    void cancelEdit();
    bool tableKey(QKeyEvent *event);
    bool editorKey(QKeyEvent *event);
    bool addressKey(QKeyEvent *event);
    void applyAddress();
    void store();

    MemoryImage &m_image;
    MemoryMapModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_editor = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_value = nullptr;
    QString m_openingText;
    QString m_addressOnFocus;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_closingEdit = false;
};

} // namespace zr
