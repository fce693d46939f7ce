/*
 * Turns a plain Enter or Return on a control into a Tab key press sent to that control, so that
 * Qt's own focus handling picks the next one.
 */
#include "widgets/enternavigation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zr {

namespace {

class EnterFilter : public QObject
{
public:
    EnterFilter(QWidget *control) : QObject(control), m_control(control) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier and still counts; Enter with Shift, Ctrl or
        // Alt goes on to the control.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Tab reaches the window's focus chain the way a user's Tab does.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent to the control even when its line edit got the Enter; the filter lets this Tab
        // pass.
        QCoreApplication::sendEvent(m_control, &tab);
        return true;
    }

private:
    QWidget *m_control;
};

} // namespace

void moveFocusOnEnter(QWidget *control)
{
    auto *filter = new EnterFilter(control);
    control->installEventFilter(filter);
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

} // namespace zr
