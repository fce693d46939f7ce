/*
 * Presents a table view to screen readers as a grid of child elements numbered only over the rows
 * and columns that are shown. ShownLayout works out the numbering from the view when a query needs
 * it, TableInterface turns a number into a PartInterface, and the part reads its text, place and
 * state from the view and model when asked. Parts are cached by model row and column, so hiding a
 * column changes their numbers but not their identity. The events sent at the end of the file
 * carry numbers from the same layout. The factory has to be installed before a table's interface
 * is first queried.
 */
#include "widgets/accessibletable.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <vector>

namespace zr {

namespace {

/// The rows and columns of a table a user sees, in order.
struct ShownLayout
{
    // Ascending model numbers, where the position in the vector is the shown row. With row 1 of
    // four hidden it holds 0, 2, 3, so model row 2 is shown row 1.
    std::vector<int> rows;    ///< model rows
    std::vector<int> columns; ///< model columns
    bool columnHeader = false;
    bool rowHeader = false;

    // A snapshot that doesn't follow later changes of the view, so it is built anew and not kept.
    // Building it visits the rows and columns under the root index, so its cost grows with the
    // table. Without a model it stays empty and its child count is 0.
    explicit ShownLayout(const QTableView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        columnHeader = !view->horizontalHeader()->isHidden();
        rowHeader = !view->verticalHeader()->isHidden();
        // A column of width 0 shows nothing and is left out like a hidden one; rows are tested for
        // hiding alone.
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
            if (!view->isColumnHidden(c) && view->columnWidth(c) > 0)
                columns.push_back(c);
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            if (!view->isRowHidden(r))
                rows.push_back(r);
    }
    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    int stride() const { return columnCount() + (rowHeader ? 1 : 0); }
    // The header line adds children even when no data row is shown. Three rows, two columns and
    // both headers give (3 + 1) * 3 = 12.
    int childCount() const { return (rowCount() + (columnHeader ? 1 : 0)) * stride(); }
    // Turns a model number into its shown position. A hidden or unknown value gives -1, which has
    // to be tested before it goes into cellChild.
    static int position(const std::vector<int> &in, int value)
    {
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i] == value)
                return int(i);
        return -1;
    }
    int rowPosition(int row) const { return position(rows, row); }
    int columnPosition(int column) const { return position(columns, column); }
    /// Child index of the cell at shown `row` and `column`.
    int cellChild(int row, int column) const
    {
        // Counts line by line from the top left, headers first. With both headers and two shown
        // columns, shown cell (1, 0) is (1 + 1) * 3 + 0 + 1 = 7. TableInterface::child undoes this
        // sum, so the two must change together.
        return (row + (columnHeader ? 1 : 0)) * stride() + column + (rowHeader ? 1 : 0);
    }
};

// Corner is the child where the two header lines meet; it exists only while both headers are
// shown.
enum class Part { Cell, ColumnHeader, RowHeader, Corner };

