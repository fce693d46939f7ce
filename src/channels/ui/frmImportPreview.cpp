/*
 * Shows what importing a channel list would do, before anything is changed, and lets the user
 * choose where the channels go. Each change of an option runs replan(), which builds a plan from
 * the list, the options and the m_current callback, then refills both tables and the summary from
 * it. An empty text from m_current means that the channel is free. The plan stays in m_plan, so a
 * palette change can recolour the rows without planning again. The dialog writes no channel
 * itself.
 */
#include "channels/ui/frmImportPreview.h"

#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessibletable.h"
#include "widgets/dialogbuttons.h"
#include "widgets/palettecolours.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zr {

namespace {

constexpr int LastChannel = 128;
// Must match the position of the note in the headers given to makeTable() and in the cells built
// by replan().
constexpr int NoteColumn = 7;
// Also the lower limit when the width is fitted to the screen.
constexpr int DefaultWidth = 860;
constexpr int DefaultHeight = 560;

// Builds a read-only table that starts without rows; replan() sets their number.
QTableWidget *makeTable(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *table = new AccessibleTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // Tab leaves the table (its cells wrap round for ever); arrows move in it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    // Row height follows the font, so larger text is not cut off.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The item has no owner until the caller hands it to a table with setItem(), which then deletes
// it.
QTableWidgetItem *cellItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

frmImportPreview::frmImportPreview(const ChannelList &list, const QString &fileName,
                                   std::function<QString(int channel)> current, int firstChannel,
                                   Language lang, QWidget *parent)
    : QDialog(parent), m_list(list), m_current(std::move(current)), m_lang(lang)
{
    setObjectName(QStringLiteral("frmImportPreview"));
    setWindowTitle(Tr::ImportTitle.text(lang));
    auto *file = new QLabel(fileName, this);
    file->setObjectName(QStringLiteral("lblFile"));

    auto *where = new QGroupBox(this);
    m_atNumbers = new QRadioButton(Tr::ImportAtNumbers.text(lang), where);
    m_atNumbers->setObjectName(QStringLiteral("OptNumbers"));
    m_inOrder = new QRadioButton(Tr::ImportInOrder.text(lang), where);
    m_inOrder->setObjectName(QStringLiteral("OptOrder"));
    m_from = new QSpinBox(where);
    m_from->setObjectName(QStringLiteral("updFrom"));
    m_from->setRange(1, LastChannel);
    // The spin box starts at the channel given by the caller, held within the valid numbers.
    m_from->setValue(std::clamp(firstChannel, 1, LastChannel));
    // The box has no label of its own, so a screen reader gets the text of the radio button beside
    // it.
    m_from->setAccessibleName(Tr::ImportInOrder.text(lang));
    m_freeOnly = new QCheckBox(Tr::ImportFreeOnly.text(lang), where);
    m_freeOnly->setObjectName(QStringLiteral("chkFreeOnly"));
    m_shift = new QCheckBox(Tr::ImportShift.text(lang), where);
    m_shift->setObjectName(QStringLiteral("chkShift"));
    m_freeOnly->setAccessibleDescription(Tr::AccImportFreeOnly.text(lang));
    m_shift->setAccessibleDescription(Tr::AccImportShift.text(lang));
    // A list counted from 0 is offered shifted by one, so no row is lost.
    const bool fromZero = countsFromZero(list);
    // When the list does not count from 0 the box is hidden and also unticked, because placement()
    // reads its tick whether it is visible or not.
    m_shift->setVisible(fromZero);
    m_shift->setChecked(fromZero);
    // Set before the signals are connected below, so replan() does not run while the tables are
    // still missing.
    m_atNumbers->setChecked(true);
    auto *order = new QHBoxLayout;
    order->addWidget(m_inOrder);
    order->addWidget(m_from);
    order->addStretch(1);
    auto *whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(m_atNumbers);
    whereLayout->addWidget(m_shift);
    whereLayout->addLayout(order);
    whereLayout->addWidget(m_freeOnly);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_taken = makeTable(this, "GridImport",
                        {LoadText(TextId::Channel, lang), LoadText(TextId::RxFreq, lang),
                         LoadText(TextId::TxFreq, lang), LoadText(TextId::Name, lang),
                         LoadText(TextId::Decode, lang), LoadText(TextId::Encode, lang),
                         Tr::ImportInto.text(lang), Tr::ImportNote.text(lang)});
    // Seven widths for eight columns: the last one, the notes, stretches over the space left.
    const int widths[] = {48, 90, 90, 70, 66, 66, 190};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_taken->setColumnWidth(c, widths[c]);
    m_skipped =
        makeTable(this, "GridSkipped", {Tr::ImportLine.text(lang), Tr::ImportReason.text(lang)});
    m_skipped->setColumnWidth(0, 60);
    m_taken->setAccessibleName(Tr::AccImportTaken.text(lang));
    m_skipped->setAccessibleName(Tr::AccImportSkipped.text(lang));

    const OkCancelButtons buttons = makeOkCancelButtons(this, lang, {.enter = EnterButton::Ok});
    // Kept for replan(), which enables the button according to the plan.
    m_ok = buttons.ok;
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(where);
    layout->addWidget(m_summary);
    layout->addWidget(new QLabel(Tr::ImportTaken.text(lang), this));
    layout->addWidget(m_taken, 3);
    layout->addWidget(new QLabel(Tr::ImportSkipped.text(lang), this));
    layout->addWidget(m_skipped, 1);
    layout->addLayout(okCancelRow(buttons));

    // Switching between the radio buttons toggles both, so replan() runs twice. That does no harm,
    // as it rebuilds everything from the current state of the widgets.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(m_atNumbers), static_cast<QAbstractButton *>(m_inOrder),
          static_cast<QAbstractButton *>(m_freeOnly), static_cast<QAbstractButton *>(m_shift)})
        connect(b, &QAbstractButton::toggled, this, &frmImportPreview::replan);
    // Changing the number implies list order. replan() is called directly because setChecked()
    // sends no signal when the button is already checked.
    connect(m_from, &QSpinBox::valueChanged, this, [this] {
        m_inOrder->setChecked(true);
        replan();
    });
    // The first plan has to fill the tables before their contents are measured below.
    replan();

