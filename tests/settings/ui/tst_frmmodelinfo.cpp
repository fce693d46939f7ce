/*
 * Tests the dialog with the four frequency limits, lower and upper for bands A and B, and the
 * image rebuild that changing them triggers. Model opens the dialog on an image and replaces its
 * message box with a recorder whose answer the test chooses. An entry is checked at its third
 * digit, when the box is left, or at the latest on OK. If the limits then differ from the image's,
 * the dialog asks, and a yes rebuilds the image and emits imageReset; equal limits close it
 * without a question.
 */
#include "settings/ui/frmModelInfo.h"

#include "settingsuitest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

struct Model
{
    explicit Model(MemoryImage &image, Language lang = Language::English) : dialog(image, lang)
    {
        for (int i = 0; i < 4; ++i) {
            // Boxes 0 to 3 are A lower, A upper, B lower and B upper, the same order as the
            // arguments of limits().
            box[i] = dialog.findChild<QLineEdit *>(QStringLiteral("TxtFreq1(%1)").arg(i));
            QVERIFY(box[i]);
        }
        ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        cancel = dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QVERIFY(ok && cancel);
        // A real message box would wait for a click and hang the test. The lambda reads answer
        // when the question comes, so a test can still change it after the Model is built.
        dialog.setMessageBoxes([this](const MessageBoxRequest &box) {
            questions << box.text + QLatin1Char('|') + box.title;
            return answer ? QMessageBox::Ok : QMessageBox::Cancel;
        });
        QVERIFY(showActive(&dialog));
    }
    // Gives box i the focus (its text all selected) and types `text`.
    void type(int i, const QString &text)
    {
        box[i]->setFocus();
        // The selection that follows the focus is made in the event loop, so it has to run before
        // the typing; otherwise the digits would not replace the old text.
        QCoreApplication::processEvents();
        QVERIFY(box[i]->hasSelectedText() || box[i]->text().isEmpty());
        typeText(text);
    }

    frmModelInfo dialog;
    QLineEdit *box[4] = {};
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QStringList questions;
    bool answer = true;
};

BandLimits limits(int aLo, int aHi, int bLo, int bHi)
{
    BandLimits l;
    l.lower[0] = aLo;
    l.upper[0] = aHi;
    l.lower[1] = bLo;
    l.upper[1] = bHi;
    return l;
}

} // namespace

class TestFrmModelInfo : public QObject
{
    Q_OBJECT

private slots:
    void opening()
    {
        MemoryImage image;
        // The assignment goes straight into the image's own limits and has to come before the
        // dialog is built, which fills its boxes from them.
        image.bandLimits() = limits(136, 174, 420, 450);
        Model m(image, Language::Chinese);
        QCOMPARE(m.box[0]->text(), QStringLiteral("136"));
        QCOMPARE(m.box[1]->text(), QStringLiteral("174"));
        QCOMPARE(m.box[2]->text(), QStringLiteral("420"));
        QCOMPARE(m.box[3]->text(), QStringLiteral("450"));
        QCOMPARE(m.dialog.windowTitle(), QStringLiteral("机型信息"));
    }

