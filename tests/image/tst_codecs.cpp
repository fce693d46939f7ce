/*
 * Checks the codecs that turn the raw bytes of a MemoryImage into display text for frequencies,
 * offsets, tones and names, and back, together with the channel flag bitmaps and the tone list.
 * Decoding cases write known bytes and compare the text. Encoding cases fill the target area with
 * 0xA5, or with all zeros and then all ones for bitmaps, so that a write outside the intended
 * bytes shows up. Every case that needs an image builds its own, so no state passes from one case
 * to the next and their order is free.
 */
#include "image/codecs.h"

#include <QTest>

using namespace zr;

// The test tables carry these enums in columns through Qt's metatype system. The macro specialises
// a Qt template, so it has to stand at global scope and spell out the namespace.
Q_DECLARE_METATYPE(zr::Side)
Q_DECLARE_METATYPE(zr::Language)

namespace {

// Turns spaced byte text into bytes, so "80 23" gives the two bytes 0x80 and 0x23. An odd number
// of digits would shift the pairs, so each byte needs both of its digits.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Byte address of a record's row in the image. Rows are 16 bytes long, so channel 128 in row 0x7F
// starts at 0x7F0. Within a row, the tests rely on the receive frequency at 0, transmit frequency
// at 4, receive tone at 8 and transmit tone at 10.
int rowAddress(int n)
{
    return recordRow(n) * Region::RowSize;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row, so the two must keep matching
// names and column types. Many slots share their name with the function they test. Inside the
// class the member name hides the free function, hence the zr:: in those calls.
class TestCodecs : public QObject
{
    Q_OBJECT

private slots:
    // Channels count from 1 and rows from 0, so channel n lies in row n - 1. The two VFO records
    // and the call record have fixed rows above the channels.
    void recordRows_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("row");
        QTest::newRow("VFO A") << VfoARecord << 0xC0;
        QTest::newRow("channel 1") << 1 << 0x00;
        QTest::newRow("channel 128") << 128 << 0x7F;
        QTest::newRow("VFO B") << VfoBRecord << 0xC1;
        QTest::newRow("call") << CallRecord << 0xCF;
    }
    void recordRows()
    {
        QFETCH(int, n);
        QFETCH(int, row);
        QCOMPARE(recordRow(n), row);
    }

    // Input is free text in MHz and output has five decimals, that is, 10 Hz resolution. The rows
    // cover rounding to the raster, then the band limits, then text that is only partly readable
    // or not at all.
    void normalizeFrequency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The quoted input serves as the row's tag, so empty text and leading or trailing blanks
        // stay visible in a failure report.
        auto add = [](const char *text, const char *expected) {
            QTest::addRow("'%s'", text) << QString::fromUtf8(text) << QString::fromUtf8(expected);
        };
        // On the raster: the nearer of the 6.25 kHz and 5 kHz grids.
        add("145.0125", "145.01250");
        // 145.0037 is 2.55 kHz from 145.00625 but only 1.3 kHz from 145.005, so the 5 kHz grid
        // wins.
        add("145.0037", "145.00500");
        add("145", "145.00000");
        add("440.00625", "440.00625");
        add("145.0025", "145.00500"); // equally near both grids: 5 kHz
        add("145.012505", "145.01250");
        add("145.01250000000001", "145.01250");
        add("134", "134.00000");
        add("400", "400.00000");
        // The band tops and values outside the bands.
        add("176", "175.99500");
        // The top of a band does not count as inside it: the value becomes the one 5 kHz below,
        // here 479.995.
        add("480", "479.99500");
        add("175.999", "176.00000"); // rounded up past the top, not checked again
        // Outside both bands the nearer band centre picks the band, and the result is that band's
        // lower limit. The default centres are 155 and 440, so 180 goes to 134 and the change-over
        // lies at (155 + 440) / 2 = 297.5.
        add("180", "134.00000");
        add("300", "400.00000");
        add("297.5", "134.00000"); // midway between the band centres: band 0
        add("297.50001", "400.00000");
        add("100", "134.00000");
        add("999999999999", "400.00000");
        // Reading the text.
        add("", "134.00000");
        add("abc", "134.00000");
        add(".", "134.00000");
        add(" 145.0125", "145.01250");
        add("145.0125xyz", "145.01250"); // read from the left as far as it goes
        add("145.01.25", "145.01000");
        add("145abc", "134.00000");   // without a point the whole text must be a number
        add("145,0125", "134.00000"); // a decimal comma is not read
        add(" 145 ", "145.00000");
        add("-145.0125", "134.00000");
    }
    void normalizeFrequency()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(zr::normalizeFrequency(BandLimits{}, text), expected);
    }

    // Repeats the limit rules with other bounds, which catches default limits built into the code.
    // 460 lies above the second band, yet becomes its lower limit of 420 and not its top.
    void normalizeFrequencyOtherLimits()
    {
        BandLimits limits;
        limits.lower[0] = 136;
        limits.upper[0] = 174;
        limits.lower[1] = 420;
        limits.upper[1] = 450;
        QCOMPARE(zr::normalizeFrequency(limits, "135"), "136.00000");
        QCOMPARE(zr::normalizeFrequency(limits, "174"), "173.99500");
        QCOMPARE(zr::normalizeFrequency(limits, "450"), "449.99500");
        QCOMPARE(zr::normalizeFrequency(limits, "420.00625"), "420.00625");
        QCOMPARE(zr::normalizeFrequency(limits, "460"), "420.00000");
    }

    // Normalising 10 Hz units gives the units of the normalised text, for
    // frequencies on and off the raster, inside, at and outside the bands.
    void normalizeFrequencyUnits()
    {
        BandLimits other;
        other.lower[0] = 136;
        other.upper[0] = 174;
        other.lower[1] = 420;
        other.upper[1] = 450;
        // Values in 10 Hz units, where 1 MHz is 100000. They take in both ends of the bands under
        // either set of limits, their close neighbours, zero, and 99999999, the largest value that
        // eight digits hold.
        const qint64 edges[] = {0,        1,        13400000, 13399999, 13400625, 17600000,
                                17599500, 17600001, 40000000, 43000625, 48000000, 48000001,
                                99999999, 42000000, 45000000, 17400000, 2500000,  29000000};
        QList<qint64> units(std::begin(edges), std::end(edges));
        // Covers 20 kHz in steps of 7 units. As 7 shares no factor with the grid steps of 500 and
        // 625 units, the samples fall at many different distances from the grid points, including
        // both sides of the rounding limits.
        for (qint64 u = 14400000; u < 14402000; u += 7)
            units << u;
        // A coarse sweep of the whole eight-digit range, about 1000 samples. The step is 9 units
        // short of 1 MHz, so the part after the point changes from sample to sample.
        for (qint64 u = 0; u < 99999999; u += 99991)
            units << u;
        for (const BandLimits &limits : {BandLimits{}, other}) {
            for (const qint64 u : std::as_const(units)) {
                // Builds the MHz text without floating point. The fraction must be padded to five
                // digits: 13400625 gives 134 and 625, which without padding would read as 134.625
                // instead of 134.00625.
                const QString text = QString::number(u / 100000) + QLatin1Char('.') +
                                     QString::number(u % 100000).rightJustified(5, u'0');
                QCOMPARE(zr::normalizeFrequencyUnits(limits, u),
                         zr::frequencyUnits(zr::normalizeFrequency(limits, text)));
            }
        }
    }

    // An offset may be as large as the width of its band, 42 MHz for band 0 and 80 MHz for band 1.
    // Anything larger becomes the width less 5 kHz, so 42.001 gives 41.995. The receive text picks
    // the rounding step: with 145.00000 the text 0.60625 is 121.25 steps of 5 kHz and becomes
    // 0.60500, while with an empty receive text it is exactly 97 steps of 6.25 kHz and stays.
    void normalizeOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("expected");
        auto add = [](const char *tag, const char *text, int band, const char *rx,
                      const char *expected) {
            QTest::newRow(tag) << QString::fromUtf8(text) << band << QString::fromUtf8(rx)
                               << QString::fromUtf8(expected);
        };
        add("50 on VFO A is limited", "50", 0, "145.00000", "41.99500");
        add("50 on VFO B fits", "50", 1, "440.00000", "50.00000");
        add("band width itself fits", "42", 0, "145.00000", "42.00000");
        add("just above the width", "42.001", 0, "145.00000", "41.99500");
        add("above VFO B width", "80.5", 1, "440.00000", "79.99500");
        add("0.6", "0.6", 0, "145.00000", "0.60000");
        add("zero", "0", 0, "145.00000", "0.00000");
        add("empty", "", 1, "440.00000", "0.00000");
        add("5 kHz step from a band frequency", "0.60625", 0, "145.00000", "0.60500");
        add("half step away from zero", "0.0025", 0, "145.00000", "0.00500");
        add("empty receive text: 6.25 kHz", "0.60625", 0, "", "0.60625");
        add("unreadable receive text: 6.25 kHz", "0.60625", 1, "abc", "0.60625");
        add("receive text 625 MHz: 6.25 kHz", "0.60625", 1, "625.00000", "0.60625");
        add("receive text 624.5 rounds to 625", "0.60625", 1, "624.5", "0.60625");
        add("receive text 0: 6.25 kHz", "0.60625", 0, "0.00000", "0.60625");
        add("any other band is band 1", "50", 7, "440.00000", "50.00000");
    }
    void normalizeOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, band);
        QFETCH(QString, rx);
        QFETCH(QString, expected);
        QCOMPARE(zr::normalizeOffset(BandLimits{}, text, band, rx), expected);
    }

    // Text becomes whole 10 Hz units, with halves rounded up: 145.012505 is 14501250.5 units and
    // gives 14501251. The zero test is stricter than zero units: 0.000001 is a tenth of a unit and
    // would round to 0, yet it does not count as zero.
    void frequencyValue()
    {
        QCOMPARE(frequencyUnits("145.0125"), qint64(14501250));
        QCOMPARE(frequencyUnits("145.012505"), qint64(14501251));
        QCOMPARE(frequencyUnits("0.000049"), qint64(5));
        QCOMPARE(frequencyUnits("0.000004"), qint64(0));
        QCOMPARE(frequencyUnits("abc"), qint64(0));
        QVERIFY(isZeroFrequency(""));
        QVERIFY(isZeroFrequency("0.00000"));
        QVERIFY(isZeroFrequency("abc"));
        QVERIFY(!isZeroFrequency("0.000001"));
        QVERIFY(!isZeroFrequency("145.00000"));
    }

    // Four bytes hold eight decimal digits in 10 Hz units, so 14 50 00 00 is 145.00000. Only four
    // FF bytes mean empty; FF FF FF 00 has no readable digit, counts as zero and ends at 134. The
    // transmit field of a VFO record holds an offset, where zero stays zero, whereas for channels
    // and the call record it is a frequency subject to the band limits.
    void decodeFrequency_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Side>("side");
        QTest::addColumn<QByteArray>("rxBytes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The receive bytes matter even in transmit rows, because they set the step for a VFO
        // offset. 00 00 06 25 is 6.25 kHz: it decodes to 0.00500 beside 440 MHz, but to 0.00625
        // beside an empty receive field.
        auto add = [](const char *tag, int n, Side side, const char *rx, const char *bytes,
                      const char *expected) {
            QTest::newRow(tag) << n << side << hex(rx) << hex(bytes) << QString(expected);
        };
        const char *vhf = "14 50 00 00";
        const char *uhf = "44 00 00 00";
        add("440.00625", 1, Side::Rx, "44 00 06 25", "44 00 06 25", "440.00625");
        add("155.025 tx", 5, Side::Tx, vhf, "15 50 25 00", "155.02500");
        add("empty tx", 7, Side::Tx, vhf, "FF FF FF FF", "");
        add("empty rx", 128, Side::Rx, "FF FF FF FF", "FF FF FF FF", "");
        add("zero snaps to band 0", 1, Side::Rx, "00 00 00 00", "00 00 00 00", "134.00000");
        add("not all FF is a number", 1, Side::Rx, "FF FF FF 00", "FF FF FF 00", "134.00000");
        add("band top", 1, Side::Rx, "17 60 00 00", "17 60 00 00", "175.99500");
        add("VFO A offset zero", VfoARecord, Side::Tx, vhf, "00 00 00 00", "0.00000");
        add("VFO A offset 0.6", VfoARecord, Side::Tx, vhf, "00 06 00 00", "0.60000");
        add("VFO A offset limited", VfoARecord, Side::Tx, vhf, "05 00 00 00", "41.99500");
        add("VFO B offset 50", VfoBRecord, Side::Tx, uhf, "05 00 00 00", "50.00000");
        add("VFO B offset 5 kHz step", VfoBRecord, Side::Tx, uhf, "00 00 06 25", "0.00500");
        add("VFO B offset, empty rx", VfoBRecord, Side::Tx, "FF FF FF FF", "00 00 06 25",
            "0.00625");
        add("VFO A rx", VfoARecord, Side::Rx, vhf, vhf, "145.00000");
        add("call tx is a frequency", CallRecord, Side::Tx, vhf, "00 00 00 00", "134.00000");
        // Reading stops at the first digit above 9: 00600 is read, A00 is not.
        add("non-BCD digit", VfoARecord, Side::Tx, vhf, "00 60 0A 00", "0.00500");
    }
    void decodeFrequency()
    {
        QFETCH(int, n);
        QFETCH(Side, side);
        QFETCH(QByteArray, rxBytes);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        MemoryImage image;
        // The order of the two writes matters. For the receive side both go to the same address,
        // and the bytes under test must be the ones that remain.
        image.write(rowAddress(n) + RecordField::RxFrequency, rxBytes);
        image.write(rowAddress(n) + (side == Side::Rx ? 0 : 4), bytes);
        QCOMPARE(zr::decodeFrequency(image, n, side), expected);
    }

    // Each expected row shows all 16 bytes, with A5 wherever nothing may be written. Encoding only
    // rounds to 10 Hz and does not apply the raster or the bands, so 145.012505 is stored as 14 50
    // 12 51. Values outside the eight digits are held at their ends, while empty text is stored as
    // FF bytes and not as zero.
    void encodeFrequency_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("row");
        auto add = [](const char *tag, int n, Side side, const char *text, const char *row) {
            QTest::newRow(tag) << n << side << QString(text) << hex(row);
        };
        add("155.025", 1, Side::Rx, "155.025", "15 50 25 00 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("440.00625 tx", 2, Side::Tx, "440.00625",
            "A5 A5 A5 A5 44 00 06 25 A5 A5 A5 A5 A5 A5 A5 A5");
        add("145.0125", 128, Side::Rx, "145.0125",
            "14 50 12 50 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("empty", 3, Side::Tx, "", "A5 A5 A5 A5 FF FF FF FF A5 A5 A5 A5 A5 A5 A5 A5");
        add("rounded half up", 1, Side::Rx, "145.012505",
            "14 50 12 51 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("VFO A offset", VfoARecord, Side::Tx, "0.60000",
            "A5 A5 A5 A5 00 06 00 00 A5 A5 A5 A5 A5 A5 A5 A5");
        add("VFO B", VfoBRecord, Side::Rx, "440.00000",
            "44 00 00 00 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("call", CallRecord, Side::Tx, "145.00000",
            "A5 A5 A5 A5 14 50 00 00 A5 A5 A5 A5 A5 A5 A5 A5");
        add("unreadable is zero", 1, Side::Rx, "abc",
            "00 00 00 00 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("negative held at zero", 1, Side::Rx, "-5",
            "00 00 00 00 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
        add("too large held at 8 digits", 1, Side::Rx, "123456.7",
            "99 99 99 99 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5");
    }
    void encodeFrequency()
    {
        QFETCH(int, n);
        QFETCH(Side, side);
        QFETCH(QString, text);
        QFETCH(QByteArray, row);
        MemoryImage image;
        image.fill(rowAddress(n), Region::RowSize, 0xA5);
        const QByteArray before = image.bytes();
        zr::encodeFrequency(image, n, side, text);
        // The row is compared as hex first, so a failure prints readable bytes. The check of the
        // whole image below then finds stray writes outside the row. The replacement has the
        // length of the row, so all later offsets stay in place.
        QCOMPARE(image.read(rowAddress(n), Region::RowSize).toHex(' '), row.toHex(' '));
        QByteArray expected = before;
        expected.replace(rowAddress(n), Region::RowSize, row);
        QVERIFY(image.bytes() == expected);
    }

    // The high digit of the first byte tells the kinds apart: 8 is a D code ending in N, C one
    // ending in I, and the other three digits are the code. Otherwise the four digits are a tone
    // in tenths, so 08 85 is 88.5. FF in either byte is enough to mean no tone, and only that word
    // depends on the language.
    void decodeTone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        auto add = [](const char *bytes, const char *en, const char *zh) {
            QTest::newRow(bytes) << hex(bytes) << QString::fromUtf8(en) << QString::fromUtf8(zh);
        };
        add("80 23", "D023N", "D023N");
        add("C7 54", "D754I", "D754I");
        add("C0 23", "D023I", "D023I");
        add("06 70", "67.0", "67.0");
        add("08 85", "88.5", "88.5");
        add("10 00", "100.0", "100.0");
        add("25 41", "254.1", "254.1");
        add("FF 70", "None", "无");
        add("06 FF", "None", "无");
        add("FF FF", "None", "无");
        add("8A 5B", "DA5BN", "DA5BN"); // not a code the system writes: shown digit by digit
        add("00 00", "0.0", "0.0");
    }
    void decodeTone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Tones are read alike for channels, VFO and call records, unlike transmit frequencies. A
        // new image for every pass keeps the bytes of one side from being found while reading the
        // other.
        for (const int n : {1, 77, VfoARecord, VfoBRecord, CallRecord}) {
            for (const Side side : {Side::Rx, Side::Tx}) {
                MemoryImage image;
                image.write(rowAddress(n) + (side == Side::Rx ? 8 : 10), bytes);
                QCOMPARE(zr::decodeTone(image, n, side, Language::English), english);
                QCOMPARE(zr::decodeTone(image, n, side, Language::Chinese), chinese);
            }
        }
    }

    // The digits of a D code are stored as given, without a check against the tone list. Text
    // without a decimal is accepted, so 67 and 67.0 give the same bytes. Empty text and the
    // no-tone word of the chosen language both give FF FF.
    void encodeTone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QByteArray>("bytes");
        auto add = [](const char *text, Language lang, const char *bytes) {
            QTest::addRow("'%s' %s", text, lang == Language::English ? "en" : "zh")
                << QString::fromUtf8(text) << lang << hex(bytes);
        };
        const Language en = Language::English;
        const Language zh = Language::Chinese;
        add("D023N", en, "80 23");
        add("D023I", en, "C0 23");
        add("D754I", zh, "C7 54");
        add("D089N", en, "80 89");
        add("67", en, "06 70");
        add("67.0", zh, "06 70");
        add("88.5", en, "08 85");
        add("254.1", en, "25 41");
        add("100.0", en, "10 00");
        add("", en, "FF FF");
        add("", zh, "FF FF");
        add("None", en, "FF FF");
        add("无", zh, "FF FF");
        // The no-tone word of the other language is not recognised.
        add("None", zh, "00 00");
        add("无", en, "00 00");
    }
    void encodeTone()
    {
        QFETCH(QString, text);
        QFETCH(Language, lang);
        QFETCH(QByteArray, bytes);
        for (const Side side : {Side::Rx, Side::Tx}) {
            MemoryImage image;
            const int n = 9;
            image.fill(rowAddress(n), Region::RowSize, 0xA5);
            zr::encodeTone(image, n, side, text, lang);
            // Only the two tone bytes of the chosen side may change; the frequencies and the other
            // side's tone must keep their A5 filling.
            QByteArray row(Region::RowSize, char(0xA5));
            row.replace(side == Side::Rx ? 8 : 10, 2, bytes);
            QCOMPARE(image.read(rowAddress(n), Region::RowSize).toHex(' '), row.toHex(' '));
        }
    }

    // Every entry offered in a list must come back unchanged after being stored. Both calls need
    // the same language, since the no-tone word written in one is not recognised in the other.
    void toneListRoundTrip()
    {
        for (const Language lang : {Language::English, Language::Chinese}) {
            const QStringList list = buildToneList(lang);
            for (const QString &tone : list) {
                MemoryImage image;
                zr::encodeTone(image, CallRecord, Side::Tx, tone, lang);
                QCOMPARE(zr::decodeTone(image, CallRecord, Side::Tx, lang), tone);
            }
        }
    }

    // The list's entries are found without the list, and nothing else is.
    void toneListEntries()
    {
        for (const Language lang : {Language::English, Language::Chinese}) {
            const QStringList list = buildToneList(lang);
            // The list itself serves as the reference, and contains() gives the expected answer
            // for each text. The variants differ from real entries by one character or by case, so
            // a matcher that ignores case, trims blanks or accepts a trailing newline fails here.
            QStringList texts = list;
            for (const QString &entry : list) {
                texts << entry.toLower() << entry + QLatin1Char('\n') << QLatin1Char(' ') + entry
                      << entry.left(entry.size() - 1) << QLatin1Char('0') + entry
                      << entry + QLatin1Char('0');
            }
            // Runs through all tones from 0.0 to 299.9 and all codes from 000 to 999 with both
            // endings. The codes repeat three times, which does no harm.
            for (int i = 0; i < 3000; ++i) {
                texts << QString::number(i / 10) + QLatin1Char('.') + QString::number(i % 10)
                      << QStringLiteral("D%1N").arg(i % 1000, 3, 10, QLatin1Char('0'))
                      << QStringLiteral("D%1I").arg(i % 1000, 3, 10, QLatin1Char('0'));
            }
            // Malformed texts: missing or extra digits, a comma, a hexadecimal digit, a number too
            // large for 64 bits, and full-width digits, which Unicode-aware digit tests accept
            // although the list has only ASCII ones.
            texts << QString() << QStringLiteral("None") << QStringLiteral("D")
                  << QStringLiteral(".") << QStringLiteral("8.5") << QStringLiteral("88.")
                  << QStringLiteral(".5") << QStringLiteral("88,5") << QStringLiteral("D02N")
                  << QStringLiteral("D0230N") << QStringLiteral("D02AN")
                  << QStringLiteral("99999999999999999999.5") << QStringLiteral("１８８.５");
            // Percent encoding keeps newlines, blanks and non-ASCII characters recognisable in the
            // failure message.
            for (const QString &text : std::as_const(texts))
                QVERIFY2(isToneListEntry(text, lang) == list.contains(text),
                         qPrintable(text.toUtf8().toPercentEncoding()));
        }
    }

    void toneList()
    {
        const QStringList en = buildToneList(Language::English);
        const QStringList zh = buildToneList(Language::Chinese);
        QCOMPARE(en.size(), 261);
        QCOMPARE(zh.size(), 261);
        QCOMPARE(en[0], "None");
        QCOMPARE(zh[0], QString::fromUtf8("无"));
        QCOMPARE(NoToneWord(Language::English), "None");
        QCOMPARE(NoToneWord(Language::Chinese), QString::fromUtf8("无"));
        QCOMPARE(en[1], "67.0");
        QCOMPARE(en[13], "100.0");
        QCOMPARE(en[50], "254.1");
        QCOMPARE(en[51], "D023N");
        QCOMPARE(en[155], "D754N");
        QCOMPARE(en[156], "D023I");
        QCOMPARE(en[260], "D754I");
        QCOMPARE(en.mid(1), zh.mid(1));
    }

    // FF bytes are skipped wherever they stand and do not end the name, so 41 42 FF 43 gives ABC.
    // Bytes outside the displayable range become blanks and keep their place: 29 and 7B are shown,
    // while their neighbours 28 and 7C are not. Stored blanks at the end are kept.
    void decodeName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        auto add = [](const char *bytes, const char *name) {
            QTest::newRow(bytes) << hex(bytes) << QString(name);
        };
        add("41 42 FF 43 FF FF FF FF", "ABC");
        add("41 7E 42 FF FF FF FF FF", "A B");
        add("41 42 FF FF FF FF FF FF", "AB");
        add("41 FF 42 FF FF FF FF FF", "AB");
        add("41 42 20 20 20 20 FF FF", "AB    ");
        add("FF FF FF FF FF FF FF FF", "");
        add("21 29 7B 7C 00 28 80 FE", " ){     ");
        add("30 39 5A 61 7A 2D 2B 5F", "09Zaz-+_");
    }
    void decodeName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // The first and last channels check that numbering starts at 1 and that each slot takes
        // eight bytes.
        for (const int channel : {1, 128}) {
            MemoryImage image;
            image.write(Region::ChannelNames + 8 * (channel - 1), bytes);
            QCOMPARE(zr::decodeName(image, channel), name);
        }
    }

    // Unused places are filled with FF, while blanks typed at the end are stored as 20, so the two
    // remain distinct when read back. A character that cannot be stored becomes one blank, which
    // keeps the characters after it in position.
    void encodeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        auto add = [](const char *name, const char *bytes) {
            QTest::addRow("'%s'", name) << QString::fromUtf8(name) << hex(bytes);
        };
        add("AB    ", "41 42 20 20 20 20 FF FF");
        add("AB", "41 42 FF FF FF FF FF FF");
        add("", "FF FF FF FF FF FF FF FF");
        add("ABCDEFGH", "41 42 43 44 45 46 47 48");
        add("ABCDEFGHIJ", "41 42 43 44 45 46 47 48"); // the slot holds eight, no more
        add("A中B", "41 20 42 FF FF FF FF FF");
    }
    void encodeName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        for (const int channel : {1, 64, 128}) {
            MemoryImage image;
            // Fills all 128 name slots, so a write that runs into a neighbouring slot is seen in
            // the comparison of the whole image.
            image.fill(Region::ChannelNames, 128 * 8, 0xA5);
            const QByteArray before = image.bytes();
            zr::encodeName(image, channel, name);
            QByteArray expected = before;
            expected.replace(Region::ChannelNames + 8 * (channel - 1), 8, bytes);
            QCOMPARE(image.read(Region::ChannelNames + 8 * (channel - 1), 8).toHex(' '),
                     bytes.toHex(' '));
            QVERIFY(image.bytes() == expected);
        }
    }

    // Each channel has one bit, lowest bit first, at byte (channel - 1) / 8. Channel 100 is index
    // 99 = 12 * 8 + 3, hence byte 12 and mask 0x08.
    void bitmaps_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("mask");
        QTest::newRow("1") << 1 << 0 << 0x01;
        QTest::newRow("2") << 2 << 0 << 0x02;
        QTest::newRow("8") << 8 << 0 << 0x80;
        QTest::newRow("9") << 9 << 1 << 0x01;
        QTest::newRow("100") << 100 << 12 << 0x08;
        QTest::newRow("128") << 128 << 15 << 0x80;
    }
    void bitmaps()
    {
        QFETCH(int, channel);
        QFETCH(int, offset);
        QFETCH(int, mask);
        // Pairs a bitmap's address with its getter and setter, so both maps go through the same
        // checks.
        struct Map
        {
            int base;
            bool (*get)(const MemoryImage &, int);
            void (*set)(MemoryImage &, int, bool);
        };
        const Map maps[] = {{Region::InUseMap, getChannelValid, setChannelValid},
                            {Region::ScanAddMap, getScanAdd, setScanAdd}};
        for (const Map &map : maps) {
            MemoryImage image;
            // The 32 bytes from the start of the in-use map take in both maps. The index into the
            // expected bytes counts from there, so setting a flag in one map must leave the other
            // untouched.
            image.fill(Region::InUseMap, 32, 0x00);
            map.set(image, channel, true);
            QByteArray expected(32, 0);
            expected[map.base - Region::InUseMap + offset] = char(mask);
            QCOMPARE(image.read(Region::InUseMap, 32).toHex(' '), expected.toHex(' '));
            QVERIFY(map.get(image, channel));
            // Another channel must still read as clear. Channel 1 is used for this, or channel 2
            // when channel 1 is the one under test.
            QVERIFY(!map.get(image, channel == 1 ? 2 : 1));

            // The reverse case starts with all bits set, which shows that clearing a flag removes
            // only its own bit: for channel 100, byte 12 goes from FF to F7.
            image.fill(Region::InUseMap, 32, 0xFF);
            map.set(image, channel, false);
            expected.fill(char(0xFF));
            expected[map.base - Region::InUseMap + offset] = char(0xFF & ~mask);
            QCOMPARE(image.read(Region::InUseMap, 32).toHex(' '), expected.toHex(' '));
            QVERIFY(!map.get(image, channel));
        }
    }
};

// Supplies a main() that needs no display. The moc include after it is required because a class
// with Q_OBJECT is defined in a source file, and its name must follow the name of that file.
QTEST_GUILESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
