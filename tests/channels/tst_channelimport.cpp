// Placing the rows of a channel list: at the numbers in the list or in list
// order from a channel, free channels only or over programmed ones, a list
// counted from 0 shifted by one; and the channel-number bytes when a plan
// replaces the channel they name. The lists are small fixtures in the common
// column layout.

#include "channels/channelimport.h"
#include "image/codecs.h"

#include <QTest>

using namespace zr;

namespace {

const Language En = Language::English;

// Has to stay above the two lists: they are built from it during static initialisation, which
// follows the order of definition within a file.
const QByteArray Header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,Skip,Power\r\n";

// Rows numbered from 0, as some tools write them.
const QByteArray FromZero = Header +
                            "0,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,FM,,5.0W\r\n"
                            "1,RPT,145.600000,-,0.600000,Tone,88.5,88.5,023,NN,FM,,5.0W\r\n"
                            "2,UHF,446.006250,,0.000000,,88.5,88.5,023,NN,NFM,S,1.0W\r\n";

// Location 3 twice, a row out of the bands, a row with an AM mode.
const QByteArray Troubled = Header + "3,ONE,145.500000,,,,,,,,FM,,\r\n"
                                     "3,TWO,145.550000,,,,,,,,FM,,\r\n"
                                     "4,AIR,145.700000,,,,,,,,AM,,\r\n"
                                     "5,FAR,200.000000,,,,,,,,FM,,\r\n"
                                     "6,SIX,145.600000,,,,,,,,FM,,\r\n";

// Keeps the plan's order, so the comparisons below also check the order in which channels are
// assigned.
QList<int> channelsOf(const ImportPlan &plan)
{
    QList<int> channels;
    for (const CsvChannel &c : plan.channels)
        channels << c.location;
    return channels;
}

QStringList skipsOf(const ImportPlan &plan)
{
    QStringList lines;
    for (const CsvSkippedRow &s : plan.skipped)
        lines << QStringLiteral("%1: %2").arg(s.line).arg(s.reason);
    return lines;
}

} // namespace

class TestChannelImport : public QObject
{
    Q_OBJECT

private slots:
    void listCountedFromZero()
    {
        const ChannelList list = readChannelList(FromZero, BandLimits(), En);
        QVERIFY(list.error.isEmpty());
        QCOMPARE(list.rows.size(), 3);
        QVERIFY(countsFromZero(list));
        QVERIFY(!countsFromZero(readChannelList(Troubled, BandLimits(), En)));
        auto none = [](int) { return false; };

        // The default placement uses the locations as written: 0 is refused, and 1 and 2 are
        // placed unchanged.
        const ImportPlan asWritten = planImport(list, {}, none, En);
        QCOMPARE(channelsOf(asWritten), (QList<int>{1, 2}));
        QCOMPARE(skipsOf(asWritten), QStringList{"2: location '0' is not a channel 1-128"});

        ImportPlacement shifted;
        // Moves locations 0, 1 and 2 to channels 1, 2 and 3, so the row refused above now finds a
        // place.
        shifted.shiftByOne = true;
        const ImportPlan plan = planImport(list, shifted, none, En);
        QCOMPARE(channelsOf(plan), (QList<int>{1, 2, 3}));
        QVERIFY(plan.skipped.isEmpty());
        QCOMPARE(plan.channels[0].texts[ColName], QStringLiteral("CALL  "));
        // The duplex sign and offset are worked into the transmit frequency: "-" with 0.6 turns
        // 145.6 into 145.0.
        QCOMPARE(plan.channels[1].texts[ColTxFreq], QStringLiteral("145.00000"));
        QCOMPARE(plan.channels[2].texts[ColBandwidth], QStringLiteral("Narrow"));
    }

