#pragma once

#include <QLineEdit>

#include <functional>

namespace zr {

/// A text box whose typed characters pass a filter, as the radio's fields
/// want it: entering it remembers its text and selects all of it, Esc puts
/// the remembered text back, Enter is reported instead of passed on. Paste
/// and input methods pass the same filter, so no character that the field
/// cannot store gets in by another road.
class KeyFilterEdit : public QLineEdit
{
    Q_OBJECT

public:
    /// Maps a typed character to the one to insert (for example upper case),
    /// or to a null QChar to refuse it.
    using CharFilter = std::function<QChar(QChar)>;

    explicit KeyFilterEdit(QWidget *parent = nullptr);

    void setCharFilter(CharFilter filter) { m_filter = std::move(filter); }
    /// Whether Esc restores the remembered text (the default) or is only reported.
    void setEscapeRestores(bool on) { m_escapeRestores = on; }

    const QString &rememberedText() const { return m_remembered; }
    void setRememberedText(const QString &text) { m_remembered = text; }

    /// `text` filtered character by character.
    QString filtered(const QString &text) const;

signals:
    void enterPressed();
    void escapePressed();
    /// The focus went to another control of the window (not to another window).
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pasteFiltered();
    void insertFiltered(const QString &text);

    CharFilter m_filter;
    QString m_remembered;
    bool m_escapeRestores = true;
    bool m_hadFocus = false;
};

/// Character filters shared by the editors: a decimal digit, a hexadecimal
/// digit in upper case.
QChar acceptDigit(QChar c);
QChar acceptHexDigit(QChar c);

/// The object name of element `index` of a control array: "TxtDT(3)".
QString indexedName(const char *name, int index);

/// Moves the focus from `from` to the next visible, enabled control that
/// takes the focus by Tab.
void moveFocusOn(QWidget *from);

/// Moves the focus on as Tab would when Enter is pressed on any widget it
/// is installed on (lists, check boxes, spinners).
class EnterMovesFocus : public QObject
{
public:
    using QObject::QObject;
    /// Installs one filter, owned by `dialog`, on every widget of `widgets`.
    static void install(QWidget *dialog, const QList<QWidget *> &widgets);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zr
