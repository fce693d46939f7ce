/*
 * Edits the broadcast receiver's frequencies, band and step in widgets, so the image changes only
 * when store() runs. The grid's own editing is off; one line edit, laid over the current cell,
 * takes the typing. Keys and clicks pass through eventFilter() to gridKey(), editorKey() or
 * OpenCellEditor(), and commitEditor() puts the finished entry back into the row it was opened on.
 * m_band has to follow the band list, because each commit interprets the entry with it.
 */
#include "settings/ui/frmRadio.h"

#include "settings/broadcastradio.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/fieldinput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zr {

namespace {

// Sizes of the grid in pixels: 800 twips for the label column, and the data
// column 1110 twips narrower than the grid.
constexpr int LabelColumnWidth = 53;
constexpr int GridWidth = 250;
// 250 - 74 = 176 pixels. With the 53 of the label column that makes 229, which has to stay within
// the grid's 250 because the horizontal scroll bar is switched off.
constexpr int DataColumnWidth = GridWidth - 74;

// Paints the grid's corner cell like a header section with a text, which the
// table's own corner button does not do.
class CornerText : public QObject
{
public:
    // The corner button is the parent, so Qt deletes this filter together with it and no pointer
    // needs to be kept.
    CornerText(QAbstractButton *corner, const QString &text) : QObject(corner), m_text(text)
    {
        corner->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        QStyleOptionHeader opt;
        opt.initFrom(button);
        opt.rect = button->rect();
        opt.text = m_text;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(button);
        button->style()->drawControl(QStyle::CE_Header, &opt, &painter, button);
        // Stops the button's own painting, which would otherwise cover the text just drawn.
        return true;
    }

private:
    QString m_text;
};

// Keys such as the arrows carry no text, so the size is tested before the first character is read.
// QChar::isDigit() also accepts digits of other scripts, for example U+0663; the limit of 0x80
// leaves just 0-9.
bool isDigitKey(const QKeyEvent *event)
{
    return event->text().size() == 1 && event->text()[0].isDigit() &&
           event->text()[0].unicode() < 0x80;
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

frmRadio::frmRadio(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmRadio"), Tr::RadioWindow.text(lang), FixedDialogFlags);

    auto *channels = new QGroupBox(Tr::RadioChannels.text(lang), this);
    m_grid = new QTableWidget(BroadcastRadio::FrequencyCount, 1, channels);
    m_grid->setObjectName(QStringLiteral("MSRadioGrid"));
    m_grid->setHorizontalHeaderLabels({LoadText(TextId::Frequency, lang) + Tr::MhzUnit.text(lang)});
    QStringList rowLabels{LoadText(TextId::Vfo, lang)};
    // Row k carries the label k - 1: row 1 is channel 0 and row 10 is channel 9.
    for (int c = 0; c <= BroadcastRadio::LastChannel; ++c)
        rowLabels << QString::number(c);
    m_grid->setVerticalHeaderLabels(rowLabels);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setFixedWidth(LabelColumnWidth);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setColumnWidth(0, DataColumnWidth);
    // Without this a double click or a typed key would open the table's own cell editor beside the
    // overlay.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setTabKeyNavigation(false);
    // The table has no accessor for its corner button, so it is looked up by type.
    if (auto *corner = m_grid->findChild<QAbstractButton *>())
        new CornerText(corner, LoadText(TextId::Channel, lang));
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // Header, all rows and the frame at top and bottom are added up so that every row shows
    // without scrolling.
    m_grid->setFixedSize(GridWidth, m_grid->horizontalHeader()->sizeHint().height() +
                                        BroadcastRadio::FrequencyCount * rowHeight +
                                        2 * m_grid->frameWidth());

    // A child of the viewport, because visualItemRect() gives the cell's place in viewport
    // coordinates.
    m_editor = new QLineEdit(m_grid->viewport());
    m_editor->setObjectName(QStringLiteral("txtRadio"));
    m_editor->setFrame(false);
    QPalette editing = m_editor->palette();
    editing.setColor(QPalette::Base, QColor(0xFF, 0xFA, 0xD2)); // marks the cell being edited
    m_editor->setPalette(editing);
    m_editor->setAlignment(Qt::AlignCenter);
    // Also keeps other characters out of pasted text. It does not check that the entry is a
    // frequency: "1.2.3" passes and is left to commitEntry().
    m_editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_editor));
    m_editor->hide();

    auto *channelsLayout = new QVBoxLayout(channels);
    channelsLayout->addWidget(m_grid);

    auto *setup = new QGroupBox(Tr::RadioSetup.text(lang), this);
    auto *setupLayout = new QGridLayout(setup);
    auto *bandLabel = new QLabel(Tr::RadioBand.text(lang), setup);
    bandLabel->setObjectName(QStringLiteral("lblRadio(3)"));
    m_bandList = new QComboBox(setup);
    m_bandList->setObjectName(QStringLiteral("CboRadio(3)"));
    m_bandList->addItems(BroadcastRadio::bandTexts());
    auto *stepLabel = new QLabel(Tr::RadioStep.text(lang), setup);
    stepLabel->setObjectName(QStringLiteral("lblRadio(4)"));
    m_stepList = new QComboBox(setup);
    m_stepList->setObjectName(QStringLiteral("CboRadio(4)"));
    m_stepList->addItems(BroadcastRadio::stepTexts());
    setupLayout->addWidget(bandLabel, 0, 0);
    setupLayout->addWidget(m_bandList, 0, 1);
    setupLayout->addWidget(stepLabel, 1, 0);
    setupLayout->addWidget(m_stepList, 1, 1);

