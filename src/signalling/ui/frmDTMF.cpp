/*
 * Edits the DTMF settings of a memory image in a dialog with a settings tab and an autodial tab.
 * The constructor builds both pages, then load() fills the controls, and only onOk() leads to a
 * write. Times are held as raw steps in the spin controls and shown in milliseconds by showTime(),
 * while applyTime() brings typed text back to whole steps. Position links the controls to the
 * tables of settings and codes at the top, so both must keep the same order. Hidden controls take
 * part in loading and storing like the shown ones.
 */
#include "signalling/ui/frmDTMF.h"

#include "signalling/dtmfblock.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/keyfilteredit.h"
#include "widgets/languagefont.h"
#include "widgets/overlaygrid.h"
#include "widgets/updown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zr {

namespace {

using dtmf::Setting;

// The time fields TxtDT(i) and their settings.
constexpr std::array<Setting, 5> kTimeSettings = {Setting::DigitTime, Setting::InterDigitTime,
                                                  Setting::FirstDigitTime, Setting::FirstDigitDelay,
                                                  Setting::QtDelay};

// The lists cboDT(i) and their settings; a decoded value is the list index.
constexpr std::array<Setting, 7> kListSettings = {
    Setting::DKey,           Setting::Signalling,     Setting::IntermediateCode, Setting::GroupCode,
    Setting::AutoResetTimer, Setting::AlertTranspond, Setting::AutodialGroup};

// Entry i belongs to m_code[i] and has to match the order of the captions in buildSettingTab().
constexpr std::array<dtmf::Code, 5> kCodes = {dtmf::Code::Id, dtmf::Code::TxStun,
                                              dtmf::Code::CancelTxStun, dtmf::Code::RxTxStun,
                                              dtmf::Code::CancelRxTxStun};

// Gives the key in upper case, or a null character for one that is not a DTMF key. The test sees
// the character as typed, before it is upper-cased, so lower case gets through only where isKey()
// accepts it.
QChar keyFilter(QChar c)
{
    return dtmf::isKey(c) ? c.toUpper() : QChar();
}

} // namespace

// The image is kept by reference and must live as long as the dialog.
frmDTMF::frmDTMF(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    initDialog(this, QStringLiteral("frmDTMF"), Tr::Dtmf.text(lang));
    applyLanguageFont(this, lang);

    const TabbedDialog frame = layOutTabbedDialog(
        this, lang,
        {{Tr::DtmfSettingTab.text(lang), [this](QWidget *page) { buildSettingTab(page); }},
         {Tr::DtmfAutodialList.text(lang), [this](QWidget *page) { buildAutodialTab(page); }}});
    m_tabs = frame.tabs;
    connect(frame.buttons.ok, &QPushButton::clicked, this, &frmDTMF::onOk);

    // Connected after both pages are built, since it uses the grid and the first time field. A
    // change of tab ends an open grid edit, and a return to the first tab puts the focus in its
    // first field.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_grid->isEditing())
            m_grid->closeEditor();
        if (index == 0)
            m_time[0]->setFocus(Qt::TabFocusReason);
    });

    load();
    nameControlsByLabels(this, m_lang);
}

