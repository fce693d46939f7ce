// The record fields of the text form: each memory channel's state ("free" or
// "programmed") and the grid's columns of the 128 memory channels, VFO A,
// VFO B and the call channel, stored by the grid's own rules.

#include "textform/fieldtable.h"

#include "channels/cellrules.h"
#include "image/codecs.h"
#include "texts/textpairs.h"

#include <array>

namespace zr::textform {

namespace {

constexpr int MemoryChannels = 128;
constexpr int FrequencyDecimals = 5;
// Frequencies are handled as whole units of 10 Hz, which is what five decimals of a MHz value come
// to: 145.50000 MHz is 14550000 units. This factor and FrequencyDecimals have to change together.
constexpr qint64 UnitsPerMhz = 100000;
// Cell texts are decoded and encoded in this language whatever ctx.lang is, so the values in a
// text do not vary with the user's language. Only the refusal messages follow ctx.lang.
const Language En = Language::English;

QString say(const TextPair &pair, const StoreContext &ctx)
{
    return pair.text(ctx.lang);
}

bool isVfo(RecordKind kind)
{
    return kind == RecordKind::VfoA || kind == RecordKind::VfoB;
}

// A free channel the grid would leave: record and name erased, out of the
// scan list.
bool isCleanFree(const MemoryImage &image, int channel)
{
    const int record = recordAddress(RecordKind::Memory, channel);
    const int name = nameSlotAddress(channel);
    // One byte other than 0xFF in the record or the name is enough to make a free channel not
    // clean, and so is a scan list bit left set. stateBits then claims less of the image for it.
    return !getChannelValid(image, channel) && !getScanAdd(image, channel) &&
           image.read(record, Region::RowSize) == QByteArray(Region::RowSize, char(0xFF)) &&
           image.read(name, NameSlotSize) == QByteArray(NameSlotSize, char(0xFF));
}

QString storeState(const TextField &field, MemoryImage &image, const TextValue &value,
                   const StoreContext &ctx)
{
    const QStringList &entries = std::get<ChoiceRule>(field.kind).entries;
    int state = -1;
    if (const QString refused = checkChoice(entries, value, ctx, &state); !refused.isEmpty())
        return refused;
    const int n = field.channel;
    // The index follows the entry order set in addRecordFields: 0 is "free", 1 is "programmed". A
    // channel already in use that is stored as "programmed" keeps its record untouched; only a
    // free one is made new, at the lower limit of the first band, so a limit of 136 gives 13600000
    // units before normalizing.
    if (state == 0)
        DeleteChannel(image, n);
    else if (!getChannelValid(image, n))
        programChannelAt(image, n,
                         normalizeFrequencyUnits(ctx.limits, ctx.limits.lower[0] * UnitsPerMhz));
    return QString();
}

// A VFO's offset: at most the band's width, on the step its receive
// frequency gives.
QString storeOffset(const TextField &field, MemoryImage &image, const TextValue &value,
                    const StoreContext &ctx)
{
    if (value.isEmpty())
        return say(Tr::TextValueNeeded, ctx);
    qint64 units = 0;
    if (const QString refused =
            readDecimal(value, FrequencyDecimals, QStringLiteral("0.60000"), ctx, &units);
        !refused.isEmpty())
        return refused;
    const int band = field.record == RecordKind::VfoA ? 0 : 1;
    const BandLimits &l = ctx.limits;
    const qint64 width = l.upper[band] - l.lower[band];
    const QString shown = unitsText(units, FrequencyDecimals);
    // The limits are whole MHz and the offset is in 10 Hz units, hence the factor. A band from 400
    // to 480 is 80 MHz wide and takes offsets up to and including 8000000 units.
    if (units > width * UnitsPerMhz)
        return say(Tr::TextOffsetTooLarge, ctx).arg(shown).arg(width);
    // The step depends on the receive frequency in the image at this moment, so when a text
    // changes both, the receive frequency has to be stored before the offset.
    const QString rx = decodeChannelField(image, field.record, field.channel, ColRxFreq, En);
    const QString normalised = normalizeOffset(l, shown, band, rx);
    // Normalizing moves an offset onto the step. If the number changes by that, the value is
    // refused with the nearest text offered instead of being altered silently. Units are compared,
    // not texts, so the way the number is written does not matter.
    if (frequencyUnits(normalised) != units) {
        // Finds which step applies, for the message only: 0.00625 MHz is 625 units and comes
        // through unchanged on a 6.25 kHz step, but not on a 5 kHz one.
        const bool fine =
            frequencyUnits(normalizeOffset(l, QStringLiteral("0.00625"), band, rx)) == 625;
        return say(Tr::TextOffsetNotOnStep, ctx)
            .arg(shown, fine ? QStringLiteral("6.25") : QStringLiteral("5"), normalised);
    }
    encodeChannelField(image, field.record, field.channel, ColTxFreq, normalised, En);
    return QString();
}

QString storeFrequency(const TextField &field, MemoryImage &image, const TextValue &value,
                       const StoreContext &ctx)
{
    if (value.isEmpty()) {
        // A memory channel without transmit frequency is receive-only and,
        // as the grid makes it, has no encode tone; the call channel's
        // transmit frequency and every receive frequency cannot be emptied.
        if (field.column == ColRxFreq || field.record != RecordKind::Memory)
            return say(Tr::TextValueNeeded, ctx);
        // Both columns are cleared together, so an encode tone is not left behind on a channel
        // that cannot transmit.
        encodeChannelField(image, field.record, field.channel, ColTxFreq, QString(), En);
        encodeChannelField(image, field.record, field.channel, ColEncode, QString(), En);
        return QString();
    }
    qint64 units = 0;
    const QString refused = checkFrequency(value, ctx, &units);
    if (refused.isEmpty())
        encodeChannelNumber(image, field.record, field.channel, field.column, units);
    return refused;
}

QString storeTone(const TextField &field, MemoryImage &image, const TextValue &value,
                  const StoreContext &ctx)
{
    QString tone;
    int ctcss = -1;
    const QString refused = checkTone(value, ctx, &tone, &ctcss);
    // This branch takes the call channel too. A tone that checkTone refuses and one that it
    // accepts but the list lacks get the same message, so checkTone's own wording is passed on
    // only for memory channels.
    if (field.record != RecordKind::Memory) {
        // The VFO window's tone box is a list of the tone choices.
        if (!refused.isEmpty() || !isToneListEntry(tone, En))
            return say(Tr::TextToneNotListed, ctx).arg(quoted(value.text));
    } else if (!refused.isEmpty()) {
        return refused;
    }
    // A tone that checkTone gives as a number is stored as that number; when ctcss stays -1, the
    // tone's text goes through the column's encoder instead.
    if (ctcss >= 0)
        encodeChannelNumber(image, field.record, field.channel, field.column, ctcss);
    else
        encodeChannelField(image, field.record, field.channel, field.column, tone, En);
    return QString();
}

QString storeName(const TextField &field, MemoryImage &image, const TextValue &value,
                  const StoreContext &ctx)
{
    const QString &given = value.text;
    const QString upper = given.toUpper();
    for (const QChar c : upper) {
        if (!acceptNameChar(c))
            return say(Tr::TextBadCharacter, ctx)
                .arg(quoted(given), quoted(QString(c)),
                     QStringLiteral("A-Z, 0-9, space, ) * + - and ; [ ] ^ _ ` {"));
    }
    // The upper-case text is measured, not the given one, because upper-casing can lengthen it:
    // "ß" becomes "SS".
    if (upper.size() > NameTextLength)
        return say(Tr::TextTooLong, ctx).arg(quoted(given)).arg(NameTextLength);
    encodeChannelField(image, field.record, field.channel, ColName, upper, En);
    return QString();
}

QString storeChoice(const TextField &field, MemoryImage &image, const TextValue &value,
                    const StoreContext &ctx)
{
    int index = -1;
    const QStringList &entries = std::get<ChoiceRule>(field.kind).entries;
    if (const QString refused = checkChoice(entries, value, ctx, &index); !refused.isEmpty())
        return refused;
    // Index 0 is let through even while the PTT ID is locked, so a text that repeats the first
    // choice is not refused.
    if (field.column == ColPttId && index != 0 && isPttIdLocked(image, field.record, field.channel))
        return say(Tr::TextPttLocked, ctx).arg(quoted(value.text));
    encodeChannelChoice(image, field.record, field.channel, field.column, index);
    // Choosing an optional signal sets the PTT ID to Off, as the grid does.
    if (field.column == ColOptSignal && index != 0)
        encodeChannelField(image, field.record, field.channel, ColPttId, Tr::Off.text(En), En);
    return QString();
}

// The choices and keys of the columns, made once.
const QStringList &choicesOf(int column, bool vfo)
{
    // Row 0 serves the memory and call channels, row 1 the VFOs. The lists are built on the first
    // call and live until the program ends, so the returned reference stays valid. The column is
    // not range-checked and must lie in 0 to ColumnCount - 1.
    static const std::array<std::array<QStringList, ColumnCount>, 2> lists = [] {
        std::array<std::array<QStringList, ColumnCount>, 2> all;
        for (int v = 0; v < 2; ++v) {
            for (int c = 0; c < ColumnCount; ++c)
                all[size_t(v)][size_t(c)] = columnChoices(c, v == 1, En);
        }
        return all;
    }();
    return lists[vfo ? 1 : 0][size_t(column)];
}

FieldKind columnKind(int column, bool vfo)
{
    switch (column) {
    case ColRxFreq:
    case ColTxFreq: {
        NumberRule rule;
        rule.decimals = FrequencyDecimals;
        rule.unit = QStringLiteral("MHz");
        return rule;
    }
    case ColName: {
        TextRule rule;
        rule.maxLength = NameTextLength;
        return rule;
    }
    // The tone columns carry an empty list of entries, since storeTone checks their values with
    // checkTone and never reads the list.
    case ColDecode:
    case ColEncode:
        return ChoiceRule{};
    default:
        return ChoiceRule{choicesOf(column, vfo)};
    }
}

QString columnNote(int column, bool vfo)
{
    switch (column) {
    case ColRxFreq:
        return QStringLiteral("MHz");
    case ColTxFreq:
        return vfo ? QStringLiteral("MHz, up to the band's width") : QStringLiteral("MHz");
    case ColDecode:
    case ColEncode:
        return QStringLiteral("None, 67.0-254.1, D023N ... D754I");
    case ColOption:
        return QStringLiteral("shown only");
    default:
        return choiceNote(choicesOf(column, vfo));
    }
}

// The columns of one record; a note beside each when `notes`. Its PTT ID is
// stored after its optional signal, whose choice sets the PTT ID to Off.
void addColumns(FieldTableBuilder &b, RecordKind kind, int channel, bool notes)
{
    const bool vfo = isVfo(kind);
    size_t ptt = 0;
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        if (!hasColumn(kind, column))
            continue;
        // An index is kept rather than a reference, because adding further fields can reallocate
        // the vector and leave a reference dangling. For the same reason `f` below is used only
        // until the next add.
        if (column == ColPttId)
            ptt = b.fields.size();
        const QString key = QString::fromLatin1(vfo ? vfoColumnKey(column) : columnKey(column));
        // The access is left empty: the RecordColumn rule sends these fields through
        // showRecordField and storeRecordField, which work from record, channel and column.
        TextField &f = b.add(key, columnKind(column, vfo), channelFieldBits(kind, channel, column),
                             FieldAccess());
        f.rule = FieldRule::RecordColumn;
        f.record = kind;
        f.column = column;
        f.channel = kind == RecordKind::Memory ? channel : 0;
        f.note = notes ? columnNote(column, vfo) : QString();
        // This relies on the PTT ID column coming before the optional signal in column order, so
        // that `ptt` is already set here.
        if (column == ColOptSignal)
            b.fields[ptt].rank = f.rank + 1;
    }
}

} // namespace