QString stripped(QString text)
{
    // The header texts carry no access keys, but keep a stray "&" out.
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

class TableInterface;

/// One cell, column header, row header or the corner of a table, by model
/// row and column, so that it stays the same when columns are shown or hidden.
class PartInterface : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // TableInterface passes 0 for a number the part doesn't use, so that each header and the
    // corner has a single key in the cache.
    PartInterface(QTableView *view, Part part, int row, int column)
        : m_view(view), m_part(part), m_row(row), m_column(column)
    {
    }

    // Guards the methods that read the model: the view may be gone, have no model, or have fewer
    // rows or columns than when the part was made.
    bool isValid() const override
    {
        if (!m_view || !m_view->model())
            return false;
        const QAbstractItemModel *model = m_view->model();
        // A column header or the corner belongs to no row, so its placeholder row 0 must not fail
        // in a table without rows.
        const bool rowOk = m_part == Part::ColumnHeader || m_part == Part::Corner ||
                           m_row < model->rowCount(m_view->rootIndex());
        const bool columnOk = m_part == Part::RowHeader || m_part == Part::Corner ||
                              m_column < model->columnCount(m_view->rootIndex());
        return rowOk && columnOk;
    }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        // The toolkit's lookup yields the interface that tableFactory made for the view; table()
        // and the header cell methods rely on it.
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (m_part) {
        case Part::Cell:
            if (t == QAccessible::Name) {
                // A cell that shows a widget (a progress bar) says in words
                // what it shows.
                const QString spoken = index().data(Qt::AccessibleTextRole).toString();
                return spoken.isEmpty() ? index().data(Qt::DisplayRole).toString() : spoken;
            }
            if (t == QAccessible::Description)
                return cellDescription();
            return {};
        case Part::ColumnHeader:
            return t == QAccessible::Name ? columnHeading(m_view, m_column) : QString();
        case Part::RowHeader:
            return t == QAccessible::Name ? rowHeaderText(m_view, m_row) : QString();
        case Part::Corner:
            return {};
        }
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid() || !m_view->isVisible())
            return {};
        QRect r;
        // The widget whose coordinates r is in: the viewport for a cell, the header's viewport for
        // a section, the view for the corner. It has to match r, or the mapping to the screen at
        // the end would be shifted.
        QWidget *on = m_view->viewport();
        switch (m_part) {
        case Part::Cell:
            r = m_view->visualRect(index());
            break;
        case Part::ColumnHeader: {
            QHeaderView *h = m_view->horizontalHeader();
            r = QRect(h->sectionViewportPosition(m_column), 0, h->sectionSize(m_column),
                      h->height());
            on = h->viewport();
            break;
        }
        case Part::RowHeader: {
            QHeaderView *h = m_view->verticalHeader();
            r = QRect(0, h->sectionViewportPosition(m_row), h->width(), h->sectionSize(m_row));
            on = h->viewport();
            break;
        }
        case Part::Corner:
            r = QRect(0, 0, m_view->verticalHeader()->width(),
                      m_view->horizontalHeader()->height());
            on = m_view;
            break;
        }
        return QRect(on->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        switch (m_part) {
        case Part::Cell:
            return QAccessible::Cell;
        case Part::ColumnHeader:
            return QAccessible::ColumnHeader;
        case Part::RowHeader:
            return QAccessible::RowHeader;
        case Part::Corner:
            break;
        }
        return QAccessible::Pane;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        // Headers and the corner report only that they are read-only; selection and focus belong
        // to cells.
        if (m_part != Part::Cell) {
            st.readOnly = true;
            return st;
        }
        const QRect shown = m_view->viewport()->rect();
        const QRect cell = m_view->visualRect(index());
        // A cell scrolled out of the viewport stays a child but is reported as invisible and off
        // screen. One that shows in part counts as visible.
        st.invisible = !m_view->isVisible() || !shown.intersects(cell);
        st.offscreen = st.invisible;
        const Qt::ItemFlags flags = index().flags();
        if (flags & Qt::ItemIsSelectable) {
            st.selectable = true;
            st.focusable = true;
            if (m_view->selectionMode() == QAbstractItemView::MultiSelection ||
                m_view->selectionMode() == QAbstractItemView::ExtendedSelection)
                st.multiSelectable = true;
            st.selected = isSelected();
        }
        // Needs the table's focus as well as the current index, since a table keeps its current
        // cell after the focus has left it.
        st.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        st.active = st.focused;
        st.disabled = !(flags & Qt::ItemIsEnabled);
        // A view may implement AccessibleCellTexts or not. Without it the cast gives null and the
        // cell is not reported as read-only.
        const auto *texts = dynamic_cast<const AccessibleCellTexts *>(m_view.data());
        st.readOnly = texts && texts->isAccessibleCellLocked(m_row, m_column);
        return st;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The class implements the cell interface for all its parts, but only a real cell hands it
        // out, since a header lacks either a row or a column.
        if (t == QAccessible::TableCellInterface && m_part == Part::Cell)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // ---- Table cell -----------------------------------------------------------
    bool isSelected() const override
    {
        // isValid comes first because index() goes through the view and its model without testing
        // them.
        return isValid() && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override
    {
        // Gives the shown position, not the model column, to agree with cellAt. With columns 0 and
        // 2 shown, model column 2 gives 1; a hidden column gives -1.
        return isValid() ? ShownLayout(m_view).columnPosition(m_column) : -1;
    }
    int rowIndex() const override
    {
        return isValid() ? ShownLayout(m_view).rowPosition(m_row) : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // Static so that TableInterface can read a heading without making a part. The view must have a
    // model.
    static QString columnHeading(const QTableView *view, int column)
    {
        return stripped(view->model()->headerData(column, Qt::Horizontal).toString());
    }
    static QString rowHeaderText(const QTableView *view, int row)
    {
        return stripped(view->model()->headerData(row, Qt::Vertical).toString());
    }

private:
    QModelIndex index() const
    {
        return m_view->model()->index(m_row, m_column, m_view->rootIndex());
    }

    // Joins the row heading, the column heading and the cell's state in this order and leaves out
    // empty ones: "North", "Total" and no state read as "North, Total".
    QString cellDescription() const
    {
        const auto *texts = dynamic_cast<const AccessibleCellTexts *>(m_view.data());
        QStringList parts;
        QString row = texts ? texts->accessibleRowHeading(m_row) : QString();
        // The header's text stands in only when the view offers no heading for the row and the
        // header is shown.
        if (row.isEmpty() && !m_view->verticalHeader()->isHidden())
            row = rowHeaderText(m_view, m_row);
        if (!row.isEmpty())
            parts << row;
        if (!m_view->horizontalHeader()->isHidden()) {
            const QString heading = columnHeading(m_view, m_column);
            if (!heading.isEmpty())
                parts << heading;
        }
        if (texts) {
            const QString state = texts->accessibleCellState(m_row, m_column);
            if (!state.isEmpty())
                parts << state;
        }
        return parts.join(QStringLiteral(", "));
    }

    // Turns null when the view is destroyed, which isValid tests.
    QPointer<QTableView> m_view;
    Part m_part;
    int m_row;
    int m_column;
};

/// The table itself: its children are what ShownLayout counts.
class TableInterface : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit TableInterface(QTableView *view) : QAccessibleObject(view) {}
    // The parts are registered with the toolkit one by one, so they would outlive the table's
    // interface if they weren't dropped here.
    ~TableInterface() override { dropParts(); }

    QTableView *view() const { return static_cast<QTableView *>(object()); }
    // The base check comes first because view() is null once the table is destroyed.
    bool isValid() const override { return QAccessibleObject::isValid() && view()->model(); }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(view()->parent());
    }
    int childCount() const override { return ShownLayout(view()).childCount(); }

    QAccessibleInterface *child(int i) const override
    {
        const ShownLayout layout(view());
        // Also keeps the divisions below from dividing by 0: with no shown columns and no row
        // header the stride is 0, but so is the child count.
        if (i < 0 || i >= layout.childCount())
            return nullptr;
        // Undoes cellChild, with -1 standing for a header line. With both headers and a stride of
        // 3, child 7 is row 7 / 3 - 1 = 1 and column 7 % 3 - 1 = 0, while child 2 is row -1 and
        // column 1, a column header.
        int row = i / layout.stride() - (layout.columnHeader ? 1 : 0);
        int column = i % layout.stride() - (layout.rowHeader ? 1 : 0);
        if (row < 0 && column < 0)
            return part(Part::Corner, 0, 0);
        if (row < 0)
            return part(Part::ColumnHeader, 0, layout.columns[size_t(column)]);
        if (column < 0)
            return part(Part::RowHeader, layout.rows[size_t(row)], 0);
        return part(Part::Cell, layout.rows[size_t(row)], layout.columns[size_t(column)]);
    }

    // Finds the part by identity among those already made, then works out its present number from
    // its key. An interface that isn't one of this table's parts gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) != child)
                continue;
            const Key k = it.key();
            const ShownLayout layout(view());
            // Here -1 stands for the header line, but rowPosition also gives it for a hidden row.
            // The checks on the kind of part below tell the two apart.
            const int row = k.part == Part::ColumnHeader || k.part == Part::Corner
                                ? -1
                                : layout.rowPosition(k.row);
            const int column = k.part == Part::RowHeader || k.part == Part::Corner
                                   ? -1
                                   : layout.columnPosition(k.column);
            if ((k.part == Part::Cell || k.part == Part::RowHeader) && row < 0)
                return -1;
            if ((k.part == Part::Cell || k.part == Part::ColumnHeader) && column < 0)
                return -1;
            return (row + (layout.columnHeader ? 1 : 0)) * layout.stride() + column +
                   (layout.rowHeader ? 1 : 0);
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates, while indexAt expects those of the viewport.
        // Where there is no cell the index is invalid, and the result is null.
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(at);
        const int i = accessibleCellChild(view(), index);
        return i >= 0 ? child(i) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // The current cell is the focused child only while the view has the focus; a current cell
        // in a hidden row or column gives null too.
        const int i = accessibleCellChild(view(), view()->currentIndex());
        return i >= 0 && view()->hasFocus() ? child(i) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return view()->accessibleName();
        if (t == QAccessible::Description)
            return view()->accessibleDescription();
        return {};
    }
    QRect rect() const override
    {
        if (!view()->isVisible())
            return {};
        return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        st.invisible = !view()->isVisible();
        st.focusable = view()->focusPolicy() != Qt::NoFocus;
        st.focused = view()->hasFocus();
        st.disabled = !view()->isEnabled();
        return st;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return nullptr;
    }

    // ---- Table ----------------------------------------------------------------
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Row and column are shown positions, as in the other methods of the table interface, so
        // they are checked against the layout and not the model.
        const ShownLayout layout(view());
        if (row < 0 || column < 0 || row >= layout.rowCount() || column >= layout.columnCount())
            return nullptr;
        return child(layout.cellChild(row, column));
    }
    // Selected cells in hidden rows or columns are not counted, so that the number agrees with
    // selectedCells.
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            if (QAccessibleInterface *cell = child(accessibleCellChild(view(), index)))
                cells << cell;
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const ShownLayout layout(view());
        if (column < 0 || column >= layout.columnCount())
            return {};
        return PartInterface::columnHeading(view(), layout.columns[size_t(column)]);
    }
    QString rowDescription(int row) const override
    {
        const ShownLayout layout(view());
        if (row < 0 || row >= layout.rowCount())
            return {};
        const int r = layout.rows[size_t(row)];
        // Prefers the view's own heading as cellDescription does, but falls back on the header's
        // text even when the vertical header is hidden.
        if (const auto *texts = dynamic_cast<const AccessibleCellTexts *>(view())) {
            const QString heading = texts->accessibleRowHeading(r);
            if (!heading.isEmpty())
                return heading;
        }
        return PartInterface::rowHeaderText(view(), r);
    }
    int columnCount() const override { return ShownLayout(view()).columnCount(); }
    int rowCount() const override { return ShownLayout(view()).rowCount(); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // Collects shown positions, which isColumnSelected turns back into model columns. With columns
    // 0 and 2 shown and model column 2 selected, the list holds just 1.
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (!view()->selectionModel())
            return columns;
        const ShownLayout layout(view());
        for (int i = 0; i < layout.columnCount(); ++i)
            if (isColumnSelected(i))
                columns << i;
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (!view()->selectionModel())
            return rows;
        const ShownLayout layout(view());
        for (int i = 0; i < layout.rowCount(); ++i)
            if (isRowSelected(i))
                rows << i;
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        const ShownLayout layout(view());
        return view()->selectionModel() && column >= 0 && column < layout.columnCount() &&
               view()->selectionModel()->isColumnSelected(layout.columns[size_t(column)],
                                                          view()->rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        const ShownLayout layout(view());
        // The range is tested before the position is used on layout.rows; a row out of range gives
        // false.
        return view()->selectionModel() && row >= 0 && row < layout.rowCount() &&
               view()->selectionModel()->isRowSelected(layout.rows[size_t(row)],
                                                       view()->rootIndex());
    }
    // Picking is the keyboard's and the mouse's: a reader only reads it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // After a change of structure the numbers in the keys may stand for other rows or columns, so
    // the parts are deleted. Pointers handed out earlier are dead from then on, and the next query
    // makes new parts.
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Texts are read from the model as they are asked for; only rows or
        // columns that come and go leave parts behind.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropParts();
    }

    // The one place where parts are made. It takes model numbers and gives the same interface for
    // the same key until dropParts runs, which indexOfChild depends on because it compares
    // pointers.
    QAccessibleInterface *part(Part kind, int row, int column) const
    {
        const Key key{kind, row, column};
        if (const auto found = m_parts.constFind(key); found != m_parts.cend())
            return QAccessible::accessibleInterface(found.value());
        auto *made = new PartInterface(view(), kind, row, column);
        // Registering hands ownership to the toolkit, so the map keeps the id and looks the
        // interface up by it.
        m_parts.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

private:
    QModelIndexList selectedIndexes() const
    {
        QModelIndexList shown;
        if (!view()->selectionModel())
            return shown;
        for (const QModelIndex &index : view()->selectionModel()->selectedIndexes())
            if (accessibleCellChild(view(), index) >= 0)
                shown << index;
        return shown;
    }

    void dropParts()
    {
        // The ids are copied and the map emptied before the first deletion, so the map never holds
        // the id of a deleted part.
        const auto ids = m_parts.values();
        m_parts.clear();
        for (const QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The kind is part of the key because cell (0, 0), the first header of each sort and the
    // corner all have the numbers 0 and 0.
    struct Key
    {
        Part part;
        int row;
        int column;
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.part == b.part && a.row == b.row && a.column == b.column;
        }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            // Must draw on no field that operator== ignores, or equal keys could hash differently
            // and a part be made twice.
            return qHashMulti(seed, int(k.part), k.row, k.column);
        }
    };
    // Mutable because const queries such as child() fill it when a part is first asked for.
    mutable QHash<Key, QAccessible::Id> m_parts;
};

