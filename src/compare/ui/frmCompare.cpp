/*
 * Shows two memory images side by side in a dialog, as a tree of differing fields and a tree of
 * differing byte runs, stacked so that a check box picks the visible one. The constructor compares
 * copies of the images, builds the widgets, and then fills both trees, so switching views computes
 * nothing again. The field tree and the summary come from the stored diff; the byte tree is worked
 * out from the two images. Copying takes the text of whichever view is checked, not the contents
 * of the tree.
 */
#include "compare/ui/frmCompare.h"

#include "compare/fieldcaptions.h"
#include "textform/textfields.h"
#include "texts/hextext.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/languagefont.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zr {

namespace {

// The values are column indexes, so they must keep the order of the header labels that the
// constructor passes to newTree. The last entry of each enum is also the column that fitColumns
// leaves to stretch.
enum FieldColumn { FieldCaptionColumn, FieldOldColumn, FieldNewColumn, FieldKeyColumn };
enum ByteColumn { ByteAddressColumn, ByteAreaColumn, ByteOldColumn, ByteNewColumn };

/// The heading of the calibration block in a write comparison, without the
/// colon the report puts after it.
QString notWrittenHeading(Language lang)
{
    QString text = Tr::DiffNotWritten.text(lang);
    // Both the ASCII colon and the full-width one (U+FF1A) are cut, since the text depends on the
    // language. An empty text ends with neither, so the loop ends there.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text;
}

// The tree belongs to `parent`. Uniform row heights let Qt measure one row for all, which holds as
// long as each item stays a single line of text.
QTreeWidget *newTree(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->header()->setStretchLastSection(true);
    return tree;
}

/// Sizes the columns before `last` to their contents and a little room.
void fitColumns(QTreeWidget *tree, int last)
{
    // Only columns 0 to last - 1 are sized, because newTree lets the last section stretch over
    // what is left. With the contents 84 pixels wide, the column becomes 84 + 16 = 100.
    constexpr int Room = 16;
    for (int c = 0; c < last; ++c) {
        tree->resizeColumnToContents(c);
        tree->setColumnWidth(c, tree->columnWidth(c) + Room);
    }
}

QFont headingFont(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

} // namespace

// The order of the steps matters: the widgets exist before the fills, and the fills run before
// anyone can ask for reportText(), which reads the lines that fillBytes stores.
frmCompare::frmCompare(const MemoryImage &oldImage, const MemoryImage &newImage,
                       compare::DiffScope scope, const QString &intro, const QString &oldTitle,
                       const QString &newTitle, Language lang, QWidget *parent)
    : QDialog(parent), m_old(oldImage), m_new(newImage), m_scope(scope), m_lang(lang),
      m_diff(compare::diffImages(oldImage, newImage, scope))
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(Tr::CompareTitle.text(lang));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *introLabel = new QLabel(intro, this);
    introLabel->setObjectName(QStringLiteral("lblIntro"));
    introLabel->setWordWrap(true);

    m_fields =
        newTree(QStringLiteral("treeFields"),
                {Tr::CompareField.text(lang), oldTitle, newTitle, Tr::CompareKey.text(lang)}, this);
    m_bytes = newTree(
        QStringLiteral("treeBytes"),
        {Tr::CompareAddress.text(lang), Tr::CompareArea.text(lang), oldTitle, newTitle}, this);
    // The first page added is the current one, so the stack starts on the fields, in step with the
    // unchecked box.
    m_views = new QStackedWidget(this);
    m_views->addWidget(m_fields);
    m_views->addWidget(m_bytes);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    const QStringList report = compare::diffReport(m_diff, lang);
    // The last line of a report is its count of differences. Equal images give an empty report, on
    // which last() must not be called.
    m_summary->setText(report.isEmpty() ? Tr::DiffNone.text(lang) : report.last());

