/*
 * Drives the main window's commands that deal with the radio and checks what they leave in the
 * image, the radio and the settings. For a transfer, a RadioProcess serves a prepared memory at a
 * path, the window is pointed at that path and a command is dispatched; then the message texts and
 * the bytes on both sides are compared. Nothing waits for a user: message boxes are answered in
 * ask(), and dialogs other than the transfer window go to onDialog. The verify setting outlives a
 * window, so the tests that turn it on turn it off again at their end.
 */
#include "answeredwindow.h"
#include "app/ui/MDIForm1.h"
#include "image/memoryimage.h"
#include "radioprocess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

using namespace zr;

namespace {

// The main window with its questions answered: OK to every question, Cancel
// to Retry/Cancel.
class TestWindow : public AnsweredWindow
{
public:
    QStringList texts;
    QStringList dialogs;
    /// Runs on each modal dialog other than the transfer window instead of exec().
    std::function<int(QDialog &)> onDialog = [](QDialog &) { return int(QDialog::Rejected); };

protected:
    int execModal(QDialog &dialog) override
    {
        // The transfer window has to run for real, as the reading and writing happen while it is
        // up. It is also left out of `dialogs`, which therefore lists just the dialogs a test has
        // to answer.
        if (dialog.objectName() == QLatin1String("frmClone"))
            return MDIForm1::execModal(dialog);
        dialogs.append(dialog.objectName());
        return onDialog(dialog);
    }

    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) override
    {
        // Questions and notices land in one list in the order shown. A transfer started by miRead
        // or miWrite puts its question at index 0 and its outcome after it.
        texts.append(text);
        return buttons.testFlag(QMessageBox::Retry) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
};

} // namespace

