/*
 * Runs a table whose cells are edited in one shared text box that is moved over the current cell.
 * A printable key, a left click or Enter can open it through openEditor(), and closeEditor()
 * writes its text back, whether Enter, a loss of focus or (with escapeCloses) Esc ended the edit.
 * m_editing tells whether the box is in use. The text goes to whichever cell is current on
 * closing, so the current cell must not change before closeEditor() has run.
 */
#include "widgets/overlaygrid.h"

#include "widgets/keyfilteredit.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace zr {

OverlayGrid::OverlayGrid(int rows, int columns, KeyFilterEdit *editor, QWidget *parent)
    : AccessibleTableWidget(rows, columns, parent), m_editor(editor)
{
    // Qt's own item editors stay off, or they would compete with the overlaid box.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            setItem(r, c, item);
        }
    }
    // As a child of the viewport the box shares the coordinates of visualItemRect(), which
    // placeEditor() passes on unchanged.
    m_editor->setParent(viewport());
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->hide();
    connect(m_editor, &KeyFilterEdit::enterPressed, this, [this] {
        // Closing comes first: enterMove may change the current cell, and the text belongs to the
        // old one.
        closeEditor();
        if (enterMove)
            enterMove();
    });
    connect(m_editor, &KeyFilterEdit::escapePressed, this, [this] {
        if (escapeCloses)
            cancelEditor();
    });
    connect(m_editor, &KeyFilterEdit::focusLeft, this, [this] {
        if (m_editing)
            closeEditor();
    });
    if (columns > 1 && rows > 0)
        setCurrentCell(0, 1);
}

QString OverlayGrid::cellText(int row, int column) const
{
    return item(row, column)->text();
}

void OverlayGrid::setCellText(int row, int column, const QString &text)
{
    item(row, column)->setText(text);
}

void OverlayGrid::setRowCaptions(const QStringList &captions)
{
    for (int r = 0; r < rowCount() && r < captions.size(); ++r)
        setCellText(r, 0, captions[r]);
}

void OverlayGrid::openEditor(const QString &typed)
{
    // Captions in column 0 are not editable, and without a current cell there is nothing to cover.
    if (currentRow() < 0 || currentColumn() < 1)
        return;
    const QString text = cellText(currentRow(), currentColumn());
    m_editing = true;
    m_editor->setMaxLength(maxLength ? maxLength(currentColumn()) : 32767);
    placeEditor();
    m_editor->setText(text);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    // The focus-in remembered the cell's text; a typed key replaces it.
    m_editor->setRememberedText(text);
    if (typed.isEmpty()) {
        m_editor->selectAll();
    } else {
        m_editor->setText(typed);
        m_editor->setCursorPosition(int(typed.size()));
    }
}

void OverlayGrid::closeEditor()
{
    if (!m_editing)
        return;
    // Cleared before the focus moves: setFocus() below takes the focus from the box, and the
    // focusLeft handler would otherwise close a second time.
    m_editing = false;
    const int column = currentColumn();
    const QString text = m_editor->text();
    setCellText(currentRow(), column, commitFix ? commitFix(column, text) : text);
    setFocus(Qt::OtherFocusReason);
    m_editor->hide();
}

void OverlayGrid::cancelEditor()
{
    m_editor->setText(m_editor->rememberedText());
    closeEditor();
}

void OverlayGrid::moveDown(bool wrap)
{
    // With no current cell the column becomes 1 and the search starts at row 0. With rows 0 to 3,
    // only row 3 hidden and row 2 current, nothing is found below, so the cell stays or, with
    // wrap, goes to row 0.
    const int column = qMax(1, currentColumn());
    for (int r = currentRow() + 1; r < rowCount(); ++r) {
        if (!isRowHidden(r)) {
            setCurrentCell(r, column);
            return;
        }
    }
    if (!wrap)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        if (!isRowHidden(r)) {
            setCurrentCell(r, column);
            return;
        }
    }
}

void OverlayGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (enterOnGridOpens)
            openEditor();
        else if (enterMove)
            enterMove();
        event->accept();
        return;
    }
    const QString text = event->text();
    // A printable key is consumed even when the filter refuses it or none is set, so the table's
    // own search by typing does not get it.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        const QChar c = openFilter ? openFilter(currentColumn(), text.at(0)) : QChar();
        if (!c.isNull())
            openEditor(QString(c));
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void OverlayGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() < 1) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        openEditor();
}

void OverlayGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Leaves the caption column at once; setCurrentCell() comes back here with column 1, and that
    // call reaches the base class.
    if (current.isValid() && current.column() < 1 && columnCount() > 1) {
        setCurrentCell(current.row(), 1);
        return;
    }
    AccessibleTableWidget::currentChanged(current, previous);
}

void OverlayGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    if (m_editing)
        placeEditor();
}

void OverlayGrid::placeEditor()
{
    if (QTableWidgetItem *it = currentItem())
        m_editor->setGeometry(visualItemRect(it));
}

} // namespace zr
