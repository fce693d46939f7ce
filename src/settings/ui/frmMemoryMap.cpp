/*
 * Shows the image as a table of hex bytes and lets them be edited in place on a copy held by the
 * model. A single line edit is laid over the current cell, and closing it puts either the typed or
 * the earlier text into the model. Events arrive through eventFilter, which passes them to the
 * handler for the table, the cell editor or the address box. Moving the current cell updates the
 * address box, and applying a new address moves the current cell and opens the editor there. The
 * image itself is written in store, after any open edit is accepted.
 */
#include "settings/ui/frmMemoryMap.h"

#include "settings/memorymap.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"
#include "widgets/fieldinput.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zr {

namespace {

// In pixels; the row header, the address box and the value label take their widths from it too.
constexpr int CellWidth = 30;
constexpr int VisibleRows = 16;

bool isEnter(const QKeyEvent *event)
{
    // Qt gives the main Return key and the keypad Enter different codes, so both are tested.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The hex digit a key types, upper case, or "" for any other key.
QString hexDigitOf(const QKeyEvent *event)
{
    // A digit letter pressed with Ctrl or Alt is a shortcut, not typing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    // Raised to upper case because the validators accept only "A" to "F". The size test also
    // guards t[0], since keys such as the arrows type no text.
    const QString t = event->text().toUpper();
    if (t.size() == 1 && hexDigitValue(t[0]) >= 0)
        return t;
    return QString();
}

} // namespace

// The table's cells: one byte per cell, shown as two hex digits. It starts as
// a copy of the image and takes the accepted edits; OK copies it back.
class MemoryMapModel : public QAbstractTableModel
{
public:
    MemoryMapModel(const QByteArray &bytes, QObject *parent)
        : QAbstractTableModel(parent), m_bytes(bytes)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : MemoryMap::Rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : MemoryMap::Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The quint8 cast keeps bytes from 0x80 up positive where char is signed.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return MemoryMap::cellText(quint8(m_bytes[address(index)]));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Before the first edit m_editRow and m_editColumn are -1, which makes an invalid index;
        // it is refused here before an address is worked out from it.
        if (role != Qt::EditRole || !index.isValid())
            return false;
        m_bytes[address(index)] = char(MemoryMap::cellByte(value.toString()));
        emit dataChanged(index, index, {Qt::DisplayRole});
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole)
            return orientation == Qt::Horizontal ? MemoryMap::columnLabel(section)
                                                 : MemoryMap::rowLabel(section);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    static int address(const QModelIndex &index)
    {
        // Cells run row by row: with 16 columns, row 2, column 3 is byte 2 x 16 + 3 = 35, or 0x23.
        return index.row() * MemoryMap::Columns + index.column();
    }

    // Must hold Rows x Columns bytes, as data() and setData() index it without testing its size.
    QByteArray m_bytes;
};

