// The "Program Several Radios" dialog: its table filled with the mouse and
// the keys, by start and step and from a list file; a list the dialogs would
// refuse touches no radio; Write All on virtual radios shows each radio's
// progress, result and read back; screenshots in both languages.

#include "fleet/fleetwrite.h"
#include "fleet/ui/frmFleet.h"
#include "radioprocess.h"
#include "screenshots.h"
#include "widgets/steppedprogressbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace zr;
using namespace zr::fleet;

namespace {

// An upper limit of two minutes, not a delay: waiting ends as soon as the signal comes.
constexpr int WriteTimeoutMs = 120000;

MemoryImage writtenImage()
{
    MemoryImage image;
    image.replace(imageToWrite());
    return image;
}

// A cell without an item reads as empty text, so a test cannot tell a missing item from an empty
// one.
QString cell(const frmFleet &dialog, int row, int column)
{
    const QTableWidgetItem *item = dialog.table()->item(row, column);
    return item ? item->text() : QString();
}

// Finds a widget by its object name. The result is null if the name or the type T does not match,
// and callers use it unchecked, so renaming a widget in the dialog breaks these tests.
template <class T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

/// Clicks the middle of `row`, `column` of the table.
void clickCell(QTableWidget *table, int row, int column, bool twice = false)
{
    // visualRect gives viewport coordinates, so the clicks below go to the viewport and not to the
    // table itself.
    const QRect r = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    if (twice) {
        // The single click above has already selected the cell; the press and the double click on
        // the same spot then ask for an editor.
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
    }
}

} // namespace

