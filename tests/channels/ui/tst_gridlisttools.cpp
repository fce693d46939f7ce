// The channel grid's list tools, driven with real keys, clicks and context
// menus: sort, compact, one value for several rows (Ctrl+Enter and "Set for
// Selected Rows..."), fill down, find; and the priority channel (0xC6D) and
// channel reference byte (0xC6C) following their channel through sort,
// compact, moves and inserts. Each operation is one undo step that gives
// every byte back.

#include "channelgridfixture.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmSetRows.h"
#include "channels/ui/frmVFO.h"
#include "gridtesting.h"
#include "image/codecs.h"
#include "screenshots.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

bool bit(const MemoryImage &image, int map, int n)
{
    return image.byte(map + (n - 1) / 8) & (1 << ((n - 1) % 8));
}

// Everything of channel n that moves with it.
QString wholeChannel(const MemoryImage &image, int n)
{
    return recordHex(image, n) + " | " + nameSlotHex(image, n) + " | " +
           (bit(image, Region::InUseMap, n) ? "U" : "-") +
           (bit(image, Region::ScanAddMap, n) ? "S" : "-");
}

} // namespace

class TestGridListTools : public QObject, public ChannelGridFixture
{
    Q_OBJECT

    void pick(int first, int last)
    {
        clickRowHeader(*m_w, 0, first);
        if (last != first)
            clickRowHeader(*m_w, 0, last, Qt::ShiftModifier);
    }
    quint8 priority() const { return m_image.byte(0xC6D); }
    quint8 reference() const { return m_image.byte(0xC6C); }
    // Saves, then checks Undo gives back the bytes of `before` exactly.
    void undoRestores(const QByteArray &before)
    {
        key(Qt::Key_Z, Qt::ControlModifier);
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
    }

private slots:
    void initTestCase() { m_tones = buildToneList(Language::English); }

    // Rows 1-8: 1 and 6 free; each channel has its own record tail, so it can
    // be followed; 5 is the priority channel, 3 the reference channel.
    void init()
    {
        m_image = MemoryImage();
        m_lang = Language::English;
        program(2, "446.00625", {{ColName, "ZULU  "}, {ColEncode, "D023N"}});
        program(3, "145.50000",
                {{ColTxFreq, "144.90000"},
                 {ColName, "RPT   "},
                 {ColEncode, "88.5"},
                 {ColOptSignal, "MSK"},
                 {ColScanAdd, "No"}});
        program(4, "433.50000", {{ColTxFreq, ""}, {ColEncode, ""}, {ColName, "ALPHA "}});
        program(5, "145.00000", {{ColPower, "Low"}, {ColName, "MIKE  "}});
        program(7, "144.00000", {{ColName, "BRAVO "}, {ColDecode, "67.0"}});
        program(8, "440.00000", {});
        for (const int n : {2, 3, 4, 5, 7, 8}) {
            m_image.setByte(Region::Channels + 16 * (n - 1) + 0xE, quint8(0x70 + n));
            m_image.setByte(Region::Channels + 16 * (n - 1) + 0xF, quint8(n));
        }
        m_image.setByte(0xC6D, 4); // channel 5
        m_image.setByte(0xC6C, 2); // channel 3
        QVERIFY(openGrid());
        m_w->grid(0)->setFocus();
        m_w->SaveData();
        m_image.takeBaseline();
        QVERIFY(!m_image.isModified());
    }
    void cleanup() { m_w.reset(); }

    // By the context menu: all rows (one row picked) by frequency.
    void sortAllByFrequency()
    {
        const QByteArray before = m_image.bytes();
        QList<QString> channel{QString()}; // channel n as it was
        for (int n = 1; n <= 8; ++n)
            channel << wholeChannel(m_image, n);
        QVERIFY(chooseInContextMenu(*m_w, 0, 2, ColPower, {"actSort", "actSortRxUp"}));
        const QStringList names = {"BRAVO ", "MIKE  ", "RPT   ", "ALPHA ", "", "ZULU  ", "", ""};
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(cell(n, ColName), names[n - 1]);
        QVERIFY(m_w->isCellLocked(0, 3, ColPttId)); // RPT's lock went with it
        m_w->SaveData();
        const QList<int> from = {7, 5, 3, 4, 8, 2, 1, 6};
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(wholeChannel(m_image, n), channel[from[n - 1]]);
        QCOMPARE(priority(), quint8(1));  // MIKE is channel 2 now
        QCOMPARE(reference(), quint8(2)); // RPT is channel 3
        undoRestores(before);
    }

