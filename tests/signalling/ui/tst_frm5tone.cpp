/*
 * Drives the 5-tone dialog with keys and clicks on an in-memory image, then compares what the
 * widgets show with the bytes the image holds. A test prepares the image, opens the dialog on it,
 * edits, and presses OK through ok(); edited values are looked for in the image only after that.
 * The image has to be prepared before open(), because the expected texts come from the bytes
 * present at that moment. Expected bytes are written out as hex, so these tests also pin down the
 * storage layout from 0xE00 upwards.
 */
#include "image/memoryimage.h"
#include "signalling/ui/frm5Tone.h"

#include "dialogtest.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

using namespace zr;
using namespace zrtest;

class TestFrm5Tone : public QObject
{
    Q_OBJECT

    std::unique_ptr<frm5Tone> open(MemoryImage &image, Language lang = Language::English)
    {
        // The dialog writes to the caller's image on OK, so the image must outlive the returned
        // pointer. A dialog that does not become active only gives a warning here, but the focus
        // checks in the tests depend on it.
        auto dlg = std::make_unique<frm5Tone>(image, lang);
        if (!showActive(dlg.get()))
            qWarning("dialog did not become active");
        return dlg;
    }
    // Indices used by the tests: 0 is the delay, 6 the auto reset, 7 the ID code, and 8 to 11 the
    // stun codes with their cancel codes.
    static QLineEdit *field(QWidget *dlg, int i)
    {
        return child<QLineEdit>(dlg, QStringLiteral("txt5ToneE(%1)").arg(i));
    }
    static void ok(QWidget *dlg) { click(child<QPushButton>(dlg, "Command1(0)")); }
    // The grid takes the first key and opens its editor with it; the remaining keys must go to the
    // editor, which holds the text from then on.
    static void typeOnGrid(QWidget *grid, QWidget *editor, const QString &keys)
    {
        QTest::keyClicks(grid, keys.left(1));
        QTest::keyClicks(editor, keys.mid(1));
    }
    // The image bytes after OK on `image` when nothing was touched and the
    // standard `standard` is selected.
    static QByteArray untouchedOk(const MemoryImage &image, const QByteArray &tones)
    {
        // Works on a copy, so the image itself stays as it was. The tone table must be exactly 32
        // bytes: any other length would shift the bytes behind it and spoil the later
        // address-based edits.
        QByteArray b = image.bytes();
        b.replace(0xE40, 32, tones);
        return b;
    }

private slots:
    void newImageShows()
    {
        MemoryImage image;
        auto dlg = open(image);
        QCOMPARE(dlg->windowTitle(), QString("5-Tone"));
        QCOMPARE(child<QComboBox>(dlg.get(), "Cbo5Tone(0)")->currentText(), QString("ZVEI1"));
        QCOMPARE(child<QGroupBox>(dlg.get(), "fraTone")->title(), QString("ZVEI1"));
        QVERIFY(!child<QGroupBox>(dlg.get(), "fraTone")->isEnabled());
        // Tones are kept in tenths of a hertz: the stored word 0x5DC0 is 24000 and shows as
        // 2400.0.
        QCOMPARE(child<QLineEdit>(dlg.get(), "txtTone(0)")->text(), QString("2400.0"));
        QCOMPARE(child<QLineEdit>(dlg.get(), "txtTone(15)")->text(), QString("680.0"));
        auto *std = child<QTableWidget>(dlg.get(), "GridStd");
        const char *periods[] = {"70", "70", "100", "70"};
        const char *names[] = {"ZVEI1", "ZVEI2", "CCIR1", "CCITT"};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(std->item(s, 0)->text(), QString(names[s]));
            QCOMPARE(std->item(s, 1)->text(), QString(periods[s]));
            QCOMPARE(std->item(s, 2)->text(), QString("A"));
            QCOMPARE(std->item(s, 3)->text(), QString("E"));
        }
        QCOMPARE(std->horizontalHeaderItem(1)->text(), QString("Period [ms]"));
        QCOMPARE(field(dlg.get(), 0)->text(), QString("400"));
        QCOMPARE(field(dlg.get(), 1)->text(), QString("200"));
        QVERIFY(!field(dlg.get(), 1)->isVisible());
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(1)")->currentText(), QString("Off"));
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(0)")->currentText(), QString("1"));
        QCOMPARE(field(dlg.get(), 6)->text(), QString("10"));
        QCOMPARE(field(dlg.get(), 7)->text(), QString("12345"));
        QCOMPARE(field(dlg.get(), 8)->text(), QString());
        auto *encode = child<QTableWidget>(dlg.get(), "GridEncode");
        // The grid has ten rows, but the last one is hidden. Its code is still loaded, which
        // encodeGrid relies on when it checks that OK keeps it.
        for (int g = 0; g < 10; ++g)
            QCOMPARE(encode->item(g, 1)->text(), QString("12345"));
        QVERIFY(encode->isRowHidden(9));
        QVERIFY(!encode->isRowHidden(8));
    }

    void okOnNewImage()
    {
        MemoryImage image;
        // OK stores the tones of the selected standard even when nothing was touched. The table is
        // sixteen little-endian words, from C0 5D (24000, 2400.0 Hz) to 90 1A (6800, 680.0 Hz).
        QByteArray expected =
            untouchedOk(image, hex("C0 5D 68 29 50 2D 9C 31 B0 36 C4 3B 3C 41 7C 47 20 4E F0 55 "
                                   "60 6D A4 1F E4 25 92 22 90 65 90 1A"));
        // These are the four stun codes. An empty one is written as five filler bytes, and its
        // length, kept apart from the digits, becomes 0.
        for (int a : {0xE60, 0xE6A, 0xE70, 0xE7A})
            expected.replace(a, 5, hex("FF FF FF FF FF"));
        // The two lengths of a pair lie side by side between the codes: 0xE68 belongs to the code
        // at 0xE60 and 0xE69 to the one at 0xE6A. The pair at 0xE70 and 0xE7A repeats this with
        // 0xE78 and 0xE79.
        for (int a : {0xE68, 0xE69, 0xE78, 0xE79})
            expected[a] = 0;
        auto dlg = open(image);
        ok(dlg.get());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(differences(image.bytes(), expected), QStringList());
    }

    void selectCcitt()
    {
        MemoryImage image;
        auto dlg = open(image);
        auto *standard = child<QComboBox>(dlg.get(), "Cbo5Tone(0)");
        focus(standard);
        // The list starts on ZVEI1, so three steps down pass ZVEI2 and CCIR1 and stop at CCITT,
        // index 3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(standard, Qt::Key_Down);
        QCOMPARE(standard->currentText(), QString("CCITT"));
        QCOMPARE(child<QGroupBox>(dlg.get(), "fraTone")->title(), QString("CCITT"));
        QCOMPARE(child<QLineEdit>(dlg.get(), "txtTone(15)")->text(), QString("0.0"));
        QCOMPARE(child<QLineEdit>(dlg.get(), "txtTone(0)")->text(), QString("400.0"));
        ok(dlg.get());
        // The last word of the table is 0 for CCITT, shown as 0.0. The first is 400.0 Hz, so 4000
        // or 0x0FA0, stored low byte first as A0 0F.
        QCOMPARE(image.read(0xE5E, 2), hex("00 00"));
        QCOMPARE(image.read(0xE40, 2), hex("A0 0F"));
        // The standard is stored as its list index.
        QCOMPARE(int(image.byte(0xE08)), 3);
    }

    void cancelWritesNothing()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        auto dlg = open(image);
        // Both a list and a text field are changed before Cancel, so a handler that wrote straight
        // to the image would be noticed.
        child<QComboBox>(dlg.get(), "Cbo5Tone(0)")->setCurrentIndex(2);
        typeInto(field(dlg.get(), 7), "999");
        click(child<QPushButton>(dlg.get(), "Command1(1)"));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(image.bytes(), before);
    }

    void periods_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // A period is one byte in milliseconds, limited to 20 to 255: 300 is cut to 255 and 5 is
        // raised to 20.
        QTest::newRow("300") << "300"
                             << "255" << 255;
        QTest::newRow("5") << "5"
                           << "20" << 20;
        QTest::newRow("120") << "120"
                             << "120" << 120;
        // The editor refuses the A and keeps "12", which is below the minimum and so becomes 20
        // once entered. The "shown" column holds the text before that correction.
        QTest::newRow("letters refused") << "1A2"
                                         << "12" << 20;
    }
    void periods()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        MemoryImage image;
        auto dlg = open(image);
        auto *grid = child<QTableWidget>(dlg.get(), "GridStd");
        auto *editor = child<QLineEdit>(dlg.get(), "txtInput");
        focus(grid);
        grid->setCurrentCell(1, 1);
        typeOnGrid(grid, editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Only the "letters refused" row has "12" here; its cell must show the corrected 20.
        QCOMPARE(grid->item(1, 1)->text(), shown == "12" ? QString("20") : shown);
        ok(dlg.get());
        // A standard takes two bytes from 0xE20, the period first, so the period of row 1 is at
        // 0xE20 + 2 * 1.
        QCOMPARE(int(image.byte(0xE22)), stored);
    }

    void standardsGridKeys()
    {
        MemoryImage image;
        auto dlg = open(image);
        auto *grid = child<QTableWidget>(dlg.get(), "GridStd");
        auto *editor = child<QLineEdit>(dlg.get(), "txtInput");
        focus(grid);
        grid->setCurrentCell(3, 1);
        // A-F open nothing in the period column.
        QTest::keyClick(grid, Qt::Key_B);
        QVERIFY(!editor->isVisible());
        // Enter opens the editor with the text selected; Enter then moves on.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), QString("70"));
        QTest::keyClicks(editor, "80");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->currentColumn(), 2);
        // Typing a letter is accepted in this column, and the editor starts with that letter
        // instead of the old cell text.
        QTest::keyClick(grid, Qt::Key_C);
        QCOMPARE(editor->text(), QString("C"));
        QTest::keyClicks(editor, "D"); // one digit at most
        QCOMPARE(editor->text(), QString("C"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->currentColumn(), 3);
        // Enter opens the editor with the old "E" selected, so Backspace empties it and the lower
        // case f arrives as a capital.
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, "f");
        QCOMPARE(editor->text(), QString("F"));
        // Esc brings back the text the cell had when the editor opened, and the editor goes on
        // taking keys.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), QString("E"));
        QTest::keyClicks(editor, "");
        editor->selectAll();
        QTest::keyClicks(editor, "1");
        QTest::keyClick(editor, Qt::Key_Return);
        // After the last column of the last standard: the first standard.
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
        // A click opens the editor too; switching tabs closes it.
        const QRect cell = grid->visualItemRect(grid->item(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, "7");
        // No Enter is sent after the 7: closing the editor through the tab change has to apply the
        // text as well.
        child<QTabWidget>(dlg.get(), "SSTab1")->setCurrentIndex(1);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid->item(0, 2)->text(), QString("7"));
        ok(dlg.get());
        // Two bytes per standard: the period, then the digits of columns 2 and 3 as high and low
        // nibble. Row 0 is 70, 7, E, hence 46 7E; row 3 is 80, C, 1, hence 50 C1.
        QCOMPARE(image.read(0xE20, 8), hex("46 7E 46 AE 64 AE 50 C1"));
    }

    void encodeGrid()
    {
        MemoryImage image;
        // Encode codes take three bytes each from 0xE80, so 0xE9B is row 9, the hidden one (0xE80
        // + 3 * 9).
        image.write(0xE9B, hex("98 76 50"));
        auto dlg = open(image);
        child<QTabWidget>(dlg.get(), "SSTab1")->setCurrentIndex(1);
        auto *grid = child<QTableWidget>(dlg.get(), "GridEncode");
        auto *editor = child<QLineEdit>(dlg.get(), "txtInput2");
        QCOMPARE(grid->item(9, 1)->text(), QString("98765"));
        focus(grid);
        grid->setCurrentCell(7, 1);
        // Six keys are sent; the sixth is refused because a code holds five digits, and the
        // letters become capitals.
        typeOnGrid(grid, editor, "a0b1c2");
        QCOMPARE(editor->text(), QString("A0B1C"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 8);
        // The editor opens with the cell's text selected, so a single Backspace empties row 8.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        // After the last shown row (9): back to row 1.
        QCOMPARE(grid->currentRow(), 0);
        ok(dlg.get());
        // Five digits fill two and a half bytes and the last nibble is 0: A0B1C becomes A0 B1 C0.
        // An empty code is written as FF FF FF instead, without that 0 nibble.
        QCOMPARE(image.read(0xE95, 3), hex("A0 B1 C0"));
        QCOMPARE(image.read(0xE98, 3), hex("FF FF FF"));
        // The hidden row keeps its code, and the two bytes after the ten codes keep their 0xFF.
        QCOMPARE(image.read(0xE9B, 3), hex("98 76 50"));
        QCOMPARE(image.read(0xE9E, 2), hex("FF FF"));
    }

    void settingFields_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("bytes");
        // The delay is stored in steps of 10 ms and rounded down: 455 becomes 450, byte 45 or
        // 0x2D. The largest byte, 255, gives the upper limit of 2550.
        QTest::newRow("delay 455") << 0 << "455"
                                   << "450" << 0xE00 << hex("2D");
        QTest::newRow("delay 9999") << 0 << "9999"
                                    << "2550" << 0xE00 << hex("FF");
        // The x is refused, which leaves 15, and that rounds down to 10.
        QTest::newRow("delay letters") << 0 << "1x5"
                                       << "10" << 0xE00 << hex("01");
        // For the auto reset, 0 is a valid entry that reads "Off"; larger entries stop at 255.
        QTest::newRow("auto reset 0") << 6 << "0"
                                      << "Off" << 0xE07 << hex("00");
        QTest::newRow("auto reset 300") << 6 << "300"
                                        << "255" << 0xE07 << hex("FF");
        QTest::newRow("ID 12345") << 7 << "12345"
                                  << "12345" << 0xE09 << hex("12 34 50");
        // An ID shorter than five digits is filled with F up to the fifth nibble and keeps the
        // closing 0: 1 2 3 F F 0.
        QTest::newRow("ID 123") << 7 << "123"
                                << "123" << 0xE09 << hex("12 3F F0");
        QTest::newRow("ID lower case") << 7 << "abcdef"
                                       << "ABCDE" << 0xE09 << hex("AB CD E0");
        QTest::newRow("Tx stun 123") << 8 << "123"
                                     << "123" << 0xE60 << hex("12 3F FF FF FF");
        // F is a digit as well as the filler, so the stored bytes alone cannot tell where a stun
        // code ends. The length byte settles it.
        QTest::newRow("Tx stun length") << 8 << "123"
                                        << "123" << 0xE68 << hex("03");
        // Ten digits fill the five bytes completely; the eleventh key is refused.
        QTest::newRow("cancel Tx ten") << 9 << "0123456789A"
                                       << "0123456789" << 0xE6A << hex("01 23 45 67 89");
        QTest::newRow("Rx/Tx stun") << 10 << "FEDCB"
                                    << "FEDCB" << 0xE70 << hex("FE DC BF FF FF");
        // Two digits are too few for a stun code. The field goes back to its former text, empty
        // here, and the stored length is 0.
        QTest::newRow("cancel Rx/Tx two digits revert") << 11 << "12"
                                                        << "" << 0xE79 << hex("00");
    }
    void settingFields()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, address);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        auto dlg = open(image);
        child<QTabWidget>(dlg.get(), "SSTab1")->setCurrentIndex(1);
        QLineEdit *e = field(dlg.get(), index);
        typeInto(e, typed);
        // Return applies the text and gives up the focus, and the dialog stays open for the OK
        // that follows.
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), shown);
        QVERIFY(!e->hasFocus());
        ok(dlg.get());
        // Rows differ in how many bytes they check: one for a time or a length, three for the ID
        // and five for a stun code.
        QCOMPARE(image.read(address, int(bytes.size())), bytes);
    }

    void emptyIdCode()
    {
        MemoryImage image;
        {
            auto dlg = open(image);
            QLineEdit *id = field(dlg.get(), 7);
            // Typing a digit and deleting it leaves a field that was edited down to nothing. An
            // empty ID is accepted, while too short a stun code reverts.
            typeInto(id, "1");
            QTest::keyClick(id, Qt::Key_Backspace);
            ok(dlg.get());
        }
        // The three filler bytes read back as an empty field when the dialog is opened again.
        QCOMPARE(image.read(0xE09, 3), hex("FF FF FF"));
        auto dlg = open(image);
        QCOMPARE(field(dlg.get(), 7)->text(), QString());
    }

    void stunReadBack()
    {
        MemoryImage image;
        image.write(0xE70, hex("AB CD EF 01 23"));
        // Length 10 makes the whole five bytes count, so the code shows and comes back from OK
        // unchanged.
        image.setByte(0xE78, 10);
        image.write(0xE7A, hex("12 34 56 78 90"));
        // Length 2 is below the minimum, so the field is empty although five bytes of digits are
        // stored. OK then clears them: five times FF and length 0.
        image.setByte(0xE79, 2);
        auto dlg = open(image);
        QCOMPARE(field(dlg.get(), 10)->text(), QString("ABCDEF0123"));
        QCOMPARE(field(dlg.get(), 11)->text(), QString());
        ok(dlg.get());
        QCOMPARE(image.read(0xE70, 5), hex("AB CD EF 01 23"));
        QCOMPARE(int(image.byte(0xE78)), 10);
        QCOMPARE(image.read(0xE7A, 5), hex("FF FF FF FF FF"));
        QCOMPARE(int(image.byte(0xE79)), 0);
    }

    void alertList()
    {
        MemoryImage image;
        // The byte is the list index minus one, kept in eight bits: index 0 gives 0xFF and index 3
        // gives 2.
        const int stored[] = {0xFF, 0x00, 0x01, 0x02};
        for (int k = 0; k < 4; ++k) {
            // The dialog is opened anew on the same image, so from the second pass on it starts
            // from the byte the previous pass stored.
            auto dlg = open(image);
            auto *alert = child<QComboBox>(dlg.get(), "cbo5ToneS(1)");
            alert->setCurrentIndex(k);
            ok(dlg.get());
            QCOMPARE(int(image.byte(0xE06)), stored[k]);
        }
        auto dlg = open(image);
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(1)")->currentText(),
                 QString("Transpond-ID Code"));
    }

    void selectorsWithoutEntryKeepTheirBytes()
    {
        MemoryImage image;
        // None of these three bytes matches an entry of its list. The lists then have no
        // selection, and OK must leave the bytes alone instead of storing an index derived from
        // -1.
        image.setByte(0xE05, 0x20);
        image.setByte(0xE06, 0x10);
        image.setByte(0xE08, 0x07);
        auto dlg = open(image);
        QCOMPARE(child<QComboBox>(dlg.get(), "Cbo5Tone(0)")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(1)")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(0)")->currentIndex(), -1);
        QCOMPARE(child<QGroupBox>(dlg.get(), "fraTone")->title(), QString());
        // The stored table is shown, since OK keeps it.
        QCOMPARE(child<QLineEdit>(dlg.get(), "txtTone(0)")->text(), QString("871.6"));
        ok(dlg.get());
        QCOMPARE(int(image.byte(0xE05)), 0x20);
        QCOMPARE(int(image.byte(0xE06)), 0x10);
        QCOMPARE(int(image.byte(0xE08)), 0x07);
        // Sixteen zero bytes, with each one replaced by 0C 22, give the expected 32-byte table.
        // The word is 0x220C or 8716, the 871.6 shown above; with no standard selected there is no
        // table to replace it with.
        QCOMPARE(image.read(0xE40, 32), QByteArray(16, '\0').replace('\0', "\x0C\x22"));
    }

    void hiddenFieldsCarried()
    {
        MemoryImage image;
        // The six bytes differ from a new image's values and include both 0 and 0xFF, so a byte
        // that was reset or limited on the way through the dialog would show.
        image.write(0xE00, hex("01 02 FF 00 09 09"));
        auto dlg = open(image);
        QCOMPARE(field(dlg.get(), 2)->text(), QString("2550"));
        // This list counts from 1 while the byte counts from 0, so 9 shows as "10".
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(0)")->currentText(), QString("10"));
        ok(dlg.get());
        QCOMPARE(image.read(0xE00, 6), hex("01 02 FF 00 09 09"));
    }

    void chinese()
    {
        MemoryImage image;
        auto dlg = open(image, Language::Chinese);
        QCOMPARE(dlg->windowTitle(), QString("五音"));
        QCOMPARE(child<QTabWidget>(dlg.get(), "SSTab1")->tabText(0), QString("标准"));
        QCOMPARE(child<QComboBox>(dlg.get(), "cbo5ToneS(1)")->itemText(0), QString("无"));
        // Changed after the first dialog was opened, so a second one is needed to show the new
        // byte: 0 appears as the Chinese word for off.
        image.setByte(0xE07, 0);
        auto off = open(image, Language::Chinese);
        QCOMPARE(field(off.get(), 6)->text(), QString("关"));
        // QFontInfo reports the font really in use, not the one asked for, so this passes only
        // where a matching CJK font is installed.
        QVERIFY(QFontInfo(field(off.get(), 7)->font()).family().contains("CJK"));
    }
};

// The tests need widgets, so this main creates a full GUI application. The test class is defined
// in this source file, which is why its moc output is included below.
QTEST_MAIN(TestFrm5Tone)
#include "tst_frm5tone.moc"
