/*
 * Lets the user edit four band limits and, once a change is confirmed, rebuilds the memory image
 * around them. The constructor fills the boxes and keeps their opening texts, which onOk() later
 * compares with the current ones to see whether there is anything to confirm. In between,
 * eventFilter() watches the boxes and sends finished entries to ValidateLimit(), which replaces
 * the text by what the ModelInfo rules return. The image is changed in one place, at the end of
 * onOk(), so cancelling leaves it as it was.
 */
#include "settings/ui/frmModelInfo.h"

#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/fieldinput.h"
#include "widgets/messageboxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

namespace {

constexpr int MaxDigits = 3;

} // namespace

frmModelInfo::frmModelInfo(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    initDialog(this, QStringLiteral("frmModelInfo"), LoadText(TextId::ModelInformation, lang),
               FixedDialogFlags);

    auto *layout = new QVBoxLayout(this);
    const TextPair suffixes[2] = {Tr::ModelBandA, Tr::ModelBandB};
    for (int band = 0; band < 2; ++band) {
        auto *frame = new QGroupBox(Tr::ModelBand.text(lang) + suffixes[band].text(lang), this);
        frame->setObjectName(QStringLiteral("fraBand(%1)").arg(band));
        auto *row = new QHBoxLayout(frame);
        for (int i = 0; i < 2; ++i) {
            // Boxes are numbered across both bands, lower limit before upper: band 1 with i = 0
            // gives 2 * 1 + 0 = 2. m_limitBoxes and the text arrays share this order.
            const int box = 2 * band + i;
            auto *edit = new QLineEdit(frame);
            edit->setObjectName(QStringLiteral("TxtFreq1(%1)").arg(box));
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaxLength(MaxDigits);
            edit->setFixedWidth(60);
            edit->installEventFilter(this);
            m_limitBoxes[size_t(box)] = edit;
            row->addWidget(edit);
            if (i == 0)
                row->addWidget(new QLabel(Tr::ModelRangeBar.text(lang), frame));
        }
        layout->addWidget(frame);
    }

    // Neither button takes Enter, because Enter in a limit box moves the focus on (see
    // eventFilter()).
    const OkCancelButtons buttons =
        makeOkCancelButtons(this, lang, {.enter = EnterButton::Neither});
    layout->addLayout(okCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons.ok, &QPushButton::clicked, this, &frmModelInfo::onOk);

    m_openingTexts = ModelInfo::textsFromLimits(image.bandLimits());
    for (int box = 0; box < ModelInfo::BoxCount; ++box) {
        m_limitBoxes[size_t(box)]->setText(m_openingTexts[size_t(box)]);
        // The focus texts start out equal to the opening texts, so ValidateLimit() has an earlier
        // text to pass on even for a box that has not had the focus yet.
        m_focusTexts[size_t(box)] = m_openingTexts[size_t(box)];
    }
    nameControlsByLabels(this, m_lang);
}

int frmModelInfo::boxIndex(QObject *watched) const
{
    return fieldIndexOf(m_limitBoxes, watched);
}

ModelInfo::LimitTexts frmModelInfo::texts() const
{
    ModelInfo::LimitTexts t;
    for (int box = 0; box < ModelInfo::BoxCount; ++box)
        t[size_t(box)] = m_limitBoxes[size_t(box)]->text();
    return t;
}

void frmModelInfo::ValidateLimit(int box)
{
    m_limitBoxes[size_t(box)]->setText(
        ModelInfo::ValidateLimit(box, texts(), m_focusTexts[size_t(box)]));
}

bool frmModelInfo::eventFilter(QObject *watched, QEvent *event)
{
    const int box = boxIndex(watched);
    if (box < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit *edit = m_limitBoxes[size_t(box)];
    // Short entries are checked on leaving the box; a full one is left to the key release branch
    // below.
    const auto leave = [this, edit, box] {
        if (edit->text().size() < MaxDigits)
            ValidateLimit(box);
    };
    if (handleFieldFocus(edit, event, &m_focusTexts[size_t(box)], FocusLeave::Always, leave))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // A full box is checked when the key comes up, because by then the digit is in the text.
        // Releases made by auto-repeat are skipped, so holding a key down does not check over and
        // over.
        if (edit->text().size() >= MaxDigits && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ValidateLimit(box);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // A digit goes in while there is room (or a selection to replace); other
    // characters are dropped. Escape goes on to the dialog, which cancels.
    const auto character = [edit](const QKeyEvent *key) {
        // Returning true drops the key. With "136" in the box and nothing selected, 3 < 3 is false
        // and a further digit is dropped; with "13", or with a selection, it goes in.
        const QString t = key->text();
        if (t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'))
            return !(edit->text().size() < MaxDigits || edit->hasSelectedText());
        return true;
    };
    return handleEditorKey(
        static_cast<QKeyEvent *>(event),
        {.enter = [this](Qt::KeyboardModifiers) { focusNextChild(); }, .typed = character});
}

void frmModelInfo::onOk()
{
    // A short entry still in its box (OK reached by a shortcut) is checked
    // as if the box had been left.
    for (int box = 0; box < ModelInfo::BoxCount; ++box)
        if (m_limitBoxes[size_t(box)]->hasFocus() &&
            m_limitBoxes[size_t(box)]->text().size() < MaxDigits)
            ValidateLimit(box);
    // The texts are compared, not the edits, so an entry that was changed and changed back closes
    // the dialog without a question or a rebuild.
    if (texts() == m_openingTexts) {
        accept();
        return;
    }
    if (showMessageBox(m_messageBoxes,
                       {this, QMessageBox::Warning, LoadText(TextId::Warning, m_lang),
                        LoadText(TextId::DataWillChange, m_lang),
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
                       m_lang) != QMessageBox::Ok) {
        reject();
        return;
    }
    // The limits must be in place before the default image is built from them, and imageReset()
    // follows the rebuild so that its receivers find the finished image.
    m_image.bandLimits() = ModelInfo::limitsFromTexts(texts());
    m_image.buildDefaultImage();
    emit imageReset();
    accept();
}

} // namespace zr
