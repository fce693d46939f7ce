/*
 * Drives the frmVFO window with simulated clicks and keys, then checks both the cells shown and
 * the bytes stored. Each test starts from a freshly filled MemoryImage and a new window, and bytes
 * written straight into the image are followed by RefreshChannel() before the grid is read. Edits
 * show in the grid at once, but the image is compared after SaveData(), which encodes the grid
 * back into the 16-byte records. The window works on the image and cursor held by the test object,
 * so a test can look at them from outside.
 */
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

constexpr int VfoGrid = frmVFO::VfoGrid;
constexpr int CallGrid = frmVFO::CallGrid;

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the records below
// only group the fields.
QByteArray bytesOf(const char *hexText)
{
    return QByteArray::fromHex(hexText);
}

} // namespace

class TestFrmVFO : public QObject
{
    Q_OBJECT

    MemoryImage m_image;
    Language m_lang = Language::English;
    QStringList m_tones;
    // Passed to the window, which updates it as cells are entered. init() does not reset it, so a
    // test has to click a cell before comparing it.
    CellCursor m_cursor;
    // Declared last so that it is destroyed first, ahead of the image, tone list and cursor it was
    // built on.
    std::unique_ptr<frmVFO> m_w;

    // Rows count from 1 here, while the header items of the grid count from 0: VFO-B is row 2 for
    // cellText() but verticalHeaderItem(1). Column numbers are the same in both.
    QString cell(int g, int row, int column) const { return m_w->cellText(g, row, column); }
    QString record(int address) const { return hex(m_image.read(address, 16)); }

private slots:
    void initTestCase() { m_tones = buildToneList(Language::English); }

    // QtTest calls this before each test function and again for each data row, so rows of a table
    // do not see one another's edits.
    void init()
    {
        m_image = MemoryImage();
        // Record layout: receive frequency in bytes 0-3, offset in 4-7, decode tone in 8-9, encode
        // tone in 10-11, then flag bytes. Frequencies are decimal digits with five decimals, so
        // 14500000 reads 145.00000 and 00060000 reads 0.60000. Tones have one decimal, so 0885
        // reads 88.5, and FFFF means none.
        m_image.write(Region::VfoA, bytesOf("14500000 00060000 FFFF FFFF 18 00 FFFF"));
        m_image.write(Region::VfoB, bytesOf("44000000 00500000 0885 FFFF 18 00 FFFF"));
        // The call record holds a full transmit frequency in bytes 4-7, where the VFO records hold
        // an offset.
        m_image.write(Region::CallChannel, bytesOf("14600000 14600000 FFFF FFFF 18 00 FFFF"));
        m_lang = Language::English;
        m_w = std::make_unique<frmVFO>(m_image, m_lang, m_tones, m_cursor);
        QVERIFY(showActive(*m_w));
    }
    void cleanup() { m_w.reset(); }

