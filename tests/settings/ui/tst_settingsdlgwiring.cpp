// The main window's commands that open the broadcast radio, model information
// and memory map dialogs and the option signal panel.

#include "answeredwindow.h"
#include "app/ui/MDIForm1.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptSignal.h"
#include "settings/ui/frmRadio.h"

#include "settingsuitest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zr;
using namespace zr::test;

namespace {

// The main window with its questions and modal windows answered by the test.
class Shell : public AnsweredWindow
{
public:
    // Called while the dialog is visible, to act as the user. Left empty, the dialog is shown and
    // hidden again with its result untouched.
    std::function<void(QDialog &)> onModal;
    QStringList modalNames;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

protected:
    int execModal(QDialog &dialog) override
    {
        modalNames << dialog.objectName();
        // show() does not wait as exec() would, so the test's clicks run in a straight line on a
        // visible dialog and result() then holds what its buttons left.
        dialog.show();
        if (onModal)
            onModal(dialog);
        // Needed for a dialog that refused its OK and is still open; for one that has closed
        // itself it changes nothing.
        dialog.hide();
        return dialog.result();
    }
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton) override
    {
        // One string per box, as icon number, title and text. The last two go in with a single
        // arg() call, so a percent sign in the title is not taken for a place marker.
        questions << QStringLiteral("%1|%2|%3").arg(int(icon)).arg(title, text);
        return answer;
    }
};

// Looks through the whole tree below the parent, and returns null if no child has both this type
// and this name. The names carry their index in brackets, as in "CboRadio(4)".
template <class T> T *child(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

} // namespace

class TestSettingsDialogWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Both scopes go to the temporary folder, so the windows neither read nor change the
        // settings of the machine the tests run on.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_settings.path());
    }

    void radioCommand()
    {
        Shell shell;
        shell.onModal = [](QDialog &dialog) {
            QVERIFY(qobject_cast<frmRadio *>(&dialog));
            auto *step = child<QComboBox>(dialog, "CboRadio(4)");
            // On a closed combo box the Up key picks the entry before the current one, as a user
            // would, so the dialog's own handlers run.
            QTest::keyClick(step, Qt::Key_Up);
            QTest::mouseClick(child<QPushButton>(dialog, "CmdOK"), Qt::LeftButton);
        };
        shell.dispatch(QStringLiteral("miRadio"));
        QCOMPARE(shell.modalNames, QStringList{QStringLiteral("frmRadio")});
        // Read after dispatch() has returned: the new choice has to reach the image by way of the
        // dialog's OK.
        QCOMPARE(int(shell.image().byte(0xC91)), 0x04);
    }

    void modelCommand_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("fileName");
        // The dialog's own OK is pressed in both rows; the rows differ in the answer to the
        // warning that follows. Declining keeps the file name the window started with.
        QTest::newRow("confirmed") << int(QMessageBox::Ok) << "Untitled";
        QTest::newRow("declined") << int(QMessageBox::Cancel) << "Untitled.tw";
    }
    void modelCommand()
    {
        QFETCH(int, answer);
        QFETCH(QString, fileName);
        Shell shell;
        shell.answer = QMessageBox::StandardButton(answer);
        // A byte that is not 0xFF, so that the clearing of the image can be seen. It is set before
        // the copy below, which therefore includes it.
        shell.image().setByte(0x000, 0x12);
        const QByteArray before = shell.image().bytes();
        shell.onModal = [](QDialog &dialog) {
            QVERIFY(qobject_cast<frmModelInfo *>(&dialog));
            QVERIFY(showActive(&dialog));
            auto *box = child<QLineEdit>(dialog, "TxtFreq1(0)");
            // typeText() is given no widget, so the box must have the focus before it is called.
            // That takes an active dialog and a turn of the event loop.
            box->setFocus();
            QCoreApplication::processEvents();
            typeText(QStringLiteral("140"));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        };
        shell.dispatch(QStringLiteral("miModel"));
        // Asked exactly once, whichever answer is given.
        QCOMPARE(shell.questions, QStringList{QStringLiteral("%1|warning|The Data will be changed!")
                                                  .arg(int(QMessageBox::Warning))});
        QCOMPARE(shell.CurrentFileName, fileName);
        if (answer == QMessageBox::Ok) {
            QCOMPARE(shell.image().bandLimits().lower[0], 140);
            // The 0x12 set above is gone: confirming the new limits also empties the channel data,
            // which is why the user is warned.
            QCOMPARE(int(shell.image().byte(0x000)), 0xFF);
            // windowTitle() returns the text with its "[*]" marker, which Qt replaces just for
            // display.
            QVERIFY(shell.windowTitle().startsWith(QStringLiteral("Untitled[*]")));
        } else {
            QCOMPARE(shell.image().bytes(), before);
        }
    }

    // A dialog the main window opens shows its message boxes through the
    // main window's handler: a refused OK of the option features dialog.
    void dialogWarningThroughMainWindow()
    {
        Shell shell;
        QVERIFY(showActive(&shell));
        const QByteArray before = shell.image().bytes();
        shell.onModal = [](QDialog &dialog) {
            QVERIFY(showActive(&dialog));
            QLineEdit *roger = child<QComboBox>(dialog, "cboRoger")->lineEdit();
            roger->setFocus();
            // Selects the old text so that the typing replaces it; 11 is the first number past the
            // allowed 1 to 10.
            QTest::keyClick(roger, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(roger, QStringLiteral("11"));
            QTest::mouseClick(child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
            QVERIFY(dialog.isVisible()); // refused, still open
        };
        shell.dispatch(QStringLiteral("miCommonSet"));
        QCOMPARE(shell.modalNames, QStringList{QStringLiteral("frmOptFeatures")});
        // The box reached this window's ask(), and the text names the field and its range.
        QCOMPARE(shell.questions,
                 QStringList{QStringLiteral("%1|ZR740 UV|Roger tone: choose a number from 1 to 10.")
                                 .arg(int(QMessageBox::Warning))});
        QCOMPARE(shell.image().bytes(), before);
    }

    void signalPanelCommand()
    {
        Shell shell;
        QVERIFY(showActive(&shell));
        // Set before the command, because the panel takes its values from the image when it opens.
        // 45 is shown as 550 and, further down, 0 as 100, which fits 100 plus 10 for each step.
        shell.image().setByte(0xFB6, 45);
        shell.dispatch(QStringLiteral("miSignal"));
        auto *panel = shell.findChild<frmOptSignal *>();
        QVERIFY(panel);
        auto *sub = qobject_cast<QMdiSubWindow *>(panel->parentWidget());
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(shell.mdiArea()->activeSubWindow(), sub);
        // Bit 0x08 of OpenWindows() stands for this panel. It is set on opening, cleared by
        // miCloseAll and set again on reopening.
        QCOMPARE(shell.state().OpenWindows() & 0x08, 0x08);
        QCOMPARE(child<QLineEdit>(*panel, "TxtOPSet(0)")->text(), QStringLiteral("550"));

        shell.dispatch(QStringLiteral("miCloseAll"));
        // Closing hides the subwindow and does not destroy it, so `sub` and `panel` stay valid for
        // the second half of the test.
        QVERIFY(sub->isHidden());
        QCOMPARE(int(shell.state().OpenWindows()), 0);
        QCOMPARE(int(shell.image().byte(0xFB7)), 10); // stored on closing

        // Changed while the panel is hidden: on reopening it must show 100 from the image and not
        // the 550 it had before.
        shell.image().setByte(0xFB6, 0);
        shell.dispatch(QStringLiteral("miChinese"));
        shell.dispatch(QStringLiteral("miSignal"));
        // Still one panel: the second command brings back the hidden one, now with its title in
        // the language chosen meanwhile.
        QCOMPARE(shell.findChildren<frmOptSignal *>().size(), 1);
        QVERIFY(sub->isVisible());
        QCOMPARE(shell.state().OpenWindows() & 0x08, 0x08);
        QCOMPARE(panel->windowTitle(), QStringLiteral("可选信令"));
        QCOMPARE(child<QLineEdit>(*panel, "TxtOPSet(0)")->text(), QStringLiteral("100"));
    }

    void memoryMapGesture_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        const int all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // The right button tells this gesture from the one for the calibration dialog, which uses
        // the left button with the same three keys.
        QTest::newRow("right, all three") << int(Qt::RightButton) << all << true;
        QTest::newRow("right, no Alt")
            << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
        QTest::newRow("right, none") << int(Qt::RightButton) << 0 << false;
    }
    void memoryMapGesture()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        Shell shell;
        QVERIFY(showActive(&shell));
        shell.onModal = [](QDialog &dialog) {
            QVERIFY(qobject_cast<frmMemoryMap *>(&dialog));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        };
        auto *bar = shell.findChild<QProgressBar *>(QStringLiteral("PrgClone"));
        QVERIFY(bar);
        QTest::mouseClick(bar, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        // One check serves all rows: where the gesture must not open the map, its name has to be
        // missing from the list.
        QCOMPARE(shell.modalNames.contains(QStringLiteral("frmMemoryMap")), opens);
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestSettingsDialogWiring)
#include "tst_settingsdlgwiring.moc"
