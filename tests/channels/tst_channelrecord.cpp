/*
 * Checks the conversion between 16-byte channel records and their text cells, in both directions,
 * for memory channels, the two VFOs and the call channel. Data rows give records as spaced hex and
 * cells as one string joined with bars; helpers turn these into bytes and ChannelTexts and locate
 * a channel's name slot and map bits. Several encoding tests build the expected image by hand and
 * compare all of it, so a stray write shows. The quicker ways of storing a value are held to the
 * bytes of the text way.
 */
#include "channels/channelrecord.h"

#include "image/codecs.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zr;

// Makes the enums usable as column types in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(zr::Language)
Q_DECLARE_METATYPE(zr::RecordKind)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Columns 1-17 of a record, joined with "|".
QString joined(const ChannelTexts &t)
{
    // Column 0, the channel number, is left out, so the first part is the receive frequency.
    QStringList parts;
    for (int c = ColRxFreq; c < ColumnCount; ++c)
        parts << t[c];
    return parts.join(QLatin1Char('|'));
}

// The reverse of joined(): column c comes from part c - 1. Empty parts are kept by split, so a row
// with nothing but a frequency still needs its 16 bars. pttLocked is not part of the string and
// keeps its default.
ChannelTexts texts(const QString &joinedCells)
{
    const QStringList parts = joinedCells.split(QLatin1Char('|'));
    // Stops the whole run, because one bar too many or too few would shift the cells after it into
    // the wrong columns and give misleading failures.
    if (parts.size() != ColumnCount - 1)
        qFatal("test texts need 17 cells, got %d", int(parts.size()));
    ChannelTexts t;
    for (int c = ColRxFreq; c < ColumnCount; ++c)
        t[c] = parts[c - 1];
    return t;
}

int nameAddress(int channel)
{
    return Region::ChannelNames + NameSlotSize * (channel - 1);
}

// The maps hold eight channels per byte: channels 1 to 8 are in the first byte, 9 starts the
// second, and 128 is in byte 15.
int mapByte(int base, int channel)
{
    return base + (channel - 1) / 8;
}

// The lowest bit comes first: channel 1 gives 0x01, channel 8 gives 0x80, and channel 9 starts
// again at 0x01.
char mapMask(int channel)
{
    return char(1 << ((channel - 1) % 8));
}

const Language En = Language::English;
const Language Zh = Language::Chinese;

// Overwrites the whole image, since a default MemoryImage is not blank but comes with VFO and call
// records; see defaultRecordsDecode.
MemoryImage filledImage(quint8 value)
{
    MemoryImage image;
    image.replace(QByteArray(Region::ImageSize, char(value)));
    return image;
}

// The generator is passed by reference so that successive calls go on in its sequence and give
// different images.
MemoryImage randomImage(QRandomGenerator &rng)
{
    // Leaving the array uninitialized is fine only because the loop below writes each byte of it.
    QByteArray bytes(Region::ImageSize, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    MemoryImage image;
    image.replace(bytes);
    return image;
}

} // namespace

class TestChannelRecord : public QObject
{
    Q_OBJECT

private slots:
    // Making a new channel the quick way gives the bytes of encoding its
    // texts, whatever the record, its name slot and the maps held before.
    void newChannelBytes()
    {
        // The fixed seed gives the same images on each run, so the round number in a failure
        // message is enough to find the case again.
        QRandomGenerator rng(740);
        for (int round = 0; round < 40; ++round) {
            // Every fourth image is all erased bytes.
            const MemoryImage start = round % 4 == 0 ? filledImage(0xFF) : randomImage(rng);
            // Chosen for the map bits: 1 and 2 share the first byte, 9 is the first bit of the
            // second, 64 the last bit of the eighth, and 127 and 128 end the map.
            for (const int channel : {1, 2, 9, 64, 127, 128}) {
                // With "0" as receive frequency the text way deletes the channel (see
                // zeroReceiveDeletes), so the quick way has to end in the same erased bytes.
                for (const char *frequency : {"145.00000", "439.91250", "136.00625", "0"}) {
                    MemoryImage slow = start;
                    MemoryImage quick = start;
                    const QString f = QString::fromLatin1(frequency);
                    EncodeChannel(slow, RecordKind::Memory, channel, newChannelTexts(f, En), En);
                    EncodeNewChannel(quick, channel, f);
                    // Compares the complete images, which covers the name slot, both maps and the
                    // channel reference byte along with the record.
                    QVERIFY2(quick.bytes() == slow.bytes(),
                             qPrintable(QStringLiteral("round %1, channel %2, %3")
                                            .arg(round)
                                            .arg(channel)
                                            .arg(f)));
                }
            }
        }
    }

    // Storing a list entry by its index gives the bytes of storing its text.
    void choiceByIndex()
    {
        QRandomGenerator rng(128);
        for (int round = 0; round < 20; ++round) {
            const MemoryImage start = randomImage(rng);
            for (const RecordKind kind :
                 {RecordKind::Memory, RecordKind::VfoA, RecordKind::VfoB, RecordKind::Call}) {
                const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
                // Twenty rounds walk through memory channels 1 to 20, which lie in three bytes of
                // each map. The other kinds have a single record and take 0.
                const int channel = kind == RecordKind::Memory ? 1 + round % 128 : 0;
                for (int column = 0; column < ColumnCount; ++column) {
                    // A column without choices returns an empty list and adds no case, so the loop
                    // can run over all columns. The vfo flag matters because the sixth cell has
                    // other entries for a VFO than for a memory channel.
                    const QStringList entries = columnChoices(column, vfo, En);
                    for (int i = 0; i < entries.size(); ++i) {
                        MemoryImage byText = start;
                        MemoryImage byIndex = start;
                        encodeChannelField(byText, kind, channel, column, entries[i], En);
                        // The index is the position in the list, not the stored bits: Wide is
                        // entry 0 of its list but is stored as a set bit.
                        encodeChannelChoice(byIndex, kind, channel, column, i);
                        QVERIFY2(byIndex.bytes() == byText.bytes(),
                                 qPrintable(QStringLiteral("kind %1, column %2, %3")
                                                .arg(int(kind))
                                                .arg(column)
                                                .arg(entries[i])));
                    }
                }
            }
        }
    }