    // Only the picked rows take part; descending by name.
    void sortPickedRowsByName()
    {
        const QByteArray before = m_image.bytes();
        pick(3, 6);
        QVERIFY(chooseInContextMenu(*m_w, 0, 4, ColName, {"actSort", "actSortNameDown"}));
        QCOMPARE(m_w->selectedChannels(), (QList<int>{3, 4, 5, 6}));
        const QStringList expected = {"", "ZULU  ", "RPT   ", "MIKE  ", "ALPHA ", "", "BRAVO ", ""};
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(cell(n, ColName), expected[n - 1]);
        m_w->SaveData();
        QCOMPARE(priority(), quint8(3));
        QCOMPARE(reference(), quint8(2));
        undoRestores(before);
    }

    // A refresh (another file, a radio read) forgets the picked rows, so a
    // row command cannot reach rows of the new channels picked for the old.
    void refreshForgetsPickedRows()
    {
        pick(1, 5);
        m_w->RefreshChannel();
        QCOMPARE(m_w->selectedChannels(), QList<int>{1});
    }

    void compactMovesChannelsUp()
    {
        const QByteArray before = m_image.bytes();
        const QString two = wholeChannel(m_image, 2), seven = wholeChannel(m_image, 7);
        QVERIFY(chooseInContextMenu(*m_w, 0, 1, ColRxFreq, {"actCompact"}));
        m_w->SaveData();
        QCOMPARE(wholeChannel(m_image, 1), two);
        QCOMPARE(wholeChannel(m_image, 5), seven);
        QVERIFY(!bit(m_image, Region::InUseMap, 7) && !bit(m_image, Region::InUseMap, 8));
        QCOMPARE(priority(), quint8(3));  // 5 -> 4
        QCOMPARE(reference(), quint8(1)); // 3 -> 2
        undoRestores(before);
    }

    // A byte naming a free row names a number, not a channel: it does not
    // follow the free row when the channels move, but keeps its number, as
    // if the channel that comes to the row had been typed there; a reference
    // byte whose row is still free when the grid is stored becomes 0xFF.
    void pointersNamingFreeRowsStay()
    {
        m_image.setByte(0xC6C, 0); // free row 1
        m_image.setByte(0xC6D, 5); // free row 6
        m_w->RefreshChannel();
        QVERIFY(chooseInContextMenu(*m_w, 0, 1, ColRxFreq, {"actCompact"}));
        m_w->SaveData();
        QCOMPARE(reference(), quint8(0));
        QCOMPARE(priority(), quint8(5));
        QCOMPARE(cell(1, ColName), QStringLiteral("ZULU  "));
        QCOMPARE(cell(6, ColRxFreq), QStringLiteral("440.00000"));
        // From here on they follow those channels.
        QVERIFY(chooseInContextMenu(*m_w, 0, 1, ColRxFreq, {"actSort", "actSortRxDown"}));
        m_w->SaveData();
        QCOMPARE(cell(reference() + 1, ColName), QStringLiteral("ZULU  "));
        QCOMPARE(cell(priority() + 1, ColRxFreq), QStringLiteral("440.00000"));

        // Picked rows sorted over a free row the reference byte names.
        m_image.setByte(0xC6C, 7); // free row 8
        m_w->RefreshChannel();
        pick(6, 8);
        QVERIFY(chooseInContextMenu(*m_w, 0, 6, ColRxFreq, {"actSort", "actSortRxUp"}));
        m_w->SaveData();
        QVERIFY(cell(8, ColRxFreq).isEmpty());
        QCOMPARE(reference(), quint8(0xFF));
    }

