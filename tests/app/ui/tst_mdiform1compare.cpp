// File > Compare with File in the main window, by mouse clicks on the
// menus: the view names what the file holds differently, typed cells count
// as the open image, the open image and its baseline stay as they are, a
// refused file gets Open's message, the dialog remembers its folder.

#include "answeredwindow.h"
#include "app/ui/MDIForm1.h"
#include "channels/ui/frmChannel.h"
#include "compare/ui/frmCompare.h"
#include "gridtesting.h"
#include "io/datafile.h"
#include "menutesting.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zr;
using namespace gridtesting;
using namespace menutesting;

namespace {

// Holds copies of what the compare dialog displayed, taken while it is open, so a test can check
// them after the menu command has returned and the dialog may be gone.
struct Shown
{
    QString title;
    QString intro;
    QStringList headers;
    QString report;
};

// The main window with its questions, file chooser and modal dialogs answered by code. Each
// override notes what it was asked and returns at once, so a click on a menu item runs through
// without waiting for a user.
class Shell : public AnsweredWindow
{
public:
    QStringList messages;
    // A queue: each chooser call takes one name from the front. An empty queue answers with an
    // empty string, which stands for Cancel.
    QStringList openNames;
    QStringList openFolders;
    QList<Shown> views;

    // Null when the current view is not a frmChannel; init() checks this before a test relies on
    // it.
    frmChannel *channel() const { return dynamic_cast<frmChannel *>(channelView()); }

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        messages << text;
        return QMessageBox::Ok;
    }
    QString chooseOpenFileName(const QString &, const QString &folder, const QString &) override
    {
        // Noted before the answer is picked, so a cancelled chooser still leaves its start folder
        // behind. dialogRemembersItsFolder() depends on that.
        openFolders << folder;
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    int execModal(QDialog &dialog) override
    {
        // The compare dialog is read without being run, then reported as closed. Any other dialog
        // goes to the base window and would really open.
        if (auto *view = qobject_cast<frmCompare *>(&dialog)) {
            Shown shown;
            shown.title = view->windowTitle();
            // Label and tree are looked up by object name, so renaming them in frmCompare means
            // changing these strings too.
            shown.intro = view->findChild<QLabel *>(QStringLiteral("lblIntro"))->text();
            const QTreeWidgetItem *header =
                view->findChild<QTreeWidget *>(QStringLiteral("treeFields"))->headerItem();
            for (int c = 0; c < header->columnCount(); ++c)
                shown.headers << header->text(c);
            shown.report = view->reportText();
            views << shown;
            return QDialog::Rejected;
        }
        return MDIForm1::execModal(dialog);
    }
};

} // namespace

