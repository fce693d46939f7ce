// The compare view: one branch per area with the fields' captions, values
// and keys, the calibration block of a write apart, the byte view, Copy
// All, and driving it all with the mouse and the keys, in both languages.

#include "compare/ui/frmCompare.h"
#include "textform/textfields.h"
#include "texts/textpairs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "dialogtest.h"
#include "screenshots.h"

using namespace zr;
using namespace zrtest;

namespace {

// Short names for the two languages, which most tests hand straight to View.
const Language En = Language::English;
const Language Zh = Language::Chinese;

// Stores a value through the text form's own field, found by its dotted key, so the pair holds
// values the fields accept. An unknown key or a refused value ends the whole run through qFatal;
// passing over it would only show up later as a wrong list of differences.
void set(MemoryImage &image, const char *key, const char *value)
{
    for (const textform::TextField &f : textform::textFields()) {
        // The parts of a path joined by dots make the key, as in channels.5.tx_power. The match is
        // exact, case included.
        if (f.path().join(QLatin1Char('.')) != QLatin1String(key))
            continue;
        textform::StoreContext ctx;
        // Worked out from the image on each call, so the limits follow what earlier calls have
        // stored in it.
        ctx.limits = textform::effectiveBandLimits(image);
        // An empty answer means the value was stored; anything else is the reason for refusing it.
        const QString refused = f.store(image, QLatin1String(value), ctx);
        if (!refused.isEmpty())
            qFatal("%s = %s refused: %s", key, value, qPrintable(refused));
        return;
    }
    qFatal("no field %s", key);
}

// A radio and the image about to be written to it: a changed column, a new
// channel, a setting, a code, a byte no editor shows, the calibration block.
struct Pair
{
    // What the radio holds now, the left side of each comparison; `image` is the right side, the
    // new data.
    MemoryImage radio;
    MemoryImage image;
    Pair()
    {
        // Channel 5 is programmed before the copy, so both sides have it and only its power
        // differs later. Done after the copy, it would show up as a channel that exists on one
        // side alone.
        textform::programChannel(radio, 5, QStringLiteral("145.12500"));
        // From here on, each change to one side is a difference the tests count. Adding one means
        // adjusting the expected branches, the summary and the byte lines below.
        image = radio;
        set(image, "channels.5.tx_power", "Low");
        set(image, "channels.9", "programmed");
        set(image, "optional_features.squelch", "7");
        set(image, "dtmf.id_code", "101");
        // Written past the fields, since no field covers this address. The radio side keeps its
        // 0x19, so the view shows 19 against 20.
        image.setByte(0xEA5, 0x20);
        set(radio, "calibration.limit", "12");
    }
};

// The texts of one line across its columns, for comparing a whole line at once.
QStringList rowTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int c = 0; c < item->columnCount(); ++c)
        texts << item->text(c);
    return texts;
}

// One column of the lines at the root, in the order shown; children are left out.
QStringList topLevel(const QTreeWidget *tree, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(column);
    return texts;
}

// The dialog with the widgets the tests reach for. `dialog` must stay the first member: members
// are initialised in the order they are declared, and the other three are looked up inside it. The
// pointers belong to the dialog and end with it.
struct View
{
    frmCompare dialog;
    QTreeWidget *fields;
    QTreeWidget *bytes;
    QCheckBox *showBytes;
    View(const Pair &p, Language lang, compare::DiffScope scope = compare::DiffScope::WriteRange)
        : dialog(p.radio, p.image, scope, QStringLiteral("What a write would change."),
                 QStringLiteral("Radio"), QStringLiteral("Open image"), lang),
          fields(child<QTreeWidget>(&dialog, QStringLiteral("treeFields"))),
          bytes(child<QTreeWidget>(&dialog, QStringLiteral("treeBytes"))),
          showBytes(child<QCheckBox>(&dialog, QStringLiteral("chkBytes")))
    {
    }
};

} // namespace

