/*
 * Edits the 128 memory channels as rows of text in one grid and encodes them back into the memory
 * image on request. RefreshChannel() decodes the image into the cells; after that typing, pasting,
 * sorting and importing work on cells, until SaveData() or storeInto() writes the rows out. The
 * hidden column travels with each row, so moving a channel also moves its unseen record bytes and
 * the marks of the two channel-number bytes. Commands that change rows first commit an open
 * editor, then write inside an undo step. m_pointerBytes holds both bytes as last seen, which is
 * how takeOutsidePointers() notices a change made elsewhere.
 */
#include "channels/ui/frmChannel.h"

#include "channels/channelimport.h"
#include "channels/columntitles.h"
#include "channels/rowclipboard.h"
#include "channels/ui/frmSetRows.h"
#include "channels/ui/gridkeys.h"
#include "image/codecs.h"
#include "texts/textpairs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace zr {

frmChannel::frmChannel(MemoryImage &image, Language lang, const QStringList &toneList,
                       CellCursor &cursor, QWidget *parent)
    : CellGridWindow(image, lang, toneList, cursor, true, parent)
{
    // Row numbers in this class count from 1 and equal the channel number, while the table's own
    // indexes count from 0: channel 1 is table row 0. Selection code converts between the two.
    QStringList numbers;
    for (int r = 1; r <= ChannelRows; ++r)
        numbers << QString::number(r);
    CellGrid *g = addGrid(QStringLiteral("ChannelGrid"), ChannelRows, numbers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g);
    layout->addWidget(findBar());
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setSectionsClickable(true);
    // Picking rows ends any edit, so the row commands get the keys, and keeps
    // the cursor's column: the grid would put it into the first column, and
    // Fill Down would fill the receive frequency.
    g->verticalHeader()->viewport()->installEventFilter(this);
    // m_pickColumn was recorded by eventFilter() before the header reacted to the press.
    // ColChannel is the hidden column, so the cursor is not sent there.
    auto keepColumn = [this](int tableRow) {
        if (m_pickColumn > ColChannel)
            grid(0)->placeCursor(tableRow, m_pickColumn);
    };
    connect(g->verticalHeader(), &QHeaderView::sectionPressed, this, [this, keepColumn](int row) {
        commitEditors();
        keepColumn(row);
        grid(0)->setFocus(Qt::MouseFocusReason);
    });
    // Dragging over the headers enters further sections without a new press, so the column has to
    // be kept for each of them too.
    connect(g->verticalHeader(), &QHeaderView::sectionEntered, this, keepColumn);
    addRowActions();

    m_visible = channelColumnVisibility();
    applyVisibility(0, m_visible);
    setCurrentCell(0, {1, ColRxFreq});
    // Comes after addRowActions(): RefreshChannel() calls relabel(), which finds the actions by
    // name and would leave actions that do not exist yet without a caption.
    RefreshChannel();
}

frmChannel::~frmChannel() = default;

void frmChannel::relabel()
{
    setWindowTitle(Tr::ChannelWindow.text(m_lang));
    setHeaders(0, columnTitles(RecordKind::Memory, m_lang));
    grid(0)->setAccessibleName(Tr::AccChannelTable.text(m_lang));
    relabelToneBox();
    relabelUndoActions();
    relabelFind();
    // Each object name here must match the one given in addRowActions(). The table keeps pointers
    // to the text pairs, so the caption is chosen by m_lang at each call.
    const std::pair<const char *, const TextPair *> captions[] = {
        {"actCut", &Tr::GridCut},           {"actCopy", &Tr::GridCopy},
        {"actPaste", &Tr::GridPaste},       {"actDelete", &Tr::GridDelete},
        {"actInsert", &Tr::GridInsert},     {"actMoveUp", &Tr::GridMoveUp},
        {"actMoveDown", &Tr::GridMoveDown}, {"actFillDown", &Tr::GridFillDown},
        {"actSetRows", &Tr::GridSetRows},   {"actSort", &Tr::GridSort},
        {"actSortRxUp", &Tr::SortRxUp},     {"actSortRxDown", &Tr::SortRxDown},
        {"actSortNameUp", &Tr::SortNameUp}, {"actSortNameDown", &Tr::SortNameDown},
        {"actSortToneUp", &Tr::SortToneUp}, {"actSortToneDown", &Tr::SortToneDown},
        {"actCompact", &Tr::GridCompact}};
    for (const auto &[name, caption] : captions) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setText(caption->text(m_lang));
    }
}