    // Wide enough for the notes and reasons, as far as the screen allows
    // (a longer one shows whole in its tool tip).
    // The last column of each table stretches; it needs its contents' width.
    auto tableWidth = [](const QTableWidget *table) {
        const int last = table->columnCount() - 1;
        constexpr int Room = 16;
        // Adds the frame, the scroll bar and some room to the wider of the last column's contents
        // and heading. The cast is needed because QTableView makes sizeHintForColumn() protected,
        // while the base class has it public.
        int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() +
                    Room +
                    std::max(static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(last),
                             table->horizontalHeader()->sectionSizeHint(last));
        for (int c = 0; c < last; ++c)
            width += table->columnWidth(c);
        return width;
    };
    const QMargins margins = layout->contentsMargins();
    int width = std::max({DefaultWidth, tableWidth(m_taken), tableWidth(m_skipped)}) +
                margins.left() + margins.right();
    // Limits the width to nine tenths of the screen, but not below DefaultWidth. A screen 1920
    // wide allows 1728; one 900 wide would give 810, so 860 applies.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        width =
            std::min(width, std::max(DefaultWidth, screen->availableGeometry().width() * 9 / 10));
    resize(width, DefaultHeight);
}

void frmImportPreview::markReplacedRows()
{
    // Bold and "replaces ..." mark the rows without colour; the tint is
    // taken from the palette, so it follows a dark or high-contrast one.
    const QColor tint = markedRowColour(palette());
    // Table row i shows channel i of the plan. Both sizes are checked, so a call made while they
    // differ stays within each.
    for (int i = 0; i < m_taken->rowCount() && i < int(m_plan.channels.size()); ++i) {
        const bool replaces = m_plan.replaces(m_plan.channels[i].location);
        for (int col = 0; col < m_taken->columnCount(); ++col)
            if (QTableWidgetItem *item = m_taken->item(i, col))
                item->setBackground(replaces ? QBrush(tint) : QBrush());
    }
}

