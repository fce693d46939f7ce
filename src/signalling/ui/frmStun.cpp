/*
 * Shows the two stun flags of a memory image as check boxes and writes them back on OK. The
 * constructor fills the boxes once from the image; after that the boxes hold the pending state,
 * and okClicked is the one place that copies it back. The image is held by reference, so it must
 * outlive the dialog.
 */
#include "signalling/ui/frmStun.h"

#include "settings/optionalfeatures.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/enternavigation.h"
#include "widgets/keyfilteredit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

frmStun::frmStun(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmStun"), Tr::StunTitle.text(lang),
               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_txStun = new QCheckBox(Tr::TxStun.text(lang), this);
    m_txStun->setObjectName(QStringLiteral("chkTxStun"));
    m_rxStun = new QCheckBox(Tr::RxStun.text(lang), this);
    m_rxStun->setObjectName(QStringLiteral("chkRxStun"));
    m_txStun->setAccessibleDescription(Tr::AccTxStun.text(lang));
    m_rxStun->setAccessibleDescription(Tr::AccRxStun.text(lang));
    moveFocusOnEnter(m_txStun);
    moveFocusOnEnter(m_rxStun);

    const OkCancelButtons buttons =
        makeOkCancelButtons(this, lang, OkCancelOptions::indexed("Command1"));
    connect(buttons.ok, &QPushButton::clicked, this, &frmStun::okClicked);

    auto *checks = new QHBoxLayout;
    checks->addWidget(m_txStun);
    checks->addWidget(m_rxStun);
    layOutFixed(this, checks, buttons);

    m_txStun->setChecked(readOptionField(m_image, OptionField::TxStun));
    m_rxStun->setChecked(readOptionField(m_image, OptionField::RxStun));
    nameControlsByLabels(this, lang);
}

void frmStun::okClicked()
{
    // Both flags go into the image before accept(), which hides the dialog and emits its finished
    // signals, so a caller acting on the result already reads the new state.
    writeOptionField(m_image, OptionField::TxStun, m_txStun->isChecked());
    writeOptionField(m_image, OptionField::RxStun, m_rxStun->isChecked());
    accept();
}

} // namespace zr
