#pragma once

#include "channels/channelplacement.h"
#include "channels/ui/cellgridwindow.h"
#include "channels/ui/channelrowseditor.h"

namespace zr {

/// The channel window: all 128 memory channels in one grid, `ChannelGrid`,
/// row r holding channel r. The cells hold the truth between a refresh and
/// the next `SaveData`.
class frmChannel : public CellGridWindow, public ChannelRowsEditor
{
    Q_OBJECT

public:
    frmChannel(MemoryImage &image, Language lang, const QStringList &toneList, CellCursor &cursor,
               QWidget *parent = nullptr);
    ~frmChannel() override;

    /// Re-labels the window and decodes all 128 channels into the grid.
    void RefreshChannel() override;
    /// Commits an open editor and encodes all 128 rows into the image; every
    /// empty row is deleted (record and name all 0xFF, map bits clear).
    void SaveData() override;
    void storeInto(MemoryImage &image) const override;
    /// The rows whose RX Freq cell is set, typed ones included.
    std::optional<QList<int>> programmedChannels() const override;

    /// A typed receive frequency: empty clears the row, on an empty row it
    /// creates a channel with the new-channel texts.
    void CommitRxFrequency(int row, const QString &text);
    /// A typed transmit frequency: empty makes the channel receive-only.
    void CommitTxFrequency(int row, const QString &text);
    /// A typed name, padded to six characters.
    void CommitName(int row, const QString &text);

    static constexpr int ChannelRows = 128;

    // ---- Whole rows: selection, clipboard, row operations ------------------
    // Rows are picked in the row header (click, Shift, Ctrl) or by the cursor;
    // every operation is one undo step.

    /// The channels of the selected rows in order, or the cursor's row.
    QList<int> selectedChannels() const;
    /// Selects rows `first` to `last` and puts the cursor on the first.
    void selectChannels(int first, int last);
    /// The selected rows as tab-separated text on the clipboard.
    void CopyRows();
    /// Copies, then frees the selected rows.
    void CutRows();
    /// Rows from the clipboard's tab-separated text, from the first selected
    /// row down, each taken as if typed; rows beyond 128 are dropped.
    void PasteRows();
    /// Frees the selected rows.
    void DeleteRows();
    /// Frees the first selected row, moving it and the channels below it down
    /// as far as the next free row; nothing happens when none is free.
    void InsertRow();
    /// Moves the selected rows one row up (down); the row they pass takes
    /// their place.
    void MoveRowsUp();
    void MoveRowsDown();
    /// Sorts the selected rows, or all rows when at most one is selected:
    /// programmed channels by `key`, free rows after them. Each channel keeps
    /// its whole record, name and scan-list bit.
    void SortRows(SortKey key, bool ascending);
    /// Moves every programmed channel up into the free rows before it,
    /// keeping their order.
    void CompactRows();
    /// The current column's cell of the first selected row into the other
    /// selected rows (one row selected: the cell above into it), each as if
    /// typed there.
    void FillDown();
    /// Asks for a column and a value and sets it in every selected programmed
    /// row, each as if chosen in that row's editor.
    void SetForSelectedRows();

    void importChannels(const QList<CsvChannel> &channels) override;
    QString channelSummary(int channel) const override;
    int firstSelectedChannel() const override { return selectedChannels().first(); }

signals:
    /// Pasted lines that were not taken, each "line N: reason".
    void rowsNotPasted(const QStringList &lines);

protected:
    void commitText(int gridIndex, int row, int column, const QString &text) override;
    bool escapeClosesTextBox() const override { return true; }
    bool isVfoGrid(int) const override { return false; }
    /// The selected programmed rows when `row` is one of them, else `row`.
    QList<int> bulkRows(int gridIndex, int row) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void relabel();
    void addRowActions();
    /// True when a key meant for an open editor reached a row shortcut.
    bool editorHasFocus() const;
    void moveRows(int by);
    /// Selects exactly `rows`, the cursor on the first.
    void selectRows(const QList<int> &rows);

    // Each row keeps in its hidden column 0 the record bytes no cell shows
    // and the marks of the channel-number bytes (priority channel, channel
    // reference) that name it, so both move with a channel and are undone
    // with it; a mark on a free row stays on that row. SaveData writes the
    // bytes from the marks (a reference byte naming a free row becomes 0xFF).
    HiddenRowData hiddenData(int row) const;
    void setHiddenData(int row, const HiddenRowData &data);
    /// Puts the content of row order[i] (cells, lock, hidden data) into
    /// row rows[i], for every i.
    void placeRows(const QList<int> &rows, const QList<int> &order);
    /// Empties a row; a channel freed so loses the marks it carried.
    void freeRow(int row);
    /// The row's content is gone (freed or replaced): no byte names it.
    void dropMarks(int row);
    /// A pointer byte changed outside the grid since it last read or wrote
    /// it (the option dialog): its mark goes to the row it names now.
    void takeOutsidePointers();
    std::optional<int> markedRow(ChannelPointer pointer) const;

    std::array<bool, ColumnCount> m_visible;
    std::array<quint8, 2> m_pointerBytes{0xFF, 0xFF}; ///< by ChannelPointer, as last synced
    int m_pickColumn = ColRxFreq; ///< the cursor's column when rows were last picked
};

} // namespace zr