// The class has no fields, and the tests build their own Pair, so none depends on what another
// changed. Most expected texts follow from the changes made in Pair's constructor.
class TestFrmCompare : public QObject
{
    Q_OBJECT

private slots:
    void fieldsByArea()
    {
        const Pair p;
        View v(p, En);
        QStringList headers;
        for (int c = 0; c < v.fields->columnCount(); ++c)
            headers << v.fields->headerItem()->text(c);
        // The two middle headings are the names given to the constructor, not fixed texts.
        QCOMPARE(headers, (QStringList{"Field", "Radio", "Open image", "Key"}));
        // Channels come first by number, then the other areas. In the WriteRange scope the
        // calibration block has its own branch, placed last.
        QCOMPARE(topLevel(v.fields),
                 (QStringList{"Channel 5", "Channel 9", "Optional Features", "DTMF", "CTCSS table",
                              "Not written to the radio (the calibration block)"}));
        const QTreeWidgetItem *ch5 = v.fields->topLevelItem(0);
        // The frequency was programmed before the copy, so it is equal on both sides and gets no
        // line.
        QCOMPARE(ch5->childCount(), 1);
        QCOMPARE(rowTexts(ch5->child(0)),
                 (QStringList{"TX Power", "High", "Low", "channels.5.tx_power"}));
        // A new channel: its state on its own line, then its 17 columns.
        const QTreeWidgetItem *ch9 = v.fields->topLevelItem(1);
        QCOMPARE(rowTexts(ch9), (QStringList{"Channel 9", "free", "programmed", "channels.9"}));
        QCOMPARE(ch9->childCount(), 17);
        QCOMPARE(ch9->child(0)->text(0), QStringLiteral("RX Freq"));
        // The channel is free in the radio, so its columns have no old value to show.
        QCOMPARE(ch9->child(0)->text(1), QStringLiteral("-"));
        QCOMPARE(rowTexts(v.fields->topLevelItem(2)->child(0)),
                 (QStringList{"Squelch Level", "4", "7", "optional_features.squelch"}));
        // Such bytes have no caption, so the address stands in for it, and the key is made from it
        // too. Both values are in hex without a prefix.
        QCOMPARE(rowTexts(v.fields->topLevelItem(4)->child(0)),
                 (QStringList{"Bytes no editor shows 0xEA5", "19", "20", "unmapped.0xEA5"}));
        const QTreeWidgetItem *calibration = v.fields->topLevelItem(5);
        QCOMPARE(calibration->childCount(), 1);
        // The one change made on the radio's side: 12 was set there after the copy, while the
        // image keeps the value it started with.
        QCOMPARE(rowTexts(calibration->child(0)),
                 (QStringList{"Analog Set: Limit Setting", "12", "16383", "calibration.limit"}));
        // Channels 5 and 9 make the 2 channels; squelch, the DTMF ID and the calibration limit
        // make the 3 other fields; 0xEA5 is the 1 byte. The calibration block counts although it
        // is listed apart, and the 17 columns of channel 9 do not count one by one.
        QCOMPARE(child<QLabel>(&v.dialog, QStringLiteral("lblSummary"))->text(),
                 QStringLiteral("Differences: 2 channels, 3 other fields, 1 byte no editor "
                                "shows."));
        QCOMPARE(child<QLabel>(&v.dialog, QStringLiteral("lblIntro"))->text(),
                 QStringLiteral("What a write would change."));
        // A line is current from the start, so the arrow keys have a place to begin.
        QCOMPARE(v.fields->currentItem(), v.fields->topLevelItem(0));
    }

