// The standard buttons of the program's message boxes carry their mnemonics
// the same way in both languages ("取消(&C)" beside "是(&Y)"), also where the
// toolkit's own Chinese captions would leave some without one.

#include "app/ui/MDIForm1.h"
#include "link/ui/frmClone.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptFeatures.h"
#include "widgets/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zr;

namespace {

using Button = QMessageBox::StandardButton;

// Runs `trigger`, which shows a modal message box; records the captions of
// its standard buttons (in the order of `buttons`) and presses `press`.
QStringList shownCaptions(const std::function<void()> &trigger, QList<Button> buttons, Button press)
{
    // Showing a modal box blocks inside `trigger` until the box is closed, so the reading and
    // pressing are done by a timer that fires in the box's own event loop. If no box appears, the
    // list stays empty and the caller's comparison fails.
    QStringList captions;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // The lambda holds references to locals and to the parameters; that holds good because the
    // timer is a local too, and its connection ends with it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        // Only the first box is recorded and answered, even if the timer fires again while it
        // closes. `trigger` must therefore show just one box, as a second would wait for an
        // answer.
        seen = true;
        for (const Button b : buttons)
            captions << (box->button(b) ? box->button(b)->text() : QStringLiteral("<none>"));
        box->button(press)->click();
    });
    // The timer has to run before `trigger`, which does not return while the box is open.
    poll.start();
    trigger();
    poll.stop();
    return captions;
}

// The main window with the file dialogs answered, so the Open question is the
// only window it shows.
class Shell : public MDIForm1
{
protected:
    QString chooseOpenFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
};

} // namespace

// `captions` checks labelStandardButtons() alone, on a box that is never shown. The other tests
// make real windows open their boxes and answer them from a timer, so they also cover whether each
// caller labels its buttons.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void captions_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QMessageBox::StandardButtons>("buttons");
        QTest::addColumn<QStringList>("expected");
        const QMessageBox::StandardButtons ync =
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QTest::newRow("zh yes no cancel")
            << Language::Chinese << ync << QStringList{"是(&Y)", "否(&N)", "取消(&C)"};
        QTest::newRow("en yes no cancel")
            << Language::English << ync << QStringList{"&Yes", "&No", "&Cancel"};
        QTest::newRow("zh ok cancel")
            << Language::Chinese << (QMessageBox::Ok | QMessageBox::Cancel)
            << QStringList{"确定(&O)", "取消(&C)"};
        QTest::newRow("zh retry cancel")
            << Language::Chinese << (QMessageBox::Retry | QMessageBox::Cancel)
            << QStringList{"重试(&R)", "取消(&C)"};
        // A single button is an enumerator, not a flag set, and test data must have exactly the
        // column's type; `Ok | Cancel` already yields the flag set.
        QTest::newRow("en close") << Language::English
                                  << QMessageBox::StandardButtons(QMessageBox::Close)
                                  << QStringList{"&Close"};
    }
    void captions()
    {
        QFETCH(Language, lang);
        QFETCH(QMessageBox::StandardButtons, buttons);
        QFETCH(QStringList, expected);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("ZR740 UV"), QStringLiteral("?"),
                        buttons);
        labelStandardButtons(box, lang);
        QStringList shown;
        for (QAbstractButton *b : box.buttons())
            shown << b->text();
        // The box need not return its buttons in the order of the expected list, so both lists are
        // sorted and only the set of captions counts.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(shown, expected);
    }

    // The Open question of the main window after a switch to Chinese, with
    // the toolkit's Chinese translation loaded.
    void mainWindowQuestion()
    {
        Shell shell;
        shell.dispatch(QStringLiteral("miChinese"));
        // Checked first, so that a failed language switch is not mistaken for wrong captions.
        QCOMPARE(shell.state().LanguageCode(), Language::Chinese);
        // A marker that the last check reads back after the cancelled Open.
        shell.image().setByte(0xFBA, 0x12);
        const QStringList captions = shownCaptions(
            [&] { shell.dispatch(QStringLiteral("miOpen")); },
            {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel);
        QCOMPARE(captions, (QStringList{"是(&Y)", "否(&N)", "取消(&C)"}));
        QCOMPARE(shell.image().byte(0xFBA), quint8(0x12)); // Cancel ended the Open
    }

    void modelInformationConfirmation()
    {
        MemoryImage image;
        frmModelInfo dialog(image, Language::Chinese);
        dialog.show();
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("TxtFreq1(0)"));
        QVERIFY(box);
        box->setText(QStringLiteral("136"));
        // Taken after the text is entered, so the comparison at the end covers just what pressing
        // OK and then Cancel does to the image.
        const QByteArray before = image.bytes();
        const QStringList captions = shownCaptions(
            [&] { dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); },
            {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel);
        QCOMPARE(captions, (QStringList{"确定(&O)", "取消(&C)"}));
        QCOMPARE(image.bytes(), before);
    }

    void optionFeaturesWarning()
    {
        MemoryImage image;
        frmOptFeatures dialog(image, Language::Chinese, {});
        const QStringList captions =
            shownCaptions([&] { dialog.showWarning(nullptr, QStringLiteral("!")); },
                          {QMessageBox::Ok}, QMessageBox::Ok);
        QCOMPARE(captions, QStringList{"确定(&O)"});
    }

    // A box takes the focus on its default button and gives it back to the
    // control that had it.
    void focusGoesToTheBoxAndBack()
    {
        QWidget window;
        auto *first = new QLineEdit(&window);
        auto *second = new QLineEdit(&window);
        second->move(0, 40);
        window.show();
        // Keyboard focus belongs to the active window; without this wait, `second` might not have
        // the focus when the box opens.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The second field is used because the first could get the focus by default, which would
        // look like a correct return.
        second->setFocus();
        QWidget *focusInBox = nullptr;
        bool boxActive = false;
        QString focusText;
        int polls = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || focusInBox)
                return;
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->window() == box) {
                // Later this pointer is only tested for null, as the box may be gone by then; the
                // button's text is copied while the box is still open.
                focusInBox = focus;
                boxActive = QApplication::activeWindow() == box;
                if (auto *button = qobject_cast<QPushButton *>(focus))
                    focusText = button->text();
                // Return goes to whichever widget has the focus, so the answer Ok also shows that
                // the focused button reacts to the keyboard.
                QTest::keyClick(focus, Qt::Key_Return);
            } else if (++polls > 100) {
                box->button(QMessageBox::Cancel)->click(); // it never took the focus
            }
        });
        poll.start();
        const Button answer = showMessageBox(&window, QMessageBox::Information, "ZR740 UV", "Done",
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                                             Language::English);
        poll.stop();
        QCOMPARE(answer, QMessageBox::Ok);
        QVERIFY(focusInBox);
        QVERIFY(boxActive);
        QCOMPARE(focusText, QStringLiteral("&OK"));
        // The focus may return only after more window events have been handled, so this retries
        // for a while instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), second);
        Q_UNUSED(first);
    }

    void transferWindowMessage()
    {
        MemoryImage image;
        frmClone clone(image, TransferRequest::FullRead, Language::Chinese,
                       QStringLiteral("/nonexistent/zr740-port")); // no handler: the real box
        // Starts as the opposite of the expected result, so the check passes only if
        // TransferDatas() really returned false.
        bool opened = true;
        const QStringList captions = shownCaptions([&] { opened = clone.TransferDatas(); },
                                                   {QMessageBox::Ok}, QMessageBox::Ok);
        QVERIFY(!opened);
        QCOMPARE(captions, QStringList{"确定(&O)"});
    }
};

// Supplies a main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