    void typedEntry_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // 100 lies below band A altogether and goes to the band's edge, 134. 200 in the next row
        // is above the upper limit of 170 and falls back to the 140 set in the image.
        QTest::newRow("A lower below edge") << 0 << "100"
                                            << "134";
        QTest::newRow("A lower above A upper") << 0 << "200"
                                               << "140";
        QTest::newRow("B upper above edge") << 3 << "500"
                                            << "480";
        QTest::newRow("A upper inside") << 1 << "166"
                                        << "166";
        QTest::newRow("fourth digit dropped") << 2 << "4109"
                                              << "410";
        QTest::newRow("letters dropped") << 2 << "4x1-5"
                                         << "415";
    }
    // Checked as soon as the third digit's key is released.
    void typedEntry()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        MemoryImage image;
        image.bandLimits() = limits(140, 170, 400, 480);
        Model m(image);
        m.type(box, typed);
        QCOMPARE(m.box[box]->text(), result);
        // Correcting the text must leave the focus in the box.
        QCOMPARE(focused(), m.box[box]);
    }

    void clearedAndLeft_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("result");
        // An empty lower box gets the band's edge, 134 or 400, but an empty upper box gets the
        // image's own limit back, 170 or 470. The lower limits set below, 140 and 410, differ from
        // the edges so that the two outcomes can be told apart.
        QTest::newRow("A lower") << 0 << "134";
        QTest::newRow("A upper") << 1 << "170";
        QTest::newRow("B lower") << 2 << "400";
        QTest::newRow("B upper") << 3 << "470";
    }
    void clearedAndLeft()
    {
        QFETCH(int, box);
        QFETCH(QString, result);
        MemoryImage image;
        image.bandLimits() = limits(140, 170, 410, 470);
        Model m(image);
        m.type(box, QString());
        // Typing an empty string only focuses the box and selects its text; Backspace then clears
        // it.
        press(Qt::Key_Backspace);
        QCOMPARE(m.box[box]->text(), QString());
        press(Qt::Key_Return); // Enter moves on like Tab
        QVERIFY(focused() != m.box[box]);
        QCOMPARE(m.box[box]->text(), result);
    }

    // OK pressed by its shortcut leaves the focus in the box; the short entry
    // is checked all the same before anything is stored.
    void shortcutOkChecksPendingEntry()
    {
        MemoryImage image;
        Model m(image);
        // Two digits do not trigger the check, so 17 is still pending when OK comes. It is below
        // the lower limit and falls back to the default 176, which leaves no change to ask about.
        m.type(1, QStringLiteral("17"));
        m.ok->click(); // as its shortcut does: the focus stays in the box
        QCOMPARE(m.box[1]->text(), QStringLiteral("176"));
        QVERIFY(m.questions.isEmpty());
        QCOMPARE(m.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.bandLimits(), BandLimits{});
    }

    void restoredValueAsksNothing()
    {
        MemoryImage image;
        // A rebuild would wipe this byte, so the comparison at the end shows that none took place.
        image.setByte(0x010, 0x42);
        const QByteArray before = image.bytes();
        Model m(image);
        m.type(0, QStringLiteral("150"));
        QCOMPARE(m.box[0]->text(), QStringLiteral("150"));
        // The limit passes through 150 and returns to 134. Only the values at the time of OK
        // count, so this is no change.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Backspace);
        typeText(QStringLiteral("134"));
        QTest::mouseClick(m.ok, Qt::LeftButton);
        QVERIFY(m.questions.isEmpty());
        QCOMPARE(m.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.bytes(), before);
        QCOMPARE(image.bandLimits(), BandLimits{});
    }

    void confirmedChangeResetsImage()
    {
        MemoryImage image;
        image.fill(0x000, 16, 0x12); // channel 1
        image.setByte(0xC20, 0x01);
        // 0xC46 has to survive the rebuild, while the channel bytes and 0xC20 must end up as in a
        // new image.
        image.setByte(0xC46, 0x77);
        Model m(image);
        QSignalSpy reset(&m.dialog, &frmModelInfo::imageReset);
        m.type(0, QStringLiteral("136"));
        m.type(1, QStringLiteral("174"));
        m.type(3, QStringLiteral("470"));
        QTest::mouseClick(m.ok, Qt::LeftButton);
        QCOMPARE(m.questions, QStringList{QStringLiteral("The Data will be changed!|warning")});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(m.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.bandLimits(), limits(136, 174, 400, 470));
        MemoryImage expected;
        expected.setByte(0xC46, 0x77);
        // The limits are set before buildDefaultImage(), because the build writes them into the
        // bytes at 0xC48.
        expected.bandLimits() = limits(136, 174, 400, 470);
        expected.buildDefaultImage();
        QCOMPARE(image.bytes(), expected.bytes());
        // Each limit takes two bytes of packed decimal digits with one decimal place: 136 is 13 60
        // and 470 is 47 00.
        QCOMPARE(image.read(0xC48, 8), QByteArray::fromHex("1360174040004700"));
        QCOMPARE(image.read(0xC00, 4), QByteArray::fromHex("15502500"));
        QCOMPARE(image.read(0x000, 16), QByteArray(16, char(0xFF)));
        // The rebuilt image counts as the new baseline, not as an edited one.
        QVERIFY(!image.isModified());
    }

    void confirmationCancelled()
    {
        MemoryImage image;
        image.setByte(0x020, 0x99);
        const QByteArray before = image.bytes();
        Model m(image);
        // Refusing the question still closes the dialog, but image and limits stay as they were
        // and no reset is announced.
        m.answer = false;
        QSignalSpy reset(&m.dialog, &frmModelInfo::imageReset);
        m.type(2, QStringLiteral("420"));
        QTest::mouseClick(m.ok, Qt::LeftButton);
        QCOMPARE(m.questions.size(), 1);
        QCOMPARE(reset.count(), 0);
        QVERIFY(m.dialog.isHidden());
        QCOMPARE(image.bytes(), before);
        QCOMPARE(image.bandLimits(), BandLimits{});
    }

    void cancelAndEscapeChangeNothing()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        {
            Model m(image);
            // 150 is a complete and valid change that OK would ask about, so the empty question
            // list is due to Cancel alone.
            m.type(0, QStringLiteral("150"));
            QTest::mouseClick(m.cancel, Qt::LeftButton);
            QCOMPARE(m.dialog.result(), int(QDialog::Rejected));
            QVERIFY(m.questions.isEmpty());
        }
        {
            Model m(image);
            m.type(3, QStringLiteral("450"));
            press(Qt::Key_Escape);
            QVERIFY(m.dialog.isHidden());
            QCOMPARE(m.dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(image.bytes(), before);
        QCOMPARE(image.bandLimits(), BandLimits{});
    }
};

QTEST_MAIN(TestFrmModelInfo)
#include "tst_frmmodelinfo.moc"