void frmChannel::addRowActions()
{
    // Wraps a row command so that it does nothing while a cell editor has the focus; otherwise a
    // key meant for the text being typed would act on whole rows.
    auto guarded = [this](void (frmChannel::*op)()) {
        return [this, op] {
            if (!editorHasFocus())
                (this->*op)();
        };
    };
    addMenuSeparator();
    const std::pair<const char *, void (frmChannel::*)()> commands[] = {
        {"actCut", &frmChannel::CutRows},          {"actCopy", &frmChannel::CopyRows},
        {"actPaste", &frmChannel::PasteRows},      {"actDelete", &frmChannel::DeleteRows},
        {"actInsert", &frmChannel::InsertRow},     {"actMoveUp", &frmChannel::MoveRowsUp},
        {"actMoveDown", &frmChannel::MoveRowsDown}};
    for (const auto &[name, op] : commands)
        addWindowAction(QString::fromLatin1(name), gridShortcuts(name), guarded(op));
    addMenuSeparator();
    // In an open editor the key gives the editor's value to the picked rows,
    // as Ctrl+Enter does.
    addWindowAction(QStringLiteral("actFillDown"), gridShortcuts("actFillDown"), [this] {
        if (editorHasFocus())
            commitForRows();
        else
            FillDown();
    });
    addWindowAction(QStringLiteral("actSetRows"), {}, [this] { SetForSelectedRows(); });

    auto *sort = new QMenu(this);
    // The submenu is reached through its menu action. Naming that action lets relabel() give it a
    // caption like any other.
    sort->menuAction()->setObjectName(QStringLiteral("actSort"));
    const std::tuple<const char *, SortKey, bool> sorts[] = {
        {"actSortRxUp", SortKey::RxFrequency, true}, {"actSortRxDown", SortKey::RxFrequency, false},
        {"actSortNameUp", SortKey::Name, true},      {"actSortNameDown", SortKey::Name, false},
        {"actSortToneUp", SortKey::Tone, true},      {"actSortToneDown", SortKey::Tone, false}};
    for (const auto &[name, key, ascending] : sorts) {
        QAction *action = sort->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        // Key and direction are captured as copies, because the action fires long after this loop
        // has ended.
        connect(action, &QAction::triggered, this,
                [this, key = key, ascending = ascending] { SortRows(key, ascending); });
    }
    grid(0)->addAction(sort->menuAction());
    addWindowAction(QStringLiteral("actCompact"), {}, [this] { CompactRows(); });
}

bool frmChannel::editorHasFocus() const
{
    // The focus may sit in a child of the editor, as it does with the line edit inside an editable
    // combo box, so descendants count as well as the editor itself.
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *editor :
         {static_cast<const QWidget *>(m_textEditor), static_cast<const QWidget *>(m_toneEditor),
          static_cast<const QWidget *>(m_optionEditor)}) {
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            return true;
    }
    return false;
}

// The result is sorted and never empty, and callers rely on both when they take first() and last()
// unchecked. Picking row 7 and then row 3 gives 3, 7; with no row selected the cursor's row is
// used, held within 1 to 128.
QList<int> frmChannel::selectedChannels() const
{
    QList<int> channels;
    for (const QModelIndex &index : grid(0)->selectionModel()->selectedRows())
        channels << index.row() + 1;
    std::sort(channels.begin(), channels.end());
    if (channels.isEmpty())
        channels << std::clamp(currentCell(0).row, 1, ChannelRows);
    return channels;
}

// The cursor is placed first and the selection rebuilt after it, so whatever the cursor move
// selected is cleared. Channels 3 to 5 become table rows 2 to 4, over all columns.
void frmChannel::selectChannels(int first, int last)
{
    CellGrid *g = grid(0);
    setCurrentCell(0, {first, ColRxFreq});
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, ColumnCount - 1), true);
}

void frmChannel::selectRows(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    // This call places the cursor and clears the old selection; the loop then adds one row at a
    // time, so gaps survive: rows 2 and 5 leave 3 and 4 unselected.
    selectChannels(rows.first(), rows.first());
    for (const int r : rows)
        grid(0)->setRangeSelected(QTableWidgetSelectionRange(r - 1, 0, r - 1, ColumnCount - 1),
                                  true);
}

