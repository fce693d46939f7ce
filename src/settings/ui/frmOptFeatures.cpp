/*
 * Edits the radio-wide options on a copy of the settings block. Most controls are tied to an
 * OptionField by object name: load() and okClicked() loop over the fields and move values between
 * the copy and whatever list or check box carries the field's name. The priority channel, the
 * roger tone, the power-on message and the two PTT-ID codes need handling of their own and are
 * read separately. Controls must therefore be built before load() runs, and filters keep
 * unsuitable characters out while the user types or pastes. okClicked() checks first, then writes
 * the whole block in one call, so a refused entry leaves the image as it was.
 */
#include "settings/ui/frmOptFeatures.h"

#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/enternavigation.h"
#include "widgets/fieldinput.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

// Bounds both the channels offered in the priority list and the numbers readPriority() accepts.
constexpr int HighestChannel = 128;
// Tones are stored from 0 but typed from 1, so the valid stored values are 0 to 9. A larger stored
// value has no list entry and gets special treatment in load() and readRogerTone().
constexpr int RogerToneCount = 10;

// The power-on message as the field keeps it: lower case raised, every
// other character it cannot show left out.
QString filterMessageText(const QString &text)
{
    QString out;
    for (QChar c : text) {
        // Raising comes before the test, so a typed "q" is judged and kept as "Q". Letters outside
        // a to z reach the test as they are.
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
        if (isPowerOnMessageCharacter(c))
            out += c;
    }
    return out;
}

// A printable character typed in a key event, or a null QChar.
QChar typedCharacter(const QKeyEvent *key)
{
    // Keys such as arrows and Delete carry no printable text and give the null QChar, which
    // eventFilter() takes to mean that the key is not its concern.
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return {};
    // Shortcuts such as Ctrl+V are left to the widget; text pasted that way is filtered by the
    // textEdited handlers in connectFilters().
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    return text[0];
}

// `control` named `name`, passing the focus on when Enter is pressed in it.
template <class Control> Control *named(Control *control, const char *name)
{
    // The object name is more than a label: fieldList() and fieldCheck() find controls by it, so a
    // changed name silently drops the field from loading and storing.
    control->setObjectName(QString::fromLatin1(name));
    moveFocusOnEnter(control);
    return control;
}

QComboBox *makeList(QWidget *parent, const char *name, const QStringList &entries,
                    bool editable = false)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(editable);
    // Without NoInsert, pressing Enter in the line edit would add the typed text to the list as a
    // new entry.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(entries);
    return named(combo, name); // once editable, so that Enter in its line edit moves on
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QCheckBox(caption, parent), name);
}

// The list or check box of an option field, named as the field table names
// its control.
QComboBox *makeFieldList(QWidget *parent, OptionField field, Language lang, bool editable = false)
{
    return makeList(parent, optionFieldControl(field), optionFieldEntries(field, lang), editable);
}

QCheckBox *makeFieldCheck(QWidget *parent, OptionField field, const QString &caption)
{
    return makeCheck(parent, optionFieldControl(field), caption);
}

