#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QList>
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
    ColDuplex = ColScanAdd, ///< an alias: column 6 of the VFO grids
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

/// Whether a record of `kind` has `column`: memory channels have all 17,
/// the VFOs all but the name (column 6 is their duplex shift), the call
/// channel neither the name nor column 6.
bool hasColumn(RecordKind kind, int column);
/// Whether EncodeChannel stores `column` for `kind`: the Option and
/// AutoResponse columns are shown only.
bool isStoredColumn(RecordKind kind, int column);

/// The short English key of a column in the text form of the image: "rx",
/// "tx", "decode", "encode", "tx_power", "scan_add", "bandwidth", "bcl",
/// "ptt_id", "name", "scrambler_no", "vox", "compander", "option",
/// "scrambler", "opt_signal", "auto_response".
const char *columnKey(int column);
/// The same for the VFOs, whose column 2 is "offset" and column 6 "duplex".
const char *vfoColumnKey(int column);

/// Whether the record's PTT-ID is locked: it has an optional signal, so its
/// PTT-ID shows "Off" and cannot be chosen.
bool isPttIdLocked(const MemoryImage &image, RecordKind kind, int channel);

/// One column's text as DecodeChannel gives it (the PTT-ID lock applied),
/// whether or not a memory channel is in use; "" for a column the kind lacks.
QString decodeChannelField(const MemoryImage &image, RecordKind kind, int channel, int column,
                           Language lang);
/// Stores one column's text as EncodeChannel stores it, changing only the
/// column's own bits (channelFieldBits); a receive frequency is written as
/// it is, never deletes. The Option column stores nothing; the
/// AutoResponse column, which EncodeChannel never stores, stores its bit.
void encodeChannelField(MemoryImage &image, RecordKind kind, int channel, int column,
                        const QString &text, Language lang);
/// The image bits one column of a record is stored in (empty for Option,
/// which is a second view of the VOX and bandwidth bits).
QList<BitSpan> channelFieldBits(RecordKind kind, int channel, int column);

/// Stores entry `index` of a list column's choices (columnChoices(column,
/// vfo, English)): the same bytes as encodeChannelField with that entry's
/// text, without looking the text up again.
void encodeChannelChoice(MemoryImage &image, RecordKind kind, int channel, int column, int index);

/// Stores a number in a frequency column (10 Hz units) or a tone column
/// (a CTCSS tone in tenths of a hertz): the same bytes as encodeChannelField
/// with the number's text.
void encodeChannelNumber(MemoryImage &image, RecordKind kind, int channel, int column,
                         qint64 value);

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

/// Deletes every memory channel whose in-use bit is clear, as the channel
/// grid's save does with its empty rows: a free channel keeps no record,
/// name or scan-list bit, and the reference byte names no free channel.
void deleteFreeChannels(MemoryImage &image);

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

/// Makes memory channel `channel` a new channel: the same bytes as
/// EncodeChannel(image, RecordKind::Memory, channel, newChannelTexts(frequency,
/// lang), lang), in a fraction of the time when many channels are made.
void EncodeNewChannel(MemoryImage &image, int channel, const QString &frequency);
/// The same for a frequency in 10 Hz units (0 frees the channel).
void EncodeNewChannel(MemoryImage &image, int channel, qint64 units);

/// The entries of the option list of `column` (5-9, 11, 13, 15, 16, and 6);
/// `vfo` selects the duplex list for column 6. Empty for other columns.
QStringList optionList(int column, bool vfo, Language lang);

/// Every text a list column can hold, in list order: the option lists of
/// optionList() and the lists of the hidden VOX, Option and AutoResponse
/// columns, which open no editor. Empty for the frequency, tone and name
/// columns.
QStringList columnChoices(int column, bool vfo, Language lang);

} // namespace zr