frmMemoryMap::frmMemoryMap(MemoryImage &image, Language lang, QWidget *parent)
    : QDialog(parent), m_image(image)
{
    initDialog(this, QStringLiteral("frmMemoryMap"), Tr::MemoryMapWindow.text(lang),
               FixedDialogFlags);

    m_model = new MemoryMapModel(image.bytes(), this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("msgMemory"));
    // The view's own cell editing is off because m_editor does that work; otherwise a second
    // editor could open on the same cell.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setCornerButtonEnabled(false);
    QHeaderView *columns = m_table->horizontalHeader();
    QHeaderView *rows = m_table->verticalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum first: the default size is never set below the minimum,
    // and the minimum the style works out for a large font (Windows') is
    // wider than a cell.
    columns->setMinimumSectionSize(CellWidth);
    columns->setDefaultSectionSize(CellWidth);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setFixedWidth(2 * CellWidth);

    const int rowHeight = rows->defaultSectionSize();
    // Across, 2 x 30 for the row header and 16 x 30 for the cells make 540 pixels, plus scroll bar
    // and frame; down, the column header and 16 rows fit.
    m_table->setFixedSize(
        2 * CellWidth + MemoryMap::Columns * CellWidth +
            m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth(),
        columns->sizeHint().height() + VisibleRows * rowHeight + 2 * m_table->frameWidth());

    // A child of the viewport, so the rectangles from visualRect(), which are in viewport
    // coordinates, place it without conversion.
    m_editor = new QLineEdit(m_table->viewport());
    m_editor->setObjectName(QStringLiteral("txtMemory"));
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFrame(false);
    QPalette editing = m_editor->palette();
    editing.setColor(QPalette::Base, QColor(0xFF, 0xFA, 0xD2)); // marks the cell being edited
    m_editor->setPalette(editing);
    m_editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-F]{0,2}")), m_editor));
    m_editor->hide();

    auto *addressLabel = new QLabel(Tr::MemoryMapAddress.text(lang), this);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("TxtAddr"));
    m_address->setMaxLength(4);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setFixedWidth(4 * CellWidth / 2 + 20);
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-F]{0,4}")), m_address));
    auto *equals = new QLabel(Tr::MemoryMapEquals.text(lang), this);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("LblValue"));
    m_value->setMinimumWidth(3 * CellWidth / 2);

    const OkCancelButtons buttons =
        makeOkCancelButtons(this, lang,
                            {.enter = EnterButton::Neither,
                             .okText = Tr::MemoryMapOk.text(lang),
                             .cancelText = Tr::MemoryMapCancel.text(lang)});

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addressLabel);
    bottom->addWidget(m_address);
    bottom->addWidget(equals);
    bottom->addWidget(m_value);
    bottom->addStretch();
    bottom->addWidget(buttons.ok);
    bottom->addWidget(buttons.cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The selection model exists only once setModel() has run, and a later setModel() would
    // replace it and lose this connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_address->setText(MemoryMap::addressText(current.row() * MemoryMap::Columns +
                                                              current.column()));
            });
    connect(m_editor, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_value->setText(MemoryMap::decimalText(text)); });
    storeOnOk(buttons, this, [this] { store(); });

    attachOverlayEditor(m_table, m_editor, this, [this] { cancelEdit(); });
    m_address->installEventFilter(this);

    // Done after the connections, so that making the first cell current also fills the address
    // box.
    setCurrentCell(0, 0);
    m_table->setFocus();
    nameControlsByLabels(this, lang);
}

void frmMemoryMap::setCurrentCell(int row, int column)
{
    m_table->setCurrentIndex(m_model->index(row, column));
}

void frmMemoryMap::startEdit(const QString &firstDigit)
{
    // An edit still open is accepted first, because the fields that remember its cell and opening
    // text are overwritten below.
    acceptEdit();
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    // The cell is remembered because the current cell can move while the edit is open: a click on
    // another cell changes it before the edit is accepted.
    m_editRow = current.row();
    m_editColumn = current.column();
    m_openingText = current.data().toString();
    if (firstDigit.isEmpty())
        showEditorOver(m_editor, m_table->visualRect(current), m_openingText);
    else
        showEditorOver(m_editor, m_table->visualRect(current), firstDigit, 1);
}

void frmMemoryMap::acceptEdit()
{
    closeEditorOnce(m_editor, m_closingEdit, [this] {
        m_model->setData(m_model->index(m_editRow, m_editColumn),
                         MemoryMap::acceptedCellText(m_editor->text()), Qt::EditRole);
    });
}

void frmMemoryMap::cancelEdit()
{
    // Typing changes only the editor, not the model, so the cell simply gets back the text it had
    // when the edit began.
    closeEditorOnce(m_editor, m_closingEdit, [this] {
        m_model->setData(m_model->index(m_editRow, m_editColumn), m_openingText, Qt::EditRole);
    });
}

bool frmMemoryMap::tableKey(QKeyEvent *event)
{
    // The keypad's separator key starts an edit like Enter.
    const bool keypadSeparator = (event->modifiers() & Qt::KeypadModifier) &&
                                 (event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period);
    if (isEnter(event) || keypadSeparator) {
        startEdit();
        return true;
    }
    const QString digit = hexDigitOf(event);
    if (!digit.isEmpty()) {
        startEdit(digit);
        return true;
    }
    // Other keys, such as the arrows, go on to the table, which moves the current cell itself.
    return false;
}

