/*
 * Drives the main window by command name, menu, toolbar, tree and window events, then checks image
 * bytes, questions asked, view refreshes and files written. A subclass of the window answers its
 * questions, dialogs, printing and radio transfers from queues that a test fills beforehand, and
 * records what the window asked for. Two small views take the place of the grid and VFO window;
 * they share the window's memory image and count stores and refreshes. A new shell is made for
 * each test and data row after the stored language and dialog folders are cleared, while the
 * settings folder and the file folder last for the whole run.
 */
#include "answeredwindow.h"
#include "app/languagesetting.h"
#include "app/ui/MDIForm1.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmTreeView.h"
#include "app/ui/toolicon.h"
#include "io/compressor.h"
#include "io/datafile.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include <stdexcept>

#include "namedpipe.h"

using namespace zr;

namespace {

/// Stands in for the channel grid or VFO window: counts the calls and, on
/// SaveData, stores a marker byte into the image as a real grid stores its
/// cells.
class FakeView : public QWidget, public ImageView
{
public:
    // The image is held by reference and belongs to the shell, so the view may not be used after
    // the shell has gone. The address picks the one byte that SaveData overwrites.
    FakeView(MemoryImage &image, int address) : m_image(image), m_address(address) {}
    void RefreshChannel() override { ++refreshes; }
    void SaveData() override
    {
        // Counted before the possible throw, so a store that fails still shows up as one attempt.
        // failingCommandEndsSilently and treeClickWithFailingStoreOpensNothing both expect 1 after
        // a failed store.
        ++saves;
        if (throwOnSave)
            throw std::runtime_error("store failed");
        // The marker goes into the image only while an edit is pending. A second store raises the
        // counter but writes nothing, so a test can change the byte afterwards without having it
        // overwritten.
        if (unstored) {
            m_image.setByte(m_address, pendingByte);
            unstored = false;
        }
    }
    // Lets the window see an edit that is in the grid but not in the image yet: setting unstored
    // makes the document count as changed while the image bytes are still the same.
    bool hasUnstoredEdits() const override { return unstored; }

    int refreshes = 0;
    int saves = 0;
    bool unstored = false;
    bool throwOnSave = false;
    // Must differ from the baseline byte at the view's address. Otherwise storing would leave the
    // image unmodified, and tests such as storedButUnsavedEditsStillAsk would have no change to
    // detect.
    quint8 pendingByte = 0x5A;

private:
    MemoryImage &m_image;
    int m_address;
};

// One recorded call of ask(). The tests look at it after the command has returned, since nothing
// is shown on screen while the command runs.
struct Question
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

/// The main window with every question, file dialog, print dialog, modal
/// dialog and transfer answered by the test.
class TestShell : public AnsweredWindow
{
public:
    // Taken from the front, one for each question, so the order must match the order in which the
    // window asks. A Yes to the save prompt followed by a failing save needs Yes and then Ok for
    // the error box.
    QList<QMessageBox::StandardButton> answers;
    QList<Question> questions;
    // File names for the open dialogs, used up from the front. With an empty queue the dialog
    // returns a null string, which is how the tests play a cancelled dialog. A name still queued
    // afterwards shows that the dialog never came.
    QStringList openNames;
    QStringList saveNames;
    // The names the window proposed in its save dialogs, not the ones chosen. An empty list also
    // proves that no save dialog was reached.
    QStringList savePresets;
    QStringList filters;
    QStringList openFolders;
    QStringList dialogTitles; ///< the title of each file dialog
    // Plays the print dialog: it may set up the printer and returns whether the user accepted. The
    // default returns false, so a test that prints without replacing it gets a cancelled dialog
    // and no output.
    std::function<bool(QPrinter &)> printer = [](QPrinter &) { return false; };
    int printDialogs = 0;
    // Called with the finished dialog in place of its event loop. Tests read the dialog's widgets
    // inside the callback and copy out the texts they need.
    std::function<void(QDialog &)> onModal;
    QStringList modals;
    // One entry for each requested transfer: data step, exit step and whether progress is shown. A
    // full read is recorded as {0, 252, true} and a write as {0, 248, true}.
    QList<std::tuple<int, int, bool>> transfers;
    // Result and port state handed back by runCloneTransfer. Both must be set before the command
    // is dispatched, as the transfer ends at once.
    TransferOutcome::Result outcome = TransferOutcome::Completed;
    bool portOpens = true;
    int memoryMaps = 0;
    int calibrations = 0;
    // Plain pointers that are valid only while the window keeps its views. miCloseAll destroys
    // both objects, which is why closeAll watches them through QPointer.
    FakeView *channel = nullptr;
    FakeView *vfo = nullptr;