class TestMainWindowRadio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("zr740uv-tests");
        // Complete reads are kept as backups: in the test location, not the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    void readReplacesTheImage()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        TestWindow w;
        w.state().setSerialDevicePath(radio.path());
        // Makes the image differ from its baseline, so that the unmodified state after the read
        // can be credited to the read.
        w.image().setByte(0x100, 0x00);
        QVERIFY(w.image().isModified());
        w.dispatch("miRead");
        QCOMPARE(w.texts, (QStringList{"Read data from radio\nDo you wish to continue?",
                                       "Reading completed!"}));
        QCOMPARE(w.image().bytes(), expectedAfterRead(radioMemory));
        // The data read becomes the new baseline as well; otherwise the image would count as
        // modified straight after a read.
        QVERIFY(!w.image().isModified());
        QCOMPARE(w.image().bandLimits().lower[0], 136);
        QCOMPARE(w.image().bandLimits().upper[0], 174);
    }

    void failedReadChangesNothing()
    {
        RadioProcess radio(testRadioMemory(), {"--fault", "dead", "--at-frame", "20"});
        QVERIFY(radio.isRunning());
        TestWindow w;
        w.state().setSerialDevicePath(radio.path());
        // 140 is not the 136 that a completed read ends with, so limits reset before the failure
        // would show up below.
        w.image().bandLimits().lower[0] = 140;
        w.image().setByte(0x100, 0x00);
        const QByteArray before = w.image().bytes();
        // Kept apart from the bytes: a baseline replaced by a failed read would leave the bytes
        // equal and still lose track of the user's change.
        const QByteArray baseline = w.image().baseline();
        w.dispatch("miRead");
        // The Cancel given to this box ends the transfer; the checks below look at the state after
        // that.
        QCOMPARE(w.texts.last(), QStringLiteral("Check Connection. Retry or Cancel?"));
        QCOMPARE(w.image().bytes(), before);
        QCOMPARE(w.image().baseline(), baseline);
        QVERIFY(w.image().isModified());
        QCOMPARE(w.image().bandLimits().lower[0], 140);
    }

    void writeSendsAllButCalibration()
    {
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own);
        QVERIFY(radio.isRunning());
        TestWindow w;
        w.state().setSerialDevicePath(radio.path());
        w.dispatch("miWrite");
        QCOMPARE(w.texts.last(), QStringLiteral("Writing completed!"));
        const QByteArray after = radio.stop();
        // The memory splits at 0xFC0. Offsets 0x000 to 0xFBF must now equal the image, and from
        // 0xFC0 on the radio must still have its own bytes, whatever the image holds there.
        QCOMPARE(after.left(0xFC0), w.image().bytes().left(0xFC0));
        QCOMPARE(after.mid(0xFC0), own.mid(0xFC0));
    }

    void verifyAfterWrite()
    {
        // Off at first: a plain Write is not read back.
        {
            // This window lives in a block of its own, so it is gone before the next one is made
            // and the setting can reach that one just through the store.
            TestWindow w;
            QVERIFY(!w.verifyAfterWriteOn());
            QVERIFY(!w.toolAction("miVerify")->isChecked());
            w.dispatch("miVerify");
            QVERIFY(w.toolAction("miVerify")->isChecked());
        }
        TestWindow w; // kept in the settings store
        QVERIFY(w.verifyAfterWriteOn());
        QVERIFY(w.toolAction("miVerify")->isChecked());
        {
            RadioProcess radio(testRadioMemory());
            QVERIFY(radio.isRunning());
            w.state().setSerialDevicePath(radio.path());
            w.dispatch("miWrite");
            // mid(1) drops the question asked before the write. What remains must be this one
            // notice, which takes the place of the plain "Writing completed!".
            QCOMPARE(w.texts.mid(1), QStringList{"Writing completed and verified: the radio holds "
                                                 "every block as written."});
        }
        {
            // The radio acknowledges block 10 but keeps its old bytes.
            RadioProcess radio(testRadioMemory(), {"--fault", "keep", "--at-frame", "12"});
            QVERIFY(radio.isRunning());
            w.state().setSerialDevicePath(radio.path());
            // The same window writes a second time. Without clearing, index 1 would still be the
            // success notice of the first write.
            w.texts.clear();
            w.dispatch("miWrite");
            QCOMPARE(w.texts.size(), 2);
            // A block is reported by the channels in it. Counting blocks from 0 with four channels
            // to each, block 10 follows 40 channels and so holds 41 to 44.
            QCOMPARE(w.texts[1], QStringLiteral("Verify failed: the radio did not keep what was "
                                                "written to Channel 41, Channel 42, Channel 43, "
                                                "Channel 44.\nThe radio now holds part of the new "
                                                "data and must be written again before it is "
                                                "used."));
        }
        w.dispatch("miVerify");
        QVERIFY(!w.verifyAfterWriteOn());
    }

    void fleetDialogFromTheProgramMenu()
    {
        TestWindow w;
        w.state().setSerialDevicePath("/dev/ttyUSB3");
        w.setVerifyAfterWriteOn(true);
        QString firstPort;
        bool verifies = false;
        // Copies the values into locals for checking later: QCOMPARE and QVERIFY leave by a plain
        // return, which a lambda returning int does not allow.
        w.onDialog = [&](QDialog &d) {
            auto *table = d.findChild<QTableWidget *>("gridRadios");
            firstPort = table->item(0, 0)->text();
            verifies = d.findChild<QCheckBox *>("chkVerify")->isChecked();
            return int(QDialog::Rejected);
        };
        w.dispatch("miFleet");
        QCOMPARE(w.dialogs, QStringList{"frmFleet"});
        // The port set in the main window is offered in the first row of the fleet table.
        QCOMPARE(firstPort, QStringLiteral("/dev/ttyUSB3"));
        QVERIFY(verifies);
        w.setVerifyAfterWriteOn(false);
    }

    void comPortDialog()
    {
        TestWindow w;
        QCOMPARE(w.state().SerialPortNumber(), 1);
        w.onDialog = [](QDialog &d) {
            // Shown without exec(), so the clicks reach visible buttons and the code carries on.
            // The result that CmdOk leaves is handed back as if exec() had returned it.
            d.show();
            QTest::mouseClick(d.findChild<QRadioButton *>("OptComPort(6)"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
            return d.result();
        };
        w.dispatch("miComPort");
        QCOMPARE(w.dialogs, QStringList{"frmComPort"});
        // The radio buttons are counted from 0 and the ports from 1, so OptComPort(6) is port 7.
        QCOMPARE(w.state().SerialPortNumber(), 7);
    }

    void calibrationBehindTheProgressBar()
    {
        TestWindow w;
        w.show();
        auto *bar = w.findChild<QProgressBar *>("PrgClone");
        QVERIFY(bar);
        const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Two of the three modifier keys are not enough. onDialog is still the default here, so a
        // dialog opened by mistake would be recorded and not block.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(w.dialogs.isEmpty());
        // A value stored by the dialog's Close marks the caption at once.
        w.onDialog = [](QDialog &d) {
            d.findChild<QLineEdit *>("Text1(20)")->setText("17");
            QTest::mouseClick(d.findChild<QPushButton *>("CmdAnalog(2)"), Qt::LeftButton);
            return d.result();
        };
        // Checked just before the click, so that the modified mark seen afterwards comes from the
        // dialog.
        QVERIFY(!w.isWindowModified());
        QTest::mouseClick(bar, Qt::LeftButton, all);
        QCOMPARE(w.dialogs, QStringList{"frmAdvance"});
        // The text is taken as a decimal number: "17" is stored as 17, which is 0x11 and not 0x17.
        QCOMPARE(w.image().byte(0xFEB), quint8(17));
        QVERIFY(w.isWindowModified());
    }

    void portThatCannotOpen()
    {
        TestWindow w;
        w.state().setSerialDevicePath("/nonexistent/ttyACM7");
        const QByteArray before = w.image().bytes();
        w.dispatch("miRead");
        // The question comes first, then the error. The error names the device path, and the check
        // stops at the colon because the reason after it depends on the system.
        QCOMPARE(w.texts.size(), 2);
        QVERIFY(w.texts[1].startsWith("/nonexistent/ttyACM7: "));
        QCOMPARE(w.image().bytes(), before);
    }
};

QTEST_MAIN(TestMainWindowRadio)
#include "tst_mainwindowradio.moc"
