#include "channels/ui/frmChannel.h"

#include "app/textpairs.h"
#include "channels/rowclipboard.h"
#include "channels/ui/gridkeys.h"
#include "image/codecs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zr {

namespace {

QStringList channelHeaders(Language lang)
{
    return {LoadText(1239, lang),           LoadText(1200, lang),           LoadText(1202, lang),
            LoadText(1211, lang),           LoadText(1212, lang),           LoadText(1213, lang),
            LoadText(1255, lang),           LoadText(1216, lang),           LoadText(1254, lang),
            Tr::PttIdHeader.text(lang),     LoadText(1247, lang),           LoadText(1646, lang),
            Tr::VoxHeader.text(lang),       Tr::CompanderHeader.text(lang), LoadText(1222, lang),
            Tr::ScramblerHeader.text(lang), LoadText(1233, lang),           LoadText(1676, lang)};
}

} // namespace

frmChannel::frmChannel(MemoryImage &image, const Language &lang, const QStringList &toneList,
                       CellCursor &cursor, QWidget *parent)
    : CellGridWindow(image, lang, toneList, cursor, true, parent)
{
    QStringList numbers;
    for (int r = 1; r <= ChannelRows; ++r)
        numbers << QString::number(r);
    CellGrid *g = addGrid(QStringLiteral("ChannelGrid"), ChannelRows, numbers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setSectionsClickable(true);
    // Picking rows ends any edit, so the row commands get the keys.
    connect(g->verticalHeader(), &QHeaderView::sectionPressed, this, [this] {
        commitEditors();
        grid(0)->setFocus(Qt::MouseFocusReason);
    });
    addRowActions();

    m_visible = channelColumnVisibility();
    applyVisibility(0, m_visible);
    setCurrentCell(0, {1, ColRxFreq});
    RefreshChannel();
}

frmChannel::~frmChannel() = default;

void frmChannel::relabel()
{
    setWindowTitle(Tr::ChannelWindow.text(m_lang));
    setHeaders(0, channelHeaders(m_lang));
    relabelToneBox();
    relabelUndoActions();
    const std::pair<const char *, const TextPair *> captions[] = {
        {"actCut", &Tr::GridCut},          {"actCopy", &Tr::GridCopy},
        {"actPaste", &Tr::GridPaste},      {"actDelete", &Tr::GridDelete},
        {"actInsert", &Tr::GridInsert},    {"actMoveUp", &Tr::GridMoveUp},
        {"actMoveDown", &Tr::GridMoveDown}};
    for (const auto &[name, caption] : captions) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setText(caption->text(m_lang));
    }
}

void frmChannel::addRowActions()
{
    auto guarded = [this](void (frmChannel::*op)()) {
        return [this, op] {
            if (!editorHasFocus())
                (this->*op)();
        };
    };
    const std::pair<const char *, void (frmChannel::*)()> commands[] = {
        {"actCut", &frmChannel::CutRows},          {"actCopy", &frmChannel::CopyRows},
        {"actPaste", &frmChannel::PasteRows},      {"actDelete", &frmChannel::DeleteRows},
        {"actInsert", &frmChannel::InsertRow},     {"actMoveUp", &frmChannel::MoveRowsUp},
        {"actMoveDown", &frmChannel::MoveRowsDown}};
    for (const auto &[name, op] : commands)
        addWindowAction(QString::fromLatin1(name), gridShortcuts(name), guarded(op));
}

bool frmChannel::editorHasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *editor :
         {static_cast<const QWidget *>(m_txt), static_cast<const QWidget *>(m_tone),
          static_cast<const QWidget *>(m_opts)}) {
        if (focus && (focus == editor || editor->isAncestorOf(focus)))
            return true;
    }
    return false;
}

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

void frmChannel::selectChannels(int first, int last)
{
    CellGrid *g = grid(0);
    setCurrentCell(0, {first, ColRxFreq});
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, ColumnCount - 1), true);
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
    const UndoStep step(undoHistory());
    CopyRows();
    DeleteRows();
}

void frmChannel::PasteRows()
{
    commitEditors();
    const QList<QStringList> rows = tsvRows(QGuiApplication::clipboard()->text());
    if (rows.isEmpty())
        return;
    const int first = selectedChannels().first();
    const int last = std::min<int>(ChannelRows, first + int(rows.size()) - 1);
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (int r = first; r <= last; ++r)
            writeRow(0, r, pastedRow(rows[r - first], m_image.bandLimits(), m_lang));
    }
    selectChannels(first, last);
}

