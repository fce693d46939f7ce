/*
 * Dialog for the calibration values: eight input and eight output gain lists plus numbered fields
 * with spinners. showValues decodes the image into the controls and storeValues encodes them back;
 * transfer runs a read or write of the calibration block in a clone window on the same image.
 * Typed text reaches a spinner only through settleField, while a spinner's change writes its field
 * by signal. The build methods fill the control arrays that everything else indexes, so they must
 * run first.
 */
#include "link/ui/frmAdvance.h"

#include "image/memoryimage.h"
#include "link/calibration.h"
#include "link/serialtrace.h"
#include "link/ui/frmClone.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/fieldinput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace zr {

namespace {

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace

frmAdvance::frmAdvance(MemoryImage &image, Language lang, const QString &port, bool serialTrace,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_image(image), m_lang(lang), m_port(port), m_serialTrace(serialTrace)
{
    setObjectName(QStringLiteral("frmAdvance"));
    setWindowTitle(Tr::AnalogSet.text(lang));
    auto *top = new QVBoxLayout(this);
    top->addLayout(buildModeFrames());
    top->addWidget(buildGainFields());
    top->addLayout(buildButtons());
    // Read does not store the controls first, as a completed read replaces what they show.
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { transfer(false); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] {
        // The transfer sends the image, so edits must be in it before the write starts.
        storeValues();
        transfer(true);
    });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] {
        storeValues();
        accept();
    });

    // Needs the lists, fields and spinners made by the build methods above.
    showValues();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    nameControlsByLabels(this, m_lang);
}

// Four mode frames, each with its four gain lists, two frames a row (four in
// one row are too wide for a 1280-pixel screen).
QGridLayout *frmAdvance::buildModeFrames()
{
    auto *modes = new QGridLayout;
    const TextPair *modeNames[] = {&Tr::AdvWide, &Tr::AdvNarrow, &Tr::AdvCompandWide,
                                   &Tr::AdvCompandNarrow};
    const QStringList inputs = inputGainTexts();
    const QStringList outputs = outputGainTexts();
    // Frame m owns entries 2m and 2m + 1 of both arrays: the even one holds discriminator input
    // and audio output, the odd one microphone input and modulation output. Frame 1 thus uses
    // entries 2 and 3.
    for (int m = 0; m < 4; ++m) {
        auto *box = new QGroupBox(modeNames[m]->text(m_lang), this);
        auto *grid = new QGridLayout(box);
        auto make = [&](const char *name, int index, const QStringList &items) {
            auto *c = new QComboBox(box);
            c->setObjectName(indexed(name, index));
            c->addItems(items);
            c->installEventFilter(this);
            return c;
        };
        m_input[2 * m] = make("Cboinput", 2 * m, inputs);
        m_output[2 * m] = make("Cbooutput", 2 * m, outputs);
        m_input[2 * m + 1] = make("Cboinput", 2 * m + 1, inputs);
        m_output[2 * m + 1] = make("Cbooutput", 2 * m + 1, outputs);
        const TextPair *labels[] = {&Tr::AdvDiscInput, &Tr::AdvAudioOutput, &Tr::AdvMicInput,
                                    &Tr::AdvModOutput};
        QComboBox *lists[] = {m_input[2 * m], m_output[2 * m], m_input[2 * m + 1],
                              m_output[2 * m + 1]};
        for (int k = 0; k < 4; ++k) {
            auto *label = new QLabel(labels[k]->text(m_lang), box);
            label->setBuddy(lists[k]);
            // The same four labels recur in each frame, so the mode's name is put in front to tell
            // the lists apart.
            lists[k]->setAccessibleName(modeNames[m]->text(m_lang) + QStringLiteral(": ") +
                                        labels[k]->text(m_lang));
            grid->addWidget(label, 0, k);
            grid->addWidget(lists[k], 1, k);
        }
        modes->addWidget(box, m / 2, m % 2);
    }
    return modes;
}