    // Storing a frequency or a CTCSS tone as a number gives the bytes of
    // storing its text, in every record kind.
    void numberColumns()
    {
        for (const RecordKind kind :
             {RecordKind::Memory, RecordKind::VfoA, RecordKind::VfoB, RecordKind::Call}) {
            const int channel = kind == RecordKind::Memory ? 77 : 0;
            // Runs in tenths of a hertz from 0.0 to 260.0, so 885 stands for "88.5". Values that
            // are no standard tone are included, and the two ways must agree on them as well.
            for (int tenths = 0; tenths <= 2600; ++tenths) {
                const QString text = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
                for (const int column : {ColDecode, ColEncode}) {
                    MemoryImage byText;
                    MemoryImage byNumber;
                    encodeChannelField(byText, kind, channel, column, text, En);
                    encodeChannelNumber(byNumber, kind, channel, column, tenths);
                    QVERIFY2(byNumber.bytes() == byText.bytes(), qPrintable(text));
                }
            }
            // Units are 10 Hz: 14512500 is 145.12500 MHz. The ends of the list, 0 and 999.99999,
            // lie far outside the bands and check that both ways treat such values alike.
            for (const qint64 units : {0LL, 13400000LL, 14512500LL, 43999375LL, 99999999LL}) {
                // The fraction is padded to five digits. Without that, 0 would give "0.0", and a
                // fraction with leading zeros would turn into another frequency.
                const QString text = QStringLiteral("%1.%2")
                                         .arg(units / 100000)
                                         .arg(units % 100000, 5, 10, QLatin1Char('0'));
                for (const int column : {ColRxFreq, ColTxFreq}) {
                    MemoryImage byText;
                    MemoryImage byNumber;
                    encodeChannelField(byText, kind, channel, column, text, En);
                    encodeChannelNumber(byNumber, kind, channel, column, units);
                    QVERIFY2(byNumber.bytes() == byText.bytes(), qPrintable(text));
                }
            }
        }
    }

    void addresses()
    {
        QCOMPARE(recordAddress(RecordKind::Memory, 1), 0x000);
        // Records are 16 bytes long, so channel 128 starts at 127 * 16 = 0x7F0.
        QCOMPARE(recordAddress(RecordKind::Memory, 128), 0x7F0);
        QCOMPARE(recordAddress(RecordKind::VfoA, 0), Region::VfoA);
        QCOMPARE(recordAddress(RecordKind::VfoB, 0), Region::VfoB);
        QCOMPARE(recordAddress(RecordKind::Call, 0), Region::CallChannel);
        // Only memory records use the channel given. The VFOs and the call channel have fixed
        // record numbers, whatever is passed as 17 here.
        QCOMPARE(recordNumber(RecordKind::Memory, 17), 17);
        QCOMPARE(recordNumber(RecordKind::VfoA, 17), VfoARecord);
        QCOMPARE(recordNumber(RecordKind::VfoB, 17), VfoBRecord);
        QCOMPARE(recordNumber(RecordKind::Call, 17), CallRecord);
    }

    void isEmpty()
    {
        ChannelTexts t;
        QVERIFY(t.isEmpty());
        // The lock flag does not count as content; one filled cell does, even in the last column.
        t.pttLocked = true;
        QVERIFY(t.isEmpty());
        t[ColAutoResponse] = "Off";
        QVERIFY(!t.isEmpty());
    }

    void freeChannelDecodesEmpty()
    {
        // The in-use bit of channel 3 is clear in a fresh image. It alone makes the channel free,
        // although record, name and scan bit are all filled in.
        MemoryImage image;
        image.write(recordAddress(RecordKind::Memory, 3),
                    hex("14 50 00 00 14 50 00 00 08 85 08 85 18 05 FF FF"));
        image.write(nameAddress(3), hex("41 42 43 FF FF FF FF FF"));
        setScanAdd(image, 3, true);
        for (const Language lang : {En, Zh}) {
            const ChannelTexts t = DecodeChannel(image, RecordKind::Memory, 3, lang);
            QVERIFY(t.isEmpty());
            // 0xD holds 05, DTMF with BOT, which would lock PTT-ID in a channel in use. A free
            // channel must not report the lock.
            QVERIFY(!t.pttLocked);
        }
        // Setting the bit is enough to make the same bytes readable.
        setChannelValid(image, 3, true);
        QCOMPARE(DecodeChannel(image, RecordKind::Memory, 3, En)[ColRxFreq], "145.00000");
    }

