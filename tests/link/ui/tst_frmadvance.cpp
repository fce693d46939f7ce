/*
 * Drives the frmAdvance dialog through its real controls and checks what reaches the MemoryImage,
 * the block from 0xFC0 to 0xFFF in particular. Layout, defaults and field editing are tested
 * without a radio; transfers run against a RadioProcess, whose memory is compared with the image.
 * Controls are found by object name, and the CmdAnalog buttons 0, 1 and 2 read from the radio,
 * write to it and store the fields in the image. Tests with transfers must hook the message boxes
 * before pressing a button, since the recorded texts tell how the transfer ended.
 */
#include "image/memoryimage.h"
#include "link/serialtrace.h"
#include "link/ui/frmAdvance.h"
#include "radioprocess.h"
#include "screenshots.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace zr;

// Lets a Language travel through QVariant, which the data column and QFETCH in fitsTheScreen need.
Q_DECLARE_METATYPE(Language)

class TestFrmAdvance : public QObject
{
    Q_OBJECT

    QStringList m_boxes;

    // A missing name ends the whole run through qFatal, so callers use the pointer without a null
    // check.
    template <class T> static T *child(QWidget &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    static QLineEdit *text1(QWidget &w, int i)
    {
        return child<QLineEdit>(w, QStringLiteral("Text1(%1)").arg(i));
    }
    static void press(QWidget &w, int i)
    {
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdAnalog(%1)").arg(i)),
                          Qt::LeftButton);
    }
    // Types into a number field as a user does: focus, keys, then leave it.
    static void type(QWidget &w, int field, const QString &keys)
    {
        // Pending events are handled before selectAll so that focus handling can't undo the
        // selection; the keys then replace the old text. The focus stays in this field, and the
        // range rule is applied when a later step takes it away. An empty keys string therefore
        // just moves the focus here.
        QLineEdit *e = text1(w, field);
        e->setFocus();
        QCoreApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, keys);
    }

    // The dialog's message boxes (those of its transfers), recorded in
    // m_boxes and answered with Cancel.
    void hookBoxes(frmAdvance &d)
    {
        // No real box opens, so a transfer can't stall waiting for a user. The lambda writes to
        // this test object, which outlives the dialogs made in its functions.
        d.setMessageBoxes([this](const MessageBoxRequest &box) {
            m_boxes.append(box.text);
            return QMessageBox::Cancel;
        });
    }