void frmChannel::CopyRows()
{
    commitEditors();
    QList<ChannelTexts> rows;
    const QList<int> channels = selectedChannels();
    for (const int r : channels)
        rows << rowTexts(0, r);
    QGuiApplication::clipboard()->setText(rowsToTsv(channels, rows));
}

void frmChannel::CutRows()
{
    // This outer step encloses both the commit made by CopyRows() and the step of DeleteRows(), so
    // one undo takes back the whole cut. Copying has to come first, as deleting empties the cells.
    const UndoStep step(undoHistory());
    CopyRows();
    DeleteRows();
}

void frmChannel::PasteRows()
{
    commitEditors();
    QString text = QGuiApplication::clipboard()->text();
    // A leading byte order mark would otherwise count as part of the first cell's text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Read before anything is written, because importChannels() changes the selection. It is the
    // first target row on both paths below.
    const int first = selectedChannels().first();
    QList<CsvSkippedRow> notPasted;
    const QByteArray bytes = text.toUtf8();
    if (looksLikeChannelList(bytes)) {
        // A channel list: its rows in list order from the selected row down,
        // by the rules of an import.
        const ChannelList list = readChannelList(bytes, m_image.bandLimits(), m_lang);
        // A list that cannot be read is reported by its error alone, and no row is touched.
        if (!list.error.isEmpty()) {
            emit rowsNotPasted({list.error});
            return;
        }
        ImportPlacement placement;
        placement.inListOrder = true;
        placement.firstChannel = first;
        const ImportPlan plan = planImport(
            list, placement, [this](int n) { return !cellText(0, n, ColRxFreq).isEmpty(); },
            m_lang);
        importChannels(plan.channels);
        // importChannels() leaves only the first channel selected; the whole range filled by the
        // paste is selected here instead.
        if (!plan.channels.isEmpty())
            selectChannels(first, plan.channels.last().location);
        notPasted = plan.skipped;
    } else {
        const ClipboardRows rows = clipboardRows(text, m_lang);
        notPasted = rows.skipped;
        if (!rows.rows.isEmpty()) {
            // Cuts the paste off at the last channel. Five rows pasted at 126 would end at 130, so
            // last becomes 128 and the final two rows are dropped.
            const int last = std::min<int>(ChannelRows, first + int(rows.rows.size()) - 1);
            {
                const UndoStep step(undoHistory());
                SuspendDrawing suspend(grid(0));
                for (int r = first; r <= last; ++r) {
                    const ChannelTexts texts =
                        pastedRow(rows.rows[r - first], m_image.bandLimits(), m_lang);
                    // A pasted row without a receive frequency stands for a free channel.
                    // freeRow() empties the target and also takes the marks off a channel that was
                    // there.
                    if (texts[ColRxFreq].isEmpty())
                        freeRow(r);
                    else
                        writeRow(0, r, texts);
                }
            }
            selectChannels(first, last);
        }
    }
    // Reported after the rows that could be taken are already in the grid; skipped lines do not
    // hold back the others.
    if (!notPasted.isEmpty()) {
        QStringList lines;
        for (const CsvSkippedRow &s : notPasted)
            lines << Tr::CsvReportLine.text(m_lang).arg(s.line).arg(s.reason);
        emit rowsNotPasted(lines);
    }
}

void frmChannel::DeleteRows()
{
    commitEditors();
    const QList<int> channels = selectedChannels();
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (const int r : channels)
            freeRow(r);
    }
    // The freed rows stay selected, and only they: a second Del must not
    // reach the rows between them.
    selectRows(channels);
}

void frmChannel::InsertRow()
{
    commitEditors();
    const int at = selectedChannels().first();
    // The search includes the selected row itself. If that row is free already, free equals at and
    // the placement below leaves everything where it is.
    int free = at;
    while (free <= ChannelRows && !cellText(0, free, ColRxFreq).isEmpty())
        ++free;
    // With no free row from here down to 128, the last channel would have nowhere to go, so
    // nothing is changed.
    if (free > ChannelRows) {
        QApplication::beep();
        return;
    }
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        // The free row comes up to `at`, the channels from there down one.
        QList<int> rows, order{free};
        // With at 5 and the first free row 8, rows becomes 5, 6, 7, 8 and order 8, 5, 6, 7: the
        // free row lands on 5 and three channels shift down. Rows below 8 are not touched.
        for (int r = at; r <= free; ++r) {
            rows << r;
            if (r < free)
                order << r;
        }
        placeRows(rows, order);
    }
    selectChannels(at, at);
}

