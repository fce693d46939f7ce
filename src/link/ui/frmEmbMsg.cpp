#include "link/ui/frmEmbMsg.h"

#include "link/embeddedmessage.h"
#include "texts/textids.h"
#include "widgets/keyfilteredit.h"
#include "widgets/languagefont.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

frmEmbMsg::frmEmbMsg(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    setObjectName("frmEmbMsg");
    setWindowTitle(LoadText(TextId::RadioInformation, lang));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    applyLanguageFont(this, lang);

    m_text = new KeyFilterEdit;
    m_text->setObjectName("txtMsg");
    m_text->setMaxLength(embmsg::MaxLength);
    m_text->setCharFilter([](QChar c) { return embmsg::isStorable(c) ? c : QChar(); });
    m_text->setMinimumWidth(220);
    connect(m_text, &KeyFilterEdit::enterPressed, this, [this] { moveFocusOn(m_text); });

    auto *close = new QPushButton(LoadText(TextId::Close, lang));
    close->setObjectName("cmdClose");
    connect(close, &QPushButton::clicked, this, &frmEmbMsg::onClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Getdatas();
}

void frmEmbMsg::Getdatas()
{
    m_text->setText(embmsg::readMessage(m_image));
}

void frmEmbMsg::onClose()
{
    embmsg::writeMessage(m_image, m_text->text());
    accept();
}

} // namespace zr
