#pragma once

#include "app/texts.h"
#include "image/memoryimage.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zr {

/// The 16-byte records that share the channel layout.
enum class RecordKind { Memory, VfoA, VfoB, Call };

/// Grid columns of the channel and VFO windows; a record's decoded texts are
/// indexed the same way. Column 6 is "Scan Add" for memory channels and the
/// duplex shift for the VFOs.
enum Column : int {
    ColChannel = 0,
    ColRxFreq = 1,
    ColTxFreq = 2,
    ColDecode = 3,
    ColEncode = 4,
    ColPower = 5,
    ColScanAdd = 6,
    ColDuplex = 6,
    ColBandwidth = 7,
    ColBcl = 8,
    ColPttId = 9,
    ColName = 10,
    ColScramblerNo = 11,
    ColVox = 12,
    ColCompander = 13,
    ColOption = 14,
    ColScrambler = 15,
    ColOptSignal = 16,
    ColAutoResponse = 17,
    ColumnCount = 18
};

/// The decoded form of one record: one text per column (index 0 unused) in
/// the language it was decoded in, and whether the PTT-ID cell is locked
/// (an optional signal is set).
struct ChannelTexts
{
    std::array<QString, ColumnCount> cells;
    bool pttLocked = false;

    QString &operator[](int column) { return cells[size_t(column)]; }
    const QString &operator[](int column) const { return cells[size_t(column)]; }
    /// True when every text is empty (a free memory channel).
    bool isEmpty() const;
};

/// The codecs' record number of a record: memory channel `channel` (1-128),
/// VFO A 0, VFO B 194, call channel 208. `channel` is ignored for the others.
int recordNumber(RecordKind kind, int channel);
/// Image address of the record's first byte (0x000 + 16 x (channel - 1),
/// 0xC00, 0xC10 or 0xCF0).
int recordAddress(RecordKind kind, int channel);

/// Decodes a record; a memory channel (`channel` 1-128) whose in-use bit is
/// clear gives all-empty texts. `channel` is ignored for the other kinds.
ChannelTexts DecodeChannel(const MemoryImage &image, RecordKind kind, int channel, Language lang);
/// Encodes the texts into a record (and for a memory channel its name slot and
/// map bits); a memory channel with an empty or zero receive text is deleted.
void EncodeChannel(MemoryImage &image, RecordKind kind, int channel, const ChannelTexts &texts,
                   Language lang);
/// Frees memory channel `channel`: record and name all 0xFF, map bits clear,
/// and the channel reference byte 0xFF if it named this channel.
void DeleteChannel(MemoryImage &image, int channel);

/// Bytes 0xE-0xF of memory channel `channel`, the part of the record the
/// editors never interpret (auto-response flag, reserved bits), as hex text
/// such as "7F FF", so that a channel moved to another slot takes them along.
QString recordTail(const MemoryImage &image, int channel);
/// Writes bytes 0xE-0xF of memory channel `channel` from a `recordTail` text;
/// a text that is not two hex bytes changes nothing.
void setRecordTail(MemoryImage &image, int channel, const QString &tail);

/// The texts a new memory channel gets when its receive frequency is typed on
/// an empty row (the normalised frequency in both frequency columns).
ChannelTexts newChannelTexts(const QString &frequency, Language lang);

/// The entries of the option list of `column` (5-9, 11, 13, 15, 16, and 6);
/// `vfo` selects the duplex list for column 6. Empty for other columns.
QStringList optionList(int column, bool vfo, Language lang);

} // namespace zr
