#include "channels/ui/frmSetRows.h"

#include "channels/cellrules.h"
#include "image/codecs.h"
#include "texts/textpairs.h"
#include "widgets/dialogbuttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

} // namespace

frmSetRows::frmSetRows(const QList<Choice> &columns, int column, const QString &value, int rowCount,
                       const QStringList &toneList, Language lang, QWidget *parent)
    : QDialog(parent), m_lang(lang), m_toneList(toneList)
{
    setObjectName(QStringLiteral("frmSetRows"));
    setWindowTitle(Tr::SetRowsTitle.text(lang));
    auto *count = new QLabel(Tr::SetRowsCount.text(lang).arg(rowCount), this);
    count->setObjectName(QStringLiteral("lblRows"));

    m_columns = new QComboBox(this);
    m_columns->setObjectName(QStringLiteral("cboColumn"));
    for (const Choice &c : columns)
        m_columns->addItem(c.header, c.column);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtValue"));
    m_text->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    m_text->installEventFilter(this);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cboValue"));
    m_list->setMaxVisibleItems(16);
    auto *valueRow = new QHBoxLayout;
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->addWidget(m_text);
    valueRow->addWidget(m_list);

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

    m_columns->setCurrentIndex(std::max(0, m_columns->findData(column)));
    showEditorFor(this->column(), value);
    connect(m_columns, &QComboBox::currentIndexChanged, this,
            [this] { showEditorFor(this->column(), QString()); });
}

int frmSetRows::column() const
{
    return m_columns->currentData().toInt();
}

QString frmSetRows::value() const
{
    return isTextColumn(column()) ? m_text->text() : m_list->currentText();
}

void frmSetRows::showEditorFor(int column, const QString &value)
{
    const bool text = isTextColumn(column);
    m_text->setVisible(text);
    m_list->setVisible(!text);
    m_valueLabel->setBuddy(text ? static_cast<QWidget *>(m_text) : m_list);
    if (text) {
        m_text->setMaxLength(column == ColName ? NameTextLength : FrequencyTextLength);
        m_text->setText(column == ColName ? value.trimmed() : value);
        m_text->selectAll();
        return;
    }
    m_list->clear();
    if (isToneColumn(column)) {
        m_list->setEditable(true);
        m_list->setInsertPolicy(QComboBox::NoInsert);
        m_list->setCompleter(nullptr);
        m_list->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_list->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        m_list->lineEdit()->installEventFilter(this);
        m_list->addItems(m_toneList);
        m_list->setItemText(0, NoToneWord(m_lang));
        m_list->setCurrentIndex(int(m_toneList.indexOf(value)));
        m_list->setEditText(value.isEmpty() ? NoToneWord(m_lang) : value);
        return;
    }
    m_list->setEditable(false);
    m_list->addItems(optionList(column, false, m_lang));
    m_list->setCurrentIndex(std::max(0, m_list->findText(value, Qt::MatchExactly)));
}

bool frmSetRows::eventFilter(QObject *watched, QEvent *event)
{
    const bool toneEdit = m_list->isEditable() && watched == m_list->lineEdit();
    if (event->type() != QEvent::KeyPress || (watched != m_text && !toneEdit))
        return QDialog::eventFilter(watched, event);
    // The keys the cell's own editor takes, no others.
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    if (typed.size() != 1 || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F)
        return key->matches(QKeySequence::Paste);
    auto *edit = static_cast<QLineEdit *>(watched);
    QString remaining = edit->text();
    if (edit->hasSelectedText())
        remaining.remove(edit->selectionStart(), edit->selectedText().size());
    std::optional<QChar> taken;
    if (toneEdit)
        taken = acceptToneChar(remaining, typed.at(0));
    else if (column() == ColName)
        taken = acceptNameChar(typed.at(0));
    else if (acceptFrequencyChar(typed.at(0)))
        taken = typed.at(0);
    if (taken && *taken != typed.at(0))
        edit->insert(QString(*taken));
    return !taken || *taken != typed.at(0);
}

} // namespace zr
