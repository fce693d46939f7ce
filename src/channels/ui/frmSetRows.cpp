/*
 * Builds a dialog that asks for a column and a value, showing one of two editors at a time: a line
 * edit for the frequencies and the name, a combo box for other columns. showEditorFor() swaps and
 * fills them, first with the caller's value and then with an empty one whenever the column
 * changes. eventFilter() holds typing to the character rules of the current column. The caller
 * reads column() and value() afterwards; nothing is written to a grid here.
 */
#include "channels/ui/frmSetRows.h"

#include "channels/cellrules.h"
#include "image/codecs.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace zr {

namespace {

bool isTextColumn(int column)
{
    return column == ColRxFreq || column == ColTxFreq || column == ColName;
}

bool isToneColumn(int column)
{
    return column == ColDecode || column == ColEncode;
}

/// What a window's frame takes of its title line besides the title: the
/// icon and the buttons.
constexpr int TitleBarRoom = 160;

} // namespace

// `toneList` is kept by reference and read again whenever a tone column is chosen, so the caller's
// list must outlive the dialog.
frmSetRows::frmSetRows(const QList<Choice> &columns, int column, const QString &value, int rowCount,
                       const QStringList &toneList, Language lang, QWidget *parent)
    : QDialog(parent), m_lang(lang), m_toneList(toneList)
{
    setObjectName(QStringLiteral("frmSetRows"));
    setWindowTitle(Tr::SetRowsTitle.text(lang));
    auto *count = new QLabel(Tr::SetRowsCount.text(lang, rowCount), this);
    count->setObjectName(QStringLiteral("lblRows"));

    m_columns = new QComboBox(this);
    m_columns->setObjectName(QStringLiteral("cboColumn"));
    for (const Choice &c : columns)
        m_columns->addItem(c.header, c.column);

    m_valueText = new QLineEdit(this);
    m_valueText->setObjectName(QStringLiteral("txtValue"));
    // Composed text and the context menu's Paste do not arrive as key presses, so they would get
    // past the character rules in eventFilter(). The tone box's line edit is set up the same way.
    m_valueText->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_valueText->setContextMenuPolicy(Qt::NoContextMenu);
    m_valueText->installEventFilter(this);
    m_valueList = new QComboBox(this);
    m_valueList->setObjectName(QStringLiteral("cboValue"));
    m_valueList->setMaxVisibleItems(16);
    auto *valueRow = new QHBoxLayout;
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->addWidget(m_valueText);
    valueRow->addWidget(m_valueList);

    auto *form = new QFormLayout;
    auto *columnLabel = new QLabel(Tr::SetRowsColumn.text(lang), this);
    columnLabel->setBuddy(m_columns);
    m_valueLabel = new QLabel(Tr::SetRowsValue.text(lang), this);
    form->addRow(columnLabel, m_columns);
    form->addRow(m_valueLabel, valueRow);

    const OkCancelButtons buttons = makeOkCancelButtons(this, lang, {.enter = EnterButton::Ok});
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(count);
    layout->addLayout(form);
    layout->addLayout(okCancelRow(buttons));

    // findData() gives -1 for a column that is not offered, and max() turns that into the first
    // entry. The next line therefore asks column() again instead of using the parameter.
    m_columns->setCurrentIndex(std::max(0, m_columns->findData(column)));
    showEditorFor(this->column(), value);
    connect(m_columns, &QComboBox::currentIndexChanged, this,
            [this] { showEditorFor(this->column(), QString()); });

    // As wide as its title, which the window's frame would cut otherwise
    // (the frame's font is often bold; its buttons take room too).
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(
        std::max(sizeHint().width(),
                 QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarRoom));
    nameControlsByLabels(this, m_lang);
}

int frmSetRows::column() const
{
    return m_columns->currentData().toInt();
}

QString frmSetRows::value() const
{
    // The text is returned as shown: "no tone" comes back as the word for it in the dialog's
    // language, and a name is neither trimmed nor padded.
    return isTextColumn(column()) ? m_valueText->text() : m_valueList->currentText();
}

void frmSetRows::showEditorFor(int column, const QString &value)
{
    const bool text = isTextColumn(column);
    m_valueText->setVisible(text);
    m_valueList->setVisible(!text);
    m_valueLabel->setBuddy(text ? static_cast<QWidget *>(m_valueText) : m_valueList);
    if (text) {
        m_valueText->setMaxLength(column == ColName ? NameTextLength : FrequencyTextLength);
        // The length limit has to be set first, because setText() cuts to it. Blanks around a name
        // would use up that limit, so they are dropped.
        m_valueText->setText(column == ColName ? value.trimmed() : value);
        m_valueText->selectAll();
        return;
    }
    m_valueList->clear();
    if (isToneColumn(column)) {
        m_valueList->setEditable(true);
        m_valueList->setInsertPolicy(QComboBox::NoInsert);
        m_valueList->setCompleter(nullptr);
        m_valueList->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_valueList->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        // Making the box non-editable deletes its line edit, so the new one needs this setup
        // again. Between two tone columns the same line edit stays, and a filter installed twice
        // still runs once.
        m_valueList->lineEdit()->installEventFilter(this);
        m_valueList->addItems(m_toneList);
        m_valueList->setItemText(0, NoToneWord(m_lang));
        // Selecting an entry rewrites the edit text, so setEditText() must come after it. A tone
        // that is not in the list gives index -1 and is still shown as typed text.
        m_valueList->setCurrentIndex(int(m_toneList.indexOf(value)));
        m_valueList->setEditText(value.isEmpty() ? NoToneWord(m_lang) : value);
        return;
    }
    m_valueList->setEditable(false);
    m_valueList->addItems(optionList(column, false, m_lang));
    m_valueList->setCurrentIndex(std::max(0, m_valueList->findText(value, Qt::MatchExactly)));
}

bool frmSetRows::eventFilter(QObject *watched, QEvent *event)
{
    const bool toneEdit = m_valueList->isEditable() && watched == m_valueList->lineEdit();
    if (event->type() != QEvent::KeyPress || (watched != m_valueText && !toneEdit))
        return QDialog::eventFilter(watched, event);
    // The keys the cell's own editor takes, no others.
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    // Keys without a printable character, such as Backspace or the arrows, go on to the editor.
    // Paste is swallowed, since it would insert text unchecked.
    if (typed.size() != 1 || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F)
        return key->matches(QKeySequence::Paste);
    auto *edit = static_cast<QLineEdit *>(watched);
    QString remaining = edit->text();
    // The typed character will replace the selection, so the tone rule must judge the text without
    // it: "123.0" with "3.0" selected leaves "12".
    if (edit->hasSelectedText())
        remaining.remove(edit->selectionStart(), edit->selectedText().size());
    std::optional<QChar> taken;
    if (toneEdit)
        taken = acceptToneChar(remaining, typed.at(0));
    else if (column() == ColName)
        taken = acceptNameChar(typed.at(0));
    else if (acceptFrequencyChar(typed.at(0)))
        taken = typed.at(0);
    // A rule may answer with another character, which is inserted here while the key itself is
    // swallowed. An unchanged one is left to the line edit, and a refused one is dropped.
    if (taken && *taken != typed.at(0))
        edit->insert(QString(*taken));
    return !taken || *taken != typed.at(0);
}

} // namespace zr
