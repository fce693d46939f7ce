/*
 * Drives the MSK dialog with simulated keys, clicks and a paste, then compares the bytes it leaves
 * in a memory image. A test builds its own image, opens the dialog on it with open() and, where
 * storing matters, finishes with ok() or Cancel. The ID occupies 0xCC0 to 0xCC3, and nine call
 * list rows of four bytes each follow from 0xCC4. Text shorter than four characters is padded with
 * 0xFF.
 */
#include "image/memoryimage.h"
#include "signalling/ui/frmMSK.h"

#include "dialogtest.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

#include <memory>

using namespace zr;
using namespace zrtest;

class TestFrmMsk : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmMSK> open(MemoryImage &image, Language lang = Language::English)
    {
        // The dialog writes to the caller's image when OK is pressed, after this function has
        // returned, so the image must outlive the dialog. Callers declare the image first, which
        // makes it the last to be destroyed.
        auto dlg = std::make_unique<frmMSK>(image, lang);
        // A failed activation only warns, because QVERIFY leaves a function with a bare return and
        // this one has to return a pointer.
        if (!showActive(dlg.get()))
            qWarning("dialog did not become active");
        return dlg;
    }
    static void ok(QWidget *dlg) { click(child<QPushButton>(dlg, "Command1(0)")); }

