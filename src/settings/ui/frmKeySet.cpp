#include "settings/ui/frmKeySet.h"

#include "settings/optionalfeatures.h"
#include "texts/textpairs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zr {

frmKeySet::frmKeySet(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    setObjectName(QStringLiteral("frmKeySet"));
    setWindowTitle(LoadText(1310, lang));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const QStringList functions = optionFieldEntries(OptionField::KeyPress, lang);
    auto makeList = [this, &functions](const char *name) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(functions);
        return combo;
    };
    auto *lblKey = new QLabel(Tr::PfPress.text(lang), this);
    lblKey->setObjectName(QStringLiteral("lblKey"));
    m_assign = makeList("cboAssign");
    auto *lblKey2 = new QLabel(Tr::PfHold.text(lang), this);
    lblKey2->setObjectName(QStringLiteral("lblKey2"));
    m_assign2 = makeList("cboAssign2");

    auto *ok = new QPushButton(LoadText(1102, lang), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(LoadText(1103, lang), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmKeySet::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(lblKey, 0, 0);
    grid->addWidget(m_assign, 0, 1);
    grid->addWidget(lblKey2, 1, 0);
    grid->addWidget(m_assign2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    m_assign->setCurrentIndex(readOptionField(m_image, OptionField::KeyPress));
    m_assign2->setCurrentIndex(readOptionField(m_image, OptionField::KeyHold));
}

void frmKeySet::okClicked()
{
    if (m_assign->currentIndex() >= 0)
        writeOptionField(m_image, OptionField::KeyPress, m_assign->currentIndex());
    if (m_assign2->currentIndex() >= 0)
        writeOptionField(m_image, OptionField::KeyHold, m_assign2->currentIndex());
    accept();
}

} // namespace zr
