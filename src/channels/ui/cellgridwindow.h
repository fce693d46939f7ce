#pragma once

#include "app/texts.h"
#include "app/ui/imageview.h"
#include "channels/cellrules.h"
#include "channels/channelrecord.h"
#include "channels/ui/gridundo.h"
#include "image/memoryimage.h"

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;

namespace zr {

class CellGridWindow;

/// Suspends drawing of a grid while many of its cells change, so that it
/// repaints once; the cells' change notices are held back meanwhile and
/// given once, for the whole grid, at the end.
class SuspendDrawing
{
public:
    explicit SuspendDrawing(QTableWidget *w)
        : m_w(w), m_was(w->updatesEnabled()), m_blocked(w->model()->blockSignals(true))
    {
        m_w->setUpdatesEnabled(false);
    }
    ~SuspendDrawing()
    {
        QAbstractItemModel *model = m_w->model();
        model->blockSignals(m_blocked);
        if (!m_blocked && model->rowCount() > 0 && model->columnCount() > 0)
            emit model->dataChanged(model->index(0, 0),
                                    model->index(model->rowCount() - 1, model->columnCount() - 1));
        m_w->setUpdatesEnabled(m_was);
    }
    SuspendDrawing(const SuspendDrawing &) = delete;
    SuspendDrawing &operator=(const SuspendDrawing &) = delete;

private:
    QTableWidget *m_w;
    bool m_was;
    bool m_blocked;
};

/// A grid of the channel or VFO window. Row r of the grid (r >= 1) is table
/// row r - 1; the header row is the horizontal header, column 0 is the
/// vertical header (its table column stays hidden), so table column c is
/// grid column c.
class CellGrid : public QTableWidget
{
    Q_OBJECT

public:
    CellGrid(CellGridWindow *owner, int index, int rows, QWidget *parent);
    int gridIndex() const { return m_index; }
    /// The text shown in the top left corner (header of column 0).
    void setCornerText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CellGridWindow *m_owner;
    int m_index;
    QString m_cornerText;
};

/// The machinery both channel editing windows share: their grids, the three
/// in-place editors laid over the current cell, the keys they take, and the
/// one method through which every cell change passes.
class CellGridWindow : public QWidget, public ImageView
{
    Q_OBJECT

public:
    /// Which editor is open over a cell.
    enum class Editor { None, Text, Tone, Option };

    /// `toneTyped`: the tone box takes typed tones (channel window) or is a
    /// pick-only list (VFO window).
    CellGridWindow(MemoryImage &image, const Language &lang, const QStringList &toneList,
                   CellCursor &cursor, bool toneTyped, QWidget *parent);

    int gridCount() const { return int(m_grids.size()); }
    CellGrid *grid(int index) const { return m_grids[size_t(index)]; }
    /// Number of the last row of a grid (128 for the channel grid).
    int lastRow(int gridIndex) const { return grid(gridIndex)->rowCount(); }

    QString cellText(int gridIndex, int row, int column) const;
    bool isCellLocked(int gridIndex, int row, int column) const;
    /// The one way a cell's text changes (editors, commit rules, refresh).
    void setCellText(int gridIndex, int row, int column, const QString &text);
    /// The one way a cell's lock (grey background, no editor) changes.
    void setCellLocked(int gridIndex, int row, int column, bool locked);
    /// The cell's rectangle in the grid's viewport.
    QRect cellRect(int gridIndex, int row, int column) const;

    CellCursor currentCell(int gridIndex) const;
    /// Moves a grid's cursor; with `scroll` false the view stays where it
    /// is (a commit that runs because the user scrolled away).
    void setCurrentCell(int gridIndex, CellCursor at, bool scroll = true);
    /// Whether the cursor may stop on a cell (column shown, not locked).
    bool isReachable(int gridIndex, int row, int column) const;

    /// Opens the editor of the current cell of a grid.
    void ShowCellEditor(int gridIndex);
    /// Commits whichever editor is open: text box, tone box, option list.
    void commitEditors();
    /// Moves the cursor of the grid to the next reachable cell after `from`.
    void AdvanceCell(int gridIndex, CellCursor from, bool encodeEmpty = false);
    Editor openEditor() const { return m_open; }

