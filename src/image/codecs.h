#pragma once

#include "image/fields.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QString>
#include <QStringList>

namespace zr {

/// Which half of a frequency record: Rx is bytes 0-3 (frequency) and 8-9
/// (tone), Tx is bytes 4-7 and 10-11.
enum class Side { Rx, Tx };

/// Record numbers of the frequency and tone codecs: memory channel n = 1-128
/// (row n-1), VFO A = 0 (row 0xC0), VFO B = 194 (row 0xC1), call channel =
/// 208 (row 0xCF).
constexpr int VfoARecord = 0;
constexpr int VfoBRecord = 194;
constexpr int CallRecord = 208;

/// Image row of record `n`: 0 maps to 0xC0, any other n to n-1.
int recordRow(int n);

/// Where the frequency and tone codecs find their fields inside a record row.
///
///   byte  0  1  2  3 | 4  5  6  7 | 8  9 | A  B | C ... F
///         Rx freq    | Tx freq    | Rx   | Tx   | owned by the channel
///         8 BCD digits, 10 Hz     | tone | tone | record
namespace RecordField {
constexpr int RxFrequency = 0x0;
constexpr int TxFrequency = 0x4;
constexpr int FrequencySize = 4;
constexpr int RxTone = 0x8;
constexpr int TxTone = 0xA;
constexpr int ToneSize = 2;
} // namespace RecordField

/// Size of a channel name slot at Region::ChannelNames.
constexpr int NameSlotSize = 8;

/// Normalises a typed or decoded frequency (MHz) into the bands and onto the
/// 5 kHz or 6.25 kHz raster, formatted with five decimals.
QString normalizeFrequency(const BandLimits &limits, const QString &text);
/// The same for a frequency already in 10 Hz units: the 10 Hz units of the
/// normalised frequency, without going through its text.
qint64 normalizeFrequencyUnits(const BandLimits &limits, qint64 units);
/// Normalises a repeater offset of a VFO: limited by the width of `band`,
/// rounded on the raster that the VFO's receive text gives.
QString normalizeOffset(const BandLimits &limits, const QString &text, int band,
                        const QString &rxText);

/// The bands as messages name them: "134-176 / 400-480 MHz".
QString bandLimitsText(const BandLimits &limits);

/// The value of a frequency text in 10 Hz units, read the way the normaliser
/// reads it and rounded half away from zero; an unreadable text gives 0.
qint64 frequencyUnits(const QString &text);
/// True when a frequency text reads as exactly zero (empty and unreadable
/// texts included): such a receive frequency frees a memory channel.
bool isZeroFrequency(const QString &text);

/// The side's frequency of record `n` as normalised text, or "" for FF FF FF FF.
QString decodeFrequency(const MemoryImage &image, int n, Side side);
/// Writes the side's 4 BCD bytes of record `n` from `text` ("" writes FF FF FF FF).
void encodeFrequency(MemoryImage &image, int n, Side side, const QString &text);
/// Writes the side's 4 BCD bytes of record `n` from a frequency in 10 Hz
/// units (what encodeFrequency writes for the text of those units).
void encodeFrequencyUnits(MemoryImage &image, int n, Side side, qint64 units);

/// The side's tone of record `n`: "88.5", "D023N", "D754I" or the no-tone word.
QString decodeTone(const MemoryImage &image, int n, Side side, Language lang);
/// Writes the side's tone of record `n`; "" or the no-tone word writes FF FF.
void encodeTone(MemoryImage &image, int n, Side side, const QString &text, Language lang);
/// Writes the side's CTCSS tone of record `n` from tenths of a hertz (885 for
/// 88.5 Hz, what encodeTone writes for "88.5").
void encodeCtcss(MemoryImage &image, int n, Side side, int tenths);

/// The no-tone word: "None" or "无".
QString NoToneWord(Language lang);

/// The first byte of the name slot of memory channel `channel` (1-128).
int nameSlotAddress(int channel);
/// The bit of memory channel `channel` (1-128) in the in-use map or the
/// scan-add map (`map` is Region::InUseMap or Region::ScanAddMap).
BitField channelMapBit(int map, int channel);

/// The name of memory channel `channel` (1-128); 0xFF bytes add nothing.
QString decodeName(const MemoryImage &image, int channel);
/// Writes the 8 name bytes of `channel`: the characters, then 0xFF.
void encodeName(MemoryImage &image, int channel, const QString &text);

/// Whether memory channel `channel` (1-128) is programmed (in-use bitmap).
bool getChannelValid(const MemoryImage &image, int channel);
/// Sets or clears the channel's in-use bit; no other bit changes.
void setChannelValid(MemoryImage &image, int channel, bool on);
/// Whether memory channel `channel` (1-128) is in the scan list.
bool getScanAdd(const MemoryImage &image, int channel);
/// Sets or clears the channel's scan-add bit; no other bit changes.
void setScanAdd(MemoryImage &image, int channel, bool on);

/// The 261 tone choices: the no-tone word of `lang`, 50 CTCSS tones, 105 DCS
/// codes normal ("D023N"), the same 105 inverted ("D023I").
QStringList buildToneList(Language lang);
/// True when `text` is one of the entries of buildToneList(lang), found
/// without building the list.
bool isToneListEntry(const QString &text, Language lang);

} // namespace zr