/// What the shown check boxes store, for a screen reader.
void describeChecks(QWidget *dialog, Language lang)
{
    // The boxes are looked up by name, so this has to run after buildControls(). A field whose
    // check box is not found is passed over.
    const std::pair<OptionField, const TextPair *> descriptions[] = {
        {OptionField::DisplayPttId, &Tr::AccDisplayPtt},
        {OptionField::PttCancelsSquelch, &Tr::AccPttCancelSq},
        {OptionField::SideTone, &Tr::AccSideTone},
        {OptionField::RogerBeep, &Tr::AccRogerTone},
        {OptionField::MskReverse, &Tr::AccMskReverse}};
    for (const auto &[field, text] : descriptions)
        if (auto *check =
                dialog->findChild<QCheckBox *>(QString::fromLatin1(optionFieldControl(field))))
            check->setAccessibleDescription(text->text(lang));
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *makeCaption(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

frmOptFeatures::frmOptFeatures(MemoryImage &image, Language lang,
                               const QList<int> &programmedChannels, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    // The order matters: load() looks the controls up by name, and the two accessibility passes
    // work on controls and labels that must already exist.
    setObjectName(QStringLiteral("frmOptFeatures"));
    buildControls(programmedChannels);
    load();
    describeChecks(this, m_lang);
    nameControlsByLabels(this, m_lang);
}

void frmOptFeatures::buildControls(const QList<int> &programmedChannels)
{
    setWindowTitle(Tr::OptFeaturesTitle.text(m_lang));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QGridLayout *left = buildListColumn(programmedChannels);
    QVBoxLayout *right = buildFrameColumn();
    // The buttons are created after both columns because Qt's default tab order follows creation,
    // which puts them behind the visible option controls.
    const OkCancelButtons buttons = makeOkCancelButtons(
        this, m_lang,
        {.okName = QStringLiteral("Command1"), .cancelName = QStringLiteral("Command2")});
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &frmOptFeatures::okClicked);

    buildHiddenMirrors();

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    layOutFixed(this, columns, buttons);

    // The filters are connected before the constructor calls load(), so setting a list there can
    // already run pttIdTypeChanged() and messageModeChanged(). load() is ordered to allow for
    // that.
    connectFilters();
}

QGridLayout *frmOptFeatures::buildListColumn(const QList<int> &programmedChannels)
{
    const Language l = m_lang;
    auto t = [l](const TextPair &pair) { return pair.text(l); };
    auto n = [l](int number) { return LoadText(number, l); };

    // The field's fixed entries come first, then the programmed channels. Walking the channel
    // numbers instead of the given list sorts them and drops duplicates and numbers out of range:
    // 5, 2, 200, 5 adds "2" and "5". A list index is therefore not a channel number, which is why
    // this field is loaded and read by its text.
    QStringList priorities = optionFieldEntries(OptionField::Priority, l);
    for (int channel = 1; channel <= HighestChannel; ++channel)
        if (programmedChannels.contains(channel))
            priorities << QString::number(channel);

    // Left column: one captioned list per row, created in focus order.
    auto *left = new QGridLayout;
    int row = 0;
    // addRow advances the shared row counter, so the order of the calls below fixes the layout.
    // After the last call the counter points at the empty row that takes the stretch.
    auto addRow = [&](const char *labelName, const QString &caption, QComboBox *combo) {
        left->addWidget(makeCaption(this, labelName, caption), row, 0);
        left->addWidget(combo, row, 1);
        ++row;
        return combo;
    };
    auto addFieldRow = [&](const char *labelName, const QString &caption, OptionField field,
                           bool editable = false) {
        return addRow(labelName, caption, makeFieldList(this, field, l, editable));
    };
    // Kept in a member because load() gives this list the initial focus.
    m_squelch = addFieldRow("lblSqLevel", t(Tr::SquelchLevel), OptionField::Squelch);
    addFieldRow("lblToT", t(Tr::TimeOutTime), OptionField::TimeOut);
    addFieldRow("lblBattSave", n(TextId::BatterySave), OptionField::BatterySave);
    addFieldRow("lblWorkModeA", t(Tr::WorkMode) + QStringLiteral("-A"), OptionField::WorkModeA);
    addFieldRow("lblWorkModeB", t(Tr::WorkMode) + QStringLiteral("-B"), OptionField::WorkModeB);
    addFieldRow("lblScanModes", n(TextId::ScanMode), OptionField::ScanMode);
    addFieldRow("lblVFOStep", t(Tr::VfoStep), OptionField::Step);
    addFieldRow("lblLamp", n(TextId::BackLight), OptionField::Lamp);
    addFieldRow("lblColor", t(Tr::BackColor), OptionField::Colour);
    addFieldRow("lblAutoLock", t(Tr::AutoKeyLock), OptionField::AutoLock);
    addFieldRow("lblVoice", t(Tr::VoiceAnnounce), OptionField::Voice);
    addFieldRow("lblBeepTone", n(TextId::Beep), OptionField::Beep);
    addFieldRow("lblMainWatch", t(Tr::MainWatch), OptionField::MainWatch);
    // Built with makeList() instead of addFieldRow() because its entries go beyond those of the
    // field table. It still carries the field's control name, but being editable it is skipped by
    // fieldList().
    m_priority =
        addRow("lblPri", t(Tr::PriorityChannel),
               makeList(this, optionFieldControl(OptionField::Priority), priorities, true));
    m_rogerTone = addFieldRow("lblRoger", t(Tr::RogerToneNumber), OptionField::RogerTone, true);
    addFieldRow("lblWTime", t(Tr::WaitTime), OptionField::WaitTime);
    left->setRowStretch(row, 1);
    return left;
}

QVBoxLayout *frmOptFeatures::buildFrameColumn()
{
    const Language l = m_lang;
    auto t = [l](const TextPair &pair) { return pair.text(l); };
    auto n = [l](int number) { return LoadText(number, l); };

    // Right column: the VOX, power-on and PTT-ID frames and three flags.
    auto *vox = new QGroupBox(n(TextId::Vox), this);
    vox->setObjectName(QStringLiteral("fraVox"));
    auto *voxGrid = new QGridLayout(vox);
    voxGrid->addWidget(makeCaption(vox, "lblVoxLevel", n(TextId::VoxGainLevel)), 0, 0);
    voxGrid->addWidget(makeFieldList(vox, OptionField::VoxLevel, l), 0, 1);
    voxGrid->addWidget(makeCaption(vox, "lblVoxDelay", n(TextId::VoxDelayTime)), 1, 0);
    voxGrid->addWidget(makeFieldList(vox, OptionField::VoxDelay, l), 1, 1);

    auto *powerOn = new QGroupBox(n(TextId::PowerOn), this);
    powerOn->setObjectName(QStringLiteral("fraPowerOn"));
    auto *powerGrid = new QGridLayout(powerOn);
    m_messageMode = makeFieldList(powerOn, OptionField::MessageMode, l);
    m_powerOnMessage = makeEdit(powerOn, "txtPoweronmsg", PowerOnMessageLength);
    powerGrid->addWidget(makeCaption(powerOn, "lblMsgMode", n(TextId::MsgMode)), 0, 0);
    powerGrid->addWidget(m_messageMode, 0, 1);
    powerGrid->addWidget(makeCaption(powerOn, "lblPoweronmsg", n(TextId::PowerOnMsg)), 1, 0);
    powerGrid->addWidget(m_powerOnMessage, 1, 1);

    auto *pttFrame = new QGroupBox(t(Tr::PttIdFrame), this);
    pttFrame->setObjectName(QStringLiteral("fraPttId"));
    auto *pttGrid = new QGridLayout(pttFrame);
    auto *displayPttId = makeFieldCheck(pttFrame, OptionField::DisplayPttId, t(Tr::DisplayPtt));
    auto *pttCancelsSquelch =
        makeFieldCheck(pttFrame, OptionField::PttCancelsSquelch, t(Tr::PttCancelSq));
    m_pttIdType = makeFieldList(pttFrame, OptionField::PttIdType, l);
    // The MSK length is just a starting value; pttIdTypeChanged() sets the limit that fits the
    // selected type, and load() calls it before filling in the codes.
    m_botCode = makeEdit(pttFrame, "TxtBOT", pttIdCodeFormat(PttIdType::Msk).maxLength);
    m_eotCode = makeEdit(pttFrame, "TxtEOT", pttIdCodeFormat(PttIdType::Msk).maxLength);
    pttGrid->addWidget(displayPttId, 0, 0, 1, 2);
    pttGrid->addWidget(pttCancelsSquelch, 1, 0, 1, 2);
    pttGrid->addWidget(makeCaption(pttFrame, "lblPttID", t(Tr::PttIdTypeCaption)), 2, 0);
    pttGrid->addWidget(m_pttIdType, 2, 1);
    pttGrid->addWidget(makeCaption(pttFrame, "lblBOT", t(Tr::Bot)), 3, 0);
    pttGrid->addWidget(m_botCode, 3, 1);
    pttGrid->addWidget(makeCaption(pttFrame, "lblEOT", t(Tr::Eot)), 4, 0);
    pttGrid->addWidget(m_eotCode, 4, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(vox);
    right->addWidget(powerOn);
    right->addWidget(pttFrame);
    right->addWidget(makeFieldCheck(this, OptionField::SideTone, t(Tr::DtmfSideTone)));
    right->addWidget(makeFieldCheck(this, OptionField::RogerBeep, t(Tr::RogerToneOn)));
    right->addWidget(makeFieldCheck(this, OptionField::MskReverse, t(Tr::MskReverse)));
    right->addStretch(1);
    return right;
}

void frmOptFeatures::buildHiddenMirrors()
{
    const Language l = m_lang;
    auto t = [l](const TextPair &pair) { return pair.text(l); };

    // Present but never shown: they load what they mirror and it goes back
    // unchanged (the stun flags belong to the stun dialog; the work band
    // shares its byte with the PTT-ID type, which is stored).
    auto *dualWatch = makeFieldCheck(this, OptionField::DualWatch, t(Tr::DualWatch));
    // This box has no part in the field loop's results: load() sets it from the dual-watch value,
    // and okClicked() does not read it.
    m_dualWatchMirror = makeCheck(this, "chkPower", t(Tr::HighPower));
    auto *txStun = makeFieldCheck(this, OptionField::TxStun, t(Tr::TxStun));
    auto *rxStun = makeFieldCheck(this, OptionField::RxStun, t(Tr::RxStun));
    m_pttIdTypeMirror = makeList(
        this, "cboWorkBand", {t(Tr::WorkBandWide), t(Tr::WorkBandVhf245), t(Tr::WorkBand245Uhf)});
    // Hiding has to be explicit. A child widget that is in no layout would otherwise appear in the
    // dialog's top left corner when the dialog is shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{dualWatch, m_dualWatchMirror, txStun,
                                                            rxStun, m_pttIdTypeMirror})
        hidden->hide();
}

