/*
 * Exercises the hex memory map dialog: a table of 256 rows by 16 columns, one editor laid over the
 * current cell, an address box, OK and Cancel. Map opens the dialog on an image and finds its
 * controls; the tests then send clicks and keys as a user would. Edits gather in the table and
 * reach the image only with OK, so cell texts are checked while the dialog is open and image bytes
 * after it closes. Enter or a click on another cell accepts the editor's text, while Escape or
 * scrolling drops it.
 */
#include "settings/memorymap.h"
#include "settings/ui/frmMemoryMap.h"

#include "settingsuitest.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

struct Map
{
    // The image is passed by reference and written on OK, so it must outlive this object.
    explicit Map(MemoryImage &image) : dialog(image, Language::English)
    {
        table = dialog.findChild<QTableView *>(QStringLiteral("msgMemory"));
        editor = dialog.findChild<QLineEdit *>(QStringLiteral("txtMemory"));
        address = dialog.findChild<QLineEdit *>(QStringLiteral("TxtAddr"));
        value = dialog.findChild<QLabel *>(QStringLiteral("LblValue"));
        ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        cancel = dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QVERIFY(table && editor && address && value && ok && cancel);
        QVERIFY(showActive(&dialog));
    }
    QModelIndex index(int row, int column) const { return table->model()->index(row, column); }
    // The last hex digit of an address is the column and the digits before it the row: 0xC48 is
    // row 0xC4, column 8.
    QString cell(int address) const { return index(address >> 4, address & 0xF).data().toString(); }
    void goTo(int row, int column)
    {
        // Scrolling comes first: the cell must be in view to be clicked, and scrolling after the
        // click would close the editor again.
        table->scrollTo(index(row, column));
        clickCell(table, row, column);
        QCOMPARE(focused(), editor);
    }

    frmMemoryMap dialog;
    QTableView *table = nullptr;
    QLineEdit *editor = nullptr;
    QLineEdit *address = nullptr;
    QLabel *value = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

} // namespace

class TestFrmMemoryMap : public QObject
{
    Q_OBJECT

private slots:
    void opening()
    {
        MemoryImage image;
        Map m(image);
        QCOMPARE(m.table->model()->rowCount(), 256);
        QCOMPARE(m.table->model()->columnCount(), 16);
        // A new image is not all FF, so cells with preset bytes are checked next to an erased one.
        QCOMPARE(m.cell(0xC40), QStringLiteral("5A"));
        QCOMPARE(m.cell(0x000), QStringLiteral("FF"));
        QCOMPARE(m.cell(0xC91), QStringLiteral("14"));
        QCOMPARE(m.table->model()->headerData(0xC4, Qt::Vertical).toString(),
                 QStringLiteral("0C4"));
        QCOMPARE(m.table->model()->headerData(15, Qt::Horizontal).toString(), QStringLiteral("F"));
        QCOMPARE(m.table->currentIndex().row(), 0);
        QCOMPARE(m.table->currentIndex().column(), 0);
        QCOMPARE(m.address->text(), QStringLiteral("0000"));
        QVERIFY(m.editor->isHidden());
        // 16 data rows and all 16 columns in view, the label column twice as wide.
        QCOMPARE(m.table->rowAt(m.table->viewport()->height() - 1), 15);
        QCOMPARE(m.table->columnAt(m.table->viewport()->width() - 1), 15);
        QCOMPARE(m.table->verticalHeader()->width(), 2 * m.table->columnWidth(0));
    }

