#include "signalling/dtmfblock.h"

#include "base/check.h"
#include "texts/textpairs.h"

#include <array>

namespace zr::dtmf {

namespace {

// DTMF block, 0xD00-0xDEF. Bytes not drawn (and 0xD06) are carried unchanged.
//
//         +0      +1      +2      +3      +4      +5      +6   +7
//  0xD00  digit   inter-  first   first   QT      D key   --   autodial
//         time    digit   digit   delay   delay                group
//         (10ms)  (10ms)  (10ms)  (50ms)  (50ms)
//
//         +0      +1      +2      +3      +4      +5 .. +9        +D
//  0xD30  signal- inter-  group   auto    alert/  ID code         ID length
//         ling    mediate code    reset   transp  (5 bytes)
//
//         +0 .. +4          +8        +9             +A .. +E
//  0xD40  Tx stun code      Tx len    cancel Tx len  cancel Tx stun code
//  0xD50  Rx/Tx stun code   len       cancel len     cancel Rx/Tx stun code
//  0xD60  autodial 1 code   len  (row k = 0xD60 + 0x10*k, k = 0..8, to 0xDE8)
//
// A code keeps one key per nibble, first key in the high nibble of the first
// byte: 0-9, A-D, "*" = E, "#" = F, filler F.

constexpr ByteSettingTable<Setting, SettingCount> kSettings{{{
    {Setting::DigitTime, {0xD00, {5, 20, 5}}, 10, "digit_time"},
    {Setting::InterDigitTime, {0xD01, {5, 20, 5}}, 10, "inter_digit_time"},
    {Setting::FirstDigitTime, {0xD02, {5, 20, 5}}, 10, "first_digit_time"},
    {Setting::FirstDigitDelay, {0xD03, {2, 20, 2}}, 50, "first_digit_delay"},
    {Setting::QtDelay, {0xD04, {2, 20, 2}}, 50, "qt_delay"},
    {Setting::DKey, {0xD05, {0, 16, 0}}, 0, "d_key"},
    {Setting::AutodialGroup, {0xD07, {0, 8, 0}}, 0, "autodial_group"},
    {Setting::Signalling, {0xD30, {0, 1, 0}}, 0, "signalling"},
    {Setting::IntermediateCode, {0xD31, {0, 15, 15}}, 0, "intermediate_code"},
    // 0xFF Off; 0x0A-0x0F are the letters A-F, list index = value - 9.
    {Setting::GroupCode, {0xD32, {1, 6, 0, 9, true}}, 0, "group_code"},
    {Setting::AutoResetTimer, {0xD33, {1, 15, 0, 0, true}}, 0, "auto_reset_timer"},
    {Setting::AlertTranspond, {0xD34, {1, 3, 0, 0, true}}, 0, "alert_transpond"},
}}};
static_assert(kSettings.isInOrder());

constexpr std::array<KeyCodeField, CodeCount> kCodes{{
    {0xD35, 0xD3D, 3, 8, CodeKeysMax}, // ID code
    {0xD40, 0xD48, 3, 8, CodeKeysMax}, // Tx stun
    {0xD4A, 0xD49, 3, 8, CodeKeysMax}, // cancel Tx stun
    {0xD50, 0xD58, 3, 8, CodeKeysMax}, // Rx/Tx stun
    {0xD5A, 0xD59, 3, 8, CodeKeysMax}, // cancel Rx/Tx stun
}};

const char *const kCodeKeys[CodeCount] = {"id_code", "tx_stun", "cancel_tx_stun", "rxtx_stun",
                                          "cancel_rxtx_stun"};

constexpr int kAutodialCode = 0xD60;
constexpr int kAutodialLength = 0xD68;
constexpr int kAutodialStride = 0x10;
constexpr int kAutodialStoredMax = 16;

constexpr int kCodeBytes = 5;

constexpr NibbleCode kKeyCode{"0123456789ABCD*#", "DTMF key"};

QChar keyOf(int nibble)
{
    return QChar::fromLatin1(kKeyCode.digits[nibble & 0xF]);
}

} // namespace

QStringList settingEntries(Setting s, Language lang)
{
    QStringList entries;
    switch (s) {
    case Setting::DKey:
        entries << Tr::DtmfDCode.text(lang);
        for (int n = 1; n <= 16; ++n)
            entries << QString::number(n) + Tr::DtmfSecondsSuffix.text(lang);
        break;
    case Setting::Signalling:
        entries << Tr::DtmfCodeSquelch.text(lang) << Tr::DtmfSelectiveCall.text(lang);
        break;
    case Setting::IntermediateCode:
        for (int n = 0; n < 16; ++n)
            entries << QString(keyOf(n));
        break;
    case Setting::GroupCode:
        entries << Tr::Off.text(lang);
        for (char letter = 'A'; letter <= 'F'; ++letter)
            entries << QString(QChar::fromLatin1(letter));
        break;
    case Setting::AutoResetTimer:
        entries << Tr::Off.text(lang);
        for (int n = 1; n <= 15; ++n)
            entries << QString::number(n);
        break;
    case Setting::AlertTranspond:
        entries << Tr::Off.text(lang) << Tr::DtmfCallAlert.text(lang)
                << Tr::DtmfTranspondAlert.text(lang) << Tr::DtmfTranspondIdCode.text(lang);
        break;
    case Setting::AutodialGroup:
        for (int n = 1; n <= 9; ++n)
            entries << QString::number(n);
        break;
    default:
        break;
    }
    return entries;
}

const KeyCodeField &codeField(Code c)
{
    return kCodes[int(c)];
}

const char *codeKey(Code c)
{
    return kCodeKeys[int(c)];
}

KeyCodeField autodialField(int k)
{
    ZR_CHECK(k >= 0 && k < AutodialCount, "autodial entry %d does not exist", k);
    return {kAutodialCode + kAutodialStride * k, kAutodialLength + kAutodialStride * k, 0,
            kAutodialStoredMax, AutodialKeysMax};
}

QString readKeys(const MemoryImage &image, const KeyCodeField &field)
{
    const CountedNibbleCode keys{kKeyCode,
                                 field.codeAddress,
                                 kCodeBytes,
                                 field.lengthAddress,
                                 {field.minLength, field.maxLength, 0}};
    return keys.read(image);
}

void writeKeys(MemoryImage &image, const KeyCodeField &field, const QString &keys)
{
    ZR_CHECK(keys.size() <= field.maxKeys, "%d keys do not fit the code at 0x%03X",
             int(keys.size()), field.codeAddress);
    image.write(field.codeAddress, encodeKeys(keys));
    image.setByte(field.lengthAddress, quint8(keys.size()));
}

bool isKey(QChar c)
{
    return kKeyCode.has(c.toUpper());
}

QString decodeKeys(const QByteArray &code, int length)
{
    return kKeyCode.decode(code.left(kCodeBytes), length);
}

QByteArray encodeKeys(const QString &keys)
{
    QByteArray code = kKeyCode.encode(keys, kCodeBytes);
    // Up to eight keys the ninth nibble is 0: the fifth byte reads 0x0F.
    if (keys.size() <= 8)
        code[4] = char(quint8(code[4]) & 0x0F);
    return code;
}

const ByteSettingTable<Setting, SettingCount> &byteSettings(Setting)
{
    return kSettings;
}

} // namespace zr::dtmf
