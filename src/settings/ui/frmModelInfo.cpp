#include "settings/ui/frmModelInfo.h"

#include "texts/textpairs.h"
#include "widgets/messageboxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zr {

namespace {

constexpr int MaxDigits = 3;

} // namespace

frmModelInfo::frmModelInfo(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    setObjectName(QStringLiteral("frmModelInfo"));
    setWindowTitle(LoadText(1309, lang));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    const TextPair suffixes[2] = {Tr::ModelBandA, Tr::ModelBandB};
    for (int band = 0; band < 2; ++band) {
        auto *frame = new QGroupBox(Tr::ModelBand.text(lang) + suffixes[band].text(lang), this);
        frame->setObjectName(QStringLiteral("fraBand(%1)").arg(band));
        auto *row = new QHBoxLayout(frame);
        for (int i = 0; i < 2; ++i) {
            const int box = 2 * band + i;
            auto *edit = new QLineEdit(frame);
            edit->setObjectName(QStringLiteral("TxtFreq1(%1)").arg(box));
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaxLength(MaxDigits);
            edit->setFixedWidth(60);
            edit->installEventFilter(this);
            m_boxes[size_t(box)] = edit;
            row->addWidget(edit);
            if (i == 0)
                row->addWidget(new QLabel(Tr::ModelRangeBar.text(lang), frame));
        }
        layout->addWidget(frame);
    }

    auto *ok = new QPushButton(LoadText(1102, lang), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(LoadText(1103, lang), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &frmModelInfo::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_openingTexts = ModelInfo::textsFromLimits(image.bandLimits());
    for (int box = 0; box < ModelInfo::BoxCount; ++box) {
        m_boxes[size_t(box)]->setText(m_openingTexts[size_t(box)]);
        m_focusTexts[size_t(box)] = m_openingTexts[size_t(box)];
    }
}

int frmModelInfo::boxIndex(QObject *watched) const
{
    for (int box = 0; box < ModelInfo::BoxCount; ++box)
        if (m_boxes[size_t(box)] == watched)
            return box;
    return -1;
}

ModelInfo::LimitTexts frmModelInfo::texts() const
{
    ModelInfo::LimitTexts t;
    for (int box = 0; box < ModelInfo::BoxCount; ++box)
        t[size_t(box)] = m_boxes[size_t(box)]->text();
    return t;
}

void frmModelInfo::ValidateLimit(int box)
{
    m_boxes[size_t(box)]->setText(
        ModelInfo::ValidateLimit(box, texts(), m_focusTexts[size_t(box)]));
}

bool frmModelInfo::eventFilter(QObject *watched, QEvent *event)
{
    const int box = boxIndex(watched);
    if (box < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit *edit = m_boxes[size_t(box)];
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focusTexts[size_t(box)] = edit->text();
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    case QEvent::FocusOut:
        if (edit->text().size() < MaxDigits)
            ValidateLimit(box);
        return false;
    case QEvent::KeyRelease:
        if (edit->text().size() >= MaxDigits && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ValidateLimit(box);
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const QString t = key->text();
        if (t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'))
            return !(edit->text().size() < MaxDigits || edit->hasSelectedText());
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Escape)
            return false; // Escape goes on to the dialog, which cancels
        return !t.isEmpty() && t[0].isPrint();
    }
    default:
        return false;
    }
}

void frmModelInfo::onOk()
{
    // A short entry still in its box (OK reached by a shortcut) is checked
    // as if the box had been left.
    for (int box = 0; box < ModelInfo::BoxCount; ++box)
        if (m_boxes[size_t(box)]->hasFocus() && m_boxes[size_t(box)]->text().size() < MaxDigits)
            ValidateLimit(box);
    if (texts() == m_openingTexts) {
        accept();
        return;
    }
    if (showMessageBox(m_messageBoxes,
                       {this, QMessageBox::Warning, LoadText(1642, m_lang), LoadText(1650, m_lang),
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
                       m_lang) != QMessageBox::Ok) {
        reject();
        return;
    }
    m_image.bandLimits() = ModelInfo::limitsFromTexts(texts());
    m_image.buildDefaultImage();
    emit imageReset();
    accept();
}

} // namespace zr
