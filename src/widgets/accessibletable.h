#pragma once

#include <QString>
#include <QTableWidget>

class QAccessibleInterface;
class QTableView;

namespace zr {

/// What a table tells a screen reader beyond its cells' texts and headings.
/// A table widget that has more to say implements it.
class AccessibleCellTexts
{
public:
    virtual ~AccessibleCellTexts() = default;
    /// The heading read with each cell of `row` (a channel's "CH 5"); empty
    /// for the row's header text, when the table shows one.
    virtual QString accessibleRowHeading(int row) const = 0;
    /// A cell's state in words ("locked", "free channel"), or empty.
    virtual QString accessibleCellState(int row, int column) const = 0;
    /// Whether a cell takes no edit (read as read-only).
    virtual bool isAccessibleCellLocked(int, int) const { return false; }
};

/// Installs, once, the accessible interface every table of the program
/// shares (QTableView and what derives from it). It exposes only the rows
/// and columns a user sees: a hidden or zero-width column, a hidden row and
/// a hidden header are left out. Its children are laid out as Qt's own
/// table interface lays them (the corner, the column headers, then each
/// row: its header and its cells), counted over what is shown. A cell is
/// named by its text; its description gives its row and column headings and
/// its state. The program calls it before it makes its first window.
void installAccessibleTables();

/// The index, among the children of the table's accessible interface, of the
/// cell at `index`; -1 when it is not shown.
int accessibleCellChild(const QTableView *table, const QModelIndex &index);

/// Tells assistive tools that the text (or state) of a cell changed, so a
/// screen reader on that cell reads its new value. Nothing while no tool
/// listens, or when the cell is not shown.
void notifyCellChanged(QTableView *table, int row, int column);

/// A table widget whose own accessibility events (the focus on the current
/// cell, a picked cell) name the cell as the shared interface exposes it:
/// the events of the plain widget count hidden rows and columns. Every
/// table of the program is one.
class AccessibleTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    AccessibleTableWidget(int rows, int columns, QWidget *parent = nullptr);
    explicit AccessibleTableWidget(QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void announceCurrent();
};

} // namespace zr