    // Moves, inserts and deletes by the row keys: the bytes follow; a freed
    // channel is named by neither byte any more.
    void pointersFollowRowCommands()
    {
        pick(5, 5);
        key(Qt::Key_Up, Qt::AltModifier); // 5 <-> 4
        key(Qt::Key_Up, Qt::AltModifier); // 4 <-> 3
        m_w->SaveData();
        QCOMPARE(priority(), quint8(2));
        QCOMPARE(reference(), quint8(3));
        pick(1, 1);
        key(Qt::Key_Insert); // 1 is free: nothing moves
        pick(2, 2);
        key(Qt::Key_Insert); // 2-5 down into the free row 6
        m_w->SaveData();
        QCOMPARE(priority(), quint8(3));
        QCOMPARE(reference(), quint8(4));
        QCOMPARE(cell(4, ColName), QStringLiteral("MIKE  "));
        pick(5, 5);
        key(Qt::Key_Delete);
        m_w->SaveData();
        QCOMPARE(reference(), quint8(0xFF));
        QCOMPARE(priority(), quint8(3));
        // Typing the priority channel's frequency away frees it too.
        click(*m_w, 0, 4, ColRxFreq);
        key(Qt::Key_Backspace);
        key(Qt::Key_Return);
        m_w->SaveData();
        QCOMPARE(priority(), quint8(0xFF));
    }

    // The option dialog may change the priority channel while the grid holds
    // unsaved rows; its choice counts from then on.
    void pointerChangedOutsideTheGrid()
    {
        m_image.setByte(0xC6D, 6); // channel 7, BRAVO
        pick(1, 8);
        QVERIFY(chooseInContextMenu(*m_w, 0, 2, ColName, {"actSort", "actSortNameUp"}));
        m_w->SaveData();
        QCOMPARE(cell(priority() + 1, ColName), QStringLiteral("BRAVO "));
        QCOMPARE(cell(reference() + 1, ColName), QStringLiteral("RPT   "));
    }

    // Several rows picked, a value chosen in one cell's list and confirmed
    // with Ctrl+Enter: every picked programmed row takes it; free rows and
    // locked cells keep theirs.
    void ctrlEnterSetsPickedRows()
    {
        const QByteArray before = m_image.bytes();
        pick(2, 6);
        click(*m_w, 0, 4, ColBandwidth); // inside the picked rows
        QVERIFY(optionBox(*m_w)->isVisible());
        QCOMPARE(m_w->selectedChannels(), (QList<int>{2, 3, 4, 5, 6}));
        press(Qt::Key_Down);
        QCOMPARE(optionBox(*m_w)->currentText(), QStringLiteral("Narrow"));
        key(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!optionBox(*m_w)->isVisible());
        for (const int n : {2, 3, 4, 5})
            QCOMPARE(cell(n, ColBandwidth), QStringLiteral("Narrow"));
        QCOMPARE(cell(6, ColBandwidth), QString());
        QCOMPARE(cell(7, ColBandwidth), QStringLiteral("Wide"));
        QCOMPARE(m_w->currentCell(0), (CellCursor{4, ColBandwidth}));
        m_w->SaveData();
        for (const int n : {2, 3, 4, 5})
            QCOMPARE(m_image.byte(Region::Channels + 16 * (n - 1) + 0xC) & 0x08, 0);
        undoRestores(before); // one step for all rows

        // A tone typed into the tone box; the receive-only channel 4 keeps
        // its Encode, which the cursor never reaches.
        click(*m_w, 0, 2, ColEncode);
        QVERIFY(toneBox(*m_w)->isVisible());
        type(QStringLiteral("100"));
        key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(cell(2, ColEncode), QStringLiteral("100.0"));
        QCOMPARE(cell(3, ColEncode), QStringLiteral("100.0"));
        QCOMPARE(cell(4, ColEncode), QStringLiteral("None"));
        QCOMPARE(cell(5, ColEncode), QStringLiteral("100.0"));

        // An optional signal locks every PTT ID; a PTT ID is then refused.
        click(*m_w, 0, 5, ColOptSignal);
        type(QStringLiteral("d"));
        key(Qt::Key_Return, Qt::ControlModifier);
        for (const int n : {2, 3, 4, 5}) {
            QCOMPARE(cell(n, ColOptSignal), QStringLiteral("DTMF"));
            QVERIFY(m_w->isCellLocked(0, n, ColPttId));
        }
    }