// Message boxes and file choosers are replaced by callbacks, since a modal box would block the
// test. The warnings land in a list that the test can compare. The temporary folder is shared by
// the slots, so each uses file names of its own.
class TestFrmFleet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Drives the dialog as a user would, with real clicks and keys. The steps build on one
    // another: the rows added first are filled, counted up and removed later on.
    void tableByMouseAndKeys()
    {
        frmFleet dialog(writtenImage(), Language::English, QStringLiteral("/dev/ttyUSB0"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *table = dialog.table();
        // The dialog opens with one row for the port it was given.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(cell(dialog, 0, frmFleet::PortColumn), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(table->horizontalHeaderItem(frmFleet::FirstIdentityColumn)->text(), "DTMF ID");

        QTest::mouseClick(child<QPushButton>(dialog, "cmdAddRadio"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdAddRadio"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 3);
        // A new row's port is typed into its cell: a double click opens it.
        clickCell(table, 1, frmFleet::PortColumn, true);
        // The open editor is a child of the viewport. A null result means that the double click
        // did not start an edit.
        QLineEdit *editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "/dev/ttyUSB1");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits Return from the event loop.
        QTRY_COMPARE(cell(dialog, 1, frmFleet::PortColumn), QStringLiteral("/dev/ttyUSB1"));
        // Typing on a selected cell starts the edit too.
        clickCell(table, 2, frmFleet::PortColumn);
        // The first key goes to the table, opens the editor and becomes its first character. The
        // rest goes to the editor, so C and OM5 make COM5.
        QTest::keyClicks(table, "C");
        // An editor belongs to one edit, so the pointer from the row above must not be used again.
        editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "OM5");
        // Leaving the cell with Tab has to store the text just as Return does.
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(cell(dialog, 2, frmFleet::PortColumn), QStringLiteral("COM5"));

        // Fill the MSK ID column from 0101 by 2.
        auto *field = child<QComboBox>(dialog, "cboFillField");
        // The entries of the box must stand in the order of the IdentityField enum, because the
        // value is used as the index.
        field->setCurrentIndex(int(IdentityField::MskId));
        QLineEdit *start = child<QLineEdit>(dialog, "txtFillStart");
        // Selecting the old text makes the typed start value replace it instead of joining it.
        start->selectAll();
        QTest::keyClicks(start, "0101");
        child<QSpinBox>(dialog, "spnFillStep")->setValue(2);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdFill"), Qt::LeftButton);
        // The identity columns follow the enum order as well, so a field's column is the first
        // identity column plus its value.
        const int msk = frmFleet::FirstIdentityColumn + int(IdentityField::MskId);
        QCOMPARE(cell(dialog, 0, msk), QStringLiteral("0101"));
        QCOMPARE(cell(dialog, 1, msk), QStringLiteral("0103"));
        QCOMPARE(cell(dialog, 2, msk), QStringLiteral("0105"));
        // The list handed out by radios must agree with what the table shows.
        QCOMPARE(dialog.radios()[2][IdentityField::MskId], QStringLiteral("0105"));

        // The progress, result and verify cells are not typed into.
        clickCell(table, 0, frmFleet::ResultColumn, true);
        QTest::keyClicks(table, "x");
        // A closed editor may still exist as a hidden child, so having none and having a hidden
        // one both count as not editing.
        QVERIFY(!table->viewport()->findChild<QLineEdit *>() ||
                !table->viewport()->findChild<QLineEdit *>()->isVisible());
        QVERIFY(cell(dialog, 0, frmFleet::ResultColumn).isEmpty());

        // Remove the middle row by clicking it and the button.
        clickCell(table, 1, frmFleet::PortColumn);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdRemoveRadio"), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(cell(dialog, 1, frmFleet::PortColumn), QStringLiteral("COM5"));
    }

    // Calls fill directly, without showing the dialog: it returns false, gives one warning and
    // leaves the cell empty.
    void fillRefusedSaysWhy()
    {
        frmFleet dialog(writtenImage(), Language::English, QStringLiteral("A"));
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        QVERIFY(!dialog.fill(IdentityField::DtmfId, QStringLiteral("ABC"), 1));
        QCOMPARE(warnings, QStringList{"The start value ABC does not end in a number."});
        QVERIFY(cell(dialog, 0, frmFleet::FirstIdentityColumn).isEmpty());
    }

    // Loads a good list, saves it under another name, then tries a malformed one. The last step
    // relies on the table still holding the two radios of the first.
    void listsLoadAndSave()
    {
        const QString path = m_dir.filePath("fleet.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("port,dtmf_id,power_on_message\nCOM1,101,CAR 1\nCOM2,102,CAR 2\n");
        f.close();
        frmFleet dialog(writtenImage(), Language::English, QStringLiteral("A"));
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        // Stands in for the file chooser, so the button's whole path runs up to reading the file.
        dialog.chooseListToLoad = [&] { return path; };
        QTest::mouseClick(child<QPushButton>(dialog, "cmdLoadList"), Qt::LeftButton);
        QVERIFY(warnings.isEmpty());
        // Loading replaces the table: the row for port A is gone, otherwise there would be three.
        QCOMPARE(dialog.table()->rowCount(), 2);
        QCOMPARE(
            cell(dialog, 1, frmFleet::FirstIdentityColumn + int(IdentityField::PowerOnMessage)),
            QStringLiteral("CAR 2"));

        const QString saved = m_dir.filePath("saved.csv");
        dialog.chooseListToSave = [&] { return saved; };
        QTest::mouseClick(child<QPushButton>(dialog, "cmdSaveList"), Qt::LeftButton);
        // The saved file is checked with the list reader and not as text, so its layout may change
        // as long as it reads back the same.
        const IdentityList back = readIdentityFile(saved, Language::English);
        QVERIFY(back.ok());
        QCOMPARE(back.radios.size(), 2);
        QCOMPARE(back.radios[0][IdentityField::DtmfId], QStringLiteral("101"));

        // A bad list is refused whole, with its line, and the table stays.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Opening the file for writing again has emptied it, so the good list is replaced. The new
        // row has three cells under two headings.
        f.write("port,dtmf_id\nCOM1,101,extra\n");
        f.close();
        QVERIFY(!dialog.loadList(path));
        // One warning in total, which also proves that the earlier load and save gave none.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains("line 2: 3 cells"), qPrintable(warnings[0]));
        QCOMPARE(dialog.table()->rowCount(), 2);
    }

    // Save then Load with the buttons gives back every radio, also one whose
    // port starts with "#" (saved quoted, not as a comment line).
    void savedListLoadsBackWhole()
    {
        frmFleet dialog(writtenImage(), Language::English, QStringLiteral("A"));
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        // Three ports that would break without quoting: one looks like a comment, one holds a
        // quote and one holds the separator.
        QList<RadioIdentity> radios(3);
        radios[0].port = QStringLiteral("#1");
        radios[1].port = QStringLiteral("p2 5\"");
        radios[2].port = QStringLiteral("COM,3");
        radios[2][IdentityField::PowerOnMessage] = QStringLiteral("CAR 3");
        dialog.setRadios(radios);
        const QString path = m_dir.filePath("hash.csv");
        dialog.chooseListToSave = [&] { return path; };
        dialog.chooseListToLoad = [&] { return path; };
        QTest::mouseClick(child<QPushButton>(dialog, "cmdSaveList"), Qt::LeftButton);
        // Emptying the table first makes sure that the radios compared below can only come from
        // the file.
        dialog.setRadios({});
        QTest::mouseClick(child<QPushButton>(dialog, "cmdLoadList"), Qt::LeftButton);
        QCOMPARE(dialog.radios(), radios);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A list is checked when it is loaded: what Write All would refuse is
    // shown then (the list stays in the table to be put right; nothing is
    // sent), and the count of the last Write All goes.
    void loadedListIsCheckedAtOnce()
    {
        // A virtual radio in a process of its own, started with known memory. The dialog reaches
        // it by its path, as it would a real port.
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        frmFleet dialog(writtenImage(), Language::English, radio.path());
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        // The spy must exist before the write starts, and wait only notices a signal that arrives
        // after it is called. This relies on writeAll returning before the radios are done.
        QSignalSpy ended(&dialog, &frmFleet::writeFinished);
        QVERIFY(dialog.writeAll());
        QVERIFY(ended.wait(WriteTimeoutMs));
        QCOMPARE(dialog.summary(), QStringLiteral("1 of 1 radio written."));

        const QString path = m_dir.filePath("bad-values.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("port,dtmf_id\nCOM1,12\nCOM2,102\nCOM1,103\n");
        f.close();
        // The file is well formed, so loading succeeds even though its values are refused. A file
        // that cannot be read as a list returns false instead.
        QVERIFY(dialog.loadList(path));
        QCOMPARE(dialog.table()->rowCount(), 3);
        // The count belonged to the radios of the previous list and is cleared along with them.
        QCOMPARE(dialog.summary(), QString());
        // All problems come in one box, not one box each.
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings[0],
                 path + "\nThe list is loaded; it cannot be programmed until these are put right:"
                        "\nline 2 (COM1): DTMF ID 12: 3 to 8 keys of 0-9, A-D, *, #"
                        "\nline 4 (COM1): the port is already given for line 2 (COM1)");
        QVERIFY(!dialog.isRunning());
    }

    // Values are checked for the whole list before any port is used. One bad 5-tone digit, the G,
    // is enough to stop the write.
    void refusedCodeTouchesNoRadio()
    {
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        frmFleet dialog(writtenImage(), Language::English, radio.path());
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        QList<RadioIdentity> radios = dialog.radios();
        radios[0][IdentityField::FiveToneId] = "1234G";
        dialog.setRadios(radios);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdWriteAll"), Qt::LeftButton);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith("No radio was written"), qPrintable(warnings[0]));
        // This radio was not read from a file, so it is named by its place in the list and not by
        // a line.
        QVERIFY2(warnings[0].contains("radio 1 (" + radio.path() + "): 5-Tone ID 1234G"),
                 qPrintable(warnings[0]));
        QVERIFY(!dialog.isRunning());
        // Stopping the radio returns its memory. It equals the starting contents, so nothing was
        // written to it.
        QCOMPARE(radio.stop(), testRadioMemory());
    }

    void writeAllShowsEachRadio_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("English") << Language::English;
        QTest::newRow("Chinese") << Language::Chinese;
    }
    // Writes four radios of which the middle two fail in different ways, and checks that the
    // failures stay in their own rows while the first and last radio succeed.
    void writeAllShowsEachRadio()
    {
        QFETCH(Language, lang);
        const bool zh = lang == Language::Chinese;
        // Radio 2 keeps block 10; radio 3 hangs up at block 18.
        std::vector<std::unique_ptr<RadioProcess>> radios;
        // One entry per radio; an empty list of arguments gives a radio that works normally.
        const QList<QStringList> faults{{},
                                        {"--fault", "keep", "--at-frame", "12"},
                                        {"--fault", "hangup", "--at-frame", "20"},
                                        {}};
        for (const QStringList &fault : faults) {
            radios.push_back(std::make_unique<RadioProcess>(testRadioMemory(), fault));
            QVERIFY(radios.back()->isRunning());
        }
        frmFleet dialog(writtenImage(), lang, radios[0]->path());
        QStringList warnings;
        dialog.setMessageBoxes([&](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        QList<RadioIdentity> list;
        for (const auto &radio : radios) {
            RadioIdentity r;
            r.port = radio->path();
            list << r;
        }
        dialog.setRadios(list);
        // One fill reaches all four rows: the DTMF IDs run from 101 to 104 and the messages from
        // CAR 1 to CAR 4.
        QVERIFY(dialog.fill(IdentityField::DtmfId, "101", 1));
        QVERIFY(dialog.fill(IdentityField::PowerOnMessage, "CAR 1", 1));
        dialog.setLogPath(m_dir.filePath(zh ? "log-zh.csv" : "log-en.csv"));
        dialog.resize(1240, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Reading back is an option of the dialog. The Verify column checked below depends on this
        // click.
        QTest::mouseClick(child<QCheckBox>(dialog, "chkVerify"), Qt::LeftButton);
        QVERIFY(dialog.verifies());

        QSignalSpy ended(&dialog, &frmFleet::writeFinished);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdWriteAll"), Qt::LeftButton);
        // The click only starts the write; the radios are served from the event loop, which runs
        // in the wait below.
        QVERIFY(dialog.isRunning());
        // Nothing of the table can change while the radios are written.
        QVERIFY(!child<QPushButton>(dialog, "cmdAddRadio")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "cmdWriteAll")->isEnabled());
        QVERIFY(ended.wait(WriteTimeoutMs));
        // A radio that fails is reported in its row of the table and not in a message box.
        QVERIFY(warnings.isEmpty());

        auto progress = [&](int row) {
            // The cast is not checked at run time, so the progress column must hold a
            // SteppedProgressBar in the row asked for.
            return static_cast<SteppedProgressBar *>(
                       dialog.table()->cellWidget(row, frmFleet::ProgressColumn))
                ->value();
        };
        const QString doneText = zh ? "完成" : "Done";
        const QString verified = zh ? "已校验" : "Verified";
        QCOMPARE(cell(dialog, 0, frmFleet::ResultColumn), doneText);
        QCOMPARE(cell(dialog, 0, frmFleet::VerifyColumn), verified);
        QCOMPARE(progress(0), 100);
        // The last radio comes after the two failing ones in the list and still has to be
        // verified.
        QCOMPARE(cell(dialog, 3, frmFleet::VerifyColumn), verified);
        // This radio took part of the data, so the result has to say that it needs writing again
        // and not merely that it failed.
        QCOMPARE(cell(dialog, 1, frmFleet::ResultColumn),
                 zh ? QStringLiteral("失败：电台现在只存有部分新数据，使用前必须重新写入。")
                    : QStringLiteral("Failed: The radio now holds part of the new data and must "
                                     "be written again before it is used."));
        // The read back is what shows which data is missing; only the start of the text is
        // compared here.
        QVERIFY2(
            cell(dialog, 1, frmFleet::VerifyColumn)
                .startsWith(zh ? QStringLiteral("未写入：") : QStringLiteral("Did not land: ")),
            qPrintable(cell(dialog, 1, frmFleet::VerifyColumn)));
        QVERIFY(cell(dialog, 2, frmFleet::ResultColumn).startsWith(zh ? "失败" : "Failed"));
        // The bar stays where the connection broke off, in the first half, and does not jump to
        // the end.
        QVERIFY(progress(2) < 50);
        QCOMPARE(dialog.summary(), zh ? QStringLiteral("4 台电台中已写入 2 台。")
                                      : QStringLiteral("2 of 4 radios written."));
        // Once the write is over the buttons are released, so a new attempt can be made.
        QVERIFY(child<QPushButton>(dialog, "cmdWriteAll")->isEnabled());

        QVERIFY(test::saveScreenshot(test::windowPicture(&dialog),
                                     zh ? QStringLiteral("fleet-zh") : QStringLiteral("fleet-en")));
    }

    // At the size it opens with, the dialog shows every column, Verify too,
    // without a scroll bar, and fits a screen 1440 pixels wide. With
    // ZR_SCREENSHOT_DIR set (under Xvfb at 1440 x 900 with a window manager)
    // it is written there as fleet-dialog-en.png and fleet-dialog-zh.png.
    void everyColumnInView_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("English") << Language::English;
        QTest::newRow("Chinese") << Language::Chinese;
    }
    // Guards the opening size in both languages, since captions differ in width. The dialog is
    // deliberately not resized before it is measured.
    void everyColumnInView()
    {
        QFETCH(Language, lang);
        frmFleet dialog(writtenImage(), lang, QStringLiteral("/dev/ttyUSB0"));
        QList<RadioIdentity> list(3);
        for (int i = 0; i < 3; ++i)
            list[i].port = QStringLiteral("/dev/ttyUSB%1").arg(i);
        dialog.setRadios(list);
        QVERIFY(dialog.fill(IdentityField::DtmfId, "101", 1));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *table = dialog.table();
        // frameGeometry includes the window frame, which also has to fit on the screen.
        QVERIFY2(dialog.frameGeometry().width() <= 1440,
                 qPrintable(QString::number(dialog.frameGeometry().width())));
        // A scroll bar whose maximum is 0 has nothing to scroll, so the columns fit into the
        // viewport.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // Right edge of the Verify column in viewport coordinates: where the column starts plus
        // its width.
        const int verifyEnd = table->columnViewportPosition(frmFleet::VerifyColumn) +
                              table->columnWidth(frmFleet::VerifyColumn);
        QVERIFY(verifyEnd <= table->viewport()->width());
        QVERIFY(table->columnWidth(frmFleet::VerifyColumn) >= 150);
        // Lets pending events run, so that the window is painted before its picture is taken.
        QTest::qWait(100);
        QVERIFY(test::saveScreenshot(test::framedPicture(&dialog),
                                     lang == Language::Chinese
                                         ? QStringLiteral("fleet-dialog-zh")
                                         : QStringLiteral("fleet-dialog-en")));
    }

    // A port may be given as a bare number. It is turned into a device path for writing, while the
    // table keeps what was typed.
    void portNumberStandsForItsDevice()
    {
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        frmFleet dialog(writtenImage(), Language::English, QStringLiteral("7"));
        // Replaces the lookup from number to device. Any number but 7 leads to a path without a
        // radio, so a wrong number would make the write fail.
        dialog.deviceForNumber = [&](int number) {
            return number == 7 ? radio.path() : QStringLiteral("/dev/none");
        };
        QSignalSpy ended(&dialog, &frmFleet::writeFinished);
        QVERIFY(dialog.writeAll());
        QVERIFY(ended.wait(WriteTimeoutMs));
        QCOMPARE(dialog.fleetWrite()->radio(0).port, radio.path());
        QCOMPARE(dialog.fleetWrite()->state(0).stage, FleetRadioState::Done);
        QCOMPARE(cell(dialog, 0, frmFleet::PortColumn), QStringLiteral("7")); // as typed
    }

    // Closing during a write is carried out in two steps: the transfer is cancelled first, and the
    // window goes once the radio has stopped.
    void closingWhileWritingStopsEveryRadio()
    {
        // The low speed keeps the write going well past the 300 ms below; a fast radio might be
        // finished before the click on Close.
        RadioProcess radio(testRadioMemory(), {"--baud", "9600"});
        QVERIFY(radio.isRunning());
        frmFleet dialog(writtenImage(), Language::English, radio.path());
        dialog.show();
        QSignalSpy ended(&dialog, &frmFleet::writeFinished);
        QVERIFY(dialog.writeAll());
        QTest::qWait(300);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdClose"), Qt::LeftButton);
        QVERIFY(dialog.isVisible()); // not before the radio has stopped
        QVERIFY(ended.wait(WriteTimeoutMs));
        // Hiding may follow the signal only after another turn of the event loop, so the check is
        // repeated for a while.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.fleetWrite()->state(0).stage, FleetRadioState::Failed);
        // A cancelled radio ends in the Failed stage. Only the result of its write tells it apart
        // from one that broke off by itself.
        QCOMPARE(dialog.fleetWrite()->state(0).outcome.write.result, TransferOutcome::Cancelled);
    }
};

// The dialog is made of widgets, so this program needs a full QApplication, unlike tests that run
// without a window.
QTEST_MAIN(TestFrmFleet)
#include "tst_frmfleet.moc"
