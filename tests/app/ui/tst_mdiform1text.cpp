// File > Export as Text and Import Text in the main window, driven by mouse
// clicks on the menus: the import reaches the image and every open window,
// Edit > Undo takes all of it back as one step, and a text with errors is
// listed and changes nothing.

#include "answeredwindow.h"
#include "app/ui/MDIForm1.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"
#include "menutesting.h"
#include "textform/textexport.h"
#include "textform/ui/frmTextErrors.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;
using namespace menutesting;

namespace {

// Stands in for the user wherever the window would stop and wait for an answer. Each override
// notes what the window handed over and returns a scripted reply, so a test queues its file names
// before clicking the menu and reads the recorded lists afterwards.
class Shell : public AnsweredWindow
{
public:
    QStringList messages;
    // Both name lists are queues: each dialog takes the first entry, and an empty queue answers
    // with an empty name, as a cancelled dialog would.
    QStringList openNames;
    QStringList saveNames;
    QStringList errorLists;
    QStringList openFolders; ///< the folder each Open dialog started in
    QStringList savePresets; ///< the name each Save dialog was preset to

    // The casts give null when the view is missing or of another type. init() checks both once, so
    // the tests use the pointers without asking again.
    frmChannel *channel() const { return dynamic_cast<frmChannel *>(channelView()); }
    frmVFO *vfo() const { return dynamic_cast<frmVFO *>(vfoView()); }

protected:
    // Only the text is kept, so a test sees what was said but not the title or the icon. The reply
    // is Ok whatever buttons were offered.
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        messages << text;
        return QMessageBox::Ok;
    }
    QString chooseOpenFileName(const QString &, const QString &folder, const QString &) override
    {
        openFolders << folder;
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString chooseSaveFileName(const QString &, const QString &path, const QString &) override
    {
        savePresets << path;
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    int execModal(QDialog &dialog) override
    {
        // The error list is read instead of run, since nobody would close it. Its entries are
        // joined into one string, so the size of errorLists counts dialogs and not errors.
        if (auto *errors = qobject_cast<frmTextErrors *>(&dialog)) {
            errorLists << errors->entries().join(u'\n');
            if (const QString dir = qEnvironmentVariable("ZR_SCREENSHOT_DIR"); !dir.isEmpty()) {
                errors->show();
                // The short wait runs the event loop so that the dialog is laid out and painted
                // before it is grabbed.
                QTest::qWait(50);
                errors->grab().save(dir + QStringLiteral("/text-errors-en.png"));
            }
            return QDialog::Accepted;
        }
        return MDIForm1::execModal(dialog);
    }
};

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // A failed open or a short write gives false, which the callers turn into a test failure. The
    // file is closed when it goes out of scope, so the text is on disk before the import opens it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

const QByteArray Header = "format: zr740-radio-text\nversion: 1\n";

} // namespace

class TestMdiForm1Text : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The window is new for each test while m_dir lasts for the whole run. Files written by one
    // test are still there for the next, which is why each test uses file names of its own.
    std::unique_ptr<Shell> w;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        // A failed check in init() makes Qt Test skip the test function, so no test runs on a
        // window that is not active or lacks a grid.
        w = std::make_unique<Shell>();
        QVERIFY(showActive(*w));
        QVERIFY(w->channel() && w->vfo());
        // Stored once, as every command that reads the image stores it: the
        // new image's reference byte, which names free channel 1, is cleared.
        w->SaveAll();
    }
    // Destroys the window here and not in the next init(), where the assignment would build the
    // new window while the old one still existed.
    void cleanup() { w.reset(); }

    void exportWritesTheWholeImage()
    {
        // A typed cell is stored before the text is written.
        click(*w->channel(), 0, 3, ColRxFreq);
        type(QStringLiteral("146.5"));
        press(Qt::Key_Return);
        // The name is given without a suffix and the file is read back as radio.yaml, so the
        // window has to add the suffix itself.
        w->saveNames << path(QStringLiteral("radio"));
        clickMenu(*w, "miFile", "miExportText");
        QFile file(path(QStringLiteral("radio.yaml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // This alone would also pass if the typed cell had never been stored, as both sides would
        // lack it. The next check, for 146.50000 under channel 3, closes that gap.
        QCOMPARE(text, textform::exportText(w->image()));
        QVERIFY(text.contains("  3:\n    rx: 146.50000\n"));
        QVERIFY(w->messages.isEmpty());
    }

    void importReachesEveryWindowAndUndoTakesItBack()
    {
        // A typed cell not yet stored goes into the image first and stays.
        click(*w->channel(), 0, 5, ColRxFreq);
        type(QStringLiteral("440.5"));
        press(Qt::Key_Return);
        // Storing comes before the snapshot so that the typed 440.5 belongs to the state Undo must
        // return to. Taken earlier, the snapshot could lack channel 5.
        w->SaveAll();
        const QByteArray before = w->image().bytes();
        // The text touches two channels and two values outside them. Channel 1 gets a frequency
        // and a name but counts as one channel, and channel 5 is the other; the VFO frequency and
        // the DTMF code are the two fields. That gives the "2 fields and 2 channels" of the
        // message.
        const QByteArray text = Header + "channels:\n  1:\n    rx: 145.50000\n    name: \"CALL\"\n"
                                         "  5:\n    tx_power: Low\nvfos:\n  vfo_b:\n"
                                         "    rx: 438.50000\ndtmf:\n  id_code: \"789\"\n";
        QVERIFY(writeText(path(QStringLiteral("edit.yaml")), text));
        w->openNames << path(QStringLiteral("edit.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        QCOMPARE(w->messages, QStringList{QStringLiteral(
                                  "edit.yaml imported: 2 fields and 2 channels changed.")});
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(w->channel()->cellText(0, 1, ColName), QStringLiteral("CALL"));
        // The text gives channel 5 only a power, so its typed frequency must survive: an entry
        // changes the values it names and leaves the rest of the channel alone.
        QCOMPARE(w->channel()->cellText(0, 5, ColRxFreq), QStringLiteral("440.50000"));
        QCOMPARE(w->channel()->cellText(0, 5, ColPower), QStringLiteral("Low"));
        QCOMPARE(w->vfo()->cellText(0, 2, ColRxFreq), QStringLiteral("438.50000"));
        // The same value is read from the image as well, so a grid that was refreshed without the
        // image being changed would not pass.
        QCOMPARE(decodeFrequency(w->image(), VfoBRecord, Side::Rx), QStringLiteral("438.50000"));
        QVERIFY(w->isWindowModified());

        // Undo takes back every byte of it, in both windows.
        clickMenu(*w, "miEdit", "miUndo");
        // Comparing all bytes also covers the DTMF code, which none of the cells checked here
        // shows.
        QCOMPARE(w->image().bytes(), before);
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QString());
        QCOMPARE(w->channel()->cellText(0, 5, ColPower), QStringLiteral("High"));
        QCOMPARE(w->vfo()->cellText(0, 2, ColRxFreq), QStringLiteral("440.02500"));
        // The channel typed before the import is the next step back.
        QVERIFY(w->toolAction(QStringLiteral("miUndo"))->isEnabled());

        // Redo makes it again.
        clickMenu(*w, "miEdit", "miRedo");
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(w->vfo()->cellText(0, 2, ColRxFreq), QStringLiteral("438.50000"));
        // Still only the import's own report: neither Undo nor Redo put up a message.
        QCOMPARE(w->messages.size(), 1);
    }

    // An import can be taken back only while the data it wrote is still as it left it. Here it
    // sets channel 2 to 145.5, the user makes it 146, and Undo must keep 146 and say why instead
    // of overwriting the newer value.
    void undoAfterAnOverlappingEditIsRefused()
    {
        QVERIFY(writeText(path(QStringLiteral("one.yaml")),
                          Header + "channels:\n  2:\n    rx: 145.50000\n"));
        w->openNames << path(QStringLiteral("one.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        // The channel's frequency is typed over in the grid; a language
        // switch stores it and starts the grid's history afresh.
        click(*w->channel(), 0, 2, ColRxFreq);
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        w->dispatch(QStringLiteral("miChinese"));
        w->dispatch(QStringLiteral("miEnglish"));
        clickMenu(*w, "miEdit", "miUndo");
        // The first message is the import's report, so the refusal is looked for at the end of the
        // list.
        QCOMPARE(w->messages.last(),
                 QStringLiteral("Import of one.yaml cannot be undone any more: the data it changed "
                                "has been changed again since."));
        QCOMPARE(decodeFrequency(w->image(), 2, Side::Rx), QStringLiteral("146.00000"));
        QCOMPARE(w->channel()->cellText(0, 2, ColRxFreq), QStringLiteral("146.00000"));
        // A refused step does not stay in the history. Otherwise Undo would remain enabled and
        // repeat the same refusal at each click.
        QVERIFY(!w->toolAction(QStringLiteral("miUndo"))->isEnabled());
    }

    // Edit > Undo takes back what was typed since the import first, then the
    // import itself.
    void typedCellsAreUndoneBeforeTheImport()
    {
        const QByteArray before = w->image().bytes();
        QVERIFY(writeText(path(QStringLiteral("three.yaml")),
                          Header + "channels:\n  7:\n    rx: 145.50000\n"));
        w->openNames << path(QStringLiteral("three.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        // Channel 8 is not in the imported text, so this edit does not overlap the import and both
        // steps can be undone, 8 first and then 7.
        click(*w->channel(), 0, 8, ColRxFreq);
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        QCOMPARE(w->channel()->cellText(0, 8, ColRxFreq), QStringLiteral("146.00000"));
        clickMenu(*w, "miEdit", "miUndo");
        QCOMPARE(w->channel()->cellText(0, 8, ColRxFreq), QString());
        QCOMPARE(w->channel()->cellText(0, 7, ColRxFreq), QStringLiteral("145.50000"));
        clickMenu(*w, "miEdit", "miUndo");
        QCOMPARE(w->channel()->cellText(0, 7, ColRxFreq), QString());
        // The bytes match the start again, so the typed channel left nothing behind in the image
        // either.
        QCOMPARE(w->image().bytes(), before);
        QVERIFY(!w->toolAction(QStringLiteral("miUndo"))->isEnabled());
    }

    // One history of the open image, in the order the user acted, the same
    // through the grid's keys and the Edit menu: a channel typed before an
    // import is still undone after it, and the import by Ctrl+Z in the grid.
    void oneHistoryAcrossAnImport()
    {
        // The test makes three steps: 146 typed in row 3, 145.5 imported into row 5, 147 typed in
        // row 8. Undo must clear rows 8, 5, 3 and Redo must fill 3, 5, 8, whichever mix of keys
        // and menu is used.
        frmChannel *grid = w->channel();
        click(*grid, 0, 3, ColRxFreq);
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        QVERIFY(writeText(path(QStringLiteral("four.yaml")),
                          Header + "channels:\n  5:\n    rx: 145.50000\n"));
        w->openNames << path(QStringLiteral("four.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        click(*grid, 0, 8, ColRxFreq);
        type(QStringLiteral("147"));
        press(Qt::Key_Return);
        auto rx = [grid](int row) { return grid->cellText(0, row, ColRxFreq); };
        auto ctrl = [grid](Qt::Key key) {
            // The test switches between the Edit menu and the keys, so the focus is put back on
            // the grid before each key.
            grid->grid(0)->setFocus();
            QTest::keyClick(grid->grid(0), key, Qt::ControlModifier);
        };

        ctrl(Qt::Key_Z); // the channel typed last
        QCOMPARE(rx(8), QString());
        QCOMPARE(rx(5), QStringLiteral("145.50000"));
        ctrl(Qt::Key_Z); // the import
        QCOMPARE(rx(5), QString());
        QCOMPARE(rx(3), QStringLiteral("146.00000"));
        clickMenu(*w, "miEdit", "miUndo"); // the channel typed first
        QCOMPARE(rx(3), QString());
        QVERIFY(!w->toolAction(QStringLiteral("miUndo"))->isEnabled());
        // The grid has an undo action of its own, which must agree with the menu's that nothing is
        // left to undo.
        QVERIFY(!grid->undoAction()->isEnabled());

        ctrl(Qt::Key_Y);
        QCOMPARE(rx(3), QStringLiteral("146.00000"));
        clickMenu(*w, "miEdit", "miRedo");
        QCOMPARE(rx(5), QStringLiteral("145.50000"));
        ctrl(Qt::Key_Y);
        QCOMPARE(rx(8), QStringLiteral("147.00000"));
        QVERIFY(!w->toolAction(QStringLiteral("miRedo"))->isEnabled());
        QVERIFY(grid->undoAction()->isEnabled());
        QCOMPARE(w->messages.size(), 1); // the import's report, nothing refused
    }

    // The caption follows the file's bytes through an import undone and
    // redone after the import was saved.
    void captionAfterRedoBackToTheFile()
    {
        // The mark goes on with the import, off with the save, on when Undo moves the bytes away
        // from the file, and off when Redo brings them back. A flag that was merely set by every
        // change would fail the last check.
        QVERIFY(writeText(path(QStringLiteral("five.yaml")),
                          Header + "channels:\n  6:\n    rx: 145.50000\n"));
        w->openNames << path(QStringLiteral("five.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        QVERIFY(w->isWindowModified());
        // This image has not been saved before, so a name is queued for the Save command.
        w->saveNames << path(QStringLiteral("five.dat"));
        clickMenu(*w, "miFile", "miSave");
        QVERIFY(!w->isWindowModified());
        QTest::keyClick(w->channel()->grid(0), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(w->isWindowModified());
        QTest::keyClick(w->channel()->grid(0), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->channel()->cellText(0, 6, ColRxFreq), QStringLiteral("145.50000"));
        QVERIFY(!w->isWindowModified());
    }

    void errorsAreListedAndNothingChanges()
    {
        const QByteArray before = w->image().bytes();
        QVERIFY(writeText(path(QStringLiteral("bad.yaml")),
                          Header + "channels:\n  12:\n    rx: 145.00000\n    tx_power: Hgh\n"
                                   "  300: free\ndtmf:\n  id_code: \"12\"\n"));
        w->openNames << path(QStringLiteral("bad.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        QCOMPARE(w->errorLists,
                 QStringList{QStringLiteral(
                     "6:15     channels.12.tx_power: 'Hgh' is not one of Low, High\n"
                     "7:3      channels: '300' is not a channel number 1-128\n"
                     "9:12     dtmf.id_code: '12' has 2 characters, not 3-8 (or none)")});
        QCOMPARE(w->image().bytes(), before);
        // The errors go to their own dialog only, with no message box besides.
        QVERIFY(w->messages.isEmpty());
        QVERIFY(!w->toolAction(QStringLiteral("miUndo"))->isEnabled());
    }

    void aFileThatIsNoTextIsRefused()
    {
        // The folder itself is given as the chosen file: a path that exists but cannot be read as
        // a text.
        w->openNames << m_dir.path();
        clickMenu(*w, "miFile", "miImportText");
        QCOMPARE(
            w->messages,
            QStringList{QStringLiteral("cannot read %1: a folder, not a file").arg(m_dir.path())});
    }

    void openForgetsTheHistory()
    {
        QVERIFY(writeText(path(QStringLiteral("two.yaml")), Header + "stun:\n  tx_stun: \"On\"\n"));
        w->openNames << path(QStringLiteral("two.yaml"));
        clickMenu(*w, "miFile", "miImportText");
        QVERIFY(w->toolAction(QStringLiteral("miUndo"))->isEnabled());
        w->messages.clear();
        w->dispatch(QStringLiteral("miNew"));
        QVERIFY(!w->toolAction(QStringLiteral("miUndo"))->isEnabled());
        // A disabled menu entry could hide steps that are still kept, so the history itself is
        // asked too.
        QVERIFY(!w->imageHistory().canUndo());
    }

    // The File menu with the two commands, for the user guide, under Xvfb:
    // ZR_SCREENSHOT_DIR=... QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/tst_mdiform1text
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ZR_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ZR_SCREENSHOT_DIR is not set");
        for (const Language lang : {Language::English, Language::Chinese}) {
            w->dispatch(lang == Language::Chinese ? QStringLiteral("miChinese")
                                                  : QStringLiteral("miEnglish"));
            QMenuBar *bar = w->menuBar();
            QMenu *menu = barMenu(*w, "miFile");
            // popup() returns at once, where exec() would block until the menu closed. The
            // action's rectangle is in menu bar coordinates and has to be mapped to the screen.
            menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
            QTRY_VERIFY(menu->isVisible());
            QTest::qWait(200);
            QScreen *screen = w->screen();
            // geometry() leaves out the window frame, so the top is raised by 30 pixels. Only the
            // corner of this area is used; the picture has a fixed size.
            const QRect area = w->geometry().united(menu->geometry()).adjusted(0, -30, 0, 0);
            // The open menu is a window of its own, so the screen is grabbed and not the main
            // window, whose picture would lack it.
            screen->grabWindow(0, area.x(), area.y(), 700, 520)
                .save(dir + (lang == Language::Chinese ? QStringLiteral("/text-menu-zh.png")
                                                       : QStringLiteral("/text-menu-en.png")));
            menu->hide();
        }
        w->dispatch(QStringLiteral("miEnglish"));
    }

    // Both dialogs start in the folder the last text came from or went to.
    void dialogsRememberTheirFolder()
    {
        // A folder other than m_dir, so that a folder remembered from another test's file cannot
        // pass for the right one.
        QTemporaryDir other;
        QVERIFY(other.isValid());
        const QString file = other.filePath(QStringLiteral("kept.yaml"));
        QVERIFY(writeText(file, Header));
        w->openNames << file;
        clickMenu(*w, "miFile", "miImportText");
        // The empty name cancels the dialog. It is opened only to record the folder it starts in.
        w->openNames << QString();
        clickMenu(*w, "miFile", "miImportText");
        QCOMPARE(w->openFolders.last(), other.path());
        w->saveNames << QString();
        clickMenu(*w, "miFile", "miExportText");
        QCOMPARE(QFileInfo(w->savePresets.last()).absolutePath(), other.path());
        QCOMPARE(QFileInfo(w->savePresets.last()).fileName(), QStringLiteral("Untitled.yaml"));
    }

    void chineseMenus()
    {
        w->dispatch(QStringLiteral("miChinese"));
        QCOMPARE(w->toolAction(QStringLiteral("miImportText"))->text(),
                 QStringLiteral("导入文本(&E)..."));
        QCOMPARE(w->toolAction(QStringLiteral("miExportText"))->text(),
                 QStringLiteral("导出为文本(&A)..."));
        // The text of Undo may carry its shortcut after a tab, so only the part before the tab is
        // compared.
        QCOMPARE(w->toolAction(QStringLiteral("miUndo"))->text().section(u'\t', 0, 0),
                 QStringLiteral("撤销(&U)"));
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->toolAction(QStringLiteral("miImportText"))->text(),
                 QStringLiteral("Import T&ext..."));
    }
};

QTEST_MAIN(TestMdiForm1Text)
#include "tst_mdiform1text.moc"