// The frames' own keys and text filters.
void frmOptFeatures::connectFilters()
{
    // eventFilter() relies on this list: any watched object other than m_messageMode is cast to
    // QLineEdit without a check, so adding another kind of widget here means changing the filter
    // too.
    for (QObject *watched :
         std::initializer_list<QObject *>{m_messageMode, m_botCode, m_eotCode, m_powerOnMessage})
        watched->installEventFilter(this);
    connect(m_pttIdType, &QComboBox::currentIndexChanged, this, &frmOptFeatures::pttIdTypeChanged);
    connect(m_messageMode, &QComboBox::currentIndexChanged, this,
            &frmOptFeatures::messageModeChanged);
    // Pasted or composed text goes through the same filters as typed keys.
    connect(m_powerOnMessage, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited is emitted for user edits but not for setText(), so correcting the text here
        // does not call this handler again, and the texts set by load() do not pass through it.
        const QString kept = filterMessageText(text);
        if (kept != text)
            m_powerOnMessage->setText(kept);
    });
    for (QLineEdit *code : {m_botCode, m_eotCode}) {
        connect(code, &QLineEdit::textEdited, this, [this, code](const QString &text) {
            // The filter asks for the current type at each edit, so the same connection serves all
            // code types.
            const QString kept = filterCodeText(text);
            if (kept != text)
                code->setText(kept);
        });
    }
}

