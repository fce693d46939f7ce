// The channel grid and VFO window inside the main window: start-up, the
// commands that show, store and close them, the language switch, and the
// question before Open when typed cells are not in the image yet.

#include "answeredwindow.h"
#include "app/ui/MDIForm1.h"
#include "app/ui/frmTreeView.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"
#include "io/datafile.h"
#include "menutesting.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

using namespace zr;
using namespace gridtesting;
using namespace menutesting;

namespace {

/// The main window with its questions and file dialogs answered by the test.
class Shell : public AnsweredWindow
{
public:
    // Taken from the front, one for each question asked while realBoxes is false. A test therefore
    // lists its answers in the order the questions come up.
    QList<QMessageBox::StandardButton> answers;
    // Collects the text of each question in order, in both modes. The list grows for the whole
    // life of the window, so a test that checks several steps clears it between them.
    QStringList questions;
    // Each Open dialog uses up one name, so a name left in the list shows that the dialog was not
    // reached. An empty list gives a null string.
    QStringList openNames;
    QStringList saveNames;

    // Null once the channel window has been closed, since the cast of a null view gives null.
    // After miCloseAll, a test must dispatch miChannel before it uses this again.
    frmChannel *channel() const { return dynamic_cast<frmChannel *>(channelView()); }
    frmVFO *vfo() const { return dynamic_cast<frmVFO *>(vfoView()); }
    QMdiSubWindow *channelSub() const { return m_channel.sub; }
    QMdiSubWindow *vfoSub() const { return m_vfo.sub; }

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        questions << text;
        if (realBoxes)
            return ask(icon, title, text, buttons, defaultButton, true);
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    QString chooseOpenFileName(const QString &, const QString &, const QString &) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString chooseSaveFileName(const QString &, const QString &, const QString &) override
    {
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }

public:
    /// Shows real message boxes, answered by `answerBox` while they are up.
    bool realBoxes = false;
    // Must be set before realBoxes is turned on, because the timer callback calls it without a
    // check and an empty std::function throws. It has to press a button, or the box stays up and
    // the test hangs in it.
    std::function<void(QMessageBox &)> answerBox;

protected:
    // Differs from the override only in the extra flag, which selects this overload.
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton, bool real)
    {
        if (!real)
            return QMessageBox::NoButton;
        // Queued before the box is shown, because showMessageBox returns only when a button has
        // been chosen. The zero timer fires inside the box's own event loop, when the box is
        // already the active modal widget.
        QTimer::singleShot(0, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                box->activateWindow();
                // Focus inside the box can be checked only once it is the active window. After
                // five seconds without activation there is just a warning and answerBox still
                // runs, so the box gets closed and the test goes on to its own checks.
                if (!QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 5000))
                    qWarning("the message box did not become active");
                answerBox(*box);
            }
        });
        return showMessageBox(this, icon, title, text, buttons, defaultButton,
                              state().LanguageCode());
    }
};

// Compared as a whole with the recorded text, so the tests that use it must ask while the window
// is in English.
const QString ModifiedQuestion = QStringLiteral("File has been modified, save it now?");

} // namespace

class TestGridsInShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Shared by all test functions, so a file written by one is still there for the next. Names
    // must differ wherever a test checks that a file does not exist.
    QTemporaryDir m_files;
    std::unique_ptr<Shell> w;

    // Types a receive frequency on an empty channel row with real events.
    void typeChannel(int row, const QString &frequency)
    {
        // Leaves the value in the grid cell only; the image gets it when some later command stores
        // the window. The row is the channel number, counted from 1, and the cell shows the
        // frequency with five decimals: "145.5" becomes "145.50000".
        frmChannel *grid = w->channel();
        click(*grid, 0, row, ColRxFreq);
        type(frequency);
        press(Qt::Key_Return);
    }
    // A data file holding the default image with channel 1 at 440 MHz.
    QString otherFile()
    {
        // Channel 1 at 440 MHz serves as the mark of this file: seeing it in row 1 after Open
        // proves that the grid shows the opened file and not the earlier image.
        MemoryImage other;
        EncodeChannel(other, RecordKind::Memory, 1,
                      newChannelTexts(QStringLiteral("440.00000"), Language::English),
                      Language::English);
        const QString path = m_files.filePath(QStringLiteral("other.dat"));
        // StoreFile returns an error text, empty on success. This helper returns a value, so it
        // can't use QVERIFY; qFatal ends the run instead of letting later checks fail for the
        // wrong reason.
        if (!StoreFile(other, path).isEmpty())
            qFatal("cannot write the test file");
        return path;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first Shell exists. The settings paths have to be redirected
        // before any QSettings object is made, otherwise the window would read and write the
        // user's real settings.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_settingsDir.path());
    }

    void init()
    {
        w = std::make_unique<Shell>();
        w->resize(1400, 800);
        w->show();
        w->activateWindow();
        // Key events go to QApplication::focusWidget(), which is null while no window of the
        // application is active. If activation fails here, Qt Test skips the test function instead
        // of running it without focus.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Also runs after a failed test, so no window or half-answered state reaches the next one.
    void cleanup() { w.reset(); }

    void startShowsChannelGridMaximised()
    {
        // Both views exist from the start, although only the channel window is visible. That is
        // why tests can edit the VFO window without opening it first.
        QVERIFY(w->channel() && w->vfo());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelSub());
        QVERIFY(w->channelSub()->isVisible());
        QVERIFY(w->channelSub()->isMaximized());
        QVERIFY(!w->vfoSub()->isVisible());
        // Bit 0 stands for the channel window. The mask leaves the other bits out of this check.
        QCOMPARE(w->state().OpenWindows() & 1, 1);
        QCOMPARE(w->channel()->windowTitle(), QStringLiteral("Channel Information"));
    }

    void menuAndTreeShowTheWindows()
    {
        w->dispatch(QStringLiteral("miVFO"));
        QVERIFY(w->vfoSub()->isVisible());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->vfoSub());
        QVERIFY(w->vfoSub()->isMaximized());
        w->dispatch(QStringLiteral("miChannel"));
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelSub());
    }

    // A window opened by a command takes the keys in its grid: by the
    // toolbar's button and by the Edit menu, with the mouse.
    void openedWindowTakesTheFocus()
    {
        QToolBar *bar = w->findChild<QToolBar *>(QStringLiteral("ToolBar"));
        QVERIFY(bar);
        QWidget *vfoButton = bar->widgetForAction(w->toolAction(QStringLiteral("miVFO")));
        QVERIFY(vfoButton);
        QTest::mouseClick(vfoButton, Qt::LeftButton);
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->vfoSub());
        QTRY_COMPARE(QApplication::focusWidget(), w->vfo()->grid(frmVFO::VfoGrid));
        clickMenu(*w, "miEdit", "miChannel");
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelSub());
        QTRY_COMPARE(QApplication::focusWidget(), w->channel()->grid(0));
        type(QStringLiteral("145"));
        QVERIFY(textBox(*w->channel())->isVisible()); // the keys reach the grid
        QWidget *channelButton = bar->widgetForAction(w->toolAction(QStringLiteral("miChannel")));
        QTest::mouseClick(vfoButton, Qt::LeftButton);
        QTest::mouseClick(channelButton, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), w->channel()->grid(0));
    }

    void treeStoresThenShows()
    {
        // Row 9 and the node key "Item9" are unrelated: the node opens the VFO window, while the
        // row is just a channel that is still empty.
        typeChannel(9, QStringLiteral("145.5"));
        QTreeWidget *tree = w->treeView()->findChild<QTreeWidget *>();
        QTreeWidgetItem *vfoNode = w->treeView()->node(QStringLiteral("Item9"));
        QVERIFY(tree && vfoNode);
        // visualItemRect gives viewport coordinates, so the node must be scrolled into view first
        // or the click would land outside the visible area.
        tree->scrollToItem(vfoNode);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(vfoNode).center());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->vfoSub());
        QVERIFY(getChannelValid(w->image(), 9)); // stored before the window opened
        QVERIFY(!w->channel()->hasUnstoredEdits());
        QTreeWidgetItem *channelNode = w->treeView()->node(QStringLiteral("Item1"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(channelNode).center());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelSub());
    }

    void saveAllStoresBothWindows()
    {
        typeChannel(4, QStringLiteral("145.5"));
        // Commits straight through the window's method, without mouse or keys, so the hidden VFO
        // window can have an unstored edit while the channel window stays active.
        w->vfo()->CommitRxFrequency(frmVFO::VfoGrid, 1, QStringLiteral("150"));
        // Qt keeps the "[*]" placeholder in windowTitle() and shows the mark from the modified
        // flag, so both are needed for the user to see it.
        QVERIFY(w->windowTitle().contains(QStringLiteral("[*]")) && w->isWindowModified());
        w->dispatch(QStringLiteral("miEnglish")); // SaveAll, then nothing more
        QVERIFY(getChannelValid(w->image(), 4));
        // Row 1 of the VFO grid is stored in VfoARecord. The typed "150" comes back from the image
        // as "150.00000".
        QCOMPARE(decodeFrequency(w->image(), VfoARecord, Side::Rx), QStringLiteral("150.00000"));
        QVERIFY(!w->channel()->hasUnstoredEdits() && !w->vfo()->hasUnstoredEdits());
    }

    void languageSwitchStoresThenRelabels()
    {
        typeChannel(2, QStringLiteral("146"));
        w->dispatch(QStringLiteral("miChinese"));
        QVERIFY(getChannelValid(w->image(), 2));
        QCOMPARE(w->channel()->cellText(0, 2, ColPower), QStringLiteral("高"));
        QCOMPARE(w->channel()->windowTitle(), QStringLiteral("信道信息"));
        QCOMPARE(w->vfo()->cellText(frmVFO::VfoGrid, 1, ColDecode), QStringLiteral("无"));
        // This row is committed while the texts are Chinese. The switch back must store "是" as a
        // set scan bit before the cells change to "Yes"; the last check reads that bit from the
        // image.
        w->channel()->CommitRxFrequency(3, QStringLiteral("147"));
        QCOMPARE(w->channel()->cellText(0, 3, ColScanAdd), QStringLiteral("是"));
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->channel()->cellText(0, 3, ColScanAdd), QStringLiteral("Yes"));
        QVERIFY(getScanAdd(w->image(), 3));
    }

    // Each window follows the language from the application state: those
    // open at the switch, and one made after it.
    void languageReachesEveryWindow()
    {
        w->dispatch(QStringLiteral("miChinese"));
        QCOMPARE(w->state().LanguageCode(), Language::Chinese);
        QCOMPARE(w->vfo()->windowTitle(), QStringLiteral("全频信道| Call"));
        QCOMPARE(w->treeView()->node(QStringLiteral("Item1"))->text(0), QStringLiteral("信道信息"));
        w->dispatch(QStringLiteral("miCloseAll"));
        // Polled, because the closed windows may be deleted only when the event loop runs.
        // Dispatching miChannel too early could find the old view instead of making a new one.
        QTRY_VERIFY(!w->channelView());
        w->dispatch(QStringLiteral("miChannel"));
        w->dispatch(QStringLiteral("miVFO"));
        QCOMPARE(w->channel()->windowTitle(), QStringLiteral("信道信息"));
        QCOMPARE(w->vfo()->cellText(frmVFO::VfoGrid, 1, ColDecode), QStringLiteral("无"));

        // Switching once more shows that the windows made after the first switch follow later
        // changes as well, not just the language they started with.
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->channel()->windowTitle(), QStringLiteral("Channel Information"));
        QCOMPARE(w->vfo()->cellText(frmVFO::VfoGrid, 1, ColDecode), QStringLiteral("None"));
        QCOMPARE(w->treeView()->node(QStringLiteral("Item1"))->text(0),
                 QStringLiteral("Channel Information"));
    }

    void closeAllStoresAndRefreshRecreates()
    {
        typeChannel(6, QStringLiteral("145.5"));
        w->dispatch(QStringLiteral("miCloseAll"));
        QTRY_VERIFY(!w->channelView() && !w->vfoView());
        QCOMPARE(w->state().OpenWindows(), quint8(0));
        QVERIFY(getChannelValid(w->image(), 6));
        w->dispatch(QStringLiteral("miChannel"));
        QVERIFY(w->channel());
        // The new grid has no memory of the typing, so this text can only come from the image. It
        // shows that closing stored the cell first.
        QCOMPARE(w->channel()->cellText(0, 6, ColRxFreq), QStringLiteral("145.50000"));
        QVERIFY(w->channelSub()->isVisible());
    }

    // Typed cells that are not in the image yet make Open ask, as an image
    // change does; Cancel keeps everything, No replaces, Yes saves them first.
    void openAsksAboutTypedCells()
    {
        const QString path = otherFile();
        // Makes sure the question below can't be caused by the image itself; the typed cell is
        // then the only possible reason.
        QVERIFY(!w->image().isModified());
        typeChannel(5, QStringLiteral("145.5"));
        QVERIFY(!w->image().isModified()); // only the cells know

        w->answers = {QMessageBox::Cancel};
        w->openNames = {path};
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        QCOMPARE(w->channel()->cellText(0, 5, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(w->openNames.size(), 1); // the Open dialog never came

        // The path queued for the cancelled Open is still in openNames, so this second Open takes
        // it without a new entry. The order is question, save name, then open name.
        const QString saved = m_files.filePath(QStringLiteral("typed.dat"));
        w->questions.clear();
        w->answers = {QMessageBox::Yes};
        w->saveNames = {saved};
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        const OpenResult stored = readDataFile(saved, Language::English);
        QCOMPARE(stored.status, OpenResult::Ok);
        // Channel 5 starts at 16 * (5 - 1) = 64. Frequencies are stored as two decimal digits per
        // byte, so 145.50000 gives 14 55 00 00. The same four bytes follow for transmit, which a
        // newly typed channel sets equal to receive.
        QCOMPARE(hex(stored.image.mid(16 * 4, 8)), QStringLiteral("14 55 00 00 14 55 00 00"));
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QStringLiteral("440.00000"));
        // The opened file programs channel 1 only, so an empty row 5 shows that the typed cell was
        // replaced and not carried over.
        QCOMPARE(w->channel()->cellText(0, 5, ColRxFreq), QString());

        // Nothing typed since the Open: no question.
        w->questions.clear();
        w->openNames = {path};
        w->dispatch(QStringLiteral("miOpen"));
        QVERIFY(w->questions.isEmpty());

        // A VFO edit counts too; No drops it for the file's contents.
        click(*w->vfo(), frmVFO::VfoGrid, 1, ColRxFreq);
        w->vfo()->CommitRxFrequency(frmVFO::VfoGrid, 2, QStringLiteral("470"));
        w->answers = {QMessageBox::No};
        w->openNames = {path};
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        // Checks only that the typed value is gone; what this row shows instead depends on the
        // opened image.
        QVERIFY(w->vfo()->cellText(frmVFO::VfoGrid, 2, ColRxFreq) != QStringLiteral("470.00000"));
        QVERIFY(!w->vfo()->hasUnstoredEdits());
    }

    // ---- Keyboard focus -----------------------------------------------------------

    void focusStartsInTheChannelGrid()
    {
        // Polled, since focus can settle a little after the window becomes active.
        QTRY_COMPARE(QApplication::focusWidget(), w->channel()->grid(0));
        // A frequency typed right after start goes into the first channel.
        type(QStringLiteral("145.5"));
        press(Qt::Key_Return);
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QStringLiteral("145.50000"));
    }

    void focusComesBackAfterAMessageBox()
    {
        click(*w->channel(), 0, 7, ColName);
        // Escape leaves a cell editor if the click opened one, so that the grid itself has the
        // focus that must come back later.
        press(Qt::Key_Escape);
        QWidget *before = QApplication::focusWidget();
        QCOMPARE(before, w->channel()->grid(0));
        QWidget *inBox = nullptr;
        w->realBoxes = true;
        // Runs while the box is up, inside the dispatch below. The focus widget has to be noted
        // before the click, because the click closes the box.
        w->answerBox = [&](QMessageBox &box) {
            inBox = QApplication::focusWidget();
            QTest::mouseClick(box.button(QMessageBox::Cancel), Qt::LeftButton);
        };
        w->dispatch(QStringLiteral("miNew")); // "Clear All Data!", Cancel
        QVERIFY(inBox && inBox != before);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QCOMPARE(w->channel()->currentCell(0).row, 7);
    }

    // ---- Undo and Redo --------------------------------------------------------------

    // The grid binds the keys; the Edit menu's items trigger the grid's
    // actions, so each key has one binding and works.
    void undoRedoByKeyAndByMenu()
    {
        QAction *undo = w->toolAction(QStringLiteral("miUndo"));
        QAction *redo = w->toolAction(QStringLiteral("miRedo"));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QVERIFY(undo->text().endsWith(QStringLiteral("\tCtrl+Z")));
        QVERIFY(redo->text().endsWith(QStringLiteral("\tCtrl+Y")));
        for (const QAction *a : w->findChildren<QAction *>()) {
            if (a->shortcuts().contains(QKeySequence(QKeySequence::Undo)))
                QCOMPARE(a->objectName(), QStringLiteral("actUndo"));
        }

        typeChannel(3, QStringLiteral("146"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->channel()->grid(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->channel()->cellText(0, 3, ColRxFreq), QString());
        QVERIFY(!undo->isEnabled() && redo->isEnabled());

        // Edit > Redo with the mouse.
        QMenuBar *bar = w->menuBar();
        QAction *edit = nullptr;
        for (QAction *top : bar->actions())
            if (top->menu() && top->menu()->objectName() == QLatin1String("miEdit"))
                edit = top;
        QVERIFY(edit);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit).center());
        QMenu *menu = edit->menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(redo).center());
        QTRY_COMPARE(w->channel()->cellText(0, 3, ColRxFreq), QStringLiteral("146.00000"));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());

        // One history for the open image: a VFO edit and the channel typed
        // before it are taken back in the order they were made, whichever
        // window is in front; the window of the change comes to the front.
        w->dispatch(QStringLiteral("miVFO"));
        QVERIFY(undo->isEnabled());
        w->vfo()->CommitRxFrequency(frmVFO::VfoGrid, 1, QStringLiteral("150"));
        w->dispatch(QStringLiteral("miUndo"));
        QCOMPARE(w->vfo()->cellText(frmVFO::VfoGrid, 1, ColRxFreq),
                 decodeFrequency(w->image(), VfoARecord, Side::Rx));
        QVERIFY(undo->isEnabled());
        w->dispatch(QStringLiteral("miUndo"));
        QCOMPARE(w->channel()->cellText(0, 3, ColRxFreq), QString());
        QCOMPARE(w->mdiArea()->activeSubWindow()->widget(), w->channel());
        QVERIFY(!undo->isEnabled() && redo->isEnabled());

        w->dispatch(QStringLiteral("miChinese"));
        QVERIFY(w->toolAction(QStringLiteral("miUndo"))->text().startsWith(QStringLiteral("撤销")));
    }

    // ---- Saved bytes and the caption -------------------------------------------------

    // A file as a radio read may leave it: channel 20 free but holding a
    // record, a name and its scan bit, and the reference byte naming it.
    // Opened and saved untouched, it changes only there, and it never counts
    // as modified: the caption and Quit compare with the file's bytes, the
    // free channels on both sides as a save leaves them.
    void savingAFileWithAStaleFreeChannel()
    {
        const Language en = Language::English;
        MemoryImage read;
        EncodeChannel(read, RecordKind::Memory, 2, newChannelTexts(QStringLiteral("145.00000"), en),
                      en);
        read.write(16 * 19, QByteArray::fromHex("14500000FFFFFFFFFFFFFFFF18FFFFFF"));
        read.write(Region::ChannelNames + 8 * 19, QByteArray("STALE \xFF\xFF", 8));
        read.setByte(Region::ScanAddMap + 2, 0x08);
        read.setByte(Region::ChannelRefByte, 19);
        const QString path = m_files.filePath(QStringLiteral("read.dat"));
        QCOMPARE(StoreFile(read, path), QString());
        w->openNames << path;
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->image().bytes(), read.bytes());
        QVERIFY(!w->isWindowModified());
        w->dispatch(QStringLiteral("miChinese")); // stores the grids
        w->dispatch(QStringLiteral("miEnglish"));
        QVERIFY(!w->isWindowModified());
        QVERIFY(!w->hasUnsavedChanges());

        const QString saved = m_files.filePath(QStringLiteral("saved.dat"));
        w->saveNames << saved;
        w->dispatch(QStringLiteral("miSave"));
        const OpenResult result = readDataFile(saved, en);
        QCOMPARE(result.status, OpenResult::Ok);
        QByteArray expected = read.bytes();
        expected.replace(16 * 19, 16, QByteArray(16, '\xFF'));
        expected.replace(Region::ChannelNames + 8 * 19, 8, QByteArray(8, '\xFF'));
        expected[Region::ScanAddMap + 2] = 0;
        expected[Region::ChannelRefByte] = char(0xFF);
        QCOMPARE(hex(result.image), hex(expected));
        QVERIFY(!w->isWindowModified());
        w->close();
        QVERIFY(w->questions.isEmpty());
    }

    // A new image saved for the first time: the reference byte 0x00 named
    // free channel 1 and is cleared; nothing else differs from the default.
    void savingANewImage()
    {
        const QString saved = m_files.filePath(QStringLiteral("new.dat"));
        w->saveNames << saved;
        w->dispatch(QStringLiteral("miSave"));
        const OpenResult result = readDataFile(saved, Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QByteArray expected = MemoryImage().bytes();
        expected[Region::ChannelRefByte] = char(0xFF);
        QCOMPARE(hex(result.image), hex(expected));
        QVERIFY(!w->isWindowModified());
    }

    // The caption's asterisk is the question Quit would ask: it goes when the
    // only edit is undone, or the old value typed back, also when the grid
    // was stored into the image in between.
    void captionFollowsUndoAndTypingBack()
    {
        const Language en = Language::English;
        MemoryImage file;
        ChannelTexts named = newChannelTexts(QStringLiteral("145.00000"), en);
        named[ColName] = QStringLiteral("OLD   ");
        EncodeChannel(file, RecordKind::Memory, 2, named, en);
        deleteFreeChannels(file);
        const QString path = m_files.filePath(QStringLiteral("named.dat"));
        QCOMPARE(StoreFile(file, path), QString());
        w->openNames << path;
        w->dispatch(QStringLiteral("miOpen"));
        QVERIFY(!w->isWindowModified());
        frmChannel *grid = w->channel();
        auto typeName = [&](const QString &name) {
            click(*grid, 0, 2, ColName);
            type(name);
            press(Qt::Key_Return);
        };

        typeName(QStringLiteral("NEW"));
        QVERIFY(w->isWindowModified());
        QTest::keyClick(grid->grid(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid->cellText(0, 2, ColName), QStringLiteral("OLD   "));
        QVERIFY(!w->isWindowModified());

        typeName(QStringLiteral("NEW"));
        typeName(QStringLiteral("OLD"));
        QVERIFY(!w->isWindowModified());

        // Stored into the image in between (a language switch stores).
        typeName(QStringLiteral("NEW"));
        w->dispatch(QStringLiteral("miEnglish"));
        QVERIFY(w->isWindowModified());
        typeName(QStringLiteral("OLD"));
        QVERIFY(!w->isWindowModified());
        typeName(QStringLiteral("NEW"));
        w->dispatch(QStringLiteral("miEnglish"));
        QTest::keyClick(grid->grid(0), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w->isWindowModified());

        // A change made by a commit rule alone (no step around it).
        w->vfo()->CommitRxFrequency(frmVFO::VfoGrid, 1, QStringLiteral("150"));
        QVERIFY(w->isWindowModified());
        w->dispatch(QStringLiteral("miUndo"));
        QVERIFY(!w->isWindowModified());
        w->close();
        QVERIFY(w->questions.isEmpty());
    }

    // ---- Quit -----------------------------------------------------------------------

    void quitWithTypedCells_data()
    {
        QTest::addColumn<bool>("viaExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        // The row name also becomes part of the saved file's name, so each row must have its own.
        QTest::addRow("close button, Cancel") << false << int(QMessageBox::Cancel) << false;
        QTest::addRow("close button, Yes") << false << int(QMessageBox::Yes) << true;
        QTest::addRow("Exit, Yes") << true << int(QMessageBox::Yes) << true;
        QTest::addRow("Exit, No") << true << int(QMessageBox::No) << true;
    }
    void quitWithTypedCells()
    {
        QFETCH(bool, viaExit);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        typeChannel(5, QStringLiteral("145.5"));
        const QString saved =
            m_files.filePath(QStringLiteral("quit-%1.dat").arg(QTest::currentDataTag()));
        w->answers = {QMessageBox::StandardButton(answer)};
        // Offered in every row but used only if the program asks for a file name. In the Cancel
        // and No rows the file must therefore not exist afterwards.
        w->saveNames = {saved};
        // The two ways out take different paths: miExit is a menu command, while closing the
        // window handle sends a close event as the title bar button does. Both must ask exactly
        // once.
        if (viaExit)
            w->dispatch(QStringLiteral("miExit"));
        else
            w->windowHandle()->close();
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        // The test still owns the Shell after it closes, so visibility is what tells whether the
        // quit went through.
        QCOMPARE(w->isVisible(), !closed);
        if (answer == QMessageBox::Yes) {
            const OpenResult stored = readDataFile(saved, Language::English);
            QCOMPARE(stored.status, OpenResult::Ok);
            QCOMPARE(hex(stored.image.mid(16 * 4, 8)), QStringLiteral("14 55 00 00 14 55 00 00"));
        } else {
            QVERIFY(!QFile::exists(saved));
        }
        // Cancel must leave the typed cell as it was, still waiting to be stored.
        if (!closed)
            QCOMPARE(w->channel()->cellText(0, 5, ColRxFreq), QStringLiteral("145.50000"));
    }
};

QTEST_MAIN(TestGridsInShell)
#include "tst_gridsinshell.moc"