class TestMdiForm1Compare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built anew by init() and destroyed by cleanup() for each test, so edits, messages and queued
    // names do not carry over.
    std::unique_ptr<Shell> w;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // other.dat departs from a new image in two places, channel 2 and the squelch level. The
        // report checks below look for these two.
        MemoryImage other;
        EncodeChannel(other, RecordKind::Memory, 2,
                      newChannelTexts(QStringLiteral("145.50000"), Language::English),
                      Language::English);
        other.setBits(0xC63, 0x0F, 7); // the squelch level
        // StoreFile answers with an error text; an empty one means the file was written.
        QCOMPARE(StoreFile(other, path(QStringLiteral("other.dat"))), QString());
        // Four bytes that are no data file, for the refusal in cancelledOrRefused(). The QFile
        // closes at the end of this slot, so the bytes are on disk before a test reads them.
        QFile junk(path(QStringLiteral("junk.dat")));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk") == 4);
    }

    void init()
    {
        w = std::make_unique<Shell>();
        QVERIFY(showActive(*w));
        QVERIFY(w->channel());
        // Stored once, as the comparison stores it: the new image's
        // reference byte, which names free channel 1, is cleared.
        w->SaveAll();
    }
    void cleanup() { w.reset(); }

    void namesWhatTheFileHoldsDifferently()
    {
        // Taken after init() has stored the image once, so a difference found later comes from the
        // comparison itself.
        const QByteArray before = w->image().bytes();
        const QString caption = w->windowTitle();
        w->openNames << path(QStringLiteral("other.dat"));
        clickMenu(*w, "miFile", "miCompareFile");
        QCOMPARE(w->views.size(), 1);
        const Shown &shown = w->views.first();
        QCOMPARE(shown.title, QStringLiteral("Compare"));
        // The third heading is the chosen file's name without its folder.
        QCOMPARE(shown.headers, (QStringList{"Field", "Open image", "other.dat", "Key"}));
        QVERIFY(shown.intro.contains(QFileInfo(path(QStringLiteral("other.dat"))).fileName()));
        // Channel differences come ahead of the settings. A line reads key, open value, arrow,
        // file value, then a label after the hash sign. The whole report is printed if the check
        // fails.
        QVERIFY2(shown.report.startsWith(
                     QStringLiteral("channels.2: free -> programmed  # Channel 2\n")),
                 qPrintable(shown.report));
        QVERIFY(shown.report.contains(
            QStringLiteral("optional_features.squelch: 4 -> 7  # Optional Features, Squelch "
                           "Level\n")));
        // The open image is left as it was, and so is whether it has changes.
        QCOMPARE(w->image().bytes(), before);
        // The comparison stores typed cells into the image first, so this guards against that step
        // marking an untouched image as changed.
        QVERIFY(!w->hasUnsavedChanges());
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->messages.isEmpty());
    }

    // A cell typed and not yet stored is part of the open image.
    void typedCellsCount()
    {
        // Typing 145.5 into channel 2 has to give the same record that initTestCase() encoded from
        // 145.50000, default fields included; otherwise channels.2 would still be reported.
        click(*w->channel(), 0, 2, ColRxFreq);
        type(QStringLiteral("145.5"));
        press(Qt::Key_Return);
        w->openNames << path(QStringLiteral("other.dat"));
        clickMenu(*w, "miFile", "miCompareFile");
        QCOMPARE(w->views.size(), 1);
        QVERIFY2(!w->views.first().report.contains(QStringLiteral("channels.2")),
                 qPrintable(w->views.first().report));
        // The squelch level still differs, which proves that a comparison ran and the missing
        // channel line is not just an empty report.
        QVERIFY(w->views.first().report.contains(QStringLiteral("optional_features.squelch")));
    }

    void sameFileNoDifferences()
    {
        // Written straight from the open image, so both sides hold the same data and the report
        // shrinks to its one fixed line.
        QCOMPARE(StoreFile(w->image(), path(QStringLiteral("same.dat"))), QString());
        w->openNames << path(QStringLiteral("same.dat"));
        clickMenu(*w, "miFile", "miCompareFile");
        QCOMPARE(w->views.size(), 1);
        QCOMPARE(w->views.first().report, QStringLiteral("No differences.\n"));
    }

    void cancelledOrRefused()
    {
        const QByteArray before = w->image().bytes();
        // No name is queued yet, so this first click is a cancelled chooser: no dialog and no
        // message. The second click gets the junk file.
        clickMenu(*w, "miFile", "miCompareFile");
        QVERIFY(w->views.isEmpty());
        QVERIFY(w->messages.isEmpty());
        w->openNames << path(QStringLiteral("junk.dat"));
        clickMenu(*w, "miFile", "miCompareFile");
        QVERIFY(w->views.isEmpty());
        QCOMPARE(w->messages, QStringList{QStringLiteral("Invalid File Type!")});
        QCOMPARE(w->image().bytes(), before);
        // A refused file must not become the current one, which would show in the window title.
        QCOMPARE(w->windowTitle().contains(QStringLiteral("junk")), false);
    }

    // A channel list chosen instead of a data file is named as Open names it.
    void channelListSaysWhatTakesIt()
    {
        const QByteArray before = w->image().bytes();
        QFile list(path(QStringLiteral("list.csv")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Location,Name,Frequency,Duplex\r\n1,HOME,145.500000,\r\n");
        // Closed before the click, so the buffered text is on disk when the window reads it.
        list.close();
        w->openNames << list.fileName();
        clickMenu(*w, "miFile", "miCompareFile");
        QVERIFY(w->views.isEmpty());
        QCOMPARE(w->messages,
                 QStringList{QStringLiteral("Invalid File Type!\nThis file looks like a channel "
                                            "list (CSV): File > Import CSV... takes it.")});
        QCOMPARE(w->image().bytes(), before);
    }

    // The dialog starts where the last data file was opened or compared.
    void dialogRemembersItsFolder()
    {
        // A folder apart from m_dir, so the remembered path cannot match by accident.
        QTemporaryDir other;
        QVERIFY(other.isValid());
        const QString file = other.filePath(QStringLiteral("kept.dat"));
        QVERIFY(QFile::copy(path(QStringLiteral("other.dat")), file));
        w->openNames << file;
        clickMenu(*w, "miFile", "miCompareFile");
        // The queue is empty by now, so this second chooser is cancelled, but the folder it
        // started in has been recorded and is the last entry.
        clickMenu(*w, "miFile", "miCompareFile");
        QCOMPARE(w->openFolders.last(), other.path());
        // Open starts there too: the same kind of file.
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->openFolders.last(), other.path());
    }

    void chinese()
    {
        w->dispatch(QStringLiteral("miChinese"));
        // The menu bar lays out its new captions first.
        QTest::qWait(50);
        // The caption is checked before the click, since clickMenu() needs the menu bar settled in
        // the new language.
        QCOMPARE(w->toolAction(QStringLiteral("miCompareFile"))->text(),
                 QStringLiteral("与文件比较(&M)..."));
        w->openNames << path(QStringLiteral("other.dat"));
        clickMenu(*w, "miFile", "miCompareFile");
        QCOMPARE(w->views.size(), 1);
        QCOMPARE(w->views.first().title, QStringLiteral("比较"));
        QCOMPARE(w->views.first().headers.first(), QStringLiteral("字段"));
        QCOMPARE(w->views.first().headers.at(1), QStringLiteral("当前数据"));
        // The label after the hash sign follows the window's language, like the title and the
        // headings.
        QVERIFY(w->views.first().report.contains(QStringLiteral("# 信道 2")));
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->toolAction(QStringLiteral("miCompareFile"))->text(),
                 QStringLiteral("Co&mpare with File..."));
    }
};

QTEST_MAIN(TestMdiForm1Compare)
#include "tst_mdiform1compare.moc"
