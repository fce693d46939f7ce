/*
 * Edits the one short text kept in the memory image. The constructor builds the field and fills it
 * through Getdatas, and only onClose passes the text back, so the image, held by reference, must
 * outlive the dialog.
 */
#include "link/ui/frmEmbMsg.h"

#include "link/embeddedmessage.h"
#include "texts/textids.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/keyfilteredit.h"
#include "widgets/languagefont.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

frmEmbMsg::frmEmbMsg(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmEmbMsg"), LoadText(TextId::RadioInformation, lang),
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    applyLanguageFont(this, lang);

    m_message = new KeyFilterEdit;
    m_message->setObjectName("txtMsg");
    m_message->setMaxLength(embmsg::MaxLength);
    // A character that embmsg cannot store is answered with a null QChar; the others pass
    // unchanged.
    m_message->setCharFilter([](QChar c) { return embmsg::isStorable(c) ? c : QChar(); });
    m_message->setMinimumWidth(220);
    m_message->setAccessibleName(LoadText(TextId::RadioInformation, lang).trimmed());
    connect(m_message, &KeyFilterEdit::enterPressed, this, [this] { moveFocusOn(m_message); });

    auto *close = new QPushButton(LoadText(TextId::Close, lang));
    close->setObjectName("cmdClose");
    connect(close, &QPushButton::clicked, this, &frmEmbMsg::onClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Filled once the length limit is set, so the loaded text is held to the same maximum as typed
    // text.
    Getdatas();
    nameControlsByLabels(this, lang);
}

void frmEmbMsg::Getdatas()
{
    m_message->setText(embmsg::readMessage(m_image));
}

void frmEmbMsg::onClose()
{
    // Stored before accept, so a caller that goes on after the dialog finds the image up to date.
    embmsg::writeMessage(m_image, m_message->text());
    accept();
}

} // namespace zr
