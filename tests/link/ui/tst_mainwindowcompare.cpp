// Program > Compare with Radio end to end, with the virtual radio on a
// pseudo-terminal: the grids are stored first, the radio is read into an
// image of its own (kept as a backup), the view names exactly the channel
// and the setting that differ and lists the calibration block apart; the
// open image, its baseline and the radio stay as they were; a failed read
// shows no view.

#include "answeredwindow.h"
#include "app/backups.h"
#include "app/ui/MDIForm1.h"
#include "channels/ui/frmChannel.h"
#include "compare/ui/frmCompare.h"
#include "comparefixture.h"
#include "gridtesting.h"
#include "io/datafile.h"
#include "menutesting.h"
#include "radioprocess.h"

#include <QCheckBox>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

using namespace zr;
using namespace gridtesting;
using namespace menutesting;

namespace {

// Stands in for the user during a compare. A compare view is read and dropped without waiting,
// while other dialogs, the transfer window among them, go to the main window's own handling so
// that the radio is really read. What was seen stays in the lists, because the view is gone once
// the command returns.
class TestWindow : public AnsweredWindow
{
public:
    QStringList texts;
    QStringList reports;
    QStringList byteReports;
    QStringList headers;

    frmChannel *channel() const { return dynamic_cast<frmChannel *>(channelView()); }

protected:
    int execModal(QDialog &dialog) override
    {
        if (auto *view = qobject_cast<frmCompare *>(&dialog)) {
            // reportText() follows the state of the check box, so the field report has to be taken
            // before the click below and the byte report after it.
            reports << view->reportText();
            const QTreeWidgetItem *h =
                view->findChild<QTreeWidget *>(QStringLiteral("treeFields"))->headerItem();
            // The two report lists grow with each view, but the headers are those of the last view
            // alone.
            headers.clear();
            for (int c = 0; c < h->columnCount(); ++c)
                headers << h->text(c);
            // The byte view, by a click on its check box.
            view->show();
            auto *box = view->findChild<QCheckBox *>(QStringLiteral("chkBytes"));
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
            byteReports << view->reportText();
            // The view's exec() is never called, so no modal loop blocks the test.
            return QDialog::Rejected;
        }
        return MDIForm1::execModal(dialog);
    }
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) override
    {
        texts << text;
        // A box that offers Retry gets Cancel; with Retry, a radio that stays dead would be tried
        // again without end.
        return buttons.testFlag(QMessageBox::Retry) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
};

MemoryImage openImage()
{
    return comparefixture::fileImage();
}

// Built afresh on each call. The tests use a second call as the expected value, so two calls must
// give equal bytes.
QByteArray radioMemory()
{
    return comparefixture::radioMemory(7);
}

// entryList() sorts by name unless told otherwise, so two calls on an unchanged folder give equal
// lists and can be compared directly.
QStringList backups()
{
    return QDir(backupFolder()).entryList({QStringLiteral("*.dat")}, QDir::Files);
}

} // namespace