QComboBox *frmOptFeatures::fieldList(OptionField field) const
{
    // Both lookups cope with a field that has no control: the name is null and so is the result,
    // and callers skip the field.
    const char *name = optionFieldControl(field);
    auto *list = name ? findChild<QComboBox *>(QString::fromLatin1(name)) : nullptr;
    // An editable list (priority channel, roger tone) is read by rules of its own.
    return list && !list->isEditable() ? list : nullptr;
}

QCheckBox *frmOptFeatures::fieldCheck(OptionField field) const
{
    const char *name = optionFieldControl(field);
    return name ? findChild<QCheckBox *>(QString::fromLatin1(name)) : nullptr;
}

void frmOptFeatures::load()
{
    // The reference is bound to m_loaded itself, which stays unchanged after loading. okClicked()
    // starts from it, and the read functions fall back on it.
    const OptionalFeatures &o = m_loaded = readOptionalFeatures(m_image);

    // Editable lists come back null from fieldList(), so the priority channel and the roger tone
    // fall through both branches and are filled in further down.
    for (int i = 0; i < int(OptionField::Count); ++i) {
        const OptionField field = OptionField(i);
        if (QComboBox *list = fieldList(field))
            list->setCurrentIndex(optionValue(o, field));
        else if (QCheckBox *check = fieldCheck(field))
            check->setChecked(optionValue(o, field) != 0);
    }
    // Called directly because a combo box emits nothing when the index set is the one it already
    // has, as with index 0 in a freshly filled list. The enabled state would then not be set.
    messageModeChanged(m_messageMode->currentIndex());
    m_pttIdTypeMirror->setCurrentIndex(int(o.pttIdType));
    // This has to come before the codes are filled in: it puts the type's default texts into both
    // code fields, and its length limit would cut stored codes that were set under a shorter one.
    pttIdTypeChanged(m_pttIdType->currentIndex());
    m_dualWatchMirror->setChecked(o.dualWatch);

    m_powerOnMessage->setText(o.message);
    m_botCode->setText(o.bot);
    m_eotCode->setText(o.eot);

    if (o.priority == 0) {
        m_priority->setCurrentIndex(0);
    } else {
        // findText() matches the whole text by default, so "1" does not find "12". A stored
        // channel that is not among the programmed ones, say 20, gives -1 and is shown as typed
        // text instead of being lost.
        const QString number = QString::number(o.priority);
        const int at = m_priority->findText(number);
        if (at >= 0)
            m_priority->setCurrentIndex(at);
        else
            m_priority->setEditText(number);
    }
    // Taken from the control after it is filled, so that readPriority() can recognise an entry the
    // user has not touched.
    m_loadedPriorityText = m_priority->currentText();

    // A stored tone without a list entry shows empty and is kept unless the
    // user picks one.
    if (o.rogerTone < RogerToneCount)
        m_rogerTone->setCurrentIndex(o.rogerTone);
    else
        m_rogerTone->setEditText(QString());

    m_squelch->setFocus();
}

