#pragma once

#include "widgets/accessibletable.h"

#include <QTableWidget>

#include <functional>

namespace zr {

class KeyFilterEdit;

/// A grid edited through a borderless text box laid over the current cell.
/// Column 0 holds fixed row captions; the cells of the other columns are
/// edited. The header row is the grid's horizontal header.
class OverlayGrid : public AccessibleTableWidget, public AccessibleCellTexts
{
    Q_OBJECT

public:
    /// `editor` becomes the grid's cell editor (hidden until a cell is edited).
    OverlayGrid(int rows, int columns, KeyFilterEdit *editor, QWidget *parent = nullptr);

    KeyFilterEdit *editor() const { return m_editor; }
    bool isEditing() const { return m_editing; }

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    /// Fills column 0 with the fixed captions.
    void setRowCaptions(const QStringList &captions);

    /// Opens the editor over the current cell: with the cell's text selected,
    /// or, when `typed` is given, holding just that and the caret after it.
    void openEditor(const QString &typed = {});
    /// Writes the editor's text into the current cell (through commitFix),
    /// hides the editor and gives the focus back to the grid.
    void closeEditor();
    /// Puts the editor's remembered text into the current cell and closes.
    void cancelEditor();

    /// Which typed character opens the editor in `column`, and as which
    /// character (null: the key opens nothing).
    std::function<QChar(int column, QChar)> openFilter;
    /// The text stored into the cell when the editor closes.
    std::function<QString(int column, const QString &)> commitFix;
    /// The editor's longest text in `column`.
    std::function<int(int column)> maxLength;
    /// Runs after Enter closed the editor, and on Enter on the grid itself
    /// unless enterOnGridOpens is set.
    std::function<void()> enterMove;
    bool enterOnGridOpens = false;
    /// Esc in the editor closes it with the remembered text instead of only
    /// restoring the text.
    bool escapeCloses = false;

    /// Moves the current cell one visible row down in the same column;
    /// past the last visible row it stays, or goes to the first when `wrap`.
    void moveDown(bool wrap);

    /// The caption of the row (column 0), read with each of its cells.
    QString accessibleRowHeading(int row) const override { return cellText(row, 0); }
    QString accessibleCellState(int, int) const override { return {}; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeEditor();

    KeyFilterEdit *m_editor;
    bool m_editing = false;
};

} // namespace zr
