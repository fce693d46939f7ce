#include "widgets/messageboxes.h"

#include "texts/textids.h"
#include "texts/textpairs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace zr {

namespace {

// The toolkit gives its boxes its own captions again on every language
// change (one may still be on its way when a box opens after a switch).
class LabelledMessageBox : public QMessageBox
{
public:
    LabelledMessageBox(Icon icon, const QString &title, const QString &text,
                       StandardButtons buttons, QWidget *parent, Language lang)
        : QMessageBox(icon, title, text, buttons, parent), m_lang(lang)
    {
        // The base constructor has already made the buttons from `buttons`, so they exist here and
        // can be renamed.
        labelStandardButtons(*this, m_lang);
    }

protected:
    // After the box and its button box have both taken the change.
    bool event(QEvent *event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LanguageChange)
            labelStandardButtons(*this, m_lang);
        return done;
    }

private:
    Language m_lang;
};

} // namespace

void labelStandardButtons(QMessageBox &box, Language lang)
{
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {
        {QMessageBox::Ok, LoadText(TextId::Ok, lang)},
        {QMessageBox::Cancel, LoadText(TextId::Cancel, lang)},
        {QMessageBox::Close, LoadText(TextId::Close, lang)},
        {QMessageBox::Yes, Tr::YesButton.text(lang)},
        {QMessageBox::No, Tr::NoButton.text(lang)},
        {QMessageBox::Retry, Tr::RetryButton.text(lang)},
    };
    for (const auto &[which, caption] : captions) {
        // button() returns null for a standard button the box does not have, so one table serves
        // any combination. A standard button outside the table keeps the toolkit's caption.
        if (QAbstractButton *button = box.button(which))
            button->setText(caption);
    }
}

QMessageBox::StandardButton showMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                           const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, Language lang)
{
    LabelledMessageBox box(icon, title, text, buttons, parent, lang);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // The box takes the focus (on its default button) and, answered, gives
    // it back to the control that had it, so a reader goes on from there.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const auto answer = QMessageBox::StandardButton(box.exec());
    if (focus && focus->isVisible() && focus->isEnabled()) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

QMessageBox::StandardButton showMessageBox(const MessageBoxHandler &handler,
                                           const MessageBoxRequest &box, Language lang)
{
    // An empty std::function tests false; calling it would throw. The handler is not told `lang`,
    // which matters only for a real box.
    if (handler)
        return handler(box);
    return showMessageBox(box.parent, box.icon, box.title, box.text, box.buttons, box.defaultButton,
                          lang);
}

} // namespace zr
