/*
 * Lets the user choose what the PF key does on a short press and on a hold. The constructor fills
 * two lists with the same entries and selects in each the one whose index equals the stored bits;
 * okClicked writes the selected indexes back. The image is held by reference, so it must outlive
 * the dialog.
 */
#include "settings/ui/frmKeySet.h"

#include "settings/optionalfeatures.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zr {

frmKeySet::frmKeySet(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmKeySet"), LoadText(TextId::KeyAssignment, lang));

    // Both lists use the short-press entries, whose order must match the stored numbers, since
    // indexes are read and written without conversion.
    const QStringList functions = optionFieldEntries(OptionField::KeyPress, lang);
    auto makeList = [this, &functions](const char *name) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(functions);
        return combo;
    };
    auto *lblKey = new QLabel(Tr::PfPress.text(lang), this);
    lblKey->setObjectName(QStringLiteral("lblKey"));
    m_pressFunction = makeList("cboAssign");
    auto *lblKey2 = new QLabel(Tr::PfHold.text(lang), this);
    lblKey2->setObjectName(QStringLiteral("lblKey2"));
    m_holdFunction = makeList("cboAssign2");

    const OkCancelButtons buttons = makeOkCancelButtons(this, lang, {.enter = EnterButton::Ok});
    connect(buttons.ok, &QPushButton::clicked, this, &frmKeySet::okClicked);

    auto *grid = new QGridLayout;
    grid->addWidget(lblKey, 0, 0);
    grid->addWidget(m_pressFunction, 0, 1);
    grid->addWidget(lblKey2, 1, 0);
    grid->addWidget(m_holdFunction, 1, 1);
    layOutFixed(this, grid, buttons);

    m_pressFunction->setCurrentIndex(readOptionField(m_image, OptionField::KeyPress));
    m_holdFunction->setCurrentIndex(readOptionField(m_image, OptionField::KeyHold));
    nameControlsByLabels(this, lang);
}

void frmKeySet::okClicked()
{
    // Stored bits beyond the end of the list leave the box at index -1; skipping the write then
    // keeps the old bits.
    if (m_pressFunction->currentIndex() >= 0)
        writeOptionField(m_image, OptionField::KeyPress, m_pressFunction->currentIndex());
    if (m_holdFunction->currentIndex() >= 0)
        writeOptionField(m_image, OptionField::KeyHold, m_holdFunction->currentIndex());
    accept();
}

} // namespace zr
