/*
 * Works the channel grid with simulated clicks, keys and wheel turns and checks the results as
 * cell texts, cursor positions and bytes of the memory image. A test usually programs channels
 * into the image, reloads the window from it, edits cells through the in-cell editors and then
 * calls SaveData, since edits stay in the cells until then. Rows and channels count from 1 in the
 * helpers, while Qt's own table items and the offsets in the image count from 0. The image, the
 * window and the language are shared state that is renewed before each test.
 */
#include "channelgridfixture.h"
#include "channels/ui/frmChannel.h"
#include "gridtesting.h"
#include "image/codecs.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

// Channel n owns bit (n - 1) % 8 of byte (n - 1) / 8: channel 10 is bit 1 (0x02) of byte 1. n must
// be at least 1, as 0 would shift by a negative count.
bool inUse(const MemoryImage &image, int n)
{
    return image.byte(Region::InUseMap + (n - 1) / 8) & (1 << ((n - 1) % 8));
}
// Same bit order as the in-use map, in a region of its own: channel 20 is bit 3 (0x08) of byte 2.
bool scanAdd(const MemoryImage &image, int n)
{
    return image.byte(Region::ScanAddMap + (n - 1) / 8) & (1 << ((n - 1) % 8));
}

} // namespace

// QObject has to stay the first base, as moc requires. The fixture supplies the image, the window
// and the helpers, so tests share state through it and not through members declared here.
class TestFrmChannel : public QObject, public ChannelGridFixture
{
    Q_OBJECT

    // Programs channel n as the fixture does, then refreshes the window.
    void program(int n, const QString &rx, std::initializer_list<std::pair<int, QString>> changes)
    {
        // The class qualifier is needed: this method hides the fixture's one of the same name, and
        // a plain call would recurse without end.
        ChannelGridFixture::program(n, rx, changes);
        m_w->RefreshChannel();
    }

private slots:
    void initTestCase() { m_tones = buildToneList(Language::English); }

    void init()
    {
        // Image and language are reset before the window opens. languageSwitch leaves the language
        // at Chinese, which would otherwise carry over into the next test.
        m_image = MemoryImage();
        m_lang = Language::English;
        QVERIFY(openGrid());
    }
    // Destroys the window before the next init replaces the image it was opened on.
    void cleanup() { m_w.reset(); }