    void typeDigitsAndEnter()
    {
        MemoryImage image;
        // Copied before the dialog opens, so that the final comparison allows exactly one changed
        // byte, 0x103.
        QByteArray expected = image.bytes();
        Map m(image);
        m.goTo(0x10, 3);
        QCOMPARE(m.address->text(), QStringLiteral("0103"));
        typeText(QStringLiteral("c"));
        QCOMPARE(m.editor->text(), QStringLiteral("C")); // replaces the selected text
        typeText(QStringLiteral("8"));
        // The label follows the typing in decimal: C8 is 12 * 16 + 8 = 200.
        QCOMPARE(m.value->text(), QStringLiteral("200"));
        typeText(QStringLiteral("9")); // a third digit is dropped
        QCOMPARE(m.editor->text(), QStringLiteral("C8"));
        press(Qt::Key_Return);
        QVERIFY(m.editor->isHidden());
        QCOMPARE(m.cell(0x103), QStringLiteral("C8"));
        QCOMPARE(focused(), m.table);
        // Enter accepts the byte and moves the current cell one to the right, and the address box
        // follows.
        QCOMPARE(m.table->currentIndex().column(), 4);
        QCOMPARE(m.address->text(), QStringLiteral("0104"));
        QTest::mouseClick(m.ok, Qt::LeftButton);
        expected[0x103] = char(0xC8);
        QCOMPARE(image.bytes(), expected);
    }

