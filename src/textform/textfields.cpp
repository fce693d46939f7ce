// What a field of the text form does: shows its bits, checks a value by its
// kind's rule and stores it, and the few rules that reach beyond one value.
// Which fields there are is the table's (fieldtable.cpp, recordfields.cpp).

#include "textform/textfields.h"

#include "image/codecs.h"
#include "settings/broadcastradio.h"
#include "settings/optionalfeatures.h"
#include "signalling/fivetoneblock.h"
#include "textform/fieldtable.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

namespace zr::textform {

namespace {

constexpr int MemoryChannels = 128;

template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

QString say(const TextPair &pair, const StoreContext &ctx)
{
    return pair.text(ctx.lang);
}

// A PTT-ID code in the form of the stored type: a short text for MSK, DTMF
// keys or five 5-tone digits.
QString storePttIdCode(const TextField &f, MemoryImage &image, const TextValue &value,
                       const StoreContext &ctx)
{
    TextRule rule;
    switch (PttIdType(readOptionFieldValue(image, OptionField::PttIdType))) {
    case PttIdType::Msk:
        rule.maxLength = 6;
        rule.chars = CharSet::SingleByte;
        break;
    case PttIdType::Dtmf:
        rule = {3, 8, false, true, CharSet::Hex};
        break;
    case PttIdType::FiveTone:
        rule = {5, 5, false, true, CharSet::Hex};
        break;
    }
    QString stored;
    const QString refused = checkText(rule, value, ctx, &stored);
    if (refused.isEmpty())
        f.access.writeText(image, f.access.arg, stored);
    return refused;
}

// A broadcast radio frequency: inside the stored band, on its 50 kHz grid;
// a preset (not the VFO) may be empty.
QString storeBroadcast(const TextField &f, MemoryImage &image, const TextValue &value,
                       const StoreContext &ctx)
{
    using namespace BroadcastRadio;
    if (value.isEmpty()) {
        if (f.access.arg == 0)
            return say(Tr::TextValueNeeded, ctx);
        f.access.writeText(image, f.access.arg, QString());
        return QString();
    }
    constexpr int Decimals = 5;
    qint64 units = 0;
    if (const QString refused = readDecimal(value, Decimals, QStringLiteral("87.50"), ctx, &units);
        !refused.isEmpty())
        return refused;
    const BandInfo &band = bands()[size_t(Band.read(image))];
    if (units < band.lower || units > band.upper)
        return say(Tr::TextBroadcastOutside, ctx)
            .arg(unitsText(units, Decimals), QString::fromLatin1(band.text));
    constexpr qint64 Grid = 5000; // 50 kHz
    if (units % Grid != 0)
        return say(Tr::TextBroadcastNotOnGrid, ctx).arg(unitsText(units, Decimals));
    f.access.writeText(image, f.access.arg, unitsText(units / 1000, 2)); // as the grid shows it
    return QString();
}

// After a list entry is stored: what the dialog does with it.
void followChoice(const TextField &f, MemoryImage &image, int before)
{
    if (f.rule == FieldRule::PttIdType && f.access.readNumber(image, f.access.arg) != before) {
        // A newly chosen type starts with its default codes.
        const PttIdCodeFormat format =
            pttIdCodeFormat(PttIdType(readOptionFieldValue(image, OptionField::PttIdType)));
        writeOptionText(image, OptionText::Bot, QString::fromLatin1(format.defaultBot));
        writeOptionText(image, OptionText::Eot, QString::fromLatin1(format.defaultEot));
    } else if (f.rule == FieldRule::FiveToneStandard) {
        // The radio sends the tones of the table, so the table follows the
        // standard; tones the same text gives are stored after it.
        fivetone::writeTones(image,
                             fivetone::standardTones(f.access.readNumber(image, f.access.arg)));
    }
}

} // namespace

QString TextField::hint() const
{
    if (note)
        return *note;
    return std::visit(Overloaded{[](const NumberRule &r) { return numberNote(r); },
                                 [](const ChoiceRule &r) { return choiceNote(r.entries); },
                                 [](const TextRule &r) { return textNote(r); }},
                      kind);
}

bool TextField::present(const MemoryImage &image) const
{
    return rule != FieldRule::RecordColumn || record != RecordKind::Memory ||
           getChannelValid(image, channel);
}

QList<BitSpan> TextField::bits(const MemoryImage &image) const
{
    if (rule == FieldRule::ChannelState)
        return stateBits(*this, image);
    return access.bits ? access.bits(image, access.arg) : fixedBits;
}

QString TextField::show(const MemoryImage &image) const
{
    if (rule == FieldRule::ChannelState || rule == FieldRule::RecordColumn)
        return showRecordField(*this, image);
    if (access.readText)
        return access.readText(image, access.arg);
    const int value = access.readNumber(image, access.arg);
    return std::visit(
        Overloaded{[&](const NumberRule &r) {
                       if (rule == FieldRule::BandLimit && value < 0)
                           return QString(); // a digit above 9: only its bytes say what it is
                       return value == 0 && !r.offWord.isEmpty() ? r.offWord
                                                                 : unitsText(value, r.decimals);
                   },
                   [&](const ChoiceRule &r) {
                       return value >= 0 && value < r.entries.size() ? r.entries[value] : QString();
                   },
                   [](const TextRule &) { return QString(); }},
        kind);
}

QString TextField::store(MemoryImage &image, const TextValue &value, const StoreContext &ctx) const
{
    switch (rule) {
    case FieldRule::ChannelState:
    case FieldRule::RecordColumn:
        return storeRecordField(*this, image, value, ctx);
    case FieldRule::PttIdCode:
        return storePttIdCode(*this, image, value, ctx);
    case FieldRule::BroadcastFrequency:
        return storeBroadcast(*this, image, value, ctx);
    default:
        break;
    }
    return std::visit(Overloaded{[&](const NumberRule &r) {
                                     qint64 count = 0;
                                     QString refused = checkNumber(r, value, ctx, &count);
                                     if (refused.isEmpty())
                                         access.writeNumber(image, access.arg, int(count));
                                     return refused;
                                 },
                                 [&](const ChoiceRule &r) {
                                     int index = -1;
                                     QString refused = checkChoice(r.entries, value, ctx, &index);
                                     if (refused.isEmpty()) {
                                         const int before = access.readNumber(image, access.arg);
                                         access.writeNumber(image, access.arg, index);
                                         followChoice(*this, image, before);
                                     }
                                     return refused;
                                 },
                                 [&](const TextRule &r) {
                                     QString stored;
                                     QString refused = checkText(r, value, ctx, &stored);
                                     if (refused.isEmpty())
                                         access.writeText(image, access.arg, stored);
                                     return refused;
                                 }},
                      kind);
}

QString addressKey(int address)
{
    return QStringLiteral("0x") + hexText(uint(address), 3);
}

int channelStateField(int channel)
{
    static const std::vector<int> states = [] {
        std::vector<int> indexes(MemoryChannels + 1, -1);
        const std::vector<TextField> &fields = textFields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].rule == FieldRule::ChannelState)
                indexes[size_t(fields[i].channel)] = int(i);
        }
        return indexes;
    }();
    return states.at(size_t(channel));
}

