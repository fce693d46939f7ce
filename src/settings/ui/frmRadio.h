#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace zr {

/// The broadcast FM radio dialog: the receiver's VFO and ten preset
/// frequencies in the grid `MSRadioGrid` (data row 0 is the VFO, rows 1-10
/// the channels 0-9), band and step in `CboRadio(3)` and `CboRadio(4)`.
/// Loads from the image when built, stores on OK.
class frmRadio : public QDialog
{
    Q_OBJECT

public:
    frmRadio(MemoryImage &image, Language lang, QWidget *parent = nullptr);

    /// Lays the cell editor `txtRadio` over the grid's current cell, filled
    /// with the cell's text, all of it selected, and gives it the focus.
    void OpenCellEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool gridKey(QKeyEvent *event);
    bool editorKey(QKeyEvent *event);
    void commitEditor();
    void moveToNextRow();
    void store();

    MemoryImage &m_image;
    int m_band = 0;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_editor = nullptr;
    QComboBox *m_bandList = nullptr;
    QComboBox *m_stepList = nullptr;
    QString m_openingText;
    int m_editRow = -1;
    bool m_committing = false;
};

} // namespace zr