PttIdType frmOptFeatures::currentPttIdType() const
{
    // Bounding guards against index -1, which a list without a selection reports; it counts as
    // type 0.
    return PttIdType(qBound(0, m_pttIdType->currentIndex(), 2));
}

void frmOptFeatures::pttIdTypeChanged(int)
{
    // Changing the type discards both codes for the new type's defaults, since a code valid for
    // one type may break the length or character rules of another.
    const PttIdCodeFormat format = pttIdCodeFormat(currentPttIdType());
    for (QLineEdit *code : {m_botCode, m_eotCode})
        code->setMaxLength(format.maxLength);
    m_botCode->setText(QString::fromLatin1(format.defaultBot));
    m_eotCode->setText(QString::fromLatin1(format.defaultEot));
}

void frmOptFeatures::messageModeChanged(int index)
{
    // Only the entry at index 2 uses the text. Disabling the field does not clear it, and
    // okClicked() stores the text in either state.
    m_powerOnMessage->setEnabled(index == 2);
}

QString frmOptFeatures::filterCodeText(const QString &text) const
{
    QString out;
    // Types other than MSK take the characters of HexCode, with a to f raised before the test; "b"
    // is therefore judged and kept as "B". MSK takes byte text and leaves the case alone.
    const bool digitsOnly = currentPttIdType() != PttIdType::Msk;
    for (QChar c : text) {
        if (digitsOnly) {
            c = c >= u'a' && c <= u'f' ? c.toUpper() : c;
            if (HexCode.has(c))
                out += c;
        } else if (isByteTextChar(c)) {
            out += c;
        }
    }
    return out;
}

bool frmOptFeatures::codeFieldIsComplete(const QLineEdit *field) const
{
    // DTMF needs at least three characters and five-tone exactly the full length, while MSK passes
    // at any length, even empty. This checks length alone; okClicked() applies the stricter
    // isStorablePttIdCode().
    const int length = int(field->text().size());
    switch (currentPttIdType()) {
    case PttIdType::Dtmf:
        return length >= 3;
    case PttIdType::FiveTone:
        return length == pttIdCodeFormat(PttIdType::FiveTone).maxLength;
    case PttIdType::Msk:
        break;
    }
    return true;
}

