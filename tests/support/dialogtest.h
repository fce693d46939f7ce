#pragma once

// Helpers for the tests of the modal editors: show a dialog without exec(),
// find its controls by object name, and drive them with real key and mouse
// events. Header only, so the core tests need no widgets.

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

namespace zrtest {

/// Shows `w` and waits until it is the active window, so focus moves for real.
inline bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

/// The child called `name`; fails the test (by a null) when it is missing.
template <typename T> T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return w;
}

/// Gives `w` the keyboard focus (the window must be active).
inline void focus(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

/// Types `text` into `w` key by key, also characters that have no key of
/// their own on the test keyboard.
inline void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

/// Focuses the field, types `keys` (replacing the selection focus made).
inline void typeInto(QWidget *w, const QString &keys)
{
    focus(w);
    typeText(w, keys);
}

/// A left click in the middle of the button.
inline void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

/// Bytes that differ between two images, as "0xADR" texts for readable failures.
inline QStringList differences(const QByteArray &a, const QByteArray &b)
{
    QStringList out;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            out << QStringLiteral("0x%1").arg(i, 3, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace zrtest
