/*
 * Checks the decoding and encoding of the optional features block, 0xC60 to 0xC8F of a memory
 * image. Reading turns the stored bytes into an OptionalFeatures value and replaces many
 * out-of-range values by a valid choice; writing stores that value again and leaves bits of other
 * owners alone. Many cases therefore read, change a few fields, write, and compare bytes. An image
 * that was just created must come through this unchanged, and a block with odd contents may change
 * at the first write but not at the second.
 */
#include "settings/optionalfeatures.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zr;

// Lets the struct be a column type of a data table. The macro has to stand outside any namespace,
// hence the full name.
Q_DECLARE_METATYPE(zr::OptionalFeatures)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Decodes `image` and stores the result straight back, as an OK without
// changes does.
void rewrite(MemoryImage &image)
{
    writeOptionalFeatures(image, readOptionalFeatures(image));
}

} // namespace

class TestOptionalFeatures : public QObject
{
    Q_OBJECT

private slots:
    void newImageDecodes()
    {
        const MemoryImage image;
        const OptionalFeatures o = readOptionalFeatures(image);
        QCOMPARE(o.workModeA, 0);
        QCOMPARE(o.workModeB, 0);
        QCOMPARE(o.mskReverse, false);
        QCOMPARE(o.rogerBeep, true);
        QCOMPARE(o.displayPttId, true);
        QCOMPARE(o.pttCancelsSquelch, true);
        QCOMPARE(o.scanMode, 0);
        QCOMPARE(o.autoLock, false);
        QCOMPARE(o.dualWatch, true);
        QCOMPARE(o.lamp, 1);
        QCOMPARE(o.colour, 0);
        QCOMPARE(o.voice, 0);
        QCOMPARE(o.beep, true);
        QCOMPARE(o.batterySave, true);
        QCOMPARE(o.messageMode, 1);
        QCOMPARE(o.txStun, false);
        QCOMPARE(o.rxStun, false);
        QCOMPARE(o.squelch, 4);
        QCOMPARE(o.timeOut, 2);
        QCOMPARE(o.voxLevel, 0);
        QCOMPARE(o.voxDelay, 1);
        QCOMPARE(o.step, 4);
        QCOMPARE(o.pttIdType, PttIdType::Msk);
        QCOMPARE(o.bot, QStringLiteral("12345"));
        QCOMPARE(o.eot, QStringLiteral("TALVER"));
        QCOMPARE(o.sideTone, true);
        QCOMPARE(o.mainWatch, 0);
        QCOMPARE(o.rogerTone, 0);
        QCOMPARE(o.priority, 0);
        // waitTime is an index into the table, not a time. The units are 50 ms, so 160 is 8 s.
        QCOMPARE(WaitTimeUnits[size_t(o.waitTime)], 160);
        QCOMPARE(o.pin, QStringLiteral("680249"));
        QCOMPARE(o.message, QStringLiteral("ZR740D"));
        QCOMPARE(o == OptionalFeatures{}, false); // the PIN and texts are not defaults
    }

    void newImageRewritesUnchanged()
    {
        MemoryImage image;
        rewrite(image);
        // An OK without changes must not alter a new image, so the default bytes have to survive
        // both directions exactly.
        QCOMPARE(image.bytes(), image.baseline());
    }

    void keyAndStunBitsAreTableEntries()
    {
        MemoryImage image;
        QCOMPARE(readOptionField(image, OptionField::KeyPress), 2);
        QCOMPARE(readOptionField(image, OptionField::KeyHold), 3);
        writeOptionField(image, OptionField::RxStun, 1);
        // The receive stun flag is bit 7: 0x1C with 0x80 added is 0x9C. It can be written through
        // the field table, although writeOptionalFeatures() leaves it alone.
        QCOMPARE(image.byte(0xC62), quint8(0x9C));
        writeOptionField(image, OptionField::KeyPress, 0);
        writeOptionField(image, OptionField::KeyHold, 0);
        // With both key fields at zero only 0x08 is left, the side tone bit, so neither field
        // reaches into it.
        QCOMPARE(image.byte(0xC69), quint8(0x08));
    }

    // A stored byte, what it reads as, and the byte an unchanged write leaves.
    void readAs_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("stored");
        QTest::addColumn<OptionalFeatures>("expected");
        QTest::addColumn<int>("after");

