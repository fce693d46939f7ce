// The find bar of the channel and VFO windows: Ctrl+F opens it, Enter and
// F3 find the next row holding a frequency or a name, Shift+F3 the previous.

#include "channels/ui/cellgridwindow.h"
#include "channels/ui/gridkeys.h"
#include "texts/textpairs.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zr {

// The constructor calls this before any grid exists, so the three actions join only the window
// here; addGrid later copies them into the grids. The bar starts hidden and is shown by ShowFind.
void CellGridWindow::buildFindBar()
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("FindBar"));
    auto *layout = new QHBoxLayout(m_findBar);
    layout->setContentsMargins(4, 2, 4, 2);
    m_findLabel = new QLabel(m_findBar);
    m_findText = new QLineEdit(m_findBar);
    m_findText->setObjectName(QStringLiteral("txtFind"));
    m_findText->setMaxLength(16);
    m_findText->setClearButtonEnabled(true);
    m_findLabel->setBuddy(m_findText);
    m_findNote = new QLabel(m_findBar);
    m_findNote->setObjectName(QStringLiteral("lblFindNote"));
    layout->addWidget(m_findLabel);
    layout->addWidget(m_findText, 1);
    layout->addWidget(m_findNote, 2);
    // Key presses in the box reach findKey through the window's eventFilter.
    m_findText->installEventFilter(this);
    connect(m_findText, &QLineEdit::textEdited, m_findNote, &QLabel::clear);
    m_findBar->hide();

    addWindowAction(QStringLiteral("actFind"), gridShortcuts("actFind"), [this] { ShowFind(); });
    addWindowAction(QStringLiteral("actFindNext"), gridShortcuts("actFindNext"),
                    [this] { FindNext(true); });
    addWindowAction(QStringLiteral("actFindPrevious"), gridShortcuts("actFindPrevious"),
                    [this] { FindNext(false); });
}

void CellGridWindow::relabelFind()
{
    m_findLabel->setText(Tr::FindLabel.text(m_lang));
    const std::pair<const char *, const TextPair *> captions[] = {
        {"actFind", &Tr::FindCaption},
        {"actFindNext", &Tr::FindNextCaption},
        {"actFindPrevious", &Tr::FindPreviousCaption}};
    // The actions are found by object name, so these names must stay equal to those given in
    // buildFindBar; a name that is not found is skipped.
    for (const auto &[name, caption] : captions) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setText(caption->text(m_lang));
    }
    m_findNote->clear();
}

void CellGridWindow::ShowFind()
{
    commitEditors();
    m_findBar->show();
    m_findText->setFocus(Qt::ShortcutFocusReason);
    m_findText->selectAll();
}

bool CellGridWindow::findKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FindNext(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        // Escape also hands the focus back to the grid that had the cursor last, so that keys work
        // on the cells again.
        m_findBar->hide();
        grid(m_lastGrid)->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

bool CellGridWindow::FindNext(bool forward)
{
    if (m_findText->text().trimmed().isEmpty()) {
        ShowFind();
        return false;
    }
    // Stores the text of an open cell editor first, so that the search reads the cells as the user
    // sees them.
    commitEditors();
    const FindQuery query = findQuery(m_findText->text(), m_image.bandLimits());

    // Every row of every grid, in order; the search starts after the row of
    // the cursor in the grid that had it last.
    struct Place
    {
        int grid;
        int row;
    };
    QList<Place> places;
    int start = 0;
    for (int g = 0; g < gridCount(); ++g) {
        for (int r = 1; r <= lastRow(g); ++r) {
            if (g == m_lastGrid && r == currentCell(g).row)
                start = int(places.size());
            places.push_back({g, r});
        }
    }
    const int count = int(places.size());
    for (int step = 1; step <= count; ++step) {
        // The modulo wraps the search round the ends. With 5 places and start 2, forward visits 3,
        // 4, 0, 1, 2 and backward 1, 0, 4, 3, 2: the cursor's own row is tried last, so a sole
        // match is still found.
        const Place p = places[(start + (forward ? step : count - step)) % count];
        // A hidden name and the VFOs' offset column are not searched.
        const bool nameShown = isReachable(p.grid, p.row, ColName);
        const QString rx = cellText(p.grid, p.row, ColRxFreq);
        const QString tx = isVfoGrid(p.grid) ? QString() : cellText(p.grid, p.row, ColTxFreq);
        const QString name = nameShown ? cellText(p.grid, p.row, ColName) : QString();
        if (!cellsMatch(query, rx, tx, name))
            continue;
        // The cursor goes to the cell that equals the searched frequency, the receive column
        // before the transmit column; otherwise it goes to the name.
        const int column = !query.frequency.isEmpty() && rx == query.frequency   ? ColRxFreq
                           : !query.frequency.isEmpty() && tx == query.frequency ? ColTxFreq
                                                                                 : ColName;
        // Set by hand because a grid whose current cell is already the target sends no change
        // signal, and the next search starts from m_lastGrid.
        m_lastGrid = p.grid;
        setCurrentCell(p.grid, {p.row, column});
        m_findNote->clear();
        // While the user is in the find box the focus stays there, so that pressing Enter again
        // goes on to the next match.
        if (!m_findText->hasFocus())
            grid(p.grid)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    m_findNote->setText(Tr::FindNotFound.text(m_lang));
    QApplication::beep();
    return false;
}

} // namespace zr