void frmChannel::MoveRowsUp()
{
    moveRows(-1);
}

void frmChannel::MoveRowsDown()
{
    moveRows(1);
}

// Moves everything from the first to the last selected row as one block, unselected rows in
// between included. The handling of the passed row expects by to be -1 or 1.
void frmChannel::moveRows(int by)
{
    commitEditors();
    const QList<int> channels = selectedChannels();
    const int first = channels.first();
    const int last = channels.last();
    // A block already at the top or bottom edge stays put, and no undo step is opened for it.
    if (first + by < 1 || last + by > ChannelRows)
        return;
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        // The row passed over goes to the other end of the block.
        QList<int> rows, order;
        // For rows 4 to 6 moved up, rows is 3, 4, 5, 6 and order is 4, 5, 6, 3. Moved down, rows
        // is 4, 5, 6, 7 and order is 7, 4, 5, 6.
        for (int r = std::min(first, first + by); r <= std::max(last, last + by); ++r)
            rows << r;
        for (int r = first; r <= last; ++r)
            order << r;
        if (by < 0)
            order << first - 1;
        else
            order.prepend(last + 1);
        placeRows(rows, order);
    }
    selectChannels(first + by, last + by);
}

void frmChannel::SortRows(SortKey key, bool ascending)
{
    commitEditors();
    QList<int> rows = selectedChannels();
    const bool some = rows.size() > 1;
    // A single selected row is usually just the cursor's, and sorting one row would do nothing, so
    // all 128 rows are taken.
    if (!some) {
        rows.clear();
        for (int r = 1; r <= ChannelRows; ++r)
            rows << r;
    }
    const QList<int> order = sortedRows(
        rows, [this](int r, int c) { return cellText(0, r, c); }, key, ascending);
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        // The sorted content goes back into the same row numbers. With 2, 5 and 9 selected, only
        // those three exchange their channels and the rows between them keep theirs.
        placeRows(rows, order);
    }
    if (some)
        selectRows(rows);
}

void frmChannel::CompactRows()
{
    commitEditors();
    QList<int> rows;
    for (int r = 1; r <= ChannelRows; ++r)
        rows << r;
    // Works on all rows, whatever is selected. With channels in 1 and 4 and rows 2 and 3 free, the
    // channel in 4 moves to row 2.
    const QList<int> order =
        compactedRows(rows, [this](int r) { return !cellText(0, r, ColRxFreq).isEmpty(); });
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        placeRows(rows, order);
    }
}

void frmChannel::FillDown()
{
    commitEditors();
    const CellCursor at = currentCell(0);
    if (at.row < 1 || !isReachable(0, at.row, at.column)) {
        QApplication::beep();
        return;
    }
    const QList<int> rows = selectedChannels();
    // With rows 3, 6 and 7 selected, 3 is the source and 6 and 7 are the targets. With one row the
    // cell above is the source: row 5 takes from 4, and row 1 has source 0, which the check below
    // refuses.
    int source = rows.first();
    QList<int> targets = rows.mid(1);
    if (rows.size() == 1) {
        source = at.row - 1;
        targets = {at.row};
    }
    // A free row has no value to give.
    if (source < 1 || cellText(0, source, ColRxFreq).isEmpty()) {
        QApplication::beep();
        return;
    }
    const QString value = cellText(0, source, at.column);
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (const int r : targets)
            applyCellValue(0, r, at.column, value, true);
    }
    // Committing a value can move the cursor, as CommitRxFrequency() does when it creates a
    // channel, so it is put back where the command started.
    setCurrentCell(0, at);
}

