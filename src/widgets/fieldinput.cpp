/*
 * Sorts the key and focus events of cell editors and checked fields, and opens and closes an
 * editor laid over a table. The functions keep no state of their own: callbacks, remembered text
 * and the closing flag come from the caller. For an overlay, attachOverlayEditor wires the editor
 * once, then showEditorOver and closeEditorOnce frame the editing of a cell.
 */
#include "widgets/fieldinput.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace zr {

namespace {

// The text must not be empty; handleEditorKey returns before this call when it is.
bool typesCharacter(const QString &text, KeyText rule)
{
    if (rule == KeyText::Printable)
        return text.at(0).isPrint();
    return text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

} // namespace

bool handleEditorKey(const QKeyEvent *event, const EditorKeys &keys)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (keys.enter)
            keys.enter(event->modifiers());
        return true;
    case Qt::Key_Escape:
        return keys.escape && keys.escape();
    // Backspace can carry U+0008 as its text, which the OneCharacter rule below would drop.
    case Qt::Key_Backspace:
        return false;
    default:
        break;
    }
    if (keys.dropPaste && event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Ctrl+C can carry U+0003: under Printable it is passed on to the field, under OneCharacter it
    // is consumed.
    if (!typesCharacter(text, keys.text))
        return keys.text == KeyText::OneCharacter;
    return keys.typed && keys.typed(event);
}

bool focusMovesWithinWindow(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool handleFieldFocus(QLineEdit *field, const QEvent *event, QString *remembered, FocusLeave leave,
                      const std::function<void()> &left)
{
    if (event->type() == QEvent::FocusIn) {
        if (remembered)
            *remembered = field->text();
        // A mouse press brings the focus before it sets the caret, which would undo a selection
        // made at once; the timer waits for the event loop.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        if (left && (leave == FocusLeave::Always || focusMovesWithinWindow(event)))
            left();
        return true;
    }
    return false;
}

bool insertAccepted(QLineEdit *editor, QChar typed, std::optional<QChar> accepted)
{
    // A typed 'a' accepted as 'A' is inserted here and consumed; 'A' accepted as 'A' is left to
    // the editor; a refused character is consumed with nothing inserted.
    if (accepted && *accepted != typed)
        editor->insert(QString(*accepted));
    return !accepted || *accepted != typed;
}

void showEditorOver(QLineEdit *editor, const QRect &cell, const QString &text, int caret)
{
    // The cell rectangle must be in the coordinates of the editor's parent.
    editor->setGeometry(cell);
    editor->setText(text);
    if (caret < 0)
        editor->selectAll();
    else
        editor->setCursorPosition(caret);
    editor->show();
    editor->setFocus();
}

void attachOverlayEditor(QAbstractItemView *table, QLineEdit *editor, QObject *filter,
                         std::function<void()> onScroll)
{
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, filter,
                     [editor, onScroll = std::move(onScroll)] {
                         if (editor->isVisible())
                             onScroll();
                     });
    table->installEventFilter(filter);
    table->viewport()->installEventFilter(filter);
    editor->installEventFilter(filter);
}

void closeEditorOnce(QLineEdit *editor, bool &closing, const std::function<void()> &store)
{
    // A hidden editor counts as closed, so a call with no edit open stores nothing.
    if (closing || !editor->isVisible())
        return;
    closing = true;
    editor->hide();
    store();
    closing = false;
}

} // namespace zr