// Builds all controls in index order but places them by hand, as the layout on screen follows
// neither the list order nor the full set. Labels and controls take columns 0-1 and 3-4, with
// column 2 as the gap.
void frmDTMF::buildSettingTab(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(2, 24);
    const TextPair *hiddenTimeCaption = &Tr::DtmfDelayTime;
    const QString timeCaptions[TimeCount] = {
        LoadText(TextId::DigitTime, m_lang), LoadText(TextId::InterDigitTime, m_lang),
        LoadText(TextId::FirstDigitTime, m_lang), LoadText(TextId::FirstDigitDelay, m_lang),
        hiddenTimeCaption->text(m_lang)};
    for (int i = 0; i < TimeCount; ++i) {
        const ByteSetting &s = setting(kTimeSettings[i]);
        m_time[i] = new KeyFilterEdit;
        m_time[i]->setObjectName(indexedName("TxtDT", i));
        m_time[i]->setCharFilter(acceptDigit);
        m_time[i]->setMaxLength(i < 3 ? 3 : 4);
        m_time[i]->setFixedWidth(60);
        m_spin[i] = new UpDown;
        m_spin[i]->setObjectName(indexedName("UDDtmf", i));
        // The limits come from the setting and are in raw steps; applyTime() multiplies them by
        // the unit to compare them with typed milliseconds.
        m_spin[i]->setRange(s.low(), s.high());
        connect(m_spin[i], &UpDown::valueChanged, this, [this, i] { showTime(i); });
        // The text is applied before the focus moves on, so the next field is reached with this
        // one already rounded and within its limits.
        connect(m_time[i], &KeyFilterEdit::enterPressed, this, [this, i] {
            applyTime(i);
            moveFocusOn(m_time[i]);
        });
        connect(m_time[i], &KeyFilterEdit::focusLeft, this, [this, i] { applyTime(i); });

        auto *label = new QLabel(timeCaptions[i]);
        label->setObjectName(indexedName("lblDT", i));
        auto *field = new QHBoxLayout;
        field->setSpacing(0);
        field->addWidget(m_time[i]);
        field->addWidget(m_spin[i]);
        field->addStretch();
        if (i < 4) {
            grid->addWidget(label, i, 0);
            grid->addLayout(field, i, 1);
        } else {
            // Carried through but not shown.
            label->setParent(page);
            label->hide();
            m_time[i]->setParent(page);
            m_spin[i]->setParent(page);
            m_time[i]->hide();
            m_spin[i]->hide();
            // This row never joined the grid, so no other layout owns it and it has to be deleted
            // by hand. Deleting a layout leaves its widgets alive, and these now belong to the
            // page.
            delete field;
        }
    }

    // The lists in cboDT index order.
    const TextPair *listCaptions[ListCount] = {&Tr::DtmfDKeyAssignment,   &Tr::DtmfSignalling,
                                               &Tr::DtmfIntermediateCode, &Tr::DtmfGroupCode,
                                               &Tr::DtmfAutoResetTimer,   &Tr::DtmfAlertTranspond,
                                               &Tr::DtmfAutodialGroup};
    QLabel *listLabels[ListCount];
    for (int i = 0; i < ListCount; ++i) {
        m_settingLists[i] = new QComboBox;
        m_settingLists[i]->setObjectName(indexedName("cboDT", i));
        m_settingLists[i]->addItems(dtmf::settingEntries(kListSettings[size_t(i)], m_lang));
        listLabels[i] = new QLabel(listCaptions[i]->text(m_lang));
        listLabels[i]->setObjectName(indexedName("lblcboDT", i));
    }
    // List 4 goes above list 3, so screen order differs from index order here and the focus chain
    // below has to follow the screen.
    grid->addWidget(listLabels[4], 4, 0);
    grid->addWidget(m_settingLists[4], 4, 1);
    grid->addWidget(listLabels[3], 5, 0);
    grid->addWidget(m_settingLists[3], 5, 1);
    // These four lists are in no layout and need the page as parent to be owned by it. They keep
    // their values for store().
    for (int i : {0, 1, 2, 6}) {
        listLabels[i]->setParent(page);
        listLabels[i]->hide();
        m_settingLists[i]->setParent(page);
        m_settingLists[i]->hide();
    }

    const TextPair *codeCaptions[CodeCount] = {&Tr::DtmfIdCode, &Tr::DtmfTxStun,
                                               &Tr::DtmfCancelTxStun, &Tr::DtmfRxTxStun,
                                               &Tr::DtmfCancelRxTxStun};
    for (int i = 0; i < CodeCount; ++i) {
        m_code[i] = new KeyFilterEdit;
        m_code[i]->setObjectName(indexedName("txtDT2", i));
        m_code[i]->setCharFilter(keyFilter);
        m_code[i]->setMaxLength(dtmf::CodeKeysMax);
        m_code[i]->setFixedWidth(100);
        // The length check comes before the focus moves, as it may put the earlier text back.
        connect(m_code[i], &KeyFilterEdit::enterPressed, this, [this, i] {
            leaveCode(i);
            moveFocusOn(m_code[i]);
        });
        connect(m_code[i], &KeyFilterEdit::focusLeft, this, [this, i] { leaveCode(i); });
        auto *label = new QLabel(codeCaptions[i]->text(m_lang));
        label->setObjectName(indexedName("lbltxtDT2", i));
        grid->addWidget(label, i, 3);
        grid->addWidget(m_code[i], i, 4);
    }
    // The five codes fill rows 0-4 on the right, so this list takes row 5.
    grid->addWidget(listLabels[5], 5, 3);
    grid->addWidget(m_settingLists[5], 5, 4);
    grid->setRowStretch(6, 1);

    // Focus order: the left column, then the right one.
    QList<QWidget *> order;
    for (int i = 0; i < 4; ++i)
        order << m_time[i];
    order << m_settingLists[4] << m_settingLists[3];
    for (KeyFilterEdit *e : m_code)
        order << e;
    order << m_settingLists[5];
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only the visible lists need this; the edits handle Enter through their own enterPressed
    // connections.
    EnterMovesFocus::install(this, {m_settingLists[3], m_settingLists[4], m_settingLists[5]});
}

