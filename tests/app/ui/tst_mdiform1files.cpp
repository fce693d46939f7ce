// Open Recent, Open Backup, backups of radio reads and the channel list
// commands of the main window, driven through its seams.

#include "answeredwindow.h"
#include "app/backups.h"
#include "app/ui/MDIForm1.h"
#include "channels/channelcsv.h"
#include "io/datafile.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "namedpipe.h"

using namespace zr;

namespace {

// The main window with its dialogs and the radio replaced by fields that a test sets before it
// dispatches a command. What the window asked or offered is kept for checking afterwards.
class TestShell : public AnsweredWindow
{
public:
    QStringList messages;
    // Stays in force for each later chooser until a test changes it; empty stands for Cancel.
    QString openName;
    QString openFolderSeen;
    QString saveName;
    QString saveOffered;
    // How the next transfer ends. Together with portOpens it tells a read that failed on the way
    // from one whose port did not open.
    TransferOutcome::Result readOutcome = TransferOutcome::Completed;
    bool portOpens = true;
    // The byte a completed read puts at 0xC59, so a test can recognise which read an image or
    // backup came from.
    quint8 readMarker = 0x5A;
    /// Answers the modal dialogs (the import preview); Cancel when unset.
    std::function<int(QDialog &)> onModal;

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) override
    {
        messages << text;
        // A box that offers OK gets OK, whatever other buttons it has.
        if (buttons & QMessageBox::Ok)
            return QMessageBox::Ok;
        return QMessageBox::No; // the Open question: do not save first
    }
    QString chooseOpenFileName(const QString &, const QString &folder, const QString &) override
    {
        openFolderSeen = folder;
        return openName;
    }
    QString chooseSaveFileName(const QString &, const QString &name, const QString &) override
    {
        saveOffered = name;
        return saveName;
    }
    int execModal(QDialog &dialog) override
    {
        // With no handler set, a dialog counts as cancelled and is never shown.
        return onModal ? onModal(dialog) : int(QDialog::Rejected);
    }
    // A complete read brings back the image with the marker at 0xC59.
    TransferOutcome runCloneTransfer(const TransferRequest &request) override
    {
        TransferOutcome ended;
        ended.result = readOutcome;
        ended.started = portOpens;
        if (ended.completed()) {
            // The data is a copy of the window's own image for the requested range, so the marker
            // is the one byte that can differ.
            ended.address = request.firstAddress();
            ended.received = image().read(ended.address, request.byteCount());
            // The received bytes start at the request's first address, not at zero, so the index
            // is the distance from there: with a start of 0x10, 0xC59 would be at index 0xC49. The
            // request has to cover 0xC59.
            ended.received[0xC59 - ended.address] = char(readMarker);
        }
        return ended;
    }
};