private slots:
    void shows()
    {
        MemoryImage image;
        image.write(0xCC0, hex("31 32 41 42"));
        // 0xFF is filler even between characters: FF 41 FF 42 reads as "AB", and OK writes it back
        // as 41 42 FF FF although nobody edited the row.
        image.write(0xCC4, hex("FF 41 FF 42"));
        auto dlg = open(image);
        QCOMPARE(dlg->windowTitle(), QString("MSK"));
        QCOMPARE(child<QLineEdit>(dlg.get(), "TxtMSK(0)")->text(), QString("12AB"));
        auto *grid = child<QTableWidget>(dlg.get(), "GridMSK");
        QCOMPARE(grid->item(0, 1)->text(), QString("AB"));
        QCOMPARE(grid->item(8, 0)->text(), QString("9"));
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Num"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("CallList"));
        QVERIFY(!child<QLineEdit>(dlg.get(), "TxtMSK(1)")->isVisible());
        ok(dlg.get());
        QCOMPARE(image.read(0xCC0, 8), hex("31 32 41 42 41 42 FF FF"));
    }

    void typing()
    {
        MemoryImage image;
        // Zeros differ from the 0xFF filler, so a stray write of padding shows up. Rows that are
        // not edited must also come back as zeros.
        image.fill(0xCB0, 0x50, 0x00);
        image.write(0xCC0, hex("FF FF FF FF"));
        QByteArray expected = image.bytes();
        auto dlg = open(image);
        QLineEdit *id = child<QLineEdit>(dlg.get(), "TxtMSK(0)");
        typeInto(id, "7");
        auto *grid = child<QTableWidget>(dlg.get(), "GridMSK");
        auto *editor = child<QLineEdit>(dlg.get(), "TxtMSK(1)");
        focus(grid);
        grid->setCurrentCell(7, 1);
        // A character key pressed on the grid opens the editor and becomes its first character.
        QTest::keyClick(grid, Qt::Key_A);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QString("A"));
        // The b is raised to upper case and the z is dropped, so the A already there grows to
        // AB12, which reaches the limit of four.
        QTest::keyClicks(editor, "bz12");
        QCOMPARE(editor->text(), QString("AB12"));
        QTest::keyClicks(editor, "3"); // a fifth character is refused
        QCOMPARE(editor->text(), QString("AB12"));
        // Selects only the B. The f takes its place as F, so the length stays at four.
        editor->setSelection(1, 1);
        QTest::keyClicks(editor, "f"); // unless part of the text is selected
        QCOMPARE(editor->text(), QString("AF12"));
        // Return closes the editor, keeps its text and moves the grid one row down, from 7 to 8.
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->currentRow(), 8);
        QTest::keyClick(grid, Qt::Key_Return); // the last row stays
        QCOMPARE(grid->currentRow(), 8);
        QTest::keyClick(grid, Qt::Key_9);
        QTest::keyClicks(editor, "999");
        QTest::keyClick(editor, Qt::Key_Return);
        ok(dlg.get());
        expected.replace(0xCC0, 4, hex("37 FF FF FF"));
        // Row r starts at 0xCC4 + 4 * r, so row 7 is at 0xCE0 and row 8 at 0xCE4.
        expected.replace(0xCE0, 4, hex("41 46 31 32"));
        expected.replace(0xCE4, 4, hex("39 39 39 39"));
        // The whole image is compared, so a write anywhere but the three expected places fails as
        // well.
        QCOMPARE(differences(image.bytes(), expected), QStringList());
        QCOMPARE(int(image.byte(0xCE8)), 0x00); // beyond the call list
    }

    void clickAndEscape()
    {
        MemoryImage image;
        image.write(0xCC8, hex("43 44 FF FF"));
        auto dlg = open(image);
        auto *grid = child<QTableWidget>(dlg.get(), "GridMSK");
        auto *editor = child<QLineEdit>(dlg.get(), "TxtMSK(1)");
        const QRect cell = grid->visualItemRect(grid->item(1, 1));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the grid widget. The editor opens with its text selected, ready to be replaced by the
        // next key.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->selectedText(), QString("CD"));
        // The E replaces the selected CD, so Escape has a real change to discard. It must close
        // the editor alone and leave the dialog open.
        QTest::keyClicks(editor, "E");
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QVERIFY(grid->hasFocus());
        QVERIFY(dlg->isVisible());
        QCOMPARE(grid->item(1, 1)->text(), QString("CD"));
        // Enter in the ID field moves the grid's current cell; Esc there does nothing.
        QLineEdit *id = child<QLineEdit>(dlg.get(), "TxtMSK(0)");
        typeInto(id, "5");
        QTest::keyClick(id, Qt::Key_Escape);
        QCOMPARE(id->text(), QString("5"));
        QVERIFY(dlg->isVisible());
        // The earlier click left row 1 current, so Enter moves to row 2.
        QTest::keyClick(id, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 2);
        // Leaving the editor stores its text.
        QTest::keyClick(grid, Qt::Key_1);
        focus(id);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->item(2, 1)->text(), QString("1"));
        ok(dlg.get());
        // In order: the ID 5, row 0 still filler, row 1 with the CD that Escape preserved, and row
        // 2 with the 1 stored on loss of focus.
        QCOMPARE(image.read(0xCC0, 16), hex("35 FF FF FF FF FF FF FF 43 44 FF FF 31 FF FF FF"));
    }

    void pasteIsFiltered()
    {
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *id = child<QLineEdit>(dlg.get(), "TxtMSK(0)");
        // Seven characters, of which four are acceptable. Filtering has to come before the length
        // limit: cutting to four first would leave only A9.
        QApplication::clipboard()->setText(QString::fromUtf8("a中z9-f7"));
        focus(id);
        QTest::keyClick(id, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(id->text(), QString("A9F7"));
        ok(dlg.get());
        QCOMPARE(image.read(0xCC0, 4), hex("41 39 46 37"));
    }

    // Whatever a key types is filtered: AltGr reported as Ctrl+Alt,
    // formatting characters, characters outside the basic plane.
    void everyTypedCharacterIsFiltered()
    {
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *id = child<QLineEdit>(dlg.get(), "TxtMSK(0)");
        focus(id);
        const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
        // sendKeyEvent() takes the key code and the typed text separately, so the text can be one
        // the key would not normally give. The @ is dropped and the b below is accepted, both with
        // Ctrl+Alt held, so the text decides and not the modifiers.
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_Q, QStringLiteral("@"), altGr);
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_E, QString(QChar(0x20AC)), altGr);
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_B, QStringLiteral("b"), altGr);
        // A joiner typed with Ctrl+Shift, a character outside the basic plane.
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_2, QString(QChar(0x200C)),
                            Qt::ControlModifier | Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_unknown, QString::fromUtf8("😀"),
                            Qt::NoModifier);
        QCOMPARE(id->text(), QString("B"));
        ok(dlg.get());
        QCOMPARE(image.read(0xCC0, 4), hex("42 FF FF FF"));
    }

    void cancelWritesNothing()
    {
        MemoryImage image;
        image.write(0xCC0, hex("FF 41 FF 42"));
        // OK would have stored 31 32 33 34 at 0xCC0; after Cancel even the filler between the old
        // characters must be unchanged.
        const QByteArray before = image.bytes();
        auto dlg = open(image);
        typeInto(child<QLineEdit>(dlg.get(), "TxtMSK(0)"), "1234");
        click(child<QPushButton>(dlg.get(), "Command1(1)"));
        QCOMPARE(image.bytes(), before);
    }

    void chinese()
    {
        MemoryImage image;
        auto dlg = open(image, Language::Chinese);
        QCOMPARE(child<QTableWidget>(dlg.get(), "GridMSK")->horizontalHeaderItem(0)->text(),
                 QString("编号"));
        QCOMPARE(child<QLabel>(dlg.get(), "lblMSK")->text(), QString("ID 码"));
        // QFontInfo describes the font actually matched, not the one requested, so this needs an
        // installed font with CJK in its family name.
        QVERIFY(QFontInfo(child<QLabel>(dlg.get(), "lblMSK")->font()).family().contains("CJK"));
    }
};

QTEST_MAIN(TestFrmMsk)
#include "tst_frmmsk.moc"
