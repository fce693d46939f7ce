/*
 * Answers screen readers for the combo box. Building the first NamedComboBox installs comboFactory
 * with Qt, and when assistive tools later ask for such a box, the factory hands back an
 * AccessibleNamedCombo. That object keeps no copy of anything: name, value, state and children are
 * read from the live widget at each call.
 */
#include "widgets/namedcombobox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace zr {

namespace {

class AccessibleNamedCombo : public QAccessibleWidget
{
public:
    explicit AccessibleNamedCombo(NamedComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // With no accessible name set, the entry doubles as the name, so the box is unnamed
            // only when the entry is empty too.
            return combo()->accessibleName().isEmpty() ? entry() : combo()->accessibleName();
        case QAccessible::Value:
            return entry();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    // The drop-down list, then (when it takes typing) the line.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    // Index 0 is the list and 1 the line; childCount() and indexOfChild() must keep to the same
    // numbering.
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
    }

private:
    NamedComboBox *combo() const { return static_cast<NamedComboBox *>(widget()); }
    QString entry() const
    {
        return combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
    }
};

QAccessibleInterface *comboFactory(const QString &className, QObject *object)
{
    // The string is the meta-object's class name, namespace included; null leaves any other class
    // to Qt's remaining factories.
    if (className == QLatin1String("zr::NamedComboBox"))
        return new AccessibleNamedCombo(static_cast<NamedComboBox *>(object));
    return nullptr;
}

} // namespace

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent)
{
    // A static local is initialised once, so a second box does not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(comboFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zr
