#include "image/codecs.h"

#include "base/check.h"
#include "image/fields.h"
#include "image/tonetables.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <algorithm>

namespace zr {

namespace {

// Frequencies are worked in whole numbers of 1e-12 MHz, so that reading a
// typed text and every rounding on the channel raster is exact; the stored
// unit of 10 Hz is 1e7 of them. Integer parts beyond a million MHz saturate
// (they lie far outside any band) and fraction digits beyond the twelfth are
// dropped.
constexpr qint64 PicoPerMHz = 1'000'000'000'000;
constexpr qint64 PicoPerUnit = 10'000'000;
constexpr qint64 UnitsPerMHz = 100'000;
constexpr int FractionDigits = 12;
constexpr qint64 MaxWholeMHz = 1'000'000;
constexpr qint64 MaxStoredUnits = 99'999'999; // eight BCD digits

constexpr int Step5kHz = 500;      // in 10 Hz units
constexpr int Step625kHz = 625;    // 6.25 kHz
constexpr int BandTopMargin = 500; // the band's upper limit itself reads as 5 kHz below it

constexpr int LastChannel = 128;
constexpr int DcsFlag = 0x80;
constexpr int DcsInverted = 0x40;

[[noreturn]] void fault(const char *what, int value)
{
    ZR_FAULT("codecs: %s %d is out of range", what, value);
}

void checkChannel(int channel)
{
    if (channel < 1 || channel > LastChannel)
        fault("channel", channel);
}

// Accepts only 0-9, unlike QChar::isDigit, which also takes digits of other scripts; the callers
// subtract '0' from the code and would get wrong values for those.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// `digits` tells a real zero from a lone sign or point, which also leave `pico` at 0, and `end`
// lets a caller see whether characters were left over.
struct Scan
{
    qint64 pico = 0;
    bool digits = false; // at least one digit was read
    qsizetype end = 0;   // position after the last character read
};

// Reads [sign] digits [. digits] from `pos`, as far as the characters can
// continue such a number.
Scan scanNumber(const QString &t, qsizetype pos)
{
    Scan s;
    bool negative = false;
    if (pos < t.size() && (t[pos] == QLatin1Char('+') || t[pos] == QLatin1Char('-'))) {
        negative = t[pos] == QLatin1Char('-');
        ++pos;
    }
    qint64 whole = 0;
    for (; pos < t.size() && isAsciiDigit(t[pos]); ++pos) {
        s.digits = true;
        // Capping after every digit keeps a long run of digits from overflowing: the product never
        // exceeds 10,000,009, and the capped value times PicoPerMHz is 1e18, which fits qint64.
        whole = qMin(whole * 10 + (t[pos].unicode() - '0'), MaxWholeMHz);
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (pos < t.size() && t[pos] == QLatin1Char('.')) {
        ++pos;
        for (; pos < t.size() && isAsciiDigit(t[pos]); ++pos) {
            s.digits = true;
            // Digits past the twelfth are still stepped over, so `end` lands behind the whole
            // number.
            if (fractionDigits < FractionDigits) {
                fraction = fraction * 10 + (t[pos].unicode() - '0');
                ++fractionDigits;
            }
        }
    }
    // Scales the fraction to twelve digits: ".5" has read 5 with one digit and becomes
    // 500,000,000,000.
    for (; fractionDigits < FractionDigits; ++fractionDigits)
        fraction *= 10;
    s.pico = whole * PicoPerMHz + fraction;
    if (negative)
        s.pico = -s.pico;
    s.end = pos;
    return s;
}

// A text that is nothing but one number (surrounding blanks allowed).
bool readWholeText(const QString &text, qint64 *pico)
{
    const QString t = text.trimmed();
    const Scan s = scanNumber(t, 0);
    // Anything left after the number, as in "145 MHz", rejects the text, and `*pico` then keeps
    // its old value.
    if (!s.digits || s.end != t.size())
        return false;
    *pico = s.pico;
    return true;
}

// A typed or stored value in MHz: a text with a point is read from the left
// as far as it makes a number; any other text must be a number as a whole.
// Whatever cannot be read is 0.
qint64 readValue(const QString &text)
{
    // The point decides how strict the reading is: "145.5abc" gives 145.5, but "145abc" gives 0.
    if (text.contains(QLatin1Char('.'))) {
        qsizetype pos = 0;
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        const Scan s = scanNumber(text, pos);
        return s.digits ? s.pico : 0;
    }
    qint64 pico = 0;
    return readWholeText(text, &pico) ? pico : 0;
}

// a / b rounded to the nearest integer, halves away from zero (b > 0).
qint64 roundDiv(qint64 a, qint64 b)
{
    // Integer division truncates toward zero, so a negative value is rounded as its magnitude and
    // negated: -25 / 10 gives -3, just as 25 / 10 gives 3.
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

QString formatUnits(qint64 units)
{
    // The sign is taken separately because the whole part alone can lose it: -50000 units have a
    // whole part of 0 and must read "-0.50000".
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const qint64 u = qAbs(units);
    return sign + QString::number(u / UnitsPerMHz) + QLatin1Char('.') +
           QString::number(u % UnitsPerMHz).rightJustified(5, QLatin1Char('0'));
}

// Fits a frequency into one of the two bands and returns 10 Hz units. Inside a band it takes the
// nearer raster point, the exact upper limit is handled separately, and any other value becomes
// the lower limit of the band whose centre is nearer.
qint64 normalizeUnits(const BandLimits &limits, qint64 pico)
{
    for (int b = 0; b < 2; ++b) {
        if (pico >= limits.lower[b] * PicoPerMHz && pico < limits.upper[b] * PicoPerMHz) {
            // 435.00625 MHz rounds to 435.005 on the 5 kHz raster, 1.25 kHz away, and to itself on
            // the 6.25 kHz raster, so 43500625 is returned. On equal distances the 5 kHz point
            // wins.
            const qint64 r5 = roundDiv(pico, Step5kHz * PicoPerUnit) * Step5kHz;
            const qint64 r625 = roundDiv(pico, Step625kHz * PicoPerUnit) * Step625kHz;
            const qint64 d5 = qAbs(pico - r5 * PicoPerUnit);
            const qint64 d625 = qAbs(pico - r625 * PicoPerUnit);
            return d625 < d5 ? r625 : r5;
        }
    }
    for (int b = 0; b < 2; ++b) {
        if (pico == limits.upper[b] * PicoPerMHz)
            return limits.upper[b] * UnitsPerMHz - BandTopMargin;
    }
    // Twice the distances to the band centres, so the centres stay whole.
    const qint64 d0 = qAbs(2 * pico - (limits.lower[0] + limits.upper[0]) * PicoPerMHz);
    const qint64 d1 = qAbs(2 * pico - (limits.lower[1] + limits.upper[1]) * PicoPerMHz);
    // With bands 134-176 and 400-480, 300 MHz is 145 from the first centre and 140 from the
    // second, so it becomes 400.00000. An unreadable text arrives as 0 and becomes 134.00000. A
    // tie goes to the first band.
    return (d0 <= d1 ? limits.lower[0] : limits.lower[1]) * UnitsPerMHz;
}

qint64 offsetUnits(const BandLimits &limits, qint64 pico, int band, const QString &rxText)
{
    const int b = band == 0 ? 0 : 1;
    const qint64 width = limits.upper[b] - limits.lower[b];
    // An offset wider than the band is cut to 5 kHz below its width: for 134-176 that is 41.99500.
    if (pico > width * PicoPerMHz)
        return width * UnitsPerMHz - BandTopMargin;
    int step = Step625kHz;
    qint64 rx = 0;
    if (readWholeText(rxText, &rx))
        step = roundDiv(rx, PicoPerMHz) % Step625kHz == 0 ? Step625kHz : Step5kHz;
    return roundDiv(pico, step * PicoPerUnit) * step;
}

int fieldAddress(int n, Side side, int rxOffset, int txOffset)
{
    return recordRow(n) * Region::RowSize + (side == Side::Rx ? rxOffset : txOffset);
}

// The value of the leading decimal digits of `bytes` read as BCD, most significant
// first; reading stops at the first nibble above 9.
qint64 leadingDecimal(const QByteArray &bytes)
{
    // Stopping early gives a shorter number, not one padded with zeros: bytes 43 50 0A FF yield
    // 43500, not 43500000.
    qint64 value = 0;
    for (const char c : bytes) {
        const int nibbles[2] = {(quint8(c) >> 4) & 0xF, quint8(c) & 0xF};
        for (const int d : nibbles) {
            if (d > 9)
                return value;
            value = value * 10 + d;
        }
    }
    return value;
}

// Packs a number from 0 to 99 with the tens in the high nibble, so 85 becomes 0x85.
quint8 bcdByte(int twoDigits)
{
    return quint8((twoDigits / 10 % 10) << 4 | twoDigits % 10);
}

int hexDigit(const QString &text, qsizetype i)
{
    if (i >= text.size())
        return 0;
    return qMax(0, hexDigitValue(text[i]));
}

// The slot holds eight characters and no more; a character without a
// single-byte code is stored as a space.
ByteText nameSlot(int channel)
{
    checkChannel(channel);
    return {nameSlotAddress(channel), NameSlotSize, ByteText::Read::SkipFiller,
            ByteText::Write::Space};
}

} // namespace

int recordRow(int n)
{
    // RowCount itself is a valid number because record n sits in row n - 1; 0 is valid only as VFO
    // A.
    if (n < 0 || n > Region::RowCount)
        fault("record number", n);
    return n == VfoARecord ? 0xC0 : n - 1;
}

QString normalizeFrequency(const BandLimits &limits, const QString &text)
{
    return formatUnits(normalizeUnits(limits, readValue(text)));
}

// Shares normalizeUnits with the text version, so both choose the same band and raster point; the
// conversion from units is exact.
qint64 normalizeFrequencyUnits(const BandLimits &limits, qint64 units)
{
    return normalizeUnits(limits, units * PicoPerUnit);
}

QString normalizeOffset(const BandLimits &limits, const QString &text, int band,
                        const QString &rxText)
{
    return formatUnits(offsetUnits(limits, readValue(text), band, rxText));
}

QString bandLimitsText(const BandLimits &limits)
{
    return QStringLiteral("%1-%2 / %3-%4 MHz")
        .arg(limits.lower[0])
        .arg(limits.upper[0])
        .arg(limits.lower[1])
        .arg(limits.upper[1]);
}

// Rounds to 10 Hz only, with no band or raster applied: "145.000005" is 14500000.5 units and gives
// 14500001.
qint64 frequencyUnits(const QString &text)
{
    return roundDiv(readValue(text), PicoPerUnit);
}

bool isZeroFrequency(const QString &text)
{
    // Compares before any rounding to 10 Hz, so "0.000001" (1 Hz) is not zero here although
    // frequencyUnits returns 0 for it.
    return readValue(text) == 0;
}

QString decodeFrequency(const MemoryImage &image, int n, Side side)
{
    const int address = fieldAddress(n, side, RecordField::RxFrequency, RecordField::TxFrequency);
    const QByteArray bytes = image.read(address, RecordField::FrequencySize);
    // Only four filler bytes mean "no frequency". A field that merely starts with FF reads as 0
    // and is then normalised like any other value.
    if (bytes == QByteArray(RecordField::FrequencySize, char(0xFF)))
        return QString();
    const qint64 pico = leadingDecimal(bytes) * PicoPerUnit;
    const BandLimits &limits = image.bandLimits();
    // The transmit field of a VFO holds a repeater offset, so it must not be pulled into a band.
    // Its raster depends on the receive side, which is decoded by a nested call that cannot
    // recurse further because it asks for Side::Rx.
    if (side == Side::Tx && (n == VfoARecord || n == VfoBRecord)) {
        const int band = n == VfoARecord ? 0 : 1;
        return formatUnits(offsetUnits(limits, pico, band, decodeFrequency(image, n, Side::Rx)));
    }
    return formatUnits(normalizeUnits(limits, pico));
}

void encodeFrequency(MemoryImage &image, int n, Side side, const QString &text)
{
    const int address = fieldAddress(n, side, RecordField::RxFrequency, RecordField::TxFrequency);
    // Only an empty text clears the field; one that cannot be read, such as a single blank, counts
    // as 0 and stores 00 00 00 00.
    if (text.isEmpty()) {
        image.fill(address, RecordField::FrequencySize, 0xFF);
        return;
    }
    encodeFrequencyUnits(image, n, side, frequencyUnits(text));
}

void encodeFrequencyUnits(MemoryImage &image, int n, Side side, qint64 frequency)
{
    const int address = fieldAddress(n, side, RecordField::RxFrequency, RecordField::TxFrequency);
    // Normalised frequencies always fit; anything else is held to what eight
    // digits can store rather than written as a wrong pattern.
    const qint64 units = qBound(qint64(0), frequency, MaxStoredUnits);
    // Each byte takes two decimal digits, the most significant first: 43500625 is stored as 43 50
    // 06 25.
    image.setByte(address, bcdByte(int(units / 1'000'000)));
    image.setByte(address + 1, bcdByte(int(units / 10'000 % 100)));
    image.setByte(address + 2, bcdByte(int(units / 100 % 100)));
    image.setByte(address + 3, bcdByte(int(units % 100)));
}

QString NoToneWord(Language lang)
{
    return Tr::NoTone.text(lang);
}

QString decodeTone(const MemoryImage &image, int n, Side side, Language lang)
{
    const int address = fieldAddress(n, side, RecordField::RxTone, RecordField::TxTone);
    const quint8 b0 = image.byte(address);
    const quint8 b1 = image.byte(address + 1);
    if (b0 == 0xFF || b1 == 0xFF)
        return NoToneWord(lang);
    if (b0 & DcsFlag) {
        return QLatin1Char('D') + hexText(b0 & 0xF, 1) + hexText(b1) +
               QLatin1Char((b0 & DcsInverted) ? 'I' : 'N');
    }
    const qint64 tenths = leadingDecimal(image.read(address, RecordField::ToneSize));
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

void encodeTone(MemoryImage &image, int n, Side side, const QString &text, Language lang)
{
    const int address = fieldAddress(n, side, RecordField::RxTone, RecordField::TxTone);
    // The empty text has to be caught here because text[0] is read below.
    if (text.isEmpty() || Tr::NoTone.is(text, lang)) {
        image.fill(address, RecordField::ToneSize, 0xFF);
        return;
    }
    quint8 b0 = 0;
    quint8 b1 = 0;
    if (text[0].toUpper() == QLatin1Char('D')) {
        b0 = quint8(hexDigit(text, 1));
        b1 = quint8(hexDigit(text, 2) << 4 | hexDigit(text, 3));
        // Only a final N, in either case, gives normal polarity; any other last character sets the
        // inverted bit.
        const bool normal = text.back().toUpper() == QLatin1Char('N');
        b0 |= normal ? DcsFlag : DcsFlag | DcsInverted;
    } else {
        // The tone text is read with the frequency reader, so "88.5" is 88.5e12 and dividing by
        // 1e11 gives 885 tenths. An unreadable text stores 00 00, which is not the no-tone
        // pattern.
        encodeCtcss(
            image, n, side,
            int(qBound(qint64(0), roundDiv(readValue(text), PicoPerMHz / 10), qint64(9999))));
        return;
    }
    image.setByte(address, b0);
    image.setByte(address + 1, b1);
}

void encodeCtcss(MemoryImage &image, int n, Side side, int tenths)
{
    const int address = fieldAddress(n, side, RecordField::RxTone, RecordField::TxTone);
    tenths = qBound(0, tenths, 9999);
    image.setByte(address, bcdByte(tenths / 100));
    image.setByte(address + 1, bcdByte(tenths % 100));
}

int nameSlotAddress(int channel)
{
    checkChannel(channel);
    return Region::ChannelNames + NameSlotSize * (channel - 1);
}

BitField channelMapBit(int map, int channel)
{
    checkChannel(channel);
    // Channel 1 is bit 0 of the first map byte; channel 10 is bit 1 (mask 0x02) of the second, and
    // channel 128 is bit 7 of the sixteenth.
    return {map + (channel - 1) / 8, quint8(1u << ((channel - 1) % 8))};
}

QString decodeName(const MemoryImage &image, int channel)
{
    QString name = nameSlot(channel).read(image);
    for (QChar &c : name) {
        const char16_t b = c.unicode();
        // Characters outside this set, such as '(' (0x28), turn into spaces in the returned text
        // only; the stored bytes stay as they are.
        const bool shown = b == 0x20 || (b >= 0x29 && b <= 0x7B);
        if (!shown)
            c = QLatin1Char(' ');
    }
    return name;
}

void encodeName(MemoryImage &image, int channel, const QString &text)
{
    nameSlot(channel).write(image, text);
}

bool getChannelValid(const MemoryImage &image, int channel)
{
    return channelMapBit(Region::InUseMap, channel).read(image) != 0;
}

// Touches the map bit alone: the channel's record row and name remain, so a caller freeing a
// channel clears those itself.
void setChannelValid(MemoryImage &image, int channel, bool on)
{
    channelMapBit(Region::InUseMap, channel).write(image, on);
}

bool getScanAdd(const MemoryImage &image, int channel)
{
    return channelMapBit(Region::ScanAddMap, channel).read(image) != 0;
}

void setScanAdd(MemoryImage &image, int channel, bool on)
{
    channelMapBit(Region::ScanAddMap, channel).write(image, on);
}

// The order is the no-tone word, the CTCSS tones, all normal DCS codes, then all inverted ones.
// isToneListEntry parses these same formats, so a change to how an entry is written must be made
// there too.
QStringList buildToneList(Language lang)
{
    QStringList list;
    list.reserve(1 + int(CtcssTable.size()) + 2 * int(DcsCodes.size()));
    list << NoToneWord(lang);
    for (const int tenths : CtcssTable)
        list << QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
    for (const char polarity : {'N', 'I'}) {
        for (const int code : DcsCodes)
            list << QLatin1Char('D') + QString::number(code).rightJustified(3, QLatin1Char('0')) +
                        QLatin1Char(polarity);
    }
    return list;
}

// Matches the list's exact spelling, so "d023n" is refused here although encodeTone accepts it.
bool isToneListEntry(const QString &text, Language lang)
{
    if (text == NoToneWord(lang))
        return true;
    auto digit = [&text](qsizetype i) { return text[i].unicode() - u'0'; };
    auto isDigitAt = [&text](qsizetype i) {
        return text[i].unicode() >= u'0' && text[i].unicode() <= u'9';
    };
    // "D023N": D, three digits, N or I.
    if (text.size() == 5 && text[0] == u'D' && (text[4] == u'N' || text[4] == u'I')) {
        if (!isDigitAt(1) || !isDigitAt(2) || !isDigitAt(3))
            return false;
        // The table holds the three digits read as a decimal number, so "D023N" is looked up as
        // 23.
        const int code = digit(1) * 100 + digit(2) * 10 + digit(3);
        return std::find(DcsCodes.begin(), DcsCodes.end(), code) != DcsCodes.end();
    }
    // "88.5": whole tens of Hz without leading zeros, a point, one digit.
    const qsizetype point = text.size() - 2;
    // The range test comes first because a text shorter than two characters gives a negative
    // index. The limit of 4 also keeps `tenths` small, and the leading-zero test refuses "088.5".
    if (point < 1 || point > 4 || text[point] != u'.' || !isDigitAt(point + 1) ||
        (point > 1 && text[0] == u'0'))
        return false;
    int tenths = 0;
    for (qsizetype i = 0; i < point; ++i) {
        if (!isDigitAt(i))
            return false;
        tenths = tenths * 10 + digit(i);
    }
    tenths = tenths * 10 + digit(point + 1);
    return std::find(CtcssTable.begin(), CtcssTable.end(), tenths) != CtcssTable.end();
}

} // namespace zr
