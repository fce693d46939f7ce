/*
 * Shows the option signal settings in a panel of number fields, each paired with a spinner that
 * holds the actual value. RefreshAll() loads from the image, showValue() carries a spinner's value
 * to its field, and applyField() carries typed text back to the spinner. Typing alone changes
 * neither spinner nor image: the text is applied when the field is left or SaveData() runs, and
 * SaveData() is what writes the image. Closing the panel hides and saves it.
 */
#include "settings/ui/frmOptSignal.h"

#include "texts/textids.h"
#include "widgets/accessiblenames.h"
#include "widgets/fieldinput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zr {

namespace {

// setText() is held to this length as well, so it limits the word shown for zero and not just the
// typed digits.
constexpr int FieldLength = 4;
// The rows' label texts, in setting order.
constexpr int LabelTexts[OptSignal::Count] = {TextId::Normal, TextId::Carrier};
constexpr int TitleText = TextId::OptionSignalTitle;
constexpr int ZeroCarrierText = TextId::CarrierOff;

} // namespace

frmOptSignal::frmOptSignal(MemoryImage &image, Language lang, QWidget *parent)
    : QWidget(parent), m_image(image), m_lang(lang)
{
    setObjectName(QStringLiteral("frmOptSignal"));
    setWindowIcon(QApplication::windowIcon());

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::NoFrame);
    auto *grid = new QGridLayout(frame);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < OptSignal::Count; ++i) {
        const OptSignal::Range range = OptSignal::range(i);
        auto *label = new QLabel(frame);
        label->setObjectName(QStringLiteral("LblOPSet(%1)").arg(i));
        auto *field = new QLineEdit(frame);
        field->setObjectName(QStringLiteral("TxtOPSet(%1)").arg(i));
        field->setMaxLength(FieldLength);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(bold);
        field->setFixedWidth(64);
        field->installEventFilter(this);
        auto *spinner = new QSpinBox(frame);
        spinner->setObjectName(QStringLiteral("UDOpSet(%1)").arg(i));
        spinner->setRange(range.minimum, range.maximum);
        spinner->setSingleStep(range.step);
        // Clicking the arrows leaves the focus where it is, and Tab passes from field to field
        // without stopping at a spinner.
        spinner->setFocusPolicy(Qt::NoFocus);
        // Only the arrows of the spinner show; the field beside it shows the value.
        spinner->setFixedWidth(18);
        spinner->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
        // The row number is captured by value, because the loop variable is gone by the time the
        // signal arrives.
        connect(spinner, &QSpinBox::valueChanged, this, [this, i] { showValue(i); });
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        grid->addWidget(spinner, i, 2);
        m_labels[size_t(i)] = label;
        m_fields[size_t(i)] = field;
        m_spinners[size_t(i)] = spinner;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch();
    resize(240, 110);

    // The labels get their texts here, so this must come before the controls are named after them.
    RefreshAll();
    nameControlsByLabels(this, m_lang);
}

void frmOptSignal::RefreshAll()
{
    setWindowTitle(LoadText(TitleText, m_lang));
    for (int i = 0; i < OptSignal::Count; ++i) {
        m_labels[size_t(i)]->setText(LoadText(LabelTexts[i], m_lang));
        QSignalBlocker block(m_spinners[size_t(i)]);
        // Two values are remembered: what the image held and what the spinner made of it after
        // applying its range. They differ when the stored value lies outside the range, and
        // SaveData() needs both.
        m_imageValues[size_t(i)] = OptSignal::read(m_image, i);
        m_spinners[size_t(i)]->setValue(m_imageValues[size_t(i)]);
        m_shownValues[size_t(i)] = m_spinners[size_t(i)]->value();
        showValue(i);
    }
}

void frmOptSignal::SaveData()
{
    for (int i = 0; i < OptSignal::Count; ++i) {
        // Text still being edited is applied first, so saving does not depend on the field having
        // lost the focus.
        applyField(i);
        const int value = m_spinners[size_t(i)]->value();
        // Guards against overwriting a change made to the image elsewhere since the last refresh.
        // If 5 was loaded and shown, the image now holds 9 and the user changed nothing, the 9
        // stays; had the user entered 7, the 7 would be written.
        if (value == m_shownValues[size_t(i)] &&
            OptSignal::read(m_image, i) != m_imageValues[size_t(i)])
            continue;
        OptSignal::write(m_image, i, value);
        m_shownValues[size_t(i)] = value;
        m_imageValues[size_t(i)] = OptSignal::read(m_image, i);
    }
}

void frmOptSignal::showValue(int index)
{
    // In row 1 a zero is shown as a word. applyField() turns it back into 0, because a text that
    // does not start with a digit counts as 0.
    const int v = m_spinners[size_t(index)]->value();
    m_fields[size_t(index)]->setText(index == 1 && v == 0 ? LoadText(ZeroCarrierText, m_lang)
                                                          : QString::number(v));
}

// The number typed (the zero word counts as 0), held to the spinner's range
// and steps, goes to the spinner and back into the field.
void frmOptSignal::applyField(int index)
{
    const QString text = m_fields[size_t(index)]->text();
    int typed = 0;
    // Reading stops at the first character that is not a digit, so "12a5" gives 12 and an empty
    // field gives 0. The size test keeps the number at 999999 or less, far from overflowing an
    // int.
    for (const QChar c : text) {
        if (!c.isDigit() || typed > 99999)
            break;
        typed = typed * 10 + c.digitValue();
    }
    {
        // The signal is blocked and showValue() called directly, because setValue() emits nothing
        // when the value stays the same. Typing "007" over 7 must still tidy the field to "7".
        QSignalBlocker block(m_spinners[size_t(index)]);
        m_spinners[size_t(index)]->setValue(OptSignal::clampValue(index, typed));
    }
    showValue(index);
}

int frmOptSignal::fieldIndex(QObject *watched) const
{
    return fieldIndexOf(m_fields, watched);
}

bool frmOptSignal::eventFilter(QObject *watched, QEvent *event)
{
    const int i = fieldIndex(watched);
    if (i < 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit *field = m_fields[size_t(i)];
    if (handleFieldFocus(field, event, &m_focusTexts[size_t(i)], FocusLeave::Always,
                         [this, i] { applyField(i); }))
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    // Escape takes back the text alone. The spinner needs no undoing, since typing had not reached
    // it yet.
    const auto escape = [this, field, i] {
        field->setText(m_focusTexts[size_t(i)]);
        field->selectAll();
        return true;
    };
    // Digits go in; other characters are dropped.
    const auto character = [](const QKeyEvent *key) {
        // Unlike the length, which the field's own limit handles, the kind of character has to be
        // checked here. Returning true drops the key.
        const QString t = key->text();
        return !(t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'));
    };
    // Moving on with Enter makes the field lose the focus, and that is what applies the entry.
    return handleEditorKey(static_cast<QKeyEvent *>(event),
                           {.enter = [this](Qt::KeyboardModifiers) { focusNextChild(); },
                            .escape = escape,
                            .typed = character});
}

void frmOptSignal::showEvent(QShowEvent *event)
{
    emit shownChanged(true);
    QWidget::showEvent(event);
}

// Closing keeps the panel: it is hidden (with its sub-window, when it has
// one) and its values are stored.
void frmOptSignal::closeEvent(QCloseEvent *event)
{
    // Ignoring the event stops Qt from closing the widget, so the panel can be shown again with
    // its state intact.
    event->ignore();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->hide();
    else
        hide();
    // Receivers of this signal run before SaveData(), so the image may not yet hold the panel's
    // latest values when they are called.
    emit shownChanged(false);
    SaveData();
}

} // namespace zr
