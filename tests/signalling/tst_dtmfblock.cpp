/*
 * Checks how DTMF key strings and numeric settings are stored in the memory image and read back.
 * Key strings are packed two to a byte and have a separate length byte, while settings go through
 * a table that gives each one its address. The tests start with the packing alone, then cover
 * settings, field addresses and finally whole fields in an image. Most image tests begin with a
 * new MemoryImage, so they also rely on its default contents.
 */
#include "signalling/dtmfblock.h"

#include <QTest>

using namespace zr;
using namespace zr::dtmf;

namespace {

// Removes the spaces, so the tables below can show the bytes in pairs.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestDtmfBlock : public QObject
{
    Q_OBJECT

private slots:
    // Star is packed as E and hash as F. Unused places are filled with F, except the ninth, which
    // gets 0: "123" becomes 12 3F FF FF 0F. A ninth key replaces that 0, and a tenth fills the
    // last place.
    void encodeKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << hex("FF FF FF FF 0F");
        QTest::newRow("123") << "123" << hex("12 3F FF FF 0F");
        QTest::newRow("12*#") << "12*#" << hex("12 EF FF FF 0F");
        QTest::newRow("eight") << "12345678" << hex("12 34 56 78 0F");
        QTest::newRow("nine") << "123456789" << hex("12 34 56 78 9F");
        QTest::newRow("ten") << "ABCD*#0123" << hex("AB CD EF 01 23");
        QTest::newRow("lower case") << "abcd" << hex("AB CD FF FF 0F");
    }
    void encodeKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QByteArray, bytes);
        QCOMPARE(dtmf::encodeKeys(keys), bytes);
        // The filler F looks the same as a packed hash, so decoding needs the number of keys.
        // Lower case input comes back in upper case.
        QCOMPARE(dtmf::decodeKeys(bytes, int(keys.size())), keys.toUpper());
    }

    void decodeKeys_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keys");
        QTest::newRow("E and F") << hex("1E F2 EF 00 00") << 6 << "1*#2*#";
        QTest::newRow("leading zero") << hex("01 02 03 04 05") << 10 << "0102030405";
        // Five bytes hold ten keys, so a length of 16 still gives ten and does not read past the
        // block.
        QTest::newRow("length beyond ten") << hex("12 34 56 78 90") << 16 << "1234567890";
        QTest::newRow("length zero") << hex("12 34 56 78 90") << 0 << "";
    }
    void decodeKeys()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QFETCH(QString, keys);
        QCOMPARE(dtmf::decodeKeys(bytes, length), keys);
    }

    // These are the values of an image that nothing has been written to. Only the identity code
    // holds keys; the other two fields read as empty.
    void defaults()
    {
        MemoryImage image;
        QCOMPARE(readSetting(image, Setting::DigitTime), 5);
        QCOMPARE(readSetting(image, Setting::InterDigitTime), 5);
        QCOMPARE(readSetting(image, Setting::FirstDigitTime), 5);
        QCOMPARE(readSetting(image, Setting::FirstDigitDelay), 2);
        QCOMPARE(readSetting(image, Setting::AutoResetTimer), 10);
        QCOMPARE(readSetting(image, Setting::GroupCode), 0);
        QCOMPARE(readSetting(image, Setting::AlertTranspond), 0);
        QCOMPARE(readSetting(image, Setting::IntermediateCode), 15);
        QCOMPARE(readKeys(image, codeField(Code::Id)), QString("123"));
        QCOMPARE(readKeys(image, codeField(Code::TxStun)), QString());
        QCOMPARE(readKeys(image, autodialField(0)), QString());
    }

    // Stored byte, the value it reads as, and the byte that value stores.
    void readAs_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("restored");
        // The table column is an int, so the setting is cast here and turned back in readAs().
        auto row = [](const char *name, Setting s, int stored, int value, int restored) {
            QTest::newRow(name) << int(s) << stored << value << restored;
        };
        row("digit time 20", Setting::DigitTime, 20, 20, 20);
        // Values just outside the range fall back to the default: 4 and 21 both read as 5, while
        // 20 is kept. Writing the value back then stores 5, so the substitution settles in one
        // step.
        row("digit time 4", Setting::DigitTime, 4, 5, 5);
        row("digit time 21", Setting::DigitTime, 21, 5, 5);
        row("first delay 1", Setting::FirstDigitDelay, 1, 2, 2);
        row("QT delay 0xFF", Setting::QtDelay, 0xFF, 2, 2);
        row("D key 16", Setting::DKey, 16, 16, 16);
        row("D key 17", Setting::DKey, 17, 0, 0);
        row("autodial group 9", Setting::AutodialGroup, 9, 0, 0);
        row("signalling 2", Setting::Signalling, 2, 0, 0);
        row("intermediate 0x10", Setting::IntermediateCode, 0x10, 15, 15);
        // The stored byte is the value plus 9: 0x0C reads as 3 and 0x0F as 6. Anything outside the
        // letters reads as 0, which is written back as 0xFF.
        row("group code C", Setting::GroupCode, 0x0C, 3, 0x0C);
        row("group code F", Setting::GroupCode, 0x0F, 6, 0x0F);
        row("group code 5", Setting::GroupCode, 0x05, 0, 0xFF);
        row("group code 0x10", Setting::GroupCode, 0x10, 0, 0xFF);
        row("auto reset 15", Setting::AutoResetTimer, 15, 15, 15);
        // A stored 0 and an out-of-range 16 both read as 0, and 0 is written as 0xFF. The byte
        // therefore changes although the value does not.
        row("auto reset 0", Setting::AutoResetTimer, 0, 0, 0xFF);
        row("auto reset 16", Setting::AutoResetTimer, 16, 0, 0xFF);
        row("alert 3", Setting::AlertTranspond, 3, 3, 3);
        row("alert 4", Setting::AlertTranspond, 4, 0, 0xFF);
    }
    void readAs()
    {
        QFETCH(int, setting);
        QFETCH(int, stored);
        QFETCH(int, value);
        QFETCH(int, restored);
        MemoryImage image;
        const auto s = Setting(setting);
        const int address = dtmf::setting(s).address;
        image.setByte(address, quint8(stored));
        QCOMPARE(readSetting(image, s), value);
        // Taken after the test byte is stored, so the loop below sees only what writeSetting()
        // changed and catches a write that spills into a neighbour.
        const QByteArray before = image.bytes();
        writeSetting(image, s, value);
        QCOMPARE(int(image.byte(address)), restored);
        for (int a = 0; a < Region::ImageSize; ++a) {
            if (a != address)
                QCOMPARE(image.byte(a), quint8(before[a]));
        }
    }

    void fieldAddresses()
    {
        // The length byte is not at a fixed offset. For the identity code it comes eight bytes
        // after the start, 0xD35 to 0xD3D, while for the cancel codes it is the byte just before
        // the code.
        QCOMPARE(codeField(Code::Id).codeAddress, 0xD35);
        QCOMPARE(codeField(Code::Id).lengthAddress, 0xD3D);
        QCOMPARE(codeField(Code::CancelTxStun).codeAddress, 0xD4A);
        QCOMPARE(codeField(Code::CancelTxStun).lengthAddress, 0xD49);
        QCOMPARE(codeField(Code::CancelRxTxStun).codeAddress, 0xD5A);
        QCOMPARE(codeField(Code::CancelRxTxStun).lengthAddress, 0xD59);
        // Autodial entries are 16 bytes apart: entry 2 starts at 0xD80, so entry 8 starts at 0xD80
        // + 6 * 16 = 0xDE0. The length follows eight bytes later.
        QCOMPARE(autodialField(8).codeAddress, 0xDE0);
        QCOMPARE(autodialField(8).lengthAddress, 0xDE8);
    }

    // The permitted length depends on the kind of field. Codes read as empty at 2 and 9 but not at
    // 3 and 8. Autodial entries accept up to 16, though only ten keys are stored, and read as
    // empty at 17.
    void storedLength_data()
    {
        QTest::addColumn<bool>("autodial");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keys");
        QTest::newRow("code 2") << false << 2 << "";
        QTest::newRow("code 3") << false << 3 << "123";
        QTest::newRow("code 8") << false << 8 << "12345678";
        QTest::newRow("code 9") << false << 9 << "";
        QTest::newRow("autodial 0") << true << 0 << "";
        QTest::newRow("autodial 2") << true << 2 << "12";
        QTest::newRow("autodial 9") << true << 9 << "123456789";
        QTest::newRow("autodial 16") << true << 16 << "1234567890";
        QTest::newRow("autodial 17") << true << 17 << "";
    }
    void storedLength()
    {
        QFETCH(bool, autodial);
        QFETCH(int, length);
        QFETCH(QString, keys);
        MemoryImage image;
        const KeyCodeField f = autodial ? autodialField(4) : codeField(Code::RxTxStun);
        // The same ten digits are stored for each row, so the length byte alone decides what is
        // read.
        image.write(f.codeAddress, hex("12 34 56 78 90"));
        image.setByte(f.lengthAddress, quint8(length));
        QCOMPARE(readKeys(image, f), keys);
    }

    void writeKeysStoresLength()
    {
        MemoryImage image;
        // Nine keys leave one filler place, so the last byte is 9F and the length byte must say 9.
        writeKeys(image, autodialField(2), "123456789");
        QCOMPARE(image.read(0xD80, 5), hex("12 34 56 78 9F"));
        QCOMPARE(int(image.byte(0xD88)), 9);
        QCOMPARE(readKeys(image, autodialField(2)), QString("123456789"));
        // Writing an empty string clears the field: the filler pattern replaces the old keys and
        // the length becomes 0.
        writeKeys(image, codeField(Code::TxStun), "");
        QCOMPARE(image.read(0xD40, 5), hex("FF FF FF FF 0F"));
        QCOMPARE(int(image.byte(0xD48)), 0);
    }
};

QTEST_GUILESS_MAIN(TestDtmfBlock)
#include "tst_dtmfblock.moc"
