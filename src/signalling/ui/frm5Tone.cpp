/*
 * Edits the 5-tone settings of a memory image in a dialog with two tabs. The constructor builds
 * both pages and then calls load(), which fills the controls; the image stays unchanged until
 * onOk() runs. Numeric settings live in the spin controls as raw steps, and the text beside them
 * is a view: showField() turns steps into text, applyField() turns typed text back into steps.
 * Field numbers tie together the parallel arrays of edits, spins, captions and settings, so a
 * change of order in one must be made in the others.
 */
#include "signalling/ui/frm5Tone.h"

#include "signalling/fivetoneblock.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/keyfilteredit.h"
#include "widgets/languagefont.h"
#include "widgets/overlaygrid.h"
#include "widgets/updown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zr {

namespace {

using fivetone::Setting;

// The combo box index that stands for "no standard selected" in selectStandard() and store().
constexpr int NoEntry = ByteSetting::NoEntry;

// Columns of GridStd.
enum StdColumn { StdName = 0, StdPeriod = 1, StdGroup = 2, StdRepeat = 3, StdColumns };
// Limits in milliseconds for a period typed into the grid; store() has a wider range of its own.
constexpr int kPeriodMin = 20;
constexpr int kPeriodMax = 255;

// Entry i belongs to field i, so the order must match the captions in buildSettingTab(). Field 6,
// the auto reset timer, lies past the end and must not be used as an index here.
constexpr std::array<Setting, 5> kTimeSettings = {Setting::Delay1, Setting::Delay2, Setting::Delay3,
                                                  Setting::EndTime, Setting::FirstDigitLength};

// Entry c belongs to field FirstStun + c: Tx is field 8 and CancelRxTx field 11.
constexpr std::array<fivetone::StunCode, 4> kStunCodes = {
    fivetone::StunCode::Tx, fivetone::StunCode::CancelTx, fivetone::StunCode::RxTx,
    fivetone::StunCode::CancelRxTx};

// Only the low four bits count, so 0x1A gives the digit for 0xA.
QString hexDigit(int nibble)
{
    return hexText(uint(nibble & 0xF), 1);
}

// Empty or non-hexadecimal text gives 0, since toInt() returns 0 when it fails. Of longer text
// only the last digit counts: "1A" gives 10.
int nibbleOf(const QString &text)
{
    return text.isEmpty() ? 0 : text.toInt(nullptr, 16) & 0xF;
}

// Tones are held as whole tenths of a hertz and shown with one decimal, so 10600 becomes "1060.0".
QString toneText(int tenthsHz)
{
    return QString::number(tenthsHz / 10.0, 'f', 1);
}

} // namespace

// Keeps a reference to the image, which must outlive the dialog: load() reads it here and store()
// writes it on OK.
frm5Tone::frm5Tone(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    initDialog(this, QStringLiteral("frm5Tone"), Tr::FiveTone.text(lang));
    applyLanguageFont(this, lang);

    const TabbedDialog frame = layOutTabbedDialog(
        this, lang,
        {{Tr::FiveToneStandardTab.text(lang), [this](QWidget *page) { buildStandardTab(page); }},
         {Tr::FiveToneSettingTab.text(lang), [this](QWidget *page) { buildSettingTab(page); }}});
    m_tabs = frame.tabs;
    connect(frame.buttons.ok, &QPushButton::clicked, this, &frm5Tone::onOk);

    // Connected once the pages are built, because closeGridEditors() uses both grids without a
    // null check.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frm5Tone::closeGridEditors);

    load();
    nameControlsByLabels(this, m_lang);
}

