/*
 * Translates the 16-byte channel records of a memory image to one text per grid column and back,
 * and also stores list entries and numbers without going through text. A column goes one of three
 * ways: frequencies, tones and names to the shared codecs, a memory channel's scan-add flag to a
 * bitmap outside the record, and the other options to a table of bit fields. Decoding, encoding,
 * option lists and the report of which bits a column owns draw on that same table, so they agree
 * on bits and order. Column 6 means scan-add or duplex depending on the record kind, so the kind
 * is tested before the table is consulted.
 */
#include "channels/channelrecord.h"

#include "base/check.h"
#include "image/codecs.h"
#include "image/fields.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <array>

namespace zr {

namespace {

// The 16-byte record shared by the memory channels, VFO A, VFO B and the call
// channel. Bytes 0x0-0xB go through the frequency and tone codecs
// (RecordField); the option bits of 0xC-0xE are the table below.
//
//   0x0-0x3  receive frequency, 8 BCD digits of 10 Hz; FF FF FF FF none
//   0x4-0x7  transmit frequency; VFO A and B: the repeater offset
//   0x8-0x9  decode tone            0xA-0xB  encode tone
//
//         bit 7   6  |    5     |   4   |    3     |  2  | 1   0
//   0xC     duplex   | compander| power | bandwidth| VOX | busy lockout
//   0xD   7   6   5  |    4     |   3   2          | 1   0
//         scrambler  | scrambler| optional signal  | PTT-ID
//         number - 1 |  on/off  |                  |
//   0xE   bit 7 auto-response (shown, never written); bits 0-6 reserved
//   0xF   reserved
//
// Duplex is the VFOs' shift direction; memory channels always store 0 and the
// call channel keeps whatever is there. The "Option" column is a second,
// display-only view of bits 2-3 of 0xC.

// Byte offsets and masks of the bit fields, used only by the table below.
constexpr int OptionByte = 0xC;
constexpr int SignalByte = 0xD;
constexpr int FlagByte = 0xE;
constexpr int TailSize = 2; // 0xE-0xF

// Kept out of the choice table because its texts are plain numbers and its eight values exceed the
// four options a table row can hold.
constexpr BitField ScramblerNo{SignalByte, 0xE0}; // the number - 1
constexpr int ScramblerCount = 8;

// Ties a grid column to its bits and to the texts of its values. The position of a text in
// `options` is the index that BitField reads and writes, while `fallback` is the value as stored
// in the bits. The two differ for bandwidth: its fallback 1 is the stored value of Wide, which is
// option 0.
struct ChoiceField
{
    int column;
    BitField bits;                           // its address is the byte's offset in the record
    std::array<const TextPair *, 4> options; // in list order; nullptr ends a shorter list
    int fallback;                            // stored for a text that matches no option
};

// `codes` are the stored values of the options in list order; a stored
// value no option has is shown as the first option.
constexpr BitField choiceBits(int offset, quint8 mask, std::span<const int> codes)
{
    return {offset, mask, {.substitute = 0, .codes = codes}};
}
// Identity mapping: the stored value equals the option's list index. The spans made from it only
// refer to the array, so it has to stay at namespace scope.
constexpr int kInOrder[] = {0, 1, 2, 3};
// `count` may be at most 4, the size of the array. It also decides which stored values are known:
// with inOrder(3), duplex bits holding 3 match no code and read as option 0, "Off".
constexpr std::span<const int> inOrder(int count)
{
    return std::span<const int>(kInOrder).first(size_t(count));
}
// Wide comes first in the list but is stored as 1, and Narrow comes second and is stored as 0.
constexpr int kWideNarrow[] = {1, 0};

// clang-format off
const ChoiceField kChoiceFields[] = {
//   column                      byte        mask  stored values   options in list order                             fallback
    {ColPower,        choiceBits(OptionByte, 0x10, inOrder(2)), {&Tr::Low, &Tr::High},                              1},
    {ColDuplex,       choiceBits(OptionByte, 0xC0, inOrder(3)), {&Tr::Off, &Tr::Plus, &Tr::Minus},                  2},
    {ColBandwidth,    choiceBits(OptionByte, 0x08, kWideNarrow), {&Tr::Wide, &Tr::Narrow},                           1},
    {ColBcl,          choiceBits(OptionByte, 0x03, inOrder(3)), {&Tr::Off, &Tr::Carrier, &Tr::QtDqt},               0},
    {ColPttId,        choiceBits(SignalByte, 0x03, inOrder(4)), {&Tr::Off, &Tr::Bot, &Tr::Eot, &Tr::Both},          0},
    {ColVox,          choiceBits(OptionByte, 0x04, inOrder(2)), {&Tr::Off, &Tr::On},                                0},
    {ColCompander,    choiceBits(OptionByte, 0x20, inOrder(2)), {&Tr::Off, &Tr::On},                                0},
    {ColOption,       choiceBits(OptionByte, 0x0C, inOrder(3)), {&Tr::Off, &Tr::Compand, &Tr::Scramble},            0},
    {ColScrambler,    choiceBits(SignalByte, 0x10, inOrder(2)), {&Tr::Off, &Tr::On},                                0},
    {ColOptSignal,    choiceBits(SignalByte, 0x0C, inOrder(4)), {&Tr::None, &Tr::Dtmf, &Tr::FiveTone, &Tr::Msk},    0},
    {ColAutoResponse, choiceBits(FlagByte,   0x80, inOrder(2)), {&Tr::Off, &Tr::On},                                0},
};
// clang-format on

// The scan-add column of a memory channel lives in the scan-add bitmap.
const TextPair *const kScanAddOptions[] = {&Tr::No, &Tr::Yes};

// Upper bound of the channel check and of the sweep over free channels.
constexpr int LastChannel = 128;

// Channels count from 1, so 0 and 129 both fail here, before an address outside the channel
// records can be computed from them.
void checkChannel(int channel)
{
    ZR_CHECK(channel >= 1 && channel <= LastChannel, "channel record: channel %d is out of range",
             channel);
}

// Finds the table row of a column and faults for columns without one, such as the frequencies,
// tones, name and scrambler number. Column 6 gives the duplex row, since scan-add shares its
// number, so callers handling a memory channel must deal with scan-add first.
const ChoiceField &choiceField(int column)
{
    // Built once, on the first call. The pointers stay valid because the table they point into has
    // static storage.
    static const std::array<const ChoiceField *, ColumnCount> byColumn = [] {
        std::array<const ChoiceField *, ColumnCount> fields{};
        for (const ChoiceField &f : kChoiceFields)
            if (!fields[size_t(f.column)])
                fields[size_t(f.column)] = &f;
        return fields;
    }();
    if (column >= 0 && column < ColumnCount && byColumn[size_t(column)])
        return *byColumn[size_t(column)];
    ZR_FAULT("channel record: column %d has no bit field", column);
}

// A field of the table in the record starting at `base`.
BitField inRecord(const BitField &f, int base)
{
    // The table holds offsets, so a row cannot be used on an image until the base is added: power,
    // offset 0xC, in the call channel at 0xCF0 becomes address 0xCFC.
    return {base + f.address, f.mask, f.rule};
}

// read() turns the stored bits into a list index: a bandwidth bit of 1 gives index 0, "Wide". A
// missing option gives an empty text.
QString decodeChoice(const ChoiceField &f, int base, const MemoryImage &image, Language lang)
{
    const TextPair *option = f.options[size_t(inRecord(f.bits, base).read(image))];
    return option ? option->text(lang) : QString();
}

// Looks for the text among the options in `lang` and writes the index of the first match; a text
// in another language may therefore end in the fallback.
void encodeChoice(const ChoiceField &f, int base, MemoryImage &image, const QString &text,
                  Language lang)
{
    const BitField bits = inRecord(f.bits, base);
    for (size_t i = 0; i < f.options.size(); ++i) {
        if (f.options[i] && f.options[i]->is(text, lang)) {
            bits.write(image, int(i));
            return;
        }
    }
    // store() takes the value as it sits in the bits, unlike write(), which takes a list index. An
    // unmatched bandwidth text thus stores 1, Wide, and an unmatched duplex text stores 2, Minus.
    bits.store(image, f.fallback);
}

// "1" ... "8" give 0 ... 7; any other text stores scrambler number 1.
int scramblerNoValue(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number >= 1 && number <= ScramblerCount ? number - 1 : 0;
}

} // namespace

// Looks at the texts only; `pttLocked` plays no part.
bool ChannelTexts::isEmpty() const
{
    for (const QString &cell : cells) {
        if (!cell.isEmpty())
            return false;
    }
    return true;
}

int recordNumber(RecordKind kind, int channel)
{
    switch (kind) {
    case RecordKind::Memory:
        checkChannel(channel);
        return channel;
    case RecordKind::VfoA:
        return VfoARecord;
    case RecordKind::VfoB:
        return VfoBRecord;
    case RecordKind::Call:
        return CallRecord;
    }
    // Reached only by a value that is none of the enumerators; it gives the function a defined
    // result.
    return VfoARecord;
}

int recordAddress(RecordKind kind, int channel)
{
    return recordRow(recordNumber(kind, channel)) * Region::RowSize;
}

QString decodeChannelField(const MemoryImage &image, RecordKind kind, int channel, int column,
                           Language lang)
{
    // Has to come first: the call channel has no column 6, yet the table would find the duplex
    // bits for it.
    if (!hasColumn(kind, column))
        return QString();
    const int n = recordNumber(kind, channel);
    const int base = recordAddress(kind, channel);
    switch (column) {
    case ColRxFreq:
        return decodeFrequency(image, n, Side::Rx);
    case ColTxFreq:
        return decodeFrequency(image, n, Side::Tx);
    case ColDecode:
        return decodeTone(image, n, Side::Rx, lang);
    case ColEncode:
        return decodeTone(image, n, Side::Tx, lang);
    case ColScramblerNo:
        // With 0xA0 in the masked bits the stored value is 5, shown as "6".
        return QString::number(inRecord(ScramblerNo, base).stored(image) + 1);
    case ColName:
        return decodeName(image, channel);
    default:
        break;
    }
    // Must precede the table lookup, which would show the duplex bits for this column number.
    if (column == ColScanAdd && kind == RecordKind::Memory)
        return kScanAddOptions[getScanAdd(image, channel) ? 1 : 0]->text(lang);
    // A channel that sends an optional signal sends no PTT-ID: the cell shows
    // "Off" and is locked, so the next encode stores PTT-ID 0.
    if (column == ColPttId && isPttIdLocked(image, kind, channel))
        return Tr::Off.text(lang);
    return decodeChoice(choiceField(column), base, image, lang);
}

// Tests the stored signal bits, not the PTT-ID bits, so a record with 0x08 in byte 0xD (signal
// value 2, FiveTone) is locked whatever PTT-ID it still holds.
bool isPttIdLocked(const MemoryImage &image, RecordKind kind, int channel)
{
    return inRecord(choiceField(ColOptSignal).bits, recordAddress(kind, channel)).stored(image) !=
           0;
}

// Only memory channels have an in-use bit; the VFOs and the call channel are decoded
// unconditionally. Columns the kind lacks come back as empty texts.
ChannelTexts DecodeChannel(const MemoryImage &image, RecordKind kind, int channel, Language lang)
{
    ChannelTexts t;
    if (kind == RecordKind::Memory && !getChannelValid(image, channel))
        return t;
    for (int column = ColRxFreq; column < ColumnCount; ++column)
        t[column] = decodeChannelField(image, kind, channel, column, lang);
    t.pttLocked = isPttIdLocked(image, kind, channel);
    return t;
}

// Takes the same route through the columns as decodeChannelField, so a change to the special cases
// of one belongs in the other too.
void encodeChannelField(MemoryImage &image, RecordKind kind, int channel, int column,
                        const QString &text, Language lang)
{
    if (!hasColumn(kind, column))
        return;
    const int n = recordNumber(kind, channel);
    const int base = recordAddress(kind, channel);
    switch (column) {
    case ColRxFreq:
        encodeFrequency(image, n, Side::Rx, text);
        return;
    case ColTxFreq:
        encodeFrequency(image, n, Side::Tx, text);
        return;
    case ColDecode:
        encodeTone(image, n, Side::Rx, text, lang);
        return;
    case ColEncode:
        encodeTone(image, n, Side::Tx, text, lang);
        return;
    case ColScramblerNo:
        inRecord(ScramblerNo, base).store(image, scramblerNoValue(text));
        return;
    case ColName:
        encodeName(image, channel, text);
        return;
    case ColOption: // a second view of the VOX and bandwidth bits, never stored
        return;
    default:
        break;
    }
    if (column == ColScanAdd && kind == RecordKind::Memory) {
        // Only "Yes" in `lang` sets the bit; any other text, an empty one included, clears it.
        setScanAdd(image, channel, Tr::Yes.is(text, lang));
        return;
    }
    encodeChoice(choiceField(column), base, image, text, lang);
}

// `index` must be a valid position in the column's list, as it is passed on without a check here.
void encodeChannelChoice(MemoryImage &image, RecordKind kind, int channel, int column, int index)
{
    // Option is left out because its mask 0x0C covers the bandwidth bit 0x08 and the VOX bit 0x04;
    // writing it would change both.
    if (!hasColumn(kind, column) || column == ColOption)
        return;
    const int base = recordAddress(kind, channel);
    if (column == ColScramblerNo) {
        // The list runs "1" to "8", so the index already equals the stored number - 1.
        inRecord(ScramblerNo, base).store(image, index);
        return;
    }
    if (column == ColScanAdd && kind == RecordKind::Memory) {
        setScanAdd(image, channel, index == 1); // No, Yes
        return;
    }
    // write() maps the index through the row's codes: bandwidth index 0 stores 1.
    inRecord(choiceField(column).bits, base).write(image, index);
}

// Bypasses text parsing: 145 MHz is passed as 14500000 and a 100.0 Hz tone as 1000. A column that
// exists but holds no number is a fault, whereas one the kind lacks is ignored.
void encodeChannelNumber(MemoryImage &image, RecordKind kind, int channel, int column, qint64 value)
{
    if (!hasColumn(kind, column))
        return;
    const int n = recordNumber(kind, channel);
    switch (column) {
    case ColRxFreq:
        encodeFrequencyUnits(image, n, Side::Rx, value);
        return;
    case ColTxFreq:
        encodeFrequencyUnits(image, n, Side::Tx, value);
        return;
    case ColDecode:
        encodeCtcss(image, n, Side::Rx, int(value));
        return;
    case ColEncode:
        encodeCtcss(image, n, Side::Tx, int(value));
        return;
    default:
        ZR_FAULT("channel record: column %d holds no number", column);
    }
}

// Reports whole bytes with mask 0xFF for frequencies, tones and names, and a single masked byte
// for the rest. Option reports nothing, so the masks of different columns in a record never
// overlap; EncodeNewChannel relies on these spans to copy columns.
QList<BitSpan> channelFieldBits(RecordKind kind, int channel, int column)
{
    QList<BitSpan> bits;
    if (!hasColumn(kind, column))
        return bits;
    const int base = recordAddress(kind, channel);
    auto bytes = [&bits](int at, int count) {
        for (int i = 0; i < count; ++i)
            bits.append({at + i, 0xFF});
    };
    switch (column) {
    case ColRxFreq:
        bytes(base + RecordField::RxFrequency, RecordField::FrequencySize);
        return bits;
    case ColTxFreq:
        bytes(base + RecordField::TxFrequency, RecordField::FrequencySize);
        return bits;
    case ColDecode:
        bytes(base + RecordField::RxTone, RecordField::ToneSize);
        return bits;
    case ColEncode:
        bytes(base + RecordField::TxTone, RecordField::ToneSize);
        return bits;
    case ColScramblerNo:
        bits.append(inRecord(ScramblerNo, base).span());
        return bits;
    case ColName:
        bytes(nameSlotAddress(channel), NameSlotSize);
        return bits;
    case ColOption:
        return bits;
    default:
        break;
    }
    if (column == ColScanAdd && kind == RecordKind::Memory) {
        bits.append(channelMapBit(Region::ScanAddMap, channel).span());
        return bits;
    }
    bits.append(inRecord(choiceField(column).bits, base).span());
    return bits;
}

// `pttLocked` is not consulted: the PTT-ID text is stored as given, so for a locked record the
// caller passes "Off", as DecodeChannel returns it.
void EncodeChannel(MemoryImage &image, RecordKind kind, int channel, const ChannelTexts &texts,
                   Language lang)
{
    if (kind == RecordKind::Memory) {
        // Tested before anything is written, so a deleted channel is never marked in use on the
        // way.
        if (isZeroFrequency(texts[ColRxFreq])) {
            DeleteChannel(image, channel);
            return;
        }
        setChannelValid(image, channel, true);
    }
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        // Skipping the display-only columns leaves bytes 0xE-0xF as they were.
        if (isStoredColumn(kind, column))
            encodeChannelField(image, kind, channel, column, texts[column], lang);
    }
    if (kind == RecordKind::Memory) {
        // For a memory channel the loop sent column 6 to the scan-add bitmap, so the duplex bits
        // are still the old ones; in a record freed to 0xFF they would hold 3.
        inRecord(choiceField(ColDuplex).bits, recordAddress(kind, channel)).store(image, 0);
    }
}

