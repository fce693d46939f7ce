// The main window's commands. Windows and language: the child windows, their arrangement, the
// panes, the grids' undo, the language switch.

#include "app/ui/MDIForm1.h"
#include "app/ui/MDIForm1_p.h"

#include "app/ui/frmShortcuts.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "channels/ui/gridkeys.h"
#include "settings/ui/frmOptSignal.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <cstring>

namespace zr {

namespace {

// Name of a dynamic property on a child window, used as a one-time mark: createImageViews sets it
// and the first showImageView clears it.
constexpr const char *MaximiseOnShow = "zrMaximiseOnShow";

} // namespace

// Makes the menu marks and the panes follow ViewFlags: 1 is the tree, 2 the tool bar, 4 the
// progress dock. With ViewFlags 5 the tree and the progress dock show and the tool bar is hidden.
void MDIForm1::ApplyViewFlags()
{
    setCheck(QStringLiteral("miTreeView"), ViewFlags & 1);
    setCheck(QStringLiteral("miToolBar"), ViewFlags & 2);
    setCheck(QStringLiteral("miStatusBar"), ViewFlags & 4);
    // The tree dock may be absent; the tool bar and the progress dock must exist before this is
    // called.
    if (m_treeDock)
        m_treeDock->setVisible(ViewFlags & 1);
    m_toolBar->setVisible(ViewFlags & 2);
    m_progressDock->setVisible(ViewFlags & 4);
}

// `bit` is a position, not a mask: 2 gives 1 << 2 = 4, which turns ViewFlags 7 into 3 and hides
// the progress dock.
void MDIForm1::toggleViewFlag(int bit)
{
    ViewFlags ^= quint8(1u << bit);
    ApplyViewFlags();
}

// A name without an action gives a null pointer and is ignored, so callers need not know which
// commands exist.
void MDIForm1::setCheck(const QString &tool, bool on)
{
    if (QAction *a = m_actions.value(tool))
        a->setChecked(on);
}

// Takes each mark from the state or setting it stands for. The pane marks are set as in
// ApplyViewFlags, but the panes themselves are not shown or hidden here.
void MDIForm1::syncCheckMarks()
{
    setCheck(QStringLiteral("miTreeView"), ViewFlags & 1);
    setCheck(QStringLiteral("miToolBar"), ViewFlags & 2);
    setCheck(QStringLiteral("miStatusBar"), ViewFlags & 4);
    setCheck(QStringLiteral("miChinese"), languageCode() == Language::Chinese);
    setCheck(QStringLiteral("miEnglish"), languageCode() == Language::English);
    setCheck(QStringLiteral("miTrace"), serialTraceOn());
    setCheck(QStringLiteral("miVerify"), verifyAfterWriteOn());
}

void MDIForm1::applyLanguage()
{
    const bool chinese = languageCode() == Language::Chinese;
    // The flag keeps the translator from being installed twice, and a translation once loaded is
    // kept for later switches. If loading failed, the translator is still empty, installTranslator
    // returns false and the next call tries again.
    if (chinese && !m_translatorInstalled) {
        if (m_qtTranslator.isEmpty())
            (void)m_qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        m_translatorInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
    } else if (!chinese && m_translatorInstalled) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
        m_translatorInstalled = false;
    }

    // Han characters in their simplified Chinese forms, whatever the
    // desktop's own font is.
    static const QString cjkFamily = QStringLiteral("Noto Sans CJK SC");
    QFont font = QApplication::font();
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    // Removed first and then added at the end, so repeated calls do not pile it up and the
    // desktop's own families keep precedence. {"Sans"} becomes {"Sans", "Noto Sans CJK SC"}, a
    // second call gives the same list, and another language brings back {"Sans"}.
    families.removeAll(cjkFamily);
    if (chinese)
        families << cjkFamily;
    // Setting the application font sends a font change to the widgets, so it is skipped when the
    // list is unchanged.
    if (families != font.families()) {
        font.setFamilies(families);
        QApplication::setFont(font);
    }
}

