/*
 * Builds the parts that dialogs share: the title bar, the OK and Cancel buttons and the layouts
 * that hold them. makeOkCancelButtons comes first and connects Cancel; storeOnOk connects OK, and
 * layOutFixed or layOutTabbedDialog sets the button row below the content. layOutTabbedDialog
 * makes its own buttons and returns them with OK still unconnected.
 */
#include "widgets/dialogbuttons.h"

#include "texts/textids.h"
#include "widgets/keyfilteredit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zr {

void initDialog(QDialog *dialog, const QString &objectName, const QString &title)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    // Only the help hint is masked out, so the dialog's other flags stay. Setting flags hides a
    // visible window, so this belongs before the dialog is shown.
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void initDialog(QDialog *dialog, const QString &objectName, const QString &title,
                Qt::WindowFlags flags)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(flags);
}

OkCancelOptions OkCancelOptions::indexed(const char *name, bool joinAtOnce)
{
    return {.okName = indexedName(name, 0),
            .cancelName = indexedName(name, 1),
            .joinAtOnce = joinAtOnce};
}

OkCancelButtons makeOkCancelButtons(QDialog *dialog, Language lang, const OkCancelOptions &options)
{
    // Without a parent the buttons have no owner until their row joins the dialog's layout; a
    // caller that does not lay them out must delete them.
    QWidget *parent = options.joinAtOnce ? dialog : nullptr;
    OkCancelButtons b;
    b.ok = new QPushButton(options.okText.isEmpty() ? LoadText(TextId::Ok, lang) : options.okText,
                           parent);
    b.ok->setObjectName(options.okName);
    b.cancel = new QPushButton(
        options.cancelText.isEmpty() ? LoadText(TextId::Cancel, lang) : options.cancelText, parent);
    b.cancel->setObjectName(options.cancelName);
    switch (options.enter) {
    case EnterButton::Toolkit:
        break;
    case EnterButton::Ok:
        b.ok->setDefault(true);
        break;
    case EnterButton::Neither:
        // A push button in a QDialog is auto-default unless told otherwise, so turning off one
        // alone would leave Enter to the other.
        b.ok->setAutoDefault(false);
        b.cancel->setAutoDefault(false);
        break;
    }
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

QHBoxLayout *okCancelRow(const OkCancelButtons &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}

void storeOnOk(const OkCancelButtons &buttons, QDialog *dialog, std::function<void()> store)
{
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, [dialog, store = std::move(store)] {
        // accept follows whenever store returns, so store has no way to keep the dialog open.
        store();
        dialog->accept();
    });
}

void layOutFixed(QDialog *dialog, QLayout *body, const OkCancelButtons &buttons)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addLayout(okCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TabbedDialog layOutTabbedDialog(QDialog *dialog, Language lang, const QList<TabPage> &pages)
{
    TabbedDialog d;
    d.tabs = new QTabWidget(dialog);
    d.tabs->setObjectName(QStringLiteral("SSTab1"));
    QList<QWidget *> widgets;
    // Each page exists and sits in the tab widget before the first build runs, so the controls are
    // created inside the dialog's widget tree.
    for (qsizetype i = 0; i < pages.size(); ++i)
        widgets.append(new QWidget);
    for (qsizetype i = 0; i < pages.size(); ++i)
        d.tabs->addTab(widgets[i], pages[i].title);
    for (qsizetype i = 0; i < pages.size(); ++i)
        pages[i].build(widgets[i]);
    d.buttons = makeOkCancelButtons(dialog, lang, OkCancelOptions::indexed("Command1", false));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(d.tabs);
    layout->addLayout(okCancelRow(d.buttons));
    return d;
}

} // namespace zr
