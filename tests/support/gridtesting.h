#pragma once

// Helpers for driving the channel and VFO grids with real key and mouse
// events. Header only: the core tests link no widgets.

#include "channels/ui/cellgridwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace gridtesting {

/// Shows the window and waits until it has the keyboard focus.
inline bool showActive(QWidget &w)
{
    w.resize(1500, 700);
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

/// A left click on a cell (row r of the grid, column c), scrolled into view.
inline void click(zr::CellGridWindow &w, int g, int row, int column)
{
    zr::CellGrid *grid = w.grid(g);
    grid->scrollToItem(grid->item(row - 1, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, w.cellRect(g, row, column).center());
}

/// Types the characters into whichever widget has the focus, one key each.
inline void type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
}

/// Presses a key in the widget that has the focus.
inline void press(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

/// One notch of the mouse wheel over a grid (down for negative `steps`).
inline void wheel(zr::CellGridWindow &w, int g, int steps)
{
    QWidget *vp = w.grid(g)->viewport();
    const QPointF pos = QPointF(vp->rect().center());
    QWheelEvent event(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &event);
}

inline QLineEdit *textBox(QWidget &w)
{
    return w.findChild<QLineEdit *>(QStringLiteral("TxtChannel"));
}
inline QComboBox *toneBox(QWidget &w)
{
    return w.findChild<QComboBox *>(QStringLiteral("CboChannel(0)"));
}
inline QComboBox *optionBox(QWidget &w)
{
    return w.findChild<QComboBox *>(QStringLiteral("CboChannel(1)"));
}

/// A click on the row header of row `row`, with `modifiers` (Shift for a
/// range, Ctrl for one more row).
inline void clickRowHeader(zr::CellGridWindow &w, int g, int row,
                           Qt::KeyboardModifiers modifiers = {})
{
    zr::CellGrid *grid = w.grid(g);
    QHeaderView *header = grid->verticalHeader();
    grid->scrollToItem(grid->item(row - 1, 1));
    const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                      QPoint(header->width() / 2, y));
}

/// Opens the context menu of a cell as a right click does and picks the
/// entries named by `path` (object names of actions; a submenu's action
/// first). True when every entry was found and clicked.
inline bool chooseInContextMenu(zr::CellGridWindow &w, int g, int row, int column,
                                const QStringList &path)
{
    zr::CellGrid *grid = w.grid(g);
    grid->scrollToItem(grid->item(row - 1, column));
    const QPoint at = w.cellRect(g, row, column).center();
    int step = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || step >= path.size())
            return;
        for (QAction *action : menu->actions()) {
            if (action->objectName() != path[step] || !action->isVisible())
                continue;
            ++step;
            const QPoint centre = menu->actionGeometry(action).center();
            QTest::mouseMove(menu, centre);
            QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
            return;
        }
        menu->close(); // not there: give up
        step = int(path.size()) + 1;
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    poll.stop();
    return step == path.size();
}

/// A left click on the drop-down arrow of a list; true when its drop-down
/// has opened.
inline bool clickArrow(QComboBox *box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    return QTest::qWaitFor([box] { return box->view()->isVisible(); }, 1000);
}

/// A left click on entry `index` of a list's open drop-down (after the pause
/// in which the list ignores the release of the click that opened it); true
/// when the drop-down has closed.
inline bool clickEntry(QComboBox *box, int index)
{
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QAbstractItemView *list = box->view();
    const QModelIndex entry = list->model()->index(index, 0);
    list->scrollTo(entry);
    const QPoint at = list->visualRect(entry).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 1000);
}

/// The bytes as a spaced hex text ("14 55 00 00") for readable comparisons.
inline QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

/// Channel n's 16 record bytes and 8 name bytes as hex text.
inline QString recordHex(const zr::MemoryImage &image, int n)
{
    return hex(image.read(zr::Region::Channels + 16 * (n - 1), 16));
}
inline QString nameSlotHex(const zr::MemoryImage &image, int n)
{
    return hex(image.read(zr::Region::ChannelNames + 8 * (n - 1), 8));
}

} // namespace gridtesting