    /// Whether the factory makes the two fake image views.
    bool makeViews = true;
    /// Loads the image views now (they are loaded on the first turn of the
    /// event loop anyway).
    void loadViews() { createImageViews(); }
    // Reads the stored window pointer without loading anything. channelView() loads the views when
    // asked, so a check that the grid has not come yet has to go through this accessor.
    QMdiSubWindow *channelWindow() const { return m_channel.sub; }
    QMdiSubWindow *vfoWindow() const { return m_vfo.sub; }

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        // Recorded before the queue is looked at, so an unexpected question is listed too and a
        // test that compares the number of questions notices it.
        questions << Question{icon, title, text, buttons, defaultButton};
        // Cancel is the answer that changes nothing: it keeps the image, the window and the file.
        // An unplanned question therefore cannot destroy the state the test goes on to examine,
        // and the warning puts its text in the log.
        if (answers.isEmpty()) {
            qWarning("unexpected question: %s", qPrintable(text));
            return QMessageBox::Cancel;
        }
        return answers.takeFirst();
    }
    QString chooseOpenFileName(const QString &title, const QString &folder,
                               const QString &filter) override
    {
        dialogTitles << title;
        openFolders << folder;
        filters << filter;
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString chooseSaveFileName(const QString &title, const QString &name,
                               const QString &filter) override
    {
        dialogTitles << title;
        // The proposed name is kept apart from the chosen one, so a test can check that Save
        // offers the current file or the remembered folder even when the dialog is then cancelled.
        savePresets << name;
        filters << filter;
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    bool choosePrinter(QPrinter &p) override
    {
        ++printDialogs;
        return printer(p);
    }
    int execModal(QDialog &dialog) override
    {
        // The dialog is never shown; its object name tells which one was requested. The result is
        // Accepted whatever the callback does.
        modals << dialog.objectName();
        if (onModal)
            onModal(dialog);
        return QDialog::Accepted;
    }
    // The fakes stand in for the channel grid and the VFO window.
    void createImageViews() override
    {
        if (!makeViews)
            return;
        // Each view is made only if it does not exist yet. init() has already let the window load
        // them, so a later loadViews() changes nothing and the refresh count stays at 1.
        if (!channelView()) {
            // The grid writes its marker to 0xFB8 and the VFO view to the next byte, 0xFB9, so the
            // image shows which of the two was stored. Tests that edit the image directly use
            // 0xFBA or 0xFBB to stay clear of both.
            channel = new FakeView(image(), 0xFB8);
            // The one object is both the widget placed in the sub-window and the ImageView that is
            // refreshed and stored, so it is passed in both roles.
            adoptImageView(m_channel, channel, channel);
        }
        if (!vfoView()) {
            vfo = new FakeView(image(), 0xFB9);
            adoptImageView(m_vfo, vfo, vfo);
        }
    }
    // A complete read brings back the bytes the image holds.
    TransferOutcome runCloneTransfer(const TransferRequest &request) override
    {
        // Logged before the outcome is built, so a failed or unopened transfer counts as requested
        // as well.
        transfers << std::make_tuple(int(request.DataStep), int(request.ExitStep), request.ShowPrg);
        TransferOutcome ended;
        ended.result = outcome;
        ended.started = portOpens;
        // Only a completed read carries data. It returns the image's own bytes for the requested
        // range, so any difference found afterwards was made by the processing that follows a
        // read, not by the transfer.
        if (ended.completed() && request.isRead()) {
            ended.address = request.firstAddress();
            ended.received = image().read(ended.address, request.byteCount());
        }
        return ended;
    }
    void runMemoryMap() override { ++memoryMaps; }
    void runCalibration() override { ++calibrations; }
};

// Builds the file content before encoding: the tag, ten 0xFF bytes, then the image. With a
// six-letter tag the header is 6 + 10 = 16 bytes, which is why save() looks for the image from
// offset 16 on.
QByteArray plain(const QByteArray &tag, const QByteArray &image)
{
    return tag + QByteArray(10, char(0xFF)) + image;
}

// Takes its argument by value because EncodeData changes the buffer in place. The caller's plain
// bytes stay usable for comparison.
QByteArray encoded(QByteArray bytes)
{
    EncodeData(bytes);
    return bytes;
}

// A key that was never written or has been removed comes back as a null string, and the tests
// compare with QString() to say that nothing is stored.
QString storedLanguage()
{
    QSettings settings(QString::fromLatin1(SettingsOrganisation),
                       QString::fromLatin1(SettingsApplication));
    return settings.value("Language").toString();
}

void setStoredLanguage(const QString &value)
{
    QSettings settings(QString::fromLatin1(SettingsOrganisation),
                       QString::fromLatin1(SettingsApplication));
    // Null removes the key, while an empty but non-null string is stored as an empty value. The
    // test on isNull() keeps these apart, so the "empty" row of startupWithStoredLanguage really
    // stores something.
    if (value.isNull())
        settings.remove("Language");
    else
        settings.setValue("Language", value);
}

// Searches for an existing bar instead of calling QMainWindow::statusBar(), which would create
// one. The miStatusBar command switches the PicClone panel, so the tests expect no visible
// QStatusBar in either state.
bool statusBarShown(QMainWindow &w)
{
    const auto *bar = w.findChild<QStatusBar *>();
    return bar && bar->isVisible();
}

// Captions come in menu bar order and keep their mnemonic marks, hence "&File" and "文件(&F)" in the
// comparisons. The first one is enough to tell which language the menus are in.
QStringList menuCaptions(QMainWindow &w)
{
    QStringList captions;
    for (QAction *a : w.menuBar()->actions())
        captions << a->text();
    return captions;
}

} // namespace

// Qt Test runs the private slots in their declared order. initTestCase runs once, init and cleanup
// run around each test and each data row, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestMDIForm1 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Shared by all tests of a run, so files from earlier tests and rows are still there. Tests
    // that check whether a file exists use a name of their own or remove the file first.
    QTemporaryDir m_files;
    // The window under test, already shown and with its views loaded when a test begins. Tests
    // about start-up drop it and build a shell of their own.
    std::unique_ptr<TestShell> w;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // An existing file of that name is replaced, because WriteOnly truncates. The QFile closes
        // and flushes when the function returns, so the path can be opened at once by the code
        // under test.
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        // Standard locations and all four combinations of settings format and scope are redirected
        // before the first QSettings object is made. setPath does not affect objects that already
        // exist, so this has to come before init() touches the settings.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_settingsDir.path());
    }

    void init()
    {
        // Cleared before the shell is built, because the language is read at start-up. Without
        // this, a language or folder left by the previous test would change the captions and the
        // folders offered.
        setStoredLanguage(QString());
        QSettings(QString::fromLatin1(SettingsOrganisation),
                  QString::fromLatin1(SettingsApplication))
            .remove("DialogFolders");
        w = std::make_unique<TestShell>();
        w->resize(1000, 700);
        w->show();
        // The views load after the first paint, so the window must be exposed before it makes
        // sense to wait for the grid. Tests can then rely on one refresh of each view having
        // happened.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The grid comes right after the frame's first paint.
        QTRY_VERIFY(w->channelWindow() && w->channelWindow()->isVisible());
    }

    void cleanup() { w.reset(); }

    // ---- Start-up ---------------------------------------------------------------

    void startupState()
    {
        QCOMPARE(w->state().LanguageCode(), Language::English);
        // One bit for each part of the frame: bit 0 the tree, bit 1 the toolbar, bit 2 the bottom
        // panel. 7 means that all three are shown.
        QCOMPARE(w->ViewFlags, quint8(7));
        QCOMPARE(w->state().OpenWindows(), quint8(1));
        QCOMPARE(w->state().TransferDirection(), quint8(0));
        QCOMPARE(w->state().SerialPortNumber(), 1);
        QCOMPARE(w->CurrentFileName, QStringLiteral("Untitled.tw"));
        QVERIFY(!w->state().ToneList().isEmpty());
        QCOMPARE(w->state().ToneList().first(), QStringLiteral("None"));
        // Compared with a newly built image, so the check holds whatever the default content is.
        // The baseline has to match as well, or the untouched window would already ask about
        // unsaved changes.
        QCOMPARE(w->image().bytes(), MemoryImage().bytes());
        QCOMPARE(w->image().bandLimits(), BandLimits());
        QVERIFY(!w->image().isModified());

        QVERIFY(w->windowTitle().contains("ZR740 UV"));
        QVERIFY(w->windowTitle().contains("Untitled.tw"));
        QVERIFY(!w->isWindowModified());
        QVERIFY(!w->windowIcon().isNull());
        QVERIFY(w->layoutFromFile());

        auto *prg = w->findChild<QProgressBar *>("PrgClone");
        QVERIFY(prg);
        QCOMPARE(prg->value(), 0);
        QVERIFY(w->findChild<QWidget *>("PicClone")->isVisible());
        QVERIFY(w->findChild<QDockWidget *>("BandTree")->isVisible());
        QVERIFY(w->findChild<QToolBar *>("ToolBar")->isVisible());
        // The bottom panel is visible and miStatusBar is checked, yet no QStatusBar is: the
        // command and its flag belong to the panel.
        QVERIFY(!statusBarShown(*w));
        QVERIFY(w->findChild<frmTreeView *>("frmTreeView"));
        QCOMPARE(w->treeView()->findChild<QTreeWidget *>("Tree0")->currentItem(),
                 w->treeView()->node("Item1"));

        // The channel grid in front, the VFO window loaded and hidden.
        QVERIFY(w->channelWindow() && w->channelWindow()->isVisible());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelWindow());
        QVERIFY(w->vfoWindow() && !w->vfoWindow()->isVisible());
        // One refresh each, for the hidden VFO window as well as the visible grid, and no store:
        // loading the views must not write anything back into the image.
        QCOMPARE(w->channel->refreshes, 1);
        QCOMPARE(w->vfo->refreshes, 1);
        QCOMPARE(w->channel->saves, 0);

        QVERIFY(w->toolAction("miEnglish")->isChecked());
        QVERIFY(!w->toolAction("miChinese")->isChecked());
        for (const char *tool : {"miTreeView", "miToolBar", "miStatusBar"})
            QVERIFY2(w->toolAction(tool)->isChecked(), tool);
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("&File"));
    }

    void viewsLoadAfterTheFirstPaintOrWhenNeeded()
    {
        // The shell from init() goes first, so that the shells below are the only windows with
        // deferred work in the event loop.
        w.reset();
        {
            TestShell shell;
            QVERIFY(!shell.channelWindow()); // not before the frame is painted
            shell.dispatch("miSave");        // SaveAll loads them at once
            QVERIFY(shell.channelWindow() && shell.vfoWindow());
            QCOMPARE(shell.channel->refreshes, 1);
            QCOMPARE(shell.channel->saves, 1);
            // The shell itself was never shown, so isVisible() would be false for both windows.
            // isHidden() tells whether the sub-window itself is hidden and so separates the grid
            // from the VFO window.
            QVERIFY(!shell.channelWindow()->isHidden());
            QVERIFY(shell.vfoWindow()->isHidden());
        }
        {
            TestShell shell;
            QVERIFY(shell.channelView()); // asking for one loads them too
            QCOMPARE(shell.channel->refreshes, 1);
        }
        {
            TestShell shell;
            shell.dispatch("miCloseAll"); // closed before they came: they stay away
            shell.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shell));
            // Gives the deferred loading time to run. That nothing happens cannot be polled for,
            // so a short wait has to pass before the grid's absence means anything.
            QTest::qWait(20);
            QVERIFY(!shell.channelWindow());
            QCOMPARE(shell.state().OpenWindows(), quint8(0));
        }
    }

    void startupWithStoredLanguage_data()
    {
        // Only "1" selects Chinese. "0", an empty value and an unknown number such as "7" all give
        // English, so a damaged setting cannot prevent a start.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("lang");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other number") << "7" << 0;
    }
    void startupWithStoredLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(int, lang);
        // The language is read while the shell is built, so the setting has to be in place before
        // a new one is made. The shell from init() was started without a stored language.
        w.reset();
        setStoredLanguage(stored);
        TestShell shell;
        QCOMPARE(shell.state().LanguageCode(), Language(lang));
        QCOMPARE(shell.state().ToneList().first(),
                 lang ? QStringLiteral("无") : QStringLiteral("None"));
        QCOMPARE(menuCaptions(shell).first(),
                 lang ? QStringLiteral("文件(&F)") : QStringLiteral("&File"));
        QCOMPARE(shell.toolAction("miChinese")->isChecked(), lang == 1);
    }

    // ---- Command bar and dispatcher -------------------------------------------------

    void commandTable()
    {
        // The rows match in this order; editors that are not part of the
        // program yet have no row. The shell's own rows are always there.
        const QStringList order{
            "miNew",        "miOpen",        "miSave",         "miPrint",     "miExit",
            "miModel",      "miChannel",     "miVFO",          "miCommonSet", "miKeySet",
            "miDTMF",       "miMSK",         "mi5Tone",        "miRadio",     "miMessage",
            "miRead",       "miWrite",       "miTreeView",     "miToolBar",   "miStatusBar",
            "miCascade",    "miTileV",       "miTileH",        "miArrange",   "miCloseAll",
            "miAbout",      "miComPort",     "miChinese",      "miEnglish",   "miSignal",
            "miStun",       "miOpenBackup",  "miImportCsv",    "miExportCsv", "miImportText",
            "miExportText", "miCompareFile", "miCompareRadio", "miTrace",     "miVerify",
            "miFleet",      "miUndo",        "miRedo",         "miShortcuts"};
        const QStringList names = w->commandNames();
        // Position of the previous command in the full order. Each name must lie further on, so
        // commands may be left out but not moved or repeated. miNew (0), miOpen (1), miExit (4)
        // passes, but miSave (2) after miExit fails since 2 is not above 4. An unknown name gives
        // -1, which never exceeds last.
        int last = -1;
        for (const QString &name : names) {
            const int at = int(order.indexOf(name));
            QVERIFY2(at > last, qPrintable(name + " is out of order or unknown"));
            last = at;
        }
        for (const char *own :
             {"miNew",     "miOpen",    "miSave",  "miPrint",    "miExit",     "miChannel",
              "miVFO",     "miRead",    "miWrite", "miTreeView", "miToolBar",  "miStatusBar",
              "miCascade", "miTileV",   "miTileH", "miArrange",  "miCloseAll", "miAbout",
              "miChinese", "miEnglish", "miSignal"})
            QVERIFY2(names.contains(QLatin1String(own)), own);
        QVERIFY(!names.contains("miScr"));
    }

    void everyCommandIsInTheCommandBar()
    {
        for (const QString &tool : w->commandNames()) {
            QAction *a = w->toolAction(tool);
            QVERIFY2(a, qPrintable(tool));
            // Looks through the direct entries of every top-level menu for the very action that
            // toolAction() returns. An action with the same text would not do, because the checked
            // state and shortcuts are tested through this object.
            bool inMenu = false;
            for (QAction *top : w->menuBar()->actions())
                inMenu = inMenu || top->menu()->actions().contains(a);
            QVERIFY2(inMenu, qPrintable(tool));
        }
        auto *toolBar = w->findChild<QToolBar *>("ToolBar");
        for (const char *tool :
             {"miNew", "miOpen", "miSave", "miRead", "miWrite", "miChannel", "miVFO"})
            QVERIFY2(toolBar->actions().contains(w->toolAction(tool)), tool);
        QCOMPARE(w->toolAction("miNew")->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(w->toolAction("miOpen")->iconText(), QStringLiteral("Open"));
        QCOMPARE(w->toolAction("miQuit"), nullptr);
        QVERIFY(!w->toolAction("miOpen")->icon().isNull());
        QVERIFY(!w->toolAction("miOpen")->icon().pixmap(16).isNull());
    }

    void toolIcons()
    {
        const QStyle *style = w->style();
        // The first name is one no icon theme has, which forces the fallback. A known SP_ name
        // gives the style's pixmap; an unknown name of either kind gives a null icon instead of an
        // empty picture.
        QVERIFY(!toolIcon("zr-no-such-icon", "SP_FileIcon", style).pixmap(16).isNull());
        QVERIFY(toolIcon("zr-no-such-icon", "SP_NoSuchPixmap", style).isNull());
        QVERIFY(toolIcon("", "", style).isNull());
        for (const QString &name : drawnIconNames()) {
            const QImage image = toolIcon("zr-no-such-icon", name, style).pixmap(24).toImage();
            QCOMPARE(image.size(), QSize(24, 24));
            // At 24 by 24 pixels, a drawn icon must have paint in the middle and a transparent
            // corner. This catches an icon drawn as nothing and one drawn on a filled background.
            QVERIFY2(image.pixelColor(12, 12).alpha() > 0, qPrintable(name));
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        }
        QVERIFY(toolIcon("zr-no-such-icon", "zr-bogus", style).isNull());
        QIcon copy = toolIcon("zr-no-such-icon", "SP_DialogSaveButton", style);
        QIcon other = copy;
        QVERIFY(!other.isNull() && !copy.pixmap(24).isNull());
    }

    void toolbarClickReachesTheDispatcher()
    {
        auto *toolBar = w->findChild<QToolBar *>("ToolBar");
        // The click goes to the real button of the action, so the whole path from toolbar to
        // dispatcher is covered. Cancel ends the New command before it clears anything; the
        // question alone proves that it arrived.
        auto *button =
            qobject_cast<QToolButton *>(toolBar->widgetForAction(w->toolAction("miNew")));
        QVERIFY(button);
        w->answers << QMessageBox::Cancel;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w->questions.size(), 1);
        QCOMPARE(w->questions[0].text, QStringLiteral("Clear All Data!"));
    }

    void shortcutReachesTheDispatcher()
    {
        w->answers << QMessageBox::Cancel;
        QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w->questions.size(), 1);
    }

    void unknownToolDoesNothing()
    {
        w->loadViews();
        const QByteArray before = w->image().bytes();
        // Command names must match exactly. The list tries a wrong case, a trailing blank, an
        // empty name, a tree key and an object name, and none of them may store the grids, ask or
        // change a flag.
        for (const char *tool : {"miScr", "", "minew", "miNew ", "Item1", "frmTreeView"})
            w->dispatch(tool);
        QVERIFY(w->questions.isEmpty());
        QVERIFY(w->modals.isEmpty());
        QCOMPARE(w->image().bytes(), before);
        QCOMPARE(w->ViewFlags, quint8(7));
        QCOMPARE(w->channel->saves, 0);
    }

    void failingCommandEndsSilently()
    {
        w->loadViews();
        // The exception from SaveData has to end inside dispatch(). As the store comes before the
        // save dialog, the queued file name is not used and no file appears.
        w->channel->throwOnSave = true;
        w->saveNames << m_files.filePath("never.dat");
        w->dispatch("miSave");
        QCOMPARE(w->channel->saves, 1);
        QVERIFY(w->savePresets.isEmpty()); // the dialog never came
        QVERIFY(w->questions.isEmpty());
        QVERIFY(!QFile::exists(m_files.filePath("never.dat")));
        w->channel->throwOnSave = false;
        // A later command must still work after the failure. Hiding the tree clears bit 0, so the
        // flags go from 7 to 6.
        w->dispatch("miTreeView"); // the window goes on working
        QCOMPARE(w->ViewFlags, quint8(6));
    }

    // ---- View flags -------------------------------------------------------------

    void viewFlags_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("element");
        QTest::newRow("tree") << "miTreeView" << 0 << "BandTree";
        QTest::newRow("toolbar") << "miToolBar" << 1 << "ToolBar";
        QTest::newRow("bottom panel") << "miStatusBar" << 2 << "PicClone";
    }
    void viewFlags()
    {
        QFETCH(QString, tool);
        QFETCH(int, bit);
        QFETCH(QString, element);
        QWidget *widget = w->findChild<QWidget *>(element);
        QVERIFY(widget);
        // The first switch goes through the action and the second through the command name. The
        // check mark, the flag and the widget have to agree after both.
        w->toolAction(tool)->trigger();
        // Clears one bit of the full value 7: bit 0 gives 6 for the tree, bit 1 gives 5 for the
        // toolbar and bit 2 gives 3 for the bottom panel.
        QCOMPARE(w->ViewFlags, quint8(7 & ~(1 << bit)));
        QVERIFY(!widget->isVisible());
        QVERIFY(!w->toolAction(tool)->isChecked());
        w->dispatch(tool);
        QCOMPARE(w->ViewFlags, quint8(7));
        QVERIFY(widget->isVisible());
        QVERIFY(w->toolAction(tool)->isChecked());
        QVERIFY(!statusBarShown(*w));
    }

    void treePaneCloseButton()
    {
        auto *dock = w->findChild<QDockWidget *>("BandTree");
        // This is the object name Qt gives to the close button of a dock widget. The pane is
        // closed here without any command, so the window has to notice the change by itself.
        auto *close = dock->findChild<QAbstractButton *>("qt_dockwidget_closebutton");
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dock->isVisible());
        QCOMPARE(w->ViewFlags, quint8(6));
        QVERIFY(!w->toolAction("miTreeView")->isChecked());
        QVERIFY(w->toolAction("miToolBar")->isChecked());
        // If the flag had stayed at 7 after the close button, this command would have cleared the
        // bit and left the pane hidden instead of bringing it back.
        w->dispatch("miTreeView");
        QVERIFY(dock->isVisible());
        QCOMPARE(w->ViewFlags, quint8(7));
        QVERIFY(w->toolAction("miTreeView")->isChecked());
    }

    void damagedLayoutFallsBack()
    {
        QTemporaryDir dir;
        QFile damaged(dir.filePath("ZR740_E.tlb"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The JSON breaks off in the middle, so the file can be opened and read but not parsed.
        // That is a different way to fail than the absent Chinese file further down.
        damaged.write("{ \"format\": \"zr740-command-layout\", ");
        damaged.close();
        w->setLayoutFolder(dir.path());
        // Has to be registered before RefreshAll(), which reads the layout again. The test also
        // fails if the announced warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZR740_E.tlb.*built-in layout"));
        w->RefreshAll();
        QVERIFY(!w->layoutFromFile());
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("&File"));
        QVERIFY(w->toolAction("miOpen"));
        // Said once only.
        QTest::failOnWarning(QRegularExpression("built-in layout"));
        w->RefreshAll();
        w->dispatch("miTreeView");
        QCOMPARE(w->ViewFlags, quint8(6));
        // A missing Chinese file falls back too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ZR740_C.tlb"));
        w->dispatch("miChinese");
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("文件(&F)"));
    }

    // A layout file that is a pipe is never waited on: the built-in layout
    // takes its place at once.
    void layoutThatIsAPipeFallsBack()
    {
        QTemporaryDir dir;
        // Opening a named pipe for reading normally blocks until somebody opens it for writing,
        // and nobody does so here. The reader therefore has to recognise the file type before it
        // opens the file.
        if (!makeFifo(dir.filePath("ZR740_E.tlb")))
            QSKIP("no named pipes here");
        w->setLayoutFolder(dir.path());
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("ZR740_E.tlb not used \\(a named pipe \\(FIFO\\), "
                                             "not a regular file\\); using the built-in layout"));
        // The limit of five seconds leaves room for a slow machine while still catching a read
        // that waits on the pipe for a time before giving up.
        QElapsedTimer timer;
        timer.start();
        w->RefreshAll();
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(!w->layoutFromFile());
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("&File"));
    }

    // ---- New ----------------------------------------------------------------------

    void newImage_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("OK") << int(QMessageBox::Ok) << true;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    }
    void newImage()
    {
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        w->loadViews();
        // Gives the window band limits of its own. New keeps them and builds the default image
        // from them, so the expected image further down has to be made with the same limits.
        w->image().bandLimits() = BandLimits{{136, 420}, {174, 470}};
        w->image().setByte(0x100, 0x12);
        w->CurrentFileName = "kept.dat";
        // An edit pending in the grid is dropped by New without being stored. A store would show
        // up as a save count of 1.
        w->channel->unstored = true;
        const QByteArray before = w->image().bytes();
        // Refreshes are compared with this count, not with a fixed number, because the views were
        // already loaded and refreshed during start-up.
        const int refreshes = w->channel->refreshes;

        w->answers << QMessageBox::StandardButton(answer);
        w->dispatch("miNew");
        QCOMPARE(w->questions.size(), 1);
        const Question &q = w->questions.first();
        QCOMPARE(q.icon, QMessageBox::Warning);
        QCOMPARE(q.title, QStringLiteral("ZR740 UV"));
        QCOMPARE(q.text, QStringLiteral("Clear All Data!"));
        QCOMPARE(q.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // Pressing Enter at once picks Cancel, so it does not clear the data.
        QCOMPARE(q.defaultButton, QMessageBox::Cancel);

        QCOMPARE(w->channel->saves, 0); // no SaveAll
        QCOMPARE(w->CurrentFileName, QStringLiteral("kept.dat"));
        QCOMPARE(w->image().bandLimits(), (BandLimits{{136, 420}, {174, 470}}));
        if (cleared) {
            // Built the way New is expected to build it: a fresh image, the window's band limits,
            // then the default content. The test therefore needs no byte values of its own.
            MemoryImage expected;
            expected.bandLimits() = w->image().bandLimits();
            expected.buildDefaultImage();
            QCOMPARE(w->image().bytes(), expected.bytes());
            QVERIFY(!w->image().isModified());
            QCOMPARE(w->channel->refreshes, refreshes + 1);
        } else {
            QCOMPARE(w->image().bytes(), before);
            QCOMPARE(w->channel->refreshes, refreshes);
        }
    }

    // ---- Open ---------------------------------------------------------------------

    void openRefusals_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QByteArray image = MemoryImage().bytes();
        const QByteArray good = encoded(plain("TWQFEO", image));
        // An empty text stands for no message at all: an empty file is ignored in silence. The
        // other rows fail one after another on the encoding, the size, the tag and a lost last
        // byte.
        QTest::newRow("empty") << QByteArray() << QString() << QString();
        // The length is given explicitly so that exactly these four bytes are stored, whatever
        // values they have.
        QTest::newRow("not encoded") << QByteArray("\x01\x02\x03\x07", 4) << "Invalid File Type!"
                                     << "Error";
        QTest::newRow("short plain form")
            << encoded(plain("TWQFEO", image.left(4095))) << "Invalid File size!"
            << "ZR740 UV";
        QTest::newRow("other tag") << encoded(plain("TWQFEX", image)) << "Invalid File Type!"
                                   << "ZR740 UV";
        QTest::newRow("truncated") << good.left(good.size() - 1) << "Invalid File"
                                   << "";
    }
    void openRefusals()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QFETCH(QString, title);
        w->loadViews();
        const QString path = writeFile("refused.dat", stored);
        const QByteArray before = w->image().bytes();
        // The baseline decides what counts as unsaved. A refused file may change neither the image
        // nor the baseline, or later edits would be compared with the wrong content.
        const QByteArray baseline = w->image().baseline();
        const int refreshes = w->channel->refreshes;

        w->openNames << path;
        w->answers << QMessageBox::Ok;
        w->dispatch("miOpen");
        QCOMPARE(w->image().bytes(), before);
        QCOMPARE(w->image().baseline(), baseline);
        QCOMPARE(w->channel->refreshes, refreshes);
        QCOMPARE(w->CurrentFileName, QStringLiteral("Untitled.tw"));
        if (text.isEmpty()) {
            QVERIFY(w->questions.isEmpty());
        } else {
            QCOMPARE(w->questions.size(), 1);
            QCOMPARE(w->questions[0].icon, QMessageBox::Critical);
            // Only the beginning is compared, since the message may carry more text after it. An
            // empty title in the data means that the title is not checked.
            QVERIFY2(w->questions[0].text.startsWith(text), qPrintable(w->questions[0].text));
            if (!title.isEmpty())
                QCOMPARE(w->questions[0].title, title);
        }
    }

    void openChineseMessage()
    {
        // The language is switched before the file is opened, because the error text is chosen in
        // the language current at that moment.
        w->dispatch("miChinese");
        w->openNames << writeFile("tag.dat", encoded(plain("XXXXXX", MemoryImage().bytes())));
        w->answers << QMessageBox::Ok;
        w->dispatch("miOpen");
        QCOMPARE(w->questions.size(), 1);
        QCOMPARE(w->questions[0].text, QStringLiteral("文件类型错误！"));
    }

    void openCancelledDialog()
    {
        w->dispatch("miOpen");
        // A file saved without the extension can still be picked.
        QCOMPARE(w->filters, QStringList{"VOD Data Files (*.dat);;All files (*)"});
        QVERIFY(w->questions.isEmpty());
        QCOMPARE(w->image().bytes(), MemoryImage().bytes());
    }

    void openReplacesImage()
    {
        w->loadViews();
        QByteArray other = MemoryImage().bytes();
        other[0x10] = char(0x14);
        // The byte arrives in the image like all others, but the limits set two lines below must
        // survive. Opening replaces the bytes and leaves the BandLimits object alone.
        other[0xC48] = char(0x99); // band limits in the file are not read
        const QString path = writeFile("other.dat", encoded(plain("TWQFEO", other)));
        w->image().bandLimits() = BandLimits{{136, 420}, {174, 470}};
        const int refreshes = w->channel->refreshes;

        w->openNames << path;
        w->dispatch("miOpen");
        QVERIFY(w->questions.isEmpty()); // nothing was modified
        QCOMPARE(w->image().bytes(), other);
        QVERIFY(!w->image().isModified());
        QCOMPARE(w->image().bandLimits(), (BandLimits{{136, 420}, {174, 470}}));
        QCOMPARE(w->channel->refreshes, refreshes + 1);
        // The count was taken from the grid, yet it fits the VFO view too: both were refreshed
        // once at loading and by nothing else since.
        QCOMPARE(w->vfo->refreshes, refreshes + 1);
        QCOMPARE(w->CurrentFileName, path);
        QVERIFY(w->windowTitle().startsWith("other.dat"));
    }

    void openPrompt_data()
    {
        QTest::addColumn<bool>("unstoredOnly");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveChosen");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("opened");
        // The columns after the answer say whether a save name is chosen, whether a file must
        // appear and whether the open goes ahead. Yes with a cancelled save stops the open just as
        // Cancel does; only No goes on without saving.
        QTest::newRow("Yes") << false << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("Yes, save cancelled")
            << false << int(QMessageBox::Yes) << false << false << false;
        QTest::newRow("No") << false << int(QMessageBox::No) << false << false << true;
        QTest::newRow("Cancel") << false << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("unstored cells, Yes")
            << true << int(QMessageBox::Yes) << true << true << true;
        QTest::newRow("unstored cells, No")
            << true << int(QMessageBox::No) << false << false << true;
    }
    void openPrompt()
    {
        QFETCH(bool, unstoredOnly);
        QFETCH(int, answer);
        QFETCH(bool, saveChosen);
        QFETCH(bool, saved);
        QFETCH(bool, opened);
        w->loadViews();
        QByteArray other = MemoryImage().bytes();
        other[0x20] = char(0x43);
        const QString openPath = writeFile("open.dat", encoded(plain("TWQFEO", other)));
        // The row's name is part of the file name, so a file saved by one row cannot satisfy
        // another. Removing it first covers anything left in the shared folder.
        const QString savePath =
            m_files.filePath(QStringLiteral("saved-%1.dat").arg(QTest::currentDataTag()));
        QFile::remove(savePath);

        if (unstoredOnly)
            w->channel->unstored = true; // typed but not stored into the image yet
        else
            w->image().setByte(0xFBA, 0x77);
        // Taken before the command runs. In the rows with typed cells it does not yet hold the
        // marker, which is added below when the saved file is compared.
        const QByteArray before = w->image().bytes();

        w->answers << QMessageBox::StandardButton(answer);
        if (saveChosen)
            w->saveNames << savePath;
        w->openNames << openPath;
        w->dispatch("miOpen");

        QCOMPARE(w->questions.size(), 1);
        const Question &q = w->questions.first();
        QCOMPARE(q.icon, QMessageBox::Warning);
        QCOMPARE(q.title, QStringLiteral("ZR740 UV"));
        QCOMPARE(q.text, QStringLiteral("File has been modified, save it now?"));
        QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The number of proposed names shows whether the Save dialog came up. Only Yes leads
        // there, even when the dialog is then cancelled.
        QCOMPARE(w->savePresets.size(), answer == QMessageBox::Yes ? 1 : 0);

        QCOMPARE(QFile::exists(savePath), saved);
        if (saved) {
            // The file holds what the user had, including the typed cells.
            QFile f(savePath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Read back through the decoder, so the comparison is on image bytes. For typed cells
            // 0x5A is expected at 0xFB8, which proves that the grid was stored before the file was
            // written.
            const OpenResult result = decodeDataFile(f.readAll(), Language::English);
            QCOMPARE(result.status, OpenResult::Ok);
            QByteArray expected = before;
            if (unstoredOnly)
                expected[0xFB8] = char(0x5A);
            QCOMPARE(result.image, expected);
        }
        // The Open dialog uses up the queued name. If the name is still there, the command stopped
        // at the prompt and the dialog never came.
        QCOMPARE(w->openNames.isEmpty(), opened || answer == QMessageBox::No);
        if (opened) {
            QCOMPARE(w->image().bytes(), other);
            QVERIFY(!w->image().isModified());
        } else {
            // When nothing was opened the image must be what it was, except that typed cells may
            // have been stored into it on the way to the save dialog.
            QVERIFY(w->image().bytes() == before ||
                    (unstoredOnly && w->image().byte(0xFB8) == 0x5A));
        }
    }

    void storedButUnsavedEditsStillAsk()
    {
        // A tree click or a language switch stores the grid into the image:
        // the edit is still not in any file, so Open must still ask.
        w->loadViews();
        w->channel->unstored = true;
        // An empty tool name is what a node without a command gives. The click stores the grids
        // and opens nothing, so the edit moves from the view into the image.
        w->treeView()->nodeClicked(QString());
        QVERIFY(!w->channel->unstored);
        QVERIFY(w->image().isModified());
        QVERIFY(w->isWindowModified());
        w->answers << QMessageBox::Cancel;
        w->dispatch("miOpen");
        QCOMPARE(w->questions.size(), 1);
    }

    void channelListAtOpenSaysWhatTakesIt_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("hint");
        // The hint depends on the header line, not on the file's extension. It has to be found
        // with commas or semicolons, in any letter case, and behind a byte order mark and a
        // comment line. Other CSV files get the plain error.
        QTest::newRow("exported list")
            << QByteArray("Location,Name,Frequency,Duplex\r\n1,HOME,145.500000,\r\n") << true;
        QTest::newRow("semicolons, comment, BOM")
            << QByteArray("\xEF\xBB\xBF# my list\nlocation;frequency\n1;145,5\n") << true;
        QTest::newRow("CSV of something else") << QByteArray("Name,Phone\nAnn,123\n") << false;
        QTest::newRow("binary") << QByteArray("\x01\x02\x03\x07", 4) << false;
    }
    void channelListAtOpenSaysWhatTakesIt()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, hint);
        const QByteArray before = w->image().bytes();
        w->openNames << writeFile("list.csv", stored);
        w->answers << QMessageBox::Ok;
        w->dispatch("miOpen");
        QCOMPARE(w->questions.size(), 1);
        // The first line is the usual error in every row. The hint, when given, is exactly one
        // more line and names the command that accepts such a list.
        const QStringList lines = w->questions[0].text.split('\n');
        QCOMPARE(lines.first(), QStringLiteral("Invalid File Type!"));
        QCOMPARE(lines.size(), hint ? 2 : 1);
        if (hint)
            QVERIFY2(lines[1].contains("channel list") && lines[1].contains("Import CSV"),
                     qPrintable(lines[1]));
        QCOMPARE(w->questions[0].icon, QMessageBox::Critical);
        QCOMPARE(w->image().bytes(), before);
    }

    // ---- File given at start ---------------------------------------------------------

    void startFileOpensBeforeTheGridLoads()
    {
        w.reset();
        QByteArray other = MemoryImage().bytes();
        other[0x10] = char(0x14);
        const QString path = writeFile("given.dat", encoded(plain("TWQFEO", other)));
        TestShell shell;
        // The file is loaded into the image before the window is shown and before the views exist.
        // The grid then needs only one refresh, which already shows the file's content.
        QVERIFY(shell.openStartFile(path));
        QVERIFY(!shell.channelWindow()); // the grid still comes after the first paint
        QCOMPARE(shell.image().bytes(), other);
        QVERIFY(!shell.image().isModified());
        QCOMPARE(shell.CurrentFileName, path);
        // The settings are written once the window is up.
        QVERIFY(!shell.recentFiles().contains(path));
        shell.show();
        QTRY_VERIFY(shell.channelWindow() && shell.channelWindow()->isVisible());
        QCOMPARE(shell.channel->refreshes, 1); // loaded once, from the file's image
        QTest::qWait(20);
        QVERIFY(shell.questions.isEmpty());
        QVERIFY(shell.windowTitle().startsWith("given.dat"));
        // The entry is written some time after the window has come up, so it is polled for up to
        // five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(shell.recentFiles().value(0), path, 5000);

        // Quitting at once does not lose it.
        const QString second = writeFile("second.dat", encoded(plain("TWQFEO", other)));
        TestShell quick;
        QVERIFY(quick.openStartFile(second));
        quick.show();
        // Closed before the event loop has had time for the delayed write. Closing has to record
        // the file itself, which is checked without any waiting.
        quick.close();
        QCOMPARE(quick.recentFiles().value(0), second);
    }

    void startFileRefusals_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << "The file ";
        QTest::newRow("other tag")
            << encoded(plain("TWQFEX", MemoryImage().bytes())) << "Invalid File Type!";
        QTest::newRow("channel list") << QByteArray("Location,Frequency\n1,145.5\n")
                                      << "Invalid File Type!\nThis file looks like a channel list";
    }
    void startFileRefusals()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        w.reset();
        // Empty bytes in the data mean that no file is written at all, so the path leads nowhere.
        // That is the "missing" row, whose message must name the path in the system's own
        // notation.
        const QString path = stored.isEmpty() ? m_files.filePath("none.dat")
                                              : writeFile("refused-start.dat", stored);
        TestShell shell;
        // Queued before the window is shown, because the error box comes only once it is up. With
        // no window behind it, nothing may be asked yet.
        shell.answers << QMessageBox::Ok;
        QVERIFY(!shell.openStartFile(path));
        QVERIFY(shell.questions.isEmpty()); // not before the window is up
        shell.show();
        QTRY_COMPARE(shell.questions.size(), 1);
        QVERIFY2(shell.questions[0].text.startsWith(text), qPrintable(shell.questions[0].text));
        if (stored.isEmpty())
            QVERIFY(shell.questions[0].text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(shell.image().bytes(), MemoryImage().bytes());
        QCOMPARE(shell.CurrentFileName, QStringLiteral("Untitled.tw"));
    }

    // ---- Quit ---------------------------------------------------------------------

    // Exit and the window's close button ask before unsaved changes are lost:
    // Yes saves (a cancelled or failed save keeps the window), No quits,
    // Cancel stays.
    void quitAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("viaExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closed");
        // Each case runs twice, through the Exit command and through the window's close button, as
        // both must ask the same question and treat the answers alike.
        for (bool exit : {true, false}) {
            const char *how = exit ? "Exit" : "close button";
            // Builds the row name from the way of closing and the case, for example "Exit, typed,
            // No", and returns the row so that the values can be streamed into it.
            auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", how, name);
            };
            // An answer of -1 means that no question may come. Nothing is queued then, and the
            // list of questions must stay empty.
            row("nothing changed") << "none" << exit << -1 << "" << true;
            row("committed, Cancel") << "image" << exit << int(QMessageBox::Cancel) << "" << false;
            row("committed, No") << "image" << exit << int(QMessageBox::No) << "" << true;
            row("committed, Yes") << "image" << exit << int(QMessageBox::Yes) << "quit.dat" << true;
            row("committed, Yes, save cancelled")
                << "image" << exit << int(QMessageBox::Yes) << "" << false;
            row("committed, Yes, save failed")
                << "image" << exit << int(QMessageBox::Yes) << "no-such-folder/x.dat" << false;
            row("typed, Yes") << "typed" << exit << int(QMessageBox::Yes) << "typed.dat" << true;
            row("typed, No") << "typed" << exit << int(QMessageBox::No) << "" << true;
            // Print stores the grids into the image (its store-all step): the
            // edit is in no file yet, so it still counts.
            row("stored by Print, Cancel")
                << "printed" << exit << int(QMessageBox::Cancel) << "" << false;
        }
    }
    void quitAsksAboutUnsavedChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, viaExit);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        w->loadViews();
        // Switches the language there and back, then wipes the stored value. Whatever the switches
        // may have written is gone, so a value found at the end was written by quitting.
        w->dispatch("miChinese");
        w->dispatch("miEnglish");
        setStoredLanguage(QString());
        if (change == "image") {
            w->image().setByte(0xFBA, 0x77);
        } else if (change == "typed") {
            w->channel->unstored = true;
        } else if (change == "printed") {
            w->channel->unstored = true;
            w->dispatch("miPrint"); // print dialog cancelled, the store stays done
            QVERIFY(!w->channel->unstored);
        }
        // What the image or the saved file must hold at the end. A typed cell is still in the grid
        // only, so its marker is added by hand at 0xFB8.
        QByteArray expected = w->image().bytes();
        if (change == "typed")
            expected[0xFB8] = char(0x5A);
        // The byte was changed directly in the image and the grid flag was set by hand, neither of
        // them through a command, so the caption is brought up to date explicitly.
        w->updateCaption();
        QCOMPARE(w->isWindowModified(), change != "none");

        if (answer >= 0)
            w->answers << QMessageBox::StandardButton(answer);
        const QString path = saveAs.isEmpty() ? QString() : m_files.filePath(saveAs);
        if (!path.isEmpty()) {
            QFile::remove(path);
            w->saveNames << path;
            // A slash in the name marks the save that must fail, because its folder does not
            // exist. It needs a second answer for the error box after the Yes.
            if (saveAs.contains('/'))
                w->answers << QMessageBox::Ok; // the save error
        }
        if (viaExit)
            w->dispatch("miExit");
        else
            w->windowHandle()->close(); // as the window manager's close button does

        if (change == "none") {
            QVERIFY(w->questions.isEmpty());
        } else {
            QVERIFY(!w->questions.isEmpty());
            // The prompt is always the first question; after a failed save the error box follows
            // it. For this reason the number of questions is not compared.
            const Question &q = w->questions.first();
            QCOMPARE(q.icon, QMessageBox::Warning);
            QCOMPARE(q.text, QStringLiteral("File has been modified, save it now?"));
            QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(w->isVisible(), !closed);
        // The language is stored on the way out only.
        QCOMPARE(storedLanguage(), closed ? QStringLiteral("0") : QString());
        if (!path.isEmpty() && closed) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const OpenResult saved = decodeDataFile(f.readAll(), Language::English);
            QCOMPARE(saved.status, OpenResult::Ok);
            QCOMPARE(saved.image, expected);
        } else if (!path.isEmpty()) {
            QVERIFY(!QFile::exists(path));
        }
        if (!closed) {
            QVERIFY(w->isWindowModified()); // nothing was lost
            QCOMPARE(w->image().bytes(), expected);
        }
    }

    void quitQuestionInChinese()
    {
        w->dispatch("miChinese");
        w->image().setByte(0xFBA, 0x77);
        w->answers << QMessageBox::Cancel;
        // Goes through the widget's own close(), and Cancel must keep the window on screen. The
        // question appears in the language switched to a moment ago, not the one used at start.
        w->close();
        QCOMPARE(w->questions.size(), 1);
        QCOMPARE(w->questions[0].text, QStringLiteral("当前文件已被修改，是否现在保存？"));
        QVERIFY(w->isVisible());
    }

    // ---- File dialogs ---------------------------------------------------------------

    // Each kind of file dialog starts where the last one of its kind ended.
    void dialogsStartInTheirLastFolder()
    {
        // Two separate folders, so that a data folder offered for a channel list, or the other way
        // round, is noticed. The shared file folder plays no part in this test.
        QTemporaryDir data, lists;
        QByteArray image = MemoryImage().bytes();
        const QString file = data.filePath("a.dat");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encoded(plain("TWQFEO", image)));
        f.close();

        w->dispatch("miOpen"); // cancelled: nothing remembered
        QCOMPARE(w->openFolders, QStringList{QString()});
        w->openNames << file;
        w->dispatch("miOpen");
        // No name is queued any more, so this dialog is cancelled. It runs only to show which
        // folder is offered after the successful open before it.
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), data.path());
        // Save offers the opened file itself; an untitled one goes to the
        // data folder.
        w->dispatch("miSave");
        QCOMPARE(w->savePresets.last(), file);
        w->CurrentFileName = QStringLiteral("Untitled.tw");
        w->dispatch("miSave");
        QCOMPARE(w->savePresets.last(), QDir(data.path()).filePath("Untitled.tw"));

        // Channel lists keep a folder of their own.
        w->saveNames << lists.filePath("x.csv");
        w->dispatch("miExportCsv");
        w->dispatch("miImportCsv");
        QCOMPARE(w->openFolders.last(), lists.path());
        w->dispatch("miExportCsv");
        // The proposed list name is the document's base name with the extension of the list, so
        // Untitled.tw becomes Untitled.csv in the folder used for lists.
        QCOMPARE(w->savePresets.last(), QDir(lists.path()).filePath("Untitled.csv"));
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), data.path());

        // Kept for the next start; a folder that has gone is not offered.
        w = std::make_unique<TestShell>();
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), data.path());
        data.remove();
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), QString());
    }

    // A failed save or open leaves the folder remembered before, and a
    // folder under /proc, /sys or /dev is never offered: a file dialog that
    // lists /proc blocks reading /proc/kmsg, at every Open after a save
    // into /proc had failed.
    void failedSaveOrOpenKeepsTheFolder()
    {
        QTemporaryDir data, other;
        const QString good = data.filePath("a.dat");
        // A successful save puts the data folder in memory. All the failing attempts below must
        // leave exactly this folder in place.
        w->saveNames << good;
        w->dispatch("miSave");
        QVERIFY(QFile::exists(good));
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), data.path());

        const QStringList failing = {
#ifndef Q_OS_WIN
            QStringLiteral("/proc/nope.dat"),
#endif
            other.filePath("no-such-folder/x.dat")};
        for (const QString &path : failing) {
            // Cleared on each pass so that the size check counts the error of this attempt alone.
            // Questions pile up in the list otherwise.
            w->questions.clear();
            w->saveNames << path;
            w->answers << QMessageBox::Ok;
            w->dispatch("miSave");
            QCOMPARE(w->questions.size(), 1); // the system's error
            w->dispatch("miOpen");
            QCOMPARE(w->openFolders.last(), data.path());
        }
        w->questions.clear();
        // The file lies in the shared folder and not in the remembered one. If a refused file
        // counted as opened, the next dialog would start there.
        w->openNames << writeFile("junk.dat", "junk");
        w->answers << QMessageBox::Ok;
        w->dispatch("miOpen");
        QCOMPARE(w->questions.size(), 1); // "Invalid File Type!"
        w->dispatch("miOpen");
        QCOMPARE(w->openFolders.last(), data.path());

