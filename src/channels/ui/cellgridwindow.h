#pragma once

#include "channels/cellrules.h"
#include "channels/channelrecord.h"
#include "channels/ui/gridundo.h"
#include "image/memoryimage.h"
#include "texts/texts.h"
#include "widgets/accessibletable.h"
#include "widgets/fieldinput.h"
#include "widgets/imageview.h"

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QComboBox;
class QDialog;
class QLabel;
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
        : m_table(w), m_was(w->updatesEnabled()), m_blocked(w->model()->blockSignals(true))
    {
        m_table->setUpdatesEnabled(false);
    }
    ~SuspendDrawing()
    {
        QAbstractItemModel *model = m_table->model();
        model->blockSignals(m_blocked);
        if (!m_blocked && model->rowCount() > 0 && model->columnCount() > 0)
            emit model->dataChanged(model->index(0, 0),
                                    model->index(model->rowCount() - 1, model->columnCount() - 1));
        m_table->setUpdatesEnabled(m_was);
    }
    SuspendDrawing(const SuspendDrawing &) = delete;
    SuspendDrawing &operator=(const SuspendDrawing &) = delete;

private:
    QTableWidget *m_table;
    bool m_was;
    bool m_blocked;
};

/// A grid of the channel or VFO window. Row r of the grid (r >= 1) is table
/// row r - 1; the header row is the horizontal header, column 0 is the
/// vertical header (its table column stays hidden), so table column c is
/// grid column c.
class CellGrid : public AccessibleTableWidget, public AccessibleCellTexts
{
    Q_OBJECT

public:
    CellGrid(CellGridWindow *owner, int index, int rows, QWidget *parent);
    int gridIndex() const { return m_index; }
    /// The text shown in the top left corner (header of column 0).
    void setCornerText(const QString &text);
    /// The widths the columns have at least (0 hides a column); wider
    /// columns share the room when the grid is wider than their sum.
    void setNominalWidths(const std::array<int, ColumnCount> &widths);
    /// Keeps the grid exactly as high as its rows, with room for the
    /// horizontal scroll bar only while the columns do not fit.
    void setFitHeight(bool fit);
    /// Moves the cursor for the program (not the user): inside the picked
    /// rows they stay picked.
    void placeCursor(int row, int column);

    /// A channel's number with the heading of the number column ("CH 5"),
    /// or the label of a VFO row.
    QString accessibleRowHeading(int row) const override;
    /// "locked" for a locked cell, "free channel" for a cell of a free row.
    QString accessibleCellState(int row, int column) const override;
    bool isAccessibleCellLocked(int row, int column) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    /// Moving the cursor inside the picked rows keeps them picked, so a cell
    /// of a several-row selection can be edited for all of them.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void fitColumns();

    CellGridWindow *m_owner;
    int m_index;
    QString m_cornerText;
    std::array<int, ColumnCount> m_nominal{};
    bool m_fitHeight = false;
    bool m_programMove = false;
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
    CellGridWindow(MemoryImage &image, Language lang, const QStringList &toneList,
                   CellCursor &cursor, bool toneTyped, QWidget *parent);

    /// The language of the window's texts and cell words from now on; the
    /// next RefreshChannel() shows it. The main window connects its
    /// language change here.
    void setLanguage(Language lang) { m_lang = lang; }
    Language language() const { return m_lang; }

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

    /// Whether any cell differs from what it held when the cells were last
    /// loaded from or stored into the image (an edit undone, or a value typed
    /// back, is no edit).
    bool hasUnstoredEdits() const override;
    QAction *undoAction() const override { return m_undoAction; }
    QAction *redoAction() const override { return m_redoAction; }

    /// Stores the cells into `image`, a copy of the window's image, as
    /// SaveData would store them (an open editor's text left out); the
    /// window itself does not change.
    virtual void storeInto(MemoryImage &image) const = 0;
    /// RefreshChannel, keeping the undo history: for an image changed by a
    /// step of the same history as the cells (an imported text, its undo).
    void RefreshKeepingHistory();

    /// The window's undo history, emptied by every refresh from the image
    /// but RefreshKeepingHistory().
    GridUndo &undoHistory() { return *m_undo; }
    /// Takes back the last change (a typed value, a list choice, a paste, a
    /// row operation) and puts the cursor on the cell it changed.
    void Undo();
    /// Makes the last undone change again.
    void Redo();
    /// Where the Undo and Redo actions (their keys and the context menu) go
    /// when the window's history is one part of a longer one (the main
    /// window's history of the open image); unset, to Undo() and Redo().
    void setHistoryRunner(std::function<void(bool undo)> run);
    /// Whether the actions are enabled while a runner is set.
    void setHistoryEnabled(bool canUndo, bool canRedo);

    /// Sets a cell as if `text` had been chosen in its editor and committed:
    /// RX Freq, TX Freq and Name through their commit rules, a tone through
    /// the tone box's rule, a list entry with what it brings (Opt Signal locks
    /// the PTT ID). A cell no editor opens on (hidden column, locked cell,
    /// empty tone cell, a free row) is left alone; with `mayCreate` an RX Freq
    /// typed on a free row creates a channel, as typing it would.
    void applyCellValue(int gridIndex, int row, int column, const QString &text,
                        bool mayCreate = false);
    /// Ctrl+Enter: the current cell's value (or the open editor's, committed
    /// first) set in the same column of every row `bulkRows` names; one step.
    void commitForRows();

