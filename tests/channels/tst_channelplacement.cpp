// Rows that move as a whole and the channel numbers kept outside the records
// (priority channel 0xC6D, channel reference byte 0xC6C) that follow them.

#include "channels/channelplacement.h"

#include <QTest>

using namespace zr;

namespace {

// Row texts of a small grid: rows given as receive frequency, name, decode
// and encode tone; every other row is free.
struct Rows
{
    // Only the rows added are kept. A missing row reads as a default ChannelTexts with empty
    // cells, and that is what marks it as free for the sort.
    QHash<int, ChannelTexts> rows;

    Rows &add(int row, const QString &rx, const QString &name = {},
              const QString &decode = QStringLiteral("None"),
              const QString &encode = QStringLiteral("None"))
    {
        ChannelTexts t = newChannelTexts(rx, Language::English);
        t[ColName] = name;
        t[ColDecode] = decode;
        t[ColEncode] = encode;
        rows.insert(row, t);
        return *this;
    }
    // The returned function captures this and not a copy of the rows, so the Rows object must
    // outlive it.
    CellTexts texts() const
    {
        return [this](int r, int c) { return rows.value(r)[c]; };
    }
};

} // namespace

class TestChannelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void pointerBytesAndTheirChannels()
    {
        MemoryImage image;
        setPointerByte(image, ChannelPointer::Priority, 0x05);
        setPointerByte(image, ChannelPointer::Reference, 0x7F);
        QCOMPARE(image.byte(0xC6D), quint8(0x05));
        QCOMPARE(image.byte(0xC6C), quint8(0x7F));
        QCOMPARE(pointerByte(image, ChannelPointer::Priority), quint8(0x05));
        // A pointer byte is the channel number less one, so 0x00 is channel 1 and 0x7F is channel
        // 128. 0x80, the first value past the last channel, already names none.
        QCOMPARE(namedChannel(0x00), std::optional<int>(1));
        QCOMPARE(namedChannel(0x7F), std::optional<int>(128));
        for (const quint8 none : {quint8(0x80), quint8(0xFE), quint8(0xFF)})
            QCOMPARE(namedChannel(none), std::nullopt);
    }

    void followedPointer_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("changes"); // pairs: row, channel it holds now
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing moved") << 0x04 << QList<int>{} << 0x04;
        // 0x04 names channel 5. Row 2 now holds channel 5 and row 5 holds channel 2, so the
        // pointer follows to row 2, which is stored as 0x01.
        QTest::newRow("channel 5 to row 2") << 0x04 << QList<int>{2, 5, 5, 2} << 0x01;
        QTest::newRow("other rows moved") << 0x04 << QList<int>{2, 3, 3, 2} << 0x04;
        // Channel 0 in a pair means that the row holds none of the former channels. Channel 5 is
        // then in no row and the pointer becomes 0xFF, while 0x90 below never named a channel and
        // is kept.
        QTest::newRow("replaced") << 0x04 << QList<int>{5, 0} << 0xFF;
        QTest::newRow("replaced, none before") << 0xFF << QList<int>{5, 0} << 0xFF;
        QTest::newRow("no channel stays") << 0x90 << QList<int>{1, 0} << 0x90;
        QTest::newRow("channel 128 to row 1") << 0x7F << QList<int>{1, 128, 128, 1} << 0x00;
    }
    void followedPointer()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, changes);
        QFETCH(int, expected);
        ChannelPlacement placement = identityPlacement();
        QCOMPARE(placement.size(), 128);
        for (qsizetype i = 0; i + 1 < changes.size(); i += 2)
            placement[changes[i] - 1] = changes[i + 1];
        // The zr:: is needed: inside the class the plain name finds the test slot of the same name
        // first. The same goes for markedPointer and hiddenRowText below.
        QCOMPARE(int(zr::followedPointer(quint8(stored), placement)), expected);
    }

    void markedPointer_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("marked"); // 0: no row carries the mark
        QTest::addColumn<int>("expected");
        // The marked row alone decides the result: row 9 gives 0x08 although the stored 0x02 named
        // channel 3.
        QTest::newRow("mark on row 9") << 0x02 << 9 << 0x08;
        QTest::newRow("mark on its row") << 0x02 << 3 << 0x02;
        QTest::newRow("mark gone") << 0x02 << 0 << 0xFF;
        QTest::newRow("none stays none") << 0xFF << 0 << 0xFF;
        QTest::newRow("no channel stays") << 0xA0 << 0 << 0xA0;
    }
    void markedPointer()
    {
        QFETCH(int, stored);
        QFETCH(int, marked);
        QFETCH(int, expected);
        const std::optional<int> row = marked ? std::optional<int>(marked) : std::nullopt;
        QCOMPARE(int(zr::markedPointer(quint8(stored), row)), expected);
    }

    void sortByEachKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("expected");
        // rows 1-7: 2 free, 6 free; the others below
        QTest::newRow("rx up") << int(SortKey::RxFrequency) << true
                               << QList<int>{4, 3, 1, 7, 5, 2, 6};
        // Rows 1 and 7 share a frequency and keep their given order in both directions. The free
        // rows 2 and 6 stay last as well, so sorting down is not the upward result reversed.
        QTest::newRow("rx down") << int(SortKey::RxFrequency) << false
                                 << QList<int>{5, 1, 7, 3, 4, 2, 6};
        // Case does not count: "city" falls between "ALPHA" and "Mike". The unnamed row 5 comes
        // after the named rows and before the free ones, up and down.
        QTest::newRow("name up") << int(SortKey::Name) << true << QList<int>{7, 1, 4, 3, 5, 2, 6};
        QTest::newRow("name down")
            << int(SortKey::Name) << false << QList<int>{3, 4, 1, 7, 5, 2, 6};
        // Encode is compared first: None (5, 4), 88.5 (1, 7), D023I (3). Decode breaks the ties,
        // so 5 with None precedes 4 with 67.0, and 1 with None precedes 7 with 100.0.
        QTest::newRow("tone up") << int(SortKey::Tone) << true << QList<int>{5, 4, 1, 7, 3, 2, 6};
        QTest::newRow("tone down")
            << int(SortKey::Tone) << false << QList<int>{3, 7, 1, 4, 5, 2, 6};
    }
    void sortByEachKey()
    {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, expected);
        Rows grid;
        grid.add(1, "145.50000", "city  ", "None", "88.5")
            .add(3, "144.80000", "ZULU  ", "None", "D023I")
            .add(4, "144.00000", "Mike  ", "67.0", "None")
            .add(5, "440.00000", "      ", "None", "None")   // unnamed
            .add(7, "145.50000", "ALPHA ", "100.0", "88.5"); // same rx and encode as 1
        QCOMPARE(sortedRows({1, 2, 3, 4, 5, 6, 7}, grid.texts(), SortKey(key), ascending),
                 expected);
    }

    // Only the given rows take part; DCS codes sort by code, normal first.
    void sortSomeRows()
    {
        Rows grid;
        grid.add(2, "145.00000", "", "None", "D754N")
            .add(4, "145.00000", "", "None", "D023I")
            .add(9, "145.00000", "", "None", "D023N")
            .add(10, "145.00000", "", "None", "254.1");
        // Polarity outranks the code number, so D754N comes before D023I. The CTCSS tone 254.1
        // precedes the DCS codes.
        QCOMPARE(sortedRows({2, 4, 9, 10}, grid.texts(), SortKey::Tone, true),
                 (QList<int>{10, 9, 2, 4}));
        QCOMPARE(sortedRows({4, 8}, grid.texts(), SortKey::RxFrequency, false), (QList<int>{4, 8}));
    }

    void compact()
    {
        const QList<int> used{3, 4, 8};
        auto programmed = [&](int r) { return used.contains(r); };
        // The programmed rows move to the front and the free ones follow, both groups in their
        // given order.
        QCOMPARE(compactedRows({1, 2, 3, 4, 5, 6, 7, 8}, programmed),
                 (QList<int>{3, 4, 8, 1, 2, 5, 6, 7}));
        QCOMPARE(compactedRows({3, 4}, programmed), (QList<int>{3, 4}));
    }

    void hiddenRowText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("priority");
        QTest::addColumn<bool>("reference");
        QTest::newRow("plain") << "7F FF" << false << false;
        QTest::newRow("priority") << "7F FF P" << true << false;
        QTest::newRow("reference") << "FF 12 R" << false << true;
        QTest::newRow("both") << "00 00 PR" << true << true;
    }
    void hiddenRowText()
    {
        QFETCH(QString, text);
        QFETCH(bool, priority);
        QFETCH(bool, reference);
        const HiddenRowData data = parseHiddenRowText(text);
        // The tail is the first five characters, two hex bytes with a space between. Marks follow
        // after one more space, P before R; without marks that space is absent too.
        QCOMPARE(data.tail, text.left(5));
        QCOMPARE(data.hasMark(ChannelPointer::Priority), priority);
        QCOMPARE(data.hasMark(ChannelPointer::Reference), reference);
        QCOMPARE(zr::hiddenRowText(data), text);
    }
};

// Supplies main() without a GUI application, so the test runs without a display. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChannelPlacement)
#include "tst_channelplacement.moc"
