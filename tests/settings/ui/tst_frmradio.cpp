/*
 * Operates the frmRadio dialog by keyboard and mouse and checks the bytes that OK leaves in a
 * MemoryImage. Radio opens the dialog and offers helpers that pick list entries and type
 * frequencies through the one editor shared by the grid's rows. An entry goes from the editor to
 * its grid cell, where it is held to the chosen band and step, and reaches the image only with OK.
 * Row k is stored in 4 bytes at 0xC94 + 4 * k, while band and step share byte 0xC91.
 */
#include "settings/ui/frmRadio.h"

#include "settingsuitest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

// Turns spaced hex pairs into raw bytes. The frequencies in these tests are eight decimal digits,
// two to a byte, in units of 10 Hz: "10 00 50 00" is 10005000, or 100.05 MHz.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The pointers refer to children of dialog, which deletes them, so Radio frees nothing itself.
struct Radio
{
    explicit Radio(MemoryImage &image, Language lang = Language::English) : dialog(image, lang)
    {
        grid = dialog.findChild<QTableWidget *>(QStringLiteral("MSRadioGrid"));
        editor = dialog.findChild<QLineEdit *>(QStringLiteral("txtRadio"));
        band = dialog.findChild<QComboBox *>(QStringLiteral("CboRadio(3)"));
        step = dialog.findChild<QComboBox *>(QStringLiteral("CboRadio(4)"));
        ok = dialog.findChild<QPushButton *>(QStringLiteral("CmdOK"));
        cancel = dialog.findChild<QPushButton *>(QStringLiteral("CmdCancel"));
        QVERIFY(grid && editor && band && step && ok && cancel);
        QVERIFY(showActive(&dialog));
    }
    QString cell(int k) const { return grid->item(k, 0)->text(); }
    // Picks a list entry with the keyboard, as a user does.
    void choose(QComboBox *list, int index)
    {
        list->setFocus();
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // Clicks grid row k (which opens its editor) and types `text`, then Enter.
    void enter(int k, const QString &text)
    {
        clickCell(grid, k, 0);
        // Checked before typing, as keys go to whatever has the focus. The click also selects the
        // old text, so the typed text replaces it.
        QCOMPARE(focused(), editor);
        typeText(text);
        press(Qt::Key_Return);
    }

    frmRadio dialog;
    QTableWidget *grid = nullptr;
    QLineEdit *editor = nullptr;
    QComboBox *band = nullptr;
    QComboBox *step = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

} // namespace

class TestFrmRadio : public QObject
{
    Q_OBJECT

private slots:
    void defaultImage()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        Radio r(image);
        QCOMPARE(r.band->currentText(), QStringLiteral("76.0~108.0MHz"));
        QCOMPARE(r.step->currentText(), QStringLiteral("50K"));
        QCOMPARE(r.cell(0), QStringLiteral("87.50"));
        // Row 0 is the VFO and rows 1 to 10 are channels 0 to 9, so a row's number is one above
        // its header.
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(r.cell(k), QString());
        QVERIFY(r.editor->isHidden());
        QCOMPARE(r.grid->verticalHeaderItem(0)->text(), QStringLiteral("VFO"));
        QCOMPARE(r.grid->verticalHeaderItem(10)->text(), QStringLiteral("9"));
        QCOMPARE(r.grid->horizontalHeaderItem(0)->text(), QStringLiteral("Frequency(MHz)"));
        QTest::mouseClick(r.ok, Qt::LeftButton);
        QCOMPARE(r.dialog.result(), int(QDialog::Accepted));
        // OK without an edit must write back exactly what was read, which also covers the empty
        // channels.
        QCOMPARE(image.bytes(), before);
    }

    void chineseLabels()
    {
        MemoryImage image;
        Radio r(image, Language::Chinese);
        QCOMPARE(r.dialog.windowTitle(), QStringLiteral("收音机"));
        QCOMPARE(r.grid->verticalHeaderItem(0)->text(), QStringLiteral("全频"));
        QCOMPARE(r.ok->text(), QStringLiteral("确定(&O)"));
    }

