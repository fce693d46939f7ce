/*
 * Shows radio channels as editable grids, where a cell is edited by one of three editor widgets
 * that float over the table: a text box, a tone box or an option list. Clicks and keys on a grid
 * go to the window, which moves the cursor, opens the fitting editor over the cell and later
 * commits its text. Commits and other cell writes pass through setCellText and setCellLocked,
 * which record the undo step and report the change. The open editor, its cell and its opening text
 * are shared state, so an open editor has to be committed before the next one takes them over.
 * Window code counts rows from 1 and the Qt table from 0; column 0 is hidden and holds the row
 * label.
 */
#include "channels/ui/cellgridwindow.h"

#include "channels/ui/gridkeys.h"
#include "image/codecs.h"
#include "texts/textpairs.h"
#include "widgets/fieldinput.h"
#include "widgets/namedcombobox.h"
#include "widgets/palettecolours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cmath>

namespace zr {

namespace {

// Item data role of a cell's lock flag, written by setCellLocked and read by the painter and
// isCellLocked. A cell that never had it set yields an invalid variant, which reads as false, so
// new cells count as unlocked.
constexpr int LockedRole = Qt::UserRole + 1;

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R;
}

// Nominal widths of columns 0-17 (column 0 is the row label header).
constexpr std::array<int, ColumnCount> kNominalWidth = {48, 86, 86, 66, 66, 70, 70, 64, 74,
                                                        78, 70, 92, 56, 82, 64, 74, 82, 96};

/// Paints a cell: its background or the selection, its text, and the focus
/// frame of the current cell, as the standard item painter does for a cell
/// of text. That painter first lays out room for an icon, a check box and
/// wrapped text, which the cells never have, at several times the cost of a
/// cell; the grid paints a few hundred cells on every start and scroll.
///
/// In a grid that picks whole rows the current cell is painted unpicked and
/// framed in the highlight colour, so the cell a key goes to shows on a
/// picked row; a locked cell keeps its grey on a picked row.
class CellPainter : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws in layers, each over the one before: background, lock frame, text, focus frame,
    // current-cell frame. The ink colour is settled with the background, because the lock frame
    // and the text both use it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QWidget *view = option.widget;
        const QStyle *style = view ? view->style() : QApplication::style();
        // A disabled view wins over an active one; an enabled view in a window without focus uses
        // the inactive colours.
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                    : QPalette::Inactive;
        // The current cell gets its own look only where whole rows are picked. In a grid that
        // selects single cells it stays false, and the ordinary selection colour marks the cell.
        const auto *table = qobject_cast<const QAbstractItemView *>(view);
        const bool current = table && table->selectionBehavior() == QAbstractItemView::SelectRows &&
                             index == table->currentIndex();
        const bool locked = index.data(LockedRole).toBool();
        // Current and locked cells drop out of the highlight here, so they take the background
        // branch below even though their row is selected.
        const bool selected = (option.state & QStyle::State_Selected) && !current && !locked;
        QColor ink =
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else {
            // Over the row's highlight, which some styles have painted already.
            QBrush brush = option.state & QStyle::State_Selected
                               ? option.palette.brush(group, QPalette::Base)
                               : QBrush();
            // A background set on the item replaces the base colour chosen above. Unlocking a cell
            // stores an empty brush, which has no style and so leaves that choice in force.
            const QVariant background = index.data(Qt::BackgroundRole);
            if (background.isValid() && qvariant_cast<QBrush>(background).style() != Qt::NoBrush)
                brush = qvariant_cast<QBrush>(background);
            if (brush.style() != Qt::NoBrush) {
                painter->fillRect(option.rect, brush);
                // On a colour of its own (the lock's), the palette's text or
                // base colour, whichever stands out more.
                const QColor base = option.palette.color(group, QPalette::Base);
                // The text colour is kept unless the base colour has the higher contrast on this
                // background. With ratios of 2 for the text colour and 7 for the base colour, the
                // ink becomes the base colour; on a tie it stays.
                if (contrastRatio(base, brush.color()) > contrastRatio(ink, brush.color()))
                    ink = base;
            }
        }
        if (locked) {
            // The lock shows without its colour too: a dotted frame.
            painter->save();
            painter->setPen(QPen(ink, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // The half pixels centre the one-pixel pen on whole pixels. For a cell 86 wide
            // starting at x = 0, the frame's vertical lines run at 2.5 and 82.5 and so fill pixel
            // columns 2 and 82, clear of the current-cell frame at the edge.
            painter->drawRect(QRectF(option.rect).adjusted(2.5, 2.5, -3.5, -3.5));
            painter->restore();
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            const int flags =
                alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            painter->save();
            painter->setFont(option.font);
            painter->setPen(ink);
            // The reference points into the cache, and a later call may clear or grow that cache.
            // It has to be used up before prepared is called again.
            const QStaticText &laidOut = prepared(text, option.font);
            const qreal width = laidOut.size().width();
            // Text that fits is drawn from the prepared layout. With 80 pixels of room and a text
            // 30 wide, 50 are spare, so centred text starts 25 from the left, right-aligned text
            // 50 and left-aligned text 0.
            if (width <= room.width()) {
                // Placed as the text painter places one line in a box.
                const qreal spare = room.width() - width;
                const qreal x = room.left() + ((flags & Qt::AlignHCenter) ? spare / 2
                                               : (flags & Qt::AlignRight) ? spare
                                                                          : 0);
                const qreal y = room.top() + (room.height() - option.fontMetrics.height()) / 2.0;
                painter->drawStaticText(QPointF(x, y), laidOut);
            } else {
                // Text that is too wide takes the slower way: it is shortened with an ellipsis for
                // this width and drawn by the painter itself, so the cached layout keeps the full
                // text.
                painter->drawText(
                    room, flags | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
            }
            painter->restore();
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, view);
            // Some styles draw a focus frame only after the focus was moved by keyboard; this
            // state makes them draw it after a mouse click too.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor =
                option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
        if (current) {
            painter->save();
            // The active group's highlight is used whatever the window's state, so the frame keeps
            // its colour when the window loses focus. Two pixels wide and inset by one, the line
            // covers the outermost two pixels of the cell and does not spill into its neighbours.
            QPen pen(option.palette.color(QPalette::Active, QPalette::Highlight), 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

private:
    /// The cells' texts repeat ("None", "Off", "Wide"...): each is laid out
    /// once per font and kept, up to a bound.
    const QStaticText &prepared(const QString &text, const QFont &font) const
    {
        constexpr qsizetype MaxKept = 4096;
        // The cache is keyed by text alone, so all its entries must belong to m_font; another font
        // empties it. Reaching 4096 texts empties it as well, after which it fills again from the
        // cells being painted.
        if (font != m_font || m_texts.size() >= MaxKept) {
            m_texts.clear();
            m_font = font;
        }
        auto kept = m_texts.find(text);
        if (kept == m_texts.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            // The layout is worked out now for an untransformed painter, so the first drawing of
            // the text does not have to do it.
            laidOut.prepare(QTransform(), font);
            kept = m_texts.insert(text, laidOut);
        }
        return *kept;
    }

    // Mutable because paint is const yet fills the cache. The delegate belongs to one grid, so its
    // cells share one cache and grids do not share theirs.
    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_font;
};

} // namespace

// ---- CellGrid ---------------------------------------------------------------

CellGrid::CellGrid(CellGridWindow *owner, int index, int rows, QWidget *parent)
    : AccessibleTableWidget(rows, ColumnCount, parent), m_owner(owner), m_index(index)
{
    // The table never opens an editor of its own; the window places its editors over the cells
    // instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setItemDelegate(new CellPainter(this));
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // The row label header stands in for the hidden column 0 and takes that column's nominal
    // width, 48, as its minimum.
    verticalHeader()->setMinimumWidth(kNominalWidth[ColChannel]);
    setColumnHidden(ColChannel, true);
    // The empty cells are made in one go, before anything shows them.
    const QSignalBlocker quiet(model());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            // Each position gets an item, since the window's item lookups use the returned pointer
            // without testing for null. The table owns the items.
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c, cell);
        }
    }
    // Qt offers no text for the corner button, so it is found among the children and its painting
    // is taken over in eventFilter.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

// Moves the cursor on behalf of the program. Qt asks selectionCommand, without an event, what the
// move does to the selection, and the flag raised around the call lets it answer that picked rows
// stay picked.
void CellGrid::placeCursor(int row, int column)
{
    m_programMove = true;
    setCurrentCell(row, column);
    m_programMove = false;
}

// Names a row for assistive technology. A label that is a number is preceded by the corner text,
// so with a corner text of "CH" the label "12" reads "CH 12"; a label that is no number stands
// alone, and a missing one gives an empty text.
QString CellGrid::accessibleRowHeading(int row) const
{
    const QTableWidgetItem *label = verticalHeaderItem(row);
    const QString text = label ? label->text() : QString();
    bool number = false;
    text.toInt(&number);
    return number ? m_cornerText + QLatin1Char(' ') + text : text;
}

// A lock is reported before a free channel, so a locked cell on a row without a receive frequency
// reads as locked. Any other cell has no state to tell. The row is raised by one because the
// window counts from 1.
QString CellGrid::accessibleCellState(int row, int column) const
{
    if (m_owner->isCellLocked(m_index, row + 1, column))
        return Tr::AccLocked.text(m_owner->language());
    if (m_owner->cellText(m_index, row + 1, ColRxFreq).isEmpty())
        return Tr::AccFreeChannel.text(m_owner->language());
    return {};
}

bool CellGrid::isAccessibleCellLocked(int row, int column) const
{
    return m_owner->isCellLocked(m_index, row + 1, column);
}

// A width of 0 marks a column as hidden for fitColumns, which then neither counts nor resizes it.
// The caller hides the column itself.
void CellGrid::setNominalWidths(const std::array<int, ColumnCount> &widths)
{
    m_nominal = widths;
    fitColumns();
}

// Makes the grid as tall as its rows, so the vertical scroll bar is switched off as there is
// nothing to scroll to. A horizontal one may still appear, and fitColumns adds its height.
void CellGrid::setFitHeight(bool fit)
{
    m_fitHeight = fit;
    if (fit) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    fitColumns();
}

// Spreads the visible columns over the viewport when there is room to spare, and otherwise gives
// them their nominal widths and leaves the rest to scrolling. It runs on every viewport resize, so
// it must settle: widths and height are set only where they differ, which ends the round of
// resizes they cause.
void CellGrid::fitColumns()
{
    int total = 0;
    int last = -1;
    for (int c = ColRxFreq; c < ColumnCount; ++c) {
        total += m_nominal[size_t(c)];
        if (m_nominal[size_t(c)] > 0)
            last = c;
    }
    const int room = viewport()->width();
    const bool widen = total > 0 && room > total;
    int used = 0;
    for (int c = ColRxFreq; c < ColumnCount; ++c) {
        const int nominal = m_nominal[size_t(c)];
        if (nominal == 0)
            continue;
        // Integer division rounds down. With all of columns 1-17 shown the nominal total is 1276;
        // in a room of 1400 a column of 86 becomes 94, and the last column gets the remaining 114,
        // where its own share would be 105.
        int width = widen ? nominal * room / total : nominal;
        if (widen && c == last)
            width = room - used; // the rounding goes to the last column
        used += width;
        if (columnWidth(c) != width)
            setColumnWidth(c, width);
    }
    if (m_fitHeight) {
        // The scroll bar's height is counted only when the columns overflow; otherwise a blank
        // strip of that height would be left under the last row.
        const int bar = total > room ? horizontalScrollBar()->sizeHint().height() : 0;
        const int height = horizontalHeader()->sizeHint().height() +
                           verticalHeader()->defaultSectionSize() * rowCount() + bar +
                           2 * frameWidth();
        if (height != this->height())
            setFixedHeight(height);
    }
    // Cells may have moved or changed size, so an editor open over one of them has to follow.
    m_owner->gridResized(this);
}

bool CellGrid::viewportEvent(QEvent *event)
{
    // The table handles the event first, so the columns are fitted to a viewport whose resize has
    // been dealt with.
    const bool done = QTableWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return done;
}

// Keeps a selection of several rows alive while the cursor moves within it. In a grid that picks
// whole rows, a plain click or key on a row already picked changes no selection, so a value can be
// edited and then given to all the picked rows. With Shift or Ctrl, on an unpicked row or in a
// grid that selects single cells, the table's own answer stands.
QItemSelectionModel::SelectionFlags CellGrid::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags usual = QTableWidget::selectionCommand(index, event);
    if (selectionBehavior() != SelectRows || !index.isValid() ||
        !selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return usual;
    // Without an event the call comes either from a cursor move made in code or from a row header.
    // Only a move through placeCursor has the flag up and leaves the selection as it is.
    if (!event)
        return m_programMove ? QItemSelectionModel::NoUpdate : usual; // else a row header
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (!(static_cast<const QMouseEvent *>(event)->modifiers() &
              (Qt::ShiftModifier | Qt::ControlModifier)))
            return QItemSelectionModel::NoUpdate;
        break;
    case QEvent::KeyPress:
        if (!(static_cast<const QKeyEvent *>(event)->modifiers() &
              (Qt::ShiftModifier | Qt::ControlModifier)))
            return QItemSelectionModel::NoUpdate;
        break;
    default:
        break;
    }
    return usual;
}

// The corner paints this text in eventFilter, so it needs a repaint for a new one to show. The
// text also goes into accessibleRowHeading.
void CellGrid::setCornerText(const QString &text)
{
    m_cornerText = text;
    if (auto *corner = findChild<QAbstractButton *>())
        corner->update();
}

void CellGrid::keyPressEvent(QKeyEvent *event)
{
    // The menu key and Shift+F10 open the grid's menu at the current cell.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // With no current cell, or one that has no visible rectangle, the menu opens at the middle
        // of the viewport.
        const QRect cell = visualRect(currentIndex());
        const QPoint at = cell.isValid() ? cell.center() : viewport()->rect().center();
        // The event goes to the grid and not to its viewport, so the local position is mapped from
        // viewport to grid coordinates; otherwise it would be off by the size of the headers.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, viewport()->mapTo(this, at),
                               viewport()->mapToGlobal(at), event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    // The window sees the key first. Only a key it turns down, such as one that just moves the
    // cursor, reaches the table.
    if (!m_owner->gridKeyPressed(this, event))
        QTableWidget::keyPressEvent(event);
}

void CellGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The table finishes its own handling first, because gridClicked goes by the current cell and
    // not by the mouse position. A release over blank space below or beside the cells opens
    // nothing.
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        m_owner->gridClicked(this);
}

