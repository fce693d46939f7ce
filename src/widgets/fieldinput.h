#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QAbstractItemView;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QRect;

namespace zr {

/// Which key texts type a character, and what becomes of the others.
enum class KeyText {
    /// A dialog's field: the keys whose first character is printable
    /// (QChar::isPrint) type it; every other key goes on to the field.
    Printable,
    /// A grid's cell editor: only one UTF-16 unit from U+0020 up, but not
    /// DEL, types a character; other texts are dropped.
    OneCharacter,
};

/// The keys of a cell editor or a checked field. handleEditorKey reads them
/// in this order: Return and Enter, Esc, Backspace (always passed on to the
/// editor), paste, keys that type nothing (moving keys, Delete, modifiers:
/// passed on), keys whose text types no character (see KeyText), and last
/// the keys that type a character.
struct EditorKeys
{
    /// Return or Enter, with the modifiers held; the key is consumed.
    std::function<void(Qt::KeyboardModifiers)> enter = {};
    /// Esc; returns whether the key is consumed. Without it Esc is passed on.
    std::function<bool()> escape = {};
    /// Whether the paste keys are dropped (a paste would bring text past the
    /// editor's character rules).
    bool dropPaste = false;
    KeyText text = KeyText::Printable;
    /// A key that types a printable character; returns whether the key is
    /// consumed (dropped, or inserted by the editor itself).
    std::function<bool(const QKeyEvent *)> typed = {};
};

/// The index in `fields` of `watched`, or -1.
template <typename Fields> int fieldIndexOf(const Fields &fields, const QObject *watched)
{
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[size_t(i)] == watched)
            return i;
    return -1;
}

/// Whether `event`, a key press in an editor, is consumed by `keys` (true)
/// or goes on to the editor.
bool handleEditorKey(const QKeyEvent *event, const EditorKeys &keys);

/// Whether a focus-out `event` takes the focus to another control of the
/// same window, not to another window or to a drop-down or menu.
bool focusMovesWithinWindow(const QEvent *event);

/// Whose focus-out runs a field's check.
enum class FocusLeave {
    /// Every focus-out, also to another window.
    Always,
    /// Only a focus-out to another control of the window.
    WithinWindow,
};

/// The focus side of a checked field: on a focus-in the field's text is kept
/// in `remembered` (unless null) and all of it is selected once the click or
/// key that brought the focus is done; on a focus-out that `leave` counts,
/// `left` runs. Returns whether `event` was a focus-in or focus-out.
bool handleFieldFocus(QLineEdit *field, const QEvent *event, QString *remembered, FocusLeave leave,
                      const std::function<void()> &left);

/// For a typed character `typed` that a character rule answered with
/// `accepted` (nothing: refused): inserts the accepted character into
/// `editor` itself when it differs from the typed one (upper case). Returns
/// whether the key is consumed, which it is unless the editor is to insert
/// the typed character as it is.
bool insertAccepted(QLineEdit *editor, QChar typed, std::optional<QChar> accepted);

/// Opens `editor` over `cell` with `text`, all of it selected or, with
/// `caret` given, the caret there, and gives it the focus.
void showEditorOver(QLineEdit *editor, const QRect &cell, const QString &text, int caret = -1);

/// Wires `editor`, laid over the cells of `table`: `filter` (the window)
/// watches the table, its viewport and the editor, and scrolling the table
/// while the editor is open runs `onScroll`.
void attachOverlayEditor(QAbstractItemView *table, QLineEdit *editor, QObject *filter,
                         std::function<void()> onScroll);

/// Hides `editor` and runs `store`, unless it is hidden already or being
/// closed: hiding the focused editor moves the focus on, and that focus-out
/// would close it a second time.
void closeEditorOnce(QLineEdit *editor, bool &closing, const std::function<void()> &store);

} // namespace zr