// English is used throughout because the texts only pass through on their way to bits. A zero
// frequency takes the ordinary route, which deletes the channel.
void EncodeNewChannel(MemoryImage &image, int channel, const QString &frequency)
{
    const Language en = Language::English;
    if (isZeroFrequency(frequency)) {
        EncodeChannel(image, RecordKind::Memory, channel, newChannelTexts(frequency, en), en);
        return;
    }
    EncodeNewChannel(image, channel, frequencyUnits(frequency));
}

// Produces the bytes of EncodeChannel by writing the frequencies directly and merging a prepared
// pattern for the rest. Anything the pattern leaves out has to be written separately at the end.
void EncodeNewChannel(MemoryImage &image, int channel, qint64 units)
{
    const Language en = Language::English;
    if (units <= 0) {
        EncodeChannel(image, RecordKind::Memory, channel, newChannelTexts(QStringLiteral("0"), en),
                      en);
        return;
    }
    // Every column but the frequencies and the scan list stores the same bits
    // for any new channel: they are made once, on channel 1 of a scratch
    // image, and copied under the column's bits.
    struct Copied
    {
        bool inName; // in the name slot, else in the record
        int offset;  // from the slot's or the record's start
        quint8 mask;
        quint8 value;
    };
    static const std::vector<Copied> made = [] {
        const Language en = Language::English;
        MemoryImage scratch;
        // The frequency is arbitrary as long as it is not zero, which would delete the scratch
        // channel; its columns are skipped below.
        EncodeChannel(scratch, RecordKind::Memory, 1,
                      newChannelTexts(QStringLiteral("145.00000"), en), en);
        const int record = recordAddress(RecordKind::Memory, 1);
        const int name = nameSlotAddress(1);
        std::vector<Copied> bits;
        for (int column = ColRxFreq; column < ColumnCount; ++column) {
            // The frequencies differ per call, and the scan-add bit lies in a bitmap outside both
            // the record and the name slot, so it would fail the check below.
            if (!isStoredColumn(RecordKind::Memory, column) || column == ColRxFreq ||
                column == ColTxFreq || column == ColScanAdd)
                continue;
            for (const BitSpan &s : channelFieldBits(RecordKind::Memory, 1, column)) {
                const bool inName = s.address >= name && s.address < name + NameSlotSize;
                ZR_CHECK(inName || (s.address >= record && s.address < record + Region::RowSize),
                         "new channel: column %d lies outside the record and name", column);
                // Addresses become offsets so that they can be applied to another channel, and the
                // value is masked here so that it can later be merged with a plain OR.
                bits.push_back({inName, s.address - (inName ? name : record), s.mask,
                                quint8(scratch.byte(s.address) & s.mask)});
            }
        }
        return bits;
    }();
    setChannelValid(image, channel, true);
    encodeChannelNumber(image, RecordKind::Memory, channel, ColRxFreq, units);
    encodeChannelNumber(image, RecordKind::Memory, channel, ColTxFreq, units);
    const int record = recordAddress(RecordKind::Memory, channel);
    const int name = nameSlotAddress(channel);
    for (const Copied &c : made) {
        const int at = (c.inName ? name : record) + c.offset;
        // Clears only the column's bits before setting them: for compander, mask 0x20 and value 0,
        // a byte of 0xFF becomes 0xDF. Over the whole loop and the duplex reset below, byte 0xC
        // ends as 0x18, High power plus Wide.
        image.setByte(at, quint8((image.byte(at) & ~c.mask) | c.value));
    }
    // Scan-add and duplex share column 6, which the pattern skips, so both are written here.
    setScanAdd(image, channel, true);
    inRecord(choiceField(ColDuplex).bits, recordAddress(RecordKind::Memory, channel))
        .store(image, 0);
}