// Edits are stored first, even if the language stays the same, because RefreshAll reloads the
// views and would drop them. The state has to hold the new language before the marks, the
// translator and the views are updated from it.
void MDIForm1::switchLanguage(Language lang)
{
    SaveAll();
    if (languageCode() == lang)
        return;
    m_state.setLanguageCode(lang);
    syncCheckMarks();
    applyLanguage();
    RefreshAll();
}

// `window` and `view` are the same object seen through two types. The slot is captured by
// reference in the handler below, so it must be a member that lives as long as this window.
void MDIForm1::adoptImageView(ImageViewSlot &slot, QWidget *window, ImageView *view)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    slot.sub = sub;
    slot.view = view;
    connect(window, &QObject::destroyed, this, [this, &slot] {
        // Cleared before the commands are updated: updateHistoryCommands casts slot.view, and at
        // this point the object behind it is already being destroyed.
        slot.view = nullptr;
        updateHistoryCommands();
    });
    if (&slot == &m_channel)
        m_state.setOpenWindow(1, true);
}

// Shows a window that already exists and gives it the focus. An empty slot is left alone, since
// createImageViews is what fills it.
void MDIForm1::showImageView(ImageViewSlot &slot)
{
    if (!slot.sub)
        return;
    // The channel and VFO windows open maximised; later the user decides.
    if (slot.sub->property(MaximiseOnShow).toBool()) {
        slot.sub->setProperty(MaximiseOnShow, false);
        slot.sub->showMaximized();
    }
    slot.sub->show();
    slot.sub->widget()->show();
    m_mdi->setActiveSubWindow(slot.sub);
    slot.sub->raise();
    // The keys go to its grid (the window's focus proxy) at once, not only
    // after a click into it.
    slot.sub->widget()->setFocus(Qt::OtherFocusReason);
}

// Stores the grids, closes the windows, then resets the open flags. Storing has to come first,
// because closing deletes the image windows and their unstored edits with them.
void MDIForm1::closeAllWindows()
{
    m_viewsPending = false; // nothing to load and show any more
    if ((m_state.OpenWindows() & 1) && m_channel.view)
        m_channel.view->SaveData();
    if (m_vfo.view)
        m_vfo.view->SaveData();
    for (QMdiSubWindow *sub : {m_channel.sub.data(), m_vfo.sub.data()})
        if (sub)
            sub->close();
    // The panel normally sits in a child window of the area, and that frame is what has to close.
    // Without such a parent the panel is closed itself.
    if (m_signalPanel) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_signalPanel->parentWidget()))
            sub->close();
        else
            m_signalPanel->close();
    }
    // Done after the closing, so that whatever shownChanged reported on the way is overwritten
    // with 0.
    m_state.setOpenWindows(0);
}

// Qt::Vertical puts the windows side by side, the other orientation one above the other. Hidden
// and minimised windows take no share. The stacking order ends with the topmost window, which
// therefore gets the last place.
void MDIForm1::tileWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = windows[i];
        // A maximised window is restored first, since the geometry set below is meant for its
        // normal state.
        if (sub->isMaximized())
            sub->showNormal();
        if (orientation == Qt::Vertical) {
            // Integer division leaves a remainder, which the last window takes. At a width of 1000
            // three windows start at 0, 333 and 666 and are 333, 333 and 334 wide.
            const int w = area.width() / n;
            sub->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / n;
            sub->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        }
    }
}

// Lines up the minimised windows from the bottom left, starting a new row above when one is full.
// `y` is the lower edge of the current row. In an area of 500 by 400, icons of 200 by 30 go to (0,
// 370) and (200, 370); the third would end at 600, so it goes to (0, 340).
void MDIForm1::arrangeIcons()
{
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    int y = area.bottom() + 1;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible() || !sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // The test for x > 0 keeps an icon wider than the whole area at the start of its row
        // instead of leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        if (x == 0)
            y = (y > area.bottom() ? area.bottom() + 1 : y);
        sub->move(x, y - size.height());
        x += size.width();
    }
}