    bool hasUnstoredEdits() const override { return m_unstored; }
    QAction *undoAction() const override { return m_undoAction; }
    QAction *redoAction() const override { return m_redoAction; }

    /// The window's undo history, emptied by every refresh from the image.
    GridUndo &undoHistory() { return *m_undo; }
    /// Takes back the last change (a typed value, a list choice, a paste, a
    /// row operation) and puts the cursor on the cell it changed.
    void Undo();
    /// Makes the last undone change again.
    void Redo();

signals:
    /// A committed edit made the cells differ from the image (emitted once
    /// until the next refresh or save).
    void cellsEdited();

public:
    // Called by the grids.
    bool gridKeyPressed(CellGrid *grid, QKeyEvent *event);
    void gridClicked(CellGrid *grid);
    void gridScrolled();

protected:
    /// The commit rule of a changed text cell (RX Freq, TX Freq, Name).
    virtual void commitText(int gridIndex, int row, int column, const QString &text) = 0;
    /// Channel window: Escape closes the text box; VFO window: it only
    /// restores the box's text.
    virtual bool escapeClosesTextBox() const = 0;
    /// Whether the option list of a grid's column 6 is the duplex list.
    virtual bool isVfoGrid(int gridIndex) const = 0;

    /// Adds a grid with `rows` rows below the header, labels in column 0.
    CellGrid *addGrid(const QString &objectName, int rows, const QStringList &rowLabels);
    void setRowLabels(int gridIndex, const QStringList &labels);
    /// Gives each column its nominal width, or zero when it is hidden.
    void applyVisibility(int gridIndex, const std::array<bool, ColumnCount> &visible);
    /// Header texts of columns 0-17.
    void setHeaders(int gridIndex, const QStringList &headers);
    /// Sets the no-tone entry of the tone box to the current language.
    void relabelToneBox();
    /// Hides an open editor without taking its value (the image is reloaded).
    void dropEditor();
    /// Reads a row's texts in the form the record codecs take.
    ChannelTexts rowTexts(int gridIndex, int row) const;
    /// Writes a decoded record into columns 1-17 of a row; the columns in
    /// `blank` are left empty.
    void writeRow(int gridIndex, int row, const ChannelTexts &texts,
                  std::initializer_list<int> blank = {});
    void markStored() { m_unstored = false; }
    /// Between these two the cells are loaded from the image: no edit.
    void beginRefresh() { m_refreshing = true; }
    void endRefresh()
    {
        m_refreshing = false;
        m_undo->clear();
        markStored();
    }
    /// Notes that the cells now hold an edit the image does not have.
    void markEdited();
    /// Adds an action with `shortcuts` that works while the focus is in this
    /// window, and to the context menu of its grids.
    QAction *addWindowAction(const QString &objectName, const QList<QKeySequence> &shortcuts,
                             const std::function<void()> &run);
    /// Sets the texts of the undo and redo actions in the current language.
    void relabelUndoActions();
    /// Lets an option-list commit of Opt Signal lock or free the PTT ID cell.
    void applyOptSignal(int gridIndex, int row, bool signalSet);

    bool eventFilter(QObject *watched, QEvent *event) override;

    MemoryImage &m_image;
    const Language &m_lang;
    const QStringList &m_toneList;
    CellCursor &m_cursor;

    QLineEdit *m_txt = nullptr;  ///< TxtChannel
    QComboBox *m_tone = nullptr; ///< CboChannel(0)
    QComboBox *m_opts = nullptr; ///< CboChannel(1)

private:
    QTableWidgetItem *item(int gridIndex, int row, int column) const;
    QRect editorRect(int gridIndex, int row, int column, int inset) const;
    bool textBoxKey(QKeyEvent *event);
    bool toneBoxKey(QKeyEvent *event);
    bool optionListKey(QKeyEvent *event);
    void enterInEditor();
    void commitTextBox();
    void commitToneBox();
    void commitOptionList();
    void focusGrid();

    std::vector<CellGrid *> m_grids;
    Editor m_open = Editor::None;
    int m_editGrid = 0;
    CellCursor m_editCell;
    QString m_opening;
    bool m_unstored = false;
    bool m_refreshing = false;
    bool m_toneTyped;
    GridUndo *m_undo = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
};

} // namespace zr