void frm5Tone::buildStandardTab(QWidget *page)
{
    auto *label = new QLabel(Tr::FiveToneStandard.text(m_lang));
    label->setObjectName(indexedName("Lbl5Tone", 0));
    m_standard = new QComboBox;
    m_standard->setObjectName(indexedName("Cbo5Tone", 0));
    for (int s = 0; s < fivetone::StandardCount; ++s)
        m_standard->addItem(fivetone::standardName(s));
    // Connected after the items are added. The first item added to an empty combo box becomes
    // current and would call selectStandard() before the tone frame and its controls exist.
    connect(m_standard, &QComboBox::currentIndexChanged, this, &frm5Tone::selectStandard);
    EnterMovesFocus::install(this, {m_standard});

    auto *editor = new KeyFilterEdit;
    editor->setObjectName("txtInput");
    m_gridStd = new OverlayGrid(fivetone::StandardCount, StdColumns, editor);
    m_gridStd->setObjectName("GridStd");
    m_gridStd->setHorizontalHeaderLabels(
        {Tr::FiveToneStandard.text(m_lang), Tr::FiveTonePeriod.text(m_lang),
         Tr::FiveToneGroupCode.text(m_lang), Tr::FiveToneRepeatCode.text(m_lang)});
    QStringList names;
    for (int s = 0; s < fivetone::StandardCount; ++s)
        names << fivetone::standardName(s);
    m_gridStd->setRowCaptions(names);
    // The one editor serves all columns, so its filter looks up the current column at each key:
    // decimal digits for the period, hexadecimal ones for the group and repeat digits.
    editor->setCharFilter([this](QChar c) {
        return m_gridStd->currentColumn() == StdPeriod ? acceptDigit(c) : acceptHexDigit(c);
    });
    m_gridStd->openFilter = [](int column, QChar c) {
        return column == StdPeriod ? acceptDigit(c) : acceptHexDigit(c);
    };
    m_gridStd->maxLength = [](int column) { return column == StdPeriod ? 3 : 1; };
    // Corrects the text of a finished edit. A period is forced into 20-255, so "7" and an empty
    // text both become 20 and "999" becomes 255. An emptied group or repeat digit goes back to the
    // text the editor remembers, as these cells must hold a digit.
    m_gridStd->commitFix = [this](int column, const QString &text) {
        if (column == StdPeriod)
            return QString::number(qBound(kPeriodMin, text.toInt(), kPeriodMax));
        return text.isEmpty() ? m_gridStd->editor()->rememberedText() : text;
    };
    m_gridStd->enterOnGridOpens = true;
    m_gridStd->enterMove = [this] { stdEnterMove(); };
    m_gridStd->setColumnWidth(StdName, 90);
    for (int c = StdPeriod; c < StdColumns; ++c)
        m_gridStd->setColumnWidth(c, 90);
    // The width is four columns of 90 and the height is the header plus one row for each standard,
    // so the grid shows everything without scrolling.
    m_gridStd->setFixedSize(360 + 2 * m_gridStd->frameWidth(),
                            m_gridStd->horizontalHeader()->sizeHint().height() +
                                fivetone::StandardCount * m_gridStd->rowHeight(0) +
                                2 * m_gridStd->frameWidth());

    m_toneFrame = new QGroupBox;
    m_toneFrame->setObjectName("fraTone");
    auto *tones = new QGridLayout(m_toneFrame);
    for (int d = 0; d < fivetone::DigitCount; ++d) {
        m_toneFrequencies[d] = new KeyFilterEdit;
        m_toneFrequencies[d]->setObjectName(indexedName("txtTone", d));
        m_toneFrequencies[d]->setReadOnly(true);
        m_toneFrequencies[d]->setFixedWidth(64);
        m_toneSpin[d] = new UpDown;
        m_toneSpin[d]->setObjectName(indexedName("updTone", d));
        // Counted in tenths of a hertz like the tones themselves, so the top is 3200.0 Hz.
        m_toneSpin[d]->setRange(0, 32000);
        auto *digit = new QLabel(hexDigit(d));
        digit->setObjectName(indexedName("lblTone", d));
        auto *field = new QHBoxLayout;
        field->setSpacing(0);
        field->addWidget(m_toneFrequencies[d]);
        field->addWidget(m_toneSpin[d]);
        // Eight tones to a column, each with a label cell and a field cell: digit 10 has its label
        // in row 2, column 2 and its field in column 3.
        const int row = d % 8;
        const int col = d / 8 * 2;
        tones->addWidget(digit, row, col, Qt::AlignRight);
        tones->addLayout(field, row, col + 1);
    }
    // The tones are for display only. store() takes them from the chosen standard and never reads
    // these controls, so enabling the frame alone would not make them editable settings.
    m_toneFrame->setEnabled(false);

    auto *layout = new QGridLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_standard);
    top->addStretch();
    layout->addLayout(top, 0, 0);
    layout->addWidget(m_gridStd, 1, 0, Qt::AlignTop);
    layout->addWidget(m_toneFrame, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);
}