    void decodeMemory_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("scanAdd");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("locked");
        auto add = [](const char *tag, const char *record, bool scan, const char *name,
                      Language lang, const char *expected, bool locked) {
            QTest::newRow(tag) << hex(record) << scan << hex(name) << lang
                               << QString::fromUtf8(expected) << locked;
        };
        // Bytes 0-3 and 4-7 are receive and transmit frequency as decimal digits, so 14 51 25 00
        // is 145.12500. Bytes 8-9 and 0xA-0xB are decode and encode tone: 08 85 is 88.5, C7 54 is
        // D754I. In 0xC, bit 4 means high power, bit 3 wide, and bits 0-1 hold the lockout, so 18
        // reads High, Wide, Off.
        const char *typical = "14 51 25 00 14 51 25 00 08 85 C7 54 18 00 FF FF";
        add("typical en", typical, true, "41 42 20 20 20 20 FF FF", En,
            "145.12500|145.12500|88.5|D754I|High|Yes|Wide|Off|Off|AB    |1|Off|Off|Scramble|Off|"
            "None|On",
            false);
        add("typical zh", typical, true, "41 42 20 20 20 20 FF FF", Zh,
            "145.12500|145.12500|88.5|D754I|高|是|宽带|关|关|AB    |1|关|关|扰频|关|无|开", false);
        // Receive only; lockout 3 reads as off; scrambler number 7 shows 8.
        const char *busy = "43 90 06 25 FF FF FF FF FF FF 06 70 27 F1 7F 00";
        // 0xC at 27 has the high-power and wide bits clear and therefore reads Low and Narrow. 0xD
        // at F1 holds 7 in its top three bits and 1, BOT, in the lowest two. The last cell follows
        // the top bit of 0xE: 7F reads Off, FF reads On.
        add("bits set en", busy, false, "FF FF FF FF FF FF FF FF", En,
            "439.00625||None|67.0|Low|No|Narrow|Off|BOT||8|On|On|Compand|On|None|Off", false);
        add("bits set zh", busy, false, "FF FF FF FF FF FF FF FF", Zh,
            "439.00625||无|67.0|低|否|窄带|关|发射开始||8|开|开|压扩|开|无|关", false);
        // FF bytes in a name are skipped wherever they stand and do not end it, so 41 FF 42 reads
        // "AB". In the tones, 80 23 is the normal and C0 23 the inverted form of code 023.
        add("EOT, QT/DQT", "14 50 00 00 14 50 00 00 80 23 C0 23 1A 02 FF FF", false,
            "41 FF 42 FF FF FF FF FF", En,
            "145.00000|145.00000|D023N|D023I|High|No|Wide|QT/DQT|EOT|AB|1|Off|Off|Scramble|Off|"
            "None|On",
            false);
        // The fourteenth cell is read from the record as well: 0xC at 18 shows Scramble, at 27
        // Compand, and at 0C, as here, Off. In the name, 21 reads as a space, which gives " A".
        add("BOTH, option view 3", "14 50 00 00 14 50 00 00 FF FF FF FF 0C 03 FF FF", false,
            "21 41 FF FF FF FF FF FF", Zh,
            "145.00000|145.00000|无|无|低|否|宽带|关|两者| A|1|开|关|关|关|无|开", false);
        // An optional signal locks PTT-ID at off whatever is stored.
        add("DTMF locks BOT", "14 50 00 00 14 50 00 00 FF FF FF FF 19 05 FF FF", false,
            "FF FF FF FF FF FF FF FF", En,
            "145.00000|145.00000|None|None|High|No|Wide|Carrier|Off||1|Off|Off|Scramble|Off|DTMF|"
            "On",
            true);
        // 0xD keeps the PTT-ID in bits 0-1 and the optional signal in bits 2-3. 0B is thus signal
        // 2, 5-Tone, with ID 3, BOTH, and the ID still reads as off.
        add("5-tone locks BOTH", "14 50 00 00 14 50 00 00 FF FF FF FF 19 0B FF FF", false,
            "FF FF FF FF FF FF FF FF", Zh,
            "145.00000|145.00000|无|无|高|否|宽带|载波|关||1|关|关|扰频|关|五音|开", true);
        add("MSK locks EOT", "14 50 00 00 14 50 00 00 FF FF FF FF 18 0E FF FF", false,
            "FF FF FF FF FF FF FF FF", En,
            "145.00000|145.00000|None|None|High|No|Wide|Off|Off||1|Off|Off|Scramble|Off|MSK|On",
            true);
        // 0C is signal 3, MSK, with the ID already off. The lock is reported here too: it depends
        // on the signal and not on whether an ID had to be hidden.
        add("MSK locks PTT-ID off", "14 50 00 00 14 50 00 00 FF FF FF FF 18 0C FF FF", false,
            "FF FF FF FF FF FF FF FF", Zh,
            "145.00000|145.00000|无|无|高|否|宽带|关|关||1|关|关|扰频|关|MSK|开", true);
    }
    void decodeMemory()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, scanAdd);
        QFETCH(QByteArray, name);
        QFETCH(Language, lang);
        QFETCH(QString, expected);
        QFETCH(bool, locked);
        for (const int channel : {1, 100, 128}) {
            MemoryImage image;
            image.write(recordAddress(RecordKind::Memory, channel), record);
            image.write(nameAddress(channel), name);
            // Without the in-use bit DecodeChannel would return empty texts and no record below
            // would be looked at.
            setChannelValid(image, channel, true);
            setScanAdd(image, channel, scanAdd);
            const ChannelTexts t = DecodeChannel(image, RecordKind::Memory, channel, lang);
            QCOMPARE(joined(t), expected);
            QCOMPARE(t.pttLocked, locked);
        }
    }

    void decodeVfoAndCall_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("locked");
        auto add = [](const char *tag, RecordKind kind, const char *record, Language lang,
                      const char *expected, bool locked) {
            QTest::newRow(tag) << kind << hex(record) << lang << QString::fromUtf8(expected)
                               << locked;
        };
        // In a VFO record bytes 4-7 hold an offset instead of a transmit frequency, and the sixth
        // cell shows the shift direction from bits 6-7 of 0xC instead of the scan choice.
        add("VFO A default", RecordKind::VfoA, "15 50 25 00 00 00 00 00 FF FF FF FF 18 00 FF FF",
            En, "155.02500|0.00000|None|None|High|Off|Wide|Off|Off||1|Off|Off|Scramble|Off|None|On",
            false);
        // The offset uses the same digits as a frequency: 00 06 00 00 is 000.60000. 58 is 18 with
        // 1 in bits 6-7, which is plus; 98 further down has 2, which is minus.
        add("VFO A plus", RecordKind::VfoA, "15 50 25 00 00 06 00 00 FF FF FF FF 58 00 FF FF", Zh,
            "155.02500|0.60000|无|无|高|加|宽带|关|关||1|关|关|扰频|关|无|开", false);
        // 05 00 00 00 would be 50.00000 and is shown as the limit 41.99500.
        add("VFO A offset limited", RecordKind::VfoA,
            "15 50 25 00 05 00 00 00 FF FF FF FF 18 00 FF FF", En,
            "155.02500|41.99500|None|None|High|Off|Wide|Off|Off||1|Off|Off|Scramble|Off|None|On",
            false);
        add("VFO B minus", RecordKind::VfoB, "44 00 25 00 00 50 00 00 FF FF FF FF 98 00 FF FF", En,
            "440.02500|5.00000|None|None|High|Minus|Wide|Off|Off||1|Off|Off|Scramble|Off|None|On",
            false);
        add("VFO B shift 3 reads off", RecordKind::VfoB,
            "44 00 25 00 00 00 00 00 FF FF FF FF D8 00 FF FF", Zh,
            "440.02500|0.00000|无|无|高|关|宽带|关|关||1|关|关|扰频|关|无|开", false);
        add("VFO A MSK locks", RecordKind::VfoA, "15 50 25 00 00 00 00 00 FF FF FF FF 18 0D FF FF",
            En, "155.02500|0.00000|None|None|High|Off|Wide|Off|Off||1|Off|Off|Scramble|Off|MSK|On",
            true);
        // The call channel has a real transmit frequency in bytes 4-7. Its sixth cell stays empty
        // even with shift bits set, as in this D8.
        add("call", RecordKind::Call, "15 50 25 00 14 60 00 00 08 85 FF FF D8 00 FF FF", En,
            "155.02500|146.00000|88.5|None|High||Wide|Off|Off||1|Off|Off|Scramble|Off|None|On",
            false);
        // Zero in bytes 4-7 is an offset of 0.00000 for a VFO, but here it is a transmit frequency
        // and is raised to 134.00000.
        add("call zh", RecordKind::Call, "15 50 25 00 00 00 00 00 FF FF FF FF 58 F0 7F FF", Zh,
            "155.02500|134.00000|无|无|高||宽带|关|关||8|关|关|扰频|开|无|关", false);
    }
    void decodeVfoAndCall()
    {
        QFETCH(RecordKind, kind);
        QFETCH(QByteArray, record);
        QFETCH(Language, lang);
        QFETCH(QString, expected);
        QFETCH(bool, locked);
        MemoryImage image;
        image.write(recordAddress(kind, 0), record);
        // VFO and call records ignore the maps and name slots of channel 1.
        image.write(nameAddress(1), hex("41 42 43 44 45 46 FF FF"));
        setChannelValid(image, 1, true);
        setScanAdd(image, 1, true);
        const ChannelTexts t = DecodeChannel(image, kind, 1, lang);
        QCOMPARE(joined(t), expected);
        QCOMPARE(t.pttLocked, locked);
    }

    void defaultRecordsDecode()
    {
        // A fresh image already has usable VFO and call records, while none of its 128 channels is
        // in use. Other tests here rely on that starting state.
        MemoryImage image;
        QCOMPARE(
            joined(DecodeChannel(image, RecordKind::VfoB, 0, En)),
            "440.02500|0.00000|None|None|High|Off|Wide|Off|Off||1|Off|Off|Scramble|Off|None|On");
        QCOMPARE(
            joined(DecodeChannel(image, RecordKind::Call, 0, En)),
            "155.02500|155.02500|None|None|High||Wide|Off|Off||1|Off|Off|Scramble|Off|None|On");
        for (int channel = 1; channel <= 128; ++channel)
            QVERIFY(DecodeChannel(image, RecordKind::Memory, channel, En).isEmpty());
    }

    void encodeMemory_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("scanAdd");
        QTest::addColumn<QByteArray>("name");
        auto add = [](const char *tag, Language lang, const char *cells, const char *before,
                      const char *after, bool scan, const char *name) {
            QTest::newRow(tag) << lang << QString::fromUtf8(cells) << hex(before) << hex(after)
                               << scan << hex(name);
        };
        const char *free = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF";
        // 12 34 in the last two bytes makes a write to 0xE or 0xF visible, which a row of FF bytes
        // could hide.
        const char *kept = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF 12 34";
        // The fourteenth and the last cell are not stored. Here they read Scramble and On, in
        // newChannel both read Off, and either way the record ends in 18 00 FF FF.
        add("typical en", En,
            "145.12500|145.12500|88.5|D754I|High|Yes|Wide|Off|Off|AB    |1|Off|Off|Scramble|Off|"
            "None|On",
            free, "14 51 25 00 14 51 25 00 08 85 C7 54 18 00 FF FF", true,
            "41 42 20 20 20 20 FF FF");
        add("typical zh", Zh,
            "145.12500|145.12500|88.5|D754I|高|是|宽带|关|关|AB    |1|关|关|扰频|关|无|开", free,
            "14 51 25 00 14 51 25 00 08 85 C7 54 18 00 FF FF", true, "41 42 20 20 20 20 FF FF");
        // Bits 6-7 of 0xC are cleared; 0xE and 0xF keep their values.
        add("bits set en", En,
            "439.00625||None|67.0|Low|No|Narrow|Carrier|BOT||8|On|On|Compand|On|None|Off", kept,
            "43 90 06 25 FF FF FF FF FF FF 06 70 25 F1 12 34", false, "FF FF FF FF FF FF FF FF");
        add("bits set zh", Zh, "439.00625||无|67.0|低|否|窄带|载波|发射开始||8|开|开|压扩|开|无|关",
            kept, "43 90 06 25 FF FF FF FF FF FF 06 70 25 F1 12 34", false,
            "FF FF FF FF FF FF FF FF");
        // Encoding does not apply the PTT-ID lock: 5-Tone and BOTH are both stored. 2B is
        // scrambler number 1 in the top bits, for the text "2", then signal 2 and ID 3.
        add("EOT BOTH 5-tone", En,
            "145.00000|145.00000|None|None|High|No|Wide|Off|BOTH||2|Off|Off|Off|Off|5-Tone|Off",
            kept, "14 50 00 00 14 50 00 00 FF FF FF FF 18 2B 12 34", false,
            "FF FF FF FF FF FF FF FF");
        add("EOT, DTMF zh", Zh,
            "145.00000|145.00000|无|无|高|否|宽带|关|发射结束||3|关|关|关|关|DTMF|关", kept,
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 46 12 34", false, "FF FF FF FF FF FF FF FF");
        // Only the texts of the language given are recognised.
        add("English texts, Chinese language", Zh,
            "439.00625||None|67.0|Low|Yes|Narrow|Carrier|BOT||8|On|On|Compand|On|5-Tone|Off", kept,
            "43 90 06 25 FF FF FF FF 00 00 06 70 18 E0 12 34", false, "FF FF FF FF FF FF FF FF");
        // Unrecognised texts fall back to High, Wide, lockout off, ID off and no signal, and the
        // scan bit is cleared. The word for no tone in the wrong language is stored as 00 00 and
        // not as the FF FF of a tone that is off.
        add("Chinese texts, English language", En,
            "439.00625||无|67.0|低|是|窄带|载波|发射开始||8|开|开|压扩|开|五音|关", kept,
            "43 90 06 25 FF FF FF FF 00 00 06 70 18 E0 12 34", false, "FF FF FF FF FF FF FF FF");
        // Digits, DCS codes, QT/DQT, DTMF and MSK are the same in both languages and are stored.
        // "Yes" is not, so the scan bit ends up clear.
        add("shared texts in either language", Zh,
            "145.00000|145.00000|D023N|D023I|High|Yes|Wide|QT/DQT|Off||3|Off|Off|Off|Off|MSK|Off",
            free, "14 50 00 00 14 50 00 00 80 23 C0 23 1A 4C FF FF", false,
            "FF FF FF FF FF FF FF FF");
        // Empty is not the same as unknown for the tones: an empty cell stores FF FF. An empty
        // transmit frequency makes the channel receive only, and the 00 00 at the end is kept.
        add("empty texts fall back", En, "145.00000||||||||||||||||",
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
            "14 50 00 00 FF FF FF FF FF FF FF FF 18 00 00 00", false, "FF FF FF FF FF FF FF FF");
        // Starting from C0 in 0xC shows that the two top bits are cleared for a memory channel.
        // The six letters fill the usable part of the name slot, whose last two bytes are FF.
        add("unknown texts fall back", En,
            "145.00000|145.00000|None|None|xyz|maybe|xyz|3|xyz|ABCDEF|9|xyz|xyz|xyz|xyz|xyz|xyz",
            "FF FF FF FF FF FF FF FF FF FF FF FF C0 00 FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 00 FF FF", false, "41 42 43 44 45 46 FF FF");
        add("scrambler number 0 falls back", En,
            "145.00000|145.00000|None|None|High|No|Wide|Off|Off||0|Off|Off|Off|Off|None|Off",
            "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 00 FF FF", false, "FF FF FF FF FF FF FF FF");
        // The scrambler number is stored less one, so "1" and the fallback for "0" above give the
        // same bits. A name of six spaces is stored as spaces, unlike an empty name, which leaves
        // FF bytes.
        add("scrambler 1 stores 0", En,
            "145.00000|145.00000|None|None|High|Yes|Wide|Off|Off|      |1|Off|Off|Off|On|None|Off",
            "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 10 FF FF", true, "20 20 20 20 20 20 FF FF");
    }
    void encodeMemory()
    {
        QFETCH(Language, lang);
        QFETCH(QString, cells);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, scanAdd);
        QFETCH(QByteArray, name);
        for (const int channel : {1, 9, 128}) {
            MemoryImage image;
            // Neighbouring map bits set, so a write that touches them shows.
            image.fill(Region::InUseMap, 16, 0x00);
            image.fill(Region::ScanAddMap, 16, 0xFF);
            // The channel's own scan bit starts as the opposite of what is expected, so encoding
            // has to change it and cannot pass by leaving it alone.
            image.setBits(mapByte(Region::ScanAddMap, channel), quint8(mapMask(channel)),
                          scanAdd ? 0 : 1);
            image.write(recordAddress(RecordKind::Memory, channel), before);
            image.write(nameAddress(channel), hex("A5 A5 A5 A5 A5 A5 A5 A5"));
            QByteArray expected = image.bytes();
            expected.replace(recordAddress(RecordKind::Memory, channel), 16, after);
            expected.replace(nameAddress(channel), 8, name);
            // The in-use map was cleared above, so its byte must end up with this one bit and no
            // other.
            expected[mapByte(Region::InUseMap, channel)] = mapMask(channel);
            char &scan = expected[mapByte(Region::ScanAddMap, channel)];
            // The conditional covers the whole right-hand part: the byte is 0xFF, or 0xFF without
            // the channel's bit. For channel 9 and no scan, byte 1 of the map becomes 0xFE.
            scan = char(scanAdd ? 0xFF : 0xFF & ~mapMask(channel));

            EncodeChannel(image, RecordKind::Memory, channel, texts(cells), lang);
            // The record and the name are compared as hex first, because a failure then shows the
            // bytes; the comparison of whole images at the end can only say that something
            // differs.
            QCOMPARE(image.read(recordAddress(RecordKind::Memory, channel), 16).toHex(' '),
                     after.toHex(' '));
            QCOMPARE(image.read(nameAddress(channel), 8).toHex(' '), name.toHex(' '));
            QCOMPARE(getChannelValid(image, channel), true);
            QCOMPARE(getScanAdd(image, channel), scanAdd);
            QVERIFY(image.bytes() == expected);
        }
    }

    // Decoding then encoding again stores the read-as values.
    void readAsStoredBack_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("stored");
        auto add = [](const char *tag, const char *record, const char *stored) {
            QTest::newRow(tag) << hex(record) << hex(stored);
        };
        // Lockout 3 has no text of its own. It reads as off, so writing the texts back turns 1B
        // into 18.
        add("lockout 3", "14 50 00 00 14 50 00 00 FF FF FF FF 1B 00 FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 00 FF FF");
        add("DTMF with BOT", "14 50 00 00 14 50 00 00 FF FF FF FF 18 05 FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 04 FF FF");
        // Only the two ID bits are lost: EB becomes E8, with the scrambler number in the top three
        // bits and signal 2 as before.
        add("5-tone with BOTH", "14 50 00 00 14 50 00 00 FF FF FF FF 18 EB FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 E8 FF FF");
        add("MSK with EOT", "14 50 00 00 14 50 00 00 FF FF FF FF 18 1E 00 00",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 1C 00 00");
        add("shift bits cleared", "14 50 00 00 14 50 00 00 FF FF FF FF D8 00 FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 18 00 FF FF");
        // An erased transmit field reads as an empty cell, and the empty cell is stored as FF
        // bytes again, so receive only survives the trip.
        add("receive only", "14 50 00 00 FF FF FF FF 08 85 FF FF 18 00 FF FF",
            "14 50 00 00 FF FF FF FF 08 85 FF FF 18 00 FF FF");
        // A transmit field counts as absent only if all four bytes are FF. FF FF FF 00 is read as
        // a frequency and comes out as the lower limit 134.00000. A tone with one FF byte reads as
        // none and is stored as FF FF.
        add("half a tone", "14 50 00 00 FF FF FF 00 FF 70 06 FF 18 00 FF FF",
            "14 50 00 00 13 40 00 00 FF FF FF FF 18 00 FF FF");
        // 176.00000 is above the band and is read as 175.99500, so the limited value is what gets
        // stored.
        add("band top", "17 60 00 00 17 60 00 00 FF FF FF FF 18 00 FF FF",
            "17 59 95 00 17 59 95 00 FF FF FF FF 18 00 FF FF");
    }
    void readAsStoredBack()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, stored);
        for (const Language lang : {En, Zh}) {
            MemoryImage image;
            const int channel = 42;
            image.write(recordAddress(RecordKind::Memory, channel), record);
            setChannelValid(image, channel, true);
            const ChannelTexts t = DecodeChannel(image, RecordKind::Memory, channel, lang);
            EncodeChannel(image, RecordKind::Memory, channel, t, lang);
            QCOMPARE(image.read(recordAddress(RecordKind::Memory, channel), 16).toHex(' '),
                     stored.toHex(' '));
        }
    }

    void newChannel()
    {
        // The transmit frequency starts equal to the receive frequency, and the channel takes part
        // in the scan.
        QCOMPARE(joined(newChannelTexts("145.01250", En)),
                 "145.01250|145.01250|None|None|High|Yes|Wide|Off|Off||1|Off|Off|Off|Off|None|Off");
        QCOMPARE(
            joined(newChannelTexts("145.01250", Zh)),
            QString::fromUtf8("145.01250|145.01250|无|无|高|是|宽带|关|关||1|关|关|关|关|无|关"));
        QVERIFY(!newChannelTexts("145.01250", En).pttLocked);
        for (const Language lang : {En, Zh}) {
            MemoryImage image;
            EncodeChannel(image, RecordKind::Memory, 2, newChannelTexts("145.01250", lang), lang);
            QCOMPARE(image.read(recordAddress(RecordKind::Memory, 2), 16).toHex(' '),
                     hex("14 50 12 50 14 50 12 50 FF FF FF FF 18 00 FF FF").toHex(' '));
            QCOMPARE(image.read(nameAddress(2), 8).toHex(' '),
                     QByteArray(8, char(0xFF)).toHex(' '));
            // Channel 2 is bit 1 of the first byte. Both maps hold just this bit, since the image
            // was fresh.
            QCOMPARE(image.byte(Region::InUseMap), quint8(0x02));
            QCOMPARE(image.byte(Region::ScanAddMap), quint8(0x02));
        }
    }

    void encodeVfoAndCall_data()
    {
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        auto add = [](const char *tag, RecordKind kind, Language lang, const char *cells,
                      const char *before, const char *after) {
            QTest::newRow(tag) << kind << lang << QString::fromUtf8(cells) << hex(before)
                               << hex(after);
        };
        const char *vfoA = "15 50 25 00 00 00 00 00 FF FF FF FF 18 00 FF FF";
        // 0.60000 goes back to 00 06 00 00. 44 combines plus in bits 6-7 with bit 2 for the
        // twelfth cell, and 22 is scrambler number 1 in the top bits with ID 2, EOT.
        add("VFO A plus", RecordKind::VfoA, En,
            "145.00000|0.60000|88.5|None|Low|Plus|Narrow|Off|EOT||2|On|Off|Off|Off|None|Off", vfoA,
            "14 50 00 00 00 06 00 00 08 85 FF FF 44 22 FF FF");
        add("VFO B minus zh", RecordKind::VfoB, Zh,
            "440.00000|5.00000|无|D023N|高|减|宽带|关|关||1|关|关|关|关|无|关",
            "44 00 25 00 00 00 00 00 FF FF FF FF 18 00 12 34",
            "44 00 00 00 00 50 00 00 FF FF 80 23 98 00 12 34");
        // Only the off and plus texts of the language given are looked for; anything else is
        // stored as minus. An untranslated "Plus" therefore gives 98, and so does the empty cell
        // in the next row.
        add("VFO plus in the other language is minus", RecordKind::VfoA, Zh,
            "145.00000|0.00000|无|无|高|Plus|宽带|关|关||1|关|关|关|关|无|关", vfoA,
            "14 50 00 00 00 00 00 00 FF FF FF FF 98 00 FF FF");
        add("VFO empty shift is minus", RecordKind::VfoB, En,
            "440.00000|0.00000|None|None|High||Wide|Off|Off||1|Off|Off|Off|Off|None|Off", vfoA,
            "44 00 00 00 00 00 00 00 FF FF FF FF 98 00 FF FF");
        // The old D8 and 03 show that shift and PTT-ID bits are replaced, not merged: off clears
        // bits 6-7, and 0xD keeps just the 4 of DTMF.
        add("VFO off zh", RecordKind::VfoA, Zh,
            "145.00000|0.00000|无|无|高|关|宽带|关|关||1|关|关|关|关|DTMF|关",
            "15 50 25 00 00 00 00 00 FF FF FF FF D8 03 FF FF",
            "14 50 00 00 00 00 00 00 FF FF FF FF 18 04 FF FF");
        // A memory channel without a receive frequency is deleted, but a VFO is not: both fields
        // become FF while the option bytes are still written.
        add("VFO with empty frequencies", RecordKind::VfoA, En,
            "||None|None|High|Off|Wide|Off|Off||1|Off|Off|Off|Off|None|Off", vfoA,
            "FF FF FF FF FF FF FF FF FF FF FF FF 18 00 FF FF");
        // The call channel keeps bits 6-7 of 0xC and bytes 0xE-0xF.
        add("call keeps shift bits", RecordKind::Call, En,
            "145.00000|146.00000|None|67.0|Low||Narrow|QT/DQT|BOTH||8|Off|On|Off|On|None|On",
            "15 50 25 00 15 50 25 00 FF FF FF FF D8 00 12 34",
            "14 50 00 00 14 60 00 00 FF FF 06 70 E2 F3 12 34");
        // The sixth cell is ignored for the call channel: "Minus" leaves the 01 in the top bits of
        // 58 as it was.
        add("call zh", RecordKind::Call, Zh,
            "145.00000|145.00000|无|无|高|Minus|宽带|关|关||1|关|关|关|关|无|关",
            "15 50 25 00 15 50 25 00 FF FF FF FF 58 00 FF FF",
            "14 50 00 00 14 50 00 00 FF FF FF FF 58 00 FF FF");
    }
    void encodeVfoAndCall()
    {
        QFETCH(RecordKind, kind);
        QFETCH(Language, lang);
        QFETCH(QString, cells);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        MemoryImage image;
        image.write(recordAddress(kind, 0), before);
        QByteArray expected = image.bytes();
        expected.replace(recordAddress(kind, 0), 16, after);
        // Not a memory channel: an empty receive frequency deletes nothing,
        // and no map bit or name slot changes.
        EncodeChannel(image, kind, 1, texts(cells), lang);
        QCOMPARE(image.read(recordAddress(kind, 0), 16).toHex(' '), after.toHex(' '));
        // The whole image is compared because channel number 1 was passed: using it for a map bit
        // or a name slot would show here.
        QVERIFY(image.bytes() == expected);
    }

    void vfoShiftThreeStoredAsOff()
    {
        MemoryImage image;
        // D8 is 18 with both shift bits set, a value that has no text of its own. Reading gives
        // Off, and writing the texts back clears the bits.
        image.setByte(Region::VfoA + 0xC, 0xD8);
        const ChannelTexts t = DecodeChannel(image, RecordKind::VfoA, 0, En);
        QCOMPARE(t[ColDuplex], "Off");
        EncodeChannel(image, RecordKind::VfoA, 0, t, En);
        QCOMPARE(image.byte(Region::VfoA + 0xC), quint8(0x18));
    }

    void zeroReceiveDeletes_data()
    {
        QTest::addColumn<QString>("rx");
        QTest::newRow("empty") << QString();
        QTest::newRow("0") << QStringLiteral("0");
        QTest::newRow("0.00000") << QStringLiteral("0.00000");
        QTest::newRow("unreadable") << QStringLiteral("abc");
    }
    void zeroReceiveDeletes()
    {
        QFETCH(QString, rx);
        MemoryImage image;
        const int channel = 5;
        // 32 bytes cover the in-use map and the scan map, which follows it directly, so the bits
        // of all channels start set in both.
        image.fill(Region::InUseMap, 32, 0xFF);
        image.write(recordAddress(RecordKind::Memory, channel),
                    hex("14 50 00 00 14 50 00 00 08 85 08 85 18 05 12 34"));
        image.write(nameAddress(channel), hex("41 42 20 20 20 20 FF FF"));
        image.setByte(Region::ChannelRefByte, channel - 1);
        // The other cells stay filled in, so the receive frequency is the only reason for the
        // deletion.
        ChannelTexts t = DecodeChannel(image, RecordKind::Memory, channel, En);
        t[ColRxFreq] = rx;
        EncodeChannel(image, RecordKind::Memory, channel, t, En);
        // Deleting erases the full record, including the 12 34 at its end that ordinary encoding
        // would keep.
        QCOMPARE(image.read(recordAddress(RecordKind::Memory, channel), 16),
                 QByteArray(16, char(0xFF)));
        QCOMPARE(image.read(nameAddress(channel), 8), QByteArray(8, char(0xFF)));
        // Channel 5 is bit 4 of the first byte, so 0xFF becomes 0xEF and the neighbours stay set.
        QCOMPARE(image.byte(Region::InUseMap), quint8(0xEF));
        QCOMPARE(image.byte(Region::ScanAddMap), quint8(0xEF));
        QCOMPARE(image.byte(Region::ChannelRefByte), quint8(0xFF));
        QVERIFY(DecodeChannel(image, RecordKind::Memory, channel, En).isEmpty());
    }

    void deleteChannel_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("after");
        QTest::newRow("refers to the deleted channel") << 4 << 5 << 0xFF;
        QTest::newRow("refers to another channel") << 4 << 6 << 4;
        // 0x00 is a real reference, to channel 1, and not a sign for none. Deleting channel 1 must
        // clear it to 0xFF, and deleting channel 2 must leave it.
        QTest::newRow("new image refers to channel 1") << 0x00 << 1 << 0xFF;
        QTest::newRow("new image, channel 2") << 0x00 << 2 << 0x00;
        QTest::newRow("channel 128") << 0x7F << 128 << 0xFF;
        QTest::newRow("no reference") << 0xFF << 128 << 0xFF;
    }
    void deleteChannel()
    {
        QFETCH(int, reference);
        QFETCH(int, channel);
        QFETCH(int, after);
        MemoryImage image;
        // Fill values other than FF make the erased record and name slot stand out from those of
        // the other 127 channels.
        image.fill(Region::Channels, 0x800, 0x11);
        image.fill(Region::ChannelNames, 0x400, 0x41);
        image.fill(Region::InUseMap, 32, 0xFF);
        image.setByte(Region::ChannelRefByte, quint8(reference));
        // Copied before the deletion and changed by hand, so the comparison at the end also proves
        // that nothing else was written.
        QByteArray expected = image.bytes();
        expected.replace(recordAddress(RecordKind::Memory, channel), 16, QByteArray(16, '\xFF'));
        expected.replace(nameAddress(channel), 8, QByteArray(8, '\xFF'));
        expected[mapByte(Region::InUseMap, channel)] = char(0xFF & ~mapMask(channel));
        expected[mapByte(Region::ScanAddMap, channel)] = char(0xFF & ~mapMask(channel));
        expected[Region::ChannelRefByte] = char(after);

        DeleteChannel(image, channel);
        QCOMPARE(image.byte(Region::ChannelRefByte), quint8(after));
        QVERIFY(image.bytes() == expected);
    }

    void optionLists_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("vfo");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("options");
        auto add = [](int column, bool vfo, Language lang, const char *options) {
            // The tag is put together from the arguments, which keeps the many rows apart without
            // a name for each.
            QTest::addRow("%d %s %s", column, vfo ? "vfo" : "memory", lang == En ? "en" : "zh")
                << column << vfo << lang << QString::fromUtf8(options);
        };
        add(ColPower, false, En, "Low|High");
        add(ColPower, true, Zh, "低|高");
        add(ColScanAdd, false, En, "No|Yes");
        add(ColScanAdd, false, Zh, "否|是");
        // The same place in the record's texts offers Yes and No for a memory channel and three
        // shift directions for a VFO.
        add(ColDuplex, true, En, "Off|Plus|Minus");
        add(ColDuplex, true, Zh, "关|加|减");
        // Wide is listed first although it is stored as a set bit, so a position in this list must
        // not be taken for the stored value.
        add(ColBandwidth, false, En, "Wide|Narrow");
        add(ColBandwidth, false, Zh, "宽带|窄带");
        add(ColBcl, false, En, "Off|Carrier|QT/DQT");
        add(ColBcl, true, Zh, "关|载波|QT/DQT");
        add(ColPttId, false, En, "Off|BOT|EOT|BOTH");
        add(ColPttId, false, Zh, "关|发射开始|发射结束|两者");
        add(ColScramblerNo, false, Zh, "1|2|3|4|5|6|7|8");
        add(ColCompander, false, En, "Off|On");
        add(ColCompander, false, Zh, "关|开");
        add(ColScrambler, true, En, "Off|On");
        add(ColScrambler, false, Zh, "关|开");
        add(ColOptSignal, false, En, "None|DTMF|5-Tone|MSK");
        add(ColOptSignal, true, Zh, "无|DTMF|五音|MSK");
        // Frequencies, tones and the name are free text, and the rest have no choices either. They
        // must give an empty list rather than one empty entry, though the joined string compared
        // here looks the same for both.
        for (const int column : {ColChannel, ColRxFreq, ColTxFreq, ColDecode, ColEncode, ColName,
                                 ColVox, ColOption, ColAutoResponse})
            add(column, false, En, "");
    }
    void optionLists()
    {
        QFETCH(int, column);
        QFETCH(bool, vfo);
        QFETCH(Language, lang);
        QFETCH(QString, options);
        QCOMPARE(optionList(column, vfo, lang).join(QLatin1Char('|')), options);
    }

    // Every option of every list, stored and read back, gives the option.
    void everyOptionRoundTrips()
    {
        const int columns[] = {ColPower,       ColBandwidth, ColBcl,       ColPttId,
                               ColScramblerNo, ColCompander, ColScrambler, ColOptSignal};
        for (const Language lang : {En, Zh}) {
            for (const RecordKind kind : {RecordKind::Memory, RecordKind::VfoA}) {
                const bool vfo = kind != RecordKind::Memory;
                QList<int> all(std::begin(columns), std::end(columns));
                // Run for VFO A too, where the option list comes from the vfo flag.
                all << ColScanAdd;
                for (const int column : all) {
                    for (const QString &option : optionList(column, vfo, lang)) {
                        MemoryImage image;
                        // These are the texts of a memory channel, so for VFO A the sixth cell
                        // holds a scan word that is no shift direction. That does no harm, because
                        // only the column under test is compared.
                        ChannelTexts t = newChannelTexts("145.00000", lang);
                        t[column] = option;
                        EncodeChannel(image, kind, 7, t, lang);
                        const ChannelTexts back = DecodeChannel(image, kind, 7, lang);
                        // The new texts have no optional signal, so the PTT-ID is not locked and
                        // its four options can be read back. With a signal set, each of them would
                        // read as off.
                        if (column == ColPttId)
                            QVERIFY(!back.pttLocked);
                        QCOMPARE(back[column], option);
                    }
                }
            }
        }
    }
};

// Supplies main() without a GUI application. The moc include after it is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestChannelRecord)
#include "tst_channelrecord.moc"