// Creates only the windows whose slot has no view, so it can be called again after one was closed.
void MDIForm1::createImageViews()
{
    // Both windows are maximised children, created hidden; the channel grid
    // first, since the VFO window takes its column table.
    auto adopt = [this](ImageViewSlot &slot, CellGridWindow *window) {
        // Has to come first: it fills slot.sub, which the next line uses.
        adoptImageView(slot, window, window);
        slot.sub->setProperty(MaximiseOnShow, true);
        connect(window, &CellGridWindow::cellsEdited, this, &MDIForm1::updateCaption);
        connect(&m_state, &AppState::languageCodeChanged, window, &CellGridWindow::setLanguage);
        // The window's steps are part of the open image's one history, which
        // its keys and context menu run too.
        const HistoryOwner owner =
            &slot == &m_channel ? HistoryOwner::ChannelGrid : HistoryOwner::VfoGrid;
        connect(window, &CellGridWindow::historyStepAdded, this,
                [this, owner] { noteHistoryStep(owner); });
        connect(window, &CellGridWindow::historyCleared, this,
                [this, owner] { forgetHistory(owner); });
        // Connected after the handler in adoptImageView. Qt calls slots in the order of their
        // connection, so slot.view is already null when forgetHistory updates the commands.
        connect(window, &QObject::destroyed, this, [this, owner] { forgetHistory(owner); });
        window->setHistoryRunner([this](bool undo) { runHistory(undo); });
        // Gives the new grid the present undo and redo state, which may come from steps of the
        // image or of the other grid.
        updateHistoryCommands();
    };
    if (!m_channel.view) {
        auto *grid = new frmChannel(m_image, languageCode(), m_state.ToneList(), m_cellCursor);
        adopt(m_channel, grid);
        connect(grid, &frmChannel::rowsNotPasted, this, &MDIForm1::reportRowsNotPasted);
    }
    if (!m_vfo.view)
        adopt(m_vfo, new frmVFO(m_image, languageCode(), m_state.ToneList(), m_cellCursor));
}