    void layout()
    {
        auto *vfo = m_w->findChild<CellGrid *>(QStringLiteral("GridCH(0)"));
        auto *call = m_w->findChild<CellGrid *>(QStringLiteral("GridCH(1)"));
        QVERIFY(vfo && call);
        QCOMPARE(vfo->rowCount(), 2);
        QCOMPARE(call->rowCount(), 1);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("VFO| Call"));
        QCOMPARE(vfo->verticalHeaderItem(1)->text(), QStringLiteral("VFO-B"));
        QCOMPARE(call->verticalHeaderItem(0)->text(), QStringLiteral("Call"));
        QCOMPARE(vfo->horizontalHeaderItem(ColTxFreq)->text(), QStringLiteral("Offset Freq"));
        QCOMPARE(vfo->horizontalHeaderItem(ColDuplex)->text(), QStringLiteral("Duplex"));
        QCOMPARE(call->horizontalHeaderItem(ColTxFreq)->text(), QStringLiteral("TX Freq"));
        // Hidden columns stay in the grid with width 0, so column numbers agree between the two
        // grids. The call grid hides Duplex as well, since it has no offset to apply.
        for (int c = 1; c < ColumnCount; ++c) {
            const bool hidden =
                c == ColVox || c == ColOption || c == ColAutoResponse || c == ColName;
            QCOMPARE(vfo->columnWidth(c) == 0, hidden);
            QCOMPARE(call->columnWidth(c) == 0, hidden || c == ColDuplex);
        }
        QCOMPARE(cell(VfoGrid, 1, ColRxFreq), QStringLiteral("145.00000"));
        QCOMPARE(cell(VfoGrid, 1, ColTxFreq), QStringLiteral("0.60000"));
        QCOMPARE(cell(VfoGrid, 2, ColDecode), QStringLiteral("88.5"));
        QCOMPARE(cell(CallGrid, 1, ColTxFreq), QStringLiteral("146.00000"));
        QCOMPARE(cell(CallGrid, 1, ColDuplex), QString());
        QCOMPARE(cell(VfoGrid, 1, ColName), QString());
    }

    // Duplex sits in the top two bits of byte 12. 0xD8 has both set, a value with no list entry of
    // its own; it shows as Off, and saving normalizes it to 00, leaving the low six bits: 0xD8
    // becomes 0x18.
    void duplexThreeReadsOff()
    {
        m_image.setByte(Region::VfoA + 12, 0xD8);
        m_w->RefreshChannel();
        QCOMPARE(cell(VfoGrid, 1, ColDuplex), QStringLiteral("Off"));
        m_w->SaveData();
        QCOMPARE(m_image.byte(Region::VfoA + 12), quint8(0x18));
    }

    void duplexList()
    {
        click(*m_w, VfoGrid, 2, ColDuplex);
        QComboBox *list = optionBox(*m_w);
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QStringLiteral("Minus"));
        // The list opens on Off, entry 0, so two steps reach Minus, entry 2. Stored in the top two
        // bits that is 0x80, which with the untouched 0x18 gives 0x98.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 2, ColDuplex), QStringLiteral("Minus"));
        QCOMPARE(m_w->currentCell(VfoGrid), (CellCursor{2, ColBandwidth}));
        m_w->SaveData();
        QCOMPARE(m_image.byte(Region::VfoB + 12), quint8(0x98));
    }

    // An empty box is not an error and does not hold the user in the cell: Enter restores the old
    // value and still moves on. The expected column + 1 holds because none of these columns is
    // followed by a hidden or locked one.
    void emptiedFrequencyKeepsCell_data()
    {
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("column");
        // The cast matters: a streamed value must have the exact type declared with addColumn,
        // here int.
        QTest::newRow("VFO receive") << VfoGrid << int(ColRxFreq);
        QTest::newRow("VFO offset") << VfoGrid << int(ColTxFreq);
        QTest::newRow("call transmit") << CallGrid << int(ColTxFreq);
    }
    void emptiedFrequencyKeepsCell()
    {
        QFETCH(int, g);
        QFETCH(int, column);
        const QString before = cell(g, 1, column);
        click(*m_w, g, 1, column);
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QCOMPARE(cell(g, 1, column), before);
        QCOMPARE(m_w->currentCell(g), (CellCursor{1, column + 1}));
    }

    // The largest offset depends on the receive frequency in the same row. VFO A is on 145 MHz, so
    // 50 is cut to 41.99500, stored as 04 19 95 00; VFO B is on 440 MHz and keeps 50.00000. Zero
    // is accepted as an offset.
    void offsetLimitedByBand_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("VFO A 50") << 1 << "50"
                                  << "41.99500"
                                  << "04 19 95 00";
        QTest::newRow("VFO B 50") << 2 << "50"
                                  << "50.00000"
                                  << "05 00 00 00";
        QTest::newRow("VFO A 0.6") << 1 << ".6"
                                   << "0.60000"
                                   << "00 06 00 00";
        QTest::newRow("VFO B 0") << 2 << "0"
                                 << "0.00000"
                                 << "00 00 00 00";
    }
    void offsetLimitedByBand()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, bytes);
        click(*m_w, VfoGrid, row, ColTxFreq);
        type(typed);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, row, ColTxFreq), shown);
        m_w->SaveData();
        QCOMPARE(hex(m_image.read(row == 1 ? Region::VfoA + 4 : Region::VfoB + 4, 4)), bytes);
    }

    void receiveAndCallFrequencies()
    {
        click(*m_w, VfoGrid, 1, ColRxFreq);
        type(QStringLiteral("446.00625")); // either band is taken
        press(Qt::Key_Return);
        click(*m_w, CallGrid, 1, ColTxFreq);
        type(QStringLiteral("147.5"));
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 1, ColRxFreq), QStringLiteral("446.00625"));
        // Moving the receive frequency to the other band leaves the stored offset as it was.
        QCOMPARE(cell(VfoGrid, 1, ColTxFreq), QStringLiteral("0.60000"));
        QVERIFY(m_w->hasUnstoredEdits());
        m_w->SaveData();
        QVERIFY(!m_w->hasUnstoredEdits());
        QCOMPARE(record(Region::VfoA),
                 QStringLiteral("44 60 06 25 00 06 00 00 FF FF FF FF 18 00 FF FF"));
        QCOMPARE(record(Region::CallChannel),
                 QStringLiteral("14 60 00 00 14 75 00 00 FF FF FF FF 18 00 FF FF"));
    }

    // Escape puts back the text the box opened with but does not close it, and it works
    // repeatedly. Enter on that unchanged text must not count as an edit.
    void escapeKeepsBoxOpen()
    {
        click(*m_w, VfoGrid, 1, ColRxFreq);
        type(QStringLiteral("150"));
        press(Qt::Key_Escape);
        QVERIFY(textBox(*m_w)->isVisible());
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("145.00000"));
        type(QStringLiteral("1"));
        press(Qt::Key_Escape);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 1, ColRxFreq), QStringLiteral("145.00000"));
        QVERIFY(!m_w->hasUnstoredEdits());
    }

    // Choosing an optional signal locks PTT-ID in that row and forces it to Off. In byte 13 the
    // old 0x01 is therefore cleared and DTMF adds 0x04, giving 0x04 rather than 0x05.
    void optSignalLocksOnlyItsRow()
    {
        m_image.setByte(Region::VfoA + 13, 0x01); // PTT-ID BOT
        m_w->RefreshChannel();
        QCOMPARE(cell(VfoGrid, 1, ColPttId), QStringLiteral("BOT"));
        click(*m_w, VfoGrid, 1, ColOptSignal);
        press(Qt::Key_Down);
        QCOMPARE(optionBox(*m_w)->currentText(), QStringLiteral("DTMF"));
        press(Qt::Key_Return);
        QVERIFY(m_w->isCellLocked(VfoGrid, 1, ColPttId));
        QCOMPARE(cell(VfoGrid, 1, ColPttId), QStringLiteral("Off"));
        QVERIFY(!m_w->isCellLocked(VfoGrid, 2, ColPttId));
        QCOMPARE(m_w->currentCell(VfoGrid), (CellCursor{2, 1}));
        m_w->SaveData();
        QCOMPARE(m_image.byte(Region::VfoA + 13), quint8(0x04));
        // Reloading shows that the lock is derived from the stored byte and is not just left over
        // from the click.
        m_w->RefreshChannel();
        QVERIFY(m_w->isCellLocked(VfoGrid, 1, ColPttId));

        click(*m_w, VfoGrid, 1, ColBcl); // Enter steps over the locked cell and hidden Name
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(VfoGrid), (CellCursor{1, ColScramblerNo}));
    }

    // Enter without a change commits nothing new and moves to the next visible column. From the
    // last column it goes to the next row, and from the last row back to row 1, column 1, of the
    // same grid.
    void advance_data()
    {
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("VFO over Name") << VfoGrid << 1 << int(ColPttId) << 1 << int(ColScramblerNo);
        QTest::newRow("VFO B to A") << VfoGrid << 2 << int(ColOptSignal) << 1 << 1;
        QTest::newRow("call over Scan Add")
            << CallGrid << 1 << int(ColPower) << 1 << int(ColBandwidth);
        QTest::newRow("call wraps") << CallGrid << 1 << int(ColOptSignal) << 1 << 1;
    }
    void advance()
    {
        QFETCH(int, g);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        click(*m_w, g, row, column);
        QVERIFY(optionBox(*m_w)->isVisible());
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(g), (CellCursor{toRow, toColumn}));
    }

    void toneList()
    {
        click(*m_w, VfoGrid, 1, ColDecode);
        QComboBox *box = toneBox(*m_w);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isEditable());
        QCOMPARE(box->currentIndex(), 0);
        // The list cannot be typed into, and a letter that matches no entry must leave the
        // selection alone.
        type(QStringLiteral("x"));
        QCOMPARE(box->currentIndex(), 0);
        press(Qt::Key_Down);
        QCOMPARE(box->currentText(), QStringLiteral("67.0"));
        press(Qt::Key_Escape); // back to the opening entry, still open
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("None"));
        // Entry 0 is None, 1 is 67.0 and 2 is 69.3, so two steps from None store 06 93. The encode
        // tone in the next two bytes stays FF FF.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 1, ColDecode), QStringLiteral("69.3"));
        QCOMPARE(m_w->currentCell(VfoGrid), (CellCursor{1, ColEncode}));
        m_w->SaveData();
        QCOMPARE(hex(m_image.read(Region::VfoA + 8, 4)), QStringLiteral("06 93 FF FF"));
    }

    // A stored tone that is missing from the list is still shown, as 0123 gives 12.3, and the list
    // opens with nothing selected. Enter on index -1 must keep the tone instead of replacing it
    // with None.
    void unlistedToneKept()
    {
        m_image.write(Region::VfoB + 8, bytesOf("0123"));
        m_w->RefreshChannel();
        QCOMPARE(cell(VfoGrid, 2, ColDecode), QStringLiteral("12.3"));
        click(*m_w, VfoGrid, 2, ColDecode);
        QVERIFY(toneBox(*m_w)->isVisible());
        QCOMPARE(toneBox(*m_w)->currentIndex(), -1);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 2, ColDecode), QStringLiteral("12.3"));
        QVERIFY(!m_w->hasUnstoredEdits());
    }

    // The call grid hides Duplex, but the bits in its record have to survive an edit of another
    // field in the same byte. Going to Low clears only 0x10, so 0x98 becomes 0x88 with the top bit
    // intact.
    void callKeepsShiftBits()
    {
        m_image.setByte(Region::CallChannel + 12, 0x98);
        m_w->RefreshChannel();
        click(*m_w, CallGrid, 1, ColPower);
        press(Qt::Key_Up);
        press(Qt::Key_Return);
        QCOMPARE(cell(CallGrid, 1, ColPower), QStringLiteral("Low"));
        m_w->SaveData();
        QCOMPARE(m_image.byte(Region::CallChannel + 12), quint8(0x88));
        QCOMPARE(hex(m_image.read(Region::CallChannel + 14, 2)), QStringLiteral("FF FF"));
    }

    // Leaving a text box by clicking elsewhere commits it, and the value must land in the grid
    // where editing began, even though the new cell belongs to the other grid.
    void editorBelongsToItsGrid()
    {
        click(*m_w, VfoGrid, 2, ColRxFreq);
        type(QStringLiteral("430"));
        click(*m_w, CallGrid, 1, ColPower); // focus leaves the box for the other grid
        QCOMPARE(cell(VfoGrid, 2, ColRxFreq), QStringLiteral("430.00000"));
        QCOMPARE(cell(CallGrid, 1, ColRxFreq), QStringLiteral("146.00000"));
        QVERIFY(optionBox(*m_w)->isVisible());
        QCOMPARE(m_cursor, (CellCursor{1, ColPower}));
    }

    void scrollCommits()
    {
        m_w->resize(500, 400); // narrow enough to scroll sideways
        QCoreApplication::processEvents();
        click(*m_w, VfoGrid, 1, ColRxFreq);
        type(QStringLiteral("150"));
        QScrollBar *bar = m_w->grid(VfoGrid)->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Clicks near the right end of the bar, to scroll the way a user would; the check on
        // value() confirms that the grid really moved before the commit is examined.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 30, bar->height() / 2));
        QVERIFY(bar->value() > 0);
        QVERIFY(!textBox(*m_w)->isVisible());
        QCOMPARE(cell(VfoGrid, 1, ColRxFreq), QStringLiteral("150.00000"));
    }

    // The pick-only tone list and the option lists open by their arrow and
    // commit the entry picked with the mouse.
    void listArrowOpensThenPickCommits_data()
    {
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("VFO B duplex") << VfoGrid << int(ColDuplex) << 2 << QStringLiteral("Minus");
        QTest::newRow("VFO B tone") << VfoGrid << int(ColEncode) << 13 << QStringLiteral("100.0");
        QTest::newRow("call signal")
            << CallGrid << int(ColOptSignal) << 1 << QStringLiteral("DTMF");
    }
    void listArrowOpensThenPickCommits()
    {
        QFETCH(int, g);
        QFETCH(int, column);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        // VFO rows use row 2 to cover the second record; the call grid has a single row.
        const int row = g == VfoGrid ? 2 : 1;
        click(*m_w, g, row, column);
        QComboBox *box = column == ColEncode ? toneBox(*m_w) : optionBox(*m_w);
        QVERIFY(box->isVisible());
        QVERIFY(clickArrow(box));
        QVERIFY(box->isVisible());
        QVERIFY(clickEntry(box, entry));
        QVERIFY(!box->isVisible());
        QCOMPARE(cell(g, row, column), expected);
        // Only the signal case picks an entry that locks PTT-ID, so the other cases must leave it
        // unlocked.
        QCOMPARE(m_w->isCellLocked(g, row, ColPttId), column == ColOptSignal);
        // A mouse pick commits and closes the list but stays on the cell, unlike Enter, which
        // moves on.
        QCOMPARE(m_w->currentCell(g), (CellCursor{row, column}));
    }

    // No sideways scroll bar while every column fits; when one is needed the
    // grids grow by its height, so no row is hidden under it.
    void scrollBarsOnlyWhenNeeded()
    {
        for (const int width : {1600, 700}) {
            m_w->resize(width, 400);
            // Lets the pending resize and layout events run before sizes are read.
            QCoreApplication::processEvents();
            for (const int g : {VfoGrid, CallGrid}) {
                CellGrid *grid = m_w->grid(g);
                QCOMPARE(grid->horizontalScrollBar()->isVisible(), width < 1000);
                // The viewport excludes the header and the scroll bar, so its height must equal
                // the rows alone at both widths.
                QCOMPARE(grid->viewport()->height(),
                         grid->verticalHeader()->defaultSectionSize() * grid->rowCount());
            }
        }
    }

    void chinese()
    {
        m_lang = Language::Chinese;
        m_w->setLanguage(m_lang);
        m_w->RefreshChannel();
        QCOMPARE(m_w->windowTitle(), QStringLiteral("全频信道| Call"));
        QCOMPARE(m_w->grid(VfoGrid)->verticalHeaderItem(0)->text(), QStringLiteral("全频信道-A"));
        QCOMPARE(cell(VfoGrid, 1, ColDuplex), QStringLiteral("关"));
        QCOMPARE(cell(VfoGrid, 1, ColDecode), QStringLiteral("无"));
        // The test leaves m_tones as the English list, so the translated first entry has to come
        // from the window itself.
        QCOMPARE(toneBox(*m_w)->itemText(0), QStringLiteral("无"));
        click(*m_w, VfoGrid, 1, ColDuplex);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(cell(VfoGrid, 1, ColDuplex), QStringLiteral("加"));
        m_w->SaveData();
        // Plus is entry 1, so the top two bits become 01: 0x40 with 0x18 gives 0x58, the same
        // encoding as in English.
        QCOMPARE(m_image.byte(Region::VfoA + 12), quint8(0x58));
    }
};

QTEST_MAIN(TestFrmVFO)
#include "tst_frmvfo.moc"
