#pragma once

// Header-only helpers for the widget tests of the settings dialogs: they drive
// whatever widget has the keyboard focus, the way a user's keys arrive.

#include <QAbstractItemView>
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace zr::test {

/// Shows `w` and waits until it is the active window, so focus moves work.
inline bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

/// The widget that has the keyboard focus; fails the test when there is none.
inline QWidget *focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        qFatal("no widget has the focus");
    return w;
}

/// Types `text` one key at a time into whichever widget has the focus.
inline void typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(focused(), c.toLatin1());
}

/// Presses `key` in whichever widget has the focus.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

/// Clicks the middle of a cell of `table` with the left button.
inline void clickCell(QAbstractItemView *table, int row, int column)
{
    QRect r = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

} // namespace zr::test