    // A mouse user picks the value in the list, then confirms it for the
    // picked rows with Ctrl+Enter on the cell.
    void pickThenCtrlEnterOnTheCell()
    {
        pick(7, 8);
        click(*m_w, 0, 8, ColPower);
        QVERIFY(clickArrow(optionBox(*m_w)));
        QVERIFY(clickEntry(optionBox(*m_w), 0));
        QCOMPARE(cell(8, ColPower), QStringLiteral("Low"));
        QCOMPARE(cell(7, ColPower), QStringLiteral("High"));
        key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(cell(7, ColPower), QStringLiteral("Low"));
        QVERIFY(!optionBox(*m_w)->isVisible());
        // On a free row Ctrl+Enter gives nothing to the others.
        pick(5, 6);
        m_w->setCurrentCell(0, {6, ColRxFreq});
        key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(cell(5, ColRxFreq), QStringLiteral("145.00000"));
    }

    void setForSelectedRowsDialog()
    {
        const QByteArray before = m_image.bytes();
        QString shownRows, typedName;
        m_w->setDialogRunner([&](QDialog &d) {
            auto *dialog = qobject_cast<frmSetRows *>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->show();
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                return int(QDialog::Rejected);
            shownRows = dialog->findChild<QLabel *>("lblRows")->text();
            auto *columns = dialog->findChild<QComboBox *>("cboColumn");
            columns->setFocus();
            columns->setCurrentIndex(columns->findData(int(ColName)));
            auto *value = dialog->findChild<QLineEdit *>("txtValue");
            value->setFocus();
            value->selectAll();
            type(QStringLiteral("ab,c.d"));
            typedName = value->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
            return dialog->result();
        });
        pick(2, 4);
        QVERIFY(chooseInContextMenu(*m_w, 0, 3, ColPower, {"actSetRows"}));
        QCOMPARE(shownRows, QStringLiteral("3 programmed rows selected"));
        QCOMPARE(typedName, QStringLiteral("ABCD")); // the name box's keys
        for (const int n : {2, 3, 4})
            QCOMPARE(cell(n, ColName), QStringLiteral("ABCD  "));
        QCOMPARE(cell(5, ColName), QStringLiteral("MIKE  "));
        m_w->activateWindow(); // the dialog had the keys
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        m_w->grid(0)->setFocus();
        undoRestores(before);

        // Cancel changes nothing.
        m_w->setDialogRunner([](QDialog &d) {
            QTest::mouseClick(d.findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
            return d.result();
        });
        QVERIFY(chooseInContextMenu(*m_w, 0, 3, ColPower, {"actSetRows"}));
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
    }

    // "Set for Selected Rows" opens as wide as its title, in the bold of a
    // window frame and with room for the frame's buttons. With
    // ZR_SCREENSHOT_DIR set (under Xvfb at 1440 x 900 with a window manager)
    // it is written there as set-for-selected-rows-en.png and -zh.png.
    void setRowsDialogAsWideAsItsTitle_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("zh") << int(Language::Chinese);
    }
    void setRowsDialogAsWideAsItsTitle()
    {
        QFETCH(int, lang);
        m_lang = Language(lang);
        m_w->setLanguage(m_lang);
        m_w->RefreshChannel();
        int width = 0, title = 0;
        m_w->setDialogRunner([&](QDialog &d) {
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                return int(QDialog::Rejected);
            QFont bold = d.font();
            bold.setBold(true);
            title = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
            width = d.width();
            QTest::qWait(100);
            if (!test::saveScreenshot(test::framedPicture(&d), lang ? "set-for-selected-rows-zh"
                                                                    : "set-for-selected-rows-en"))
                qWarning("the screenshot was not written");
            return int(QDialog::Rejected);
        });
        pick(2, 4);
        QVERIFY(chooseInContextMenu(*m_w, 0, 3, ColPower, {"actSetRows"}));
        QVERIFY(title > 0);
        QVERIFY2(width >= title + 150, qPrintable(QStringLiteral("%1 %2").arg(width).arg(title)));
    }

