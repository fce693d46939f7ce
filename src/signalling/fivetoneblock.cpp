/*
 * Translates between the 5-tone bytes of the memory image and the numbers and digit strings the
 * program works with. It keeps no state: each read or write goes straight to the image passed in,
 * at addresses derived from the constants below. One-byte settings are described by a table,
 * timings and tones are packed and unpacked by hand, and all codes go through one nibble alphabet.
 * The codes come in two forms: five-digit codes, whose sixth nibble tells an empty code, and stun
 * codes, which have a separate length byte.
 */
#include "signalling/fivetoneblock.h"

#include "base/check.h"
#include "texts/textpairs.h"

namespace zr::fivetone {

namespace {

// 5-tone block, 0xE00-0xE9F. Bytes not drawn are carried unchanged.
//
//         +0     +1     +2     +3     +4      +5       +6      +7     +8     +9 .. +B
//  0xE00  delay1 delay2 delay3 end    first   encode   alert/  auto   stand- ID code
//         (10ms) (10ms) (10ms) (10ms) digit   group    transp  reset  ard    (5-digit)
//
//         +0      +1           +2 +3  +4 +5  +6 +7    +8 .. +F
//  0xE20  period  group|repeat  (s1)   (s2)   (s3)     --
//         of standard s at +2s, the group digit in the high nibble
//
//  0xE40  tone of digit d at +2d, d = 0..15, 0.1 Hz little-endian, to 0xE5F
//
//         +0 .. +4         +8       +9             +A .. +E
//  0xE60  Tx stun code     Tx len   cancel Tx len  cancel Tx stun code
//  0xE70  Rx/Tx stun code  len      cancel len     cancel Rx/Tx stun code
//
//  0xE80  encode group g at +3g, g = 0..9 (5-digit codes), to 0xE9D

constexpr int NoEntry = ByteSetting::NoEntry;

// Each row gives the address, the accepted range with the value an outside byte reads as, the
// milliseconds per unit (0 if it is not a time) and the text key. A delay byte of 20 is 200 ms,
// and encode group byte 12 lies outside 0-9 and reads as NoEntry. With the range 0-255 no byte is
// outside. For the alert setting, a stored 2 is list entry 3.
constexpr ByteSettingTable<Setting, SettingCount> kSettings{{{
    {Setting::Delay1, {0xE00, {0, 255, 0}}, 10, "delay_1"},
    {Setting::Delay2, {0xE01, {0, 255, 0}}, 10, "delay_2"},
    {Setting::Delay3, {0xE02, {0, 255, 0}}, 10, "delay_3"},
    {Setting::EndTime, {0xE03, {0, 255, 0}}, 10, "end_time"},
    {Setting::FirstDigitLength, {0xE04, {0, 255, 0}}, 10, "first_digit_length"},
    {Setting::EncodeGroup, {0xE05, {0, 9, NoEntry}}, 0, "encode_group"},
    // 0xFF Off; a stored v is list entry v + 1.
    {Setting::AlertTranspond, {0xE06, {1, 3, NoEntry, -1, true}}, 0, "alert_transpond"},
    {Setting::AutoResetTimer, {0xE07, {0, 255, 0}}, 0, "auto_reset_timer"},
    {Setting::Standard, {0xE08, {0, 3, NoEntry}}, 0, "standard"},
}}};
// Stops the build if a row is added or moved out of the enum's order.
static_assert(kSettings.isInOrder());

constexpr int kIdCode = 0xE09;
constexpr int kTiming = 0xE20;
constexpr int kTones = 0xE40;
constexpr int kEncodeGroups = 0xE80;
constexpr int kShortCodeBytes = 3;
constexpr int kStunCodeBytes = 5;

// Code address, then length address, indexed by StunCode; kStunKeys must keep the same order. A
// cancel code has its length in the byte just before it (0xE69 for 0xE6A), the others eight bytes
// after their start.
constexpr std::array<StunCodeField, StunCodeCount> kStunCodes{{
    {0xE60, 0xE68},
    {0xE6A, 0xE69},
    {0xE70, 0xE78},
    {0xE7A, 0xE79},
}};

// Tones in 0.1 Hz of the digits 0-F.
constexpr std::array<std::array<int, DigitCount>, StandardCount> kStandardTones{{
    {24000, 10600, 11600, 12700, 14000, 15300, 16700, 18300, 20000, 22000, 28000, 8100, 9700, 8850,
     26000, 6800},
    {24000, 10600, 11600, 12700, 14000, 15300, 16700, 18300, 20000, 22000, 8850, 8100, 7400, 6800,
     9700, 26000},
    {19810, 11240, 11970, 12750, 13580, 14460, 15400, 16400, 17470, 18600, 24000, 9300, 22470, 9910,
     21100, 10550},
    {4000, 6970, 7700, 8520, 9410, 12090, 13360, 14770, 16330, 18000, 19000, 20000, 21000, 22000,
     23000, 0},
}};

// Indexed by standard like kStandardTones, so the two must stay in step: entry 0 here names tone
// row 0.
const char *const kNames[StandardCount] = {"ZVEI1", "ZVEI2", "CCIR1", "CCITT"};
const char *const kStunKeys[StunCodeCount] = {"tx_stun", "cancel_tx_stun", "rxtx_stun",
                                              "cancel_rxtx_stun"};

void checkStandard(int s)
{
    ZR_CHECK(s >= 0 && s < StandardCount, "5-tone standard %d does not exist", s);
}

// A character's position is its nibble value, so "A" at position 10 is stored as 0xA.
constexpr NibbleCode kDigitCode{"0123456789ABCDEF", "5-tone digit"};

// A stored length outside 3-10 reads as an empty code.
constexpr ReadAs kStunCodeLength{StunCodeMinLength, StunCodeDigits, 0};

// Joins addresses, alphabet and length rule in one description, so that reading and writing a stun
// code cannot differ in them.
CountedNibbleCode stunCode(StunCode c)
{
    const StunCodeField &f = kStunCodes[int(c)];
    return {kDigitCode, f.codeAddress, kStunCodeBytes, f.lengthAddress, kStunCodeLength};
}

// Two digits per byte, high nibble first. Fillers come out as "F", which decodeShortCode() needs
// to see.
QString hexDigits(const QByteArray &bytes)
{
    return kDigitCode.decode(bytes, 2 * int(bytes.size()));
}

} // namespace

// List position is the decoded value: encode group 0 is shown as "1". Settings that are plain
// numbers, the times and the auto reset timer, give an empty list.
QStringList settingEntries(Setting s, Language lang)
{
    QStringList entries;
    switch (s) {
    case Setting::EncodeGroup:
        for (int g = 1; g <= EncodeGroupCount; ++g)
            entries << QString::number(g);
        break;
    case Setting::AlertTranspond:
        entries << Tr::FiveToneAlertOff.text(lang) << Tr::FiveToneAlertTone.text(lang)
                << Tr::FiveToneTranspond.text(lang) << Tr::FiveToneTranspondIdCode.text(lang);
        break;
    case Setting::Standard:
        for (int standard = 0; standard < StandardCount; ++standard)
            entries << standardName(standard);
        break;
    default:
        break;
    }
    return entries;
}

const char *stunCodeKey(StunCode c)
{
    return kStunKeys[int(c)];
}

const StunCodeField &stunCodeField(StunCode c)
{
    return kStunCodes[int(c)];
}

int idCodeAddress()
{
    return kIdCode;
}

// Three bytes per group: group 9 starts at 0xE80 + 27 = 0xE9B and ends at 0xE9D.
int encodeGroupAddress(int g)
{
    ZR_CHECK(g >= 0 && g < EncodeGroupCount, "encode group %d does not exist", g);
    return kEncodeGroups + kShortCodeBytes * g;
}

int timingAddress(int standard)
{
    checkStandard(standard);
    return kTiming + 2 * standard;
}

// Address of the tone's low byte; the high byte follows. Digit 15 gives 0xE40 + 30 = 0xE5E.
int toneAddress(int d)
{
    ZR_CHECK(d >= 0 && d < DigitCount, "5-tone digit %d does not exist", d);
    return kTones + 2 * d;
}

QString standardName(int standard)
{
    checkStandard(standard);
    return QString::fromLatin1(kNames[standard]);
}

// Returns a reference into the constant table, valid for the whole run. The values are in the unit
// writeTones() takes, so a row can be passed on directly: 24000 is 2400.0 Hz.
const std::array<int, DigitCount> &standardTones(int standard)
{
    checkStandard(standard);
    return kStandardTones[standard];
}

// The second byte holds two digits: 0xE5 gives group digit 14 and repeat digit 5. Every byte value
// can be split this way, so nothing is checked but the standard.
Timing readTiming(const MemoryImage &image, int standard)
{
    checkStandard(standard);
    const int digits = image.byte(kTiming + 2 * standard + 1);
    return {image.byte(kTiming + 2 * standard), digits >> 4, digits & 0xF};
}

// Both bytes of the standard are replaced together.
void writeTiming(MemoryImage &image, int standard, const Timing &timing)
{
    checkStandard(standard);
    // The period must fit a byte and each digit a nibble. A repeat digit above 15 would run into
    // the group digit's bits, and a period above 255 would lose its high bits.
    ZR_CHECK(timing.periodMs >= 0 && timing.periodMs <= 255 && timing.groupDigit >= 0 &&
                 timing.groupDigit <= 15 && timing.repeatDigit >= 0 && timing.repeatDigit <= 15,
             "5-tone timing out of range");
    image.setByte(kTiming + 2 * standard, quint8(timing.periodMs));
    image.setByte(kTiming + 2 * standard + 1, quint8(timing.groupDigit << 4 | timing.repeatDigit));
}

std::array<int, DigitCount> readTones(const MemoryImage &image)
{
    std::array<int, DigitCount> tones{};
    // Low byte first: 0xC0 0x5D reads as 0x5DC0 = 24000. The shift binds tighter than the "|", so
    // only the high byte is moved.
    for (int d = 0; d < DigitCount; ++d)
        tones[d] = image.byte(kTones + 2 * d) | image.byte(kTones + 2 * d + 1) << 8;
    return tones;
}

// Goes through writeTone() so that each value gets the same range check.
void writeTones(MemoryImage &image, const std::array<int, DigitCount> &tones)
{
    for (int d = 0; d < DigitCount; ++d)
        writeTone(image, d, tones[d]);
}

// The limit is what two bytes hold, 6553.5 Hz; the digit itself is checked in toneAddress().
void writeTone(MemoryImage &image, int d, int tone)
{
    ZR_CHECK(tone >= 0 && tone <= 0xFFFF, "tone %d out of range", tone);
    image.setByte(toneAddress(d), quint8(tone & 0xFF));
    image.setByte(toneAddress(d) + 1, quint8(tone >> 8));
}

// Empty if the stored code is marked as empty, see decodeShortCode().
QString readIdCode(const MemoryImage &image)
{
    return decodeShortCode(image.read(kIdCode, kShortCodeBytes));
}

void writeIdCode(MemoryImage &image, const QString &digits)
{
    image.write(kIdCode, encodeShortCode(digits));
}

QString readEncodeGroup(const MemoryImage &image, int g)
{
    ZR_CHECK(g >= 0 && g < EncodeGroupCount, "encode group %d does not exist", g);
    return decodeShortCode(image.read(kEncodeGroups + kShortCodeBytes * g, kShortCodeBytes));
}

// Only the three bytes of group g change: group 3 is 0xE89-0xE8B.
void writeEncodeGroup(MemoryImage &image, int g, const QString &digits)
{
    ZR_CHECK(g >= 0 && g < EncodeGroupCount, "encode group %d does not exist", g);
    image.write(kEncodeGroups + kShortCodeBytes * g, encodeShortCode(digits));
}

QString readStunCode(const MemoryImage &image, StunCode c)
{
    return stunCode(c).read(image);
}

void writeStunCode(MemoryImage &image, StunCode c, const QString &digits)
{
    stunCode(c).write(image, digits);
}

// Lower-case "a"-"f" count as digits too, but this only tests the character and does not convert
// it.
bool isDigit(QChar c)
{
    return kDigitCode.has(c.toUpper());
}

// Three bytes hold six nibbles for five digits, and the spare one is the marker: F means no code.
// So 0x12 0x34 0x50 gives "12345", while 0xFF 0xFF 0xFF gives an empty string. Fewer than three
// bytes also read as empty, which keeps hex[5] within the string.
QString decodeShortCode(const QByteArray &bytes)
{
    const QString hex = hexDigits(bytes.left(kShortCodeBytes));
    if (hex.size() < 2 * kShortCodeBytes || hex[5] == u'F')
        return {};
    return hex.left(ShortCodeDigits);
}

QByteArray encodeShortCode(const QString &digits)
{
    ZR_CHECK(digits.size() <= ShortCodeDigits, "a 5-digit code of %d digits", int(digits.size()));
    QByteArray bytes = kDigitCode.encode(digits, kShortCodeBytes);
    // Clears the spare sixth nibble so that a code with digits does not read back as empty:
    // "12345" ends in 0x50. An empty code skips this step and keeps its filler there.
    if (!digits.isEmpty())
        bytes[2] = char(quint8(bytes[2]) & 0xF0);
    return bytes;
}

// The length goes through the stored-length rule first: 10 gives all ten digits, while 2 or 11
// becomes 0 and gives an empty string. Bytes after the fifth are ignored.
QString decodeStunCode(const QByteArray &bytes, int length)
{
    return kDigitCode.decode(bytes.left(kStunCodeBytes), kStunCodeLength.decode(length));
}

// Gives the code bytes only. The number of digits is not in them, so it has to be kept for
// decodeStunCode().
QByteArray encodeStunCode(const QString &digits)
{
    return kDigitCode.encode(digits, kStunCodeBytes);
}

// The argument's value is not used; its type alone selects this table among the overloads for
// other blocks' settings.
const ByteSettingTable<Setting, SettingCount> &byteSettings(Setting)
{
    return kSettings;
}

} // namespace zr::fivetone
