/*
 * Keeps a line edit's content within a per-character filter by catching each way a user can enter
 * text. Typed keys and input method commits are passed to QLineEdit as events carrying the
 * filtered text, while pastes and the middle-button selection meet in insertFiltered. Text set by
 * the program through setText is not filtered. Entering the field stores the text that Esc later
 * puts back. Enter is only signalled here; for other widgets an event filter turns it into a step
 * along the focus chain.
 */
#include "widgets/keyfilteredit.h"

#include "texts/hextext.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace zr {

namespace {

// Whether the line edit would insert the key's text: everything but control
// characters, unless Ctrl or Ctrl+Shift make it a shortcut. Ctrl+Alt is how
// some systems report AltGr, which types a character like any other key;
// formatting characters (joiners, direction marks) are typed even with
// Ctrl+Shift, and characters outside the basic plane come as surrogate pairs.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.category() != QChar::Other_Control;
}

} // namespace

KeyFilterEdit::KeyFilterEdit(QWidget *parent) : QLineEdit(parent)
{
    // QLineEdit would insert dropped text itself, past the filter.
    setAcceptDrops(false);
}

QString KeyFilterEdit::filtered(const QString &text) const
{
    if (!m_filter)
        return text;
    QString out;
    for (QChar c : text) {
        // The filter sees one UTF-16 unit at a time, so a character outside the basic plane
        // reaches it as two separate halves.
        const QChar f = m_filter(c);
        if (!f.isNull())
            out += f;
    }
    return out;
}

void KeyFilterEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        event->accept();
        return;
    case Qt::Key_Escape:
        // The text is restored before the signal, so whoever handles escapePressed already reads
        // the old text.
        if (m_escapeRestores)
            setText(m_remembered);
        emit escapePressed();
        event->accept();
        return;
    case Qt::Key_Backspace:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // This must come before the typesText test: Ctrl+V counts there as a shortcut and would go on
    // to QLineEdit, which pastes unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!typesText(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString accepted = filtered(text);
    // A refused key is still accepted as an event, otherwise it would travel on to the parent
    // widget.
    if (accepted.isEmpty()) {
        event->accept();
        return;
    }
    if (accepted == text) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // With acceptHexDigit as the filter, "a" arrives here as "A": QLineEdit gets a copy of the
    // event that differs only in its text, and its verdict is copied back to the original.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), accepted,
                       event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void KeyFilterEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window is no new entry into the field, but the
    // focus a window gives its first control when it opens is.
    const bool returning = event->reason() == Qt::PopupFocusReason ||
                           (event->reason() == Qt::ActiveWindowFocusReason && m_hadFocus);
    // Set only after `returning` is worked out and never cleared, so just the first window
    // activation counts as an entry; later ones keep the remembered text and the selection.
    m_hadFocus = true;
    if (!returning) {
        m_remembered = text();
        selectAll();
    }
}

void KeyFilterEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focusLeft();
}

void KeyFilterEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Without a commit there is only composition text, which is not yet part of the content and
    // needs no filtering.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString accepted = filtered(event->commitString());
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    // Sent even when the filter refused everything, so that the composition text is still updated.
    QLineEdit::inputMethodEvent(&replaced);
}

void KeyFilterEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // The action's built-in connection pastes unfiltered, so it is cut before the filtered
            // paste takes its place.
            disconnect(a, nullptr, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &KeyFilterEdit::pasteFiltered);
        }
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KeyFilterEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the window system's selection.
    QClipboard *clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertFiltered(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void KeyFilterEdit::pasteFiltered()
{
    insertFiltered(QApplication::clipboard()->text());
}

void KeyFilterEdit::insertFiltered(const QString &text)
{
    // insert() also changes a read-only field, hence the check here.
    if (!isReadOnly())
        insert(filtered(text));
}

QChar acceptDigit(QChar c)
{
    // Only ASCII digits pass; QChar::isDigit would also let in the digits of other scripts.
    return c >= u'0' && c <= u'9' ? c : QChar();
}

QChar acceptHexDigit(QChar c)
{
    return hexDigitValue(c) >= 0 ? c.toUpper() : QChar();
}

QString indexedName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

void moveFocusOn(QWidget *from)
{
    QWidget *next = from->nextInFocusChain();
    // The focus chain is a ring, so coming back to `from` means that no other control qualifies
    // and the focus stays where it is.
    while (next && next != from &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
        next = next->nextInFocusChain();
    if (next && next != from)
        next->setFocus(Qt::TabFocusReason);
}

void EnterMovesFocus::install(QWidget *dialog, const QList<QWidget *> &widgets)
{
    auto *filter = new EnterMovesFocus(dialog);
    for (QWidget *w : widgets)
        w->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *w = qobject_cast<QWidget *>(watched))
                moveFocusOn(w);
            // Consuming the key keeps Enter from also pressing the dialog's default button.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zr
