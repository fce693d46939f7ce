#include "settings/ui/frmOptFeatures.h"

#include "texts/textpairs.h"
#include "widgets/enternavigation.h"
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

constexpr int HighestChannel = 128;
constexpr int RogerToneCount = 10;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// The power-on message as the field keeps it: lower case raised, every
// other character it cannot show left out.
QString filterMessageText(const QString &text)
{
    QString out;
    for (QChar c : text) {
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
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return {};
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    return text[0];
}

QComboBox *makeList(QWidget *parent, const char *name, const QStringList &entries,
                    bool editable = false)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(entries);
    moveFocusOnEnter(combo);
    return combo;
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    moveFocusOnEnter(check);
    return check;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    moveFocusOnEnter(edit);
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
    setObjectName(QStringLiteral("frmOptFeatures"));
    buildControls(programmedChannels);
    load();
}

void frmOptFeatures::buildControls(const QList<int> &programmedChannels)
{
    const Language l = m_lang;
    auto t = [l](const TextPair &pair) { return pair.text(l); };
    auto n = [l](int number) { return LoadText(number, l); };

    setWindowTitle(t(Tr::OptFeaturesTitle));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto entries = [l](OptionField field) { return optionFieldEntries(field, l); };
    QStringList priorities = entries(OptionField::Priority);
    for (int channel = 1; channel <= HighestChannel; ++channel)
        if (programmedChannels.contains(channel))
            priorities << QString::number(channel);

    // Left column: one captioned list per row, created in focus order.
    auto *left = new QGridLayout;
    int row = 0;
    auto addRow = [&](const char *labelName, const QString &caption, QComboBox *combo) {
        left->addWidget(makeCaption(this, labelName, caption), row, 0);
        left->addWidget(combo, row, 1);
        ++row;
        return combo;
    };
    m_sqLevel = addRow("lblSqLevel", t(Tr::SquelchLevel),
                       makeList(this, "cboSqLevel", entries(OptionField::Squelch)));
    m_toT = addRow("lblToT", t(Tr::TimeOutTime),
                   makeList(this, "cboToT", entries(OptionField::TimeOut)));
    m_battSave = addRow("lblBattSave", n(1415),
                        makeList(this, "cboBattSave", entries(OptionField::BatterySave)));
    m_workModeA = addRow("lblWorkModeA", t(Tr::WorkMode) + QStringLiteral("-A"),
                         makeList(this, "cboWorkModeA", entries(OptionField::WorkModeA)));
    m_workModeB = addRow("lblWorkModeB", t(Tr::WorkMode) + QStringLiteral("-B"),
                         makeList(this, "cboWorkModeB", entries(OptionField::WorkModeB)));
    m_scanModes = addRow("lblScanModes", n(1430),
                         makeList(this, "cboScanModes", entries(OptionField::ScanMode)));
    m_vfoStep = addRow("lblVFOStep", t(Tr::VfoStep),
                       makeList(this, "cboVFOStep", entries(OptionField::Step)));
    m_lamp = addRow("lblLamp", n(1409), makeList(this, "cboLamp", entries(OptionField::Lamp)));
    m_color = addRow("lblColor", t(Tr::BackColor),
                     makeList(this, "cboColor", entries(OptionField::Colour)));
    m_autoLock = addRow("lblAutoLock", t(Tr::AutoKeyLock),
                        makeList(this, "cboAutoLock", entries(OptionField::AutoLock)));
    m_voice = addRow("lblVoice", t(Tr::VoiceAnnounce),
                     makeList(this, "cboVoice", entries(OptionField::Voice)));
    m_beepTone =
        addRow("lblBeepTone", n(1414), makeList(this, "cboBeepTone", entries(OptionField::Beep)));
    m_mainWatch = addRow("lblMainWatch", t(Tr::MainWatch),
                         makeList(this, "cboMainWatch", entries(OptionField::MainWatch)));
    m_pri = addRow("lblPri", t(Tr::PriorityChannel), makeList(this, "cboPri", priorities, true));
    m_roger = addRow("lblRoger", t(Tr::RogerToneNumber),
                     makeList(this, "cboRoger", entries(OptionField::RogerTone), true));
    m_wTime = addRow("lblWTime", t(Tr::WaitTime),
                     makeList(this, "cboWTime", entries(OptionField::WaitTime)));
    left->setRowStretch(row, 1);

    // Right column: the VOX, power-on and PTT-ID frames and three flags.
    auto *vox = new QGroupBox(n(1253), this);
    vox->setObjectName(QStringLiteral("fraVox"));
    auto *voxGrid = new QGridLayout(vox);
    m_voxLevel = makeList(vox, "cboVoxLevel", entries(OptionField::VoxLevel));
    m_voxDelay = makeList(vox, "cboVoxDelay", entries(OptionField::VoxDelay));
    voxGrid->addWidget(makeCaption(vox, "lblVoxLevel", n(1431)), 0, 0);
    voxGrid->addWidget(m_voxLevel, 0, 1);
    voxGrid->addWidget(makeCaption(vox, "lblVoxDelay", n(1432)), 1, 0);
    voxGrid->addWidget(m_voxDelay, 1, 1);

    auto *powerOn = new QGroupBox(n(1443), this);
    powerOn->setObjectName(QStringLiteral("fraPowerOn"));
    auto *powerGrid = new QGridLayout(powerOn);
    m_msgMode = makeList(powerOn, "cboMsgMode", entries(OptionField::MessageMode));
    m_poweronMsg = makeEdit(powerOn, "txtPoweronmsg", PowerOnMessageLength);
    powerGrid->addWidget(makeCaption(powerOn, "lblMsgMode", n(1436)), 0, 0);
    powerGrid->addWidget(m_msgMode, 0, 1);
    powerGrid->addWidget(makeCaption(powerOn, "lblPoweronmsg", n(1439)), 1, 0);
    powerGrid->addWidget(m_poweronMsg, 1, 1);

    auto *pttFrame = new QGroupBox(t(Tr::PttIdFrame), this);
    pttFrame->setObjectName(QStringLiteral("fraPttId"));
    auto *pttGrid = new QGridLayout(pttFrame);
    m_disPtt = makeCheck(pttFrame, "chkDisPTT", t(Tr::DisplayPtt));
    m_pttCancelSq = makeCheck(pttFrame, "chkPTTCancelSQ", t(Tr::PttCancelSq));
    m_pttId = makeList(pttFrame, "cboPttID", entries(OptionField::PttIdType));
    m_bot = makeEdit(pttFrame, "TxtBOT", pttIdCodeFormat(PttIdType::Msk).maxLength);
    m_eot = makeEdit(pttFrame, "TxtEOT", pttIdCodeFormat(PttIdType::Msk).maxLength);
    pttGrid->addWidget(m_disPtt, 0, 0, 1, 2);
    pttGrid->addWidget(m_pttCancelSq, 1, 0, 1, 2);
    pttGrid->addWidget(makeCaption(pttFrame, "lblPttID", t(Tr::PttIdTypeCaption)), 2, 0);
    pttGrid->addWidget(m_pttId, 2, 1);
    pttGrid->addWidget(makeCaption(pttFrame, "lblBOT", t(Tr::Bot)), 3, 0);
    pttGrid->addWidget(m_bot, 3, 1);
    pttGrid->addWidget(makeCaption(pttFrame, "lblEOT", t(Tr::Eot)), 4, 0);
    pttGrid->addWidget(m_eot, 4, 1);

    m_sideTone = makeCheck(this, "chkSideTone", t(Tr::DtmfSideTone));
    m_rogerOn = makeCheck(this, "chkRoger", t(Tr::RogerToneOn));
    m_disName = makeCheck(this, "chkDisName", t(Tr::MskReverse));

    auto *right = new QVBoxLayout;
    right->addWidget(vox);
    right->addWidget(powerOn);
    right->addWidget(pttFrame);
    right->addWidget(m_sideTone);
    right->addWidget(m_rogerOn);
    right->addWidget(m_disName);
    right->addStretch(1);

    m_ok = new QPushButton(n(1102), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(n(1103), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    connect(m_ok, &QPushButton::clicked, this, &frmOptFeatures::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    m_dualWatch = makeCheck(this, "chkDualWatch", t(Tr::DualWatch));
    m_power = makeCheck(this, "chkPower", t(Tr::HighPower));
    m_txStun = makeCheck(this, "chkTxStun", t(Tr::TxStun));
    m_rxStun = makeCheck(this, "chkRxStun", t(Tr::RxStun));
    m_workBand = makeList(this, "cboWorkBand",
                          {t(Tr::WorkBandWide), t(Tr::WorkBandVhf245), t(Tr::WorkBand245Uhf)});
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{m_dualWatch, m_power, m_txStun, m_rxStun, m_workBand})
        hidden->hide();

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(right);
    auto *main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    for (QObject *watched : std::initializer_list<QObject *>{m_msgMode, m_bot, m_eot, m_poweronMsg})
        watched->installEventFilter(this);
    connect(m_pttId, &QComboBox::currentIndexChanged, this, &frmOptFeatures::pttIdTypeChanged);
    connect(m_msgMode, &QComboBox::currentIndexChanged, this, &frmOptFeatures::messageModeChanged);
    // Pasted or composed text goes through the same filters as typed keys.
    connect(m_poweronMsg, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString kept = filterMessageText(text);
        if (kept != text)
            m_poweronMsg->setText(kept);
    });
    for (QLineEdit *code : {m_bot, m_eot}) {
        connect(code, &QLineEdit::textEdited, this, [this, code](const QString &text) {
            const QString kept = filterCodeText(text);
            if (kept != text)
                code->setText(kept);
        });
    }
}

void frmOptFeatures::load()
{
    const OptionalFeatures &o = m_loaded = readOptionalFeatures(m_image);

    m_sqLevel->setCurrentIndex(o.squelch);
    m_toT->setCurrentIndex(o.timeOut);
    m_battSave->setCurrentIndex(o.batterySave);
    m_workModeA->setCurrentIndex(o.workModeA);
    m_workModeB->setCurrentIndex(o.workModeB);
    m_scanModes->setCurrentIndex(o.scanMode);
    m_vfoStep->setCurrentIndex(o.step);
    m_lamp->setCurrentIndex(o.lamp);
    m_color->setCurrentIndex(o.colour);
    m_autoLock->setCurrentIndex(o.autoLock);
    m_voice->setCurrentIndex(o.voice);
    m_beepTone->setCurrentIndex(o.beep);
    m_mainWatch->setCurrentIndex(o.mainWatch);
    m_voxLevel->setCurrentIndex(o.voxLevel);
    m_voxDelay->setCurrentIndex(o.voxDelay);
    m_msgMode->setCurrentIndex(o.messageMode);
    messageModeChanged(m_msgMode->currentIndex());
    m_workBand->setCurrentIndex(int(o.pttIdType));
    m_pttId->setCurrentIndex(int(o.pttIdType));
    pttIdTypeChanged(m_pttId->currentIndex());

    m_disPtt->setChecked(o.displayPttId);
    m_pttCancelSq->setChecked(o.pttCancelsSquelch);
    m_sideTone->setChecked(o.sideTone);
    m_rogerOn->setChecked(o.rogerBeep);
    m_disName->setChecked(o.mskReverse);
    m_dualWatch->setChecked(o.dualWatch);
    m_power->setChecked(o.dualWatch);
    m_txStun->setChecked(o.txStun);
    m_rxStun->setChecked(o.rxStun);

    m_poweronMsg->setText(o.message);
    m_bot->setText(o.bot);
    m_eot->setText(o.eot);

    if (o.priority == 0) {
        m_pri->setCurrentIndex(0);
    } else {
        const QString number = QString::number(o.priority);
        const int at = m_pri->findText(number);
        if (at >= 0)
            m_pri->setCurrentIndex(at);
        else
            m_pri->setEditText(number);
    }
    m_loadedPriorityText = m_pri->currentText();

    // A stored tone without a list entry shows empty and is kept unless the
    // user picks one.
    if (o.rogerTone < RogerToneCount)
        m_roger->setCurrentIndex(o.rogerTone);
    else
        m_roger->setEditText(QString());
    m_wTime->setCurrentIndex(o.waitTime);

    m_sqLevel->setFocus();
}

PttIdType frmOptFeatures::currentPttIdType() const
{
    return PttIdType(qBound(0, m_pttId->currentIndex(), 2));
}

void frmOptFeatures::pttIdTypeChanged(int)
{
    const PttIdCodeFormat format = pttIdCodeFormat(currentPttIdType());
    for (QLineEdit *code : {m_bot, m_eot})
        code->setMaxLength(format.maxLength);
    m_bot->setText(QString::fromLatin1(format.defaultBot));
    m_eot->setText(QString::fromLatin1(format.defaultEot));
}

void frmOptFeatures::messageModeChanged(int index)
{
    m_poweronMsg->setEnabled(index == 2);
}

QString frmOptFeatures::filterCodeText(const QString &text) const
{
    QString out;
    const bool digitsOnly = currentPttIdType() != PttIdType::Msk;
    for (QChar c : text) {
        if (digitsOnly) {
            c = c >= u'a' && c <= u'f' ? c.toUpper() : c;
            if (isHexDigit(c))
                out += c;
        } else if (c.unicode() < 0xFF) {
            out += c;
        }
    }
    return out;
}

bool frmOptFeatures::codeFieldIsComplete(const QLineEdit *field) const
{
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
        if (watched == m_msgMode)
            return !c.isNull();
        if (c.isNull())
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        const QString kept = watched == m_poweronMsg ? filterMessageText(c) : filterCodeText(c);
        if (kept.isEmpty())
            return true;
        if (kept != QString(c)) {
            edit->insert(kept);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && (watched == m_bot || watched == m_eot)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leftWithinDialog =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leftWithinDialog && QApplication::focusWidget() != m_cancel &&
            !codeFieldIsComplete(static_cast<QLineEdit *>(watched))) {
            // Checked once the focus change is complete, so the warning and
            // the refocus do not run inside it.
            m_codeCheckPending = true;
            auto *field = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, this, [this, field] {
                if (!m_codeCheckPending || !isVisible() || codeFieldIsComplete(field))
                    return;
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
    showWarning(this, text);
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

bool frmOptFeatures::readPriority(int &priority) const
{
    const QString text = m_pri->currentText().trimmed();
    if (text == m_loadedPriorityText) {
        priority = m_loaded.priority;
        return true;
    }
    if (Tr::None.is(text, Language::English) || Tr::None.is(text, Language::Chinese)) {
        priority = 0;
        return true;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > HighestChannel || text != QString::number(number))
        return false;
    priority = number;
    return true;
}

bool frmOptFeatures::readRogerTone(int &rogerTone) const
{
    const QString text = m_roger->currentText().trimmed();
    if (text.isEmpty() && m_loaded.rogerTone >= RogerToneCount) {
        rogerTone = m_loaded.rogerTone;
        return true;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > RogerToneCount || text != QString::number(number))
        return false;
    rogerTone = number - 1;
    return true;
}

void frmOptFeatures::okClicked()
{
    m_codeCheckPending = false;
    const PttIdType type = currentPttIdType();
    for (QLineEdit *code : {m_bot, m_eot}) {
        if (!isStorablePttIdCode(type, code->text())) {
            refuse(code, Tr::InputFormatError.text(m_lang));
            return;
        }
    }
    OptionalFeatures o = m_loaded;
    if (!readPriority(o.priority)) {
        refuse(m_pri, Tr::PriorityRefused.text(m_lang));
        return;
    }
    if (!readRogerTone(o.rogerTone)) {
        refuse(m_roger, Tr::RogerRefused.text(m_lang));
        return;
    }

    o.squelch = m_sqLevel->currentIndex();
    o.timeOut = m_toT->currentIndex();
    o.batterySave = m_battSave->currentIndex() == 1;
    o.workModeA = m_workModeA->currentIndex();
    o.workModeB = m_workModeB->currentIndex();
    o.scanMode = m_scanModes->currentIndex();
    o.step = m_vfoStep->currentIndex();
    o.lamp = m_lamp->currentIndex();
    o.colour = m_color->currentIndex();
    o.autoLock = m_autoLock->currentIndex() == 1;
    o.voice = m_voice->currentIndex();
    o.beep = m_beepTone->currentIndex() == 1;
    o.mainWatch = m_mainWatch->currentIndex();
    o.waitTime = m_wTime->currentIndex();
    o.voxLevel = m_voxLevel->currentIndex();
    o.voxDelay = m_voxDelay->currentIndex();
    o.messageMode = m_msgMode->currentIndex();
    o.message = m_poweronMsg->text();
    o.displayPttId = m_disPtt->isChecked();
    o.pttCancelsSquelch = m_pttCancelSq->isChecked();
    o.pttIdType = type;
    o.bot = m_bot->text();
    o.eot = m_eot->text();
    o.sideTone = m_sideTone->isChecked();
    o.rogerBeep = m_rogerOn->isChecked();
    o.mskReverse = m_disName->isChecked();
    o.dualWatch = m_dualWatch->isChecked();

    writeOptionalFeatures(m_image, o);
    accept();
}

} // namespace zr