BandLimits effectiveBandLimits(const MemoryImage &image)
{
    // When the stored limits cannot be used, default limits take their place, so frequencies can
    // still be shown and checked.
    return image.storedBandLimits().value_or(BandLimits{});
}

QString rawBits(const MemoryImage &image, const QList<BitSpan> &bits)
{
    QStringList bytes;
    for (const BitSpan &s : bits)
        bytes << hexText(image.byte(s.address) & s.mask);
    return bytes.join(QLatin1Char(' '));
}

void programChannel(MemoryImage &image, int channel, const QString &rx)
{
    EncodeNewChannel(image, channel, rx);
}

QByteArray coverageMap(const MemoryImage &image)
{
    QByteArray map(Region::ImageSize, '\0');
    for (const TextField &f : textFields()) {
        if (!f.present(image))
            continue;
        for (const BitSpan &s : f.bits(image))
            map[s.address] = char(quint8(map[s.address]) | s.mask);
    }
    return map;
}

QList<FieldValue> enumerateFields(const MemoryImage &source)
{
    MemoryImage image = source;
    image.bandLimits() = effectiveBandLimits(source);
    StoreContext ctx;
    ctx.limits = image.bandLimits();
    // Band limits are given as they are shown only while all four are
    // usable; otherwise the radio and the program use the defaults, and the
    // text keeps the bytes.
    const bool limitsUsable = source.storedBandLimits().has_value();

    QList<FieldValue> fields;
    const std::vector<TextField> &table = textFields();
    QByteArray covered(Region::ImageSize, '\0');
    for (size_t i = 0; i < table.size(); ++i) {
        const TextField &f = table[i];
        if (!f.present(image))
            continue;
        FieldValue v;
        v.field = int(i);
        v.path = f.path();
        v.bits = f.bits(image);
        v.shown = f.show(image);
        v.raw = rawBits(image, v.bits);
        // Exact when storing the shown value by the field's own rules gives
        // back its bits.
        MemoryImage scratch = image;
        v.exact = f.store(scratch, v.shown, ctx).isEmpty() && rawBits(scratch, v.bits) == v.raw &&
                  (f.rule != FieldRule::BandLimit || limitsUsable);
        for (const BitSpan &s : v.bits)
            covered[s.address] = char(quint8(covered[s.address]) | s.mask);
        fields.append(v);
    }

    // The bits no field covers, in runs of bytes within a row; a run goes on
    // across a single byte that the fields cover whole.
    for (int row = 0; row < Region::RowCount; ++row) {
        const int base = row * Region::RowSize;
        auto uncovered = [&](int i) { return quint8(covered[base + i]) != 0xFF; };
        int i = 0;
        while (i < Region::RowSize) {
            if (!uncovered(i)) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < Region::RowSize &&
                   (uncovered(end) || (end + 1 < Region::RowSize && uncovered(end + 1))))
                ++end;
            FieldValue v;
            v.path = {QStringLiteral("unmapped"), addressKey(base + i)};
            for (int j = i; j < end; ++j)
                v.bits.append({base + j, quint8(~quint8(covered[base + j]))});
            v.raw = rawBits(image, v.bits);
            v.shown = v.raw;
            fields.append(v);
            i = end;
        }
    }
    return fields;
}

} // namespace zr::textform