private slots:
    // Qt Test calls this before each test function and each data row, so comparisons with the full
    // list see the boxes of one run.
    void init() { m_boxes.clear(); }

    void fitsTheScreen_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("en") << Language::English;
        QTest::newRow("zh") << Language::Chinese;
    }
    void fitsTheScreen()
    {
        // On 1280 x 800 at 100 % and on 1920 x 1080 at 150 % (1280 x 720 in
        // the dialog's own pixels), with room for a title bar and a task bar,
        // the whole dialog and its buttons are on the screen; every control
        // lies inside it and has a name a screen reader says.
        QFETCH(Language, lang);
        MemoryImage image;
        frmAdvance d(image, lang, QStringLiteral("/dev/null"), false);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QSize size = d.size();
        qInfo("%d x %d", size.width(), size.height());
        // The height limit is 720 - 32 - 48 = 640 pixels, taken from the lower of the two screens;
        // the width leaves 40 of 1280 free.
        QVERIFY2(size.width() <= 1240 && size.height() <= 720 - 32 - 48,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        for (QWidget *w : d.findChildren<QWidget *>()) {
            if (!w->isVisibleTo(&d))
                continue;
            // Controls may sit inside nested containers, so their position is mapped to the dialog
            // before the rectangles are compared.
            const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
            QVERIFY2(d.rect().contains(r), qPrintable(w->objectName()));
            // Either an accessible name or a text property will do. QComboBox has no property
            // called text, so a combo box must have the accessible name.
            if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
                qobject_cast<QPushButton *>(w))
                QVERIFY2(!w->accessibleName().isEmpty() ||
                             !w->property("text").toString().isEmpty(),
                         qPrintable(w->objectName()));
        }
        QVERIFY(test::saveScreenshot(
            test::windowPicture(&d),
            QStringLiteral("calibration-dialog-%1").arg(lang == Language::Chinese ? "zh" : "en")));
    }

    void defaultImage()
    {
        MemoryImage image;
        frmAdvance d(image, Language::English, QString(), false);
        QCOMPARE(d.windowTitle(), QStringLiteral("Analog Set"));
        QCOMPARE(child<QComboBox>(d, "Cboinput(0)")->currentText(), QStringLiteral("16.0db"));
        QCOMPARE(child<QComboBox>(d, "Cboinput(1)")->currentText(), QStringLiteral("12.8db"));
        QCOMPARE(child<QComboBox>(d, "Cbooutput(0)")->currentText(), QStringLiteral("0db"));
        QCOMPARE(child<QComboBox>(d, "Cbooutput(1)")->currentText(), QStringLiteral("-6.4db"));
        QCOMPARE(child<QComboBox>(d, "Cbooutput(1)")->itemText(0), QStringLiteral("Mute"));
        QCOMPARE(child<QComboBox>(d, "Cbooutput(1)")->itemText(1), QStringLiteral("-19.2db"));
        QCOMPARE(child<QComboBox>(d, "Cboinput(1)")->itemText(7), QStringLiteral("22.4db"));
        QCOMPARE(text1(d, 2)->text(), QStringLiteral("11000"));
        QCOMPARE(text1(d, 6)->text(), QStringLiteral("16383"));
        QCOMPARE(text1(d, 7)->text(), QStringLiteral("1500"));
        for (int i = 9; i <= 14; ++i)
            QCOMPARE(text1(d, i)->text(), QStringLiteral("48"));
        for (int i = 15; i <= 20; ++i)
            QCOMPARE(text1(d, i)->text(), QStringLiteral("240"));
        QCOMPARE(child<QPushButton>(d, "CmdAnalog(0)")->text(), QStringLiteral("&Read"));
        // The spin boxes carry the range of their field: 127, 255 or 16383, the last being the
        // largest 14-bit number.
        QCOMPARE(child<QSpinBox>(d, "UpDown1(5)")->maximum(), 127);
        QCOMPARE(child<QSpinBox>(d, "UpDown1(20)")->maximum(), 255);
        QCOMPARE(child<QSpinBox>(d, "UpDown1(0)")->maximum(), 16383);
    }

    void readAsRules()
    {
        MemoryImage image;
        // 0x4000 is 16384, one above the field's maximum, and is shown as 16383. The selector byte
        // 9 set next is shown as entry 0.
        image.write(0xFD0, QByteArray::fromHex("4000"));
        image.setByte(0xFC0, 0x09);
        frmAdvance d(image, Language::English, QString(), false);
        QCOMPARE(text1(d, 0)->text(), QStringLiteral("16383"));
        QCOMPARE(child<QComboBox>(d, "Cboinput(0)")->currentIndex(), 0);
    }

    void closeStoresValues()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        frmAdvance d(image, Language::English, QString(), false);
        d.show();
        // Fields 5 and 8 share a byte. 101 is 2 * 50 + 1: the 50 goes to 0xFDA and the odd 1
        // becomes the top bit of 0xFDB, whose low bits hold the 5 of field 8, giving 0x80 + 5 =
        // 0x85.
        type(d, 5, "101");
        type(d, 8, "5");
        type(d, 1, "300");
        child<QComboBox>(d, "Cbooutput(3)")->setCurrentIndex(2);
        press(d, 2);
        QCOMPARE(image.byte(0xFDA), quint8(50));
        QCOMPARE(image.byte(0xFDB), quint8(0x85));
        // Two-byte values are stored high byte first: 300 is 0x012C.
        QCOMPARE(image.read(0xFD2, 2), QByteArray::fromHex("012C"));
        QCOMPARE(image.byte(0xFC7), quint8(2));
        // Nothing outside the fields changed.
        QCOMPARE(image.read(0xFEC, 20), before.mid(0xFEC, 20));
        QCOMPARE(image.read(0, 0xFC0), before.left(0xFC0));

        // A second dialog on the same image has to put the split value together again, which
        // proves that loading and storing agree.
        frmAdvance again(image, Language::English, QString(), false);
        QCOMPARE(text1(again, 5)->text(), QStringLiteral("101"));
        QCOMPARE(text1(again, 8)->text(), QStringLiteral("5"));
    }

    void fieldEditing()
    {
        MemoryImage image;
        frmAdvance d(image, Language::English, QString(), false);
        d.show();
        // The letter is dropped while typing, but the range isn't applied yet, so 99999 stays
        // visible until the field is left and becomes 255.
        type(d, 9, "99999x");
        QCOMPARE(text1(d, 9)->text(), QStringLiteral("99999"));
        type(d, 10, ""); // leaving field 9
        QCOMPARE(text1(d, 9)->text(), QStringLiteral("255"));
        text1(d, 9)->setFocus();
        // Stepping wraps at both ends: up from 255 gives 0, down from 0 gives 255. The new text is
        // also left selected, so typing would replace it.
        QTest::keyClick(text1(d, 9), Qt::Key_Up);
        QCOMPARE(text1(d, 9)->text(), QStringLiteral("0"));
        QTest::keyClick(text1(d, 9), Qt::Key_Down);
        QCOMPARE(text1(d, 9)->text(), QStringLiteral("255"));
        QCOMPARE(text1(d, 9)->selectedText(), QStringLiteral("255"));
        // Enter moves on to the next control.
        QTest::keyClick(text1(d, 9), Qt::Key_Return);
        QVERIFY(!text1(d, 9)->hasFocus());
        // Closing with the close box stores nothing.
        d.reject();
        // This is the byte of field 9. The field showed 255 when the dialog was rejected, yet the
        // image keeps its 48.
        QCOMPARE(image.byte(0xFE0), quint8(48));
    }

    void pastedTextMeetsTheDigitRule_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        // 1234 is 0x04D2 and is the one row that changes the value; 1500, or 0x05DC, is also what
        // the field starts with.
        QTest::newRow("digits") << "1234"
                                << "1234" << QByteArray::fromHex("04D2");
        QTest::newRow("decimal comma") << "1,500"
                                       << "1500" << QByteArray::fromHex("05DC");
        QTest::newRow("letters") << "abc"
                                 << "1500" << QByteArray::fromHex("05DC");
        // Too many digits for the field: the paste is refused as a whole and not cut down to a
        // number that fits.
        QTest::newRow("huge") << "99999999999999999999"
                              << "1500" << QByteArray::fromHex("05DC");
        // The sign isn't simply dropped, which would leave 5; the old value stays.
        QTest::newRow("negative") << "-5"
                                  << "1500" << QByteArray::fromHex("05DC");
    }

    void pastedTextMeetsTheDigitRule()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        MemoryImage image;
        frmAdvance d(image, Language::English, QString(), false);
        d.show();
        QGuiApplication::clipboard()->setText(pasted);
        QLineEdit *e = text1(d, 7); // tone transmit level, 1500 in a new image
        e->setFocus();
        QCoreApplication::processEvents();
        e->selectAll();
        // Ctrl+V as the desktop reports it: its text is the control character.
        QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        // sendEvent delivers at once, so the text can be checked on the next line, and it doesn't
        // take ownership of the event on the stack.
        QCoreApplication::sendEvent(e, &ctrlV);
        QCOMPARE(e->text(), shown);
        // The context menu's Paste takes the same way in.
        e->selectAll();
        // The selection made just before matters: without it the pasted text would be inserted
        // beside the first paste instead of replacing it.
        e->paste();
        QCOMPARE(e->text(), shown);
        press(d, 2);
        QCOMPARE(image.read(0xFDE, 2), stored);
    }

    void readAndWriteTheBlock()
    {
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        // Lies outside the block, so it shows that a read replaces the 64 bytes from 0xFC0 and
        // leaves other edits alone.
        image.setByte(0x200, 0x00); // an unsaved edit elsewhere
        frmAdvance d(image, Language::English, radio.path(), false);
        hookBoxes(d);
        d.show();
        press(d, 0);
        QCOMPARE(m_boxes, QStringList{"Reading completed!"});
        QCOMPARE(image.read(0xFC0, 64), own.mid(0xFC0));
        QCOMPARE(image.byte(0x200), quint8(0x00));
        // The cast keeps bytes above 127 positive where char is signed; 200 would otherwise be
        // compared as -56.
        QCOMPARE(text1(d, 20)->text(), QString::number(quint8(own.at(0xFEB))));

        type(d, 20, "17");
        // The typed 17 isn't stored with button 2 first, so writing has to take the fields into
        // the image before sending the block.
        press(d, 1);
        QCOMPARE(m_boxes.last(), QStringLiteral("Writing completed!"));
        // Stopping the radio hands back its memory as the write left it, which is then compared
        // with the image inside the block and with the starting content below it.
        const QByteArray after = radio.stop();
        QCOMPARE(after.mid(0xFC0, 64), image.read(0xFC0, 64));
        QCOMPARE(after.at(0xFEB), char(17));
        QCOMPARE(after.left(0xFC0), own.left(0xFC0));
    }

    // The trace choice is handed in: on, each transfer of the block leaves a
    // trace file in the trace folder; off, none.
    void traceFollowsTheChoice_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void traceFollowsTheChoice()
    {
        QFETCH(bool, trace);
        // Files left by an earlier row or run would spoil the exact count below.
        QDir(traceFolder()).removeRecursively();
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        MemoryImage image;
        frmAdvance d(image, Language::English, radio.path(), trace);
        hookBoxes(d);
        d.show();
        press(d, 0);
        QCOMPARE(m_boxes, QStringList{"Reading completed!"});
        const QStringList traces = QDir(traceFolder()).entryList({"trace-*.txt"}, QDir::Files);
        QCOMPARE(traces.size(), trace ? 1 : 0);
    }

    void failedReadKeepsTheImage()
    {
        // The fault is set for frame 2, so the transfer fails after it has begun.
        RadioProcess radio(testRadioMemory(), {"--fault", "short", "--at-frame", "2"});
        QVERIFY(radio.isRunning());
        MemoryImage image;
        // Besides changing a byte, this marks the image as modified, and the failed read must not
        // clear that mark.
        image.setByte(0x200, 0x00);
        const QByteArray before = image.bytes();
        frmAdvance d(image, Language::English, radio.path(), false);
        hookBoxes(d);
        d.show();
        press(d, 0);
        // Cancel is the recorded answer, so the question appears once and the read ends there
        // instead of being tried again.
        QCOMPARE(m_boxes, QStringList{"Check Connection. Retry or Cancel?"});
        // The whole image is compared, so a partly received block would be noticed too.
        QCOMPARE(image.bytes(), before);
        QVERIFY(image.isModified());
    }
};

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestFrmAdvance)
#include "tst_frmadvance.moc"