// The row-number column is refused for all kinds. Most functions here use this as their guard, so
// a column refused here never reaches the codecs or the table.
bool hasColumn(RecordKind kind, int column)
{
    if (column <= ColChannel || column >= ColumnCount)
        return false;
    switch (kind) {
    case RecordKind::Memory:
        return true;
    case RecordKind::VfoA:
    case RecordKind::VfoB:
        return column != ColName;
    case RecordKind::Call:
        return column != ColName && column != ColDuplex;
    }
    return false;
}

bool isStoredColumn(RecordKind kind, int column)
{
    return hasColumn(kind, column) && column != ColOption && column != ColAutoResponse;
}

const char *columnKey(int column)
{
    // The order must follow the Column enumeration, as the column is the index. The array size is
    // fixed, so a column added without a key would leave a null pointer at the end.
    static const char *const kKeys[ColumnCount] = {
        "channel",  "rx",        "tx",     "decode",    "encode",     "tx_power",
        "scan_add", "bandwidth", "bcl",    "ptt_id",    "name",       "scrambler_no",
        "vox",      "compander", "option", "scrambler", "opt_signal", "auto_response"};
    ZR_CHECK(column >= 0 && column < ColumnCount, "channel record: no column %d", column);
    return kKeys[column];
}

const char *vfoColumnKey(int column)
{
    if (column == ColTxFreq)
        return "offset";
    if (column == ColDuplex)
        return "duplex";
    return columnKey(column);
}