    void fillDown()
    {
        const QByteArray before = m_image.bytes();
        pick(5, 8);
        m_w->setCurrentCell(0, {5, ColPower}); // MIKE: Low
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(cell(6, ColPower), QString()); // a free row takes no power
        QCOMPARE(cell(7, ColPower), QStringLiteral("Low"));
        QCOMPARE(cell(8, ColPower), QStringLiteral("Low"));
        undoRestores(before);

        // A receive frequency fills free rows too, as typing it would.
        pick(5, 6);
        m_w->setCurrentCell(0, {5, ColRxFreq});
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(cell(6, ColRxFreq), QStringLiteral("145.00000"));
        QCOMPARE(cell(6, ColPower), QStringLiteral("High")); // a new channel's texts
        undoRestores(before);

        // One row picked: the cell above into the current cell.
        pick(3, 3);
        m_w->setCurrentCell(0, {3, ColName});
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(cell(3, ColName), QStringLiteral("ZULU  "));
        // Nothing comes from a free row.
        pick(2, 2);
        m_w->setCurrentCell(0, {2, ColName});
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(cell(2, ColName), QStringLiteral("ZULU  "));
    }

    // Rows picked with the mouse on their numbers, as the shortcuts page
    // says: the cursor keeps its column, so Ctrl+D fills that column.
    void fillDownAfterPickingRowNumbers()
    {
        const QByteArray before = m_image.bytes();
        click(*m_w, 0, 3, ColTxFreq); // RPT: 144.90000
        press(Qt::Key_Escape);
        clickRowHeader(*m_w, 0, 3);
        QCOMPARE(m_w->currentCell(0), (CellCursor{3, ColTxFreq}));
        clickRowHeader(*m_w, 0, 5, Qt::ShiftModifier);
        QCOMPARE(m_w->selectedChannels(), (QList<int>{3, 4, 5}));
        QCOMPARE(m_w->currentCell(0), (CellCursor{5, ColTxFreq}));
        key(Qt::Key_D, Qt::ControlModifier);
        for (const int n : {3, 5})
            QCOMPARE(cell(n, ColTxFreq), QStringLiteral("144.90000"));
        QCOMPARE(cell(4, ColTxFreq), QStringLiteral("144.90000")); // receive-only no more
        QCOMPARE(cell(4, ColRxFreq), QStringLiteral("433.50000"));
        QCOMPARE(cell(5, ColRxFreq), QStringLiteral("145.00000"));
        undoRestores(before);

        // A Shift+click straight from a cell picks from its row, column kept.
        click(*m_w, 0, 5, ColPower); // MIKE: Low
        press(Qt::Key_Escape);
        clickRowHeader(*m_w, 0, 8, Qt::ShiftModifier);
        QCOMPARE(m_w->currentCell(0), (CellCursor{8, ColPower}));
        key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(cell(7, ColPower), QStringLiteral("Low"));
        QCOMPARE(cell(8, ColPower), QStringLiteral("Low"));
        undoRestores(before);
    }