void CellGrid::scrollContentsBy(int dx, int dy)
{
    // The editors are children of the window and do not scroll with the cells. The window
    // therefore commits an open one on any scroll, or it would hang over another cell.
    QTableWidget::scrollContentsBy(dx, dy);
    m_owner->gridScrolled();
}

// Paints the table's corner button as a header section with the corner text. Returning true keeps
// the button from painting itself over it; its other events pass through.
bool CellGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The corner cell is the header of the row label column.
    if (event->type() == QEvent::Paint) {
        if (auto *corner = qobject_cast<QAbstractButton *>(watched)) {
            QStyleOptionHeader opt;
            opt.initFrom(corner);
            // A label, not a disabled button.
            opt.state |= QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(QPalette::Active);
            opt.rect = corner->rect();
            opt.text = m_cornerText;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::OnlyOneSection;
            opt.orientation = Qt::Horizontal;
            QStylePainter painter(corner);
            painter.drawControl(QStyle::CE_Header, opt);
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// ---- CellGridWindow ---------------------------------------------------------

CellGridWindow::CellGridWindow(MemoryImage &image, Language lang, const QStringList &toneList,
                               CellCursor &cursor, bool toneTyped, QWidget *parent)
    : QWidget(parent), m_image(image), m_lang(lang), m_toneList(toneList), m_cursor(cursor),
      m_toneTyped(toneTyped)
{
    // One editor of each kind serves all grids of the window. Each stays hidden until
    // ShowCellEditor moves it over a cell, and the window filters its events to read keys and
    // focus changes before the widget does.
    m_textEditor = new QLineEdit(this);
    m_textEditor->setObjectName(QStringLiteral("TxtChannel"));
    m_textEditor->setFrame(false);
    m_textEditor->setAlignment(Qt::AlignCenter);
    m_textEditor->setContextMenuPolicy(Qt::NoContextMenu);
    m_textEditor->setAcceptDrops(false);
    m_textEditor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_textEditor->hide();
    m_textEditor->installEventFilter(this);

    m_toneEditor = new NamedComboBox(this);
    m_toneEditor->setObjectName(QStringLiteral("CboChannel(0)"));
    m_toneEditor->setMaxVisibleItems(16);
    // The tone box comes in two forms: typed, with a line edit, or pick-only. Code that touches
    // lineEdit() has to test m_toneTyped first, since a combo box that is not editable has none.
    if (m_toneTyped) {
        m_toneEditor->setEditable(true);
        // Typed text must not become a list entry, and without a completer the box does not add
        // characters the user did not type.
        m_toneEditor->setInsertPolicy(QComboBox::NoInsert);
        m_toneEditor->setCompleter(nullptr);
        m_toneEditor->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        m_toneEditor->lineEdit()->setAcceptDrops(false);
        m_toneEditor->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        // In a typed tone box the focus and the keys may be at the line edit or at the box, so
        // both are filtered.
        m_toneEditor->lineEdit()->installEventFilter(this);
    }
    m_toneEditor->addItems(m_toneList);
    m_toneEditor->hide();
    m_toneEditor->installEventFilter(this);

    m_optionEditor = new NamedComboBox(this);
    m_optionEditor->setObjectName(QStringLiteral("CboChannel(1)"));
    m_optionEditor->hide();
    m_optionEditor->installEventFilter(this);
    for (QWidget *editor :
         {static_cast<QWidget *>(m_textEditor), static_cast<QWidget *>(m_toneEditor),
          static_cast<QWidget *>(m_optionEditor)})
        editor->setAccessibleName(Tr::AccCellEditor.text(m_lang));

    // An entry picked in a list's drop-down (a click, or Enter in the open
    // list) is committed at once. The filters on the drop-down run before
    // the combo box's own, which closes it and then reports the pick.
    for (QComboBox *box : {m_toneEditor, m_optionEditor}) {
        QAbstractItemView *list = box->view();
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        m_dropDowns.push_back({box, list});
        connect(box, &QComboBox::activated, this, [this, box] {
            // The box also reports entries chosen without the drop-down, as with the arrow keys.
            // Those do not commit; m_popupPick names the box only during a pick from its open
            // list.
            if (m_popupPick != box)
                return;
            m_popupPick = nullptr;
            // The grid number is taken before the commit and used after it, so the focus returns
            // to the grid the editor was opened on.
            const int g = m_editGrid;
            commitEditors();
            grid(g)->setFocus(Qt::OtherFocusReason);
        });
    }

    // The history replays a change through the same setters an edit uses, so observers of cell
    // changes hear of an undo too. A change carries either a lock or a text, and the direction
    // picks its value before or after.
    m_undo = new GridUndo(
        [this](const GridUndo::Change &c, bool undo) {
            if (c.lock)
                setCellLocked(c.grid, c.row, c.column, undo ? c.lockedBefore : c.lockedAfter);
            else
                setCellText(c.grid, c.row, c.column, undo ? c.before : c.after);
        },
        this);
    // Both actions go to the history runner when one is set, with true for undo and false for
    // redo, and otherwise to this window's own history.
    m_undoAction = addWindowAction(QStringLiteral("actUndo"), gridShortcuts("actUndo"), [this] {
        if (m_historyRunner)
            m_historyRunner(true);
        else
            Undo();
    });
    m_redoAction = addWindowAction(QStringLiteral("actRedo"), gridShortcuts("actRedo"), [this] {
        if (m_historyRunner)
            m_historyRunner(false);
        else
            Redo();
    });
    auto enable = [this] {
        // While a runner is set, the enabled state of the actions is its business, given through
        // setHistoryEnabled; this window's own history must not overwrite it.
        if (m_historyRunner)
            return;
        m_undoAction->setEnabled(m_undo->canUndo());
        m_redoAction->setEnabled(m_undo->canRedo());
    };
    connect(m_undo, &GridUndo::changed, this, enable);
    connect(m_undo, &GridUndo::stepEnded, this, &CellGridWindow::cellsEdited);
    connect(m_undo, &GridUndo::stepAdded, this, &CellGridWindow::historyStepAdded);
    connect(m_undo, &GridUndo::cleared, this, &CellGridWindow::historyCleared);
    enable();
    relabelUndoActions();
    buildFindBar();
    relabelFind();
}

// Makes an action that works in the window, its editors and its grids. Grids already present
// receive it here; later ones copy the window's actions in addGrid, so the order of the two calls
// does not matter.
QAction *CellGridWindow::addWindowAction(const QString &objectName,
                                         const QList<QKeySequence> &shortcuts,
                                         const std::function<void()> &run)
{
    auto *action = new QAction(this);
    action->setObjectName(objectName);
    action->setShortcuts(shortcuts);
    // The shortcut also works while a child has the focus, such as an open cell editor.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    for (CellGrid *g : m_grids)
        g->addAction(action);
    return action;
}

void CellGridWindow::relabelUndoActions()
{
    m_undoAction->setText(Tr::UndoCaption.text(m_lang));
    m_redoAction->setText(Tr::RedoCaption.text(m_lang));
}

void CellGridWindow::setHistoryRunner(std::function<void(bool undo)> run)
{
    // An empty function hands the actions back to the window's own history. Their enabled state is
    // then brought up to date at once, as the runner may have left it different.
    m_historyRunner = std::move(run);
    if (!m_historyRunner)
        setHistoryEnabled(m_undo->canUndo(), m_undo->canRedo());
}

void CellGridWindow::setHistoryEnabled(bool canUndo, bool canRedo)
{
    m_undoAction->setEnabled(canUndo);
    m_redoAction->setEnabled(canRedo);
}

void CellGridWindow::RefreshKeepingHistory()
{
    // The flag is up only while RefreshChannel runs, so a later plain refresh is not affected.
    m_keepHistory = true;
    RefreshChannel();
    m_keepHistory = false;
}

// Takes a snapshot of text and lock for each cell, grid by grid and row by row, column 0 included.
// A cell sits at (row - 1) * 18 + column, so row 3, column 5 is entry 41. hasUnstoredEdits walks
// in the same order, so the two loops must change together.
void CellGridWindow::markStored()
{
    m_storedCells.resize(m_grids.size());
    for (int g = 0; g < gridCount(); ++g) {
        auto &cells = m_storedCells[size_t(g)];
        cells.clear();
        cells.reserve(size_t(lastRow(g)) * ColumnCount);
        for (int r = 1; r <= lastRow(g); ++r)
            for (int c = 0; c < ColumnCount; ++c)
                cells.emplace_back(cellText(g, r, c), isCellLocked(g, r, c));
    }
}

// Compares values and not history, so an edit that was undone or typed back counts as no edit.
// Until a snapshot covers the present number of grids there is nothing to compare with, and the
// answer is false.
bool CellGridWindow::hasUnstoredEdits() const
{
    if (m_storedCells.size() != m_grids.size())
        return false;
    for (int g = 0; g < gridCount(); ++g) {
        const auto &cells = m_storedCells[size_t(g)];
        size_t i = 0;
        for (int r = 1; r <= lastRow(g); ++r)
            for (int c = 0; c < ColumnCount; ++c, ++i)
                if (cells[i].first != cellText(g, r, c) || cells[i].second != isCellLocked(g, r, c))
                    return true;
    }
    return false;
}

// An open editor is committed first, so text typed but not yet stored becomes a step of its own
// and is the one taken back. The cursor then goes to the changed cell; with nothing to undo it
// stays.
void CellGridWindow::Undo()
{
    commitEditors();
    if (const std::optional<GridUndo::Change> c = m_undo->undo())
        setCurrentCell(c->grid, {c->row, c->column});
}

void CellGridWindow::Redo()
{
    // As with Undo, no editor may be left open over a cell whose text the history is about to
    // change.
    commitEditors();
    if (const std::optional<GridUndo::Change> c = m_undo->redo())
        setCurrentCell(c->grid, {c->row, c->column});
}

CellGrid *CellGridWindow::addGrid(const QString &objectName, int rows, const QStringList &rowLabels)
{
    // The grid's index is the count before it is added. It has to be in m_grids before
    // setRowLabels, which looks it up by that index.
    auto *g = new CellGrid(this, gridCount(), rows, this);
    g->setObjectName(objectName);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    g->addActions(actions());
    m_grids.push_back(g);
    // Focus given to the window goes to its first grid.
    if (gridCount() == 1)
        setFocusProxy(g);
    setRowLabels(g->gridIndex(), rowLabels);
    // The signal's row is counted from 0, the stored cursor's from 1. A row of -1 means no current
    // cell, and the last known position is then kept.
    connect(g, &QTableWidget::currentCellChanged, this, [this, g](int row, int column) {
        if (row >= 0) {
            m_cursor = {row + 1, column};
            m_lastGrid = g->gridIndex();
        }
    });
    // Set after the connection is made, so that m_cursor and m_lastGrid learn of the starting
    // cell.
    g->setCurrentCell(0, ColRxFreq);
    return g;
}

void CellGridWindow::setRowLabels(int gridIndex, const QStringList &labels)
{
    // The labels show in the vertical header; the hidden column 0 keeps
    // them as its cell texts.
    CellGrid *g = grid(gridIndex);
    g->setVerticalHeaderLabels(labels);
    // A list shorter than the grid leaves the remaining rows with an empty label, as value()
    // returns an empty text past the end.
    for (int r = 1; r <= g->rowCount(); ++r)
        item(gridIndex, r, ColChannel)->setText(labels.value(r - 1));
}

// Hides the columns marked false and passes on 0 as their width, the value by which fitColumns
// leaves a column out. The others get their nominal widths, which are then stretched to the space
// there is.
void CellGridWindow::applyVisibility(int gridIndex, const std::array<bool, ColumnCount> &visible)
{
    CellGrid *g = grid(gridIndex);
    std::array<int, ColumnCount> widths{};
    for (int c = ColRxFreq; c < ColumnCount; ++c) {
        g->setColumnHidden(c, !visible[size_t(c)]);
        widths[size_t(c)] = visible[size_t(c)] ? kNominalWidth[size_t(c)] : 0;
    }
    g->setNominalWidths(widths);
}

void CellGridWindow::setHeaders(int gridIndex, const QStringList &headers)
{
    CellGrid *g = grid(gridIndex);
    // Header 0 belongs to the hidden label column, so its text is shown in the corner as well.
    g->setHorizontalHeaderLabels(headers);
    g->setCornerText(headers.value(ColChannel));
}

// Rewrites entry 0, the word for no tone, in the window's language. The other entries stay as they
// are.
void CellGridWindow::relabelToneBox()
{
    if (m_toneEditor->count() > 0)
        m_toneEditor->setItemText(0, NoToneWord(m_lang));
}

// The one place that turns a window row into a table row: row 1 is table row 0. Its callers use
// the pointer unchecked, so the row has to lie between 1 and the grid's row count.
QTableWidgetItem *CellGridWindow::item(int gridIndex, int row, int column) const
{
    return grid(gridIndex)->item(row - 1, column);
}

QString CellGridWindow::cellText(int gridIndex, int row, int column) const
{
    return item(gridIndex, row, column)->text();
}

bool CellGridWindow::isCellLocked(int gridIndex, int row, int column) const
{
    return item(gridIndex, row, column)->data(LockedRole).toBool();
}

// The way to change a cell's text so that it can be undone and is reported. An equal text returns
// early and leaves neither an empty undo step nor a notification. During a refresh the text is
// only shown: nothing is recorded and no one is told.
void CellGridWindow::setCellText(int gridIndex, int row, int column, const QString &text)
{
    QTableWidgetItem *cell = item(gridIndex, row, column);
    if (cell->text() == text)
        return;
    // A change by itself is a step that ends once the cell holds it.
    const UndoStep step(*m_undo);
    // Recorded before the text is set, while the cell still holds the old one.
    if (!m_refreshing)
        m_undo->recordText(gridIndex, row, column, cell->text(), text);
    cell->setText(text);
    if (!m_refreshing)
        notifyCellChanged(grid(gridIndex), row - 1, column);
}

// Writes the label column directly, past the history and the change notification, so such a text
// cannot be undone and is not reported.
void CellGridWindow::setHiddenText(int gridIndex, int row, const QString &text)
{
    item(gridIndex, row, ColChannel)->setText(text);
}

void CellGridWindow::addMenuSeparator()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    // One separator action is shared by the grids present at the time of the call. A grid added
    // later does not get it, as it is not among the window's own actions.
    for (CellGrid *g : m_grids)
        g->addAction(separator);
}

// The lock's counterpart to setCellText, with the same rules for equal values, history and
// refresh. The text of the cell is left alone.
void CellGridWindow::setCellLocked(int gridIndex, int row, int column, bool locked)
{
    QTableWidgetItem *cell = item(gridIndex, row, column);
    if (cell->data(LockedRole).toBool() == locked)
        return;
    const UndoStep step(*m_undo);
    if (!m_refreshing)
        m_undo->recordLock(gridIndex, row, column, !locked, locked);
    cell->setData(LockedRole, locked);
    // The grey of disabled text serves as the background. The painter finds a readable ink for it,
    // and an empty brush on unlocking brings back the plain cell.
    cell->setBackground(locked ? QBrush(palette().color(QPalette::Disabled, QPalette::Text))
                               : QBrush());
    if (!m_refreshing)
        notifyCellChanged(grid(gridIndex), row - 1, column);
}

QRect CellGridWindow::cellRect(int gridIndex, int row, int column) const
{
    return grid(gridIndex)->visualItemRect(item(gridIndex, row, column));
}

// With no current cell the table says -1, which becomes row 0. Callers therefore test for a row
// below 1 before they use the position.
CellCursor CellGridWindow::currentCell(int gridIndex) const
{
    const CellGrid *g = grid(gridIndex);
    return {g->currentRow() + 1, g->currentColumn()};
}

// Moves the cursor without scrolling when `scroll` is false. The table's own setting is put back
// afterwards, and auto scroll that was off is not turned on. A scroll is more than a visual matter
// here, as it commits an open editor.
void CellGridWindow::setCurrentCell(int gridIndex, CellCursor at, bool scroll)
{
    CellGrid *g = grid(gridIndex);
    const bool autoScroll = g->hasAutoScroll();
    g->setAutoScroll(scroll && autoScroll);
    g->placeCursor(at.row - 1, at.column);
    g->setAutoScroll(autoScroll);
    // Set here as well, since the table sends no signal when the cell is already the current one.
    m_cursor = at;
}

// Tells whether the cursor may stop on a cell and an editor may open there: not on the label
// column, a hidden or zero-width column, or a locked cell.
bool CellGridWindow::isReachable(int gridIndex, int row, int column) const
{
    return column > ColChannel && !grid(gridIndex)->isColumnHidden(column) &&
           grid(gridIndex)->columnWidth(column) > 0 && !isCellLocked(gridIndex, row, column);
}

// Collects columns 1-17 and the lock of the PTT ID cell, which is what writeRow needs to put the
// row back elsewhere.
ChannelTexts CellGridWindow::rowTexts(int gridIndex, int row) const
{
    ChannelTexts texts;
    for (int c = ColRxFreq; c < ColumnCount; ++c)
        texts[c] = cellText(gridIndex, row, c);
    texts.pttLocked = isCellLocked(gridIndex, row, ColPttId);
    return texts;
}

// Writes a whole row, leaving the columns named in `blank` empty. Cells that already hold their
// text record nothing. For the row to be undone as one, the caller holds an UndoStep around the
// call.
void CellGridWindow::writeRow(int gridIndex, int row, const ChannelTexts &texts,
                              std::initializer_list<int> blank)
{
    for (int c = ColRxFreq; c < ColumnCount; ++c) {
        const bool empty = std::find(blank.begin(), blank.end(), c) != blank.end();
        setCellText(gridIndex, row, c, empty ? QString() : texts[c]);
    }
    setCellLocked(gridIndex, row, ColPttId, texts.pttLocked);
}

// Keeps the PTT ID cell in line with the optional signal. A signal sets the first PTT ID option
// and locks the cell; clearing the signal unlocks it but leaves the text, so an earlier PTT ID
// does not return by itself.
void CellGridWindow::applyOptSignal(int gridIndex, int row, bool signalSet)
{
    if (signalSet)
        setCellText(gridIndex, row, ColPttId, optionList(ColPttId, false, m_lang).value(0));
    setCellLocked(gridIndex, row, ColPttId, signalSet);
}

// ---- Opening editors --------------------------------------------------------

QRect CellGridWindow::editorRect(int gridIndex, int row, int column, int inset) const
{
    const CellGrid *g = grid(gridIndex);
    // The cell's rectangle is in viewport coordinates, while the editors are children of the
    // window, so it is moved over. An inset of 1 turns a cell of 86 by 24 into 84 by 22, inside
    // the grid lines; -1 gives 88 by 26, covering them.
    QRect r = cellRect(gridIndex, row, column);
    r.moveTopLeft(g->viewport()->mapTo(this, r.topLeft()));
    return r.adjusted(inset, inset, -inset, -inset);
}

// Opens the editor that fits the current cell's column. On a locked or hidden cell it opens
// nothing, and neither does an empty tone cell, so callers check m_open before they touch an
// editor.
void CellGridWindow::ShowCellEditor(int gridIndex)
{
    const CellCursor at = currentCell(gridIndex);
    m_cursor = at;
    if (at.row < 1 || at.column <= ColChannel || !isReachable(gridIndex, at.row, at.column))
        return;
    // Must come before the fields below are set: the commit still needs the grid, cell and opening
    // text of the previous edit. It may also change the very cell about to be opened, whose text
    // is read next.
    commitEditors();
    m_opening = cellText(gridIndex, at.row, at.column);
    m_editGrid = gridIndex;
    m_lastGrid = gridIndex;
    m_editCell = at;
    nameEditors(gridIndex, at);

    switch (at.column) {
    case ColRxFreq:
    case ColTxFreq:
    case ColName:
        m_textEditor->setMaxLength(at.column == ColName ? NameTextLength : FrequencyTextLength);
        m_textEditor->setText(m_opening);
        m_textEditor->selectAll();
        m_textEditor->setGeometry(editorRect(gridIndex, at.row, at.column, 1));
        // m_open is set before the box is shown and focused, so events that arrive meanwhile
        // already find the right editor.
        m_open = Editor::Text;
        m_textEditor->show();
        m_textEditor->raise();
        m_textEditor->setFocus(Qt::OtherFocusReason);
        return;
    case ColDecode:
    case ColEncode:
        if (m_opening.isEmpty())
            return;
        m_toneEditor->setGeometry(editorRect(gridIndex, at.row, at.column, -1));
        if (m_toneTyped) {
            // Choosing an entry replaces the box's text, so the cell's own text is put in
            // afterwards. A stored tone that is not in the list gives index -1 and still shows.
            m_toneEditor->setCurrentIndex(int(m_toneList.indexOf(m_opening)));
            m_toneEditor->setEditText(m_opening);
            m_toneEditor->lineEdit()->selectAll();
        } else {
            // A tone the list does not offer gives -1 and an empty box; commitToneBox then leaves
            // the cell unchanged.
            int index = m_toneEditor->findText(m_opening, Qt::MatchExactly);
            m_toneEditor->setCurrentIndex(index);
        }
        m_open = Editor::Tone;
        m_toneEditor->show();
        m_toneEditor->raise();
        m_toneEditor->setFocus(Qt::OtherFocusReason);
        return;
    default:
        // The list is filled anew on each opening, as its entries depend on the column, the kind
        // of grid and the language. A text that matches none leaves no entry chosen, and the
        // commit then changes nothing.
        m_optionEditor->clear();
        m_optionEditor->addItems(optionList(at.column, isVfoGrid(gridIndex), m_lang));
        m_optionEditor->setCurrentIndex(m_optionEditor->findText(m_opening, Qt::MatchExactly));
        m_optionEditor->setGeometry(editorRect(gridIndex, at.row, at.column, -1));
        m_open = Editor::Option;
        m_optionEditor->show();
        m_optionEditor->raise();
        m_optionEditor->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void CellGridWindow::nameEditors(int gridIndex, CellCursor at)
{
    // An editor reads as the column it edits, on its channel.
    const CellGrid *g = grid(gridIndex);
    const QTableWidgetItem *heading = g->horizontalHeaderItem(at.column);
    const QString name = heading ? heading->text() : Tr::AccCellEditor.text(m_lang);
    const QString row = g->accessibleRowHeading(at.row - 1);
    for (QWidget *editor :
         {static_cast<QWidget *>(m_textEditor), static_cast<QWidget *>(m_toneEditor),
          static_cast<QWidget *>(m_optionEditor)}) {
        editor->setAccessibleName(name);
        editor->setAccessibleDescription(row);
    }
}

// Closes the open editor without storing anything. m_open is cleared first because moving the
// focus sends the editor a FocusOut, whose filter would commit it a second time; with no editor
// open, that commit returns at once.
void CellGridWindow::dropEditor()
{
    const Editor was = m_open;
    m_open = Editor::None;
    QWidget *shown = was == Editor::Text     ? static_cast<QWidget *>(m_textEditor)
                     : was == Editor::Tone   ? static_cast<QWidget *>(m_toneEditor)
                     : was == Editor::Option ? static_cast<QWidget *>(m_optionEditor)
                                             : nullptr;
    if (!shown)
        return;
    // The focus goes to the grid before the widget is hidden; otherwise Qt would choose the next
    // widget to have it.
    if (shown->hasFocus())
        focusGrid();
    shown->hide();
}

void CellGridWindow::focusGrid()
{
    grid(m_editGrid)->setFocus(Qt::OtherFocusReason);
}

// ---- Committing editors -----------------------------------------------------

void CellGridWindow::commitEditors()
{
    // At most one editor is open, so at most one of the three calls does anything. The outer step
    // joins whatever that commit changes into one undo.
    const UndoStep step(*m_undo);
    commitTextBox();
    commitToneBox();
    commitOptionList();
}

void CellGridWindow::commitTextBox()
{
    if (m_open != Editor::Text)
        return;
    // Read before the editor is dropped. Text equal to the opening text is not passed on, so
    // merely opening and leaving a cell never rewrites it.
    const QString text = m_textEditor->text();
    dropEditor();
    if (text == m_opening)
        return;
    const UndoStep step(*m_undo);
    commitText(m_editGrid, m_editCell.row, m_editCell.column, text);
}

void CellGridWindow::commitToneBox()
{
    if (m_open != Editor::Tone)
        return;
    // A pick-only list showing no entry (a stored tone it does not offer)
    // keeps the cell as it was.
    const bool picked = m_toneTyped || m_toneEditor->currentIndex() >= 0;
    const QString text = m_toneEditor->currentText();
    dropEditor();
    if (!picked)
        return;
    // A text the tone rule rejects yields no result, and the opening text is written back, which
    // is no change for a cell that still holds it.
    const std::optional<QString> result = committedToneText(text, m_lang);
    setCellText(m_editGrid, m_editCell.row, m_editCell.column, result.value_or(m_opening));
}

void CellGridWindow::commitOptionList()
{
    if (m_open != Editor::Option)
        return;
    const int index = m_optionEditor->currentIndex();
    const QString text = m_optionEditor->currentText();
    dropEditor();
    if (index < 0)
        return;
    // Choosing an optional signal may also change the PTT ID's text and lock. The shared step lets
    // one undo take all of it back.
    const UndoStep step(*m_undo);
    setCellText(m_editGrid, m_editCell.row, m_editCell.column, text);
    // Entry 0 of the optional signal list means no signal, so any other index locks the PTT ID.
    if (m_editCell.column == ColOptSignal)
        applyOptSignal(m_editGrid, m_editCell.row, index != 0);
}

// Leaves the order of cells to advanceCell and supplies what it needs from this window: the last
// row and a test that skips hidden and locked cells.
void CellGridWindow::AdvanceCell(int gridIndex, CellCursor from, bool encodeEmpty)
{
    const CellCursor to = advanceCell(
        from, lastRow(gridIndex),
        [this, gridIndex](int row, int column) { return isReachable(gridIndex, row, column); },
        encodeEmpty);
    setCurrentCell(gridIndex, to);
}

void CellGridWindow::enterInEditor()
{
    // Copied before the commit, which resets m_open and may let other code move the cursor.
    const Editor was = m_open;
    const int g = m_editGrid;
    const CellCursor at = m_editCell;
    commitEditors();
    grid(g)->setFocus(Qt::OtherFocusReason);
    // Enter in a frequency moves one column to the right on the same row. Name, tone and option
    // cells go through AdvanceCell, which may lead on to another row.
    if (was == Editor::Text && at.column != ColName) {
        setCurrentCell(g, {at.row, at.column + 1});
        return;
    }
    // Read after the commit, as the value just stored may have filled or emptied the Encode cell.
    const bool encodeEmpty = cellText(g, at.row, ColEncode).isEmpty();
    AdvanceCell(g, at, was != Editor::Text && encodeEmpty);
}

// ---- One value for several rows ---------------------------------------------

QList<int> CellGridWindow::bulkRows(int, int row) const
{
    // commitForRows skips the row it started from, so with this answer Ctrl+Enter stores just the
    // edited cell.
    return {row};
}

// Gives the current cell's value to the rows bulkRows names. The value comes from the open editor
// or, with none open, from the cell under the cursor in the focused grid. It is taken before
// commitEditors closes the editor, and is the text as typed, so each row passes it through its own
// commit rules.
void CellGridWindow::commitForRows()
{
    int g = m_editGrid;
    CellCursor at = m_editCell;
    QString value;
    switch (m_open) {
    case Editor::None:
        g = -1;
        for (int i = 0; i < gridCount() && g < 0; ++i)
            if (grid(i)->hasFocus())
                g = i;
        if (g < 0)
            return;
        at = currentCell(g);
        // A free row's empty cells are no value to give other rows.
        if (at.row < 1 || !isReachable(g, at.row, at.column) ||
            cellText(g, at.row, ColRxFreq).isEmpty())
            return;
        value = cellText(g, at.row, at.column);
        break;
    case Editor::Text:
        value = m_textEditor->text();
        break;
    case Editor::Tone:
        // A pick-only list showing no entry keeps the cell's own tone.
        value = (m_toneTyped || m_toneEditor->currentIndex() >= 0) ? m_toneEditor->currentText()
                                                                   : m_opening;
        break;
    case Editor::Option:
        // With no entry chosen there is no value to give, and the list stays open.
        if (m_optionEditor->currentIndex() < 0)
            return;
        value = m_optionEditor->currentText();
        break;
    }
    {
        // One step covers the edited cell and all further rows, so a single undo reverts them
        // together.
        const UndoStep step(*m_undo);
        commitEditors();
        for (const int row : bulkRows(g, at.row)) {
            if (row != at.row)
                applyCellValue(g, row, at.column, value);
        }
    }
    grid(g)->setFocus(Qt::OtherFocusReason);
    // Storing the rows may have moved the cursor; it returns to the cell the value came from.
    setCurrentCell(g, at);
}

// Stores a value as if it had been entered in that cell by hand, and skips the cell without notice
// wherever an editor could not have put it there: locked or hidden cells, free rows, empty tone
// cells, or a text the column does not offer. `mayCreate` lets a receive frequency turn a free row
// into a channel.
void CellGridWindow::applyCellValue(int gridIndex, int row, int column, const QString &text,
                                    bool mayCreate)
{
    if (!isReachable(gridIndex, row, column))
        return;
    const QString now = cellText(gridIndex, row, column);
    const bool programmed = !cellText(gridIndex, row, ColRxFreq).isEmpty();
    if (!programmed && !(mayCreate && column == ColRxFreq))
        return; // a free row takes nothing but a receive frequency
    if (redirectCursor({row, column}, !programmed, cellText(gridIndex, row, ColTxFreq).isEmpty())
            .column != column)
        return; // the cursor keeps off the Encode of a receive-only channel
    const UndoStep step(*m_undo);
    switch (column) {
    case ColRxFreq:
    case ColTxFreq:
    case ColName:
        if (text != now)
            commitText(gridIndex, row, column, text);
        return;
    case ColDecode:
    case ColEncode:
        // No tone box opens on an empty tone cell (the Encode of a
        // receive-only channel).
        if (!now.isEmpty())
            setCellText(gridIndex, row, column, committedToneText(text, m_lang).value_or(now));
        return;
    default:
        break;
    }
    // Only an exact entry of this column's list is taken. The list depends on the kind of grid, so
    // a text valid in one grid may be skipped in another.
    const qsizetype index = optionList(column, isVfoGrid(gridIndex), m_lang).indexOf(text);
    if (index < 0)
        return;
    setCellText(gridIndex, row, column, text);
    if (column == ColOptSignal)
        applyOptSignal(gridIndex, row, index != 0);
}

int CellGridWindow::runDialog(QDialog &dialog)
{
    // A runner set in m_runDialog takes the place of the modal exec and supplies the result in its
    // stead.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

// ---- Keys and mouse ---------------------------------------------------------

bool CellGridWindow::gridKeyPressed(CellGrid *g, QKeyEvent *event)
{
    // Returns true for a key dealt with here and false for one the table should handle. Navigation
    // and bare modifiers are sorted out first, then the cursor is moved off cells that cannot be
    // edited, and only then is the key acted on.
    const int gi = g->gridIndex();
    const CellCursor at = currentCell(gi);
    if (at.row < 1)
        return false;
    // A key that only moves the cursor moves it from where it is (paging
    // from a free row keeps the column), and a modifier pressed on its own
    // (the Shift of Shift+Down) does nothing; the others go to RX Freq on a
    // free row first.
    if (isModifierKey(event->key()) ||
        gridKey(at.column, event->key(), event->text()).kind == GridKey::Navigate)
        return false;
    const CellCursor to = redirectCursor(at, cellText(gi, at.row, ColRxFreq).isEmpty(),
                                         cellText(gi, at.row, ColTxFreq).isEmpty());
    if (!(to == at))
        setCurrentCell(gi, to);

    // Tested after the redirect, so the value comes from the cell the cursor really ended on.
    if (isEnterKey(event->key()) && (event->modifiers() & Qt::ControlModifier)) {
        commitForRows();
        return true;
    }
    // Looked up again because the redirect may have changed the column, and the same key can mean
    // something else there.
    const GridKey key = gridKey(to.column, event->key(), event->text());
    switch (key.kind) {
    case GridKey::Navigate:
        return false;
    case GridKey::Open:
        ShowCellEditor(gi);
        return true;
    case GridKey::Start:
        ShowCellEditor(gi);
        // A locked cell opens no editor, hence the test. The typed character replaces the whole
        // text with the caret behind it, while m_opening keeps the old text for Esc to restore.
        if (m_open == Editor::Text) {
            m_textEditor->setText(QString(key.start));
            m_textEditor->end(false);
        }
        return true;
    case GridKey::Ignore:
        // Swallowed, so the table does not search its cells for the typed character.
        return true;
    }
    return true;
}

void CellGridWindow::gridClicked(CellGrid *g)
{
    const int gi = g->gridIndex();
    const CellCursor at = currentCell(gi);
    if (at.row < 1)
        return;
    // A click on a free row or on the Encode of a receive-only channel opens the cell the cursor
    // is sent to, not the one clicked.
    const CellCursor to = redirectCursor(at, cellText(gi, at.row, ColRxFreq).isEmpty(),
                                         cellText(gi, at.row, ColTxFreq).isEmpty());
    if (!(to == at))
        setCurrentCell(gi, to);
    ShowCellEditor(gi);
}

void CellGridWindow::gridScrolled()
{
    commitEditors();
}

void CellGridWindow::gridResized(CellGrid *g)
{
    // Only the grid that holds the open editor matters. The count is checked before grid() is
    // asked for that index.
    if (m_open == Editor::None || g->gridIndex() != m_editGrid || gridCount() <= m_editGrid ||
        grid(m_editGrid) != g)
        return;
    QWidget *shown = m_open == Editor::Text   ? static_cast<QWidget *>(m_textEditor)
                     : m_open == Editor::Tone ? static_cast<QWidget *>(m_toneEditor)
                                              : static_cast<QWidget *>(m_optionEditor);
    // Uses the same insets as on opening: the text box sits inside the cell, the two lists overlap
    // its edge.
    shown->setGeometry(
        editorRect(m_editGrid, m_editCell.row, m_editCell.column, m_open == Editor::Text ? 1 : -1));
}

// Tells whether the event belongs to a drop-down list, and notes a pick on its way. It consumes
// nothing: eventFilter lets such an event through, so the combo box still closes its list and
// reports the pick.
bool CellGridWindow::popupEvent(QObject *watched, QEvent *event)
{
    for (const auto &[box, list] : m_dropDowns) {
        if (watched != list && watched != list->viewport())
            continue;
        const bool pick =
            (event->type() == QEvent::MouseButtonRelease && watched == list->viewport()) ||
            (event->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
              static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
        if (pick) {
            // Only a pick the combo box reports at once counts.
            m_popupPick = box;
            // The timer fires once the current event is done. If the combo box reported nothing by
            // then, as after a release outside the entries, the mark is gone and a later report
            // does not commit by mistake.
            QTimer::singleShot(0, this, [this] { m_popupPick = nullptr; });
        }
        return true;
    }
    return false;
}

// Serves the drop-downs, the find field and the cell editors, in that order. Returning true keeps
// the event from the widget. The drop-downs come first, as their keys must not be read as editor
// keys.
bool CellGridWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (popupEvent(watched, event))
        return false;
    if (watched == m_findText)
        return event->type() == QEvent::KeyPress && findKey(static_cast<QKeyEvent *>(event));
    // The typed tone box counts as one editor, whether the event is for the box or for its line
    // edit.
    const bool isTone =
        watched == m_toneEditor || (m_toneTyped && watched == m_toneEditor->lineEdit());
    const bool typed =
        watched == m_textEditor || (m_toneTyped && watched == m_toneEditor->lineEdit());
    // Text reaches the boxes only by keys, through their filters: no input
    // method text and no middle-button paste of the selection.
    if (typed && event->type() == QEvent::InputMethod)
        return true;
    if (typed &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
        return true;
    if (event->type() == QEvent::FocusOut) {
        // A click on a list's arrow hands the focus to its own drop-down:
        // the editor stays open for the pick.
        QWidget *to = QApplication::focusWidget();
        bool toOwnPopup = false;
        for (const auto &[box, list] : m_dropDowns) {
            const bool mine = box == m_toneEditor ? isTone : watched == box;
            toOwnPopup = toOwnPopup || (mine && to && list->window()->isAncestorOf(to));
        }
        // An editor that loses the focus to another widget of the window is committed. The commits
        // test m_open themselves, so a FocusOut caused by closing the editor does no harm.
        if (focusMovesWithinWindow(event) && !toOwnPopup) {
            if (watched == m_textEditor)
                commitTextBox();
            else if (isTone)
                commitToneBox();
            else if (watched == m_optionEditor)
                commitOptionList();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_textEditor)
        return textBoxKey(key);
    // The typed tone box gets its keys itself and hands them to its line
    // edit; either may be the one that has the focus.
    if (isTone)
        return toneBoxKey(key);
    if (watched == m_optionEditor)
        return optionListKey(key);
    return false;
}

// The keys of the three cell editors, read while `editor` is the open one:
// Enter stores the cell and moves on, Ctrl+Enter sets the selected rows; Esc
// and the typed characters are each editor's own.
bool CellGridWindow::editorKey(QKeyEvent *event, Editor editor, std::function<bool()> escape,
                               bool dropPaste, std::function<bool(const QKeyEvent *)> character)
{
    // A key that reaches an editor already closed is not handled here, so a cell cannot be stored
    // twice.
    if (m_open != editor)
        return false;
    // Ctrl is tested as a bit, so Ctrl with Shift or the keypad flag also fills the selected rows.
    const auto enter = [this](Qt::KeyboardModifiers modifiers) {
        if (modifiers & Qt::ControlModifier)
            commitForRows();
        else
            enterInEditor();
    };
    return handleEditorKey(event, {.enter = enter,
                                   .escape = std::move(escape),
                                   .dropPaste = dropPaste,
                                   .text = KeyText::OneCharacter,
                                   .typed = std::move(character)});
}

bool CellGridWindow::textBoxKey(QKeyEvent *event)
{
    // Esc either closes the box and puts the opening text back in the cell, or just restores the
    // text and leaves the box open; escapeClosesTextBox decides.
    const auto escape = [this] {
        if (escapeClosesTextBox()) {
            const int g = m_editGrid;
            dropEditor();
            setCellText(g, m_editCell.row, m_editCell.column, m_opening);
            grid(g)->setFocus(Qt::OtherFocusReason);
        } else {
            m_textEditor->setText(m_opening);
        }
        return true;
    };
    const auto character = [this](const QKeyEvent *key) {
        const QChar typed = key->text().at(0);
        // True means the key is used up. A rejected frequency character is therefore swallowed,
        // and an accepted one goes on to the line edit, which inserts it.
        if (m_editCell.column != ColName)
            return !acceptFrequencyChar(typed);
        return insertAccepted(m_textEditor, typed, acceptNameChar(typed));
    };
    return editorKey(event, Editor::Text, escape, true, character);
}

bool CellGridWindow::toneBoxKey(QKeyEvent *event)
{
    // Esc brings back the opening tone but leaves the box open. In a pick-only list, a tone it
    // does not offer gives -1 again, as on opening.
    const auto escape = [this] {
        if (m_toneTyped) {
            m_toneEditor->setEditText(m_opening);
            m_toneEditor->lineEdit()->selectAll();
        } else {
            m_toneEditor->setCurrentIndex(m_toneEditor->findText(m_opening, Qt::MatchExactly));
        }
        return true;
    };
    const auto character = [this](const QKeyEvent *key) {
        const QChar typed = key->text().at(0);
        if (!m_toneTyped) {
            // The list selects by typing: only the characters of tone texts.
            const QChar c = typed.toUpper();
            return !((c >= u'0' && c <= u'9') || c == u'.' || c == u'D' || c == u'N' || c == u'I');
        }
        // The character joins the text that is left once a selection is replaced.
        QLineEdit *edit = m_toneEditor->lineEdit();
        // With "88.5" in the box and the "5" selected, `remaining` is "88.", and the new character
        // is judged against that. Without a selection it is judged against the whole text.
        QString remaining = edit->text();
        if (edit->hasSelectedText())
            remaining.remove(edit->selectionStart(), edit->selectedText().size());
        return insertAccepted(edit, typed, acceptToneChar(remaining, typed));
    };
    return editorKey(event, Editor::Tone, escape, true, character);
}

bool CellGridWindow::optionListKey(QKeyEvent *event)
{
    // The keys that type nothing are the arrows and the keys that open the list.
    const auto character = [](const QKeyEvent *key) {
        // Digits, letters and the point go on to the combo box, which selects by typing; other
        // characters are swallowed.
        const QChar c = key->text().at(0);
        return !(c.isDigit() || c.isLetter() || c == u'.');
    };
    // Esc is consumed without any effect, so the list stays open with its present entry.
    return editorKey(
        event, Editor::Option, [] { return true; }, false, character);
}

} // namespace zr
