// The channel grid and VFO window inside the main window: start-up, the
// commands that show, store and close them, the language switch, and the
// question before Open when typed cells are not in the image yet.

#include "app/datafile.h"
#include "app/ui/frmtreeview.h"
#include "app/ui/mdiform1.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

/// The main window with its questions and file dialogs answered by the test.
class Shell : public MDIForm1
{
public:
    QList<QMessageBox::StandardButton> answers;
    QStringList questions;
    QStringList openNames;
    QStringList saveNames;

    frmChannel *channel() const { return dynamic_cast<frmChannel *>(channelView()); }
    frmVFO *vfo() const { return dynamic_cast<frmVFO *>(vfoView()); }
    QMdiSubWindow *channelSub() const { return m_channel.sub; }
    QMdiSubWindow *vfoSub() const { return m_vfo.sub; }

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        questions << text;
        return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    }
    QString chooseOpenFileName(const QString &, const QString &) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString chooseSaveFileName(const QString &, const QString &) override
    {
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
};

const QString ModifiedQuestion = QStringLiteral("File has been modified, save it now?");

} // namespace

class TestGridsInShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    std::unique_ptr<Shell> w;

    // Types a receive frequency on an empty channel row with real events.
    void typeChannel(int row, const QString &frequency)
    {
        frmChannel *grid = w->channel();
        click(*grid, 0, row, ColRxFreq);
        type(frequency);
        press(Qt::Key_Return);
    }
    // A data file holding the default image with channel 1 at 440 MHz.
    QString otherFile()
    {
        MemoryImage other;
        EncodeChannel(other, RecordKind::Memory, 1,
                      newChannelTexts(QStringLiteral("440.00000"), Language::English),
                      Language::English);
        const QString path = m_files.filePath(QStringLiteral("other.dat"));
        if (!StoreFile(other, path).isEmpty())
            qFatal("cannot write the test file");
        return path;
    }

private slots:
    void initTestCase()
    {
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
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { w.reset(); }

    void startShowsChannelGridMaximised()
    {
        QVERIFY(w->channel() && w->vfo());
        QCOMPARE(w->mdiArea()->activeSubWindow(), w->channelSub());
        QVERIFY(w->channelSub()->isVisible());
        QVERIFY(w->channelSub()->isMaximized());
        QVERIFY(!w->vfoSub()->isVisible());
        QCOMPARE(w->OpenWindows & 1, 1);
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

    void treeStoresThenShows()
    {
        typeChannel(9, QStringLiteral("145.5"));
        QTreeWidget *tree = w->treeView()->findChild<QTreeWidget *>();
        QTreeWidgetItem *vfoNode = w->treeView()->node(QStringLiteral("Item9"));
        QVERIFY(tree && vfoNode);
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
        w->vfo()->CommitRxFrequency(frmVFO::VfoGrid, 1, QStringLiteral("150"));
        QVERIFY(w->windowTitle().contains(QStringLiteral("[*]")) && w->isWindowModified());
        w->dispatch(QStringLiteral("miEnglish")); // SaveAll, then nothing more
        QVERIFY(getChannelValid(w->image(), 4));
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
        w->channel()->CommitRxFrequency(3, QStringLiteral("147"));
        QCOMPARE(w->channel()->cellText(0, 3, ColScanAdd), QStringLiteral("是"));
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->channel()->cellText(0, 3, ColScanAdd), QStringLiteral("Yes"));
        QVERIFY(getScanAdd(w->image(), 3));
    }

    void closeAllStoresAndRefreshRecreates()
    {
        typeChannel(6, QStringLiteral("145.5"));
        w->dispatch(QStringLiteral("miCloseAll"));
        QTRY_VERIFY(!w->channelView() && !w->vfoView());
        QCOMPARE(w->OpenWindows, quint8(0));
        QVERIFY(getChannelValid(w->image(), 6));
        w->dispatch(QStringLiteral("miChannel"));
        QVERIFY(w->channel());
        QCOMPARE(w->channel()->cellText(0, 6, ColRxFreq), QStringLiteral("145.50000"));
        QVERIFY(w->channelSub()->isVisible());
    }

    // Typed cells that are not in the image yet make Open ask, as an image
    // change does; Cancel keeps everything, No replaces, Yes saves them first.
    void openAsksAboutTypedCells()
    {
        const QString path = otherFile();
        QVERIFY(!w->image().isModified());
        typeChannel(5, QStringLiteral("145.5"));
        QVERIFY(!w->image().isModified()); // only the cells know

        w->answers = {QMessageBox::Cancel};
        w->openNames = {path};
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        QCOMPARE(w->channel()->cellText(0, 5, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(w->openNames.size(), 1); // the Open dialog never came

        const QString saved = m_files.filePath(QStringLiteral("typed.dat"));
        w->questions.clear();
        w->answers = {QMessageBox::Yes};
        w->saveNames = {saved};
        w->dispatch(QStringLiteral("miOpen"));
        QCOMPARE(w->questions, QStringList{ModifiedQuestion});
        const OpenResult stored = readDataFile(saved, Language::English);
        QCOMPARE(stored.status, OpenResult::Ok);
        QCOMPARE(hex(stored.image.mid(16 * 4, 8)), QStringLiteral("14 55 00 00 14 55 00 00"));
        QCOMPARE(w->channel()->cellText(0, 1, ColRxFreq), QStringLiteral("440.00000"));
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
        QVERIFY(w->vfo()->cellText(frmVFO::VfoGrid, 2, ColRxFreq) != QStringLiteral("470.00000"));
        QVERIFY(!w->vfo()->hasUnstoredEdits());
    }
};

QTEST_MAIN(TestGridsInShell)
#include "tst_gridsinshell.moc"