#ifndef Q_OS_WIN
        // A system folder stored by an earlier version is not offered either.
        for (const char *folder : {"/proc", "/sys/class", "/dev"}) {
            // Written straight into the settings, past the check the window makes when it
            // remembers a folder. The folder therefore has to be judged again when it is read.
            QSettings(QString::fromLatin1(SettingsOrganisation),
                      QString::fromLatin1(SettingsApplication))
                .setValue("DialogFolders/DataFiles", QString::fromLatin1(folder));
            w->dispatch("miOpen");
            QCOMPARE(w->openFolders.last(), QString());
            // The earlier save made its file the current one, and Save would offer that path
            // itself. Only an untitled document takes its folder from the remembered setting.
            w->CurrentFileName = QStringLiteral("Untitled.tw");
            w->dispatch("miSave");
            QCOMPARE(w->savePresets.last(), QStringLiteral("Untitled.tw"));
        }
#endif
    }

    // Each file dialog is titled by its command, in the current language;
    // the import dialogs offer every file after their own kind.
    void fileDialogsNamedByTheirCommand()
    {
        const std::pair<const char *, const char *> commands[] = {
            {"miOpen", "Open"},
            {"miSave", "Save"},
            {"miImportCsv", "Import CSV"},
            {"miExportCsv", "Export CSV"},
            {"miImportText", "Import Text"},
            {"miExportText", "Export as Text"},
            {"miCompareFile", "Compare with File"},
            {"miOpenBackup", "Open Backup"}};
        // With nothing queued each dialog is cancelled at once, so no command changes the image or
        // the language before the next one runs.
        for (const auto &[tool, title] : commands) {
            w->dispatch(QString::fromLatin1(tool));
            QCOMPARE(w->dialogTitles.last(), QString::fromLatin1(title));
        }
        w->dispatch("miImportCsv");
        QCOMPARE(w->filters.last(), QStringLiteral("Channel lists (*.csv);;All files (*)"));
        w->dispatch("miImportText");
        QVERIFY(w->filters.last().endsWith(QStringLiteral(";;All files (*)")));
        w->dispatch("miChinese");
        w->dispatch("miImportCsv");
        QCOMPARE(w->dialogTitles.last(), QStringLiteral("导入 CSV"));
        QVERIFY(w->filters.last().endsWith(QStringLiteral(";;所有文件 (*)")));
    }

    void layoutFilesNextToTheProgramThenInTheDataFolder()
    {
        // The order is the search order: the program's own folder first, then the shared data
        // folder beside it. layoutPath() gives the file in the first folder, so that one wins.
        const QStringList folders = w->layoutFolders();
        QVERIFY(folders.size() >= 2);
        QCOMPARE(folders[0], QCoreApplication::applicationDirPath());
        QCOMPARE(folders[1],
                 QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/zr740uv"));
        QCOMPARE(w->layoutPath(), QDir(folders[0]).filePath("ZR740_E.tlb"));
    }

    // ---- Undo and Redo in the Edit menu ---------------------------------------------

    void historyCommandsWithoutAGridHistory()
    {
        // The fake views have no edit history: the items stay disabled.
        for (const char *tool : {"miUndo", "miRedo"}) {
            QAction *a = w->toolAction(tool);
            QVERIFY2(a, tool);
            QVERIFY(!a->isEnabled());
            QVERIFY(a->shortcuts().isEmpty()); // the grid binds the keys
        }
        // dispatch() goes past the disabled menu item, so the command itself has to cope with a
        // view that has no history and leave the image as it is.
        w->dispatch("miUndo");
        QCOMPARE(w->image().bytes(), MemoryImage().bytes());
    }

    void shortcutsPage()
    {
        QTableWidget *table = nullptr;
        QStringList keys;
        // A failed QVERIFY in here marks the test as failed but returns from the callback only;
        // the test function then goes on. The table's texts are copied out because the checks come
        // after the dialog is done.
        w->onModal = [&](QDialog &d) {
            table = d.findChild<QTableWidget *>("GridKeys");
            QVERIFY(table);
            for (int r = 0; r < table->rowCount(); ++r)
                keys << table->item(r, 0)->text() + " | " + table->item(r, 1)->text();
            QCOMPARE(d.windowTitle(), QStringLiteral("Keyboard Shortcuts"));
        };
        w->dispatch("miShortcuts");
        QCOMPARE(w->modals, QStringList{"frmShortcuts"});
        const QString all = keys.join('\n');
        // These keys stand for both groups on the page: the ones the grid handles itself, such as
        // Alt+Up, and menu shortcuts such as Ctrl+N.
        for (const char *key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Del", "Ins",
                                "Alt+Up", "Alt+Down", "Esc", "Return", "Ctrl+N", "Ctrl+O"})
            QVERIFY2(all.contains(QLatin1String(key)), key);
    }

    // ---- Save ---------------------------------------------------------------------

    void save()
    {
        w->loadViews();
        w->channel->unstored = true;
        const QString path = m_files.filePath("Untitled.tw");
        // Longer than the file that Save writes. If the old file were only overwritten from the
        // start, its tail would remain and the size check below would fail.
        writeFile("Untitled.tw", QByteArray(20000, 'x')); // replaced whole
        w->saveNames << path;
        w->dispatch("miSave");
        QCOMPARE(w->channel->saves, 1);
        QCOMPARE(w->vfo->saves, 1);
        QCOMPARE(w->savePresets, QStringList{"Untitled.tw"});
        QCOMPARE(w->filters, QStringList{"VOD Data Files (*.dat)"});
        QVERIFY(w->questions.isEmpty());
        QCOMPARE(w->CurrentFileName, path);
        QVERIFY(!w->image().isModified());
        QVERIFY(!w->isWindowModified());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray stored = f.readAll();
        QVERIFY(stored.size() < 20000);
        // Decodes the buffer in place, so from here on stored holds the plain form: 16 bytes of
        // header followed by the image. The size check above it still refers to the encoded bytes.
        QVERIFY(DecodeData(stored));
        QCOMPARE(stored.size(), PlainFormSize);
        QCOMPARE(stored.left(16), QByteArray("TWQFEO") + QByteArray(10, char(0xFF)));
        QCOMPARE(stored.mid(16), w->image().bytes());
        QCOMPARE(w->image().byte(0xFB8), quint8(0x5A));

        // Saving and opening again: same bytes, no question.
        w->openNames << path;
        w->dispatch("miOpen");
        QVERIFY(w->questions.isEmpty());
        QCOMPARE(w->image().bytes(), stored.mid(16));

        // The next Save offers the name chosen last.
        w->dispatch("miSave");
        QCOMPARE(w->savePresets.last(), path);
    }

    void saveCancelled()
    {
        w->image().setByte(0xFBA, 0x01);
        w->dispatch("miSave");
        QCOMPARE(w->savePresets.size(), 1);
        // Cancelling leaves everything as before: the name, the modified state and the mark in the
        // caption. The change must still be asked about later.
        QCOMPARE(w->CurrentFileName, QStringLiteral("Untitled.tw"));
        QVERIFY(w->image().isModified());
        QVERIFY(w->isWindowModified());
        QVERIFY(w->questions.isEmpty());
    }

    void saveFailure()
    {
        // The folder does not exist, so the file cannot be created. The image has to stay
        // modified, or the next Open or Exit would drop the change without a question.
        const QString path = m_files.filePath("no-such-folder/x.dat");
        w->image().setByte(0xFBA, 0x01);
        const QByteArray before = w->image().bytes();
        w->saveNames << path;
        w->answers << QMessageBox::Ok;
        w->dispatch("miSave");
        QCOMPARE(w->questions.size(), 1);
        QCOMPARE(w->questions[0].icon, QMessageBox::Warning);
        QCOMPARE(w->questions[0].title, QStringLiteral("ZR740 UV"));
        QVERIFY(!w->questions[0].text.isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(w->image().bytes(), before);
        QVERIFY(w->image().isModified());
    }

    void failedSaveAtOpenPromptKeepsTheImage()
    {
        w->image().setByte(0xFBA, 0x01);
        const QByteArray before = w->image().bytes();
        // Two answers in the order they are needed: Yes to the save prompt, then Ok for the error
        // box. A failed save has to stop the Open as well, so the queued open name remains.
        w->answers << QMessageBox::Yes << QMessageBox::Ok;
        w->saveNames << m_files.filePath("no-such-folder/x.dat");
        w->openNames << writeFile("o.dat", encoded(plain("TWQFEO", MemoryImage().bytes())));
        w->dispatch("miOpen");
        QCOMPARE(w->questions.size(), 2); // the prompt, then the save error
        QCOMPARE(w->openNames.size(), 1); // the Open dialog never came
        QCOMPARE(w->image().bytes(), before);
    }

    // ---- Print --------------------------------------------------------------------

    void printToPdf()
    {
        w->loadViews();
        const QString pdf = m_files.filePath("channels.pdf");
        // Accepts the dialog after sending the output to a PDF file, so no real printer is needed.
        // The callback refers to local variables, so it may run only while this test does.
        w->printer = [&](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        w->dispatch("miPrint");
        QCOMPARE(w->channel->saves, 1);
        QCOMPARE(w->printDialogs, 1);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF starts with these five characters. The check proves that a document was written,
        // not what is on its pages.
        QVERIFY(f.read(5) == "%PDF-");
    }

    void printCancelled()
    {
        w->loadViews();
        const QString pdf = m_files.filePath("cancelled.pdf");
        w->printer = [&](QPrinter &p) {
            p.setOutputFileName(pdf);
            return false;
        };
        w->dispatch("miPrint");
        // The grids are stored before the print dialog appears, so the store has happened even
        // though the user cancelled.
        QCOMPARE(w->channel->saves, 1);
        QCOMPARE(w->printDialogs, 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(w->questions.isEmpty());
    }

    // ---- Language -----------------------------------------------------------------

    void languageSwitch()
    {
        w->loadViews();
        // Kept only to be compared with the action of the same name after the switch, never to be
        // used. The menus are built anew for a new language, so pointers to actions do not last
        // across one.
        QAction *oldNew = w->toolAction("miNew");
        const int refreshes = w->channel->refreshes;
        w->dispatch("miChinese");
        QCOMPARE(w->state().LanguageCode(), Language::Chinese);
        QCOMPARE(w->channel->saves, 1);
        QCOMPARE(w->channel->refreshes, refreshes + 1);
        QVERIFY(w->toolAction("miChinese")->isChecked());
        QVERIFY(!w->toolAction("miEnglish")->isChecked());
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("文件(&F)"));
        QCOMPARE(w->toolAction("miNew")->text(), QStringLiteral("新建(&N)"));
        QCOMPARE(w->toolAction("miOpen")->iconText(), QStringLiteral("打开"));
        QVERIFY(w->toolAction("miNew") != oldNew);
        QCOMPARE(w->findChild<QDockWidget *>("BandTree")->windowTitle(), QStringLiteral("导航"));
        // The tone list is made at start-up in the language of that moment and is not translated
        // by a switch. languagePersistsAcrossRestart shows it in Chinese after a new start.
        QCOMPARE(w->state().ToneList().first(), QStringLiteral("None")); // keeps the start language
        // Qt's own texts follow.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
                 QStringLiteral("文件名称(&N)："));
        QVERIFY(QApplication::font().families().contains("Noto Sans CJK SC"));

        // Again: stores, changes nothing else.
        QAction *chineseNew = w->toolAction("miNew");
        // Choosing the current language again still stores the grids, so saves goes from 1 to 2.
        // Menus and views are left alone: same action object, same refresh count.
        w->dispatch("miChinese");
        QCOMPARE(w->channel->saves, 2);
        QCOMPARE(w->channel->refreshes, refreshes + 1);
        QCOMPARE(w->toolAction("miNew"), chineseNew);
        QVERIFY(w->toolAction("miChinese")->isChecked());

        // A dialog opened now speaks Chinese.
        QString aboutTitle;
        w->onModal = [&](QDialog &d) { aboutTitle = d.windowTitle(); };
        w->dispatch("miAbout");
        QCOMPARE(aboutTitle, QStringLiteral("关于 ZR740 UV"));

        w->dispatch("miEnglish");
        QCOMPARE(w->state().LanguageCode(), Language::English);
        QCOMPARE(menuCaptions(*w).first(), QStringLiteral("&File"));
        QVERIFY(w->toolAction("miEnglish")->isChecked());
        // Switching back must also remove the Qt translation and the Chinese font, not merely the
        // program's own texts.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QVERIFY(!QApplication::font().families().contains("Noto Sans CJK SC"));
    }

    void checkedLanguageClickedAgainStaysChecked()
    {
        w->toolAction("miEnglish")->trigger(); // a checkable action unchecks itself
        QVERIFY(w->toolAction("miEnglish")->isChecked());
        QVERIFY(!w->toolAction("miChinese")->isChecked());
    }

    void languagePersistsAcrossRestart()
    {
        QCOMPARE(storedLanguage(), QString());
        w->dispatch("miChinese");
        // The language is written when the window closes, so a new shell made without this step
        // would start in English.
        w->close();
        QCOMPARE(storedLanguage(), QStringLiteral("1"));
        w = std::make_unique<TestShell>();
        QCOMPARE(w->state().LanguageCode(), Language::Chinese);
        QCOMPARE(w->state().ToneList().first(), QStringLiteral("无"));
        QCOMPARE(w->treeView()->node("Item1")->text(0), QStringLiteral("信道信息"));
        w->dispatch("miEnglish");
        w->dispatch("miExit");
        QCOMPARE(storedLanguage(), QStringLiteral("0"));
        QVERIFY(!w->isVisible());
    }

    // ---- Tree ---------------------------------------------------------------------

    void treeLabels_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << 0
                                 << QStringList{"ZR740 UV",
                                                "Model Information",
                                                "Channel Information",
                                                "VFO| Call",
                                                "Optional Features",
                                                "DTMF",
                                                "MSK",
                                                "5-Tone",
                                                "DisStun",
                                                "Key Assignment",
                                                "Radio",
                                                "Radio Information "};
        QTest::newRow("Chinese") << 1
                                 << QStringList{
                                        "ZR740 UV", "机型设置", "信道信息", "全频信道| Call",
                                        "可选功能", "DTMF",     "MSK",      "五音",
                                        "解除遥毙", "侧键设定", "收音机",   "本机信息"};
    }
    void treeLabels()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, labels);
        if (lang == 1)
            w->dispatch("miChinese");
        // The order in which the nodes are created, which is not the order of their numbers: Item9
        // follows Item1 and Item10 follows Item5. Both the labels and the positions in the tree
        // are checked against it.
        const QStringList keys{"Root",  "Item0", "Item1",  "Item9", "Item2", "Item3",
                               "Item4", "Item5", "Item10", "Item6", "Item7", "Item8"};
        QStringList shown;
        for (const QString &key : keys)
            shown << w->treeView()->node(key)->text(0);
        QCOMPARE(shown, labels);
        // Created in this order, all under the root.
        QTreeWidgetItem *root = w->treeView()->node("Root");
        // Twelve keys less the root leave eleven children. Child i belongs to keys[i + 1], since
        // keys[0] is the root.
        QCOMPARE(root->childCount(), 11);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(root->child(i), w->treeView()->node(keys[i + 1]));
    }

    void treeBeforeRefreshFace()
    {
        Language lang = Language::English;
        frmTreeView tree(lang);
        // The label set when the tree is built is shorter than the one RefreshFace() gives. The
        // difference is intended to be seen, so the call must come before the longer text can be
        // expected.
        QCOMPARE(tree.node("Item9")->text(0), QStringLiteral("VFO"));
        tree.RefreshFace();
        QCOMPARE(tree.node("Item9")->text(0), QStringLiteral("VFO| Call"));
        lang = Language::Chinese;
        tree.setLanguage(lang);
        tree.RefreshFace();
        QCOMPARE(tree.node("Item9")->text(0), QStringLiteral("全频信道| Call"));
        QCOMPARE(tree.node("Root")->text(0), QStringLiteral("ZR740 UV"));
    }

    void treeClicks()
    {
        w->loadViews();
        auto *tree = w->treeView()->findChild<QTreeWidget *>("Tree0");
        // Clicks the middle of the node as it is drawn. The event goes to the viewport because
        // item views receive mouse input there, and item rectangles use its coordinates.
        auto click = [&](const char *key) {
            QTreeWidgetItem *item = w->treeView()->node(key);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(item).center());
        };
        w->channel->unstored = true;
        // The root has no command, but the click still stores both views. This is what puts the
        // marker at 0xFB8 while no window opens.
        click("Root");
        QCOMPARE(w->channel->saves, 1);
        QCOMPARE(w->vfo->saves, 1);
        QCOMPARE(w->image().byte(0xFB8), quint8(0x5A));
        QVERIFY(!w->vfoWindow()->isVisible());

        click("Item9");
        QCOMPARE(w->channel->saves, 2);
        QVERIFY(w->vfoWindow()->isVisible());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->vfoWindow());

        const int refreshes = w->channel->refreshes;
        click("Item1");
        QCOMPARE(w->channel->saves, 3);
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelWindow());
        // Bringing a loaded window to the front must not refresh it. Only the store count rises,
        // to 3.
        QCOMPARE(w->channel->refreshes, refreshes); // not reloaded

        click("Item3"); // a modal dialog, when it is part of the program
        QCOMPARE(w->channel->saves, 4);
        // The editor is optional. A modal dialog must have come exactly when the command table
        // contains its command, and the click stores the grids either way.
        QCOMPARE(w->modals.isEmpty(), !w->commandNames().contains("miDTMF"));
    }

    void treeEnterKeyOpensTheCurrentNode()
    {
        w->loadViews();
        auto *tree = w->treeView()->findChild<QTreeWidget *>("Tree0");
        tree->setCurrentItem(w->treeView()->node("Item9"));
        QTest::keyClick(tree, Qt::Key_Return);
        // Exactly one store: making the node current must not act like a click, and Return must
        // act once.
        QCOMPARE(w->channel->saves, 1);
        QVERIFY(w->vfoWindow()->isVisible());
    }

    void treeClickWithFailingStoreOpensNothing()
    {
        w->loadViews();
        // Opening the window depends on a successful store. With the failure switched off again,
        // the same node works, so the failed click leaves nothing behind.
        w->channel->throwOnSave = true;
        w->treeView()->nodeClicked("miVFO");
        QCOMPARE(w->channel->saves, 1);
        QVERIFY(!w->vfoWindow()->isVisible());
        w->channel->throwOnSave = false;
        w->treeView()->nodeClicked("miVFO");
        QVERIFY(w->vfoWindow()->isVisible());
    }

    void treeToolsMatchTheCommands()
    {
        // The tree keys and the tools they run, written out in full because the numbers do not
        // follow the command order. The root maps to an empty tool, which only stores.
        const QList<QPair<QString, QString>> map{
            {"Root", ""},          {"Item0", "miModel"},     {"Item1", "miChannel"},
            {"Item9", "miVFO"},    {"Item2", "miCommonSet"}, {"Item3", "miDTMF"},
            {"Item4", "miMSK"},    {"Item5", "mi5Tone"},     {"Item10", "miStun"},
            {"Item6", "miKeySet"}, {"Item7", "miRadio"},     {"Item8", "miMessage"}};
        for (const auto &[key, tool] : map)
            QCOMPARE(frmTreeView::toolForKey(key), tool);
    }

    // ---- Windows ------------------------------------------------------------------

    void channelAndVfoCommands()
    {
        // Hidden first, so the command has to show the window again and not just activate it.
        w->channelWindow()->hide();
        w->dispatch("miChannel");
        QVERIFY(w->channelWindow()->isVisible());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelWindow());
        w->dispatch("miVFO");
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->vfoWindow());
    }

    void closeAll_data()
    {
        QTest::addColumn<int>("openWindows");
        QTest::addColumn<int>("channelSaves");
        QTest::newRow("grid loaded") << 1 << 1;
        QTest::newRow("grid bit clear") << 0 << 0;
    }
    void closeAll()
    {
        QFETCH(int, openWindows);
        QFETCH(int, channelSaves);
        w->loadViews();
        w->dispatch("miChannel");
        w->dispatch("miVFO");
        // Overrides the bit after the grid is loaded, so the window itself exists in both rows.
        // The bit alone decides whether the grid is stored before closing; the VFO view is stored
        // in either case.
        w->state().setOpenWindows(quint8(openWindows));
        // The shell's own pointers are not cleared when the views are destroyed. QPointer turns
        // null at that moment, which makes the end of both objects visible to the test.
        QPointer<FakeView> channel = w->channel;
        QPointer<FakeView> vfo = w->vfo;
        int vfoSaves = 0;
        int gridSaves = 0;
        connect(channel, &QObject::destroyed, this,
                [&, c = channel.data()] { gridSaves = c->saves; });
        connect(vfo, &QObject::destroyed, this, [&, v = vfo.data()] { vfoSaves = v->saves; });
        w->dispatch("miCloseAll");
        // Waited for, since the objects may be deleted only when the event loop runs again.
        QTRY_VERIFY(!channel && !vfo);
        QCOMPARE(gridSaves, channelSaves);
        QCOMPARE(vfoSaves, 1);
        QCOMPARE(w->state().OpenWindows(), quint8(0));
        // Asking for a view loads it during start-up, but after Close All the answer stays null
        // until a command opens the window again.
        QVERIFY(!w->channelView());
        QVERIFY(!w->vfoView());
        QVERIFY(w->mdiArea()->subWindowList().isEmpty());

        // A command whose window cannot be made does nothing.
        w->makeViews = false;
        w->dispatch("miChannel");
        w->dispatch("miVFO");
        w->RefreshAll();
        QVERIFY(w->mdiArea()->subWindowList().isEmpty());
    }

    void tileAndCascade()
    {
        w->loadViews();
        w->dispatch("miChannel");
        w->dispatch("miVFO");
        // The sub-windows live in the viewport of the MDI area, so the sizes are compared with its
        // rectangle and not with that of the area widget.
        const QRect area = w->mdiArea()->viewport()->rect();
        w->dispatch("miTileV");
        QCOMPARE(w->channelWindow()->height(), area.height());
        QCOMPARE(w->vfoWindow()->height(), area.height());
        // The widths must add up to exactly the width of the viewport, without gap or overlap.
        // Tiling the other way makes the same demand on the heights.
        QCOMPARE(w->channelWindow()->width() + w->vfoWindow()->width(), area.width());
        w->dispatch("miTileH");
        QCOMPARE(w->channelWindow()->width(), area.width());
        QCOMPARE(w->channelWindow()->height() + w->vfoWindow()->height(), area.height());
        w->dispatch("miCascade");
        QVERIFY(w->channelWindow()->pos() != w->vfoWindow()->pos());
        QVERIFY(w->channelWindow()->width() < area.width());

        w->channelWindow()->showMinimized();
        w->vfoWindow()->showMinimized();
        // Moved away from its place so that arranging has something to do. Afterwards both icons
        // sit on the bottom edge, the grid at x = 0 and the VFO window directly to its right.
        w->channelWindow()->move(300, 10);
        w->dispatch("miArrange");
        QCOMPARE(w->channelWindow()->geometry().bottom(), area.bottom());
        QCOMPARE(w->vfoWindow()->geometry().bottom(), area.bottom());
        QCOMPARE(w->channelWindow()->x(), 0);
        QCOMPARE(w->vfoWindow()->x(), w->channelWindow()->width());
    }

    // ---- Radio ------------------------------------------------------------------

    void readRadio_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("portOpens");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 0 << true;
        QTest::newRow("OK, completed")
            << int(QMessageBox::Ok) << int(TransferOutcome::Completed) << true;
        QTest::newRow("OK, failed") << int(QMessageBox::Ok) << int(TransferOutcome::Failed) << true;
        QTest::newRow("OK, port not opened")
            << int(QMessageBox::Ok) << int(TransferOutcome::Failed) << false;
    }
    void readRadio()
    {
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(bool, portOpens);
        w->loadViews();
        // Starts with the opposite direction. An accepted read must set it to 0 and a cancelled
        // one must leave the 1, so the two cases can be told apart.
        w->state().setTransferDirection(1);
        // The transfer gives back the image's own bytes, including these zeros. If the table
        // differs afterwards, the step after a complete read has restored it.
        w->image().fill(0xEA0, 16, 0x00); // spoilt tone table
        w->image().setByte(0xFBA, 0x77);  // an edit not saved anywhere
        w->outcome = TransferOutcome::Result(outcome);
        w->portOpens = portOpens;
        const QByteArray before = w->image().bytes();
        const int refreshes = w->channel->refreshes;
        w->answers << QMessageBox::StandardButton(answer);
        w->dispatch("miRead");
        QCOMPARE(w->questions.size(), 1);
        QCOMPARE(w->questions[0].icon, QMessageBox::Question);
        QCOMPARE(w->questions[0].text,
                 QStringLiteral("Read data from radio\nDo you wish to continue?"));
        QCOMPARE(w->questions[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // Unlike a write, a read does not store the grids first, because the incoming data
        // replaces what they hold.
        QCOMPARE(w->channel->saves, 0);
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(w->state().TransferDirection(), quint8(1));
            QVERIFY(w->transfers.isEmpty());
            QCOMPARE(w->image().bytes(), before);
            return;
        }
        QCOMPARE(w->state().TransferDirection(), quint8(0));
        QCOMPARE(w->transfers, (QList<std::tuple<int, int, bool>>{{0, 252, true}}));
        // Only a complete read is post-processed; after a failed one the
        // image, its baseline and the views stay as they were.
        const bool complete = w->outcome == TransferOutcome::Completed;
        QCOMPARE(w->channel->refreshes, refreshes + (complete ? 1 : 0));
        // The left side is true while the table is still spoilt. So it must be equal after a
        // failure and different after a complete read, which is what !complete expresses.
        QCOMPARE(w->image().read(0xEA0, 16) == before.mid(0xEA0, 16), !complete);
        // After a complete read the image counts as unchanged, even with the earlier edit at
        // 0xFBA, because the baseline now matches it. After a failure that edit is still unsaved.
        QCOMPARE(w->image().isModified(), !complete);
    }

    void writeRadio_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
        QTest::newRow("OK") << int(QMessageBox::Ok);
    }
    void writeRadio()
    {
        QFETCH(int, answer);
        w->loadViews();
        w->channel->unstored = true;
        w->answers << QMessageBox::StandardButton(answer);
        w->dispatch("miWrite");
        // The cells go into the image before the user is asked, so the marker is there after
        // Cancel too. Only the direction and the transfer depend on the answer.
        QCOMPARE(w->channel->saves, 1); // stored before the question
        QCOMPARE(w->image().byte(0xFB8), quint8(0x5A));
        QCOMPARE(w->questions[0].icon, QMessageBox::Question);
        QCOMPARE(w->questions[0].text,
                 QStringLiteral("Write data to radio.\nDo you wish to continue?"));
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(w->state().TransferDirection(), quint8(0));
            QVERIFY(w->transfers.isEmpty());
        } else {
            QCOMPARE(w->state().TransferDirection(), quint8(1));
            QCOMPARE(w->transfers, (QList<std::tuple<int, int, bool>>{{0, 248, true}}));
        }
    }

    // ---- About and service clicks -------------------------------------------------

    void about()
    {
        QStringList texts;
        w->onModal = [&](QDialog &d) {
            texts << d.windowTitle();
            for (const char *name :
                 {"lblProduct", "lblVersionCaption", "lblVersion", "lblDateCaption"})
                texts << d.findChild<QLabel *>(name)->text();
            // The expected text is formatted with the same system locale and short format, so the
            // comparison holds on any machine.
            texts << d.findChild<QLabel *>("lblDate")->text();
            auto *ok = d.findChild<QPushButton *>("cmdOK");
            texts << ok->text();
            QVERIFY(ok->isDefault());
            QVERIFY(d.findChild<QLabel *>("lblProduct")->font().bold());
        };
        w->dispatch("miAbout");
        QCOMPARE(w->modals, QStringList{"frmAbout"});
        QCOMPARE(texts,
                 (QStringList{"About ZR740 UV", "ZR740 UV", "Version :", "1.0.3", "Released :",
                              QLocale::system().toString(QDate(2012, 2, 1), QLocale::ShortFormat),
                              "&OK"}));
    }

    void aboutKeys()
    {
        // Built without the main window and with the language passed directly, so the Chinese
        // texts are checked apart from any switching.
        frmAbout about(Language::Chinese);
        QCOMPARE(about.findChild<QLabel *>("lblVersionCaption")->text(),
                 QStringLiteral("版  本："));
        QCOMPARE(about.findChild<QLabel *>("lblDateCaption")->text(), QStringLiteral("发布时间："));
        QCOMPARE(about.findChild<QLabel *>("lblVersion")->text(), QStringLiteral("1.0.3"));
        QCOMPARE(about.findChild<QPushButton *>("cmdOK")->text(), QStringLiteral("确定(&O)"));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
        about.show();
        // The window has no key handling to aim at: Return reaches the default button, and the
        // result must be Accepted. Escape above only has to close the dialog.
        QTest::keyClick(&about, Qt::Key_Return);
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void serviceClicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("maps");
        QTest::addColumn<int>("calibrations");
        const int all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // All three modifier keys are required, and the mouse button then chooses: right opens the
        // memory map, left the calibration. Leaving out Alt or using no modifier must start
        // neither.
        QTest::newRow("right, all three") << int(Qt::RightButton) << all << 1 << 0;
        QTest::newRow("left, all three") << int(Qt::LeftButton) << all << 0 << 1;
        QTest::newRow("left, no Alt")
            << int(Qt::LeftButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << 0 << 0;
        QTest::newRow("right, plain") << int(Qt::RightButton) << 0 << 0 << 0;
    }
    void serviceClicks()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, maps);
        QFETCH(int, calibrations);
        auto *prg = w->findChild<QProgressBar *>("PrgClone");
        // Sent to the progress bar itself, which covers the panel, as this is where the user's
        // click lands.
        QTest::mouseClick(prg, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->memoryMaps, maps);
        QCOMPARE(w->calibrations, calibrations);
    }

    void progressBarSpansThePanel()
    {
        auto *panel = w->findChild<QWidget *>("PicClone");
        auto *prg = w->findChild<QProgressBar *>("PrgClone");
        // Four pixels are allowed for frame and margins. After the resize the layout follows
        // through events, so the second check is repeated until it holds.
        QVERIFY(prg->width() >= panel->width() - 4);
        w->resize(800, 600);
        QTRY_VERIFY(prg->width() >= panel->width() - 4);
    }

    void captionMarksChanges()
    {
        w->image().setByte(0xFBB, 0x01);
        w->dispatch("miTreeView");
        QVERIFY(w->isWindowModified());
        // Puts the original byte back. The image then counts as unmodified again, because the
        // state comes from comparing with the baseline and not from a flag that stays set.
        w->image().setByte(0xFBB, w->image().baseline().at(0xFBB));
        w->dispatch("miTreeView");
        QVERIFY(!w->isWindowModified());
        w->loadViews();
        // The image equals its baseline here, so the mark in the caption can come only from the
        // edit pending in the grid.
        w->channel->unstored = true;
        w->updateCaption();
        QVERIFY(w->isWindowModified());
    }
};

// Supplies main() with an application object for widgets and runs the class above. The moc output
// is included after it because a class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestMDIForm1)
#include "tst_mdiform1.moc"