    const OkCancelButtons buttons = makeOkCancelButtons(
        this, lang, {.okName = QStringLiteral("CmdOK"), .cancelName = QStringLiteral("CmdCancel")});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(channels);
    layout->addWidget(setup);
    layout->addLayout(okCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the index is taken over. Texts already in the grid stay as they are, and the new band
    // counts from the next commit on.
    connect(m_bandList, &QComboBox::currentIndexChanged, this, [this](int i) { m_band = i; });
    storeOnOk(buttons, this, [this] { store(); });

    attachOverlayEditor(m_grid, m_editor, this, [this] { commitEditor(); });
    m_bandList->installEventFilter(this);
    m_stepList->installEventFilter(this);

    const BroadcastRadio::Settings settings = BroadcastRadio::readSettings(image);
    m_bandList->setCurrentIndex(settings.band);
    // Set directly, since currentIndexChanged is not emitted when the index is already current, as
    // with band 0 after addItems(). The loop below needs the right band to read the frequencies.
    m_band = settings.band;
    m_stepList->setCurrentIndex(settings.step);
    // Every row must get an item here, because store() uses the items without a null test.
    for (int k = 0; k < BroadcastRadio::FrequencyCount; ++k) {
        auto *item = new QTableWidgetItem(BroadcastRadio::ReadRadioFrequency(image, k, m_band));
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(k, 0, item);
    }
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
    nameControlsByLabels(this, lang);
}

void frmRadio::OpenCellEditor()
{
    QTableWidgetItem *item = m_grid->currentItem();
    if (!item)
        return;
    // The commit goes to this row, even if the current cell has moved on by then.
    m_editRow = item->row();
    m_openingText = item->text();
    showEditorOver(m_editor, m_grid->visualItemRect(item).adjusted(0, 0, -2, -1), m_openingText);
}

void frmRadio::commitEditor()
{
    // Hiding the focused editor can send it a FocusOut, which eventFilter() may answer with
    // another commitEditor(); m_committing is the flag kept across such nested calls.
    closeEditorOnce(m_editor, m_committing, [this] {
        const QString text = BroadcastRadio::commitEntry(m_editor->text(), m_band);
        // m_editRow is -1 until an editor was first opened; there is no item at that row, so
        // nothing is written.
        if (QTableWidgetItem *item = m_grid->item(m_editRow, 0))
            item->setText(text);
    });
}

// Stops at the last row instead of wrapping: with 11 rows, row 9 goes to 10 and row 10 stays.
void frmRadio::moveToNextRow()
{
    const int row = m_grid->currentRow();
    if (row + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(row + 1, 0);
}

bool frmRadio::gridKey(QKeyEvent *event)
{
    if (isEnter(event)) {
        moveToNextRow();
        return true;
    }
    if (isDigitKey(event)) {
        // Opens first, so that m_openingText keeps the cell's old text for Escape. The digit then
        // replaces the filled-in text: "9" typed on a cell with "101.7" leaves "9", with the
        // cursor behind it.
        OpenCellEditor();
        m_editor->setText(event->text());
        m_editor->setCursorPosition(1);
        return true;
    }
    return false;
}

bool frmRadio::editorKey(QKeyEvent *event)
{
    // The entry is committed before the row changes, and the grid gets the focus so that the next
    // digit reaches gridKey() and opens the following cell.
    const auto enter = [this](Qt::KeyboardModifiers) {
        commitEditor();
        m_grid->setFocus();
        moveToNextRow();
    };
    // The editor stays open; the restored text is selected, so the next character typed replaces
    // it.
    const auto escape = [this] {
        m_editor->setText(m_openingText);
        m_editor->selectAll();
        return true;
    };
    // Digits and the point go in; other characters are dropped; moving keys keep working.
    const auto character = [](const QKeyEvent *key) {
        return !(isDigitKey(key) || key->text() == QLatin1String("."));
    };
    return handleEditorKey(event, {.enter = enter, .escape = escape, .typed = character});
}

bool frmRadio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent *>(event));
    // Mouse events go to the viewport, not the table. By the release the press has already made
    // the clicked cell current, and returning false lets the table handle the release too.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            OpenCellEditor();
        return false;
    }
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && focusMovesWithinWindow(event))
            commitEditor();
        return false;
    }
    // Enter would otherwise reach the dialog and could press its default button; here it moves on
    // to the next control.
    if ((watched == m_bandList || watched == m_stepList) && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent *>(event))) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRadio::store()
{
    // An entry may still be open, and the loop below reads only the grid's texts.
    commitEditor();
    // Starts from the stored settings, so whatever the two lists do not set is written back as it
    // was read.
    BroadcastRadio::Settings settings = BroadcastRadio::readSettings(m_image);
    settings.band = m_bandList->currentIndex();
    settings.step = m_stepList->currentIndex();
    BroadcastRadio::writeSettings(m_image, settings);
    for (int k = 0; k < BroadcastRadio::FrequencyCount; ++k)
        BroadcastRadio::WriteRadioFrequency(m_image, k, m_grid->item(k, 0)->text());
}

} // namespace zr
