/*
 * Checks the rules by which a channel grid moves its cursor, takes keys, accepts typed text and
 * finds a channel. The rules are free functions fed with plain values, so no window or image is
 * needed and the tests share no state. The cursor tests pass the column visibility to advanceCell
 * through a callback, as a caller with its own locks would. Typed text is tested in two stages,
 * first character by character and then as a whole when the cell is committed. The search tests
 * likewise build a query from text and then match it against cells.
 */
#include "channels/cellrules.h"

#include <QTest>

using namespace zr;

Q_DECLARE_METATYPE(zr::CellCursor)

class TestCellRules : public QObject
{
    Q_OBJECT

private slots:
    void visibility()
    {
        // Column 0 counts as visible here, although the cursor tests below show a wrap landing on
        // column 1.
        const auto visible = channelColumnVisibility();
        for (int c = 0; c < ColumnCount; ++c)
            QCOMPARE(visible[c], c != ColVox && c != ColOption && c != ColAutoResponse);
    }

    // lastRow is the row after which the cursor wraps to row 1. Unreachable columns are stepped
    // over, and running out of columns moves on to column 1 of the next row: from row 5, column
    // 16, column 17 is hidden, so the result is row 6, column 1.
    void advance_data()
    {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("lockedPtt");
        QTest::addColumn<bool>("encodeEmpty");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("right") << 128 << 5 << 3 << false << false << 5 << 4;
        QTest::newRow("over hidden Vox") << 128 << 5 << 11 << false << false << 5 << 13;
        QTest::newRow("over hidden Option") << 128 << 5 << 13 << false << false << 5 << 15;
        QTest::newRow("over hidden AutoResponse") << 128 << 5 << 16 << false << false << 6 << 1;
        QTest::newRow("last row wraps") << 128 << 128 << 16 << false << false << 1 << 1;
        // The lock takes column 9 out of reach, so 8 leads to 10; the next row shows the same step
        // without the lock, ending on 9.
        QTest::newRow("over locked PTT ID") << 128 << 5 << 8 << true << false << 5 << 10;
        QTest::newRow("unlocked PTT ID") << 128 << 5 << 8 << false << false << 5 << 9;
        // With encodeEmpty set, leaving column 3 skips column 4 and lands on 5. The flag matters
        // for that step: the row below starts at column 5 and moves to 6 as usual.
        QTest::newRow("decode to power") << 128 << 5 << 3 << false << true << 5 << 5;
        QTest::newRow("encode flag only on decode") << 128 << 5 << 5 << false << true << 5 << 6;
        // The same wrap with a two-row grid: the limit comes from lastRow and is not fixed at 128.
        QTest::newRow("VFO B wraps to A") << 2 << 2 << 16 << false << false << 1 << 1;
    }
    void advance()
    {
        QFETCH(int, lastRow);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, lockedPtt);
        QFETCH(bool, encodeEmpty);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        const auto visible = channelColumnVisibility();
        // The row is ignored here, so a column is either open or closed for the whole grid.
        const auto reachable = [&](int, int c) {
            return visible[c] && !(lockedPtt && c == ColPttId);
        };
        const CellCursor to = advanceCell({row, column}, lastRow, reachable, encodeEmpty);
        QCOMPARE(to.row, toRow);
        QCOMPARE(to.column, toColumn);
    }

    // With no cell to go to, the search has to end and hand back its starting cell; a loop that
    // waited for a reachable cell would never finish.
    void advanceWithNothingReachableStays()
    {
        const CellCursor at{3, 4};
        QCOMPARE(advanceCell(at, 128, [](int, int) { return false; }), at);
    }

    // The row stays the same throughout. With the first flag set, column 9 is sent to column 1
    // even though the second flag is set as well. The second flag alone sends column 4 to column 2
    // but leaves column 3 where it is.
    void redirect()
    {
        QCOMPARE(redirectCursor({7, 9}, true, true), (CellCursor{7, 1}));
        QCOMPARE(redirectCursor({7, 4}, false, true), (CellCursor{7, 2}));
        QCOMPARE(redirectCursor({7, 3}, false, true), (CellCursor{7, 3}));
        QCOMPARE(redirectCursor({7, 4}, false, false), (CellCursor{7, 4}));
    }

    // Start means the key opens the cell with a first character, Open opens it without one,
    // Navigate leaves the key to cursor movement and Ignore drops it. The same key can differ by
    // column: a digit starts an edit in columns 1 and 10 but not in column 5.
    void gridKeys_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::newRow("digit on RX") << 1 << int(Qt::Key_1) << "1" << int(GridKey::Start) << "1";
        QTest::newRow("point on TX")
            << 2 << int(Qt::Key_Period) << "." << int(GridKey::Start) << ".";
        QTest::newRow("letter on RX") << 1 << int(Qt::Key_A) << "a" << int(GridKey::Ignore) << "";
        QTest::newRow("letter on name")
            << 10 << int(Qt::Key_A) << "a" << int(GridKey::Start) << "A";
        QTest::newRow("digit on name") << 10 << int(Qt::Key_7) << "7" << int(GridKey::Start) << "7";
        // A space does not start an edit, although acceptNameChar below takes one inside a name.
        QTest::newRow("space on name")
            << 10 << int(Qt::Key_Space) << " " << int(GridKey::Ignore) << "";
        QTest::newRow("digit on power") << 5 << int(Qt::Key_1) << "1" << int(GridKey::Ignore) << "";
        QTest::newRow("enter") << 5 << int(Qt::Key_Return) << "\r" << int(GridKey::Open) << "";
        QTest::newRow("keypad enter")
            << 1 << int(Qt::Key_Enter) << "\r" << int(GridKey::Open) << "";
        QTest::newRow("down") << 1 << int(Qt::Key_Down) << "" << int(GridKey::Navigate) << "";
        QTest::newRow("page down")
            << 3 << int(Qt::Key_PageDown) << "" << int(GridKey::Navigate) << "";
        // Delete arrives with a control character as its text, which must not be mistaken for
        // typed input.
        QTest::newRow("delete") << 1 << int(Qt::Key_Delete) << "\x7f" << int(GridKey::Ignore) << "";
    }
    void gridKeys()
    {
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, start);
        const GridKey k = gridKey(column, key, text);
        QCOMPARE(int(k.kind), kind);
        // The start character has a meaning for Start alone, so the empty expectations of the
        // other rows are not compared.
        if (k.kind == GridKey::Start)
            QCOMPARE(QString(k.start), start);
    }

    // Feeds in the codes 0 to 0xFF in ascending order and collects what comes back. The alphabet
    // appears twice because lower-case letters are accepted and returned as capitals. The gaps
    // matter as much: the comma, point and slash are refused, as is everything from 0x80 up.
    void nameChars()
    {
        QString taken;
        for (char16_t u = 0; u < 0x100; ++u) {
            if (auto c = acceptNameChar(QChar(u)))
                taken += *c;
        }
        QCOMPARE(taken, QStringLiteral(" )*+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ{"));
        // Lies beyond the range scanned above, so a wide character needs a check of its own.
        QVERIFY(!acceptNameChar(QChar(0x4E2D)));
    }

    void toneChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("digit on tone") << "88"
                                       << "5"
                                       << "5";
        QTest::newRow("point") << "88"
                               << "."
                               << ".";
        QTest::newRow("d upper") << ""
                                 << "d"
                                 << "D";
        QTest::newRow("digit in DCS") << "D02"
                                      << "3"
                                      << "3";
        QTest::newRow("digit after DCS code") << "D023"
                                              << "4"
                                              << "";
        QTest::newRow("n after code") << "D023"
                                      << "n"
                                      << "N";
        QTest::newRow("I after code") << "D023"
                                      << "I"
                                      << "I";
        QTest::newRow("N too early") << "D02"
                                     << "N"
                                     << "";
        QTest::newRow("N on CTCSS") << "8885"
                                    << "N"
                                    << "";
        QTest::newRow("other letter") << ""
                                      << "x"
                                      << "";
        QTest::newRow("comma") << "88"
                               << ","
                               << "";
    }
    void toneChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        const auto c = acceptToneChar(text, typed.at(0));
        // A refusal becomes a null QString, which compares equal to the empty string in the data.
        QCOMPARE(c ? QString(*c) : QString(), taken);
        QVERIFY(acceptFrequencyChar(u'7') && acceptFrequencyChar(u'.') &&
                !acceptFrequencyChar(u','));
    }

    // Numbers outside 67.0 to 254.1 are pulled to the nearer end, and those inside are kept even
    // when unlisted, with one decimal added if needed: 100 becomes 100.0. A D code needs three
    // digits and a polarity letter, otherwise the commit is refused.
    void toneCommit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("result"); // "<refused>" when the cell keeps its text
        QTest::newRow("below range") << "50" << 0 << "67.0";
        QTest::newRow("above range") << "300" << 0 << "254.1";
        QTest::newRow("whole number") << "100" << 0 << "100.0";
        QTest::newRow("listed") << "88.5" << 0 << "88.5";
        QTest::newRow("unlisted inside range") << "123.4" << 0 << "123.4";
        QTest::newRow("upper edge") << "254.1" << 0 << "254.1";
        QTest::newRow("DCS kept") << "D023N" << 0 << "D023N";
        // The code is limited as a plain number, not digit by digit: 999 is above 777 and becomes
        // 777, while 089 in the next row is below it and stays, though 8 and 9 are not octal
        // digits.
        QTest::newRow("DCS clamped") << "D999N" << 0 << "D777N";
        QTest::newRow("DCS not octal") << "D089N" << 0 << "D089N";
        QTest::newRow("DCS inverted") << "D754I" << 0 << "D754I";
        QTest::newRow("DCS short") << "D023" << 0 << "<refused>";
        QTest::newRow("D alone") << "D" << 0 << "<refused>";
        QTest::newRow("DCS without polarity") << "D12.." << 0 << "<refused>";
        QTest::newRow("empty") << "" << 0 << "None";
        QTest::newRow("none") << "None" << 0 << "None";
        QTest::newRow("empty Chinese") << "" << 1 << "无";
        QTest::newRow("none Chinese") << "无" << 1 << "无";
    }
    void toneCommit()
    {
        QFETCH(QString, typed);
        QFETCH(int, lang);
        QFETCH(QString, result);
        // The number in the data is cast to the enum, so 0 has to remain English and 1 Chinese.
        const auto r = committedToneText(typed, Language(lang));
        QCOMPARE(r ? *r : QStringLiteral("<refused>"), result);
    }

    // One text can yield both a frequency and a name to look for. The name is the trimmed text in
    // capitals and keeps a comma as typed, while the frequency is written with a point and five
    // decimals, or left empty if the text is no number or lies outside the bands.
    void findText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("name");
        QTest::newRow("frequency") << "145.5"
                                   << "145.50000"
                                   << "145.5";
        QTest::newRow("raster") << " 145.0125 "
                                << "145.01250"
                                << "145.0125";
        QTest::newRow("decimal comma") << "446,00625"
                                       << "446.00625"
                                       << "446,00625";
        QTest::newRow("whole MHz") << "440"
                                   << "440.00000"
                                   << "440";
        // The upper band edge gives a frequency 5 kHz lower, 175.99500, while the name stays 176.
        QTest::newRow("band top") << "176"
                                  << "175.99500"
                                  << "176";
        QTest::newRow("between the bands") << "300"
                                           << ""
                                           << "300";
        QTest::newRow("a name") << "rpt"
                                << ""
                                << "RPT";
        QTest::newRow("not a number") << "14x"
                                      << ""
                                      << "14X";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void findText()
    {
        QFETCH(QString, text);
        QFETCH(QString, frequency);
        QFETCH(QString, name);
        const FindQuery q = findQuery(text, BandLimits());
        QCOMPARE(q.frequency, frequency);
        QCOMPARE(q.name, name);
    }

    // A frequency has to equal one of the two frequency cells in full, so 145.51000 and 145.49000
    // do not match 145.5. A name matches anywhere inside the name cell: "pt" becomes PT and is
    // found in "RPT2  ".
    void findMatches()
    {
        const FindQuery freq = findQuery("145.5", BandLimits());
        QVERIFY(cellsMatch(freq, "145.50000", "", ""));
        QVERIFY(cellsMatch(freq, "144.90000", "145.50000", ""));
        QVERIFY(!cellsMatch(freq, "145.51000", "145.49000", "CH1   "));
        const FindQuery name = findQuery("pt", BandLimits());
        QVERIFY(cellsMatch(name, "145.00000", "", "RPT2  "));
        QVERIFY(!cellsMatch(name, "145.00000", "", ""));
        // An empty query must match nothing; otherwise, as a substring, it would be found in every
        // name.
        QVERIFY(!cellsMatch(findQuery("", BandLimits()), "", "", "ANY   "));
    }

    // Names are filled up with spaces to six characters, and a name that already has six is
    // returned unchanged.
    void names()
    {
        QCOMPARE(paddedName("AB"), QStringLiteral("AB    "));
        QCOMPARE(paddedName(""), QStringLiteral("      "));
        QCOMPARE(paddedName("ABCDEF"), QStringLiteral("ABCDEF"));
    }
};

QTEST_GUILESS_MAIN(TestCellRules)
#include "tst_cellrules.moc"
