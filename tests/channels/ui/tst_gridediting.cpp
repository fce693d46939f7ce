// Whole-row editing of the channel grid (selection, clipboard, insert, move,
// delete, channel lists) and undo/redo in the channel and VFO windows, driven
// with real keys and clicks; the image bytes are read after SaveData.

#include "channelgridfixture.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"
#include "screenshots.h"

#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

// Sixteen FF bytes, the record of a channel that holds nothing. recordHex() output is compared
// with it after an insert, a delete or an undo has left a row free.
const QString Free = QStringLiteral("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");

} // namespace

// Edits go through the real window: header clicks choose rows, keys change them, and the grid's
// cells are checked at once. The image is compared after SaveData(), which carries the grid's
// edits into it. Each test starts from the same channels 2, 3 and 5, set up by init(), so expected
// rows and bytes can be written out in full. The window, image, tones and cursor come from the
// fixture and are shared by the helpers, and a test that programs the image while the grid is open
// has to call RefreshChannel() before the grid shows it.
class TestGridEditing : public QObject, public ChannelGridFixture
{
    Q_OBJECT

    CellGrid *grid() const { return m_w->grid(0); }

    // A click on the row header of channel `row`, with `modifiers`.
    void clickRowHeader(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Channels count from 1 and header sections from 0, so channel 7 is section 6. Scrolling
        // comes first because sectionViewportPosition() depends on the scroll offset, and a click
        // on a row out of view would miss. The y is the middle of the section, clear of the
        // borders between rows.
        QHeaderView *header = grid()->verticalHeader();
        grid()->scrollToItem(grid()->item(row - 1, ColRxFreq));
        const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
        // The click is sent to the viewport, since that child widget receives a header's mouse
        // events and the position was worked out in its coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->width() / 2, y));
    }

private slots:
    void initTestCase() { m_tones = buildToneList(Language::English); }

    // Qt Test runs this before each test and cleanup() after it. The image is filled before
    // openGrid(), so the grid opens with these channels already in it. Channel 2 has a value in
    // many columns, to make a lost or shifted field show up. Channel 5 has an empty transmit
    // frequency.
    void init()
    {
        m_image = MemoryImage();
        m_lang = Language::English;
        program(2, "145.50000",
                {{ColTxFreq, "144.90000"},
                 {ColDecode, "D023I"},
                 {ColEncode, "88.5"},
                 {ColPower, "Low"},
                 {ColName, "RPT2  "},
                 {ColVox, "On"},
                 {ColOptSignal, "MSK"},
                 {ColScramblerNo, "3"}});
        program(3, "446.00625", {{ColScanAdd, "No"}, {ColBandwidth, "Narrow"}});
        program(5, "433.50000", {{ColTxFreq, ""}, {ColEncode, ""}});
        QVERIFY(openGrid());
        grid()->setFocus();
        // A first save frees the channel reference byte (it named free channel 1).
        m_w->SaveData();
        // The baseline is taken after the save, so it already contains the change that save makes.
        // A test that undoes its edits can then compare whole images byte for byte.
        m_image.takeBaseline();
    }
    void cleanup() { m_w.reset(); }