// Filling the record with 0xFF also makes both frequencies read as none. The map bits and the name
// lie outside the record and need their own calls.
void DeleteChannel(MemoryImage &image, int channel)
{
    image.fill(recordAddress(RecordKind::Memory, channel), Region::RowSize, 0xFF);
    setChannelValid(image, channel, false);
    setScanAdd(image, channel, false);
    encodeName(image, channel, QString());
    // The reference byte counts from 0: a value of 4 names channel 5.
    if (image.byte(Region::ChannelRefByte) == channel - 1)
        image.setByte(Region::ChannelRefByte, 0xFF);
}

void deleteFreeChannels(MemoryImage &image)
{
    for (int n = 1; n <= LastChannel; ++n) {
        if (!getChannelValid(image, n))
            DeleteChannel(image, n);
    }
}

QString recordTail(const MemoryImage &image, int channel)
{
    const int base = recordAddress(RecordKind::Memory, channel);
    return hexBytes(image.read(base + FlagByte, TailSize));
}

void setRecordTail(MemoryImage &image, int channel, const QString &tail)
{
    const QByteArray bytes = QByteArray::fromHex(tail.toLatin1());
    // fromHex skips characters that are not hex digits, so the byte count alone does not settle
    // the form. "7F FF" has 3 x 2 - 1 = 5 characters and is accepted; "7FFF" also yields two bytes
    // but is refused.
    if (bytes.size() != TailSize || tail.size() != 3 * TailSize - 1)
        return;
    image.write(recordAddress(RecordKind::Memory, channel) + FlagByte, bytes);
}