    // Three rows of the list are usable, ONE, TWO and SIX; the AM row and the one at 200 MHz are
    // skipped in each placement. replaced holds the programmed channels the plan overwrites, so it
    // is empty whenever freeOnly is set.
    void placements_data()
    {
        QTest::addColumn<bool>("inListOrder");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("freeOnly");
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("replaced");
        QTest::addColumn<QStringList>("skipped");
        // Channels 3 and 7 are programmed.
        const QString dup = "3: location 3 was already given on line 2";
        const QString am = "4: mode 'AM' is not FM or NFM";
        const QString far =
            "5: frequency 200.000000 MHz is outside the bands 134-176 / 400-480 MHz";
        // ONE and TWO both ask for channel 3. The first row gets it and the second is skipped as a
        // duplicate.
        QTest::newRow("at the numbers") << false << 1 << false << QList<int>{3, 6} << QList<int>{3}
                                        << QStringList{dup, am, far};
        // Both rows for channel 3 are refused as programmed. The second is no duplicate here,
        // because the first never took the channel.
        QTest::newRow("at the numbers, free only")
            << false << 1 << true << QList<int>{6} << QList<int>{}
            << QStringList{"2: channel 3 is programmed (free channels only)",
                           "3: channel 3 is programmed (free channels only)", am, far};
        // List order ignores the locations, so the repeated 3 does no harm. Skipped rows use up no
        // channel: ONE, TWO and SIX go to 6, 7 and 8.
        QTest::newRow("in order from 6")
            << true << 6 << false << QList<int>{6, 7, 8} << QList<int>{7} << QStringList{am, far};
        // Channel 7 is programmed and gets stepped over, which moves the remaining rows to 8 and
        // 9.
        QTest::newRow("in order from 6, free only")
            << true << 6 << true << QList<int>{6, 8, 9} << QList<int>{} << QStringList{am, far};
        // ONE and TWO take the last two channels, so SIX is reported as having no place; numbering
        // does not wrap to 1.
        QTest::newRow("in order from 127")
            << true << 127 << false << QList<int>{127, 128} << QList<int>{}
            << QStringList{am, far, "6: no channel left after 128"};
        QTest::newRow("in order from 127, free only")
            << true << 127 << true << QList<int>{127, 128} << QList<int>{}
            << QStringList{am, far, "6: no free channel left from 127 on"};
    }
    void placements()
    {
        QFETCH(bool, inListOrder);
        QFETCH(int, first);
        QFETCH(bool, freeOnly);
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, replaced);
        QFETCH(QStringList, skipped);
        const ChannelList list = readChannelList(Troubled, BandLimits(), En);
        ImportPlacement placement;
        placement.inListOrder = inListOrder;
        placement.firstChannel = first;
        placement.freeOnly = freeOnly;
        const ImportPlan plan = planImport(
            list, placement, [](int n) { return n == 3 || n == 7; }, En);
        QCOMPARE(channelsOf(plan), channels);
        QCOMPARE(plan.replaced, replaced);
        QCOMPARE(skipsOf(plan), skipped);
        // Counts the data rows read, skipped ones included, whatever the placement.
        QCOMPARE(plan.rowCount, 5);
    }

    // A replaced channel is named by neither byte afterwards; a byte naming
    // another channel, or a free channel the list fills, stays.
    void applyKeepsOrFreesTheChannelBytes_data()
    {
        // A byte holds the channel number less one: 2 names channel 3, and 0x7F, which is 127,
        // names channel 128. 0xFF is what a byte is set to when its channel is replaced. 0x90 and
        // 0xFE are past 127, so they name no channel and must be left as they are.
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("priorityAfter");
        QTest::addColumn<int>("referenceAfter");
        QTest::newRow("replaced") << 2 << 2 << 0xFF << 0xFF;    // channel 3
        QTest::newRow("untouched") << 6 << 0x7F << 6 << 0x7F;   // 7, 128
        QTest::newRow("filled free") << 5 << 0xFF << 5 << 0xFF; // 6 was free
        QTest::newRow("no channel") << 0x90 << 0xFE << 0x90 << 0xFE;
    }
    void applyKeepsOrFreesTheChannelBytes()
    {
        QFETCH(int, priority);
        QFETCH(int, reference);
        QFETCH(int, priorityAfter);
        QFETCH(int, referenceAfter);
        MemoryImage image;
        // Channels 3 and 7 have to be in the image before planning, because the callback below
        // asks the image which channels are programmed. That makes channel 3 a replacement and
        // channel 6 a free one.
        for (const int n : {3, 7})
            EncodeChannel(image, RecordKind::Memory, n, newChannelTexts("150.00000", En), En);
        image.setByte(0xC6D, quint8(priority));
        image.setByte(0xC6C, quint8(reference));
        const ChannelList list = readChannelList(Troubled, BandLimits(), En);
        const ImportPlan plan = planImport(
            list, {}, [&](int n) { return getChannelValid(image, n); }, En);
        applyImportPlan(image, plan, En);
        QCOMPARE(int(image.byte(0xC6D)), priorityAfter);
        QCOMPARE(int(image.byte(0xC6C)), referenceAfter);
        QCOMPARE(decodeFrequency(image, 3, Side::Rx), QStringLiteral("145.50000"));
        QCOMPARE(decodeName(image, 6), QStringLiteral("SIX   "));
        // The list has no row for channel 7, so its old frequency must survive.
        QCOMPARE(decodeFrequency(image, 7, Side::Rx), QStringLiteral("150.00000"));
    }
};

QTEST_GUILESS_MAIN(TestChannelImport)
#include "tst_channelimport.moc"