// Reuses a panel that still exists, so its connections are made once per panel. Its values are
// reloaded on each call.
void MDIForm1::showSignalPanel()
{
    auto *panel = qobject_cast<frmOptSignal *>(m_signalPanel.data());
    if (!panel) {
        panel = new frmOptSignal(m_image, languageCode());
        m_signalPanel = panel;
        // Set by hand for a new panel; later changes of the flag arrive through shownChanged.
        m_state.setOpenWindow(frmOptSignal::OpenWindowsBit, true);
        connect(&m_state, &AppState::languageCodeChanged, panel, &frmOptSignal::setLanguage);
        connect(panel, &frmOptSignal::shownChanged, this,
                [this](bool shown) { m_state.setOpenWindow(frmOptSignal::OpenWindowsBit, shown); });
        QMdiSubWindow *sub = m_mdi->addSubWindow(panel);
        sub->resize(260, 150);
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(panel->parentWidget());
    sub->show();
    panel->RefreshAll();
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

void MDIForm1::Undo()
{
    runHistory(true);
}

void MDIForm1::Redo()
{
    runHistory(false);
}

// Runs one step of the history shared by the image and the two grids. The order lists hold only
// whose step comes next; the steps themselves stay with their owners. With the undo order
// {ChannelGrid, Image}, the first undo runs the image's step and the second the channel grid's.
void MDIForm1::runHistory(bool undo)
{
    // An edit still open in a grid is the last step.
    for (const ImageViewSlot *slot : {&m_channel, &m_vfo})
        if (auto *grid = dynamic_cast<CellGridWindow *>(slot->view))
            grid->commitEditors();
    // Asked after the editors are committed, because a commit can add a step through
    // noteHistoryStep. That step is then the one undone, and it also empties the redo order, so a
    // redo finds nothing to run.
    if (canRunHistory(undo)) {
        std::vector<HistoryOwner> &from = undo ? m_undoOrder : m_redoOrder;
        std::vector<HistoryOwner> &to = undo ? m_redoOrder : m_undoOrder;
        const HistoryOwner owner = from.back();
        from.pop_back();
        to.push_back(owner);
        if (owner == HistoryOwner::Image) {
            runImageStep(undo);
        } else {
            ImageViewSlot &slot = owner == HistoryOwner::ChannelGrid ? m_channel : m_vfo;
            // Cannot be null here: canRunHistory returned true for this owner only after the same
            // cast had succeeded.
            auto *grid = dynamic_cast<CellGridWindow *>(slot.view);
            // The change shows where it is made.
            showImageView(slot);
            if (undo)
                grid->Undo();
            else
                grid->Redo();
        }
    }
    updateHistoryCommands();
    updateCaption();
}

// Not a pure question: entries whose owner has no such step any more are dropped from the end.
// After a true result the last entry can be run, and runHistory relies on that. With {ChannelGrid,
// Image} and no image step left, Image is dropped and the channel grid is asked next.
bool MDIForm1::canRunHistory(bool undo)
{
    std::vector<HistoryOwner> &order = undo ? m_undoOrder : m_redoOrder;
    while (!order.empty()) {
        bool runs = false;
        if (order.back() == HistoryOwner::Image) {
            runs = undo ? m_history.canUndo() : m_history.canRedo();
        } else {
            const ImageViewSlot &slot =
                order.back() == HistoryOwner::ChannelGrid ? m_channel : m_vfo;
            if (auto *grid = dynamic_cast<CellGridWindow *>(slot.view))
                runs = undo ? grid->undoHistory().canUndo() : grid->undoHistory().canRedo();
        }
        if (runs)
            return true;
        order.pop_back(); // its step is gone (beyond the image history's depth)
    }
    return false;
}

// A new step makes the undone ones unreachable, whichever owner they belong to, so the whole redo
// order goes.
void MDIForm1::noteHistoryStep(HistoryOwner owner)
{
    m_undoOrder.push_back(owner);
    m_redoOrder.clear();
    updateHistoryCommands();
}

// Removes one owner's entries from both lists and keeps the others in order: {ChannelGrid, Image,
// ChannelGrid} without Image is {ChannelGrid, ChannelGrid}.
void MDIForm1::forgetHistory(HistoryOwner owner)
{
    for (std::vector<HistoryOwner> *order : {&m_undoOrder, &m_redoOrder})
        order->erase(std::remove(order->begin(), order->end(), owner), order->end());
    updateHistoryCommands();
}

// The steps and their places in the order lists have to go together, or the lists would name steps
// that no longer exist.
void MDIForm1::clearImageHistory()
{
    m_history.clear();
    forgetHistory(HistoryOwner::Image);
}

// Brings the grids and the Undo and Redo menu items in line with the shared history. It has to run
// after each change to the order lists or to a slot's view.
void MDIForm1::updateHistoryCommands()
{
    const bool canUndo = canRunHistory(true);
    const bool canRedo = canRunHistory(false);
    for (const ImageViewSlot *slot : {&m_channel, &m_vfo})
        if (auto *grid = dynamic_cast<CellGridWindow *>(slot->view))
            grid->setHistoryEnabled(canUndo, canRedo);
    for (const char *tool : {"miUndo", "miRedo"}) {
        QAction *item = m_actions.value(QString::fromLatin1(tool));
        if (!item)
            continue;
        const bool undo = std::strcmp(tool, "miUndo") == 0;
        item->setEnabled(undo ? canUndo : canRedo);
        // The grid's keys are shown beside the caption, but bound only by the
        // grid, so that each key has one binding.
        QString caption = item->text().section(QLatin1Char('\t'), 0, 0);
        const QList<QKeySequence> keys = gridShortcuts(undo ? "actUndo" : "actRedo");
        if (!keys.isEmpty())
            caption += QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
        if (item->text() != caption)
            item->setText(caption);
    }
}

void MDIForm1::showShortcuts()
{
    // The command bar's own keys, as the current layout binds them.
    QList<std::pair<QString, QString>> commandKeys;
    for (const QAction *top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (const QAction *a : top->menu()->actions()) {
            // Undo and Redo carry the grid's keys only as caption text, not as a shortcut, so they
            // are skipped here and not listed beside the grid's own entries. Entries inside a
            // submenu are not visited.
            if (a->isSeparator() || a->shortcut().isEmpty())
                continue;
            commandKeys.append(
                {a->shortcut().toString(QKeySequence::NativeText), toolbarText(a->text())});
        }
    }
    runModal<frmShortcuts>(languageCode(), commandKeys, this);
}

} // namespace zr
