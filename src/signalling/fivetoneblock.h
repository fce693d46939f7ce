#pragma once

#include "image/fields.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

/// The 5-tone block of the image (0xE00-0xE9F): timing, the selected
/// standard with the periods and group/repeat digits of all four standards,
/// the tone frequencies in use, the ID code, four stun codes and ten encode
/// groups. A 5-tone digit is a nibble, shown "0"-"9", "A"-"F".
namespace zr::fivetone {

/// The one-byte settings, in the order the dialog stores them.
enum class Setting {
    Delay1,           ///< units of 10 ms, 0-255
    Delay2,           ///< units of 10 ms
    Delay3,           ///< units of 10 ms
    EndTime,          ///< units of 10 ms
    FirstDigitLength, ///< units of 10 ms
    EncodeGroup,      ///< 0-9, group 1-10
    AlertTranspond,   ///< list entry: 0 Off, 1 alert tone, 2 transpond, 3 transpond with ID
    AutoResetTimer,   ///< 0 Off, 1-255 seconds
    Standard,         ///< standard index 0-3
};
constexpr int SettingCount = 9;

/// The block's byte settings, read through the functions of image/fields.h: `setting(s)` is where
/// one lives and how its byte reads, `unitMs(s)` the milliseconds per unit of a time setting (0 for
/// the others), `settingKey(s)` its key in the text form of the image ("delay_1",
/// "alert_transpond", "standard", ...); `readSetting` gives its decoded value: a unit count, a list
/// index, seconds or the standard index. EncodeGroup, AlertTranspond and Standard read a byte that
/// has no entry as ByteSetting::NoEntry; writing NoEntry keeps that byte. `writeSetting` changes
/// only the setting's own byte.
const ByteSettingTable<Setting, SettingCount> &byteSettings(Setting);
using zr::setting;

/// The entries of a list setting in list order (the decoded value is the
/// index); empty for the times and the auto reset timer.
QStringList settingEntries(Setting s, Language lang);

/// The four standards, by standard index.
enum class Standard { Zvei1, Zvei2, Ccir1, Ccitt };
constexpr int StandardCount = 4;
constexpr int DigitCount = 16;

/// "ZVEI1", "ZVEI2", "CCIR1" or "CCITT".
QString standardName(int standard);
/// The fixed tone of each digit 0-F of `standard`, in 0.1 Hz.
const std::array<int, DigitCount> &standardTones(int standard);

/// Tone period and the group and repeat digits of one standard.
struct Timing
{
    int periodMs;    ///< the stored byte, 0-255 (the editor keeps it to 20-255)
    int groupDigit;  ///< 0-15
    int repeatDigit; ///< 0-15
    bool operator==(const Timing &) const = default;
};
/// The stored timing of `standard` (0-3); every standard keeps its own.
Timing readTiming(const MemoryImage &image, int standard);
void writeTiming(MemoryImage &image, int standard, const Timing &timing);

/// The tone frequencies in use (0.1 Hz, 16-bit little-endian in the image).
/// The tone frequencies the radio uses, digit 0-F (0.1 Hz).
std::array<int, DigitCount> readTones(const MemoryImage &image);
void writeTones(MemoryImage &image, const std::array<int, DigitCount> &tones);
/// Writes the tone of digit `d` alone (0-65535, 0.1 Hz).
void writeTone(MemoryImage &image, int d, int tone);

constexpr int ShortCodeDigits = 5;
constexpr int StunCodeDigits = 10;
constexpr int EncodeGroupCount = 10;

/// The four stun codes.
enum class StunCode { Tx, CancelTx, RxTx, CancelRxTx };
constexpr int StunCodeCount = 4;

/// The short English key of a stun code: "tx_stun", "cancel_tx_stun",
/// "rxtx_stun", "cancel_rxtx_stun".
const char *stunCodeKey(StunCode c);
/// Where a stun code lives: its five code bytes and its length byte.
struct StunCodeField
{
    int codeAddress;
    int lengthAddress;
};
const StunCodeField &stunCodeField(StunCode c);
/// Where the ID code and encode group `g` (0-9) live (three bytes each).
int idCodeAddress();
int encodeGroupAddress(int g);
/// Where the timing of `standard` lives: the period byte, then the byte of
/// the group and repeat digits.
int timingAddress(int standard);
/// Where the tone of digit `d` lives (two bytes, little-endian).
int toneAddress(int d);

/// The radio's own 5-digit ID code.
QString readIdCode(const MemoryImage &image);
void writeIdCode(MemoryImage &image, const QString &digits);
/// Encode group `g` (0-9), shown as group g + 1.
QString readEncodeGroup(const MemoryImage &image, int g);
void writeEncodeGroup(MemoryImage &image, int g, const QString &digits);
/// A stun code with its length byte (3-10 digits, else empty).
QString readStunCode(const MemoryImage &image, StunCode c);
void writeStunCode(MemoryImage &image, StunCode c, const QString &digits);

/// Whether `c` is a 5-tone digit ("a"-"f" count too; callers upper-case).
bool isDigit(QChar c);

/// A 5-digit code: three bytes of six nibbles, the digits first, then "F"
/// filler up to the fifth nibble; the sixth nibble is 0 for a code and F for
/// no code. Reads as the first five nibbles, or "" when the sixth is F, so
/// a shorter code reads back with trailing "F" digits.
QString decodeShortCode(const QByteArray &bytes);
QByteArray encodeShortCode(const QString &digits);

/// A 10-digit code: five bytes of nibbles, "F" after the last digit, and a
/// length byte. A length outside 3-10 reads as an empty code.
QString decodeStunCode(const QByteArray &bytes, int length);
QByteArray encodeStunCode(const QString &digits);
constexpr int StunCodeMinLength = 3;

} // namespace zr::fivetone