    // The byte view under both scopes. WriteRange hangs the calibration bytes under a heading as
    // its children, while WholeImage lists them at the root like the rest.
    void bytes()
    {
        const Pair p;
        View v(p, En);
        QCOMPARE(topLevel(v.bytes).last(),
                 QStringLiteral("Not written to the radio (the calibration block)"));
        const QTreeWidgetItem *first = v.bytes->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("0x04C"));
        QCOMPARE(first->text(1), QStringLiteral("Channel 5"));
        // The last root line is the heading itself, so the address is on its first child.
        QCOMPARE(v.bytes->topLevelItem(v.bytes->topLevelItemCount() - 1)->child(0)->text(0),
                 QStringLiteral("0xFDC"));
        // Two files: no heading, the calibration bytes in line.
        View whole(p, En, compare::DiffScope::WholeImage);
        QCOMPARE(topLevel(whole.bytes).last(), QStringLiteral("0xFDC"));
        // Without the split, the calibration field gets an ordinary branch, which stands before
        // the CTCSS table rather than at the end.
        QCOMPARE(topLevel(whole.fields), (QStringList{"Channel 5", "Channel 9", "Optional Features",
                                                      "DTMF", "Analog Set", "CTCSS table"}));
    }

    // The check box by mouse, by its mnemonic and by the space bar; Copy
    // All copies the view shown.
    void switchAndCopy()
    {
        const Pair p;
        View v(p, En);
        // The checks of visibility and focus below need a window that is really shown and active.
        QVERIFY(showActive(&v.dialog));
        QVERIFY(v.fields->isVisible());
        QVERIFY(!v.bytes->isVisible());
        click(v.showBytes);
        QVERIFY(v.dialog.showsBytes());
        QVERIFY(v.bytes->isVisible());
        QVERIFY(!v.fields->isVisible());
        // The focus has to follow the switch, or the arrow keys would have no view to act on.
        QVERIFY(v.bytes->hasFocus());

        auto *copy = child<QPushButton>(&v.dialog, QStringLiteral("cmdCopy"));
        click(copy);
        const QString byteText = QGuiApplication::clipboard()->text();
        QVERIFY2(byteText.startsWith(QStringLiteral("0x04C: ")), qPrintable(byteText));
        QVERIFY(byteText.contains(
            QStringLiteral("\nNot written to the radio (the calibration block):\n0xFDC: ")));
        // The clipboard holds exactly the report of the view on show, so reportText() changes with
        // the check box.
        QCOMPARE(byteText, v.dialog.reportText());

        // The mnemonic presses the box as a click would, a moment later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(!v.dialog.showsBytes());
        QVERIFY(v.fields->isVisible());
        click(copy);
        const QString fieldText = QGuiApplication::clipboard()->text();
        // A report line reads key, old value, new value, then the area and caption after a #.
        QVERIFY(fieldText.startsWith(
            QStringLiteral("channels.5.tx_power: High -> Low  # Channel 5, TX Power\n")));
        QVERIFY(fieldText.endsWith(
            QStringLiteral("Differences: 2 channels, 3 other fields, 1 byte no editor shows.\n")));

        // The space bar acts on the widget with the focus, so the box gets it first.
        focus(v.showBytes);
        QTest::keyClick(v.showBytes, Qt::Key_Space);
        QVERIFY(v.dialog.showsBytes());
    }

    // Branches open and close by a click on their arrow and by the arrow
    // keys; Down walks the lines.
    void treeByMouseAndKeys()
    {
        const Pair p;
        View v(p, En);
        QVERIFY(showActive(&v.dialog));
        QTreeWidgetItem *ch9 = v.fields->topLevelItem(1);
        // Branches open expanded. The steps below count on it: the click closes this one, Right
        // opens it, Left closes it again.
        QVERIFY(ch9->isExpanded());
        // The arrow sits in the indentation left of the text.
        const QRect row = v.fields->visualItemRect(ch9);
        // Half an indentation left of the text is the middle of the arrow: with a text starting at
        // 20 and an indentation of 20, x is 10. visualItemRect() counts from the viewport, so the
        // click goes there and not to the tree.
        QTest::mouseClick(v.fields->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(row.left() - v.fields->indentation() / 2, row.center().y()));
        QVERIFY(!ch9->isExpanded());

        focus(v.fields);
        v.fields->setCurrentItem(ch9);
        QTest::keyClick(v.fields, Qt::Key_Right);
        QVERIFY(ch9->isExpanded());
        // Down reaches the first child only because the branch was opened just before; on a closed
        // one it would go on to the next root line.
        QTest::keyClick(v.fields, Qt::Key_Down);
        QCOMPARE(v.fields->currentItem(), ch9->child(0));
        QTest::keyClick(v.fields, Qt::Key_Up);
        QCOMPARE(v.fields->currentItem(), ch9);
        QTest::keyClick(v.fields, Qt::Key_Left);
        QVERIFY(!ch9->isExpanded());

        // A click on a line selects it.
        QTreeWidgetItem *settings = v.fields->topLevelItem(2)->child(0);
        // Channel 9 is closed again by now, so its 17 lines no longer push this one down.
        QTest::mouseClick(v.fields->viewport(), Qt::LeftButton, Qt::NoModifier,
                          v.fields->visualItemRect(settings).center());
        QCOMPARE(v.fields->currentItem(), settings);
    }

    // Both ways out must give the same result, so one test body serves the two rows.
    void closes_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("Close clicked") << true;
        QTest::newRow("Esc") << false;
    }
    void closes()
    {
        QFETCH(bool, byMouse);
        const Pair p;
        View v(p, En);
        QVERIFY(showActive(&v.dialog));
        if (byMouse)
            click(child<QPushButton>(&v.dialog, QStringLiteral("cmdClose")));
        else
            QTest::keyClick(v.fields, Qt::Key_Escape);
        QVERIFY(!v.dialog.isVisible());
        // The dialog only shows things, so there is no accepted result to tell apart from closing
        // it.
        QCOMPARE(v.dialog.result(), int(QDialog::Rejected));
    }

    // With nothing to list, both trees stay empty, without even the calibration heading, and the
    // report is the summary line alone.
    void equalImages()
    {
        Pair p;
        // Copying the whole image back undoes all of Pair's changes at once, the calibration limit
        // and the odd byte included.
        p.radio = p.image;
        View v(p, En);
        QCOMPARE(v.fields->topLevelItemCount(), 0);
        QCOMPARE(v.bytes->topLevelItemCount(), 0);
        QCOMPARE(child<QLabel>(&v.dialog, QStringLiteral("lblSummary"))->text(),
                 QStringLiteral("No differences."));
        QCOMPARE(v.dialog.reportText(), QStringLiteral("No differences.\n"));
    }

    // Captions, headings and grid values are translated; keys and the copied report are not.
    void chinese()
    {
        const Pair p;
        View v(p, Zh);
        QCOMPARE(v.dialog.windowTitle(), QStringLiteral("比较"));
        QCOMPARE(v.fields->headerItem()->text(0), QStringLiteral("字段"));
        QCOMPARE(v.fields->headerItem()->text(3), QStringLiteral("键"));
        QCOMPARE(v.bytes->headerItem()->text(0), QStringLiteral("地址"));
        QCOMPARE(topLevel(v.fields).first(), QStringLiteral("信道 5"));
        QCOMPARE(topLevel(v.fields).last(), QStringLiteral("不写入电台（校准数据块）"));
        QCOMPARE(v.fields->topLevelItem(0)->child(0)->text(0), QStringLiteral("发射功率"));
        // The values in the grid's words, the keys as the text form has them.
        QCOMPARE(rowTexts(v.fields->topLevelItem(0)->child(0)),
                 (QStringList{"发射功率", "高", "低", "channels.5.tx_power"}));
        const QTreeWidgetItem *ch9 = v.fields->topLevelItem(1);
        QCOMPARE(rowTexts(ch9), (QStringList{"信道 9", "空闲", "已编程", "channels.9"}));
        QStringList newChannel;
        // Column 2 is the new image's side; column 1 has no values for a new channel.
        for (int i = 0; i < ch9->childCount(); ++i)
            newChannel << ch9->child(i)->text(2);
        for (const char *word : {"无", "高", "是", "宽带", "关"})
            QVERIFY2(newChannel.contains(QString::fromUtf8(word)), word);
        // Guards against a value that slips through in the text form's English.
        QVERIFY2(!newChannel.contains(QStringLiteral("High")), qPrintable(newChannel.join(',')));
        // The copied report keeps the text form's words, which its keys take.
        QVERIFY(v.dialog.reportText().contains(QStringLiteral("channels.5.tx_power: High -> Low")));
        // The letter in brackets keeps Alt+B working in both languages.
        QCOMPARE(v.showBytes->text(), QStringLiteral("显示字节(&B)"));
        QCOMPARE(child<QPushButton>(&v.dialog, QStringLiteral("cmdClose"))->text(),
                 QStringLiteral("关闭(&C)"));
    }

    // The pictures for the user guide, when ZR_SCREENSHOT_DIR is set.
    void screenshots()
    {
        // QSKIP returns from the test, so an ordinary run writes no pictures.
        if (qEnvironmentVariableIsEmpty("ZR_SCREENSHOT_DIR"))
            QSKIP("ZR_SCREENSHOT_DIR is not set");
        const Pair p;
        for (const Language lang : {En, Zh}) {
            // Built without View, because the intro and the column names must come in the
            // picture's language too.
            frmCompare dialog(p.radio, p.image, compare::DiffScope::WriteRange,
                              Tr::CompareRadioIntro.text(lang), Tr::CompareRadio.text(lang),
                              Tr::CompareOpenImage.text(lang), lang);
            QVERIFY(showActive(&dialog));
            // Time for the window to be painted before its picture is taken.
            QTest::qWait(100);
            QVERIFY(zr::test::saveScreenshot(zr::test::windowPicture(&dialog),
                                             lang == En ? QStringLiteral("compare-en")
                                                        : QStringLiteral("compare-zh")));
            dialog.setShowBytes(true);
            QTest::qWait(50);
            QVERIFY(zr::test::saveScreenshot(zr::test::windowPicture(&dialog),
                                             lang == En ? QStringLiteral("compare-bytes-en")
                                                        : QStringLiteral("compare-bytes-zh")));
        }
    }
};

// Widgets need a QApplication, which this main creates. The moc include after it is needed because
// the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestFrmCompare)
#include "tst_frmcompare.moc"