class TestMainWindowCompare : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWindow> w;

    void startWith(const MemoryImage &image)
    {
        w = std::make_unique<TestWindow>();
        w->image().replace(image.bytes());
        // Taken after replace(), so the new content counts as unmodified; the isWindowModified()
        // check after a compare relies on this.
        w->image().takeBaseline();
        // Fills the grids from the new image. A compare stores the grids first, so cells left from
        // the earlier image could end up in this one.
        w->RefreshAll();
        QVERIFY(showActive(*w));
        QVERIFY(w->channel());
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("zr740uv-tests");
        // Must come before the first use of backupFolder(): the next line deletes that folder with
        // all it holds, and it has to be the test location.
        QStandardPaths::setTestModeEnabled(true);
        QDir(backupFolder()).removeRecursively();
    }
    // Qt Test runs this after each test function and each data row, failed ones included, so no
    // window carries over to the next.
    void cleanup() { w.reset(); }

    // The link's pace, piece size and echo must not change the outcome: both rows are held to the
    // same reports.
    void namesExactlyWhatAWriteWouldChange_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        QTest::newRow("unpaced") << QStringList{};
        QTest::newRow("9600 baud, 8-byte pieces, echo")
            << QStringList{"--baud", "9600", "--chunk", "8", "--echo"};
    }
    void namesExactlyWhatAWriteWouldChange()
    {
        QFETCH(QStringList, radioArgs);
        RadioProcess radio(radioMemory(), radioArgs);
        QVERIFY(radio.isRunning());
        startWith(openImage());
        w->state().setSerialDevicePath(radio.path());
        const QByteArray before = w->image().bytes();
        const QByteArray baseline = w->image().baseline();
        const QStringList backupsBefore = backups();

        clickMenu(*w, "miProgram", "miCompareRadio");
        // Just the closing notice. miRead asks before it starts because it replaces the open
        // image; a compare leaves that image alone and has nothing to ask.
        QCOMPARE(w->texts, QStringList{QStringLiteral("Reading completed!")});
        // The radio's value is on the left and the open image's on the right, the direction a
        // write would take: Low in the radio would become High.
        QCOMPARE(w->reports,
                 QStringList{QStringLiteral(
                     "channels.7.tx_power: Low -> High  # Channel 7, TX Power\n"
                     "optional_features.squelch: 7 -> 4  # Optional Features, Squelch Level\n"
                     "Differences: 1 channel, 1 other field, 0 bytes no editor shows.\n")});
        QCOMPARE(w->headers, (QStringList{"Field", "Radio", "Open image", "Key"}));
        // The same two differences as bytes. At 0x06C, 08 against 18 is the single bit 0x10, the
        // TX power of channel 7; at 0xC63, 07 against 04 is the squelch level.
        QCOMPARE(w->byteReports, QStringList{QStringLiteral("0x06C: 08 -> 18\n0xC63: 07 -> 04\n")});
        // Nothing else changed: the open image, its baseline, the radio.
        QCOMPARE(w->image().bytes(), before);
        QCOMPARE(w->image().baseline(), baseline);
        QVERIFY(!w->isWindowModified());
        // stop() hands back the memory the virtual radio ended with, so it comes after the last
        // transfer. Equal bytes mean that nothing was written.
        QCOMPARE(radio.stop(), radioMemory());
        // The read was kept as a backup, as every read is.
        const QStringList added = backups();
        // With exactly one more file than before, the single name missing from the earlier list is
        // this read's backup, whatever the order of the names.
        QCOMPARE(added.size(), backupsBefore.size() + 1);
        QString newest;
        for (const QString &name : added) {
            if (!backupsBefore.contains(name))
                newest = name;
        }
        const OpenResult backup =
            readDataFile(QDir(backupFolder()).filePath(newest), Language::English);
        QCOMPARE(backup.status, OpenResult::Ok);
        // Shows that the backup holds the radio's data and not the open image, which differs from
        // it in two places.
        QCOMPARE(backup.image, expectedAfterRead(radioMemory()));
    }

    // A cell typed and not stored yet is what a write would send.
    void theGridsAreStoredFirst()
    {
        RadioProcess radio(radioMemory());
        QVERIFY(radio.isRunning());
        startWith(openImage());
        w->state().setSerialDevicePath(radio.path());
        click(*w->channel(), 0, 3, ColRxFreq);
        // 146 is typed without decimals and reported as 146.00000, while the radio still holds
        // 145.50000.
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        w->dispatch(QStringLiteral("miCompareRadio"));
        QCOMPARE(w->reports.size(), 1);
        // Checks just the start: channel 3 is listed ahead of channel 7, whose difference is there
        // in this test too.
        QVERIFY2(w->reports.first().startsWith(QStringLiteral(
                     "channels.3.rx: 145.50000 -> 146.00000  # Channel 3, RX Freq\n")),
                 qPrintable(w->reports.first()));
    }

    void calibrationApart()
    {
        // The radio holds the open image except for one byte. With no channel or setting
        // differing, the calibration part must open the report. 0xFDD lies beyond 0xFC0, where a
        // write stops.
        QByteArray memory = openImage().bytes();
        memory[0xFDD] = char(0x09);
        RadioProcess radio(memory);
        QVERIFY(radio.isRunning());
        startWith(openImage());
        w->state().setSerialDevicePath(radio.path());
        w->dispatch(QStringLiteral("miCompareRadio"));
        QCOMPARE(w->reports.size(), 1);
        QVERIFY2(w->reports.first().startsWith(
                     QStringLiteral("Not written to the radio (the calibration block):\n"
                                    "calibration.limit: ")),
                 qPrintable(w->reports.first()));
        // Here the whole text is compared, so a further differing byte would fail the test. FF is
        // the open image's own value at 0xFDD.
        QCOMPARE(w->byteReports.first(),
                 QStringLiteral("Not written to the radio (the calibration block):\n"
                                "0xFDD: 09 -> FF\n"));
    }

    void failedReadShowsNothing()
    {
        RadioProcess radio(radioMemory(), {"--fault", "dead", "--at-frame", "20"});
        QVERIFY(radio.isRunning());
        startWith(openImage());
        w->state().setSerialDevicePath(radio.path());
        const QByteArray before = w->image().bytes();
        const QStringList backupsBefore = backups();
        w->dispatch(QStringLiteral("miCompareRadio"));
        QCOMPARE(w->texts.last(), QStringLiteral("Check Connection. Retry or Cancel?"));
        QVERIFY(w->reports.isEmpty());
        QCOMPARE(w->image().bytes(), before);
        // Equal lists: the part read before the radio went dead is not kept as a backup.
        QCOMPARE(backups(), backupsBefore);
    }

    void chineseMenu()
    {
        startWith(openImage());
        w->dispatch(QStringLiteral("miChinese"));
        // The same action is looked up again after each switch, so it is relabelled in place. The
        // shortcut letter is C in both languages.
        QCOMPARE(w->toolAction(QStringLiteral("miCompareRadio"))->text(),
                 QStringLiteral("与电台比较(&C)"));
        w->dispatch(QStringLiteral("miEnglish"));
        QCOMPARE(w->toolAction(QStringLiteral("miCompareRadio"))->text(),
                 QStringLiteral("&Compare with Radio"));
    }
};

QTEST_MAIN(TestMainWindowCompare)
#include "tst_mainwindowcompare.moc"