void frmChannel::SetForSelectedRows()
{
    commitEditors();
    // Free rows are left out, since they hold no channel that could take the value. If nothing
    // remains, the dialog is not opened.
    QList<int> rows;
    for (const int r : selectedChannels())
        if (!cellText(0, r, ColRxFreq).isEmpty())
            rows << r;
    if (rows.isEmpty()) {
        QApplication::beep();
        return;
    }
    QList<frmSetRows::Choice> columns;
    const QStringList headers = columnTitles(RecordKind::Memory, m_lang);
    for (int c = ColRxFreq; c < ColumnCount; ++c)
        if (m_visible[size_t(c)])
            columns.push_back({c, headers[c]});
    const CellCursor at = currentCell(0);
    // The dialog opens on the cursor's column if that column is among those offered, otherwise on
    // ColPower, and with the value the cursor's row holds there.
    const int column =
        m_visible[size_t(at.column)] && at.column > ColChannel ? at.column : ColPower;
    frmSetRows dialog(columns, column, cellText(0, at.row, column), int(rows.size()), m_toneList,
                      m_lang, this);
    // Cancelling returns before an undo step is opened, so it leaves no trace in the history.
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (const int r : rows)
            applyCellValue(0, r, dialog.column(), dialog.value());
    }
}

// An edit outside the selection stays in its own row. Inside it, the edited row is kept even when
// free, so a channel can be created there, but other free rows are skipped. With 3, 4 and 5 picked
// and 4 free, an edit in 3 reaches 3 and 5, and an edit in 4 reaches all three.
QList<int> frmChannel::bulkRows(int, int row) const
{
    const QList<int> picked = selectedChannels();
    if (!picked.contains(row))
        return {row};
    QList<int> rows;
    for (const int r : picked)
        if (r == row || !cellText(0, r, ColRxFreq).isEmpty())
            rows << r;
    return rows;
}

HiddenRowData frmChannel::hiddenData(int row) const
{
    return parseHiddenRowText(cellText(0, row, ColChannel));
}

void frmChannel::setHiddenData(int row, const HiddenRowData &data)
{
    setCellText(0, row, ColChannel, hiddenRowText(data));
}

void frmChannel::placeRows(const QList<int> &rows, const QList<int> &order)
{
    // Marks are about to move with their rows, so they must first agree with the bytes in the
    // image.
    takeOutsidePointers();
    // A pointer byte naming a free row names a number, not a channel: its
    // mark stays on that row, whatever comes to it.
    std::array<std::optional<int>, 2> staying;
    // All source rows are read before the first is written, because rows and order name the same
    // rows. Swapping 4 and 5 directly would overwrite 5 before it was read. Both lists must have
    // the same length.
    QList<ChannelTexts> texts;
    QStringList hidden;
    texts.reserve(order.size());
    hidden.reserve(order.size());
    for (const int r : order) {
        texts << rowTexts(0, r);
        HiddenRowData data = hiddenData(r);
        if (cellText(0, r, ColRxFreq).isEmpty()) {
            for (const ChannelPointer p : kChannelPointers) {
                // If free row 10 carries a mark, 10 is remembered here and the mark is removed
                // from the data that moves, so it does not travel with the empty content.
                if (data.hasMark(p))
                    staying[size_t(p)] = r;
                data.setMark(p, false);
            }
        }
        hidden << hiddenRowText(data);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        writeRow(0, rows[i], texts[i]);
        setCellText(0, rows[i], ColChannel, hidden[i]);
    }
    // Runs after all rows are written, because the loop above replaces the hidden text of each row
    // and would wipe a mark restored earlier.
    for (const ChannelPointer p : kChannelPointers) {
        if (const std::optional<int> row = staying[size_t(p)]) {
            HiddenRowData data = hiddenData(*row);
            data.setMark(p, true);
            setHiddenData(*row, data);
        }
    }
}

void frmChannel::freeRow(int row)
{
    // A byte changed elsewhere to name this row must show up as a mark now, so that it is dropped
    // along with the channel.
    takeOutsidePointers();
    // A mark on a row that is already free names the number rather than a channel, so it is left
    // alone.
    if (!cellText(0, row, ColRxFreq).isEmpty())
        dropMarks(row);
    writeRow(0, row, ChannelTexts{});
}

void frmChannel::dropMarks(int row)
{
    HiddenRowData data = hiddenData(row);
    for (const ChannelPointer p : kChannelPointers)
        data.setMark(p, false);
    setHiddenData(row, data);
}

