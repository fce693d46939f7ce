#pragma once

// Driving the main window's menus with the mouse. Header only: the core
// tests link no widgets.

#include "app/ui/MDIForm1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace menutesting {

/// The menu `name` of the menu bar as the current layout built it.
inline QMenu *barMenu(zr::MDIForm1 &w, const char *name)
{
    for (QAction *a : w.menuBar()->actions()) {
        if (a->menu() && a->menu()->objectName() == QLatin1String(name))
            return a->menu();
    }
    return nullptr;
}

/// Opens the menu `menuName` of the menu bar and clicks its item `tool`,
/// with the mouse.
inline void clickMenu(zr::MDIForm1 &w, const char *menuName, const char *tool)
{
    QMenuBar *bar = w.menuBar();
    QMenu *menu = barMenu(w, menuName);
    QVERIFY(menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QAction *item = w.toolAction(QString::fromLatin1(tool));
    QVERIFY(item);
    QVERIFY2(item->isEnabled(), tool);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace menutesting