void addRecordFields(FieldTableBuilder &b)
{
    const QString channels = QStringLiteral("channels");
    for (int n = 1; n <= MemoryChannels; ++n) {
        const QString number = QString::number(n);
        b.prefix = {channels};
        // The state sits at the very key its columns go under, such as "channels" then "5". It is
        // added before them because programming a channel writes both frequencies and would
        // overwrite columns stored earlier. Its bits are left empty as they depend on the image;
        // stateBits works them out.
        TextField &state =
            b.add(number, ChoiceRule{{QStringLiteral("free"), QStringLiteral("programmed")}}, {},
                  FieldAccess());
        state.rule = FieldRule::ChannelState;
        state.channel = n;
        state.note = QString(); // the comment above the channels names them
        b.prefix = {channels, number};
        addColumns(b, RecordKind::Memory, n, false);
    }
    const struct
    {
        RecordKind kind;
        const char *key;
    } records[] = {
        {RecordKind::VfoA, "vfo_a"}, {RecordKind::VfoB, "vfo_b"}, {RecordKind::Call, "call"}};
    for (const auto &r : records) {
        b.prefix = {QStringLiteral("vfos"), QString::fromLatin1(r.key)};
        // Notes are asked for with the first of the three records only.
        addColumns(b, r.kind, 0, r.kind == RecordKind::VfoA);
    }
}