    /// Shows the find bar below the grids and gives it the keys.
    void ShowFind();
    /// The next row (or the previous one) after the current cell that holds
    /// the find bar's frequency or name, wrapping round; puts the cursor on the
    /// matching cell. False, with a note in the bar, when there is none.
    bool FindNext(bool forward = true);
    /// The find bar, for the windows' layouts.
    QWidget *findBar() const { return m_findBar; }

    /// How the window runs a modal dialog; tests answer it without exec().
    void setDialogRunner(std::function<int(QDialog &)> run) { m_runDialog = std::move(run); }

signals:
    /// A change of the cells is complete: an edit committed (one undo step),
    /// undone or redone.
    void cellsEdited();
    /// The undo history has a new step.
    void historyStepAdded();
    /// The undo history was emptied (a refresh from the image).
    void historyCleared();

public:
    // Called by the grids.
    bool gridKeyPressed(CellGrid *grid, QKeyEvent *event);
    void gridClicked(CellGrid *grid);
    void gridScrolled();
    /// The grid's columns changed width: the open editor follows its cell.
    void gridResized(CellGrid *grid);

protected:
    /// The commit rule of a changed text cell (RX Freq, TX Freq, Name).
    virtual void commitText(int gridIndex, int row, int column, const QString &text) = 0;
    /// Channel window: Escape closes the text box; VFO window: it only
    /// restores the box's text.
    virtual bool escapeClosesTextBox() const = 0;
    /// Whether the option list of a grid's column 6 is the duplex list.
    virtual bool isVfoGrid(int gridIndex) const = 0;
    /// The rows a value confirmed with Ctrl+Enter on `row` goes to, `row`
    /// among them: here that row alone.
    virtual QList<int> bulkRows(int gridIndex, int row) const;
    /// Runs a modal dialog through the runner (exec() unless a test set one).
    int runDialog(QDialog &dialog);
    /// Find bar texts in the current language.
    void relabelFind();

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
    /// The cells as they are now are those of the image.
    void markStored();
    /// Between these two the cells are loaded from the image: no edit.
    void beginRefresh() { m_refreshing = true; }
    void endRefresh()
    {
        m_refreshing = false;
        if (!m_keepHistory)
            m_undo->clear();
        markStored();
    }
    /// Sets the hidden column 0 of a row without an undo step: for data that
    /// comes from outside the cells (as a refresh does).
    void setHiddenText(int gridIndex, int row, const QString &text);
    /// A line between groups of the grids' context menu.
    void addMenuSeparator();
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
    Language m_lang;
    const QStringList m_toneList;
    CellCursor &m_cursor;

    QLineEdit *m_textEditor = nullptr;   ///< TxtChannel
    QComboBox *m_toneEditor = nullptr;   ///< CboChannel(0)
    QComboBox *m_optionEditor = nullptr; ///< CboChannel(1)

private:
    QTableWidgetItem *item(int gridIndex, int row, int column) const;
    QRect editorRect(int gridIndex, int row, int column, int inset) const;
    /// Notes a pick in a list's drop-down; true for the drop-down's events.
    bool popupEvent(QObject *watched, QEvent *event);
    bool editorKey(QKeyEvent *event, Editor editor, std::function<bool()> escape, bool dropPaste,
                   std::function<bool(const QKeyEvent *)> character);
    bool textBoxKey(QKeyEvent *event);
    bool toneBoxKey(QKeyEvent *event);
    bool optionListKey(QKeyEvent *event);
    void enterInEditor();
    void commitTextBox();
    void commitToneBox();
    void commitOptionList();
    void focusGrid();
    void nameEditors(int gridIndex, CellCursor at);
    void buildFindBar();
    bool findKey(QKeyEvent *event);

    std::vector<CellGrid *> m_grids;
    Editor m_open = Editor::None;
    QComboBox *m_popupPick = nullptr; ///< the list whose drop-down is reporting a pick
    std::vector<std::pair<QComboBox *, QAbstractItemView *>> m_dropDowns;
    int m_editGrid = 0;
    int m_lastGrid = 0; ///< the grid whose cursor moved last
    CellCursor m_editCell;
    QString m_opening;
    /// The cells' texts and locks, grid by grid, as last loaded or stored.
    std::vector<std::vector<std::pair<QString, bool>>> m_storedCells;
    bool m_refreshing = false;
    bool m_keepHistory = false;
    std::function<void(bool undo)> m_historyRunner;
    bool m_toneTyped;
    GridUndo *m_undo = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QWidget *m_findBar = nullptr;
    QLabel *m_findLabel = nullptr;
    QLineEdit *m_findText = nullptr; ///< txtFind
    QLabel *m_findNote = nullptr;
    std::function<int(QDialog &)> m_runDialog;
};

} // namespace zr
