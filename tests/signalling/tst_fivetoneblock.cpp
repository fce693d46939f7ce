/*
 * Checks how five-tone codes, settings, tone tables and timing are packed into the memory image
 * and read back. Short codes carry their own mark for being present, while stun codes depend on a
 * separate length byte. The first tests work on bare byte arrays and the later ones on a
 * MemoryImage, where exact addresses are compared as well. A setting with an unknown stored value
 * reads as NoEntry and must survive being written back.
 */
#include "signalling/fivetoneblock.h"

#include <QTest>

using namespace zr;
using namespace zr::fivetone;

namespace {

// Lets the expected bytes be written with spaces between them.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestFiveToneBlock : public QObject
{
    Q_OBJECT

private slots:
    // Five digits fill five half bytes and the sixth is 0 for a code that is present. A shorter
    // code is filled with F, and the filler is not removed on reading: "123" is stored as 12 3F F0
    // and comes back as "123FF".
    void shortCode_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("12345") << "12345" << hex("12 34 50") << "12345";
        QTest::newRow("empty") << "" << hex("FF FF FF") << "";
        QTest::newRow("123") << "123" << hex("12 3F F0") << "123FF";
        QTest::newRow("hex digits") << "a0f0b" << hex("A0 F0 B0") << "A0F0B";
    }
    void shortCode()
    {
        QFETCH(QString, digits);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(encodeShortCode(digits), bytes);
        QCOMPARE(decodeShortCode(bytes), readBack);
    }

    void shortCodePresenceFlag()
    {
        // Only F in the last half byte means that there is no code. A or 0 there still reads as
        // present, and the digits before it are returned.
        QCOMPARE(decodeShortCode(hex("12 34 5A")), QString("12345"));
        QCOMPARE(decodeShortCode(hex("12 34 5F")), QString());
        QCOMPARE(decodeShortCode(hex("01 02 00")), QString("01020"));
    }

