/*
 * Edits the radio's own MSK ID code and its call list in a single-page dialog. The constructor
 * builds the controls and load() fills them from the image; onOk() writes all codes back and
 * closes. Code 0 belongs to the separate edit, and code n from 1 up to the grid row n - 1.
 */
#include "signalling/ui/frmMSK.h"

#include "signalling/mskcodes.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/keyfilteredit.h"
#include "widgets/languagefont.h"
#include "widgets/overlaygrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

// The language is needed only while the controls are built and is not kept. The image is kept by
// reference and must outlive the dialog.
frmMSK::frmMSK(MemoryImage &image, Language lang, QWidget *parent) : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmMSK"), Tr::Msk.text(lang));
    applyLanguageFont(this, lang);

    auto *idLabel = new QLabel(Tr::MskIdPrefix.text(lang) + LoadText(TextId::Code, lang));
    idLabel->setObjectName("lblMSK");
    m_ownId = new KeyFilterEdit;
    m_ownId->setObjectName(indexedName("TxtMSK", 0));
    m_ownId->setCharFilter(acceptHexDigit);
    m_ownId->setMaxLength(msk::CodeLength);
    m_ownId->setEscapeRestores(false);
    m_ownId->setFixedWidth(80);

    auto *editor = new KeyFilterEdit;
    editor->setObjectName(indexedName("TxtMSK", 1));
    editor->setCharFilter(acceptHexDigit);
    m_grid = new OverlayGrid(msk::CallListSize, 2, editor);
    m_grid->setObjectName("GridMSK");
    m_grid->setHorizontalHeaderLabels(
        {LoadText(TextId::Num, lang), LoadText(TextId::CallList, lang)});
    QStringList numbers;
    for (int n = 1; n <= msk::CallListSize; ++n)
        numbers << QString::number(n);
    m_grid->setRowCaptions(numbers);
    m_grid->maxLength = [](int) { return msk::CodeLength; };
    // Keys open an edit only in the code column; the number column turns each key into a null
    // character.
    m_grid->openFilter = [](int column, QChar c) {
        return column == 1 ? acceptHexDigit(c) : QChar();
    };
    m_grid->escapeCloses = true;
    m_grid->enterMove = [this] { m_grid->moveDown(false); };
    // Enter in the ID code leads into the call list with the same step that Enter uses inside the
    // grid.
    connect(m_ownId, &KeyFilterEdit::enterPressed, this, [this] { m_grid->moveDown(false); });
    const int width = 200;
    // The columns take 50 and 146 of the 200, which leaves 4 pixels free.
    m_grid->setColumnWidth(0, width / 4);
    m_grid->setColumnWidth(1, width * 3 / 4 - 4);
    m_grid->setFixedSize(width + 2 * m_grid->frameWidth(),
                         m_grid->horizontalHeader()->sizeHint().height() +
                             msk::CallListSize * m_grid->rowHeight(0) + 2 * m_grid->frameWidth());

    auto *frame = new QGroupBox(Tr::MskCallListFrame.text(lang));
    frame->setObjectName("fraMSK");
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grid);

    const OkCancelButtons buttons =
        makeOkCancelButtons(this, lang, OkCancelOptions::indexed("Command1", false));
    connect(buttons.ok, &QPushButton::clicked, this, &frmMSK::onOk);

    auto *id = new QHBoxLayout;
    id->addWidget(idLabel);
    id->addWidget(m_ownId);
    id->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(id);
    layout->addWidget(frame);
    layout->addLayout(okCancelRow(buttons));

    // Has to follow the creation of the edit and the grid, as load() writes straight into both.
    load();
    nameControlsByLabels(this, lang);
}

// Shows codes 1-9 in rows 0-8; column 0 already holds the row numbers.
void frmMSK::load()
{
    m_ownId->setText(msk::readCode(m_image, 0));
    for (int n = 1; n <= msk::CallListSize; ++n)
        m_grid->setCellText(n - 1, 1, msk::readCode(m_image, n));
}

// An open edit is ended first, because the codes are taken from the cells and not from the editor.
// No minimum length is enforced, so a short or empty code is written as it stands, and codes that
// were not touched are written again too.
void frmMSK::onOk()
{
    if (m_grid->isEditing())
        m_grid->closeEditor();
    msk::writeCode(m_image, 0, m_ownId->text());
    for (int n = 1; n <= msk::CallListSize; ++n)
        msk::writeCode(m_image, n, m_grid->cellText(n - 1, 1));
    accept();
}

} // namespace zr