// False when the file cannot be opened or the write falls short. The file is closed on return, so
// the window can read it right away.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMdiForm1Files : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Keeps the user's own data and settings out of the tests. This and the three calls below
        // must come before the first TestShell, because a window reads its settings when it is
        // built.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("settings"));
        // These two names become the folder and file name of the settings store, and
        // settingsFileThatIsAPipe() spells out the same path. Change both together.
        QCoreApplication::setOrganizationName(QStringLiteral("Nordal"));
        QCoreApplication::setApplicationName(QStringLiteral("ZR740 UV"));
        // Backups left by an earlier run would upset the counts in backupAfterCompleteRead(). Test
        // mode is already on here, so a path taken from QStandardPaths is the test one.
        QDir(backupFolder()).removeRecursively();
    }

    void recentFiles()
    {
        TestShell shell;
        QVERIFY(shell.toolAction("miRecent"));
        // Holds while the settings store lists no files, so this test has to stay ahead of those
        // that save or open some. Qt Test runs the slots in the order they are declared.
        QVERIFY(!shell.toolAction("miRecent")->isEnabled());
        // The byte at 0xC58 tells the two files apart: 0x11 goes into one.dat and 0x22 into
        // two.dat.
        shell.image().setByte(0xC58, 0x11);
        shell.saveName = path("one.dat");
        shell.dispatch("miSave");
        shell.image().setByte(0xC58, 0x22);
        shell.saveName = path("two.dat");
        shell.dispatch("miSave");
        QCOMPARE(shell.recentFiles(), QStringList({path("two.dat"), path("one.dat")}));

        QMenu *menu = shell.toolAction("miRecent")->menu();
        QVERIFY(menu);
        QVERIFY(shell.toolAction("miRecent")->isEnabled());
        // Object names count from 0 but captions from 1, so miRecent(1) is the entry captioned
        // "&2".
        QAction *second = menu->findChild<QAction *>("miRecent(1)");
        QVERIFY(second);
        QCOMPARE(second->text(), QStringLiteral("&2 one.dat"));
        second->trigger();
        // The image held 0x22 from two.dat, so 0x11 shows that one.dat was really loaded. Opening
        // it also moves it to the front of the list.
        QCOMPARE(shell.image().byte(0xC58), 0x11);
        QCOMPARE(shell.CurrentFileName, path("one.dat"));
        QCOMPARE(shell.recentFiles().first(), path("one.dat"));

        // Kept in the settings store for the next run, in either language.
        TestShell next;
        // The first window is still open here, so the list must reach the settings as soon as it
        // changes, not when the window closes.
        QCOMPARE(next.recentFiles(), QStringList({path("one.dat"), path("two.dat")}));
        next.dispatch("miChinese");
        // The submenu must keep its entries and their object names when the language changes.
        QVERIFY(next.toolAction("miRecent")->menu()->findChild<QAction *>("miRecent(1)"));
        next.dispatch("miEnglish");

        // A file that has gone away is named and taken off the list.
        QVERIFY(QFile::remove(path("two.dat")));
        // This window lists one.dat first and two.dat second, so index 1 is the file just deleted.
        next.toolAction("miRecent")->menu()->findChild<QAction *>("miRecent(1)")->trigger();
        QVERIFY(next.messages.last().contains(QDir::toNativeSeparators(path("two.dat"))));
        QCOMPARE(next.recentFiles(), QStringList({path("one.dat")}));
    }

    // Leaves three backups in the folder, and openBackup() opens one of them.
    void backupAfterCompleteRead()
    {
        TestShell shell;
        shell.dispatch("miRead");
        QStringList backups = QDir(backupFolder()).entryList({"read-*.dat"}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        // The optional number at the end allows for several reads within one second.
        QVERIFY(QRegularExpression("^read-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(-\\d+)?\\.dat$")
                    .match(backups[0])
                    .hasMatch());
        // Reading the backup back with the data file reader shows that it is a complete data file,
        // and the marker shows that it holds what the radio sent, not the image from before the
        // read.
        const OpenResult saved =
            readDataFile(QDir(backupFolder()).filePath(backups[0]), Language::English);
        QCOMPARE(saved.status, OpenResult::Ok);
        QCOMPARE(saved.image, shell.image().bytes());
        QCOMPARE(quint8(saved.image[0xC59]), 0x5A);

        // A failed or refused read leaves no backup.
        shell.readOutcome = TransferOutcome::Failed;
        // A transfer that started and failed. The next one does not even start, since its port
        // stays closed; the count must remain at one after both.
        shell.dispatch("miRead");
        shell.portOpens = false;
        shell.dispatch("miRead");
        shell.portOpens = true;
        QCOMPARE(QDir(backupFolder()).entryList({"read-*.dat"}, QDir::Files).size(), 1);

        // A second complete read in the same second keeps the first backup.
        shell.readOutcome = TransferOutcome::Completed;
        shell.readMarker = 0x6B;
        shell.dispatch("miRead");
        shell.dispatch("miRead");
        // One backup from the first read and two from here. If a read reused the name of another
        // from the same second, the count would fall short of 3.
        QCOMPARE(QDir(backupFolder()).entryList({"read-*.dat"}, QDir::Files).size(), 3);
    }

    void openBackup()
    {
        TestShell shell;
        const QStringList backups =
            QDir(backupFolder()).entryList({"read-*.dat"}, QDir::Files, QDir::Name);
        // The files come from backupAfterCompleteRead(). Run alone, this test stops here, because
        // initTestCase() empties the folder.
        QVERIFY(!backups.isEmpty());
        shell.openName = QDir(backupFolder()).filePath(backups.first());
        shell.dispatch("miOpenBackup");
        QCOMPARE(shell.openFolderSeen, backupFolder());
        QCOMPARE(shell.CurrentFileName, backups.first()); // Save offers a new place
        QCOMPARE(shell.image().bytes(), readDataFile(shell.openName, Language::English).image);
        // Either marker will do. With reads in the same second, the numbered name may sort ahead
        // of the plain one, so the first backup need not be the oldest.
        QVERIFY(shell.image().byte(0xC59) == 0x5A || shell.image().byte(0xC59) == 0x6B);
    }

    void exportAndImportCsv()
    {
        TestShell shell;
        ChannelTexts t = newChannelTexts(QStringLiteral("145.50000"), Language::English);
        // The name is padded with blanks to six characters here; the export below must write it as
        // HOME without them.
        t[ColName] = QStringLiteral("HOME  ");
        EncodeChannel(shell.image(), RecordKind::Memory, 3, t, Language::English);
        // The channel was encoded straight into the image, so the grid is refreshed to match
        // before anything stores the grid back.
        shell.RefreshAll();
        // The name offered for the export is derived from this one: list.dat gives list.csv.
        shell.CurrentFileName = path("list.dat");
        shell.saveName = path("list"); // the suffix is added
        shell.dispatch("miExportCsv");
        QCOMPARE(shell.saveOffered, QStringLiteral("list.csv"));
        const QByteArray csv = readAll(path("list.csv"));
        QCOMPARE(csv, exportChannelsCsv(shell.image()));
        QVERIFY(csv.contains("\r\n3,HOME,145.500000,"));

        QFile file(path("in.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Unlike an export, this list has its columns in another order and plain line feeds. Its
        // first row can be taken; the second lies outside both bands.
        file.write("Location,Frequency,Name\n7,440.5,far\n8,300,bad\n");
        file.close();
        shell.openName = path("in.csv");
        shell.messages.clear();
        // The preview first: Cancel changes nothing.
        QStringList shown;
        shell.onModal = [&](QDialog &d) {
            auto *taken = d.findChild<QTableWidget *>("GridImport");
            auto *skipped = d.findChild<QTableWidget *>("GridSkipped");
            // If a table is missing, nothing is recorded and the comparison below fails, instead
            // of a null pointer ending the run.
            if (!taken || !skipped)
                return int(QDialog::Rejected);
            shown << d.objectName() << QString::number(taken->rowCount())
                  << taken->item(0, 0)->text() << taken->item(0, 3)->text()
                  << skipped->item(0, 1)->text();
            return int(QDialog::Rejected);
        };
        const QByteArray before = shell.image().bytes();
        shell.dispatch("miImportCsv");
        // One row is taken, for channel 7, with its name turned to capitals. The other is listed
        // with its reason.
        QCOMPARE(shown, (QStringList{"frmImportPreview", "1", "7", "FAR",
                                     "frequency 300 MHz is outside the bands 134-176 / 400-480 "
                                     "MHz"}));
        QVERIFY(shell.messages.isEmpty());
        // Stores the grid into the image, so a cancelled import that had touched cells would show
        // up in the bytes.
        shell.SaveAll();
        QCOMPARE(shell.image().bytes(), before);

        shell.onModal = [](QDialog &) { return int(QDialog::Accepted); };
        shell.dispatch("miImportCsv");
        QVERIFY(shell.messages.isEmpty()); // the preview showed what was skipped
        shell.SaveAll();
        // 440.5 MHz is stored as the decimal digits 44050000, two to a byte, leading digits first.
        // The address 0x60 is 6 x 16, the seventh 16-byte record.
        QCOMPARE(shell.image().read(0x60, 4).toHex(' '), QByteArray("44 05 00 00"));
        // The name is padded with blanks to six characters and followed by two 0xFF bytes. The
        // address 0x830 is 0x800 + 6 x 8.
        QCOMPARE(shell.image().read(0x830, 8), QByteArray("FAR   \xff\xff"));
        // Channel n has bit n - 1: channel 3 gives 0x04 and channel 7 gives 0x40, together 0x44.
        // The import added to the channels already there and did not replace them.
        QCOMPARE(shell.image().byte(Region::InUseMap), 0x44); // channels 3 and 7
    }

    // The row that once crashed the window and lost every unsaved edit.
    void importAbsurdOffset()
    {
        TestShell shell;
        shell.image().setByte(0xC58, 0x33); // an unsaved edit
        QVERIFY(writeBytes(path("crash.csv"),
                           "Location,Frequency,Duplex,Offset\n1,146.52,split,1e14\n"));
        shell.openName = path("crash.csv");
        shell.messages.clear();
        QStringList skipped;
        shell.onModal = [&](QDialog &d) {
            if (auto *table = d.findChild<QTableWidget *>("GridSkipped"))
                for (int r = 0; r < table->rowCount(); ++r)
                    skipped << table->item(r, 0)->text() + ": " + table->item(r, 1)->text();
            return int(QDialog::Accepted);
        };
        shell.dispatch("miImportCsv");
        QCOMPARE(skipped, QStringList{"2: Offset '1e14' is beyond any radio frequency (10 GHz)"});
        QVERIFY(shell.messages.isEmpty());
        // The unsaved edit is still there although the dialog was accepted with its one row
        // skipped.
        QCOMPARE(shell.image().byte(0xC58), 0x33);
    }

    // The preview lists every skipped row and every changed name, each field
    // quoted short whatever its length.
    void importPreviewQuotesShort()
    {
        for (const Language lang : {Language::English, Language::Chinese}) {
            TestShell shell;
            if (lang == Language::Chinese)
                shell.dispatch("miChinese");
            QByteArray csv = "Location,Name,Frequency,Mode\n";
            // Each row is about 30,000 bytes, below the 64 KiB limit on a row, so it is refused
            // for its mode and not for its length.
            for (int i = 1; i <= 25; ++i)
                csv += QByteArray::number(i) + ",,145," + QByteArray(30000, 'M') + "\n";
            // Fifteen rows that can be taken, with ten-character names that have to be cut to six.
            for (int i = 26; i <= 40; ++i)
                csv += QByteArray::number(i) + ",LONGNAME" + QByteArray::number(i) + ",145,\n";
            QVERIFY(writeBytes(path("many.csv"), csv));
            shell.openName = path("many.csv");
            shell.messages.clear();
            QStringList reasons, notes;
            int taken = 0;
            shell.onModal = [&](QDialog &d) {
                auto *skipped = d.findChild<QTableWidget *>("GridSkipped");
                auto *rows = d.findChild<QTableWidget *>("GridImport");
                for (int r = 0; r < skipped->rowCount(); ++r)
                    reasons << skipped->item(r, 1)->text();
                taken = rows->rowCount();
                for (int r = 0; r < rows->rowCount(); ++r)
                    notes << rows->item(r, 7)->text();
                return int(QDialog::Rejected);
            };
            shell.dispatch("miImportCsv");
            const bool en = lang == Language::English;
            // A quoted field is cut to its first 40 characters plus three dots, so 30,000 letters
            // become 43 characters.
            const QString longMode = QString(40, 'M') + "...";
            QCOMPARE(reasons.size(), 25);
            QCOMPARE(reasons[0], en ? "mode '" + longMode + "' is not FM or NFM"
                                    : "模式 '" + longMode + "' 不是 FM 或 NFM");
            // Rows 26 to 40 make 15, and each of them carries a note about its shortened name in
            // column 7.
            QCOMPARE(taken, 15);
            QCOMPARE(notes[0], en ? "name 'LONGNAME26' stored as 'LONGNA'"
                                  : "名称 'LONGNAME26' 存为 'LONGNA'");
            QVERIFY(shell.messages.isEmpty());
        }
    }

    // A list that cannot be taken leaves the grid as it was.
    void importStopped_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("quote never closed")
            << "open.csv"
            << "line 3: a row of more than 64 KiB (a quote that is never closed?); nothing was "
               "imported";
        QTest::newRow("named pipe") << "pipe.csv"
                                    << "Cannot open %1: a named pipe (FIFO), not a regular file.";
        QTest::newRow("folder") << "folder.csv"
                                << "Cannot open %1: a folder, not a file.";
    }
    void importStopped()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QVERIFY(writeBytes(path("open.csv"), "Location,Frequency,Name\n1,145,A\n2,146,\"" +
                                                 QByteArray(70000, 'x') + "\n"));
        QVERIFY(QDir().mkpath(path("folder.csv")));
        // The pipe is made just for the row that needs it, and QSKIP then skips that row alone,
        // not the other two.
        if (file == QLatin1String("pipe.csv") && !makeFifo(path("pipe.csv")))
            QSKIP("no named pipes here");
        TestShell shell;
        // Refreshing and storing once brings the image to the form that SaveAll() leaves, so the
        // second SaveAll() below adds no difference of its own.
        shell.RefreshAll();
        shell.SaveAll();
        const QByteArray before = shell.image().bytes();
        shell.openName = path(file);
        shell.messages.clear();
        QElapsedTimer timer;
        timer.start();
        shell.dispatch("miImportCsv");
        // Opening a pipe for reading normally waits until something opens it for writing. The file
        // must therefore be recognised as a pipe before it is opened; this limit catches a slow
        // refusal, while an endless wait would never reach it.
        QVERIFY(timer.elapsed() < 5000);
        // The first data row has no %1; arg() then leaves the text unchanged and prints a warning.
        QCOMPARE(shell.messages, QStringList{message.arg(QDir::toNativeSeparators(path(file)))});
        shell.SaveAll();
        QCOMPARE(shell.image().bytes(), before);
    }

    void openDataFileThatIsAPipe()
    {
        if (!makeFifo(path("pipe.dat")))
            QSKIP("no named pipes here");
        TestShell shell;
        shell.image().setByte(0xC58, 0x44);
        shell.openName = path("pipe.dat");
        shell.messages.clear();
        shell.dispatch("miOpen");
        // Just the last message is compared, since the question about saving the edited image may
        // come before it.
        QCOMPARE(shell.messages.last(),
                 QStringLiteral("Cannot open %1: a named pipe (FIFO), not a regular file.")
                     .arg(QDir::toNativeSeparators(path("pipe.dat"))));
        // The refused file leaves the unsaved edit in place.
        QCOMPARE(shell.image().byte(0xC58), 0x44);
    }

    // A settings file that is a pipe does not hold the window at start.
    void settingsFileThatIsAPipe()
    {
        const QString file = path("settings/Nordal/ZR740 UV.conf");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        if (!makeFifo(file))
            QSKIP("no named pipes here");
        // Has to be registered before the window is built, which is when the warning is printed.
        // The test also fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("settings file .*ZR740 UV.conf: a named pipe"));
        {
            // The inner block destroys the window before the pipe is removed. Closing it inside
            // the block means that a wait on the pipe at that point would show up here too.
            TestShell shell;
            // Nothing can be read from the pipe, so the window starts with its defaults: English
            // and no recent files.
            QCOMPARE(shell.state().LanguageCode(), Language::English);
            QVERIFY(shell.recentFiles().isEmpty());
            shell.close();
        }
        QVERIFY(QFile::remove(file));
    }
};

QTEST_MAIN(TestMdiForm1Files)
#include "tst_mdiform1files.moc"
