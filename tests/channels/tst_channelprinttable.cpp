/*
 * Builds print tables from memory images and checks their title, headers and rows. The header test
 * needs no programmed channel and passes a fresh image. The row test writes raw bytes at fixed
 * addresses and reads the cells back by position, in the order of the header list.
 */
#include "channels/channelprinttable.h"

#include <QTest>

using namespace zr;

class TestChannelPrintTable : public QObject
{
    Q_OBJECT
private slots:
    void headers_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("English") << 0 << QStringList{"CH",        "RX Freq",   "TX Freq",
                                                     "Decode",    "Encode",    "TX Power",
                                                     "Scan Add",  "W/N",       "BCL",
                                                     "PTT ID",    "Name",      "ScramblerNo.",
                                                     "Compander", "Scrambler", "Opt Signal"};
        QTest::newRow("Chinese") << 1 << QStringList{"信道",     "接收频率", "发射频率", "解码",
                                                     "编码",     "发射功率", "扫描添加", "宽/窄",
                                                     "繁忙锁定", "PTT ID",   "名称",     "扰频组别",
                                                     "压扩器",   "扰频器",   "可选信令"};
    }
    void headers()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, headers);
        const ChannelPrintTable table = channelPrintTable(MemoryImage(), Language(lang));
        QCOMPARE(table.headers, headers);
        QVERIFY(table.title.startsWith("ZR740 UV"));
    }

    void onlyProgrammedChannels()
    {
        MemoryImage image;
        // A fresh image has no channel in use, so the table has headers but no rows.
        QVERIFY(channelPrintTable(image, Language::English).rows.isEmpty());

        // Channel 3: 145.12500 both ways, decode 88.5, wide and high, named
        // "HOME", in use. Channel 5 holds a frequency but is not in use.
        const QByteArray record = QByteArray::fromHex("14512500145125000885ffff1800ffff");
        // Records take 16 bytes and name slots 8, and channel 3 is at index 2 of both. The in-use
        // map has one bit per channel, lowest first: 0x04 is channel 3, while channel 5 would need
        // 0x10.
        image.write(2 * 16, record);
        image.write(0x800 + 2 * 8, QByteArray("HOME  \xff\xff", 8));
        image.setByte(0xC20, 0x04);
        image.write(4 * 16, record);

        const ChannelPrintTable table = channelPrintTable(image, Language::English);
        QCOMPARE(table.rows.size(), 1);
        const QStringList row = table.rows.first();
        // Checked before the cells are read by index, since the positions used below are those of
        // the headers.
        QCOMPARE(row.size(), table.headers.size());
        QCOMPARE(row[0], QStringLiteral("3"));
        QCOMPARE(row[1], QStringLiteral("145.12500"));
        QCOMPARE(row[2], QStringLiteral("145.12500"));
        QCOMPARE(row[3], QStringLiteral("88.5"));
        QCOMPARE(row[5], QStringLiteral("High"));
        QCOMPARE(row[7], QStringLiteral("Wide"));
        // Trimmed because the stored name is padded with two spaces.
        QCOMPARE(row[10].trimmed(), QStringLiteral("HOME"));
    }
};

QTEST_GUILESS_MAIN(TestChannelPrintTable)
#include "tst_channelprinttable.moc"