// The number fields with their spinners.
QGroupBox *frmAdvance::buildGainFields()
{
    auto *gains = new QGroupBox(Tr::AdvGainFrame.text(m_lang), this);
    auto *grid = new QGridLayout(gains);
    // Zero digits are allowed so that a field can be emptied while typing.
    static const QRegularExpression digitsOnly(QStringLiteral("[0-9]{0,5}"));
    auto cell = [&](int index, int row, int column) {
        auto *label = new QLabel(Tr::AdvFieldLabels[index].text(m_lang), gains);
        auto *edit = new QLineEdit(gains);
        edit->setObjectName(indexed("Text1", index));
        label->setBuddy(edit);
        edit->setAccessibleName(Tr::AdvFieldLabels[index].text(m_lang));
        edit->setMaximumWidth(70);
        edit->installEventFilter(this);
        // Pasted, dropped or composed text meets the same rule as typed keys:
        // up to five digits, or it is refused.
        edit->setValidator(new QRegularExpressionValidator(digitsOnly, edit));
        auto *spin = new QSpinBox(gains);
        spin->setObjectName(indexed("UpDown1", index));
        spin->setRange(0, calibrationFieldMaximum(index));
        spin->setSingleStep(1);
        spin->setWrapping(true);
        spin->setFixedWidth(22);
        // Keyboard focus stays with the field, whose Up and Down keys are handled in eventFilter.
        spin->setFocusPolicy(Qt::NoFocus);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // One way only; the signal fires just when the value changes, so code that needs the text
        // set in any case sets it itself.
        connect(spin, &QSpinBox::valueChanged, edit,
                [edit](int v) { edit->setText(QString::number(v)); });
        m_valueFields[index] = edit;
        m_valueSpinners[index] = spin;
        auto *pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(spin);
        pair->addStretch();
        // Each logical row takes two grid rows, label above field: row 2 fills grid rows 4 and 5.
        grid->addWidget(label, row * 2, column);
        grid->addLayout(pair, row * 2 + 1, column);
    };
    for (int i = 0; i < 4; ++i)
        cell(i, 0, i);
    // Field 5 is made after 6 and 7 because it sits a row below them; Qt's default tab order
    // follows creation, so Tab moves along the rows here.
    cell(4, 1, 0);
    cell(6, 1, 1);
    cell(7, 1, 2);
    cell(5, 2, 0);
    cell(8, 2, 1);
    // The last twelve fields run down the columns, three to each: i = 4 places field 13 in row 4,
    // column 1.
    for (int i = 0; i < 12; ++i)
        cell(9 + i, 3 + i % 3, i / 3);
    return gains;
}

// Read, Write and Close.
QHBoxLayout *frmAdvance::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const int texts[] = {TextId::Read, TextId::Write, TextId::Close};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(LoadText(texts[i], m_lang), this);
        m_buttons[i]->setObjectName(indexed("CmdAnalog", i));
        // An auto-default button would be pressed by Enter in a dialog, while here Enter moves to
        // the next control.
        m_buttons[i]->setAutoDefault(false);
        buttons->addWidget(m_buttons[i]);
    }
    return buttons;
}

// Fills the controls from the image, at start and again after a completed read, overwriting
// unsaved edits.
void frmAdvance::showValues()
{
    const Calibration c = decodeCalibration(m_image);
    for (int i = 0; i < 8; ++i) {
        m_input[i]->setCurrentIndex(c.input[i]);
        m_output[i]->setCurrentIndex(c.output[i]);
    }
    for (int i = 0; i < CalibrationFieldCount; ++i) {
        // The field's text is set directly rather than by the spinner's signal: a new spinner
        // already holds 0, so setting it to 0 would signal nothing and leave the field empty.
        const QSignalBlocker block(m_valueSpinners[i]);
        m_valueSpinners[i]->setValue(c.field[i]);
        m_valueFields[i]->setText(QString::number(c.field[i]));
    }
}

void frmAdvance::storeValues()
{
    Calibration c;
    for (int i = 0; i < 8; ++i) {
        c.input[i] = m_input[i]->currentIndex();
        c.output[i] = m_output[i]->currentIndex();
    }
    // Takes the text and not the spinner, so a number counts even if settleField has not yet
    // passed it on. An empty field converts to 0.
    for (int i = 0; i < CalibrationFieldCount; ++i)
        c.field[i] = int(std::lround(m_valueFields[i]->text().toDouble()));
    encodeCalibration(m_image, c);
}

