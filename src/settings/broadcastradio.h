#pragma once

#include "image/fields.h"
#include "image/memoryimage.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zr::BroadcastRadio {

// The broadcast FM receiver's block, 0xC90-0xCBF:
//
//   addr    bits  field            rule
//   0xC90   7-0   current channel  0-9, kept as read; above 9 stored back as 0
//   0xC91   0     work mode        0 VFO, 1 channel; kept as read
//   0xC91   2-1   band             index into bands()
//   0xC91   3     -                not touched
//   0xC91   4     step             0 "100K", 1 "50K"
//   0xC91   7-5   -                not touched
//   0xC92-3       -                not touched
//   0xC94-7       VFO frequency    8 BCD digits, 10 Hz units, MSB first; FF FF FF FF = none
//   0xC98+4c      preset channel c (c = 0-9), same encoding
//
// Frequency k of the block (k = 0 the VFO, k = 1-10 the channels 0-9) starts
// at 0xC94 + 4k.

/// The highest channel number kept in 0xC90.
inline constexpr int LastChannel = 9;

inline constexpr BitField CurrentChannel{Region::BroadcastRadio + 0, 0xFF, {0, LastChannel, 0}};
inline constexpr BitField WorkMode{Region::BroadcastRadio + 1, 0x01};
inline constexpr BitField Band{Region::BroadcastRadio + 1, 0x06};
inline constexpr BitField Step{Region::BroadcastRadio + 1, 0x10};
inline constexpr int FrequencyBase = Region::BroadcastRadio + 4;
/// The VFO and the ten preset channels.
inline constexpr int FrequencyCount = 11;

/// A broadcast band: its list text and the limits that entries are held to,
/// in 10 Hz units (87.5 MHz is 8750000).
struct BandInfo
{
    const char *text;
    qint64 lower;
    qint64 upper;
};

/// The four bands in list order.
const std::array<BandInfo, 4> &bands();
/// The band list texts, "87.5~108.0MHz" first.
QStringList bandTexts();
/// The step list texts: "100K", "50K".
QStringList stepTexts();

/// The settings of 0xC90-0xC91 that the dialog shows or keeps.
struct Settings
{
    int channel = 0;  ///< 0-9; a stored value above 9 reads as 0
    int workMode = 0; ///< bit 0 of 0xC91, kept
    int band = 2;     ///< 0-3
    int step = 1;     ///< 0 "100K", 1 "50K"
    bool operator==(const Settings &) const = default;
};

/// The settings as stored, with the read-as rule of the channel applied.
Settings readSettings(const MemoryImage &image);
/// Writes the settings' bits, keeping bit 3 and bits 5-7 of 0xC91 and 0xC92-0xC93.
void writeSettings(MemoryImage &image, const Settings &settings);

/// Frequency k as shown in the grid: MHz with two decimals ("87.50"). When the
/// stored digits are not a number, the VFO (k = 0) shows the lower limit of
/// `band` in its shortest form ("87.5", "76", "65") and a channel shows "".
QString ReadRadioFrequency(const MemoryImage &image, int k, int band);
/// Stores frequency k from a grid text: "" writes FF FF FF FF; otherwise the
/// MHz value as eight BCD digits in 10 Hz units.
void WriteRadioFrequency(MemoryImage &image, int k, const QString &text);

/// The text a committed grid entry becomes in `band`: "" stays ""; above the
/// upper limit it becomes the upper limit, below the lower limit the lower
/// limit, otherwise the value rounded down onto the 50 kHz grid; always with
/// two decimals ("100.05").
QString commitEntry(const QString &text, int band);

/// A typed MHz text as a count of 10 Hz, read the way a number is read from
/// the start of a text (digits, one point, digits; whatever follows is
/// ignored; no digits at all read as 0), rounded half to even.
qint64 parseMhz(const QString &text);

} // namespace zr::BroadcastRadio