void frmChannel::DeleteRows()
{
    commitEditors();
    const QList<int> channels = selectedChannels();
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (const int r : channels)
            writeRow(0, r, ChannelTexts{});
    }
    // The freed rows stay selected, and only they: a second Del must not
    // reach the rows between them.
    selectChannels(channels.first(), channels.first());
    for (const int r : channels)
        grid(0)->setRangeSelected(QTableWidgetSelectionRange(r - 1, 0, r - 1, ColumnCount - 1),
                                  true);
}

void frmChannel::InsertRow()
{
    commitEditors();
    const int at = selectedChannels().first();
    int free = at;
    while (free <= ChannelRows && !cellText(0, free, ColRxFreq).isEmpty())
        ++free;
    if (free > ChannelRows) {
        QApplication::beep();
        return;
    }
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        const QString freeTail = cellText(0, free, ColChannel);
        for (int r = free; r > at; --r)
            moveRow(r - 1, r);
        writeRow(0, at, ChannelTexts{});
        setCellText(0, at, ColChannel, freeTail);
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

void frmChannel::moveRows(int by)
{
    commitEditors();
    const QList<int> channels = selectedChannels();
    const int first = channels.first();
    const int last = channels.last();
    if (first + by < 1 || last + by > ChannelRows)
        return;
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        // The row passed over goes to the other end of the block.
        const int passed = by < 0 ? first - 1 : last + 1;
        const ChannelTexts passedTexts = rowTexts(0, passed);
        const QString passedTail = cellText(0, passed, ColChannel);
        const int end = by < 0 ? last : first;
        if (by < 0) {
            for (int r = first; r <= last; ++r)
                moveRow(r, r - 1);
        } else {
            for (int r = last; r >= first; --r)
                moveRow(r, r + 1);
        }
        writeRow(0, end, passedTexts);
        setCellText(0, end, ColChannel, passedTail);
    }
    selectChannels(first + by, last + by);
}

void frmChannel::moveRow(int from, int to)
{
    writeRow(0, to, rowTexts(0, from));
    setCellText(0, to, ColChannel, cellText(0, from, ColChannel));
}

void frmChannel::importChannels(const QList<CsvChannel> &channels)
{
    commitEditors();
    if (channels.isEmpty())
        return;
    {
        const UndoStep step(undoHistory());
        SuspendDrawing suspend(grid(0));
        for (const CsvChannel &c : channels)
            writeRow(0, c.location, c.texts);
    }
    selectChannels(channels.first().location, channels.first().location);
}

void frmChannel::RefreshChannel()
{
    dropEditor();
    beginRefresh();
    relabel();
    {
        SuspendDrawing suspend(grid(0));
        for (int r = 1; r <= ChannelRows; ++r) {
            writeRow(0, r, DecodeChannel(m_image, RecordKind::Memory, r, m_lang));
            setCellText(0, r, ColChannel, recordTail(m_image, r));
        }
        setCurrentCell(0, {1, ColRxFreq});
    }
    endRefresh();
}

void frmChannel::SaveData()
{
    commitEditors();
    for (int r = 1; r <= ChannelRows; ++r) {
        const ChannelTexts texts = rowTexts(0, r);
        // An empty row of a channel that is free already has nothing to
        // delete: storing it again would only reset the channel reference
        // byte, so an untouched image would count as changed.
        if (isZeroFrequency(texts[ColRxFreq]) && !getChannelValid(m_image, r))
            continue;
        EncodeChannel(m_image, RecordKind::Memory, r, texts, m_lang);
        if (!isZeroFrequency(texts[ColRxFreq]))
            setRecordTail(m_image, r, cellText(0, r, ColChannel));
    }
    markStored();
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
        writeRow(0, row, ChannelTexts{});
        return;
    }
    const QString frequency = normalizeFrequency(m_image.bandLimits(), text);
    setCellText(0, row, ColRxFreq, frequency);
    if (!cellText(0, row, ColDecode).isEmpty())
        return;
    const ChannelTexts texts = newChannelTexts(frequency, m_lang);
    for (int c = ColTxFreq; c < ColumnCount; ++c)
        setCellText(0, row, c, texts[c]);
    setCellLocked(0, row, ColPttId, false);
    setCurrentCell(0, {row, ColRxFreq}, false);
}

void frmChannel::CommitTxFrequency(int row, const QString &text)
{
    const UndoStep step(undoHistory());
    if (text.isEmpty()) {
        setCellText(0, row, ColTxFreq, QString());
        setCellText(0, row, ColEncode, QString());
        return;
    }
    setCellText(0, row, ColTxFreq, normalizeFrequency(m_image.bandLimits(), text));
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

void frmChannel::closeEvent(QCloseEvent *event)
{
    SaveData();
    CellGridWindow::closeEvent(event);
}

} // namespace zr