// The name stays empty, and `pttLocked` stays false, which agrees with the optional signal being
// None. EncodeNewChannel derives its pattern from these texts, so a changed default reaches it
// too.
ChannelTexts newChannelTexts(const QString &frequency, Language lang)
{
    ChannelTexts t;
    t[ColRxFreq] = frequency;
    t[ColTxFreq] = frequency;
    t[ColDecode] = NoToneWord(lang);
    t[ColEncode] = NoToneWord(lang);
    t[ColPower] = Tr::High.text(lang);
    t[ColScanAdd] = Tr::Yes.text(lang);
    t[ColBandwidth] = Tr::Wide.text(lang);
    for (const int column :
         {ColBcl, ColPttId, ColVox, ColCompander, ColOption, ColScrambler, ColAutoResponse})
        t[column] = Tr::Off.text(lang);
    t[ColScramblerNo] = QStringLiteral("1");
    t[ColOptSignal] = Tr::None.text(lang);
    return t;
}

// Lists only columns whose cells open a list; VOX, Option and AutoResponse have table rows but
// fall to the empty default.
QStringList optionList(int column, bool vfo, Language lang)
{
    QStringList list;
    switch (column) {
    case ColScanAdd: // also ColDuplex
        if (!vfo) {
            for (const TextPair *p : kScanAddOptions)
                list << p->text(lang);
            return list;
        }
        // For a VFO, column 6 goes on to the table, where it finds the duplex options.
        break;
    case ColPower:
    case ColBandwidth:
    case ColBcl:
    case ColPttId:
    case ColCompander:
    case ColScrambler:
    case ColOptSignal:
        break;
    case ColScramblerNo:
        for (int i = 1; i <= ScramblerCount; ++i)
            list << QString::number(i);
        return list;
    default:
        return list;
    }
    for (const TextPair *option : choiceField(column).options) {
        // Lists shorter than four leave null entries at the end of the array; duplex has three
        // texts and one null.
        if (option)
            list << option->text(lang);
    }
    return list;
}

// The position of a text in this list is the index encodeChannelChoice expects, so the order must
// stay that of the table.
QStringList columnChoices(int column, bool vfo, Language lang)
{
    // These two are settled by optionList: scan-add shares its number with the duplex row, and the
    // scrambler number has no row.
    if (column == ColScanAdd || column == ColScramblerNo)
        return optionList(column, vfo, lang);
    QStringList list;
    // Walks the table instead of calling choiceField, which would fault for a frequency, tone or
    // name column; here such a column simply gives an empty list.
    for (const ChoiceField &f : kChoiceFields) {
        if (f.column != column)
            continue;
        for (const TextPair *option : f.options) {
            if (option)
                list << option->text(lang);
        }
    }
    return list;
}

} // namespace zr