void frmChannel::takeOutsidePointers()
{
    for (const ChannelPointer p : kChannelPointers) {
        const quint8 byte = pointerByte(m_image, p);
        // An unchanged byte says nothing about where the mark is now. If the byte names 5 and a
        // sort has since moved that channel to 8, the mark rightly stays on 8 until saving writes
        // the new number.
        if (byte == m_pointerBytes[size_t(p)])
            continue;
        m_pointerBytes[size_t(p)] = byte;
        const std::optional<int> named = namedChannel(byte);
        // Sets the mark on the named row and clears it from the others, rewriting only rows that
        // differ. A byte that names no channel matches no row, so the mark disappears everywhere.
        for (int r = 1; r <= ChannelRows; ++r) {
            HiddenRowData data = hiddenData(r);
            if (data.hasMark(p) != (named == r)) {
                data.setMark(p, named == r);
                setHiddenText(0, r, hiddenRowText(data));
            }
        }
    }
}

std::optional<int> frmChannel::markedRow(ChannelPointer pointer) const
{
    for (int r = 1; r <= ChannelRows; ++r)
        if (hiddenData(r).hasMark(pointer))
            return r;
    return std::nullopt;
}

void frmChannel::importChannels(const QList<CsvChannel> &channels)
{
    commitEditors();
    // An empty list changes nothing and opens no undo step; first() below also needs at least one
    // entry.
    if (channels.isEmpty())
        return;
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        // Brings the marks up to date before dropMarks() removes those of replaced channels. A
        // mark on a free row is not dropped, so it then names the channel imported there.
        takeOutsidePointers();
        for (const CsvChannel &c : channels) {
            // A channel replaced by the list takes its marks with it.
            if (!cellText(0, c.location, ColRxFreq).isEmpty())
                dropMarks(c.location);
            writeRow(0, c.location, c.texts);
        }
    }
    selectChannels(channels.first().location, channels.first().location);
}

QString frmChannel::channelSummary(int channel) const
{
    const QString rx = cellText(0, channel, ColRxFreq);
    if (rx.isEmpty())
        return QString();
    // Names are padded with spaces, so they are trimmed before joining: "CITY  " and 438.50000
    // give "CITY 438.50000". A blank name leaves the frequency alone. The text is empty only for a
    // free channel, which the import preview relies on.
    const QString name = cellText(0, channel, ColName).trimmed();
    return name.isEmpty() ? rx : name + QLatin1Char(' ') + rx;
}

void frmChannel::RefreshChannel()
{
    // The open editor is dropped, not committed: its value belongs to rows that are about to be
    // replaced from the image.
    dropEditor();
    beginRefresh();
    relabel();
    {
        SuspendDrawing suspend(grid(0));
        // Both bytes are read before the rows, as the marks set in the loop below are worked out
        // from them.
        for (const ChannelPointer p : kChannelPointers)
            m_pointerBytes[size_t(p)] = pointerByte(m_image, p);
        for (int r = 1; r <= ChannelRows; ++r) {
            writeRow(0, r, DecodeChannel(m_image, RecordKind::Memory, r, m_lang));
            // The hidden column is built afresh from the image: the tail of the record plus a mark
            // for each byte that names this channel.
            HiddenRowData data{recordTail(m_image, r)};
            for (const ChannelPointer p : kChannelPointers)
                data.setMark(p, namedChannel(m_pointerBytes[size_t(p)]) == r);
            setCellText(0, r, ColChannel, hiddenRowText(data));
        }
        // Rows picked before are not the rows of the new channels.
        grid(0)->clearSelection();
        setCurrentCell(0, {1, ColRxFreq});
    }
    endRefresh();
}

void frmChannel::SaveData()
{
    commitEditors();
    // Must come before storing, so that the marks already follow a byte changed elsewhere.
    takeOutsidePointers();
    storeInto(m_image);
    // storeInto() may have changed the bytes. Without reading them again, the next
    // takeOutsidePointers() would take the window's own write for a change from outside.
    for (const ChannelPointer p : kChannelPointers)
        m_pointerBytes[size_t(p)] = pointerByte(m_image, p);
    markStored();
}