    // Ctrl+D in an open editor gives the editor's value to the picked rows,
    // as Ctrl+Enter does: the text box, and a list.
    void fillDownFromAnOpenEditor()
    {
        const QByteArray before = m_image.bytes();
        pick(7, 8);
        click(*m_w, 0, 7, ColName);
        QVERIFY(textBox(*m_w)->isVisible());
        type(QStringLiteral("SAME"));
        key(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!textBox(*m_w)->isVisible());
        QCOMPARE(cell(7, ColName), QStringLiteral("SAME  "));
        QCOMPARE(cell(8, ColName), QStringLiteral("SAME  "));
        undoRestores(before);

        pick(7, 8);
        click(*m_w, 0, 8, ColBandwidth);
        QVERIFY(optionBox(*m_w)->isVisible());
        key(Qt::Key_Down); // Wide -> Narrow
        key(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!optionBox(*m_w)->isVisible());
        QCOMPARE(cell(7, ColBandwidth), QStringLiteral("Narrow"));
        QCOMPARE(cell(8, ColBandwidth), QStringLiteral("Narrow"));
        undoRestores(before);
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows"); // rows found by Enter, F3, F3 ...
        QTest::addColumn<int>("column");
        QTest::newRow("frequency") << "145.5" << QList<int>{3, 3} << int(ColRxFreq);
        QTest::newRow("transmit frequency") << "144.900" << QList<int>{3} << int(ColTxFreq);
        QTest::newRow("decimal comma") << "446,00625" << QList<int>{2} << int(ColRxFreq);
        QTest::newRow("name part") << "av" << QList<int>{7} << int(ColName);
        QTest::newRow("name part, several") << "a" << QList<int>{4, 7, 4} << int(ColName);
        QTest::newRow("frequency 144") << "144" << QList<int>{7, 7} << int(ColRxFreq);
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        QFETCH(int, column);
        m_w->setCurrentCell(0, {1, ColRxFreq});
        key(Qt::Key_F, Qt::ControlModifier);
        auto *box = m_w->findChild<QLineEdit *>("txtFind");
        QVERIFY(box->isVisible() && box->hasFocus());
        type(text);
        press(Qt::Key_Return);
        QCOMPARE(m_w->currentCell(0), (CellCursor{rows[0], column}));
        m_w->grid(0)->setFocus();
        for (qsizetype i = 1; i < rows.size(); ++i) {
            key(Qt::Key_F3);
            QCOMPARE(m_w->currentCell(0).row, rows[i]);
        }
    }

    void findNothing()
    {
        key(Qt::Key_F, Qt::ControlModifier);
        type(QStringLiteral("300")); // outside the bands: no band edge found instead
        press(Qt::Key_Return);
        QCOMPARE(m_w->findChild<QLabel *>("lblFindNote")->text(), QStringLiteral("Not found"));
        QCOMPARE(m_w->currentCell(0).row, 1);
        press(Qt::Key_Escape);
        QVERIFY(!m_w->findChild<QLineEdit *>("txtFind")->isVisible());
        QVERIFY(m_w->grid(0)->hasFocus());
    }

    // With ZR_SCREENSHOT_DIR set, rows 2-6 picked with the TX Power list open
    // on row 4 (Ctrl+Enter would set the entry in all of them) is written there
    // as bulk-edit-en.png and bulk-edit-zh.png.
    void screenshot_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("zh") << int(Language::Chinese);
    }
    void screenshot()
    {
        QFETCH(int, lang);
        m_lang = Language(lang);
        m_w->setLanguage(m_lang);
        m_w->RefreshChannel();
        m_w->resize(1180, 300);
        pick(2, 6);
        click(*m_w, 0, 4, ColPower);
        QComboBox *list = optionBox(*m_w);
        QVERIFY(list->isVisible());
        press(Qt::Key_Up);
        QVERIFY(clickArrow(list));
        QCoreApplication::processEvents();
        QWidget *dropDown = list->view()->window();
        QImage shot = test::windowPicture(m_w.get());
        const int title = shot.height() - m_w->height(); // the drawn title line
        QPainter p(&shot);
        p.drawPixmap(dropDown->mapToGlobal(QPoint()) - m_w->mapToGlobal(QPoint()) +
                         QPoint(0, title),
                     dropDown->grab());
        p.end();
        list->hidePopup();
        press(Qt::Key_Escape);
        QVERIFY(test::saveScreenshot(shot, lang ? "bulk-edit-zh" : "bulk-edit-en"));
    }

    void findInVfoWindow()
    {
        m_w.reset();
        frmVFO vfo(m_image, m_lang, m_tones, m_cursor);
        QVERIFY(showActive(vfo));
        vfo.grid(frmVFO::VfoGrid)->setFocus();
        key(Qt::Key_F, Qt::ControlModifier);
        type(decodeFrequency(m_image, CallRecord, Side::Rx));
        press(Qt::Key_Return);
        QCOMPARE(vfo.currentCell(frmVFO::CallGrid), (CellCursor{1, ColRxFreq}));
        QVERIFY(vfo.findChild<QLineEdit *>("txtFind")->isVisible());
    }
};

QTEST_MAIN(TestGridListTools)
#include "tst_gridlisttools.moc"