void frmAdvance::transfer(bool write)
{
    const TransferRequest &request =
        write ? TransferRequest::CalibrationWrite : TransferRequest::CalibrationRead;
    // A file name is sought only when tracing is on. An empty path means no trace, so if the trace
    // folder cannot be created the transfer still runs, unlogged.
    frmClone clone(
        m_image,
        request.traced(m_serialTrace ? newTraceFile(QDateTime::currentDateTime()) : QString()),
        m_lang, m_port, this);
    clone.setMessageBoxes(m_messageBoxes);
    // A false result ends the attempt here, with the window not run and the controls unchanged.
    if (!clone.TransferDatas())
        return;
    // Blocks until the clone window closes; only then is its outcome looked at. After a write no
    // bytes were received, so applyTo returns false and the controls are not reloaded.
    clone.exec();
    // Only a complete read replaces the block; after a failed one the image,
    // its baseline and the shown values stay as they were.
    if (clone.outcome().applyTo(m_image))
        showValues();
}

int frmAdvance::fieldIndex(QObject *o) const
{
    // Callers take a negative result to mean that the object is not one of the number fields.
    return fieldIndexOf(m_valueFields, o);
}

// Brings a field and its spinner into step after typing. With a maximum of 255, a typed 300
// becomes 255 in both; a number within range keeps its text as typed.
void frmAdvance::settleField(int index)
{
    QLineEdit *edit = m_valueFields[index];
    const int max = calibrationFieldMaximum(index);
    int n = int(std::lround(edit->text().toDouble()));
    if (n > max) {
        n = max;
        edit->setText(QString::number(max));
    }
    // Without the block, the spinner's signal would rewrite the field, turning a typed "007" into
    // "7".
    const QSignalBlocker block(m_valueSpinners[index]);
    m_valueSpinners[index]->setValue(n);
}

bool frmAdvance::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldIndex(watched);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (index >= 0 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // The step must start from what is typed: with 12 in the field and 5 still in the
            // spinner, Up gives 13, not 6.
            settleField(index);
            QLineEdit *edit = m_valueFields[index];
            QSpinBox *spin = m_valueSpinners[index];
            const int max = spin->maximum();
            int v = spin->value() + (key->key() == Qt::Key_Up ? 1 : -1);
            // Wrapped by hand, because setValue clamps to the range; the spinner's own wrapping
            // applies only to its steps. Up from the maximum gives 0, Down from 0 the maximum.
            if (v > max)
                v = 0;
            else if (v < 0)
                v = max;
            spin->setValue(v); // writes the field
            edit->setText(QString::number(v));
            // With the number selected, the next digit typed replaces it.
            edit->selectAll();
            return true;
        }
        // In a field a digit goes in while there is room (or a selection to
        // replace) and other characters are dropped; the lists take theirs.
        const auto character = [this, index](const QKeyEvent *k) {
            // True means the key is swallowed, false lets it through to the control.
            if (index < 0)
                return false;
            const QString text = k->text();
            // Compared with '0' and '9' so that only the ASCII digits the validator accepts pass,
            // not digits of other scripts.
            const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') &&
                               text.at(0) <= QLatin1Char('9');
            // With "12345" in the field a sixth digit is refused, unless part of the text is
            // selected and would be replaced.
            return !(digit && (m_valueFields[index]->text().size() < 5 ||
                               m_valueFields[index]->hasSelectedText()));
        };
        return handleEditorKey(key, {.enter = [this](Qt::KeyboardModifiers) { focusNextChild(); },
                                     .typed = character});
    }
    if (index >= 0)
        handleFieldFocus(m_valueFields[index], event, nullptr, FocusLeave::Always,
                         [this, index] { settleField(index); });
    // Events other than key presses go on to the control itself, so a field still does its own
    // focus handling after settleField has run.
    return false;
}

} // namespace zr
