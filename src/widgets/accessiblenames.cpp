#include "widgets/accessiblenames.h"

#include "texts/textpairs.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariant>

namespace zr {

namespace {

/// Marks the descriptions this pass wrote, so a later pass may rewrite them.
const char *const OwnDescription = "zrOwnDescription";

/// The control an item of a layout holds: its widget, or the first
/// focusable widget of the row of controls it lays out (a field and its
/// spinner).
QWidget *widgetOf(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (item->widget())
        return item->widget();
    if (QLayout *inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i) {
            QWidget *w = inner->itemAt(i)->widget();
            if (w && w->focusPolicy() != Qt::NoFocus)
                return w;
        }
    }
    return nullptr;
}

bool wantsLabel(const QWidget *w)
{
    if (!w || qobject_cast<const QLabel *>(w) || w->focusPolicy() == Qt::NoFocus)
        return false;
    return w->accessibleName().isEmpty();
}

bool pair(QWidget *labelWidget, QWidget *control)
{
    auto *label = qobject_cast<QLabel *>(labelWidget);
    if (!label || label->buddy() || label->text().isEmpty() || !wantsLabel(control))
        return false;
    label->setBuddy(control);
    return true;
}

void pairIn(QLayout *layout)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // A label names the control right of it, or else the one below it
        // (a row of headings over a row of lists).
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                QWidget *label = widgetOf(grid->itemAtPosition(r, c));
                if (c + 1 < grid->columnCount() &&
                    pair(label, widgetOf(grid->itemAtPosition(r, c + 1))))
                    continue;
                if (r + 1 < grid->rowCount())
                    pair(label, widgetOf(grid->itemAtPosition(r + 1, c)));
            }
        }
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int r = 0; r < form->rowCount(); ++r)
            pair(widgetOf(form->itemAt(r, QFormLayout::LabelRole)),
                 widgetOf(form->itemAt(r, QFormLayout::FieldRole)));
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        // Only neighbours: a label before a row of its own (a caption and
        // its field) names nothing in that row.
        QWidget *before = nullptr;
        for (int i = 0; i < box->count(); ++i) {
            QLayoutItem *item = box->itemAt(i);
            if (item->layout()) {
                before = nullptr;
                continue;
            }
            QWidget *w = item->widget();
            if (!w)
                continue;
            pair(before, w);
            before = w;
        }
    }
    for (int i = 0; layout && i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            pairIn(inner);
}

/// The text of the label whose buddy `w` is, without its access key mark.
QString buddyText(const QWidget *window, const QWidget *w)
{
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->buddy() == w)
            return QString(label->text()).remove(QRegularExpression(QStringLiteral("&(?=.)")));
    return {};
}

void describe(QWidget *w, const QString &text)
{
    if (!w->accessibleDescription().isEmpty() && !w->property(OwnDescription).toBool())
        return;
    w->setAccessibleDescription(text);
    w->setProperty(OwnDescription, true);
}

} // namespace

void nameControlsByLabels(QWidget *window, Language lang)
{
    pairIn(window->layout());
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (QLayout *layout = w->layout())
            pairIn(layout);
    }
    for (QWidget *w : children) {
        // A table, list or set of pages reads only a name set on it: its
        // label's text, or else the title of the window it fills.
        if ((qobject_cast<QAbstractItemView *>(w) || qobject_cast<QTabWidget *>(w)) &&
            w->accessibleName().isEmpty() && w->window() == window) {
            const QString label = buddyText(window, w);
            w->setAccessibleName(label.isEmpty() ? window->windowTitle() : label);
        }
        if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            describe(spin, Tr::AccRange.text(lang)
                               .arg(spin->minimum())
                               .arg(spin->maximum())
                               .arg(spin->suffix().trimmed())
                               .trimmed());
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(w)) {
            describe(spin, Tr::AccRange.text(lang)
                               .arg(spin->minimum(), 0, 'f', spin->decimals())
                               .arg(spin->maximum(), 0, 'f', spin->decimals())
                               .arg(spin->suffix().trimmed())
                               .trimmed());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            const bool inList = qobject_cast<QComboBox *>(edit->parentWidget()) ||
                                qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
            if (!inList && !edit->isReadOnly() && edit->maxLength() < 32767)
                describe(edit, Tr::AccLongest.text(lang).arg(edit->maxLength()));
        }
    }
}

} // namespace zr
