/*
 * Drives the DTMF dialog through its widgets and checks the shown values against the bytes in a
 * memory image, from 0xD00 to the end of the autodial blocks. A test sets up the bytes, opens the
 * dialog, which turns them into texts and list entries, edits, and lets OK write the result back.
 * OK also rewrites values nobody touched, so several tests open an image with unusual bytes and
 * check which are kept and which are replaced. The codes share one packing: a nibble per key, with
 * * as E and # as F, and a separate length byte, since F is the filler too.
 */
#include "image/memoryimage.h"
#include "signalling/ui/frmDTMF.h"

#include "dialogtest.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

using namespace zr;
using namespace zrtest;

class TestFrmDtmf : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmDTMF> open(MemoryImage &image, Language lang = Language::English)
    {
        // The dialog writes to this image on OK, so the image has to stay alive as long as the
        // returned dialog.
        auto dlg = std::make_unique<frmDTMF>(image, lang);
        if (!showActive(dlg.get()))
            qWarning("dialog did not become active");
        return dlg;
    }
    static QLineEdit *edit(QWidget *dlg, const QString &name)
    {
        return child<QLineEdit>(dlg, name);
    }
    // Where the lists are stored, as the selectors rows show: 0 at 0xD05, 1 to 5 at 0xD30 to
    // 0xD34, and 6 at 0xD07.
    static QComboBox *list(QWidget *dlg, int i)
    {
        return child<QComboBox>(dlg, QStringLiteral("cboDT(%1)").arg(i));
    }
    static void ok(QWidget *dlg) { click(child<QPushButton>(dlg, "Command1(0)")); }
    // The first key goes to the grid and opens the editor, which has the focus
    // for the others.
    static void typeOnGrid(QWidget *grid, QWidget *editor, const QString &keys)
    {
        QTest::keyClicks(grid, keys.left(1));
        QTest::keyClicks(editor, keys.mid(1));
    }