    void entryCommitted_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");
        // With the 50K step 100.07 lies between 100.05 and 100.10 and goes to the lower one.
        QTest::newRow("grid step down") << 0 << 1 << "100.07"
                                        << "100.05" << hex("10 00 50 00");
        QTest::newRow("above band") << 0 << 1 << "120"
                                    << "108.00" << hex("10 80 00 00");
        QTest::newRow("below band") << 0 << 1 << "50"
                                    << "87.50" << hex("08 75 00 00");
        // Rounding to the nearest step would give 100.00; the entry is cut down to 99.95 instead.
        QTest::newRow("rounds down") << 0 << 1 << "99.999"
                                     << "99.95" << hex("09 99 50 00");
        QTest::newRow("88 with step 100K") << 2 << 0 << "88"
                                           << "88.00" << hex("08 80 00 00");
        // Digits and the point stay, the x and the comma go: "70.1", which fits the 65 to 76 MHz
        // band and is shown with two decimals.
        QTest::newRow("letters dropped") << 3 << 1 << "7x0,.1"
                                         << "70.10" << hex("07 01 00 00");
    }
    void entryCommitted()
    {
        QFETCH(int, band);
        QFETCH(int, step);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        QByteArray expected = image.bytes();
        Radio r(image);
        // Band and step are chosen before the entry because it is fitted to them at the moment it
        // is committed.
        r.choose(r.band, band);
        r.choose(r.step, step);
        r.enter(3, typed); // channel 2
        QVERIFY(r.editor->isHidden());
        QCOMPARE(r.cell(3), shown);
        QCOMPARE(r.grid->currentRow(), 4);
        QCOMPARE(focused(), r.grid);
        QTest::mouseClick(r.ok, Qt::LeftButton);
        // Row 3 starts at 0xC94 + 12 = 0xCA0.
        expected.replace(0xC94 + 4 * 3, 4, bytes);
        // Bits 1-2 hold the band and bit 4 the step, together mask 0x16. The starting 0x14 means
        // band 2 and step 1; choosing band 3 and step 1 gives 0x06 | 0x10 = 0x16.
        expected[0xC91] = char((0x14 & ~0x16) | band << 1 | step << 4);
        QCOMPARE(image.bytes(), expected);
    }

    void digitInGridStartsEntry()
    {
        MemoryImage image;
        Radio r(image);
        r.grid->setFocus();
        press(Qt::Key_Return); // Enter in the grid moves down
        QCOMPARE(r.grid->currentRow(), 1);
        typeText(QStringLiteral("9"));
        QVERIFY(r.editor->isVisible());
        QCOMPARE(r.editor->text(), QStringLiteral("9"));
        // The cursor stands behind the 9 so that the next keys extend it to 95.5 rather than
        // replace it.
        QCOMPARE(r.editor->cursorPosition(), 1);
        typeText(QStringLiteral("5.5"));
        press(Qt::Key_Return);
        QCOMPARE(r.cell(1), QStringLiteral("95.50"));
        // 20 presses are more than the rows left, so the selection runs into the end of the grid.
        for (int i = 0; i < 20; ++i)
            press(Qt::Key_Return);
        QCOMPARE(r.grid->currentRow(), 10); // not past the last row
    }

    void escapeRestoresAndStaysOpen()
    {
        MemoryImage image;
        Radio r(image);
        clickCell(r.grid, 0, 0);
        QCOMPARE(r.editor->text(), QStringLiteral("87.50"));
        QVERIFY(r.editor->hasSelectedText());
        typeText(QStringLiteral("99"));
        // Escape normally rejects a QDialog; here the editor has to use the key up, restoring its
        // text while both stay open.
        press(Qt::Key_Escape);
        QCOMPARE(r.editor->text(), QStringLiteral("87.50"));
        QVERIFY(r.editor->isVisible());
        QVERIFY(r.dialog.isVisible());
    }

    void clearedEntryIsEmpty()
    {
        MemoryImage image;
        // 09 00 00 00 is 90.00 MHz in row 1, channel 0.
        image.write(0xC98, hex("09 00 00 00"));
        {
            // The inner scope destroys this dialog before a second one reads the image, so the
            // last check depends on the stored bytes alone.
            Radio r(image);
            QCOMPARE(r.cell(1), QStringLiteral("90.00"));
            clickCell(r.grid, 1, 0);
            // One Backspace empties the editor because the click selected all of its text.
            press(Qt::Key_Backspace);
            press(Qt::Key_Return);
            QCOMPARE(r.cell(1), QString());
            QTest::mouseClick(r.ok, Qt::LeftButton);
        }
        QCOMPARE(image.read(0xC98, 4), hex("FF FF FF FF"));
        Radio again(image);
        QCOMPARE(again.cell(1), QString());
    }

    void emptyVfoShowsBandLower()
    {
        MemoryImage image;
        // Four 0xFF bytes mark an empty entry. A channel stays blank then, but the VFO takes the
        // lower end of its band, here band 3 with 65 MHz.
        image.fill(0xC94, 4, 0xFF);
        image.setBits(0xC91, 0x06, 3);
        Radio r(image);
        QCOMPARE(r.band->currentText(), QStringLiteral("65.0~76.0MHz"));
        QCOMPARE(r.cell(0), QStringLiteral("65"));
        QTest::mouseClick(r.ok, Qt::LeftButton);
        // The substituted value is stored by OK even though nobody typed it.
        QCOMPARE(image.read(0xC94, 4), hex("06 50 00 00"));
    }

    // A click on OK while the editor is open takes the entry first.
    void focusLossCommits()
    {
        MemoryImage image;
        Radio r(image);
        clickCell(r.grid, 10, 0);
        typeText(QStringLiteral("101"));
        // No Enter is sent, so the entry has to be committed when the click moves the focus away,
        // before OK stores the grid. Row 10 lies at 0xC94 + 40 = 0xCBC.
        QTest::mouseClick(r.ok, Qt::LeftButton);
        QCOMPARE(image.read(0xCBC, 4), hex("10 10 00 00"));
    }

    void foreignBitsKept()
    {
        MemoryImage image;
        image.setByte(0xC90, 0x0C); // above 9: stored back as 0
        image.setByte(0xC91, 0xE9); // bits 7-5, 3 and the work mode set; band 0, step 100K
        image.setByte(0xC92, 0x12);
        image.setByte(0xC93, 0x34);
        Radio r(image);
        r.choose(r.band, 3);
        r.choose(r.step, 1);
        QTest::mouseClick(r.ok, Qt::LeftButton);
        QCOMPARE(int(image.byte(0xC90)), 0x00);
        // 0xE9 with band 3 (0x06) and step 1 (0x10) added gives 0xFF, so a cleared foreign bit
        // would show up here.
        QCOMPARE(int(image.byte(0xC91)), 0xFF);
        QCOMPARE(int(image.byte(0xC92)), 0x12);
        QCOMPARE(int(image.byte(0xC93)), 0x34);
    }

    void cancelWritesNothing()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        Radio r(image);
        r.choose(r.band, 0);
        r.choose(r.step, 0);
        // Both the VFO and a channel are committed to the grid, to show that a finished entry is
        // still not in the image before OK.
        r.enter(0, QStringLiteral("100"));
        r.enter(5, QStringLiteral("90"));
        QTest::mouseClick(r.cancel, Qt::LeftButton);
        QCOMPARE(r.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(image.bytes(), before);
    }

    void enterInListsMovesOn()
    {
        MemoryImage image;
        Radio r(image);
        r.band->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(focused(), r.step);
        // Key_Return is the main key and Key_Enter the one on the keypad. Both must move the focus
        // on instead of pressing the dialog's default button.
        press(Qt::Key_Enter);
        QVERIFY(focused() != r.step);
        QVERIFY(r.dialog.isVisible());
    }

    // Changing the band later leaves the entries already in the grid alone.
    void bandChangeKeepsEntries()
    {
        MemoryImage image;
        Radio r(image);
        // 80 is valid in the starting band, 76 to 108 MHz, but below the 87.5 MHz where band 0
        // begins. The same text therefore stays 80.00 in row 1 and becomes 87.50 in row 2.
        r.enter(1, QStringLiteral("80"));
        r.choose(r.band, 0);
        QCOMPARE(r.cell(1), QStringLiteral("80.00"));
        r.enter(2, QStringLiteral("80"));
        QCOMPARE(r.cell(2), QStringLiteral("87.50"));
    }
};

QTEST_MAIN(TestFrmRadio)
#include "tst_frmradio.moc"
