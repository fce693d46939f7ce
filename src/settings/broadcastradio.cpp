/*
 * Converts the broadcast receiver's settings and eleven stored frequencies between the memory
 * image and the texts of the dialog. Frequencies pass through a count of 10 Hz units: parseMhz
 * makes it from text, twoDecimals turns it back, and the image holds it as BCD digits. Band limits
 * and the 50 kHz grid are applied in commitEntry alone, so WriteRadioFrequency also stores a text
 * that lies outside the band.
 */
#include "settings/broadcastradio.h"

#include "base/check.h"

#include <algorithm>

namespace zr::BroadcastRadio {

namespace {

constexpr qint64 MaxDigits = 99999999; // eight BCD digits
constexpr qint64 Grid = 5000;          // 50 kHz in 10 Hz units
constexpr qint64 PerMhz = 100000;

// The position is the value stored in Band, so a new order would change what existing images mean.
const std::array<BandInfo, 4> kBands = {{
    {"87.5~108.0MHz", 8750000, 10800000},
    {"76.0~91.0MHz", 7600000, 9100000},
    {"76.0~108.0MHz", 7600000, 10800000},
    {"65.0~76.0MHz", 6500000, 7600000},
}};

int frequencyAddress(int k)
{
    // k = 10 gives 0xCBC, whose four bytes end the block at 0xCBF; a larger k would reach past it.
    ZR_CHECK(k >= 0 && k < FrequencyCount, "broadcast radio: no preset %d", k);
    return FrequencyBase + 4 * k;
}

const BandInfo &bandInfo(int band)
{
    return kBands[size_t(std::clamp(band, 0, int(kBands.size()) - 1))];
}

// MHz with two decimals, rounded half up from a count of 10 Hz.
QString twoDecimals(qint64 n)
{
    const qint64 hundredths = (n + 500) / 1000;
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// MHz without trailing zeros: 8750000 is "87.5", 7600000 is "76".
QString shortest(qint64 n)
{
    QString text = QStringLiteral("%1.%2").arg(n / PerMhz).arg(n % PerMhz, 5, 10, QLatin1Char('0'));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

const std::array<BandInfo, 4> &bands()
{
    return kBands;
}

QStringList bandTexts()
{
    QStringList list;
    for (const BandInfo &b : kBands)
        list << QString::fromLatin1(b.text);
    return list;
}

QStringList stepTexts()
{
    return {QStringLiteral("100K"), QStringLiteral("50K")};
}

Settings readSettings(const MemoryImage &image)
{
    Settings s;
    s.channel = CurrentChannel.read(image);
    s.workMode = WorkMode.read(image);
    s.band = Band.read(image);
    s.step = Step.read(image);
    return s;
}

void writeSettings(MemoryImage &image, const Settings &s)
{
    // An out-of-range channel becomes 0, while band and step go to the nearest valid value.
    CurrentChannel.write(image, s.channel >= 0 && s.channel <= LastChannel ? s.channel : 0);
    WorkMode.write(image, s.workMode);
    Band.write(image, std::clamp(s.band, 0, 3));
    Step.write(image, std::clamp(s.step, 0, 1));
}

qint64 parseMhz(const QString &text)
{
    qint64 whole = 0;
    int i = 0;
    const int size = int(text.size());
    while (i < size && text[i] == QLatin1Char(' '))
        ++i;
    // The cap at each digit keeps a long run of digits from overflowing, here and in the
    // multiplication by PerMhz.
    for (; i < size && text[i].isDigit(); ++i)
        whole = std::min<qint64>(whole * 10 + text[i].digitValue(), 10 * MaxDigits);
    qint64 fraction = 0; // five decimals, in 10 Hz
    int rest = 0;        // what follows the fifth decimal: 0 none, 1 below half, 2 half, 3 above
    if (i < size && text[i] == QLatin1Char('.')) {
        ++i;
        int decimals = 0;
        for (; i < size && text[i].isDigit(); ++i, ++decimals) {
            const int d = text[i].digitValue();
            if (decimals < 5)
                fraction = fraction * 10 + d;
            else if (decimals == 5)
                rest = d > 5 ? 3 : d == 5 ? 2 : d > 0 ? 1 : 0;
            else if (rest == 2 && d > 0)
                rest = 3;
            else if (rest == 0 && d > 0)
                rest = 1;
        }
        for (; decimals < 5; ++decimals)
            fraction *= 10;
    }
    qint64 n = whole * PerMhz + fraction;
    // An exact half goes to the even neighbour: 87.500015 becomes 8750002, but 87.500005 stays
    // 8750000.
    if (rest == 3 || (rest == 2 && (n & 1)))
        ++n;
    return n;
}

QString commitEntry(const QString &text, int band)
{
    if (text.isEmpty())
        return QString();
    const BandInfo &b = bandInfo(band);
    qint64 n = parseMhz(text);
    // The limits lie on the grid themselves, so rounding down cannot pass the lower one: 87.53
    // becomes 87.50.
    if (n > b.upper)
        n = b.upper;
    else if (n >= b.lower)
        n -= n % Grid;
    else
        n = b.lower;
    return twoDecimals(n);
}

QString ReadRadioFrequency(const MemoryImage &image, int k, int band)
{
    const int at = frequencyAddress(k);
    qint64 n = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 b = image.byte(at + i);
        // One nibble above 9 rejects the whole frequency, so an entry filled with FF ends at its
        // first byte.
        if ((b >> 4) > 9 || (b & 0xF) > 9)
            return k == 0 ? shortest(bandInfo(band).lower) : QString();
        n = n * 100 + (b >> 4) * 10 + (b & 0xF);
    }
    return twoDecimals(n);
}

void WriteRadioFrequency(MemoryImage &image, int k, const QString &text)
{
    const int at = frequencyAddress(k);
    if (text.isEmpty()) {
        image.fill(at, 4, 0xFF);
        return;
    }
    // Without the cap, a ninth digit would be dropped from the front by the loop below.
    qint64 n = std::min(parseMhz(text), MaxDigits);
    // The last byte takes the lowest two digits: 87.5 is 8750000, stored as 08 75 00 00.
    for (int i = 3; i >= 0; --i) {
        const int pair = int(n % 100);
        image.setByte(at + i, quint8((pair / 10) << 4 | (pair % 10)));
        n /= 100;
    }
}

} // namespace zr::BroadcastRadio