void frmDTMF::buildAutodialTab(QWidget *page)
{
    auto *editor = new KeyFilterEdit;
    editor->setObjectName("TxtDTMF");
    editor->setCharFilter(keyFilter);
    m_grid = new OverlayGrid(dtmf::AutodialCount, 2, editor);
    m_grid->setObjectName("GridDTMF");
    m_grid->setHorizontalHeaderLabels(
        {LoadText(TextId::Num, m_lang), Tr::DtmfAutodialList.text(m_lang)});
    QStringList numbers;
    for (int n = 1; n <= dtmf::AutodialCount; ++n)
        numbers << QString::number(n);
    m_grid->setRowCaptions(numbers);
    m_grid->maxLength = [](int) { return dtmf::AutodialKeysMax; };
    // The number column takes no keys, so typing opens an edit only in the column with the dial
    // strings.
    m_grid->openFilter = [](int column, QChar c) { return column == 1 ? keyFilter(c) : QChar(); };
    m_grid->enterMove = [this] { m_grid->moveDown(false); };
    const int width = 280;
    m_grid->setFixedWidth(width + 2 * m_grid->frameWidth());
    // A quarter and three quarters of 280 give 70 and 210, which fill the width set above exactly.
    m_grid->setColumnWidth(0, width / 4);
    m_grid->setColumnWidth(1, width * 3 / 4);
    // Room for the header and each entry, so that the list needs no scrolling.
    m_grid->setFixedHeight(m_grid->horizontalHeader()->sizeHint().height() +
                           dtmf::AutodialCount * m_grid->rowHeight(0) + 2 * m_grid->frameWidth());
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addStretch();
}

// Reads the whole block into the controls, hidden ones included; a control left out here would be
// stored with its initial value.
void frmDTMF::load()
{
    for (int i = 0; i < TimeCount; ++i) {
        m_spin[i]->setValue(readSetting(m_image, kTimeSettings[i]));
        // Fills the text even if the spin control already had this value and so signals no change.
        showTime(i);
    }
    for (int i = 0; i < ListCount; ++i)
        m_settingLists[i]->setCurrentIndex(readSetting(m_image, kListSettings[i]));
    for (int i = 0; i < CodeCount; ++i) {
        m_code[i]->setText(dtmf::readKeys(m_image, dtmf::codeField(kCodes[i])));
        // The text that leaveCode() falls back on when the code is left too short.
        m_code[i]->setRememberedText(m_code[i]->text());
    }
    // Entry k counts from 0 and stands in the row captioned k + 1.
    for (int k = 0; k < dtmf::AutodialCount; ++k)
        m_grid->setCellText(k, 1, dtmf::readKeys(m_image, dtmf::autodialField(k)));
}

// Steps times unit: with a unit of 10 ms, 8 steps show as "80".
void frmDTMF::showTime(int i)
{
    m_time[i]->setText(QString::number(m_spin[i]->value() * unitMs(kTimeSettings[i])));
}

// The typed milliseconds are bounded first and then divided down to whole steps. With a unit of 10
// ms and limits of 5-15 steps, 57 becomes 5 steps and shows as "50", while 999 becomes 150. Empty
// text reads as 0 and so ends at the lower limit.
void frmDTMF::applyTime(int i)
{
    const int unit = unitMs(kTimeSettings[i]);
    const int typed = m_time[i]->text().toInt();
    const int ms = qBound(m_spin[i]->minimum() * unit, typed, m_spin[i]->maximum() * unit);
    m_spin[i]->setValue(ms / unit);
    // Rewrites the text even when the steps did not change, because what was typed may not be a
    // whole step.
    showTime(i);
}

// A code shorter than its field's minimum is replaced by the remembered text. An empty one is kept
// only where that minimum is 0.
void frmDTMF::leaveCode(int i)
{
    if (m_code[i]->text().size() < dtmf::codeField(kCodes[i]).minLength)
        m_code[i]->setText(m_code[i]->rememberedText());
}

void frmDTMF::store()
{
    // The order of the block: times, options, codes, autodial list.
    for (int i = 0; i < TimeCount; ++i)
        writeSetting(m_image, kTimeSettings[i], m_spin[i]->value());
    // This order differs from that of the lists, so each setting's list is looked up:
    // AutodialGroup is written second but sits in list 6. Every setting named here must also be in
    // kListSettings, or the index would run past the last list.
    for (Setting s :
         {Setting::DKey, Setting::AutodialGroup, Setting::Signalling, Setting::IntermediateCode,
          Setting::GroupCode, Setting::AutoResetTimer, Setting::AlertTranspond}) {
        const int i =
            int(std::find(kListSettings.begin(), kListSettings.end(), s) - kListSettings.begin());
        writeSetting(m_image, s, m_settingLists[i]->currentIndex());
    }
    for (int i = 0; i < CodeCount; ++i)
        dtmf::writeKeys(m_image, dtmf::codeField(kCodes[i]), m_code[i]->text());
    for (int k = 0; k < dtmf::AutodialCount; ++k)
        dtmf::writeKeys(m_image, dtmf::autodialField(k), m_grid->cellText(k, 1));
}

void frmDTMF::onOk()
{
    // An edit still open (OK reached by its shortcut) is finished first.
    if (m_grid->isEditing())
        m_grid->closeEditor();
    // OK by shortcut can leave the focus in a field, whose text is then not applied yet. Times and
    // codes are therefore all settled here before store() reads them.
    for (int i = 0; i < TimeCount; ++i)
        applyTime(i);
    for (int i = 0; i < CodeCount; ++i)
        leaveCode(i);
    store();
    accept();
}

} // namespace zr