// Defined after TableInterface because it calls part(), which needs the complete class.
QList<QAccessibleInterface *> PartInterface::columnHeaderCells() const
{
    if (!isValid() || m_view->horizontalHeader()->isHidden())
        return {};
    // The cast is unchecked and holds only while the view's interface is one that tableFactory
    // made.
    auto *table = static_cast<TableInterface *>(parent());
    return {table->part(Part::ColumnHeader, 0, m_column)};
}

QList<QAccessibleInterface *> PartInterface::rowHeaderCells() const
{
    if (!isValid() || m_view->verticalHeader()->isHidden())
        return {};
    auto *table = static_cast<TableInterface *>(parent());
    return {table->part(Part::RowHeader, m_row, 0)};
}

// Goes by the object's type and ignores the class name, so a plain QTableView is served as well as
// AccessibleTableWidget. Null leaves the object to other factories.
QAccessibleInterface *tableFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<QTableView *>(object))
        return new TableInterface(view);
    return nullptr;
}

} // namespace

void installAccessibleTables()
{
    // The initializer of a static local runs once, so each table's constructor can call this
    // without installing the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(tableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Gives the child number that TableInterface::child understands. An invalid index, one from
// another model or a hidden cell gives -1.
int accessibleCellChild(const QTableView *table, const QModelIndex &index)
{
    if (!index.isValid() || index.model() != table->model())
        return -1;
    const ShownLayout layout(table);
    const int row = layout.rowPosition(index.row());
    const int column = layout.columnPosition(index.column());
    return row < 0 || column < 0 ? -1 : layout.cellChild(row, column);
}

// Takes model numbers, not shown positions. A hidden cell has no child number, so nothing is sent
// for it.
void notifyCellChanged(QTableView *table, int row, int column)
{
    if (!QAccessible::isActive() || !table->model())
        return;
    const int child = accessibleCellChild(table, table->model()->index(row, column));
    if (child < 0)
        return;
    QAccessibleEvent name(table, QAccessible::NameChanged);
    name.setChild(child);
    QAccessible::updateAccessibility(&name);
    // Sent along with the name because the cell's state is spoken in the description, which can
    // change while the name stays the same.
    QAccessibleEvent description(table, QAccessible::DescriptionChanged);
    description.setChild(child);
    QAccessible::updateAccessibility(&description);
}

// ---- AccessibleTableWidget ----------------------------------------------------

AccessibleTableWidget::AccessibleTableWidget(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    // Done at construction because the toolkit keeps the first interface it makes for an object,
    // and the header cell methods need that to be a TableInterface.
    installAccessibleTables();
}

AccessibleTableWidget::AccessibleTableWidget(QWidget *parent) : QTableWidget(parent)
{
    installAccessibleTables();
}

void AccessibleTableWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The plain widget's event would count the hidden rows and columns.
    QAbstractItemView::currentChanged(current, previous);
    // Code may move the current cell of a table without focus; a focus event then would draw the
    // reader away from the focused control.
    if (hasFocus())
        announceCurrent();
}