bool frmOptFeatures::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QChar c = typedCharacter(key);
        // Printable keys, the space bar included, are swallowed in the message mode list, so
        // typing does not jump between entries. Arrow keys have no printable text and still work.
        if (watched == m_messageMode)
            return !c.isNull();
        if (c.isNull())
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        const QString kept = watched == m_powerOnMessage ? filterMessageText(c) : filterCodeText(c);
        if (kept.isEmpty())
            return true;
        // The filter changed the character, as when "a" became "A". The changed one is inserted
        // here, replacing any selection, and the original key is stopped so that it does not go in
        // as well.
        if (kept != QString(c)) {
            edit->insert(kept);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && (watched == m_botCode || watched == m_eotCode)) {
        // An incomplete code is not held against a user who is heading for Cancel; otherwise the
        // warning would stand in the way of leaving the dialog.
        if (focusMovesWithinWindow(event) && QApplication::focusWidget() != m_cancelButton &&
            !codeFieldIsComplete(static_cast<QLineEdit *>(watched))) {
            // Checked once the focus change is complete, so the warning and
            // the refocus do not run inside it.
            m_codeCheckPending = true;
            auto *field = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, this, [this, field] {
                // Three things can settle the matter before the timer fires: OK was pressed and
                // does its own check, the dialog was closed, or the code was completed. With the
                // dialog as context object, the timer does not fire once it is destroyed.
                if (!m_codeCheckPending || !isVisible() || codeFieldIsComplete(field))
                    return;
                // Cleared before the warning, because a message box runs its own event loop and a
                // second queued check could otherwise warn again on top of it.
                m_codeCheckPending = false;
                refuse(field, Tr::InputFormatError.text(m_lang));
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptFeatures::showWarning(QWidget *parent, const QString &text)
{
    showMessageBox(m_messageBoxes,
                   {parent, QMessageBox::Warning, Tr::Product.text(m_lang), text, QMessageBox::Ok,
                    QMessageBox::Ok},
                   m_lang);
}

void frmOptFeatures::refuse(QWidget *field, const QString &text)
{
    // The warning comes first and the focus after it, so that the field is active with its text
    // selected once the box is gone and the next key replaces the entry.
    showWarning(this, text);
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

bool frmOptFeatures::readPriority(int &priority) const
{
    const QString text = m_priority->currentText().trimmed();
    // An untouched entry returns the stored number without a range check, so a value this dialog
    // would refuse survives an unrelated edit. A stored 200 stays 200 while its text is left
    // alone, but typing 200 anew is refused.
    if (text == m_loadedPriorityText) {
        priority = m_loaded.priority;
        return true;
    }
    // Both languages' words are accepted, whichever one the dialog is shown in.
    if (Tr::None.is(text, Language::English) || Tr::None.is(text, Language::Chinese)) {
        priority = 0;
        return true;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    // Comparing with the number written back refuses forms that toInt() accepts: "07" parses as 7,
    // but "7" differs from "07". On refusal the caller's value is not touched.
    if (!ok || number < 1 || number > HighestChannel || text != QString::number(number))
        return false;
    priority = number;
    return true;
}

bool frmOptFeatures::readRogerTone(int &rogerTone) const
{
    const QString text = m_rogerTone->currentText().trimmed();
    // An empty field is valid only when the stored tone had no entry to show; that tone is then
    // kept. With a stored tone of 0 to 9, clearing the field ends in a refusal.
    if (text.isEmpty() && m_loaded.rogerTone >= RogerToneCount) {
        rogerTone = m_loaded.rogerTone;
        return true;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > RogerToneCount || text != QString::number(number))
        return false;
    // Typed numbers start at 1 and stored ones at 0: "1" gives 0 and "10" gives 9.
    rogerTone = number - 1;
    return true;
}

void frmOptFeatures::okClicked()
{
    // Leaving a code field by clicking OK may have queued a length check. It is cancelled here
    // because the loop below makes its own check, and the user should see one warning, not two.
    m_codeCheckPending = false;
    const PttIdType type = currentPttIdType();
    for (QLineEdit *code : {m_botCode, m_eotCode}) {
        if (!isStorablePttIdCode(type, code->text())) {
            refuse(code, Tr::InputFormatError.text(m_lang));
            return;
        }
    }
    // Working on a copy carries over the values this dialog does not edit, and keeps m_loaded
    // intact if a check below refuses an entry and the dialog stays open.
    OptionalFeatures o = m_loaded;
    if (!readPriority(o.priority)) {
        refuse(m_priority, Tr::PriorityRefused.text(m_lang));
        return;
    }
    if (!readRogerTone(o.rogerTone)) {
        refuse(m_rogerTone, Tr::RogerRefused.text(m_lang));
        return;
    }

    for (int i = 0; i < int(OptionField::Count); ++i) {
        const OptionField field = OptionField(i);
        // Fields owned by another dialog keep their loaded value even when a hidden control for
        // them exists here.
        if (optionFieldOwner(field) != OptionFieldOwner::OptionFeatures)
            continue;
        // The priority channel and the roger tone were read above. fieldList() returns null for
        // their editable lists, so this loop does not overwrite them with a list index.
        if (QComboBox *list = fieldList(field))
            setOptionValue(o, field, list->currentIndex());
        else if (QCheckBox *check = fieldCheck(field))
            setOptionValue(o, field, check->isChecked());
    }
    // Set from the bounded type the codes were checked against, so type and codes go into the
    // block as a matching set.
    o.pttIdType = type;
    o.message = m_powerOnMessage->text();
    o.bot = m_botCode->text();
    o.eot = m_eotCode->text();

    writeOptionalFeatures(m_image, o);
    accept();
}

} // namespace zr