    void digitInTableStartsEdit()
    {
        MemoryImage image;
        Map m(image);
        m.table->setFocus();
        typeText(QStringLiteral("a"));
        QVERIFY(m.editor->isVisible());
        QCOMPARE(m.editor->text(), QStringLiteral("A"));
        // The cursor stands behind the digit that opened the editor, so a second digit would
        // extend it rather than replace it.
        QCOMPARE(m.editor->cursorPosition(), 1);
        typeText(QStringLiteral("g-")); // not hex: dropped
        QCOMPARE(m.editor->text(), QStringLiteral("A"));
        press(Qt::Key_Return);
        // A single digit is the low one, so A is stored as 0A. Enter has also moved on to 0x001,
        // where the next keys apply.
        QCOMPARE(m.cell(0x000), QStringLiteral("0A"));
        m.table->setFocus();
        // Keypad digits arrive with KeypadModifier, so a table that accepted only unmodified keys
        // would miss them.
        QTest::keyClick(m.table, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(m.editor->text(), QStringLiteral("5"));
        press(Qt::Key_Escape);
        QCOMPARE(m.cell(0x001), QStringLiteral("FF"));
        QVERIFY(m.editor->isHidden());
        QVERIFY(m.dialog.isVisible()); // Escape stays with the editor
        press(Qt::Key_Enter); // keypad Enter in the table opens the editor with the cell text
        QCOMPARE(m.editor->text(), QStringLiteral("FF"));
        QVERIFY(m.editor->hasSelectedText());
        press(Qt::Key_Escape);
        QVERIFY(m.editor->isHidden());
        m.table->setFocus();
        QTest::keyClick(m.table, Qt::Key_Period, Qt::KeypadModifier); // the keypad separator too
        QVERIFY(m.editor->isVisible());
        QCOMPARE(m.editor->text(), QStringLiteral("FF"));
    }

    void leavingAccepts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one digit") << "7"
                                   << "07";
        // An emptied cell becomes FF, not the 3C it held before.
        QTest::newRow("empty") << ""
                               << "FF";
    }
    void leavingAccepts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MemoryImage image;
        // 3C differs from both expected results, so a cell left unchanged fails in either row.
        image.setByte(0x0C4, 0x3C);
        Map m(image);
        m.goTo(0x0C, 4);
        // The editor opens with its text selected, so one Backspace empties it.
        press(Qt::Key_Backspace);
        typeText(typed);
        // Row 2 is in view without scrolling, because row 0x0C already fitted in the 16 rows shown
        // at the start. Scrolling here would cancel the edit instead of accepting it.
        clickCell(m.table, 2, 2); // leaves the editor
        QCOMPARE(m.cell(0x0C4), stored);
        QTest::mouseClick(m.ok, Qt::LeftButton);
        QCOMPARE(image.byte(0x0C4), MemoryMap::cellByte(stored));
    }

    void enterAtRowEnd_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        // Enter in column F continues on the next row in the lower half of the memory, but stays
        // where it is from row 080 on. The first three rows test both sides of that border at
        // address 0x800.
        QTest::newRow("row 000 wraps") << 0x00 << 0x01 << 0;
        QTest::newRow("row 07F wraps") << 0x7F << 0x80 << 0;
        QTest::newRow("row 080 stays") << 0x80 << 0x80 << 15;
        QTest::newRow("row 0FF stays") << 0xFF << 0xFF << 15;
    }
    void enterAtRowEnd()
    {
        QFETCH(int, row);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        MemoryImage image;
        Map m(image);
        m.goTo(row, 15);
        press(Qt::Key_Return);
        QCOMPARE(m.table->currentIndex().row(), nextRow);
        QCOMPARE(m.table->currentIndex().column(), nextColumn);
    }

    void addressBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // 1000 hex is one past the last address, so it is held to 0FFF: row 0xFF, column 15.
        QTest::newRow("above the end") << "1000"
                                       << "0FFF" << 0xFF << 15;
        QTest::newRow("short lower case") << "c48"
                                          << "0C48" << 0xC4 << 8;
        QTest::newRow("one digit") << "7"
                                   << "0007" << 0x00 << 7;
        // Without z and q the box holds 12, which is address 0x012: row 1, column 2.
        QTest::newRow("letters dropped") << "1zq2"
                                         << "0012" << 0x01 << 2;
    }
    void addressBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, row);
        QFETCH(int, column);
        MemoryImage image;
        Map m(image);
        m.address->setFocus();
        QCoreApplication::processEvents(); // the deferred select-all on focus
        QVERIFY(m.address->hasSelectedText());
        typeText(typed);
        press(Qt::Key_Return);
        QCOMPARE(m.address->text(), shown);
        QCOMPARE(m.table->currentIndex().row(), row);
        QCOMPARE(m.table->currentIndex().column(), column);
        QVERIFY(m.editor->isVisible());
        QCOMPARE(focused(), m.editor);
        QCOMPARE(m.editor->geometry(), m.table->visualRect(m.index(row, column)));
        // With 16 rows in view, the top row can be at most 256 - 16 = 240, or 0xF0.
        if (row < 0xF0) // rows near the end cannot reach the top
            QCOMPARE(m.table->rowAt(0), row);
    }

    void addressEscapeAndSameAddress()
    {
        MemoryImage image;
        Map m(image);
        m.address->setFocus();
        typeText(QStringLiteral("12"));
        press(Qt::Key_Escape);
        // Escape in the box brings back the address of the current cell and does not close the
        // dialog.
        QCOMPARE(m.address->text(), QStringLiteral("0000"));
        QVERIFY(m.dialog.isVisible());
        press(Qt::Key_Return); // the same address: nothing happens
        QVERIFY(m.editor->isHidden());
        QCOMPARE(focused(), m.address);
    }

    void scrollingCancelsEdit()
    {
        MemoryImage image;
        Map m(image);
        m.goTo(0, 0);
        typeText(QStringLiteral("12"));
        // The typed 12 is still pending here. Scrolling discards it, unlike a click on another
        // cell, which would store it.
        m.table->verticalScrollBar()->setValue(40);
        QVERIFY(m.editor->isHidden());
        QCOMPARE(m.cell(0), QStringLiteral("FF"));
    }

    void cancelAndUntouchedOk()
    {
        MemoryImage image;
        image.setByte(0xFC3, 0x9A);
        const QByteArray before = image.bytes();
        {
            // Each Map gets its own scope, so its dialog is gone before the next one opens on the
            // same image.
            Map m(image);
            m.goTo(0x20, 1);
            typeText(QStringLiteral("00"));
            // Enter accepts 00 into the table only; Cancel must still keep it from the image.
            press(Qt::Key_Return);
            QTest::mouseClick(m.cancel, Qt::LeftButton);
            QCOMPARE(m.dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(image.bytes(), before);
        {
            Map m(image);
            m.table->setFocus();
            press(Qt::Key_Escape); // Escape in the table closes the dialog
            QVERIFY(m.dialog.isHidden());
        }
        QCOMPARE(image.bytes(), before);
        Map m(image);
        QTest::mouseClick(m.ok, Qt::LeftButton);
        QCOMPARE(image.bytes(), before);
    }
};

QTEST_MAIN(TestFrmMemoryMap)
#include "tst_frmmemorymap.moc"
