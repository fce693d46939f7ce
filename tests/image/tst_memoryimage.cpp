/*
 * Checks the contents of a new MemoryImage and the operations that work on the image as a whole.
 * The default image is compared with fixed rows of 16 bytes and with ranges that must read as
 * erased, 0xFF. Further tests follow the band limits between their decoded form and the bytes at
 * 0xC48, the comparison that decides whether an image is modified, the rewriting of the tone
 * tables and the access to single bits. Every test starts from a newly built image, so the default
 * contents are the starting point throughout.
 */
#include "image/memoryimage.h"

#include <QTest>

// BandLimits is a column type in decodeBandLimits_data.
Q_DECLARE_METATYPE(zr::BandLimits)

using namespace zr;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestMemoryImage : public QObject
{
    Q_OBJECT

private slots:
    void defaultRows_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("bytes");
        // Names each row after its address, such as 0xC00, so that a failure says where the image
        // differs.
        auto row = [](int a, const char *b) { QTest::addRow("0x%03X", a) << a << hex(b); };
        row(0xC00, "15 50 25 00 00 00 00 00 FF FF FF FF 18 00 FF FF");
        row(0xC10, "44 00 25 00 00 00 00 00 FF FF FF FF 18 00 FF FF");
        row(0xC20, "00000000000000000000000000000000");
        row(0xC30, "00000000000000000000000000000000");
        // The last eight bytes are the default band limits, 134 to 176 and 400 to 480, in the form
        // decodeBandLimits() reads.
        row(0xC40, "5A 52 37 34 30 44 FF FF 13 40 17 60 40 00 48 00");
        row(0xC50, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
        row(0xC60, "C8 58 1C 04 02 00 01 04 00 3A 00 00 00 FF A0 FF");
        row(0xC70, "36 38 30 32 34 39 FF FF 5A 52 37 34 30 44 FF FF");
        row(0xC80, "31 32 33 34 35 FF FF FF 54 41 4C 56 45 52 FF FF");
        row(0xC90, "00 14 FF FF 08 75 00 00 FF FF FF FF FF FF FF FF");
        row(0xCF0, "15 50 25 00 15 50 25 00 FF FF FF FF 18 00 FF FF");
        row(0xD00, "05 05 05 02 02 00 FF 00 FF FF FF FF FF FF FF FF");
        row(0xD30, "00 FF FF 0A FF 12 3F FF FF FF FF FF FF 03 FF FF");
        row(0xE00, "28 14 14 14 00 00 FF 0A 00 12 34 50 FF FF FF FF");
        row(0xE20, "46 AE 46 AE 64 AE 46 AE 28 AE 46 AE 21 AE 46 AE");
        row(0xE40, "0C 22 0C 22 0C 22 0C 22 0C 22 0C 22 0C 22 0C 22");
        row(0xE50, "0C 22 0C 22 0C 22 0C 22 0C 22 0C 22 0C 22 0C 22");
        row(0xE80, "12 34 50 12 34 50 12 34 50 12 34 50 12 34 50 12");
        row(0xE90, "34 50 12 34 50 12 34 50 12 34 50 12 34 50 FF FF");
        row(0xEA0, "06 70 06 93 07 19 07 44 07 70 07 97 08 25 08 54");
        row(0xF00, "25 03 25 41 0C 91 0C D1 0C 51 24 41 24 FB 23 87");
        row(0xF10, "00 23 00 25 00 26 00 31 00 32 00 43 00 47 00 51");
        row(0xFB0, "07 34 07 43 07 54 FF FF FF FF FF FF FF FF FF FF");
        row(0xFC0, "05 04 07 05 05 04 07 04 05 06 07 07 05 04 07 06");
        row(0xFD0, "00 00 00 00 2A F8 00 00 00 00 00 00 3F FF 05 DC");
        row(0xFE0, "30 30 30 30 30 30 F0 F0 F0 F0 F0 F0 FF FF FF FF");
        row(0xFF0, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    }
    void defaultRows()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        QCOMPARE(image.read(address, 16).toHex(' ').toUpper(), bytes.toHex(' ').toUpper());
    }

    // Covers everything below 0xC00 and also gaps between the rows listed above.
    void channelAreaIsErased()
    {
        MemoryImage image;
        QCOMPARE(image.read(0, 0xC00), QByteArray(0xC00, char(0xFF)));
        QCOMPARE(image.read(0xCC0, 0x30), QByteArray(0x30, char(0xFF)));
        QCOMPARE(image.read(0xD10, 0x20), QByteArray(0x20, char(0xFF)));
        QCOMPARE(image.read(0xD40, 0xC0), QByteArray(0xC0, char(0xFF)));
        QCOMPARE(image.read(0xE10, 0x10), QByteArray(0x10, char(0xFF)));
        QCOMPARE(image.read(0xE30, 0x10), QByteArray(0x10, char(0xFF)));
        QCOMPARE(image.read(0xE60, 0x20), QByteArray(0x20, char(0xFF)));
    }

    // Building the default image again keeps two things the image already holds: the byte at
    // 0xC46, otherwise 0xFF, and the band limits, which are written out as bytes. 136 becomes 13
    // 60 and 174 becomes 17 40.
    void newKeepsLimitsAndKeptByte()
    {
        MemoryImage image;
        image.setByte(0xC46, 0x42);
        image.bandLimits() = BandLimits{{136, 400}, {174, 480}};
        image.buildDefaultImage();
        QCOMPARE(image.byte(0xC46), quint8(0x42));
        QCOMPARE(image.read(0xC48, 4).toHex(), QByteArray("13601740"));
        QCOMPARE(image.read(0xC00, 4).toHex(), QByteArray("15502500"));
        // The rebuilt image counts as unmodified although it differs from the one a new
        // MemoryImage starts with.
        QVERIFY(!image.isModified());
    }

    // Each limit takes two bytes, in the order lower, upper, lower, upper. The first three nibbles
    // are its decimal digits. Bytes that give no usable limits are replaced by the defaults, both
    // in bandLimits() and in memory.
    void decodeBandLimits_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<BandLimits>("expected");
        QTest::addColumn<QByteArray>("rewritten");
        const BandLimits defaults;
        QTest::newRow("default bytes")
            << hex("13 40 17 60 40 00 48 00") << defaults << hex("13 40 17 60 40 00 48 00");
        QTest::newRow("all FF") << hex("FF FF FF FF FF FF FF FF") << defaults
                                << hex("13 40 17 60 40 00 48 00");
        // 146 is above 144, so the limits are refused.
        QTest::newRow("lower above upper")
            << hex("14 60 14 40 40 00 48 00") << defaults << hex("13 40 17 60 40 00 48 00");
        // 13 6F reads as 136 and 47 09 as 470. Usable limits are not written back, so the odd last
        // nibbles stay in memory.
        QTest::newRow("low nibble ignored")
            << hex("13 6F 17 45 41 00 47 09") << BandLimits{{136, 410}, {174, 470}}
            << hex("13 6F 17 45 41 00 47 09");
        // A leading zero is a digit like the others: 05 00 is 050.
        QTest::newRow("fifty") << hex("05 00 17 60 40 00 48 00")
                               << BandLimits{{50, 400}, {176, 480}}
                               << hex("05 00 17 60 40 00 48 00");
    }
    void decodeBandLimits()
    {
        QFETCH(QByteArray, stored);
        QFETCH(BandLimits, expected);
        QFETCH(QByteArray, rewritten);
        MemoryImage image;
        // The bytes must be in place before decodeBandLimits() is called, as it takes the limits
        // from memory.
        image.write(0xC48, stored);
        image.decodeBandLimits();
        QCOMPARE(image.bandLimits().lower[0], expected.lower[0]);
        QCOMPARE(image.bandLimits().upper[0], expected.upper[0]);
        QCOMPARE(image.bandLimits().lower[1], expected.lower[1]);
        QCOMPARE(image.bandLimits().upper[1], expected.upper[1]);
        QCOMPARE(image.read(0xC48, 8), rewritten);
    }

    // Putting the old value back makes the image unmodified again, so the contents count and not
    // the fact that something was written.
    void modifiedComparesContents()
    {
        MemoryImage image;
        QVERIFY(!image.isModified());
        image.setByte(0x123, 0x00);
        QVERIFY(image.isModified());
        image.setByte(0x123, 0xFF);
        QVERIFY(!image.isModified());
    }

    void toneTablesOverwriteRadioBytes()
    {
        MemoryImage image;
        // Taken before the fill, as the expected contents. Offset 0x70 in this copy is address
        // 0xF10.
        const QByteArray tables = image.read(0xEA0, 0xFB6 - 0xEA0);
        image.fill(0xEA0, 0x100, 0x00);
        image.writeToneTables();
        // Two ranges are compared, 0xEA0 to 0xF03 and 0xF10 to 0xFB5. The twelve bytes between
        // them are left out.
        QCOMPARE(image.read(0xEA0, 0x64), tables.left(0x64));
        QCOMPARE(image.read(0xF10, 0xA6), tables.mid(0x70, 0xA6));
    }

    // The value is given unshifted and moved to the mask's lowest bit: 2 under mask 0x30 becomes
    // 0x20, and the other bits of 0xA5 stay. Reading shifts back, so the top two bits, binary 10,
    // give 2.
    void bitsAreReadModifyWrite()
    {
        MemoryImage image;
        image.setByte(0x100, 0xA5);
        image.setBits(0x100, 0x30, 2);
        QCOMPARE(image.byte(0x100), quint8((0xA5 & ~0x30) | 0x20));
        QCOMPARE(image.bits(0x100, 0xC0), 2);
    }
};

QTEST_GUILESS_MAIN(TestMemoryImage)
#include "tst_memoryimage.moc"