    m_showBytes = new QCheckBox(Tr::CompareShowBytes.text(lang), this);
    m_showBytes->setObjectName(QStringLiteral("chkBytes"));
    m_showBytes->setAccessibleDescription(Tr::AccCompareBytes.text(lang));
    // Focus moves from the check box to the tree just shown, so the keyboard works on the list at
    // once.
    connect(m_showBytes, &QCheckBox::toggled, this, [this](bool on) {
        m_views->setCurrentWidget(on ? m_bytes : m_fields);
        m_views->currentWidget()->setFocus();
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy =
        buttons->addButton(Tr::CompareCopy.text(lang), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press one of them
    // while the user is in a list.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(reportText()); });
    QPushButton *close =
        buttons->addButton(LoadText(TextId::Close, lang), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showBytes);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(introLabel);
    layout->addWidget(m_views, 1);
    layout->addWidget(m_summary);
    layout->addLayout(bottom);

    // The font comes before the fills because headingFont copies the dialog's font into the items
    // and fitColumns measures their text; neither would follow a later change.
    applyLanguageFont(this, lang);
    fillFields();
    fillBytes();
    resize(960, 600);
    m_fields->setFocus();
    nameControlsByLabels(this, m_lang);
}

bool frmCompare::showsBytes() const
{
    return m_showBytes->isChecked();
}

void frmCompare::setShowBytes(bool on)
{
    // Goes through the check box so that its toggled signal switches the page. Setting the state
    // it already has emits nothing and leaves the focus alone.
    m_showBytes->setChecked(on);
}

QString frmCompare::reportText() const
{
    // The byte lines were stored by fillBytes, while the field report is built anew from the
    // stored diff on each call.
    QStringList lines = showsBytes() ? m_byteLines : compare::diffReport(m_diff, m_lang);
    if (lines.isEmpty())
        lines << Tr::DiffNone.text(m_lang);
    // The text ends with a line break, also when it is only the "no difference" line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void frmCompare::fillFields()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // One branch per area, in the order the areas first differ; the bytes
    // no editor shows, listed last, join the branch of their area.
    QHash<QString, QTreeWidgetItem *> areas;
    // Adds one line under `area`, for a field's own branch as well as for the calibration heading;
    // only the caption differs between the two uses.
    auto addEntry = [&](QTreeWidgetItem *area, const compare::FieldDiff &d,
                        const QString &caption) {
        auto *item = new QTreeWidgetItem(area);
        item->setText(FieldCaptionColumn, caption);
        item->setText(FieldOldColumn, d.shownOld(m_lang));
        item->setText(FieldNewColumn, d.shownNew(m_lang));
        item->setText(FieldKeyColumn, d.key());
        item->setFont(FieldKeyColumn, fixed);
        // Here the values are hex bytes, which line up only in a fixed-width font.
        if (d.unmapped) {
            item->setFont(FieldOldColumn, fixed);
            item->setFont(FieldNewColumn, fixed);
        }
    };
    for (const compare::FieldDiff &d : m_diff.changes) {
        const compare::FieldCaption caption = compare::fieldCaption(d.path, m_lang);
        // The reference is to the hash's own slot, null for a new area, so assigning to it below
        // records the branch. It must not be used after another insertion into `areas`, which may
        // move the slots.
        QTreeWidgetItem *&area = areas[caption.area];
        if (!area) {
            area = new QTreeWidgetItem(m_fields, {caption.area});
            area->setFont(FieldCaptionColumn, headingFont(this));
        }
        // A memory channel's state is the channel's own line.
        if (d.channel > 0 && !d.unmapped && d.path.size() == 2) {
            // The values go on the branch itself and no child is added. A run of uncovered bytes
            // also has a path of two parts, such as {"unmapped", "0xRRC"}, so the test excludes it
            // by its flag and it becomes a child.
            area->setText(FieldOldColumn, d.shownOld(m_lang));
            area->setText(FieldNewColumn, d.shownNew(m_lang));
            area->setText(FieldKeyColumn, d.key());
            area->setFont(FieldKeyColumn, fixed);
            continue;
        }
        addEntry(area, d, caption.field);
    }
    if (!m_diff.notWritten.isEmpty()) {
        auto *heading = new QTreeWidgetItem(m_fields, {notWrittenHeading(m_lang)});
        heading->setFont(FieldCaptionColumn, headingFont(this));
        heading->setFirstColumnSpanned(true);
        for (const compare::FieldDiff &d : m_diff.notWritten) {
            const compare::FieldCaption caption = compare::fieldCaption(d.path, m_lang);
            // These entries share one heading instead of a branch per area, so each caption has to
            // carry its area: "Area: Field".
            addEntry(heading, d, caption.area + QStringLiteral(": ") + caption.field);
        }
    }
    m_fields->expandAll();
    fitColumns(m_fields, FieldKeyColumn);
    // Equal images leave the tree empty, and topLevelItem(0) is then null.
    if (QTreeWidgetItem *first = m_fields->topLevelItem(0))
        m_fields->setCurrentItem(first);
}

void frmCompare::fillBytes()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const bool write = m_scope == compare::DiffScope::WriteRange;
    // A write comparison stops the first pass at WriteEnd; the rest of the image gets its own pass
    // below, under the heading.
    const int end = write ? Region::WriteEnd : Region::ImageSize;
    // Adds a line per differing run of [from, to) and returns whether there was one. A null
    // `parent` puts the lines at the top level.
    auto addRuns = [&](QTreeWidgetItem *parent, int from, int to) {
        const QList<compare::ByteRun> runs =
            compare::byteDifferences(m_old.bytes(), m_new.bytes(), from, to);
        for (const compare::ByteRun &run : runs) {
            // The tree has to be named explicitly for a top-level line: an item built on a null
            // parent item would belong to no tree.
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_bytes);
            item->setText(ByteAddressColumn, textform::addressKey(run.address));
            item->setText(ByteAreaColumn, compare::areaCaption(run.address, m_lang));
            item->setText(ByteOldColumn, hexBytes(run.oldBytes));
            item->setText(ByteNewColumn, hexBytes(run.newBytes));
            for (const int c : {ByteAddressColumn, ByteOldColumn, ByteNewColumn})
                item->setFont(c, fixed);
        }
        return !runs.isEmpty();
    };
    // Uses the same images and scope as the tree, so the copied text covers the same runs.
    m_byteLines = compare::byteReport(m_old, m_new, m_scope, m_lang);
    addRuns(nullptr, 0, end);
    if (write) {
        // Built outside the tree, so that it can be dropped without a trace when the calibration
        // block is equal. Until it is added, this function owns it.
        auto *heading = new QTreeWidgetItem({notWrittenHeading(m_lang)});
        if (!addRuns(heading, Region::WriteEnd, Region::ImageSize)) {
            delete heading;
        } else {
            m_bytes->addTopLevelItem(heading);
            heading->setFont(ByteAddressColumn, headingFont(this));
            // Works only on an item that is already in a tree, hence after addTopLevelItem.
            heading->setFirstColumnSpanned(true);
        }
    }
    m_bytes->expandAll();
    fitColumns(m_bytes, ByteNewColumn);
    if (QTreeWidgetItem *first = m_bytes->topLevelItem(0))
        m_bytes->setCurrentItem(first);
}

} // namespace zr