        // Each row states only how its result differs from a new image. An empty change function
        // means that the odd byte reads the same as the default one.
        const OptionalFeatures d = readOptionalFeatures(MemoryImage());
        auto row = [&d](const char *name, int address, int stored, int after, auto change) {
            OptionalFeatures e = d;
            change(e);
            QTest::newRow(name) << address << stored << e << after;
        };
        // Colour is in bits 6 and 7, lamp in 4 and 5, dual watch in bit 3. 0xF0 holds lamp value
        // 3, which is no valid choice and reads as off, so the write clears those bits and leaves
        // 0xC0.
        row("0xC61 F0: lamp off, purple", 0xC61, 0xF0, 0xC0, [](OptionalFeatures &e) {
            e.lamp = 0;
            e.colour = 2;
            e.dualWatch = false;
        });
        // The colour is stored one higher than its index: blue, index 0, is stored as 1. A stored
        // 0 also reads as blue and is corrected from 0x18 to 0x58.
        row("0xC61 colour 0 is blue", 0xC61, 0x18, 0x58, [](OptionalFeatures &) {});
        row("0xC61 scan 3 is time", 0xC61, 0x5B, 0x58, [](OptionalFeatures &) {});
        // Off is stored as 0, and a stored 1 also means off. The languages follow as 2 and 3, one
        // above their index in the struct.
        row("voice 1 is off", 0xC62, 0x1D, 0x1C, [](OptionalFeatures &) {});
        row("voice 2 Chinese", 0xC62, 0x1E, 0x1E, [](OptionalFeatures &e) { e.voice = 1; });
        row("voice 3 English", 0xC62, 0x1F, 0x1F, [](OptionalFeatures &e) { e.voice = 2; });
        row("message mode 3 is DC", 0xC62, 0x3C, 0x1C, [](OptionalFeatures &) {});
        row("stun bits shown and kept", 0xC62, 0xDC, 0xDC, [](OptionalFeatures &e) {
            e.txStun = true;
            e.rxStun = true;
        });
        // An invalid squelch becomes 5, not the 4 of a new image, so the replacement value is
        // separate from the default.
        row("squelch 0C is 5", 0xC63, 0x0C, 0x05, [](OptionalFeatures &e) { e.squelch = 5; });
        row("squelch 9", 0xC63, 0x09, 0x09, [](OptionalFeatures &e) { e.squelch = 9; });
        row("time-out 10 is off", 0xC64, 0x0A, 0x00, [](OptionalFeatures &e) { e.timeOut = 0; });
        // The whole byte is judged when reading: 0x13 is above 9 and means off, although its low
        // nibble alone would be level 3. Writing replaces just the low nibble, which gives 0x10.
        row("VOX 13 is off, high nibble kept", 0xC65, 0x13, 0x10, [](OptionalFeatures &) {});
        row("VOX 9", 0xC65, 0x09, 0x09, [](OptionalFeatures &e) { e.voxLevel = 9; });
        row("VOX delay 4 is 2 s", 0xC66, 0x04, 0x01, [](OptionalFeatures &) {});
        row("step 5 is 25 kHz", 0xC67, 0x05, 0x04, [](OptionalFeatures &) {});
        row("PTT-ID type 3 is MSK", 0xC68, 0x03, 0x00, [](OptionalFeatures &) {});
        row("side tone off, other bits kept", 0xC69, 0xF7, 0xF7,
            [](OptionalFeatures &e) { e.sideTone = false; });
        // The roger tone is the high nibble and counts from 0, so 9 is the tenth tone.
        row("main watch B, roger 10", 0xC6A, 0x9F, 0x9F, [](OptionalFeatures &e) {
            e.mainWatch = 1;
            e.rogerTone = 9;
        });
        // Unlike the squelch, a tone without an entry is not replaced: the 13 is handed on as
        // read, and an unchanged write keeps it.
        row("roger 13 has no entry and stays", 0xC6A, 0xD0, 0xD0,
            [](OptionalFeatures &e) { e.rogerTone = 13; });
        // The channel is the stored byte plus one, and 0xFF stands for no priority channel, 0. So
        // 0x00 is channel 1 and 0xFE is channel 255.
        row("priority 0 is channel 1", 0xC6D, 0x00, 0x00,
            [](OptionalFeatures &e) { e.priority = 1; });
        row("priority FE is channel 255", 0xC6D, 0xFE, 0xFE,
            [](OptionalFeatures &e) { e.priority = 255; });
        // 7 units would be 0.35 s, which the table lacks; it reads as entry 0 and is written back
        // as 6 units.
        row("wait 07 is 0.3 s", 0xC6E, 0x07, 0x06, [](OptionalFeatures &e) { e.waitTime = 0; });
        row("wait 0A is 0.5 s", 0xC6E, 0x0A, 0x0A, [](OptionalFeatures &e) { e.waitTime = 1; });
        row("wait F0 is 12 s", 0xC6E, 0xF0, 0xF0, [](OptionalFeatures &e) { e.waitTime = 13; });
    }
    void readAs()
    {
        QFETCH(int, address);
        QFETCH(int, stored);
        QFETCH(OptionalFeatures, expected);
        QFETCH(int, after);
        MemoryImage image;
        image.setByte(address, quint8(stored));
        QCOMPARE(readOptionalFeatures(image), expected);
        rewrite(image);
        QCOMPARE(image.byte(address), quint8(after));
        // Putting the one byte back must restore the whole image. Any other byte changed by the
        // rewrite would show here.
        image.setByte(address, image.baseline().at(address));
        QCOMPARE(image.bytes(), image.baseline());
    }

    void priorityWrite()
    {
        MemoryImage image;
        OptionalFeatures o = readOptionalFeatures(image);
        o.priority = 1;
        writeOptionalFeatures(image, o);
        QCOMPARE(image.byte(0xC6D), quint8(0x00));
        // The reverse of reading: the channel minus one is stored, and 0 becomes 0xFF.
        o.priority = 0;
        writeOptionalFeatures(image, o);
        QCOMPARE(image.byte(0xC6D), quint8(0xFF));
    }

    void bytesNotOursAreUntouched()
    {
        MemoryImage image;
        // The block skips these three addresses, so the marker values have to survive the write.
        image.setByte(0xC6B, 0x12);
        image.setByte(0xC6C, 0x34);
        image.setByte(0xC6F, 0x56);
        image.setByte(0xC69, 0x3A | 0xC4);
        image.setByte(0xC62, 0xDC);
        OptionalFeatures o = readOptionalFeatures(image);
        o.txStun = false; // the block never stores the stun bits
        o.rxStun = false;
        o.sideTone = false;
        o.voice = 2;
        writeOptionalFeatures(image, o);
        QCOMPARE(image.byte(0xC6B), quint8(0x12));
        QCOMPARE(image.byte(0xC6C), quint8(0x34));
        QCOMPARE(image.byte(0xC6F), quint8(0x56));
        // 0x3A | 0xC4 is 0xFE; clearing the side tone bit 0x08 gives 0xF6, with the key bits and
        // the others kept.
        QCOMPARE(image.byte(0xC69), quint8(0xF6));
        // Voice 2 is stored as 3 in the low two bits, so 0xDC becomes 0xDF. The stun bits 0xC0
        // stay set although the struct has both flags off.
        QCOMPARE(image.byte(0xC62), quint8(0xDF));
    }

    void textsAndFiller_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("row");
        // Each text has eight bytes: up to six characters, with FF in the rest. The last two bytes
        // stay FF even for a full or overlong text.
        QTest::newRow("short") << "12"
                               << "HI" << hex("31 32 FF FF FF FF FF FF 48 49 FF FF FF FF FF FF");
        QTest::newRow("empty") << ""
                               << "" << hex("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        QTest::newRow("full") << "123456"
                              << "A*+- 9" << hex("31 32 33 34 35 36 FF FF 41 2A 2B 2D 20 39 FF FF");
        QTest::newRow("cut at six")
            << "1234567"
            << "ABCDEFG" << hex("31 32 33 34 35 36 FF FF 41 42 43 44 45 46 FF FF");
    }
    void textsAndFiller()
    {
        QFETCH(QString, pin);
        QFETCH(QString, message);
        QFETCH(QByteArray, row);
        MemoryImage image;
        // Zeros instead of FF beforehand, so each FF in the result must have been written as
        // filler.
        image.fill(0xC70, 16, 0x00);
        OptionalFeatures o = readOptionalFeatures(image);
        o.pin = pin;
        o.message = message;
        writeOptionalFeatures(image, o);
        QCOMPARE(image.read(0xC70, 16).toHex(' '), row.toHex(' '));
    }

    void textsReadToEndMark()
    {
        MemoryImage image;
        // The PIN ends at its first FF, and the digits after it are ignored. The message has no FF
        // and ends after six characters, so 47 48 are not read.
        image.write(0xC70, hex("31 32 FF 34 35 36 00 00 41 42 43 44 45 46 47 48"));
        const OptionalFeatures o = readOptionalFeatures(image);
        QCOMPARE(o.pin, QStringLiteral("12"));
        QCOMPARE(o.message, QStringLiteral("ABCDEF"));
    }

    // Codes written over a code row of 0x77, so the bytes a type does not use
    // show as 0x77 afterwards.
    void codesWrite_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("bot");
        QTest::addColumn<QString>("eot");
        QTest::addColumn<QByteArray>("row");
        // A DTMF code has two digits to a byte, F as filler in four bytes, and its length in the
        // eighth byte. The three bytes between are left alone, as the 77s show.
        QTest::newRow("DTMF 123") << 1 << "123"
                                  << "1234ABCD"
                                  << hex("12 3F FF FF 77 77 77 03 12 34 AB CD 77 77 77 08");
        QTest::newRow("DTMF 1234567")
            << 1 << "1234567"
            << "98765" << hex("12 34 56 7F 77 77 77 07 98 76 5F FF 77 77 77 05");
        // Five tones take two and a half bytes, and the last nibble is filled with F. No length is
        // stored, since the code has a fixed size.
        QTest::newRow("5-tone 12345")
            << 2 << "12345"
            << "ABCDE" << hex("12 34 5F 77 77 77 77 77 AB CD EF 77 77 77 77 77");
        // MSK codes are stored as characters, one to a byte, six at most with FF behind them. Case
        // is kept, as the next row shows.
        QTest::newRow("MSK AB") << 0 << "AB"
                                << "TALVER"
                                << hex("41 42 FF FF FF FF 77 77 54 41 4C 56 45 52 77 77");
        QTest::newRow("MSK empty, lower case")
            << 0 << ""
            << "abc" << hex("FF FF FF FF FF FF 77 77 61 62 63 FF FF FF 77 77");
    }
    void codesWrite()
    {
        QFETCH(int, type);
        QFETCH(QString, bot);
        QFETCH(QString, eot);
        QFETCH(QByteArray, row);
        MemoryImage image;
        // Read before the code row is overwritten, so the other fields come from a normal image
        // and not from the 77s.
        OptionalFeatures o = readOptionalFeatures(image);
        image.fill(0xC80, 16, 0x77);
        o.pttIdType = PttIdType(type);
        o.bot = bot;
        o.eot = eot;
        writeOptionalFeatures(image, o);
        QCOMPARE(image.byte(0xC68), quint8(type));
        QCOMPARE(image.read(0xC80, 16).toHex(' '), row.toHex(' '));
        // Reading back depends on the type byte just written: the same code row means something
        // else under another type.
        const OptionalFeatures back = readOptionalFeatures(image);
        QCOMPARE(back.bot, bot);
        QCOMPARE(back.eot, eot);
    }

    void codesRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("bot");
        QTest::addColumn<QString>("eot");
        // Lengths outside the valid range are read as three digits, the shortest DTMF code: 0 and
        // 9 give 123 and ABC from fully filled digit bytes.
        QTest::newRow("DTMF lengths 0 and 9 show three")
            << 1 << hex("12 34 56 78 FF FF FF 00 AB CD EF 01 FF FF FF 09") << "123"
            << "ABC";
        QTest::newRow("DTMF lengths 7 and 8")
            << 1 << hex("12 34 56 7F FF FF FF 07 AB CD EF 01 FF FF FF 08") << "1234567"
            << "ABCDEF01";
        QTest::newRow("DTMF leading zero digits")
            << 1 << hex("01 02 03 04 FF FF FF 08 00 0F FF FF FF FF FF 03") << "01020304"
            << "000";
        // Only the first five nibbles count. The sixth, E in the second code, is dropped even
        // though it isn't the usual F.
        QTest::newRow("5-tone") << 2 << hex("12 34 5F FF FF FF FF FF 0A BC DE FF FF FF FF FF")
                                << "12345"
                                << "0ABCD";
        // The first code has no FF and is cut after six characters; the second ends at its FF, so
        // the 33 behind it is not read.
        QTest::newRow("MSK six without end mark")
            << 0 << hex("41 42 43 44 45 46 47 48 31 FF 33 FF FF FF FF FF") << "ABCDEF"
            << "1";
    }
    void codesRead()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, row);
        QFETCH(QString, bot);
        QFETCH(QString, eot);
        MemoryImage image;
        // The type has to be set along with the codes, as it decides how the row is decoded.
        image.setByte(0xC68, quint8(type));
        image.write(0xC80, row);
        const OptionalFeatures o = readOptionalFeatures(image);
        QCOMPARE(o.bot, bot);
        QCOMPARE(o.eot, eot);
    }

    void storableCodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ok");
        QTest::newRow("DTMF 2 digits") << 1 << "12" << false;
        // F is a proper digit here although it is also the filler; the stored length tells the two
        // apart.
        QTest::newRow("DTMF 3 digits") << 1 << "12F" << true;
        QTest::newRow("DTMF 8 digits") << 1 << "1234ABCD" << true;
        QTest::newRow("DTMF 9 digits") << 1 << "1234ABCDE" << false;
        QTest::newRow("DTMF lower case") << 1 << "12a" << false;
        QTest::newRow("DTMF star") << 1 << "12*" << false;
        QTest::newRow("5-tone 4") << 2 << "1234" << false;
        QTest::newRow("5-tone 5") << 2 << "1234F" << true;
        QTest::newRow("5-tone 6") << 2 << "123456" << false;
        QTest::newRow("MSK empty") << 0 << "" << true;
        QTest::newRow("MSK six") << 0 << "ab cd!" << true;
        QTest::newRow("MSK seven") << 0 << "abcdefg" << false;
        // An MSK character must fit in one byte, and this one does not.
        QTest::newRow("MSK wide character") << 0 << QString::fromUtf8("无") << false;
        // This character would be stored as the FF that ends a text, and reading would then stop
        // at it.
        QTest::newRow("MSK end mark") << 0 << QString(QChar(0xFF)) << false;
    }
    void storableCodes()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(bool, ok);
        QCOMPARE(isStorablePttIdCode(PttIdType(type), code), ok);
    }

    void codeFormats()
    {
        QCOMPARE(pttIdCodeFormat(PttIdType::Msk).maxLength, 6);
        QCOMPARE(pttIdCodeFormat(PttIdType::Msk).defaultEot, "TALVER");
        QCOMPARE(pttIdCodeFormat(PttIdType::Dtmf).maxLength, 8);
        QCOMPARE(pttIdCodeFormat(PttIdType::Dtmf).defaultBot, "123");
        QCOMPARE(pttIdCodeFormat(PttIdType::FiveTone).maxLength, 5);
        QCOMPARE(pttIdCodeFormat(PttIdType::FiveTone).defaultEot, "12345");
    }

    // Random blocks: an unchanged write touches nothing outside the block and
    // none of the bits it does not own, and a second one changes nothing more.
    void randomBlocksSettleInOneWrite()
    {
        // A fixed seed gives the same 500 blocks on each run, so a failure can be repeated.
        QRandomGenerator rng(0x5EC7);
        for (int round = 0; round < 500; ++round) {
            MemoryImage image;
            for (int a = 0xC60; a <= 0xC8F; ++a)
                image.setByte(a, quint8(rng.bounded(256)));
            // A random byte is seldom one of the three valid types, so every third round sets one:
            // round 0 gives 0, round 3 gives 1, round 6 gives 2, and so on in turn.
            if (round % 3 == 0)
                image.setByte(0xC68, quint8(round % 9 / 3));
            const QByteArray before = image.bytes();
            rewrite(image);
            const QByteArray once = image.bytes();
            for (int a = 0; a < 0x1000; ++a) {
                const bool block =
                    a >= 0xC60 && a <= 0xC8F && a != 0xC6B && a != 0xC6C && a != 0xC6F;
                if (!block)
                    QCOMPARE(once.at(a), before.at(a));
            }
            // Two bytes inside the block are shared. The stun bits 0xC0 at 0xC62 and the bits 0x33
            // at 0xC69 must come through even when the rest of the byte is corrected.
            QCOMPARE(quint8(once.at(0xC62)) & 0xC0, quint8(before.at(0xC62)) & 0xC0);
            QCOMPARE(quint8(once.at(0xC69)) & 0x33, quint8(before.at(0xC69)) & 0x33);
            // The first write may replace odd values, such as a wait of 7 by 6; its result must
            // then be stable. Comparing hex texts makes a difference readable in the log.
            rewrite(image);
            QCOMPARE(image.bytes().toHex(), once.toHex());
        }
    }
};

QTEST_GUILESS_MAIN(TestOptionalFeatures)
#include "tst_optionalfeatures.moc"
