/*
 * Checks how two option bytes, at 0xFB6 and 0xFB7, are read, written and limited, using a plain
 * MemoryImage and no window. Qt Test runs each _data function first and then calls the test of the
 * same name once per row, with the columns fetched by name. Index 0 is a time in ms and index 1 a
 * plain number, so a row's index selects both the address and the conversion.
 */
#include "settings/optsignal.h"

#include <QTest>

using namespace zr;

class TestOptSignal : public QObject
{
    Q_OBJECT

private slots:
    void readAs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // The time rows agree with steps of 50 ms above 100 ms, five stored units to a step: 45 /
        // 5 = 9 gives 550, and 46 falls in the same step. 94 / 5 = 18 gives 1000, the last step;
        // 95 would be step 19 and reads as step 6, 100 + 6 * 50 = 400.
        QTest::newRow("normal 45 is 550 ms") << 0 << 45 << 550;
        QTest::newRow("normal 46 is 550 ms") << 0 << 46 << 550;
        QTest::newRow("normal 0 is 100 ms") << 0 << 0 << 100;
        QTest::newRow("normal 94 is 1000 ms") << 0 << 94 << 1000;
        QTest::newRow("normal 95 taken as 6") << 0 << 95 << 400;
        QTest::newRow("normal erased taken as 6") << 0 << 0xFF << 400;
        QTest::newRow("carrier 0") << 1 << 0 << 0;
        QTest::newRow("carrier 15") << 1 << 15 << 15;
        QTest::newRow("carrier 16 taken as 10") << 1 << 16 << 10;
        QTest::newRow("carrier erased taken as 10") << 1 << 0xFF << 10;
    }
    void readAs()
    {
        QFETCH(int, index);
        QFETCH(int, stored);
        QFETCH(int, shown);
        MemoryImage image;
        image.setByte(0xFB6 + index, quint8(stored));
        QCOMPARE(OptSignal::read(image, index), shown);
    }

    void store_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("550 ms is 45") << 0 << 550 << 45;
        QTest::newRow("100 ms is 0") << 0 << 100 << 0;
        QTest::newRow("1000 ms is 90") << 0 << 1000 << 90;
        QTest::newRow("1234 ms held to 1000") << 0 << 1234 << 90;
        QTest::newRow("carrier 7") << 1 << 7 << 7;
        QTest::newRow("carrier 99 held to 15") << 1 << 99 << 15;
    }
    void store()
    {
        QFETCH(int, index);
        QFETCH(int, value);
        QFETCH(int, stored);
        MemoryImage image;
        // The whole image is compared below, so a write that touches a neighbouring byte fails as
        // well.
        const QByteArray before = image.bytes();
        OptSignal::write(image, index, value);
        QCOMPARE(int(image.byte(0xFB6 + index)), stored);
        QByteArray expected = before;
        expected[0xFB6 + index] = char(stored);
        QCOMPARE(image.bytes(), expected);
    }

    void clampValue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("1234 to 1000") << 0 << 1234 << 1000;
        QTest::newRow("0 to 100") << 0 << 0 << 100;
        // 573 lies between the steps 550 and 600 and drops to the lower one.
        QTest::newRow("573 down to 550") << 0 << 573 << 550;
        QTest::newRow("carrier 16 to 15") << 1 << 16 << 15;
        QTest::newRow("carrier 0 stays") << 1 << 0 << 0;
    }
    void clampValue()
    {
        QFETCH(int, index);
        QFETCH(int, typed);
        QFETCH(int, value);
        QCOMPARE(OptSignal::clampValue(index, typed), value);
    }
};

QTEST_GUILESS_MAIN(TestOptSignal)
#include "tst_optsignal.moc"