// Creates the controls by field number first and places them afterwards. Number 5 has no caption
// and gets no widgets, so its entries in m_field and m_spin stay null and loops over all fields
// have to check for that.
void frm5Tone::buildSettingTab(QWidget *page)
{
    const TextPair *captions[FieldCount] = {
        &Tr::FiveToneDelay1,         &Tr::FiveToneDelay2,           &Tr::FiveToneDelay3,
        &Tr::FiveToneEndTime,        &Tr::FiveToneFirstDigitLength, nullptr,
        &Tr::FiveToneAutoResetTimer, &Tr::FiveToneIdCode,           &Tr::FiveToneTxStun,
        &Tr::FiveToneCancelTxStun,   &Tr::FiveToneRxTxStun,         &Tr::FiveToneCancelRxTxStun};
    QLabel *labels[FieldCount] = {};
    for (int i = 0; i < FieldCount; ++i) {
        if (!captions[i])
            continue;
        m_field[i] = new KeyFilterEdit;
        m_field[i]->setObjectName(indexedName("txt5ToneE", i));
        labels[i] = new QLabel(captions[i]->text(m_lang));
        labels[i]->setObjectName(indexedName("lbl5ToneE", i));
        // Fields up to the auto reset timer are numbers and get a spin control; the codes after it
        // get none. applyField() and addField() tell the two kinds apart by whether m_spin[i] is
        // null.
        if (i <= AutoReset) {
            m_field[i]->setCharFilter(acceptDigit);
            m_field[i]->setMaxLength(i == AutoReset ? 3 : 4);
            m_field[i]->setFixedWidth(60);
            m_spin[i] = new UpDown;
            m_spin[i]->setObjectName(indexedName("upd5ToneE", i));
            // The range is in raw steps, not in the milliseconds shown beside it; showField() does
            // the conversion.
            m_spin[i]->setRange(0, 255);
            connect(m_spin[i], &UpDown::valueChanged, this, [this, i] { showField(i); });
        } else {
            m_field[i]->setCharFilter(acceptHexDigit);
            m_field[i]->setMaxLength(i == IdCode ? fivetone::ShortCodeDigits
                                                 : fivetone::StunCodeDigits);
            m_field[i]->setFixedWidth(110);
        }
        // The text is applied before the focus moves. Applying it a second time when the focus
        // leaves does no harm, because the text is by then the exact form of the value held.
        connect(m_field[i], &KeyFilterEdit::enterPressed, this, [this, i] {
            applyField(i);
            moveFocusOn(m_field[i]);
        });
        connect(m_field[i], &KeyFilterEdit::focusLeft, this, [this, i] { applyField(i); });
    }

    // This list never joins the layout, so it is given the page as its parent here. It is hidden
    // further down but still carries its setting from load() to store().
    m_settingLists[0] = new QComboBox(page);
    m_settingLists[0]->setObjectName(indexedName("cbo5ToneS", 0));
    m_settingLists[0]->addItems(fivetone::settingEntries(fivetone::Setting::EncodeGroup, m_lang));
    m_settingLists[1] = new QComboBox;
    m_settingLists[1]->setObjectName(indexedName("cbo5ToneS", 1));
    m_settingLists[1]->addItems(
        fivetone::settingEntries(fivetone::Setting::AlertTranspond, m_lang));
    auto *encodeLabel = new QLabel(Tr::FiveToneEncodeGroup.text(m_lang), page);
    encodeLabel->setObjectName(indexedName("lbl5ToneS", 0));
    auto *alertLabel = new QLabel(Tr::FiveToneAlertTranspond.text(m_lang));
    alertLabel->setObjectName(indexedName("lbl5ToneS", 1));
    EnterMovesFocus::install(this, {m_settingLists[0], m_settingLists[1]});

    auto *editor = new KeyFilterEdit;
    editor->setObjectName("txtInput2");
    editor->setCharFilter(acceptHexDigit);
    m_gridEncode = new OverlayGrid(fivetone::EncodeGroupCount, 2, editor);
    m_gridEncode->setObjectName("GridEncode");
    m_gridEncode->setHorizontalHeaderLabels(
        {Tr::FiveToneGroup.text(m_lang), Tr::FiveToneEncode.text(m_lang)});
    QStringList numbers;
    for (int g = 1; g <= fivetone::EncodeGroupCount; ++g)
        numbers << QString::number(g);
    m_gridEncode->setRowCaptions(numbers);
    // Group 10 is loaded and stored but not shown.
    m_gridEncode->setRowHidden(fivetone::EncodeGroupCount - 1, true);
    // Only the code column can be opened by typing; for the number column each key is turned into
    // a null character.
    m_gridEncode->openFilter = [](int column, QChar c) {
        return column == 1 ? acceptHexDigit(c) : QChar();
    };
    m_gridEncode->maxLength = [](int) { return fivetone::ShortCodeDigits; };
    m_gridEncode->enterOnGridOpens = true;
    m_gridEncode->enterMove = [this] { m_gridEncode->moveDown(true); };
    m_gridEncode->setColumnWidth(0, 50);
    m_gridEncode->setColumnWidth(1, 130);
    // The width is the two columns, 50 + 130. The height leaves out one row because the last group
    // is hidden.
    m_gridEncode->setFixedSize(180 + 2 * m_gridEncode->frameWidth(),
                               m_gridEncode->horizontalHeader()->sizeHint().height() +
                                   (fivetone::EncodeGroupCount - 1) * m_gridEncode->rowHeight(0) +
                                   2 * m_gridEncode->frameWidth());

    auto *layout = new QGridLayout(page);
    layout->setColumnMinimumWidth(2, 24);
    // Puts a label in column 0 and its control in column 1. An edit with a spin control is wrapped
    // in a row of its own so that the pair shares one cell.
    auto addField = [&](int row, int i) {
        layout->addWidget(labels[i], row, 0);
        if (m_spin[i]) {
            auto *field = new QHBoxLayout;
            field->setSpacing(0);
            field->addWidget(m_field[i]);
            field->addWidget(m_spin[i]);
            field->addStretch();
            layout->addLayout(field, row, 1);
        } else {
            layout->addWidget(m_field[i], row, 1);
        }
    };
    addField(0, 0);
    layout->addWidget(alertLabel, 1, 0);
    layout->addWidget(m_settingLists[1], 1, 1);
    addField(2, AutoReset);
    // Stun fields 8-11 go to rows 3-6, below the three rows already placed.
    for (int i = FirstStun; i < FieldCount; ++i)
        addField(3 + i - FirstStun, i);
    layout->setRowStretch(7, 1);
    auto *right = new QVBoxLayout;
    auto *id = new QHBoxLayout;
    id->addWidget(labels[IdCode]);
    id->addWidget(m_field[IdCode]);
    id->addStretch();
    right->addLayout(id);
    right->addWidget(m_gridEncode);
    right->addStretch();
    layout->addLayout(right, 0, 3, 8, 1);
    // Carried through but not shown.
    for (int i = 1; i <= 4; ++i) {
        // These widgets are in no layout, so the page has to be made their parent, or nothing
        // would own them. The loop must stop at 4, as field 5 has only null pointers.
        for (QWidget *w : std::initializer_list<QWidget *>{labels[i], m_field[i], m_spin[i]}) {
            w->setParent(page);
            w->hide();
        }
    }
    m_settingLists[0]->hide();
    encodeLabel->hide();

    // Tab goes down the left column and then to the ID code and the encode groups. The hidden
    // fields are left out of the chain.
    QList<QWidget *> order = {m_field[0], m_settingLists[1], m_field[AutoReset]};
    for (int i = FirstStun; i < FieldCount; ++i)
        order << m_field[i];
    order << m_field[IdCode] << m_gridEncode;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Fills the controls from the image. Every setting is read, also those of hidden controls, since
// store() writes them all back from the controls.
void frm5Tone::load()
{
    for (int s = 0; s < fivetone::StandardCount; ++s) {
        const fivetone::Timing t = fivetone::readTiming(m_image, s);
        m_gridStd->setCellText(s, StdPeriod, QString::number(t.periodMs));
        m_gridStd->setCellText(s, StdGroup, hexDigit(t.groupDigit));
        m_gridStd->setCellText(s, StdRepeat, hexDigit(t.repeatDigit));
    }
    for (int i = 0; i < int(kTimeSettings.size()); ++i) {
        m_spin[i]->setValue(readSetting(m_image, kTimeSettings[i]));
        // Called directly so that the text is filled in even when the stored value equals the one
        // the spin control already has and no change is signalled.
        showField(i);
    }
    m_settingLists[0]->setCurrentIndex(readSetting(m_image, Setting::EncodeGroup));
    m_settingLists[1]->setCurrentIndex(readSetting(m_image, Setting::AlertTranspond));
    m_spin[AutoReset]->setValue(readSetting(m_image, Setting::AutoResetTimer));
    showField(AutoReset);

    const int standard = readSetting(m_image, Setting::Standard);
    m_standard->setCurrentIndex(standard);
    // The combo box signals only a change of index. Standard 0 is already current from filling the
    // list, so without this call its tones and title would stay blank.
    selectStandard(standard);

    m_field[IdCode]->setText(fivetone::readIdCode(m_image));
    for (int c = 0; c < fivetone::StunCodeCount; ++c)
        m_field[FirstStun + c]->setText(fivetone::readStunCode(m_image, kStunCodes[c]));
    // Sets the text that applyField() puts back when a stun code is left too short.
    for (int i = IdCode; i < FieldCount; ++i)
        m_field[i]->setRememberedText(m_field[i]->text());
    // Groups count from 0 here while the rows are captioned from 1. The hidden tenth group is
    // loaded too, so that store() does not write it back empty.
    for (int g = 0; g < fivetone::EncodeGroupCount; ++g)
        m_gridEncode->setCellText(g, 1, fivetone::readEncodeGroup(m_image, g));
}

// Runs on each change of the list and once from load(). The spin control and the text are both set
// here, because no signal links them as it does for the numbered fields.
void frm5Tone::selectStandard(int standard)
{
    // With no standard selected the frame shows the stored table, which OK keeps.
    const std::array<int, fivetone::DigitCount> tones =
        standard == NoEntry ? fivetone::readTones(m_image) : fivetone::standardTones(standard);
    m_toneFrame->setTitle(standard == NoEntry ? QString() : fivetone::standardName(standard));
    for (int d = 0; d < fivetone::DigitCount; ++d) {
        m_toneSpin[d]->setValue(tones[d]);
        m_toneFrequencies[d]->setText(toneText(tones[d]));
    }
}

// Needs a field with a spin control, that is 0-4 or 6. The timer is tested first because it has no
// entry in kTimeSettings; its 0 shows as the Off text. A time is steps times unit: with a unit of
// 10 ms, 25 steps show as "250".
void frm5Tone::showField(int i)
{
    const int v = m_spin[i]->value();
    if (i == AutoReset)
        m_field[i]->setText(v == 0 ? Tr::Off.text(m_lang) : QString::number(v));
    else
        m_field[i]->setText(QString::number(v * unitMs(kTimeSettings[i])));
}

// Takes over what was typed into field i. An ID code passes through unchanged at any length, and
// an empty stun code is accepted as it is.
void frm5Tone::applyField(int i)
{
    if (m_spin[i]) {
        int n = m_field[i]->text().toInt();
        // Whole division rounds down to a full step: with a unit of 10 ms, 257 becomes 25 steps
        // and then shows as "250".
        if (i != AutoReset)
            n /= unitMs(kTimeSettings[i]);
        m_spin[i]->setValue(n);
        // Needed even when the step count stays the same, as the typed text may still differ from
        // the rounded value. For the timer it also turns a typed 0, or the Off text read as 0,
        // into Off.
        showField(i);
    } else if (i >= FirstStun && !m_field[i]->text().isEmpty() &&
               m_field[i]->text().size() < fivetone::StunCodeMinLength) {
        // The radio keeps stun codes of 3-10 digits; a shorter one would read back empty.
        m_field[i]->setText(m_field[i]->rememberedText());
    }
}

// Enter steps from period to group digit to repeat digit, then to the period of the next row,
// passing over the name column. After the last row it wraps round to the first.
void frm5Tone::stdEnterMove()
{
    int row = m_gridStd->currentRow();
    int column = m_gridStd->currentColumn() + 1;
    if (column >= StdColumns) {
        column = StdPeriod;
        row = (row + 1) % fivetone::StandardCount;
    }
    m_gridStd->setCurrentCell(row, column);
}

// Ends an open edit in either grid. store() reads the cells and not the editor, so this has to
// come before it.
void frm5Tone::closeGridEditors()
{
    for (OverlayGrid *g : {m_gridStd, m_gridEncode}) {
        if (g->isEditing())
            g->closeEditor();
    }
}

// Writes the controls to the image without checking them again beyond the bounds below; onOk() has
// applied the fields by then.
void frm5Tone::store()
{
    for (int s = 0; s < fivetone::StandardCount; ++s) {
        // The lower bound is 0, not kPeriodMin, so a period of 10 read from the image and never
        // edited goes back as 10 and is not raised to 20.
        fivetone::writeTiming(m_image, s,
                              {qBound(0, m_gridStd->cellText(s, StdPeriod).toInt(), 255),
                               nibbleOf(m_gridStd->cellText(s, StdGroup)),
                               nibbleOf(m_gridStd->cellText(s, StdRepeat))});
    }
    const int standard = m_standard->currentIndex();
    // With no standard selected there is no table to take the tones from, and those in the image
    // are left alone.
    if (standard != NoEntry)
        fivetone::writeTones(m_image, fivetone::standardTones(standard));
    for (int i = 0; i < int(kTimeSettings.size()); ++i)
        writeSetting(m_image, kTimeSettings[i], m_spin[i]->value());
    writeSetting(m_image, Setting::EncodeGroup, m_settingLists[0]->currentIndex());
    writeSetting(m_image, Setting::AlertTranspond, m_settingLists[1]->currentIndex());
    writeSetting(m_image, Setting::AutoResetTimer, m_spin[AutoReset]->value());
    writeSetting(m_image, Setting::Standard, standard);
    fivetone::writeIdCode(m_image, m_field[IdCode]->text());
    for (int g = 0; g < fivetone::EncodeGroupCount; ++g)
        fivetone::writeEncodeGroup(m_image, g, m_gridEncode->cellText(g, 1));
    for (int c = 0; c < fivetone::StunCodeCount; ++c)
        fivetone::writeStunCode(m_image, kStunCodes[c], m_field[FirstStun + c]->text());
}

// The order matters: grid edits are ended and fields applied before store() reads them. OK can be
// reached by a shortcut while a field keeps the focus, so its text may not have been applied yet.
void frm5Tone::onOk()
{
    closeGridEditors();
    for (int i = 0; i < FieldCount; ++i) {
        // Skips number 5, which has no edit.
        if (m_field[i])
            applyField(i);
    }
    store();
    accept();
}

} // namespace zr