// Writes into the image it is given and leaves cells, marks and m_pointerBytes as they are, so it
// can fill an image other than m_image. An open editor is not committed here; SaveData() does that
// first.
void frmChannel::storeInto(MemoryImage &image) const
{
    // A pointer byte changed outside the grid since it was last read names
    // its row itself (as takeOutsidePointers() would mark it).
    std::array<std::optional<int>, 2> named;
    // The rows the bytes should name are settled before any row is encoded, since encoding can
    // alter the reference byte.
    for (const ChannelPointer p : kChannelPointers) {
        const quint8 byte = pointerByte(image, p);
        named[size_t(p)] = byte == m_pointerBytes[size_t(p)] ? markedRow(p) : namedChannel(byte);
    }
    // Every empty row is deleted, free already or not: a free channel keeps
    // no record, name or scan-list bit from an image read from a radio, and
    // the reference byte names no free channel.
    for (int r = 1; r <= ChannelRows; ++r) {
        const ChannelTexts texts = rowTexts(0, r);
        EncodeChannel(image, RecordKind::Memory, r, texts, m_lang);
        // The tail goes back only where there is a frequency, so that a deleted record stays
        // empty.
        if (!isZeroFrequency(texts[ColRxFreq]))
            setRecordTail(image, r, hiddenData(r).tail);
    }
    // The channel numbers follow the marks (written after the rows, whose
    // deletes reset the reference byte by the old numbering).
    for (const ChannelPointer p : kChannelPointers) {
        // The two bytes differ on a free row: the reference is cleared, while the other byte keeps
        // naming it.
        std::optional<int> row = named[size_t(p)];
        if (p == ChannelPointer::Reference && row && cellText(0, *row, ColRxFreq).isEmpty())
            row.reset();
        const quint8 byte = markedPointer(pointerByte(image, p), row);
        if (byte != pointerByte(image, p))
            setPointerByte(image, p, byte);
    }
}

std::optional<QList<int>> frmChannel::programmedChannels() const
{
    QList<int> rows;
    for (int r = 1; r <= ChannelRows; ++r)
        if (!cellText(0, r, ColRxFreq).isEmpty())
            rows << r;
    return rows;
}

void frmChannel::CommitRxFrequency(int row, const QString &text)
{
    const UndoStep step(undoHistory());
    SuspendDrawing suspend(grid(0));
    if (text.isEmpty()) {
        freeRow(row);
        return;
    }
    const QString frequency = normalizeFrequency(m_image.bandLimits(), text);
    setCellText(0, row, ColRxFreq, frequency);
    // A row with a decode text already holds a channel, so only its frequency changes. An empty
    // decode cell means the channel is new and needs the remaining texts.
    if (!cellText(0, row, ColDecode).isEmpty())
        return;
    const ChannelTexts texts = newChannelTexts(frequency, m_lang);
    // Starts after the receive frequency, which has been written above.
    for (int c = ColTxFreq; c < ColumnCount; ++c)
        setCellText(0, row, c, texts[c]);
    setCellLocked(0, row, ColPttId, false);
    setCurrentCell(0, {row, ColRxFreq}, false);
}

void frmChannel::CommitTxFrequency(int row, const QString &text)
{
    const UndoStep step(undoHistory());
    // The encode tone goes with the transmit frequency, as a receive-only channel sends none.
    if (text.isEmpty()) {
        setCellText(0, row, ColTxFreq, QString());
        setCellText(0, row, ColEncode, QString());
        return;
    }
    setCellText(0, row, ColTxFreq, normalizeFrequency(m_image.bandLimits(), text));
    // A channel that could not transmit before gets the word for no tone; an encode tone already
    // chosen is kept.
    if (cellText(0, row, ColEncode).isEmpty())
        setCellText(0, row, ColEncode, NoToneWord(m_lang));
}

void frmChannel::CommitName(int row, const QString &text)
{
    setCellText(0, row, ColName, paddedName(text));
}

void frmChannel::commitText(int, int row, int column, const QString &text)
{
    if (column == ColRxFreq)
        CommitRxFrequency(row, text);
    else if (column == ColTxFreq)
        CommitTxFrequency(row, text);
    else if (column == ColName)
        CommitName(row, text);
}

bool frmChannel::eventFilter(QObject *watched, QEvent *event)
{
    // An event filter sees the press before the header does, so this still reads the column the
    // cursor had before the row was picked. The event is passed on, or the header would not select
    // the row.
    if (watched == grid(0)->verticalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonPress)
        m_pickColumn = currentCell(0).column;
    return CellGridWindow::eventFilter(watched, event);
}

void frmChannel::closeEvent(QCloseEvent *event)
{
    // Closing stores the grid, committing an open editor on the way, so edits are not lost with
    // the window.
    SaveData();
    CellGridWindow::closeEvent(event);
}

} // namespace zr
