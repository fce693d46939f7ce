#include "widgets/dialogbuttons.h"

#include "texts/textids.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace zr {

OkCancelButtons makeOkCancelButtons(QDialog *dialog, Language lang, const OkCancelOptions &options)
{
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

} // namespace zr