private slots:
    void newImageShows()
    {
        MemoryImage image;
        auto dlg = open(image);
        QCOMPARE(dlg->windowTitle(), QString("DTMF"));
        QCOMPARE(edit(dlg.get(), "TxtDT(0)")->text(), QString("50"));
        QCOMPARE(edit(dlg.get(), "TxtDT(1)")->text(), QString("50"));
        QCOMPARE(edit(dlg.get(), "TxtDT(2)")->text(), QString("50"));
        // This time and the next one count in steps of 50 ms, the first three in steps of 10: byte
        // 2 shows as 100 here, while byte 5 shows as 50 above.
        QCOMPARE(edit(dlg.get(), "TxtDT(3)")->text(), QString("100"));
        QCOMPARE(edit(dlg.get(), "TxtDT(4)")->text(), QString("100"));
        // The fifth time has a widget that is filled but not visible; hiddenFieldsCarried checks
        // that its byte survives OK.
        QVERIFY(!edit(dlg.get(), "TxtDT(4)")->isVisible());
        QCOMPARE(list(dlg.get(), 4)->currentText(), QString("10"));
        QCOMPARE(list(dlg.get(), 3)->currentText(), QString("Off"));
        QCOMPARE(list(dlg.get(), 5)->currentText(), QString("Off"));
        QCOMPARE(list(dlg.get(), 2)->currentText(), QString("#"));
        QCOMPARE(edit(dlg.get(), "txtDT2(0)")->text(), QString("123"));
        QCOMPARE(edit(dlg.get(), "txtDT2(1)")->text(), QString());
        // Entry 0 is "D Code" and entries 1 to 16 are seconds, so the list index equals the stored
        // byte.
        QCOMPARE(list(dlg.get(), 0)->count(), 17);
        QCOMPARE(list(dlg.get(), 0)->itemText(16), QString("16s"));
        auto *grid = child<QTableWidget>(dlg.get(), "GridDTMF");
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Num"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Autodial List"));
        QCOMPARE(grid->item(8, 0)->text(), QString("9"));
        QVERIFY(!child<QLineEdit>(dlg.get(), "TxtDTMF")->isVisible());
    }

    void okOnNewImage()
    {
        MemoryImage image;
        // The expectation starts as a copy of the new image and gets only the changes OK makes to
        // an untouched dialog. Replacements have equal length, so the addresses stay valid.
        QByteArray expected = image.bytes();
        expected.replace(0xD39, 1, hex("0F"));     // ID code 123: fifth byte 0x0F
        for (int a : {0xD40, 0xD4A, 0xD50, 0xD5A}) // empty stun codes
            expected.replace(a, 5, hex("FF FF FF FF 0F"));
        // Lengths of the stun codes. 0xD48 belongs to the code at 0xD40 and 0xD49 to the one at
        // 0xD4A; the second pair follows the same pattern.
        for (int a : {0xD48, 0xD49, 0xD58, 0xD59})
            expected[a] = 0;
        for (int k = 0; k < 9; ++k) {
            // An autodial entry occupies 16 bytes: the keys in the first five and the length at
            // offset 8. The last entry therefore starts at 0xDE0.
            expected.replace(0xD60 + 16 * k, 5, hex("FF FF FF FF 0F"));
            expected[0xD68 + 16 * k] = 0;
        }
        expected[0xD31] = 15; // intermediate code read as "#"
        auto dlg = open(image);
        ok(dlg.get());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(differences(image.bytes(), expected), QStringList());
        // In order: five times, the D key, a byte that OK leaves as it was, and the autodial
        // group.
        QCOMPARE(image.read(0xD00, 8), hex("05 05 05 02 02 00 FF 00"));
        // Signalling, intermediate code, group, reset and alert, then the ID 123 as 12 3F FF FF
        // 0F. Its length 3 comes last, at 0xD3D.
        QCOMPARE(image.read(0xD30, 14), hex("00 0F FF 0A FF 12 3F FF FF 0F FF FF FF 03"));
    }

    void cancelAndEscapeWriteNothing()
    {
        MemoryImage image;
        // OK would turn this group byte into 0xFF, as the selectors rows show. A dialog that wrote
        // its values when closed in another way would therefore change the image.
        image.setByte(0xD32, 0x05);
        image.setByte(0xD48, 0x20);
        const QByteArray before = image.bytes();
        {
            auto dlg = open(image);
            typeInto(edit(dlg.get(), "txtDT2(1)"), "1234");
            click(child<QPushButton>(dlg.get(), "Command1(1)"));
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
        }
        {
            auto dlg = open(image);
            // On a list, Esc closes the dialog at once. In a text field it only restores the text,
            // see timeEscapeAndLeave.
            focus(list(dlg.get(), 3));
            QTest::keyClick(list(dlg.get(), 3), Qt::Key_Escape);
            QVERIFY(!dlg->isVisible());
        }
        QCOMPARE(image.bytes(), before);
    }

    void codes_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lengthAddress");
        // With * as E and # as F, 12*# packs to 12 EF. The unused keys up to the eighth are F, and
        // the fifth byte is 0F.
        QTest::newRow("ID 12*#") << 0 << "12*#"
                                 << "12*#" << 0xD35 << hex("12 EF FF FF 0F") << 0xD3D;
        QTest::newRow("Tx 12345678") << 1 << "12345678"
                                     << "12345678" << 0xD40 << hex("12 34 56 78 0F") << 0xD48;
        // A code of this kind holds eight keys, four full bytes; the fifth byte stays 0F.
        QTest::newRow("ninth key refused") << 2 << "123456789"
                                           << "12345678" << 0xD4A << hex("12 34 56 78 0F") << 0xD49;
        // The x and the e are refused and the rest become capitals. Letters stop at D because
        // nibble E already stands for *.
        QTest::newRow("lower case, bad keys") << 3 << "abxcd*e"
                                              << "ABCD*" << 0xD50 << hex("AB CD EF FF 0F") << 0xD58;
        QTest::newRow("123") << 4 << "123"
                             << "123" << 0xD5A << hex("12 3F FF FF 0F") << 0xD59;
    }
    void codes()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, address);
        QFETCH(QByteArray, bytes);
        QFETCH(int, lengthAddress);
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *e = edit(dlg.get(), QStringLiteral("txtDT2(%1)").arg(field));
        typeInto(e, typed);
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), shown);
        QVERIFY(!e->hasFocus());
        ok(dlg.get());
        QCOMPARE(image.read(address, 5), bytes);
        // The length byte counts the keys kept, not the keys typed.
        QCOMPARE(int(image.byte(lengthAddress)), int(shown.size()));
    }

    void shortCodeReverts()
    {
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *id = edit(dlg.get(), "txtDT2(0)");
        // Three keys are the minimum. Leaving the field with two brings back the former code, just
        // as Return does further down.
        typeInto(id, "12");
        focus(edit(dlg.get(), "txtDT2(1)"));
        QCOMPARE(id->text(), QString("123"));
        // Here Esc restores the text, so the single key never has to pass the length check.
        typeInto(id, "4");
        QTest::keyClick(id, Qt::Key_Escape);
        QCOMPARE(id->text(), QString("123"));
        QLineEdit *tx = edit(dlg.get(), "txtDT2(1)");
        typeInto(tx, "9");
        QTest::keyClick(tx, Qt::Key_Return);
        QCOMPARE(tx->text(), QString()); // the empty code stays empty
        ok(dlg.get());
        QCOMPARE(image.read(0xD35, 5), hex("12 3F FF FF 0F"));
        QCOMPARE(int(image.byte(0xD48)), 0);
    }

    void stunKeysShown_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("lengthAddress");
        QTest::newRow("ID") << 0 << 0xD35 << 0xD3D;
        QTest::newRow("Tx") << 1 << 0xD40 << 0xD48;
        QTest::newRow("cancel Tx") << 2 << 0xD4A << 0xD49;
        QTest::newRow("Rx/Tx") << 3 << 0xD50 << 0xD58;
        QTest::newRow("cancel Rx/Tx") << 4 << 0xD5A << 0xD59;
    }
    void stunKeysShown()
    {
        QFETCH(int, field);
        QFETCH(int, address);
        QFETCH(int, lengthAddress);
        MemoryImage image;
        // The nibbles E 1 F 2 D E 0 F read as *1#2D*0#. The fifth byte lies outside the eight
        // keys, so its FF does not show, and OK rewrites it as 0F.
        image.write(address, hex("E1 F2 DE 0F FF"));
        image.setByte(lengthAddress, 8);
        auto dlg = open(image);
        QCOMPARE(edit(dlg.get(), QStringLiteral("txtDT2(%1)").arg(field))->text(),
                 QString("*1#2D*0#"));
        ok(dlg.get());
        QCOMPARE(image.read(address, 5), hex("E1 F2 DE 0F 0F"));
    }

    void invalidLengthStoredEmpty()
    {
        MemoryImage image;
        image.write(0xD40, hex("12 34 56 78 90"));
        // A length of 2 is below the minimum of three, so the code counts as empty although its
        // bytes hold digits.
        image.setByte(0xD48, 2);
        // Autodial entries have no minimum, but 17 is out of range and also gives an empty entry.
        // A length slightly too large is treated differently, see longStoredAutodial.
        image.setByte(0xD68, 17);
        image.write(0xD60, hex("12 34 56 78 90"));
        auto dlg = open(image);
        QCOMPARE(edit(dlg.get(), "txtDT2(1)")->text(), QString());
        QCOMPARE(child<QTableWidget>(dlg.get(), "GridDTMF")->item(0, 1)->text(), QString());
        // OK writes the empty form over the old digits, so filler and length 0 agree again.
        ok(dlg.get());
        QCOMPARE(image.read(0xD40, 5), hex("FF FF FF FF 0F"));
        QCOMPARE(int(image.byte(0xD48)), 0);
        QCOMPARE(image.read(0xD60, 5), hex("FF FF FF FF 0F"));
        QCOMPARE(int(image.byte(0xD68)), 0);
    }

    void selectors_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("restored");
        // The rows give a stored byte, the text it shows, and the byte after an untouched OK. The
        // last two tell whether the value was known or replaced by the list's default.
        QTest::newRow("group C") << 0xD32 << 0x0C << 3 << "C" << 0x0C;
        QTest::newRow("group 0x05") << 0xD32 << 0x05 << 3 << "Off" << 0xFF;
        QTest::newRow("reset 15") << 0xD33 << 15 << 4 << "15" << 15;
        // A reset of 0 shows as "Off" but is written back as 0xFF, the one value used for off
        // here.
        QTest::newRow("reset 0") << 0xD33 << 0 << 4 << "Off" << 0xFF;
        QTest::newRow("alert 2") << 0xD34 << 2 << 5 << "Transpond-Alert" << 2;
        QTest::newRow("alert 9") << 0xD34 << 9 << 5 << "Off" << 0xFF;
        QTest::newRow("D key 16") << 0xD05 << 16 << 0 << "16s" << 16;
        // An unknown byte falls back to a default that depends on the list: "D Code" here, "Off"
        // for group and alert, "#" for the intermediate code and "1" for the autodial group.
        QTest::newRow("D key 0x20") << 0xD05 << 0x20 << 0 << "D Code" << 0;
        QTest::newRow("signalling 1") << 0xD30 << 1 << 1 << "Selective Call" << 1;
        QTest::newRow("intermediate E") << 0xD31 << 0x0E << 2 << "*" << 0x0E;
        QTest::newRow("intermediate 0x40") << 0xD31 << 0x40 << 2 << "#" << 0x0F;
        // The byte counts from 0 and the text from 1, so 8 is the last of the nine entries and 9
        // is already out of range.
        QTest::newRow("autodial group 8") << 0xD07 << 8 << 6 << "9" << 8;
        QTest::newRow("autodial group 9") << 0xD07 << 9 << 6 << "1" << 0;
    }
    void selectors()
    {
        QFETCH(int, address);
        QFETCH(int, stored);
        QFETCH(int, listIndex);
        QFETCH(QString, shown);
        QFETCH(int, restored);
        MemoryImage image;
        // The byte has to be in place before the dialog is opened, since the list entry is chosen
        // from it.
        image.setByte(address, quint8(stored));
        auto dlg = open(image);
        QCOMPARE(list(dlg.get(), listIndex)->currentText(), shown);
        ok(dlg.get());
        QCOMPARE(int(image.byte(address)), restored);
    }

    void chooseGroupCode()
    {
        MemoryImage image;
        auto dlg = open(image);
        QComboBox *group = list(dlg.get(), 3);
        focus(group);
        // From "Off" the first step reaches A and the second B, stored as its hex digit, 0x0B.
        QTest::keyClick(group, Qt::Key_Down);
        QTest::keyClick(group, Qt::Key_Down);
        QCOMPARE(group->currentText(), QString("B"));
        // Return on a list only gives up the focus; it must not press OK or close the dialog.
        QTest::keyClick(group, Qt::Key_Return);
        QVERIFY(!group->hasFocus());
        QVERIFY(dlg->isVisible());
        ok(dlg.get());
        QCOMPARE(int(image.byte(0xD32)), 0x0B);
    }

    void times_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // The delay runs from 100 to 1000 in steps of 50 and is rounded down: 275 becomes 250,
        // byte 5. Values outside are moved to the nearer limit.
        QTest::newRow("delay 1500") << 3 << "1500"
                                    << "1000" << 20;
        QTest::newRow("delay 99") << 3 << "99"
                                  << "100" << 2;
        QTest::newRow("delay 275") << 3 << "275"
                                   << "250" << 5;
        // The digit time runs from 50 to 200 in steps of 10, also rounded down: 73 becomes 70,
        // byte 7.
        QTest::newRow("digit 30") << 0 << "30"
                                  << "50" << 5;
        QTest::newRow("digit 73") << 0 << "73"
                                  << "70" << 7;
        QTest::newRow("digit 999") << 0 << "999"
                                   << "200" << 20;
        QTest::newRow("digit 2000 cut at 3") << 0 << "2000"
                                             << "200" << 20;
        QTest::newRow("letters refused") << 1 << "1x2y0"
                                         << "120" << 12;
        // An empty field does not revert; it takes the lowest value, 50.
        QTest::newRow("empty") << 2 << ""
                               << "50" << 5;
    }
    void times()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *e = edit(dlg.get(), QStringLiteral("TxtDT(%1)").arg(field));
        typeInto(e, typed);
        // With no keys to type, the old text would still be there, so Backspace is needed to empty
        // the field.
        if (typed.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), shown);
        QVERIFY(!e->hasFocus());
        ok(dlg.get());
        // The times are consecutive bytes, so the field index is also the offset from 0xD00.
        QCOMPARE(int(image.byte(0xD00 + field)), stored);
    }

    void timeEscapeAndLeave()
    {
        MemoryImage image;
        auto dlg = open(image);
        QLineEdit *e = edit(dlg.get(), "TxtDT(1)");
        typeInto(e, "190");
        // Esc drops the 190 before it is applied and leaves the dialog open. The 187 typed next is
        // applied by the focus change alone and rounds down to 180, byte 18.
        QTest::keyClick(e, Qt::Key_Escape);
        QCOMPARE(e->text(), QString("50"));
        QVERIFY(dlg->isVisible());
        e->selectAll();
        QTest::keyClicks(e, "187");
        focus(edit(dlg.get(), "TxtDT(2)")); // leaving applies too
        QCOMPARE(e->text(), QString("180"));
        ok(dlg.get());
        QCOMPARE(int(image.byte(0xD01)), 18);
    }

    void spinner()
    {
        MemoryImage image;
        // 19 steps of 50 ms are 950, one step below the top, so the first click reaches the limit
        // and the second one tests it.
        image.setByte(0xD03, 19);
        auto dlg = open(image);
        auto *spin = child<QWidget>(dlg.get(), "UDDtmf(3)");
        auto arrows = spin->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 2);
        // The two buttons are told apart by their arrow, so the order in which they were created
        // does not matter.
        QToolButton *up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
        QToolButton *down = up == arrows[0] ? arrows[1] : arrows[0];
        click(up);
        QCOMPARE(edit(dlg.get(), "TxtDT(3)")->text(), QString("1000"));
        click(up); // stays at the top
        QCOMPARE(edit(dlg.get(), "TxtDT(3)")->text(), QString("1000"));
        // Two steps down from 1000 give 900, byte 18. Had the second click up gone past the limit,
        // the result would be higher.
        click(down);
        click(down);
        QCOMPARE(edit(dlg.get(), "TxtDT(3)")->text(), QString("900"));
        ok(dlg.get());
        QCOMPARE(int(image.byte(0xD03)), 18);
    }

    void hiddenFieldsCarried()
    {
        MemoryImage image;
        // The values lie inside the limits and fall on whole steps, so OK has no reason to change
        // them. The seventh byte, AB, matches nothing checked on the form and must come back as it
        // was.
        image.write(0xD00, hex("14 0A 07 11 13 0C AB 05"));
        image.setByte(0xD30, 1);
        image.setByte(0xD31, 3);
        auto dlg = open(image);
        // 0x13 is 19, and 19 steps of 50 ms are 950.
        QCOMPARE(edit(dlg.get(), "TxtDT(4)")->text(), QString("950"));
        ok(dlg.get());
        QCOMPARE(image.read(0xD00, 8), hex("14 0A 07 11 13 0C AB 05"));
        QCOMPARE(image.read(0xD30, 2), hex("01 03"));
    }

    void autodialByClickAndTyping()
    {
        MemoryImage image;
        auto dlg = open(image);
        auto *tabs = child<QTabWidget>(dlg.get(), "SSTab1");
        tabs->setCurrentIndex(1);
        auto *grid = child<QTableWidget>(dlg.get(), "GridDTMF");
        auto *editor = child<QLineEdit>(dlg.get(), "TxtDTMF");
        focus(grid);
        // Column 1 holds the codes, column 0 just the row number, so the keys have to go to a cell
        // in column 1.
        grid->setCurrentCell(0, 1);
        // Typing on a cell opens the editor with that key.
        QTest::keyClick(grid, Qt::Key_5);
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), QString("5"));
        // The a becomes a capital and the x is refused, which leaves 55A*#.
        QTest::keyClicks(editor, "5a*#x");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->item(0, 1)->text(), QString("55A*#"));
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(grid->hasFocus());
        // Two keys stay: the list has no minimum length.
        typeOnGrid(grid, editor, "12");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->item(1, 1)->text(), QString("12"));
        // A click opens the editor with the cell's text selected; Esc restores.
        const QRect cell = grid->visualItemRect(grid->item(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(editor->isVisible());
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(editor->selectedText(), QString("55A*#"));
        QTest::keyClicks(editor, "9");
        QCOMPARE(editor->text(), QString("9"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), QString("55A*#"));
        QVERIFY(dlg->isVisible());
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter on the grid moves down as well.
        QCOMPARE(grid->currentRow(), 1);
        // Here Enter on the grid just moves on; the editor is opened by typing or by a click.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 2);
        // Ten keys at most; nine keep their count and a filler nibble.
        typeOnGrid(grid, editor, "12345678901");
        QCOMPARE(editor->text(), QString("1234567890"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The Return before this moved on to row 3, so these nine keys go there. No Return
        // follows, because leaving the editor must apply them.
        typeOnGrid(grid, editor, "123456789");
        // Leaving the editor (here: back to tab 0) closes it too.
        tabs->setCurrentIndex(0);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->item(3, 1)->text(), QString("123456789"));
        ok(dlg.get());
        // In the fifth byte an unused ninth key is 0 and an unused tenth is F, hence 0F. Rows are
        // 16 bytes apart, so row 1 is at 0xD70.
        QCOMPARE(image.read(0xD60, 5), hex("55 AE FF FF 0F"));
        QCOMPARE(int(image.byte(0xD68)), 5);
        QCOMPARE(image.read(0xD70, 5), hex("12 FF FF FF 0F"));
        QCOMPARE(int(image.byte(0xD78)), 2);
        // Ten keys fill both nibbles of the fifth byte, giving 90; with nine, in row 3, its low
        // nibble is F.
        QCOMPARE(image.read(0xD80, 5), hex("12 34 56 78 90"));
        QCOMPARE(int(image.byte(0xD88)), 10);
        QCOMPARE(image.read(0xD90, 5), hex("12 34 56 78 9F"));
        QCOMPARE(int(image.byte(0xD98)), 9);
    }

    void autodialLastRowStays()
    {
        MemoryImage image;
        auto dlg = open(image);
        child<QTabWidget>(dlg.get(), "SSTab1")->setCurrentIndex(1);
        auto *grid = child<QTableWidget>(dlg.get(), "GridDTMF");
        auto *editor = child<QLineEdit>(dlg.get(), "TxtDTMF");
        focus(grid);
        grid->setCurrentCell(8, 1);
        // The keys # and 0 pack to F0. Only the length 2 tells this # from the filler that
        // follows.
        typeOnGrid(grid, editor, "#0");
        QTest::keyClick(editor, Qt::Key_Return);
        // There is no wrap to the first row: the selection stays on the last one, after the editor
        // and after Enter on the grid alike.
        QCOMPARE(grid->currentRow(), 8);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 8);
        ok(dlg.get());
        QCOMPARE(image.read(0xDE0, 5), hex("F0 FF FF FF 0F"));
        QCOMPARE(int(image.byte(0xDE8)), 2);
        QCOMPARE(int(image.byte(0xDE9)), 0xFF); // not the block's
    }

    void longStoredAutodial()
    {
        MemoryImage image;
        image.write(0xD70, hex("12 34 56 78 9A"));
        // A length of 12 is more than the five bytes can hold. The ten stored keys are shown, and
        // OK corrects the length to 10.
        image.setByte(0xD78, 12);
        image.write(0xD80, hex("12 34 56 78 9A"));
        // With length 9 the tenth nibble, A, is not part of the code. It is not shown, and OK
        // replaces it with the filler F.
        image.setByte(0xD88, 9);
        auto dlg = open(image);
        auto *grid = child<QTableWidget>(dlg.get(), "GridDTMF");
        QCOMPARE(grid->item(1, 1)->text(), QString("123456789A"));
        QCOMPARE(grid->item(2, 1)->text(), QString("123456789"));
        ok(dlg.get());
        QCOMPARE(int(image.byte(0xD78)), 10);
        QCOMPARE(image.read(0xD80, 5), hex("12 34 56 78 9F"));
        QCOMPARE(int(image.byte(0xD88)), 9);
    }

    void tabZeroFocusesDigitTime()
    {
        MemoryImage image;
        auto dlg = open(image);
        auto *tabs = child<QTabWidget>(dlg.get(), "SSTab1");
        // QTabWidget reports only real changes of the current tab, so the test has to leave tab 0
        // before returning to it.
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        // Lets pending events run before the focus is checked, in case the focus change is still
        // queued.
        QApplication::processEvents();
        QVERIFY(edit(dlg.get(), "TxtDT(0)")->hasFocus());
    }

    void chinese()
    {
        MemoryImage image;
        auto dlg = open(image, Language::Chinese);
        QCOMPARE(child<QTabWidget>(dlg.get(), "SSTab1")->tabText(0), QString("设置"));
        QCOMPARE(list(dlg.get(), 3)->itemText(0), QString("关"));
        QCOMPARE(list(dlg.get(), 0)->itemText(1), QString("1秒"));
        QCOMPARE(child<QPushButton>(dlg.get(), "Command1(0)")->text(), QString("确定(&O)"));
        QVERIFY(QFontInfo(edit(dlg.get(), "txtDT2(0)")->font()).family().contains("CJK"));
        // An English dialog is opened while the Chinese one still exists, so a CJK font set for
        // the whole application instead of one dialog would be noticed.
        MemoryImage english;
        auto en = open(english);
        QVERIFY(!QFontInfo(edit(en.get(), "txtDT2(0)")->font()).family().contains("CJK"));
    }
};

// Creates the GUI application the widgets need. The moc output included below belongs to the test
// class defined in this source file.
QTEST_MAIN(TestFrmDtmf)
#include "tst_frmdtmf.moc"