    void layout()
    {
        CellGrid *g = m_w->findChild<CellGrid *>(QStringLiteral("ChannelGrid"));
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 128);
        QCOMPARE(g->columnCount(), 18);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("Channel Information"));
        QCOMPARE(g->horizontalHeaderItem(ColPttId)->text(), QStringLiteral("PTT ID"));
        // Header items count from 0, so item 127 is the row that the cursor and cell helpers call
        // 128.
        QCOMPARE(g->verticalHeaderItem(127)->text(), QStringLiteral("128"));
        // Column 0 is skipped, since the data columns start at 1. The comparison works both ways:
        // the three hidden columns must have width 0 and the others must not.
        for (int c = 1; c < ColumnCount; ++c) {
            const bool hidden = c == ColVox || c == ColOption || c == ColAutoResponse;
            QCOMPARE(g->columnWidth(c) == 0, hidden);
        }
        QCOMPARE(m_w->currentCell(0), (CellCursor{1, 1}));
        QVERIFY(!m_w->hasUnstoredEdits());
    }

    void createChannelByTyping()
    {
        // Kept to show later that typing a whole channel leaves the image untouched.
        const QByteArray before = m_image.bytes();
        click(*m_w, 0, 5, ColBandwidth); // an empty row sends the cursor to RX Freq
        QCOMPARE(m_w->currentCell(0), (CellCursor{5, 1}));
        QVERIFY(textBox(*m_w)->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!textBox(*m_w)->isVisible());

        type(QStringLiteral("1")); // a starting character opens the box holding just it
        QVERIFY(textBox(*m_w)->isVisible());
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("1"));
        // The box already holds "1". The digits and the point are taken while x and the comma are
        // refused, which gives 145.5.
        type(QStringLiteral("45.5x,"));
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("145.5"));
        // Enter on a free row commits the frequency, creates the channel and moves on to TX Freq
        // in column 2.
        press(Qt::Key_Return);
        QVERIFY(!textBox(*m_w)->isVisible());
        QCOMPARE(m_w->currentCell(0), (CellCursor{5, 2}));
        QCOMPARE(m_cursor, (CellCursor{5, 2}));

        // Entry c - 1 belongs to column c. TX is a copy of RX, the name stays empty, and the
        // hidden columns get their defaults as well.
        const QStringList expected = {"145.50000", "145.50000", "None", "None", "High", "Yes",
                                      "Wide",      "Off",       "Off",  "",     "1",    "Off",
                                      "Off",       "Off",       "Off",  "None", "Off"};
        for (int c = 1; c < ColumnCount; ++c)
            QCOMPARE(cell(5, c), expected[c - 1]);
        QVERIFY(m_w->hasUnstoredEdits());
        QCOMPARE(m_image.bytes(), before); // cells only, until SaveData

        m_w->SaveData();
        QVERIFY(!m_w->hasUnstoredEdits());
        // Four bytes of RX, four of TX, two each for the Decode and Encode tones, then settings.
        // Frequencies are stored as decimal digits without the point: 145.50000 becomes 14 55 00
        // 00. A tone of None is FF FF.
        QCOMPARE(recordHex(m_image, 5),
                 QStringLiteral("14 55 00 00 14 55 00 00 FF FF FF FF 18 00 FF FF"));
        QCOMPARE(nameSlotHex(m_image, 5), QStringLiteral("FF FF FF FF FF FF FF FF"));
        QVERIFY(inUse(m_image, 5) && scanAdd(m_image, 5));
        // Channel 5 is bit 4, and the exact value shows that no neighbour in the same byte was
        // marked.
        QCOMPARE(m_image.byte(Region::InUseMap), quint8(0x10));
    }

    // Storing the grid deletes every empty row, free already or not: a free
    // channel read from a radio with a record, a name and its scan bit keeps
    // none of them, and the reference byte naming it becomes 0xFF. Nothing
    // else changes: the programmed channel, the priority channel byte.
    void saveDeletesStaleFreeChannels()
    {
        program(2, QStringLiteral("145.00000"), {});
        // Channel 20's record starts at 16 * 19. Its in-use bit is deliberately left clear, which
        // makes the data stale.
        m_image.write(16 * 19, QByteArray::fromHex("14500000FFFFFFFFFFFFFFFF18FFFFFF"));
        m_image.write(Region::ChannelNames + 8 * 19, QByteArray("STALE \xFF\xFF", 8));
        m_image.setByte(Region::ScanAddMap + 2, 0x08); // channel 20
        // The reference byte counts from 0, so 19 names channel 20. The priority byte gets the
        // same value to show that it is left alone.
        m_image.setByte(Region::ChannelRefByte, 19);
        m_image.setByte(Region::PriorityChannelByte, 19);
        // Taken after the stale data is in place, so the expected image below can be written as
        // this state plus the changes made by the save.
        m_image.takeBaseline();
        m_w->RefreshChannel();
        QCOMPARE(cell(20, ColRxFreq), QString()); // in-use bit clear: shown empty
        m_w->SaveData();
        QByteArray expected = m_image.baseline();
        expected.replace(16 * 19, 16, QByteArray(16, '\xFF'));
        expected.replace(Region::ChannelNames + 8 * 19, 8, QByteArray(8, '\xFF'));
        expected[Region::ScanAddMap + 2] = 0;
        expected[Region::ChannelRefByte] = char(0xFF);
        // Comparing the whole image also catches a stray write far away from channel 20.
        QCOMPARE(hex(m_image.bytes()), hex(expected));
        QCOMPARE(m_w->programmedChannels().value(), QList<int>{2});
        click(*m_w, 0, 7, ColRxFreq);
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        // Channel 7 counts as programmed as soon as its frequency is committed in the grid, with
        // no SaveData in between.
        QCOMPARE(m_w->programmedChannels().value(), (QList<int>{2, 7}));
    }

    // A new image's reference byte 0x00 names free channel 1: its first
    // store clears that byte and no other.
    void saveOfANewImage()
    {
        QCOMPARE(m_image.byte(Region::ChannelRefByte), quint8(0x00));
        m_w->SaveData();
        QByteArray expected = MemoryImage().bytes();
        expected[Region::ChannelRefByte] = char(0xFF);
        QCOMPARE(hex(m_image.bytes()), hex(expected));
    }

    void retypeExistingChannelChangesOnlyRx()
    {
        // TX differs from RX on purpose: if retyping RX copied it into TX, as it does on a free
        // row, the 145.60000 would be lost.
        program(2, QStringLiteral("145.00000"), {{ColTxFreq, QStringLiteral("145.60000")}});
        click(*m_w, 0, 2, ColRxFreq);
        type(QStringLiteral("146.0125"));
        press(Qt::Key_Return);
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("146.01250"));
        QCOMPARE(cell(2, ColTxFreq), QStringLiteral("145.60000"));
        m_w->SaveData();
        // 146.01250 gives 14 60 12 50, and the TX bytes still read 14 56 00 00.
        QCOMPARE(recordHex(m_image, 2),
                 QStringLiteral("14 60 12 50 14 56 00 00 FF FF FF FF 18 00 FF FF"));
    }

    void clearChannel()
    {
        // Channels 3 and 4 share a byte of the in-use map (bits 2 and 3), so channel 4 shows
        // whether clearing its neighbour touches the wrong bit.
        program(3, QStringLiteral("440.00000"), {{ColName, QStringLiteral("AB    ")}});
        program(4, QStringLiteral("441.00000"), {});
        m_image.setByte(Region::ChannelRefByte, 2); // points at channel 3
        QCOMPARE(m_w->cellText(0, 3, ColName), QStringLiteral("AB    "));
        click(*m_w, 0, 3, ColRxFreq);
        // The editor opens with the whole text selected, which is why a single Backspace empties
        // it.
        QCOMPARE(textBox(*m_w)->selectedText(), QStringLiteral("440.00000"));
        press(Qt::Key_Backspace);
        // Committing an empty RX frequency clears the whole row, not just that cell. SaveData then
        // writes the record and the name as FF.
        press(Qt::Key_Return);
        for (int c = 1; c < ColumnCount; ++c)
            QCOMPARE(cell(3, c), QString());
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 3),
                 QStringLiteral("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
        QCOMPARE(nameSlotHex(m_image, 3), QStringLiteral("FF FF FF FF FF FF FF FF"));
        QVERIFY(!inUse(m_image, 3) && !scanAdd(m_image, 3));
        QVERIFY(inUse(m_image, 4));
        // The byte held 2, which counted from 0 is channel 3. A reference to a channel that is
        // gone becomes FF.
        QCOMPARE(m_image.byte(Region::ChannelRefByte), quint8(0xFF));
    }

    void receiveOnly()
    {
        // Starts with an Encode tone so that its loss shows when the TX frequency is emptied.
        program(7, QStringLiteral("145.00000"), {{ColEncode, QStringLiteral("88.5")}});
        click(*m_w, 0, 7, ColTxFreq);
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QCOMPARE(cell(7, ColTxFreq), QString());
        QCOMPARE(cell(7, ColEncode), QString());
        QCOMPARE(m_w->currentCell(0), (CellCursor{7, 3}));

        click(*m_w, 0, 7, ColEncode); // kept off the Encode cell of a receive-only row
        QCOMPARE(m_w->currentCell(0), (CellCursor{7, 2}));
        QVERIFY(textBox(*m_w)->isVisible());
        press(Qt::Key_Escape);

        click(*m_w, 0, 7, ColDecode); // Enter in its Decode box goes on to TX Power
        QVERIFY(toneBox(*m_w)->isVisible());
        press(Qt::Key_Return);
        // Column 4, Encode, is stepped over because a row without a TX frequency has no use for
        // it.
        QCOMPARE(m_w->currentCell(0), (CellCursor{7, 5}));

        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 7),
                 QStringLiteral("14 50 00 00 FF FF FF FF FF FF FF FF 18 00 FF FF"));
        m_w->RefreshChannel();
        QCOMPARE(cell(7, ColTxFreq), QString());
        // The blank Encode cell exists only in the grid. It is stored as FF FF, the same bytes as
        // no tone, so a reload shows None.
        QCOMPARE(cell(7, ColEncode), QStringLiteral("None"));
    }

    // A transmit frequency typed on a receive-only row brings the Encode cell back.
    void CommitTxFrequencyOnReceiveOnly()
    {
        program(8, QStringLiteral("145.00000"), {{ColTxFreq, QString()}, {ColEncode, QString()}});
        QCOMPARE(cell(8, ColEncode), QStringLiteral("None"));
        // Reading the image gave None even with no TX frequency, so an empty TX is committed here
        // to reach the blank Encode state that the typed frequency must undo.
        m_w->CommitTxFrequency(8, QString());
        QCOMPARE(cell(8, ColEncode), QString());
        click(*m_w, 0, 8, ColTxFreq);
        type(QStringLiteral("145.6"));
        press(Qt::Key_Return);
        QCOMPARE(cell(8, ColTxFreq), QStringLiteral("145.60000"));
        QCOMPARE(cell(8, ColEncode), QStringLiteral("None"));
    }

    void nameFilter()
    {
        program(1, QStringLiteral("145.00000"), {});
        click(*m_w, 0, 1, ColName);
        // Closes the box that the click opened, so that the next letter is typed on the cell
        // itself and has to open the box again.
        press(Qt::Key_Escape);
        type(QStringLiteral("a")); // a starting letter is taken upper case
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("A"));
        // The comma, point, slash, colon and @ are dropped. b, c, d, { and e fill the box to six
        // characters after the A, so the final f no longer fits.
        type(QStringLiteral("b,c./:@d{ef"));
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("ABCD{E")); // six at most
        QInputMethodEvent composed; // an input method's text takes no part
        composed.setCommitString(QStringLiteral("中"));
        QApplication::sendEvent(textBox(*m_w), &composed);
        QTest::keyClick(textBox(*m_w), Qt::Key_V, Qt::ControlModifier); // nor does a paste
        QCOMPARE(textBox(*m_w)->text(), QStringLiteral("ABCD{E"));
        press(Qt::Key_Return);
        QCOMPARE(cell(1, ColName), QStringLiteral("ABCD{E"));
        QCOMPARE(m_w->currentCell(0), (CellCursor{1, ColScramblerNo}));

        click(*m_w, 0, 1, ColName);
        type(QStringLiteral("ab"));
        press(Qt::Key_Return);
        // A short name is padded with blanks to six characters when it is committed.
        QCOMPARE(cell(1, ColName), QStringLiteral("AB    "));
        m_w->SaveData();
        // The slot has eight bytes: six for the name, with 20 for each blank, and two that stay
        // FF.
        QCOMPARE(nameSlotHex(m_image, 1), QStringLiteral("41 42 20 20 20 20 FF FF"));
    }

    // Each row gives the text typed over an existing 88.5, the text the cell must then show and
    // the two bytes stored for it.
    void typedTones_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QString>("bytes");
        // Tones outside the range are pulled to its nearest end, not refused: 50 becomes 67.0, and
        // 300 in the next row becomes 254.1. The digits are stored without the point, so 67.0 is
        // 06 70.
        QTest::newRow("below range") << "50"
                                     << "67.0"
                                     << "06 70";
        QTest::newRow("above range") << "300"
                                     << "254.1"
                                     << "25 41";
        QTest::newRow("whole") << "100"
                               << "100.0"
                               << "10 00";
        // Lower case is accepted and shown as upper case, and 999 is pulled down to 777. The first
        // byte carries a marker beside the first digit: 80 + 7 gives 87 for a code ending in N.
        QTest::newRow("DCS clamped") << "d999n"
                                     << "D777N"
                                     << "87 77";
        // The code's digits are not checked against octal: 089 is below the limit and is stored as
        // typed.
        QTest::newRow("DCS not octal") << "D089N"
                                       << "D089N"
                                       << "80 89";
        QTest::newRow("DCS inverted") << "D754I"
                                      << "D754I"
                                      << "C7 54";
        // After D and three digits the box drops 4 and 5 but still takes the N, which leaves a
        // complete code.
        QTest::newRow("fifth digit refused") << "D02345N"
                                             << "D023N"
                                             << "80 23";
        // Without its final letter the code is incomplete, so the commit keeps the earlier 88.5 in
        // the cell and in the record.
        QTest::newRow("DCS short refused") << "D023"
                                           << "88.5"
                                           << "08 85";
        QTest::newRow("emptied") << ""
                                 << "None"
                                 << "FF FF";
    }
    void typedTones()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cellText);
        QFETCH(QString, bytes);
        // The starting tone is what a refused entry must fall back to, and what an accepted one
        // must replace.
        program(9, QStringLiteral("145.00000"), {{ColDecode, QStringLiteral("88.5")}});
        click(*m_w, 0, 9, ColDecode);
        QComboBox *box = toneBox(*m_w);
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("88.5"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("88.5"));
        // Typing an empty text sends no key, so the selected entry has to be deleted explicitly to
        // test the emptied box.
        if (typed.isEmpty())
            press(Qt::Key_Backspace);
        type(typed);
        press(Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(cell(9, ColDecode), cellText);
        // Enter moves on to Encode whether the text was taken, adjusted or refused.
        QCOMPARE(m_w->currentCell(0), (CellCursor{9, ColEncode}));
        m_w->SaveData();
        // Channel 9's record starts at 16 * 8, and its Decode tone sits 8 bytes in, after the two
        // frequencies.
        QCOMPARE(hex(m_image.read(16 * 8 + 8, 2)), bytes);
    }

    void toneBoxEscapeRestoresAndStaysOpen()
    {
        program(9, QStringLiteral("145.00000"), {{ColEncode, QStringLiteral("D023N")}});
        click(*m_w, 0, 9, ColEncode);
        type(QStringLiteral("77"));
        QCOMPARE(toneBox(*m_w)->currentText(), QStringLiteral("77"));
        // Unlike in the frequency and name box, Escape here puts the cell's text back and leaves
        // the editor open.
        press(Qt::Key_Escape);
        QVERIFY(toneBox(*m_w)->isVisible());
        QCOMPARE(toneBox(*m_w)->currentText(), QStringLiteral("D023N"));
        press(Qt::Key_Return);
        QCOMPARE(cell(9, ColEncode), QStringLiteral("D023N"));
        // Committing the text the cell already holds does not mark the grid as edited.
        QVERIFY(!m_w->hasUnstoredEdits());
    }

    void optSignalLocksPttId()
    {
        // PTT ID starts at BOT so that the forced change to Off can be seen.
        program(10, QStringLiteral("145.00000"), {{ColPttId, QStringLiteral("BOT")}});
        click(*m_w, 0, 10, ColOptSignal);
        QComboBox *list = optionBox(*m_w);
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentText(), QStringLiteral("None"));
        press(Qt::Key_Escape); // ignored by the option list
        QVERIFY(list->isVisible());
        type(QStringLiteral("m")); // selection by typing
        QCOMPARE(list->currentText(), QStringLiteral("MSK"));
        press(Qt::Key_Return);
        QCOMPARE(cell(10, ColOptSignal), QStringLiteral("MSK"));
        QCOMPARE(cell(10, ColPttId), QStringLiteral("Off"));
        QVERIFY(m_w->isCellLocked(0, 10, ColPttId));
        // The item is fetched from the table itself, which counts from 0: item row 9 is channel
        // 10.
        QCOMPARE(m_w->grid(0)->item(9, ColPttId)->background().color(),
                 m_w->palette().color(QPalette::Disabled, QPalette::Text));
        // Enter left column 16 for column 1 of the next row, over hidden 17.
        QCOMPARE(m_w->currentCell(0), (CellCursor{11, 1}));

        click(*m_w, 0, 10, ColPttId); // the locked cell opens nothing
        QVERIFY(!optionBox(*m_w)->isVisible());
        click(*m_w, 0, 10, ColBcl); // and Enter steps over it
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(0), (CellCursor{10, ColName}));

        m_w->SaveData();
        // Bytes 12 and 13 of channel 10's record. The first keeps its default 18, and 0C in the
        // second is MSK with PTT ID off.
        QCOMPARE(hex(m_image.read(16 * 9 + 12, 2)), QStringLiteral("18 0C"));

        click(*m_w, 0, 10, ColOptSignal);
        // MSK is the last of the four entries, so three steps up reach None.
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        QCOMPARE(optionBox(*m_w)->currentText(), QStringLiteral("None"));
        press(Qt::Key_Return);
        QVERIFY(!m_w->isCellLocked(0, 10, ColPttId));
        // Unlocking does not bring BOT back: the earlier choice was given up when the lock forced
        // Off.
        QCOMPARE(cell(10, ColPttId), QStringLiteral("Off"));
        QCOMPARE(m_w->grid(0)->item(9, ColPttId)->background().style(), Qt::NoBrush);
    }

    void lockedFromImage()
    {
        // Asks for a PTT ID together with a signal that locks it. The lock must also be applied
        // when a channel is loaded, not just when the signal is picked in the list.
        program(12, QStringLiteral("145.00000"),
                {{ColPttId, QStringLiteral("BOT")}, {ColOptSignal, QStringLiteral("DTMF")}});
        QCOMPARE(cell(12, ColPttId), QStringLiteral("Off"));
        QVERIFY(m_w->isCellLocked(0, 12, ColPttId));
        m_w->SaveData();
        // Byte 13 of channel 12 holds 04 for DTMF and nothing for PTT ID, so the Off that was
        // shown is also what gets stored.
        QCOMPARE(m_image.byte(16 * 11 + 13), quint8(0x04));
    }

    void advanceOverHiddenColumnsAndWrap_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // Each row names the cell where Enter is pressed and the cell the cursor must reach.
        // Hidden columns are passed over, the last visible column leads to column 1 of the next
        // row, and row 128 leads back to row 1.
        QTest::newRow("over Vox") << 20 << int(ColScramblerNo) << 20 << int(ColCompander);
        QTest::newRow("over Option") << 20 << int(ColCompander) << 20 << int(ColScrambler);
        QTest::newRow("over AutoResponse") << 20 << int(ColOptSignal) << 21 << 1;
        QTest::newRow("last row to first") << 128 << int(ColOptSignal) << 1 << 1;
    }
    void advanceOverHiddenColumnsAndWrap()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        // The row must hold a channel first, because a click in a free row would send the cursor
        // to RX Freq instead.
        program(row, QStringLiteral("145.00000"), {});
        click(*m_w, 0, row, column);
        QVERIFY(optionBox(*m_w)->isVisible());
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(0), (CellCursor{toRow, toColumn}));
        QVERIFY(!m_w->hasUnstoredEdits()); // the same entry again is no edit
    }

    void textBoxEscapeRestoresCell()
    {
        program(1, QStringLiteral("145.00000"), {});
        click(*m_w, 0, 1, ColRxFreq);
        type(QStringLiteral("150"));
        press(Qt::Key_Escape);
        QVERIFY(!textBox(*m_w)->isVisible());
        QCOMPARE(cell(1, ColRxFreq), QStringLiteral("145.00000"));
        // With the focus back on the grid, the next key acts on the cell again.
        QCOMPARE(QApplication::focusWidget(), m_w->grid(0));
        QVERIFY(!m_w->hasUnstoredEdits());
    }

    void scrollCommits()
    {
        // Row 1 is still free, so the commit caused by scrolling has to create the channel as
        // Enter would.
        click(*m_w, 0, 1, ColRxFreq);
        type(QStringLiteral("146"));
        const int before = m_w->grid(0)->verticalScrollBar()->value();
        wheel(*m_w, 0, -1);
        QVERIFY(m_w->grid(0)->verticalScrollBar()->value() > before);
        QVERIFY(!textBox(*m_w)->isVisible());
        QCOMPARE(cell(1, ColRxFreq), QStringLiteral("146.00000"));
        // The new channel's cursor does not pull the view back.
        QVERIFY(m_w->grid(0)->verticalScrollBar()->value() > before);

        // The channel typed above was never stored. Programming it into the image gives the tone
        // half of the test a channel that survives the refresh.
        program(1, QStringLiteral("146.00000"), {});
        // The wheel moved the view down, and row 1 has to be visible again before it can be
        // clicked.
        m_w->grid(0)->scrollToTop();
        click(*m_w, 0, 1, ColDecode);
        type(QStringLiteral("300"));
        wheel(*m_w, 0, -1);
        QVERIFY(!toneBox(*m_w)->isVisible());
        // Committing by scrolling applies the same limits as Enter: 300 becomes 254.1.
        QCOMPARE(cell(1, ColDecode), QStringLiteral("254.1"));
        m_w->SaveData();
        QCOMPARE(hex(m_image.read(8, 2)), QStringLiteral("25 41"));
    }

    void focusLossCommits()
    {
        program(1, QStringLiteral("145.00000"), {});
        click(*m_w, 0, 1, ColRxFreq);
        type(QStringLiteral("147"));
        click(*m_w, 0, 1, ColPower); // the click on another cell takes the focus
        QCOMPARE(cell(1, ColRxFreq), QStringLiteral("147.00000"));
        QVERIFY(optionBox(*m_w)->isVisible());
        // Moves the list from High to Low. Nothing is confirmed with Enter, so the next click has
        // to commit it through the loss of focus.
        press(Qt::Key_Up);
        click(*m_w, 0, 1, ColRxFreq);
        QCOMPARE(cell(1, ColPower), QStringLiteral("Low"));
        QVERIFY(textBox(*m_w)->isVisible());
        type(QStringLiteral("148"));
        m_w->SaveData(); // commits the open text box first
        QVERIFY(!textBox(*m_w)->isVisible());
        // RX is 148 from the box that was still open, TX keeps 145, and byte 12 went from 18 to 08
        // because Low clears the 10 bit.
        QCOMPARE(recordHex(m_image, 1),
                 QStringLiteral("14 80 00 00 14 50 00 00 FF FF FF FF 08 00 FF FF"));
    }

    void otherKeysOnCells()
    {
        program(1, QStringLiteral("145.00000"), {});
        click(*m_w, 0, 1, ColPower);
        press(Qt::Key_Escape);
        // The option list ignores Escape, so moving the focus to the grid is what closes it.
        m_w->grid(0)->setFocus();
        // A letter typed on a cell with an option list opens neither the text box nor the list.
        type(QStringLiteral("x"));
        QVERIFY(!textBox(*m_w)->isVisible() && !optionBox(*m_w)->isVisible());
        press(Qt::Key_Right);
        QCOMPARE(m_w->currentCell(0), (CellCursor{1, ColScanAdd}));
        press(Qt::Key_Down); // onto an empty row: the next key sends the cursor home
        QCOMPARE(m_w->currentCell(0), (CellCursor{2, ColScanAdd}));
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(0), (CellCursor{2, ColRxFreq}));
        QVERIFY(textBox(*m_w)->isVisible());
    }

    // A key that only moves the cursor moves it from where it is: paging
    // from a free row (reached with Down) keeps the column; a key that opens
    // an editor on a free row still sends the cursor to RX Freq.
    void movingKeysKeepTheColumn()
    {
        // Writes the channels straight into the image and refreshes once at the end, where program
        // would reload the window for each of them. With 37 channels, row 38 is the first free
        // row.
        for (int n = 1; n <= 37; ++n)
            EncodeChannel(m_image, RecordKind::Memory, n,
                          newChannelTexts(QStringLiteral("145.00000"), m_lang), m_lang);
        m_w->RefreshChannel();
        click(*m_w, 0, 37, ColPower);
        press(Qt::Key_Escape);
        m_w->grid(0)->setFocus();
        press(Qt::Key_Down); // onto free row 38
        QCOMPARE(m_w->currentCell(0), (CellCursor{38, ColPower}));
        press(Qt::Key_PageUp);
        QVERIFY(m_w->currentCell(0).row < 38);
        QCOMPARE(m_w->currentCell(0).column, int(ColPower));
        // The first PageDown makes up for the PageUp, and the second carries the cursor on into
        // the free rows.
        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        QVERIFY(m_w->currentCell(0).row > 38);
        QCOMPARE(m_w->currentCell(0).column, int(ColPower));
        press(Qt::Key_Up);
        QCOMPARE(m_w->currentCell(0).column, int(ColPower));
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(0).column, int(ColRxFreq));
        QVERIFY(textBox(*m_w)->isVisible());
    }

    void languageSwitch()
    {
        program(1, QStringLiteral("145.00000"), {{ColPower, QStringLiteral("Low")}});
        m_w->SaveData();
        // The fixture's language has to change along with the window's, since the helpers use it
        // to turn texts into bytes.
        m_lang = Language::Chinese;
        m_w->setLanguage(m_lang);
        // Words such as Low and None are read from the image again in the new language.
        m_w->RefreshChannel();
        QCOMPARE(m_w->windowTitle(), QStringLiteral("信道信息"));
        QCOMPARE(cell(1, ColPower), QStringLiteral("低"));
        QCOMPARE(cell(1, ColDecode), QStringLiteral("无"));
        QCOMPARE(toneBox(*m_w)->itemText(0), QStringLiteral("无"));
        QCOMPARE(m_w->grid(0)->horizontalHeaderItem(ColRxFreq)->text(), QStringLiteral("接收频率"));
        click(*m_w, 0, 2, ColRxFreq);
        type(QStringLiteral("146"));
        press(Qt::Key_Return);
        // A channel created after the switch gets its defaults in the new language too.
        QCOMPARE(cell(2, ColPower), QStringLiteral("高"));
        m_w->SaveData();
        // The stored bytes do not depend on the language: Low is still 08 in byte 12, and the
        // channel typed in Chinese gets the same 18 as an English one.
        QCOMPARE(recordHex(m_image, 1),
                 QStringLiteral("14 50 00 00 14 50 00 00 FF FF FF FF 08 00 FF FF"));
        QCOMPARE(recordHex(m_image, 2),
                 QStringLiteral("14 60 00 00 14 60 00 00 FF FF FF FF 18 00 FF FF"));
    }

    // A mouse user opens an in-cell list by its arrow and picks an entry:
    // the list stays open for the pick, and the pick is committed by the
    // rules of the list (Opt Signal locks the PTT ID).
    void listArrowOpensThenPickCommits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TX Power") << int(ColPower) << 0 << QStringLiteral("Low");
        QTest::newRow("Opt Signal") << int(ColOptSignal) << 3 << QStringLiteral("MSK");
        // Entry 0 of the tone list is None, so tone entries are counted from 1. The plain tones
        // come before the DCS codes, which is how D023N comes to be entry 51.
        QTest::newRow("Decode tone") << int(ColDecode) << 9 << QStringLiteral("88.5");
        QTest::newRow("Encode DCS") << int(ColEncode) << 51 << QStringLiteral("D023N");
    }
    void listArrowOpensThenPickCommits()
    {
        QFETCH(int, column);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        // PTT ID is BOT in each run, so both the forced Off and its return through Undo can be
        // checked.
        program(4, QStringLiteral("145.00000"), {{ColPttId, QStringLiteral("BOT")}});
        click(*m_w, 0, 4, column);
        QComboBox *box =
            column == ColDecode || column == ColEncode ? toneBox(*m_w) : optionBox(*m_w);
        QVERIFY(box->isVisible());
        QVERIFY(clickArrow(box));
        QVERIFY(box->isVisible()); // the editor stayed open under its list
        QVERIFY(clickEntry(box, entry));
        QVERIFY(!box->isVisible());
        QCOMPARE(cell(4, column), expected);
        // A pick with the mouse leaves the cursor on the cell, where Enter would move it on.
        QCOMPARE(m_w->currentCell(0), (CellCursor{4, column}));
        QCOMPARE(m_w->isCellLocked(0, 4, ColPttId), column == ColOptSignal);
        QCOMPARE(cell(4, ColPttId),
                 column == ColOptSignal ? QStringLiteral("Off") : QStringLiteral("BOT"));
        m_w->Undo(); // the pick with what its rule did is one step
        QCOMPARE(cell(4, ColPttId), QStringLiteral("BOT"));
        QVERIFY(!m_w->isCellLocked(0, 4, ColPttId));
        // These are the values a new channel starts with, so Undo has to restore the picked cell
        // as well as the PTT ID.
        QCOMPARE(cell(4, column),
                 column == ColPower ? QStringLiteral("High") : QStringLiteral("None"));
    }

    // On rows picked in the row header the current cell still shows where a
    // key goes, and a locked PTT ID keeps its grey; moving inside the picked
    // rows keeps them picked.
    void currentCellOnPickedRows()
    {
        program(2, QStringLiteral("145.00000"), {});
        // The locked row lies in the middle of the picked ones, so its grey has to show through
        // the selection.
        program(3, QStringLiteral("145.10000"), {{ColOptSignal, QStringLiteral("DTMF")}});
        program(4, QStringLiteral("145.20000"), {});
        CellGrid *g = m_w->grid(0);
        QHeaderView *header = g->verticalHeader();
        auto clickHeader = [&](int row, Qt::KeyboardModifiers mods) {
            // Header sections count from 0, and half the section's height puts the click in the
            // middle of the row's header.
            const int y =
                header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, mods,
                              QPoint(header->width() / 2, y));
        };
        clickHeader(2, {});
        clickHeader(4, Qt::ShiftModifier);
        QCOMPARE(m_w->selectedChannels(), (QList<int>{2, 3, 4}));
        press(Qt::Key_Right);
        press(Qt::Key_Up);
        QCOMPARE(m_w->currentCell(0), (CellCursor{3, ColTxFreq}));
        QCOMPARE(m_w->selectedChannels(), (QList<int>{2, 3, 4}));
        click(*m_w, 0, 2, ColPower); // a click inside the picked rows
        QVERIFY(optionBox(*m_w)->isVisible());
        press(Qt::Key_Escape);
        // Closes the option list, which stays open on Escape, so that no editor covers the cells
        // in the picture.
        g->setFocus();
        QCOMPARE(m_w->selectedChannels(), (QList<int>{2, 3, 4}));
        QCOMPARE(m_w->currentCell(0), (CellCursor{2, ColPower}));

        QCoreApplication::processEvents();
        const QImage shot = g->viewport()->grab().toImage();
        auto colour = [&](int row, int column) {
            // cellRect is in viewport coordinates, the same as the grabbed picture. The sample
            // lies 20 pixels left of the cell's centre.
            return shot.pixelColor(m_w->cellRect(0, row, column).center() + QPoint(-20, 0));
        };
        // Row 3 is picked but does not hold the cursor, so its colour is the plain selection
        // colour the others are compared with.
        const QColor picked = colour(3, ColBandwidth);
        QCOMPARE(colour(2, ColBandwidth), picked);
        QVERIFY(colour(2, ColPower) != picked); // the current cell
        QCOMPARE(colour(3, ColPttId), m_w->palette().color(QPalette::Disabled, QPalette::Text));

        click(*m_w, 0, 6, ColRxFreq); // outside them: that row alone
        press(Qt::Key_Escape);
        QCOMPARE(m_w->selectedChannels(), QList<int>{6});
    }

    // The columns share the width of the window: no blank strip at the right.
    void columnsFillTheWidth()
    {
        for (const int width : {1500, 1900}) {
            m_w->resize(width, 600);
            QCoreApplication::processEvents();
            CellGrid *g = m_w->grid(0);
            int sum = 0;
            // Hidden columns add 0, so the visible ones alone must fill the viewport to the pixel.
            for (int c = ColRxFreq; c < ColumnCount; ++c)
                sum += g->columnWidth(c);
            QCOMPARE(sum, g->viewport()->width());
            QVERIFY(!g->horizontalScrollBar()->isVisible());
        }
        // An open editor follows its cell when the columns widen.
        program(1, QStringLiteral("145.00000"), {});
        // Leaves the text box open on purpose, so that the resize has to move it.
        click(*m_w, 0, 1, ColName);
        m_w->resize(1600, 600);
        QCoreApplication::processEvents();
        // The text box's geometry is relative to the window while cellRect is relative to the
        // viewport, so the centre is converted before the two are compared.
        QVERIFY(m_w->cellRect(0, 1, ColName)
                    .contains(m_w->grid(0)->viewport()->mapFrom(
                        m_w.get(), textBox(*m_w)->geometry().center())));
    }

    void refreshPaintsOnce()
    {
        // With all 128 rows filled, the refresh changes the whole grid, which is where repeated
        // painting would show.
        for (int n = 1; n <= 128; ++n) {
            ChannelTexts t = newChannelTexts(QStringLiteral("145.00000"), m_lang);
            EncodeChannel(m_image, RecordKind::Memory, n, t, m_lang);
        }
        // Handles paints still pending from opening the window, so that they are not counted
        // below.
        QCoreApplication::processEvents();
        int paints = 0;
        struct Counter : QObject
        {
            int *n;
            explicit Counter(int *c) : n(c) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                // Returning false lets the event through, so the viewport still paints while it is
                // being counted.
                return false;
            }
        } counter(&paints);
        m_w->grid(0)->viewport()->installEventFilter(&counter);
        m_w->RefreshChannel();
        // The refresh may not paint while it runs. Its updates are queued and must merge into the
        // single paint counted after the events are processed.
        QCOMPARE(paints, 0);
        QCoreApplication::processEvents();
        QCOMPARE(paints, 1);
        m_w->grid(0)->viewport()->removeEventFilter(&counter);
    }
};

QTEST_MAIN(TestFrmChannel)
#include "tst_frmchannel.moc"