void AccessibleTableWidget::selectionChanged(const QItemSelection &selected,
                                             const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // Only the first index of a change is announced, so selecting five cells at once sends one
    // event. An empty selection gives an invalid index, hence -1 and no event.
    const int added = accessibleCellChild(this, selected.indexes().value(0));
    if (added >= 0) {
        QAccessibleEvent event(this, QAccessible::SelectionAdd);
        event.setChild(added);
        QAccessible::updateAccessibility(&event);
    }
    const int removed = accessibleCellChild(this, deselected.indexes().value(0));
    if (removed >= 0) {
        QAccessibleEvent event(this, QAccessible::SelectionRemove);
        event.setChild(removed);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleTableWidget::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    // The toolkit names the table as focused once the focus change is over;
    // the cell is named after that, so that a reader lands on the cell.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The focus may have moved on before the queued call runs, so it is tested again. With
            // the table as context, the call is dropped if the table is destroyed first.
            if (hasFocus())
                announceCurrent();
        },
        Qt::QueuedConnection);
}

void AccessibleTableWidget::announceCurrent()
{
    if (!QAccessible::isActive())
        return;
    // With no current cell, or one in a hidden row or column, this is -1 and no focus event is
    // sent for a cell.
    const int child = accessibleCellChild(this, currentIndex());
    if (child < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace zr
