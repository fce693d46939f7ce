/*
 * Fills a read-only table with the grids' key bindings and then with the menu keys passed in, and
 * sizes the dialog to fit. All of it happens in the constructor, so the list shows the bindings as
 * they were when the dialog was opened.
 */
#include "app/ui/frmShortcuts.h"

#include "channels/ui/gridkeys.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/accessibletable.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zr {

frmShortcuts::frmShortcuts(Language lang, const QList<std::pair<QString, QString>> &commandKeys,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setWindowTitle(Tr::ShortcutsTitle.text(lang));
    setWindowIcon(QApplication::windowIcon());

    const QList<GridKeyBinding> &grid = gridKeyBindings();
    // The row count is fixed here from both lists, so the two loops below must add exactly one row
    // for each entry.
    auto *table = new AccessibleTableWidget(int(grid.size() + commandKeys.size()), 3, this);
    table->setObjectName(QStringLiteral("GridKeys"));
    table->setHorizontalHeaderLabels({Tr::ShortcutsKeys.text(lang), Tr::ShortcutsAction.text(lang),
                                      Tr::ShortcutsWhere.text(lang)});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // Tab leaves the table (its cells wrap round for ever); arrows move in it.
    table->setTabKeyNavigation(false);
    int row = 0;
    // Fills the current row and moves on. `row` is captured by reference, so the menu keys
    // continue where the grid keys end.
    auto add = [&](const QString &keys, const QString &what, const QString &where) {
        table->setItem(row, 0, new QTableWidgetItem(keys));
        table->setItem(row, 1, new QTableWidgetItem(what));
        table->setItem(row, 2, new QTableWidgetItem(where));
        ++row;
    };
    for (const GridKeyBinding &b : grid)
        add(b.keysText(lang), b.description.text(lang),
            (b.channelOnly ? Tr::ShortcutsChannelGrid : Tr::ShortcutsGrids).text(lang));
    for (const auto &[keys, caption] : commandKeys)
        add(keys, caption, Tr::ShortcutsMenus.text(lang));
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Measured after the columns were fitted to their contents. With a frame of 1 and columns of
    // 200, 300 and 150, this gives 2 + 24 + 650 = 676; the cap of 1100 keeps long texts from
    // widening the dialog further.
    int width = table->frameWidth() * 2 + 24;
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);
    table->setMinimumWidth(qMin(width, 1100));
    // `row` is now the number of entries. At a row height of 30, 12 entries ask for 14 * 30 = 420,
    // while 40 would ask for 1260 and are held at 600, where the table scrolls.
    table->setMinimumHeight(qMin(table->rowHeight(0) * (row + 2), 600));

    auto *close = new QPushButton(LoadText(TextId::Close, lang), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(close, 0, Qt::AlignRight);
    nameControlsByLabels(this, lang);
}

} // namespace zr