QList<BitSpan> stateBits(const TextField &field, const MemoryImage &image)
{
    // "free" covers a clean free channel's bytes (a dirty one leaves them to
    // `unmapped`), "programmed" the in-use bit.
    const int n = field.channel;
    // The in-use bit belongs to the state in every case, as it alone decides between the two
    // words.
    QList<BitSpan> bits{channelMapBit(Region::InUseMap, n).span()};
    if (isCleanFree(image, n)) {
        bits.append(channelMapBit(Region::ScanAddMap, n).span());
        bits.append(byteRange(recordAddress(RecordKind::Memory, n), Region::RowSize));
        bits.append(byteRange(nameSlotAddress(n), NameSlotSize));
    }
    return bits;
}

QString showRecordField(const TextField &field, const MemoryImage &image)
{
    if (field.rule == FieldRule::ChannelState)
        return getChannelValid(image, field.channel) ? QStringLiteral("programmed")
                                                     : QStringLiteral("free");
    return decodeChannelField(image, field.record, field.channel, field.column, En);
}

// Gives an empty string once the value is stored, or the message that refuses it. Each store
// function does its checks before its first write, so a refused value leaves the image as it was.
QString storeRecordField(const TextField &field, MemoryImage &image, const TextValue &value,
                         const StoreContext &ctx)
{
    if (field.rule == FieldRule::ChannelState)
        return storeState(field, image, value, ctx);
    switch (field.column) {
    case ColRxFreq:
        return storeFrequency(field, image, value, ctx);
    // In a VFO this column holds an offset from the receive frequency, in the other records a
    // transmit frequency of its own, so the two need different checks.
    case ColTxFreq:
        return isVfo(field.record) ? storeOffset(field, image, value, ctx)
                                   : storeFrequency(field, image, value, ctx);
    case ColDecode:
    case ColEncode:
        return storeTone(field, image, value, ctx);
    case ColName:
        return storeName(field, image, value, ctx);
    default:
        return storeChoice(field, image, value, ctx);
    }
}

void programChannelAt(MemoryImage &image, int channel, qint64 units)
{
    if (units > 0) {
        EncodeNewChannel(image, channel, units);
        return;
    }
    // The grid frees a channel at 0 MHz; a text whose lower limit is 0 still
    // means a programmed channel.
    programChannelWithBytes(image, channel, QByteArray(4, '\0'));
}

void programChannelWithBytes(MemoryImage &image, int channel, const QByteArray &rx)
{
    // The channel is first made with 1 MHz as a placeholder, a value above 0 so that it is not
    // freed, which fills in the rest of the record. The placeholder is then overwritten.
    EncodeNewChannel(image, channel, UnitsPerMhz);
    const int record = recordAddress(RecordKind::Memory, channel);
    // The receive frequency takes bytes 0 to 3 of the record and the transmit frequency bytes 4 to
    // 7, so `rx` must be exactly four bytes: fewer would leave part of the placeholder, more would
    // run into what follows.
    image.write(record, rx);
    image.write(record + 4, rx);
}

} // namespace zr::textform
