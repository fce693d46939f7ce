/*
 * Checks how single settings are laid out in a radio memory image: text, single bytes, bit groups
 * and digit strings, each read from and written to a MemoryImage. Most tests are table driven: Qt
 * Test runs a slot once for each row of the slot with the same name plus _data, and QFETCH picks
 * up that row's columns by name. Tests that touch memory build a fresh image and work at the same
 * address, so no row depends on another. The ReadAs rules are tested on their own first and then
 * inside the fields that carry them.
 */
#include "image/fields.h"

#include <QTest>

using namespace zr;

// Makes the enum usable as a column type in addColumn and QFETCH. The macro must stand at global
// scope, hence the qualified names.
Q_DECLARE_METATYPE(zr::ByteText::Read)
Q_DECLARE_METATYPE(zr::ByteText::Write)

namespace {

// Byte pairs may be written with or without spaces between them.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

constexpr int At = 0x100; // a row the default image leaves alone

// The rules the blocks use, by what they do.
constexpr ReadAs Identity{};
// The order is lowest, highest, substitute, offset, 0xFF flag, step. The range applies to the
// shown value, after the offset is taken off or the step divided out.
constexpr ReadAs NineOrFive{0, 9, 5};                // a squelch level
// 0x0A - 9 = 1 and 0x0F - 9 = 6 are the ends of the range; 0x10 gives 7 and falls back to 0.
constexpr ReadAs OffOrLetter{1, 6, 0, 9, true};      // 0xFF off, 0x0A-0x0F letters A-F
// The offset of -1 adds one on reading. Without the flag 0xFF would show as 256, which is inside
// the range.
constexpr ReadAs ChannelOrNone{1, 256, 0, -1, true}; // 0xFF none, n is channel n + 1
constexpr ReadAs NoEntryAbove{0, 3, ReadAs::NoEntry};
// The shown value is the position in this list, so stored 3 shows as 2.
constexpr int kCodes[] = {1, 2, 3};
constexpr ReadAs Codes{.substitute = 0, .codes = kCodes};
constexpr ReadAs FiveSteps{0, 18, 6, 0, false, 5}; // byte / 5, above 18 taken as 6

// The tables below pick a rule by its index here, so a new rule goes at the end; moving one
// changes what existing rows test.
const ReadAs *const kRules[] = {&Identity,     &NineOrFive, &OffOrLetter, &ChannelOrNone,
                                &NoEntryAbove, &Codes,      &FiveSteps};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void byteTextRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("skipping");
        QTest::addColumn<QString>("stopping");
        // Skipping goes on past the 0xFF and joins the rest, stopping drops all that follows it.
        QTest::newRow("filler inside") << hex("41 FF 42 43") << "ABC"
                                       << "A";
        QTest::newRow("filler first") << hex("FF 41 42 FF") << "AB"
                                      << "";
        QTest::newRow("no filler") << hex("41 42 43 44") << "ABCD"
                                   << "ABCD";
        QTest::newRow("all filler") << hex("FF FF FF FF") << ""
                                    << "";
        // Only 0xFF is filler: a zero byte stays in the text as a character. It is appended as
        // QChar(0) because a C string literal would end there.
        QTest::newRow("Latin-1 and NUL")
            << hex("E9 00 7E FF") << QString::fromUtf8("é") + QChar(0) + "~"
            << QString::fromUtf8("é") + QChar(0) + "~";
    }
    void byteTextRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, skipping);
        QFETCH(QString, stopping);
        MemoryImage image;
        image.write(At, bytes);
        const ByteText skip{At, 4, ByteText::Read::SkipFiller, ByteText::Write::Exact};
        const ByteText stop{At, 4, ByteText::Read::StopAtFiller, ByteText::Write::Exact};
        QCOMPARE(skip.read(image), skipping);
        QCOMPARE(stop.read(image), stopping);
    }

    // There is no filler after the second byte, so only the field's size can keep 43 and 44 out of
    // the text.
    void byteTextEndsWithItsSize()
    {
        MemoryImage image;
        image.write(At, hex("41 42 43 44"));
        for (const ByteText::Read rule : {ByteText::Read::SkipFiller, ByteText::Read::StopAtFiller})
            QCOMPARE(ByteText({At, 2, rule, ByteText::Write::Exact}).read(image), QString("AB"));
    }

    void byteTextWrite_data()
    {
        QTest::addColumn<ByteText::Write>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // A character with no Latin-1 byte, which the rules have to leave out or replace.
        const QString wide = QString::fromUtf8("无");
        // U+00FF is a valid Latin-1 character, but its byte is the same as the filler.
        const QString filler(QChar(0xFF));
        QTest::newRow("exact, short") << ByteText::Write::Exact << "AB" << hex("41 42 FF FF");
        QTest::newRow("exact, empty") << ByteText::Write::Exact << "" << hex("FF FF FF FF");
        QTest::newRow("exact, full") << ByteText::Write::Exact << "ABCD" << hex("41 42 43 44");
        QTest::newRow("leave out, wide")
            << ByteText::Write::LeaveOut << "A" + wide + "B" << hex("41 42 FF FF");
        QTest::newRow("leave out, filler character")
            << ByteText::Write::LeaveOut << filler + "A" << hex("41 FF FF FF");
        QTest::newRow("leave out, cut")
            << ByteText::Write::LeaveOut << "ABCDEF" << hex("41 42 43 44");
        // Leaving out comes before cutting: the five letters that remain are cut to four. Cutting
        // first would store only ABC and a filler.
        QTest::newRow("leave out, cut after leaving out")
            << ByteText::Write::LeaveOut << wide + "ABCDE" << hex("41 42 43 44");
        QTest::newRow("space, wide")
            << ByteText::Write::Space << "A" + wide + "B" << hex("41 20 42 FF");
        // A space would show here as 20; the FF after 41 is the character's own byte.
        QTest::newRow("space, filler character kept as its byte")
            << ByteText::Write::Space << "A" + filler << hex("41 FF FF FF");
        QTest::newRow("space, cut") << ByteText::Write::Space << "ABCDEF" << hex("41 42 43 44");
    }
    void byteTextWrite()
    {
        QFETCH(ByteText::Write, rule);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        // Covers the four bytes of the field and one on each side. The outer 0x77 show a write
        // that runs over, and inner ones that survive show padding that was not written.
        image.fill(At - 1, 6, 0x77);
        const ByteText field{At, 4, ByteText::Read::SkipFiller, rule};
        field.write(image, text);
        QCOMPARE(image.read(At - 1, 6).toHex(' '), (hex("77") + bytes + hex("77")).toHex(' '));
    }

    // The rule column is an index into kRules; stored is the byte in memory and shown the value
    // decode() has to give.
    void readAs_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("identity") << 0 << 0xC3 << 0xC3;
        QTest::newRow("range: top") << 1 << 9 << 9;
        QTest::newRow("range: above reads as substitute") << 1 << 10 << 5;
        QTest::newRow("range: 0xFF") << 1 << 0xFF << 5;
        QTest::newRow("off: 0xFF is 0") << 2 << 0xFF << 0;
        QTest::newRow("offset: first letter") << 2 << 0x0A << 1;
        QTest::newRow("offset: last letter") << 2 << 0x0F << 6;
        QTest::newRow("offset: below range") << 2 << 0x09 << 0;
        QTest::newRow("offset: above range") << 2 << 0x10 << 0;
        QTest::newRow("channel: 0xFF none") << 3 << 0xFF << 0;
        QTest::newRow("channel: 0 is channel 1") << 3 << 0x00 << 1;
        QTest::newRow("channel: 0xFE is 255") << 3 << 0xFE << 255;
        QTest::newRow("no entry") << 4 << 4 << int(ReadAs::NoEntry);
        QTest::newRow("codes: first") << 5 << 1 << 0;
        QTest::newRow("codes: last") << 5 << 3 << 2;
        QTest::newRow("codes: missing") << 5 << 0 << 0;
        // Division drops the remainder: 7 / 5 is 1. In the next rows 94 / 5 is 18, still in range,
        // while 95 / 5 is 19 and gives the substitute 6.
        QTest::newRow("steps: rounded down") << 6 << 7 << 1;
        QTest::newRow("steps: top") << 6 << 94 << 18;
        QTest::newRow("steps: above") << 6 << 95 << 6;
    }
    void readAs()
    {
        QFETCH(int, rule);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QCOMPARE(kRules[rule]->decode(stored), shown);
    }

    // The way back through encode(): the offset is added and the step multiplied, so letter 1 is
    // stored as 1 + 9 = 0x0A and step 18 as 18 * 5 = 90. Where 0xFF means off or none, 0 is stored
    // as 0xFF.
    void readAsStores_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("identity") << 0 << 7 << 7;
        QTest::newRow("off") << 2 << 0 << 0xFF;
        QTest::newRow("letter A") << 2 << 1 << 0x0A;
        QTest::newRow("no channel") << 3 << 0 << 0xFF;
        QTest::newRow("channel 128") << 3 << 128 << 127;
        QTest::newRow("code 0") << 5 << 0 << 1;
        QTest::newRow("code 2") << 5 << 2 << 3;
        // A position outside the code list takes the nearest end, whereas decoding an unknown code
        // gives the substitute.
        QTest::newRow("code below is held to the first") << 5 << -1 << 1;
        QTest::newRow("code above is held to the last") << 5 << 9 << 3;
        QTest::newRow("steps") << 6 << 18 << 90;
    }
    void readAsStores()
    {
        QFETCH(int, rule);
        QFETCH(int, shown);
        QFETCH(int, stored);
        QCOMPARE(kRules[rule]->encode(shown), stored);
    }

    void bitField_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("wholeByte");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("low nibble") << 0x07 << false << 7 << 7;
        QTest::newRow("high bits ignored") << 0x17 << false << 7 << 7;
        // With wholeByte the range is checked on the full byte: 0x17 is above 9 and shows 0,
        // though the masked bits alone hold 7.
        QTest::newRow("high bits read as substitute") << 0x17 << true << 7 << 0;
        QTest::newRow("whole byte in range") << 0x09 << true << 9 << 9;
        QTest::newRow("nibble out of range") << 0x0C << true << 12 << 0;
    }
    void bitField()
    {
        QFETCH(int, byte);
        QFETCH(bool, wholeByte);
        QFETCH(int, stored);
        QFETCH(int, shown);
        MemoryImage image;
        image.setByte(At, quint8(byte));
        const BitField field{At, 0x0F, {0, 9, 0}, wholeByte};
        QCOMPARE(field.stored(image), stored);
        QCOMPARE(field.read(image), shown);
        // Writing replaces the masked bits only, with or without wholeByte: 0x17 becomes 0x13.
        field.write(image, 3);
        QCOMPARE(image.byte(At), quint8((byte & 0xF0) | 3));
    }

    // 0xA5 has binary 10 in bits 4 and 5, so stored() is 2, the code at position 1. Writing
    // position 2 stores code 3 in those bits and gives 0xB5.
    void bitFieldInMiddleBits()
    {
        MemoryImage image;
        image.setByte(At, 0xA5);
        const BitField field{At, 0x30, {.substitute = 0, .codes = kCodes}};
        QCOMPARE(field.stored(image), 2);
        QCOMPARE(field.read(image), 1);
        field.write(image, 2);
        QCOMPARE(image.byte(At), quint8(0xB5));
        QCOMPARE(field.span(), (BitSpan{At, 0x30}));
    }

    // 0x42 is above the highest entry, 3, so it reads as NoEntry. Writing NoEntry back must not
    // touch the byte, or showing and saving an unknown value would destroy it.
    void byteSettingNoEntryKeepsTheByte()
    {
        MemoryImage image;
        image.setByte(At, 0x42);
        const ByteSetting setting{At, NoEntryAbove};
        QCOMPARE(setting.read(image), ByteSetting::NoEntry);
        setting.write(image, ByteSetting::NoEntry);
        QCOMPARE(image.byte(At), quint8(0x42));
        setting.write(image, 3);
        QCOMPARE(image.byte(At), quint8(3));
        const ByteSetting off{At, OffOrLetter};
        off.write(image, 0);
        QCOMPARE(image.byte(At), quint8(0xFF));
    }

    // A digit's position in the digits string is its nibble, high nibble first, and unused places
    // are filled with F. The filler therefore reads back as the sixteenth digit, F or # depending
    // on the set.
    void nibbleCode_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        const QString keys = QStringLiteral("0123456789ABCD*#");
        const QString hexDigits = QStringLiteral("0123456789ABCDEF");
        QTest::newRow("hex, padded") << hexDigits << "123" << hex("12 3F FF") << "123FFF";
        QTest::newRow("hex, lower case") << hexDigits << "abcdef" << hex("AB CD EF") << "ABCDEF";
        QTest::newRow("hex, empty") << hexDigits << "" << hex("FF FF FF") << "FFFFFF";
        QTest::newRow("keys, star and hash") << keys << "1*#" << hex("1E FF FF") << "1*####";
        // E and F are not in this set but are taken as nibbles 14 and 15, which read back as * and
        // #.
        QTest::newRow("keys, E and F as hex") << keys << "EF" << hex("EF FF FF") << "*#####";
    }
    void nibbleCode()
    {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        // Has a name so that the characters constData() points to live as long as the code that
        // uses them.
        const QByteArray latin = digits.toLatin1();
        const NibbleCode code{latin.constData(), "test digit"};
        QCOMPARE(code.encode(text, 3).toHex(' '), bytes.toHex(' '));
        QCOMPARE(code.decode(bytes, 6), readBack);
        QCOMPARE(code.decode(bytes, int(text.size())), readBack.left(text.size()));
        QCOMPARE(code.decode(bytes, 99), readBack); // never past the bytes
    }

    // The digits take three bytes and the length has a byte of its own. Lengths 3 to 6 are used as
    // stored; others read as 2, hence "12".
    void countedNibbleCode_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("code");
        QTest::newRow("shortest") << 3 << "123";
        QTest::newRow("longest") << 6 << "123456";
        QTest::newRow("too short reads as the substitute") << 2 << "12";
        QTest::newRow("too long reads as the substitute") << 7 << "12";
        QTest::newRow("filler length") << 0xFF << "12";
    }
    void countedNibbleCode()
    {
        QFETCH(int, length);
        QFETCH(QString, code);
        MemoryImage image;
        // The fourth byte, 78, is outside the code. It and the erased byte before the length must
        // come through the write unchanged.
        image.write(At, hex("12 34 56 78"));
        image.setByte(At + 5, quint8(length));
        const CountedNibbleCode field{HexCode, At, 3, At + 5, {3, 6, 2}};
        QCOMPARE(field.read(image), code);
        field.write(image, QStringLiteral("ABCD"));
        QCOMPARE(image.read(At, 6).toHex(' '), hex("AB CD FF 78 FF 04").toHex(' '));
    }

    // A character outside the set still takes its place, as F: 1G2 gives the nibbles 1, F, 2 and
    // one F of padding.
    void nibbleCodeWithoutFaultStoresFiller()
    {
        const NibbleCode lenient{"0123456789ABCDEF"};
        QCOMPARE(lenient.encode(QStringLiteral("1G2"), 2).toHex(' '), hex("1F 2F").toHex(' '));
        QCOMPARE(lenient.nibbleOf(u'*'), 0xF);
        QCOMPARE(HexCode.nibbleOf(u'c'), 0xC);
        // Membership is as written: a lower-case digit is not one.
        QVERIFY(HexCode.has(u'C'));
        QVERIFY(!HexCode.has(u'c'));
        QVERIFY(!HexCode.has(u'G'));
        QVERIFY(NibbleCode{"0123456789ABCD*#"}.has(u'#'));
    }
};

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"