bool frmMemoryMap::editorKey(QKeyEvent *event)
{
    const auto enter = [this](Qt::KeyboardModifiers) {
        // The edit is accepted before the current cell moves on. The next cell becomes current but
        // is not opened; typing a digit there starts its edit.
        acceptEdit();
        m_table->setFocus();
        const MemoryMap::Cell next = MemoryMap::cellAfterEnter(
            {m_table->currentIndex().row(), m_table->currentIndex().column()});
        setCurrentCell(next.row, next.column);
    };
    const auto escape = [this] {
        cancelEdit();
        m_table->setFocus();
        return true;
    };
    const auto character = [this](const QKeyEvent *key) {
        const QString digit = hexDigitOf(key);
        // With two digits present, another is taken only if it replaces selected text: "4F" fully
        // selected becomes "A" when "a" is typed.
        if (!digit.isEmpty() && (m_editor->text().size() < 2 || m_editor->hasSelectedText()))
            m_editor->insert(digit);
        return true;
    };
    return handleEditorKey(event, {.enter = enter, .escape = escape, .typed = character});
}

bool frmMemoryMap::addressKey(QKeyEvent *event)
{
    const auto escape = [this] {
        m_address->setText(m_addressOnFocus);
        m_address->selectAll();
        return true;
    };
    const auto character = [this](const QKeyEvent *key) {
        const QString digit = hexDigitOf(key);
        // No length test is needed here, since the field itself is limited to four characters.
        if (!digit.isEmpty())
            m_address->insert(digit);
        return true;
    };
    return handleEditorKey(event, {.enter = [this](Qt::KeyboardModifiers) { applyAddress(); },
                                   .escape = escape,
                                   .typed = character});
}

void frmMemoryMap::applyAddress()
{
    const QString text = MemoryMap::appliedAddressText(m_address->text());
    m_address->setText(text);
    // Leaving the box with its address unchanged neither moves the current cell nor opens an edit.
    if (text == m_addressOnFocus)
        return;
    // Updated before the moves below, so that if opening the editor takes the focus from the box
    // and calls this again, the unchanged text ends that call.
    m_addressOnFocus = text;
    // The text is read as hexadecimal: "0123" is 291, which in rows of 16 is row 18, column 3.
    const MemoryMap::Cell cell = MemoryMap::cellOf(text.toInt(nullptr, 16));
    setCurrentCell(cell.row, cell.column);
    // Scrolled before the edit starts, because the editor is placed at the cell's position in the
    // view at that moment.
    m_table->scrollTo(m_model->index(cell.row, cell.column), QAbstractItemView::PositionAtTop);
    startEdit();
}

bool frmMemoryMap::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_table && type == QEvent::KeyPress)
        return tableKey(static_cast<QKeyEvent *>(event));
    // Mouse events go to the viewport, not to the table. The press has already made the clicked
    // cell current, so the release can open it; false lets the table handle the release too.
    if (watched == m_table->viewport() && type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            startEdit();
        return false;
    }
    if (watched == m_editor) {
        if (type == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent *>(event));
        // Clicking elsewhere in the dialog accepts the edit, while a focus loss that fails this
        // test leaves it open.
        if (type == QEvent::FocusOut && focusMovesWithinWindow(event))
            acceptEdit();
        return false;
    }
    if (watched == m_address) {
        if (type == QEvent::KeyPress)
            return addressKey(static_cast<QKeyEvent *>(event));
        handleFieldFocus(m_address, event, &m_addressOnFocus, FocusLeave::WithinWindow,
                         [this] { applyAddress(); });
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMemoryMap::store()
{
    // Digits still in the editor are not in the model yet, so they must be accepted before the
    // whole copy is written from address 0.
    acceptEdit();
    m_image.write(0, m_model->bytes());
}

} // namespace zr