    // Unused places are all filled with F, including the ninth, which differs from the DTMF
    // packing. F is also a valid digit, so the length has to be supplied for decoding.
    void stunCode_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("123") << "123" << hex("12 3F FF FF FF");
        QTest::newRow("ten") << "0123456789" << hex("01 23 45 67 89");
        QTest::newRow("empty") << "" << hex("FF FF FF FF FF");
    }
    void stunCode()
    {
        QFETCH(QString, digits);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeStunCode(digits), bytes);
        QCOMPARE(decodeStunCode(bytes, int(digits.size())), digits);
    }

    void stunCodeLength()
    {
        // Lengths from 3 to 10 are accepted. With 2, 11 or an erased 0xFF the result is empty and
        // not a shortened code.
        const QByteArray b = hex("AB CD EF 01 23");
        QCOMPARE(decodeStunCode(b, 2), QString());
        QCOMPARE(decodeStunCode(b, 3), QString("ABC"));
        QCOMPARE(decodeStunCode(b, 10), QString("ABCDEF0123"));
        QCOMPARE(decodeStunCode(b, 11), QString());
        QCOMPARE(decodeStunCode(b, 0xFF), QString());
    }

    void stunFields()
    {
        MemoryImage image;
        writeStunCode(image, StunCode::CancelTx, "123");
        QCOMPARE(image.read(0xE6A, 5), hex("12 3F FF FF FF"));
        // The length of this cancel code lies in the byte before its digits, at 0xE69 for digits
        // from 0xE6A.
        QCOMPARE(int(image.byte(0xE69)), 3);
        writeStunCode(image, StunCode::CancelRxTx, "0123456789");
        QCOMPARE(image.read(0xE7A, 5), hex("01 23 45 67 89"));
        QCOMPARE(int(image.byte(0xE79)), 10);
        // The length bytes of these two codes are neighbours, at 0xE78 and 0xE79, so a wrong
        // offset in either would overwrite the other.
        writeStunCode(image, StunCode::RxTx, "ABC");
        QCOMPARE(int(image.byte(0xE78)), 3);
        QCOMPARE(readStunCode(image, StunCode::RxTx), QString("ABC"));
    }

    void defaults()
    {
        MemoryImage image;
        QCOMPARE(readSetting(image, Setting::Delay1), 40);
        QCOMPARE(readSetting(image, Setting::AlertTranspond), 0);
        QCOMPARE(readSetting(image, Setting::AutoResetTimer), 10);
        QCOMPARE(readSetting(image, Setting::Standard), 0);
        QCOMPARE(readIdCode(image), QString("12345"));
        for (int g = 0; g < EncodeGroupCount; ++g)
            QCOMPARE(readEncodeGroup(image, g), QString("12345"));
        // One expected period for each standard. Only the third differs, with 100 in place of 70;
        // the other two timing values are the same for all.
        const int periods[] = {70, 70, 100, 70};
        for (int s = 0; s < StandardCount; ++s)
            QCOMPARE(readTiming(image, s), (Timing{periods[s], 0xA, 0xE}));
    }

    void selectors_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("value");
        auto row = [](const char *name, Setting s, int stored, int value) {
            QTest::newRow(name) << int(s) << stored << value;
        };
        // Entry 9 is the last valid group, so a stored 10 has no entry.
        row("group 9", Setting::EncodeGroup, 9, 9);
        row("group 10", Setting::EncodeGroup, 10, ByteSetting::NoEntry);
        // The value is the stored byte plus one, with 0xFF for off: 0xFF reads as 0, 0 as 1 and 2
        // as 3. A stored 3 would be a fifth entry and gives NoEntry.
        row("alert off", Setting::AlertTranspond, 0xFF, 0);
        row("alert 0", Setting::AlertTranspond, 0, 1);
        row("alert 2", Setting::AlertTranspond, 2, 3);
        row("alert 3", Setting::AlertTranspond, 3, ByteSetting::NoEntry);
        row("alert 0xFE", Setting::AlertTranspond, 0xFE, ByteSetting::NoEntry);
        row("standard 3", Setting::Standard, 3, 3);
        row("standard 4", Setting::Standard, 4, ByteSetting::NoEntry);
        row("reset 0", Setting::AutoResetTimer, 0, 0);
        row("reset 255", Setting::AutoResetTimer, 255, 255);
    }
    void selectors()
    {
        QFETCH(int, setting);
        QFETCH(int, stored);
        QFETCH(int, value);
        MemoryImage image;
        const auto s = Setting(setting);
        image.setByte(fivetone::setting(s).address, quint8(stored));
        QCOMPARE(readSetting(image, s), value);
        // Writing back what was read must restore the same byte. For NoEntry this means the write
        // leaves the byte alone, so an unknown 10 stays 10 and is not replaced by a default.
        writeSetting(image, s, value);
        QCOMPARE(int(image.byte(fivetone::setting(s).address)), stored);
    }

    void alertEntries()
    {
        MemoryImage image;
        // The opposite direction of the alert rows above: value 0 is stored as 0xFF, and each
        // other value as one less than itself.
        const int expected[] = {0xFF, 0, 1, 2};
        for (int k = 0; k < 4; ++k) {
            writeSetting(image, Setting::AlertTranspond, k);
            QCOMPARE(int(image.byte(0xE06)), expected[k]);
        }
    }

    void toneTables()
    {
        // Tones are whole numbers in tenths of a hertz, so 24000 means 2400.0 Hz.
        QCOMPARE(standardTones(0)[0], 24000);
        QCOMPARE(standardTones(0)[15], 6800);
        QCOMPARE(standardTones(1)[10], 8850);
        QCOMPARE(standardTones(2)[12], 22470);
        QCOMPARE(standardTones(3)[0], 4000);
        QCOMPARE(standardTones(3)[15], 0);
        QCOMPARE(standardName(3), QString("CCITT"));

        MemoryImage image;
        writeTones(image, standardTones(3));
        // Each tone takes two bytes with the low byte first: 4000 is 0x0FA0 and is stored as A0
        // 0F. Tone 15 therefore starts at 0xE40 + 2 * 15 = 0xE5E.
        QCOMPARE(image.read(0xE40, 2), hex("A0 0F"));
        QCOMPARE(image.read(0xE5E, 2), hex("00 00"));
        QCOMPARE(image.read(0xE54, 2), hex("38 4A")); // digit A, 1900.0 Hz = 19000 = 0x4A38
        QCOMPARE(readTones(image), standardTones(3));
    }

    void timingBytes()
    {
        MemoryImage image;
        // The period takes a whole byte, here its largest value. The other two numbers share the
        // next byte, 3 in the upper half and C in the lower, which gives 3C.
        writeTiming(image, 2, {255, 0x3, 0xC});
        QCOMPARE(image.read(0xE24, 2), hex("FF 3C"));
        QCOMPARE(readTiming(image, 2), (Timing{255, 3, 12}));
    }
};

QTEST_GUILESS_MAIN(TestFiveToneBlock)
#include "tst_fivetoneblock.moc"