void frmImportPreview::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Only the tint depends on the palette; texts and bold type stay valid, so no new plan is
    // needed.
    if (event->type() == QEvent::PaletteChange)
        markReplacedRows();
}

// Reads the options as they stand. The shift box keeps its tick while disabled, so shiftByOne can
// be true together with inListOrder.
ImportPlacement frmImportPreview::placement() const
{
    ImportPlacement p;
    p.inListOrder = m_inOrder->isChecked();
    p.firstChannel = m_from->value();
    p.freeOnly = m_freeOnly->isChecked();
    p.shiftByOne = m_shift->isChecked();
    return p;
}

void frmImportPreview::replan()
{
    // Shifting concerns the list's own channel numbers, so it can be chosen only when those are
    // used.
    m_shift->setEnabled(m_atNumbers->isChecked());
    // A channel counts as occupied when its summary is not empty.
    m_plan = planImport(
        m_list, placement(), [this](int n) { return !m_current(n).isEmpty(); }, m_lang);

    m_taken->setRowCount(int(m_plan.channels.size()));
    QFont marked = m_taken->font();
    marked.setBold(true);
    for (int i = 0; i < int(m_plan.channels.size()); ++i) {
        const CsvChannel &c = m_plan.channels[i];
        const bool replaces = m_plan.replaces(c.location);
        QString name = c.texts[ColName];
        // Removes the padding at the end of the name; spaces at the start stay visible.
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        // A name the radio cannot hold as written says what became of it.
        QString note;
        // Notes are tied to channels by their line in the list. If several share a line, the last
        // one is shown.
        for (const CsvRowNote &n : m_plan.notes)
            if (n.line == c.line)
                note = n.text;
        // The order must follow the column headings set in the constructor. A replaced channel is
        // shown with what it holds now, so the user sees what would be lost.
        const QString cells[] = {QString::number(c.location),
                                 c.texts[ColRxFreq],
                                 c.texts[ColTxFreq],
                                 name,
                                 c.texts[ColDecode],
                                 c.texts[ColEncode],
                                 replaces
                                     ? Tr::ImportReplaces.text(m_lang).arg(m_current(c.location))
                                     : Tr::ImportFree.text(m_lang),
                                 note};
        for (int col = 0; col < int(std::size(cells)); ++col) {
            QTableWidgetItem *item = cellItem(cells[col]);
            // A note may be wider than its column, and the tool tip shows it in full.
            if (col == NoteColumn)
                item->setToolTip(cells[col]);
            if (replaces)
                item->setFont(marked);
            // The table takes over the new item and deletes the one left from the previous plan.
            m_taken->setItem(i, col, item);
        }
    }
    // Runs once the items exist, since the background is set on them.
    markReplacedRows();
    m_skipped->setRowCount(int(m_plan.skipped.size()));
    for (int i = 0; i < int(m_plan.skipped.size()); ++i) {
        m_skipped->setItem(i, 0, cellItem(QString::number(m_plan.skipped[i].line)));
        auto *reason = new QTableWidgetItem(m_plan.skipped[i].reason);
        reason->setToolTip(m_plan.skipped[i].reason);
        m_skipped->setItem(i, 1, reason);
    }
    // Splits the taken channels for the summary: 10 taken with 3 replacing leaves 7 for free
    // channels.
    const qsizetype replaced = m_plan.replaced.size();
    m_summary->setText(Tr::ImportSummary.text(m_lang).arg(
        QString::number(m_plan.channels.size()), Tr::CountRows.text(m_lang, m_plan.rowCount),
        Tr::CountIntoFree.text(m_lang, m_plan.channels.size() - replaced),
        Tr::CountReplacing.text(m_lang, replaced), QString::number(m_plan.skipped.size())));
    // With nothing to import, OK is disabled, so the dialog can only be left without importing.
    m_ok->setEnabled(!m_plan.channels.isEmpty());
}

} // namespace zr