    void wholeRowSelection()
    {
        // An editor is left open on purpose: the header click has to close it and move the
        // keyboard to the grid, or the Ctrl+C below would go to the editor.
        click(*m_w, 0, 3, ColPower);
        QVERIFY(optionBox(*m_w)->isVisible());
        clickRowHeader(2); // commits the open editor and gives the keys to the grid
        QVERIFY(!optionBox(*m_w)->isVisible());
        QCOMPARE(m_w->currentCell(0), (CellCursor{2, ColPower})); // the column stays
        QCOMPARE(m_w->selectedChannels(), QList<int>({2}));
        key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("2\t145.50000\t"));
        QVERIFY(!textBox(*m_w)->isVisible()); // the header opens no editor
        // Shift extends from the row clicked last, giving 2 to 4, and Ctrl then adds 7 without
        // filling the gap.
        clickRowHeader(4, Qt::ShiftModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({2, 3, 4}));
        clickRowHeader(7, Qt::ControlModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({2, 3, 4, 7}));
        // Grid rows count from 0, so item row 2 is channel 3, which no click touched directly. Its
        // cells from ColRxFreq on must be selected, not just its header.
        for (int c = ColRxFreq; c < ColumnCount; ++c)
            QVERIFY(grid()->item(2, c)->isSelected());
        clickRowHeader(3);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({3, 4, 5}));
    }

    void copyToPlainText()
    {
        clickRowHeader(2);
        clickRowHeader(3, Qt::ShiftModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        // A row is the channel number, then the cells from ColRxFreq on, with tabs between them
        // and a newline at the end. Names keep their padding blanks, and the empty name of channel
        // 3 still takes a field, hence the two tabs before its scrambler number 1.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("2\t145.50000\t144.90000\tD023I\t88.5\tLow\tYes\tWide\tOff\tOff\t"
                                "RPT2  \t3\tOn\tOff\tOff\tOff\tMSK\tOn\n"
                                "3\t446.00625\t446.00625\tNone\tNone\tHigh\tNo\tNarrow\tOff\tOff\t"
                                "\t1\tOff\tOff\tOff\tOff\tNone\tOn\n"));
    }

    void copyPasteBetweenRows()
    {
        clickRowHeader(2);
        key(Qt::Key_C, Qt::ControlModifier);
        clickRowHeader(7);
        key(Qt::Key_V, Qt::ControlModifier);
        // The lock on ColPttId comes along with the pasted contents of channel 2. The leading 2 in
        // the copied text does not choose the target; the selected row 7 does.
        QVERIFY(m_w->isCellLocked(0, 7, ColPttId));
        QCOMPARE(m_w->selectedChannels(), QList<int>({7}));
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 7), recordHex(m_image, 2));
        // Frequencies are stored as decimal digits: 145.50000 becomes 14 55 00 00 and 144.90000
        // becomes 14 49 00 00. The tones follow, with 88.5 as 08 85. Comparing with a literal as
        // well catches the case where rows 2 and 7 are wrong in the same way.
        QCOMPARE(recordHex(m_image, 7),
                 QStringLiteral("14 55 00 00 14 49 00 00 C0 23 08 85 0C 4C FF FF"));
        QCOMPARE(nameSlotHex(m_image, 7), nameSlotHex(m_image, 2));
        // Channel n has bit n - 1, so 2, 3, 5 and 7 give 0x02 + 0x04 + 0x10 + 0x40 = 0x56.
        QCOMPARE(m_image.byte(Region::InUseMap), quint8(0x56)); // 2, 3, 5, 7
    }

    // Rows typed in a spreadsheet: a heading, the other language, lower case,
    // values off the raster; pasted from row 127 on, so the third is dropped.
    void pasteFromSpreadsheet()
    {
        QGuiApplication::clipboard()->setText("CH\tRX Freq\tTX Freq\tDecode\tEncode\n"
                                              "1\t145.0125\t\td023n\t100\t低\t否\t窄带\t\t\tab,c\n"
                                              "2\t440\t445\t无\t300\tHigh\n"
                                              "3\t150\n");
        clickRowHeader(127);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({127, 128}));
        // What row 127 must read: the frequency filled out to five decimals, the Chinese words
        // turned into the window's English ones, and "ab,c" as ABC without the comma, padded to
        // six characters. Empty or absent fields take defaults such as Off and scrambler 1. The
        // transmit field is empty, and Encode stays empty too although 100 was pasted.
        const QStringList first = {"145.01250", "",    "D023N", "",       "Low", "No",
                                   "Narrow",    "Off", "Off",   "ABC   ", "1"};
        // ColRxFreq is column 1 while the list starts at 0, hence c - 1.
        for (int c = ColRxFreq; c <= ColScramblerNo; ++c)
            QCOMPARE(cell(127, c), first[c - 1]);
        QCOMPARE(cell(128, ColTxFreq), QStringLiteral("445.00000"));
        QCOMPARE(cell(128, ColDecode), QStringLiteral("None"));
        // The pasted 300 is above the highest tone and ends on 254.1.
        QCOMPARE(cell(128, ColEncode), QStringLiteral("254.1"));
        QCOMPARE(cell(1, ColRxFreq), QString()); // nothing wrapped round

        // Fields the boxes would not take give no frequency and no tone, not a
        // band edge or 67.0.
        QGuiApplication::clipboard()->setText("1\t145.5\toff\tnone\tOff\n"
                                              "2\t145.5\t145.6 MHz\tNONE\t88.5 Hz\n"
                                              "3\t145,500\t145,0125\n");
        clickRowHeader(20);
        key(Qt::Key_V, Qt::ControlModifier);
        // "off" as a transmit frequency leaves the cell empty, and Encode is empty with it. In the
        // next row the units after 145.6 and 88.5 are ignored.
        QCOMPARE(cell(20, ColTxFreq), QString());
        QCOMPARE(cell(20, ColDecode), QStringLiteral("None"));
        QCOMPARE(cell(20, ColEncode), QString());
        QCOMPARE(cell(21, ColTxFreq), QStringLiteral("145.60000"));
        QCOMPARE(cell(21, ColDecode), QStringLiteral("None"));
        QCOMPARE(cell(21, ColEncode), QStringLiteral("88.5"));
        // A decimal comma is a decimal point, not a free row.
        QCOMPARE(cell(22, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(22, ColTxFreq), QStringLiteral("145.01250"));

        // Text that is not rows of cells changes nothing.
        QGuiApplication::clipboard()->setText("hello world\n");
        clickRowHeader(2);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("145.50000"));
    }

    void insertMoveDelete()
    {
        // The records are read before any edit, so the checks below can tell which channel's bytes
        // ended up in which row.
        const QString two = recordHex(m_image, 2);
        const QString three = recordHex(m_image, 3);
        const QString five = recordHex(m_image, 5);
        clickRowHeader(2);
        key(Qt::Key_Insert, Qt::NoModifier); // 2 and 3 move down into the free row 4
        QCOMPARE(cell(2, ColRxFreq), QString());
        QCOMPARE(cell(3, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(4, ColRxFreq), QStringLiteral("446.00625"));
        // The lock must follow the channel to row 3 and leave the emptied row 2, or the user could
        // not edit the right cells.
        QVERIFY(m_w->isCellLocked(0, 3, ColPttId));
        QVERIFY(!m_w->isCellLocked(0, 2, ColPttId));
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 2), Free);
        QCOMPARE(recordHex(m_image, 3), two);
        QCOMPARE(recordHex(m_image, 4), three);
        // The free row 4 absorbs the shift, so channel 5 stays where it was.
        QCOMPARE(recordHex(m_image, 5), five);
        // The name slot is 8 bytes: the six characters of "RPT2  " in ASCII, then two FF. A freed
        // row has FF throughout.
        QCOMPARE(nameSlotHex(m_image, 3), QStringLiteral("52 50 54 32 20 20 FF FF"));
        QCOMPARE(nameSlotHex(m_image, 2), QStringLiteral("FF FF FF FF FF FF FF FF"));

        // Rows 3-4 up over the free row 2, then row 1 (free) down over them.
        clickRowHeader(3);
        clickRowHeader(4, Qt::ShiftModifier);
        // A move swaps the selected block with the row next to it, and the selection goes along,
        // so the key can be pressed again without selecting anew.
        key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({2, 3}));
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(4, ColRxFreq), QString());
        // Traced: the block at 2-3 first trades places with the free row 4 and stands at 3-4,
        // leaving row 2 free. It then trades with row 5, whose 433.50000 goes to row 3, and stands
        // at 4-5.
        key(Qt::Key_Down, Qt::AltModifier);
        key(Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({4, 5}));
        QCOMPARE(cell(4, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(5, ColRxFreq), QStringLiteral("446.00625"));
        QCOMPARE(cell(2, ColRxFreq), QString());
        QCOMPARE(cell(3, ColRxFreq), QStringLiteral("433.50000")); // passed over, moved up

        // Rows 4 and 5 are still selected, so both are freed. What is left is the old channel 5 in
        // row 3, which is bit 2 of the map, 0x04.
        key(Qt::Key_Delete, Qt::NoModifier);
        m_w->SaveData();
        for (const int n : {1, 2, 4, 5})
            QCOMPARE(recordHex(m_image, n), Free);
        QCOMPARE(recordHex(m_image, 3), five);
        QCOMPARE(m_image.byte(Region::InUseMap), quint8(0x04));

        // Moving past either end and inserting without a free row do nothing.
        clickRowHeader(1);
        key(Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({1}));
        // All rows are filled straight in the image and then loaded. An insert now has no free row
        // to push into, and carrying it out would lose a channel, so the saved image must equal
        // the one before.
        for (int n = 1; n <= frmChannel::ChannelRows; ++n)
            program(n, "150.00000", {});
        m_w->RefreshChannel();
        const QByteArray full = m_image.bytes();
        clickRowHeader(9);
        key(Qt::Key_Insert, Qt::NoModifier);
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), full);
    }

    // Moved channels take the record bytes the grid does not show (the
    // auto-response flag and reserved bits) with them, also when undone.
    void movedRowsKeepWholeRecord()
    {
        // Records are 16 bytes, so +16 is channel 2 and +32 is channel 3. The values differ from
        // FF, the usual content of these two bytes here, so a record rebuilt from the visible
        // cells alone would not match.
        m_image.setByte(Region::Channels + 16 + 0xE, 0x7F);
        m_image.setByte(Region::Channels + 16 + 0xF, 0x12);
        m_image.setByte(Region::Channels + 32 + 0xE, 0x05);
        m_w->RefreshChannel();
        const QString two = recordHex(m_image, 2);
        const QString three = recordHex(m_image, 3);
        clickRowHeader(2);
        key(Qt::Key_Insert, Qt::NoModifier); // 2 -> 3, 3 -> 4
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 2), Free);
        QCOMPARE(recordHex(m_image, 3), two);
        QCOMPARE(recordHex(m_image, 4), three);

        clickRowHeader(4);
        key(Qt::Key_Up, Qt::AltModifier); // 4 and 3 change places
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 3), three);
        QCOMPARE(recordHex(m_image, 4), two);

        // The first undo takes back the swap and the second the insert, and the hidden bytes have
        // to return with their channels both times.
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        m_w->SaveData();
        QCOMPARE(recordHex(m_image, 2), two);
        QCOMPARE(recordHex(m_image, 3), three);
        QCOMPARE(recordHex(m_image, 4), Free);
    }

    void cutRows()
    {
        clickRowHeader(2);
        clickRowHeader(3, Qt::ShiftModifier);
        key(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("2\t145.50000\t"));
        QCOMPARE(cell(2, ColRxFreq), QString());
        QCOMPARE(cell(3, ColRxFreq), QString());
        key(Qt::Key_Z, Qt::ControlModifier); // one step brings both back
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(3, ColRxFreq), QStringLiteral("446.00625"));

        // Rows picked apart stay picked apart: Del again frees nothing more.
        clickRowHeader(2);
        clickRowHeader(5, Qt::ControlModifier);
        // After the first delete the selection must still be 2 and 5. Had it become the range 2 to
        // 5, the second Del would also free channel 3.
        key(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({2, 5}));
        key(Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(cell(3, ColRxFreq), QStringLiteral("446.00625"));
    }

    // Each change is one step; undoing all of them gives the image's bytes
    // back, redoing all gives the edited bytes.
    void undoRedo()
    {
        const QByteArray original = m_image.bytes();
        // Undo is looked up by object name. It must start out disabled: opening the grid and the
        // save in init() are not steps.
        QAction *undo = m_w->findChild<QAction *>("actUndo");
        QVERIFY(undo && !undo->isEnabled());

        // Four edits of different kinds follow, each made the way a user makes it. The undo part
        // below takes them back in reverse order.
        click(*m_w, 0, 9, ColRxFreq); // a typed frequency on an empty row: a new channel
        type("146.52");
        press(Qt::Key_Return);
        QVERIFY(undo->isEnabled());
        click(*m_w, 0, 2, ColPower); // a list choice
        QVERIFY(optionBox(*m_w)->isVisible());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(cell(2, ColPower), QStringLiteral("High"));
        clickRowHeader(3); // a paste
        key(Qt::Key_C, Qt::ControlModifier);
        clickRowHeader(10);
        key(Qt::Key_V, Qt::ControlModifier);
        clickRowHeader(5); // a delete
        key(Qt::Key_Delete, Qt::NoModifier);

        m_w->SaveData();
        const QByteArray edited = m_image.bytes();
        // The new channel transmits on its receive frequency and has no tones (FF FF FF FF). Its
        // 18 is 0x10 for high power plus 0x08 for wide, the two bits tested separately here and in
        // vfoUndo().
        QCOMPARE(recordHex(m_image, 9),
                 QStringLiteral("14 65 20 00 14 65 20 00 FF FF FF FF 18 00 FF FF"));
        // Byte 0xC of channel 2. With Low this bit is clear, as in the record 0C of
        // copyPasteBetweenRows().
        QCOMPARE(m_image.byte(Region::Channels + 16 + 0xC) & 0x10, 0x10);
        QCOMPARE(recordHex(m_image, 10), recordHex(m_image, 3));
        QCOMPARE(recordHex(m_image, 5), Free);

        key(Qt::Key_Z, Qt::ControlModifier); // the delete
        QCOMPARE(cell(5, ColRxFreq), QStringLiteral("433.50000"));
        // Undo also brings the cursor to the row it changed, so the user sees what came back.
        QCOMPARE(m_w->currentCell(0).row, 5);
        key(Qt::Key_Z, Qt::ControlModifier); // the paste
        QCOMPARE(cell(10, ColRxFreq), QString());
        key(Qt::Key_Z, Qt::ControlModifier); // the list choice
        QCOMPARE(cell(2, ColPower), QStringLiteral("Low"));
        QVERIFY(m_w->isCellLocked(0, 2, ColPttId));
        key(Qt::Key_Z, Qt::ControlModifier); // the typed frequency and its new-channel cells
        // Typing one frequency filled further cells with defaults. They belong to the same step,
        // so a single undo has to clear the whole row.
        for (int c = ColRxFreq; c < ColumnCount; ++c)
            QCOMPARE(cell(9, c), QString());
        QVERIFY(!undo->isEnabled());
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), original);

        // Four redos for the four steps, mixing Ctrl+Y and Ctrl+Shift+Z because both are bound to
        // the redo action.
        key(Qt::Key_Y, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        key(Qt::Key_Y, Qt::ControlModifier);
        key(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!m_w->findChild<QAction *>("actRedo")->isEnabled());
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), edited);

        // A new change drops what was undone; a refresh forgets everything.
        key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(m_w->findChild<QAction *>("actRedo")->isEnabled());
        clickRowHeader(3);
        key(Qt::Key_Delete, Qt::NoModifier);
        QVERIFY(!m_w->findChild<QAction *>("actRedo")->isEnabled());
        // The refresh loads the image as last saved, with the redone edits in it. Channel 5 is
        // therefore free again, and channel 3 is back because its delete was never saved.
        m_w->RefreshChannel();
        QVERIFY(!undo->isEnabled());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(3, ColRxFreq), QStringLiteral("446.00625"));
        QCOMPARE(cell(5, ColRxFreq), QString());
    }

    void importedChannelsAreOneStep()
    {
        // Row 2 is in use and row 40 is free, so the import both replaces a channel and creates
        // one.
        const CsvImport list = importChannelsCsv("Location,Frequency,Name\n2,146,new\n40,440,x\n",
                                                 m_image.bandLimits(), m_lang);
        QCOMPARE(list.channels.size(), 2);
        m_w->importChannels(list.channels);
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("146.00000"));
        QCOMPARE(cell(2, ColName), QStringLiteral("NEW   "));
        QVERIFY(!m_w->isCellLocked(0, 2, ColPttId)); // the new-channel texts
        QCOMPARE(cell(40, ColRxFreq), QStringLiteral("440.00000"));
        // The import changes the grid and leaves storing to SaveData(). A single Undo() must then
        // revert both rows, and the save after it must give the baseline.
        QVERIFY(m_w->hasUnstoredEdits());
        m_w->Undo();
        QCOMPARE(cell(2, ColRxFreq), QStringLiteral("145.50000"));
        QCOMPARE(cell(40, ColRxFreq), QString());
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), m_image.baseline());
    }

    // With ZR_SCREENSHOT_DIR set, the grid with rows 2-4 selected is written
    // there as grid-selection.png (the picture in the user guide).
    void screenshot()
    {
        program(1, "145.50000",
                {{ColTxFreq, "144.90000"}, {ColEncode, "88.5"}, {ColName, "RPT1  "}});
        program(4, "438.50000",
                {{ColTxFreq, "431.10000"},
                 {ColDecode, "D023N"},
                 {ColEncode, "D023N"},
                 {ColName, "CITY  "}});
        program(6, "146.52000", {{ColName, "CALL  "}, {ColPower, "Low"}});
        // The grid was opened by init() before these channels were programmed, so it has to load
        // them now. The fixed size keeps the picture's dimensions the same from run to run.
        m_w->RefreshChannel();
        m_w->resize(1180, 330);
        clickRowHeader(2);
        clickRowHeader(4, Qt::ShiftModifier);
        QCOMPARE(m_w->selectedChannels(), QList<int>({2, 3, 4}));
        // Lets pending resize and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage image = test::windowPicture(m_w.get());
        QVERIFY(!image.isNull());
        QVERIFY(test::saveScreenshot(image, QStringLiteral("grid-selection")));
    }

    void vfoUndo()
    {
        // The channel window is closed first, so that the VFO window alone works on the image and
        // receives the keys.
        m_w.reset();
        frmVFO vfo(m_image, m_lang, m_tones, m_cursor);
        QVERIFY(showActive(vfo));
        // Saved once before the bytes are kept, so that changes made by saving itself do not count
        // as a difference after the undo.
        vfo.SaveData();
        const QByteArray original = m_image.bytes();
        click(vfo, frmVFO::VfoGrid, 1, ColRxFreq);
        type("150");
        press(Qt::Key_Return);
        click(vfo, frmVFO::CallGrid, 1, ColBandwidth);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(vfo.cellText(frmVFO::CallGrid, 1, ColBandwidth), QStringLiteral("Narrow"));
        vfo.SaveData();
        QCOMPARE(hex(m_image.read(Region::VfoA, 4)), QStringLiteral("15 00 00 00"));
        QCOMPARE(m_image.byte(Region::CallChannel + 0xC) & 0x08, 0);

        // The window's two grids share one history. The bandwidth in the call grid was changed
        // last and goes back first; the second undo reaches the frequency in the other grid.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(vfo.cellText(frmVFO::CallGrid, 1, ColBandwidth), QStringLiteral("Wide"));
        key(Qt::Key_Z, Qt::ControlModifier);
        vfo.SaveData();
        QCOMPARE(m_image.bytes(), original);
        // One redo repeats the older step, the frequency: 150.00000 is stored as 15 00 00 00.
        key(Qt::Key_Y, Qt::ControlModifier);
        vfo.SaveData();
        QCOMPARE(hex(m_image.read(Region::VfoA, 4)), QStringLiteral("15 00 00 00"));
    }
};

QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
