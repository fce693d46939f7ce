/*
 * Builds the table that ties the keys of the text form to bits of the image, and reads images
 * through it. The section functions append fields through Builder, which keeps their behaviours
 * (bits, show, store) in deques while the fields point into them; textFields builds the table on
 * first use and keeps it. enumerateFields walks the table and stores each shown value into a
 * scratch copy, to learn whether the text gives back the bits. A store returns a message when it
 * refuses a value and an empty text when it has written it. A field's position in the table is its
 * identity for callers.
 */
#include "textform/textfields.h"

#include "channels/cellrules.h"
#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "image/fields.h"
#include "link/calibration.h"
#include "link/embeddedmessage.h"
#include "settings/broadcastradio.h"
#include "settings/modelinfo.h"
#include "settings/optionalfeatures.h"
#include "settings/optsignal.h"
#include "signalling/dtmfblock.h"
#include "signalling/fivetoneblock.h"
#include "signalling/mskcodes.h"
#include "textform/textnumbers.h"
#include "texts/textpairs.h"

#include <algorithm>
#include <deque>

namespace zr::textform {

namespace {

// ---- Building blocks ------------------------------------------------------------

using Bits = std::function<QList<BitSpan>(const MemoryImage &)>;
using Show = std::function<QString(const MemoryImage &)>;
using Store = std::function<QString(MemoryImage &, const QString &, const StoreContext &)>;

constexpr int MemoryChannels = 128;
// 145.125 MHz is 14512500 units. The product with a band limit in MHz is 64 bits wide.
constexpr qint64 UnitsPerMhz = 100000; // frequencies are kept in 10 Hz
// Five decimals of a MHz are 10 Hz, so decimalUnits gives units directly. This constant and
// UnitsPerMhz must change together.
constexpr int FrequencyDecimals = 5;

QList<BitSpan> byteRange(int at, int count)
{
    QList<BitSpan> bits;
    // The mask 0xFF claims the whole byte for the field. A count of 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        bits.append({at + i, 0xFF});
    return bits;
}

Bits fixedBits(const QList<BitSpan> &bits)
{
    // For fields whose place does not depend on the contents. The list is captured by copy, so it
    // outlives the caller's.
    return [bits](const MemoryImage &) { return bits; };
}

QString say(const TextPair &pair, const StoreContext &ctx)
{
    return pair.text(ctx.lang);
}

// "Off, On" or, for long lists, "Off, 30s, ..., 270s".
QString choicesHint(const QStringList &entries)
{
    // The short form uses the first, second and last entry, which needs more than two; the limit
    // of six ensures that.
    if (entries.size() <= 6)
        return entries.join(QStringLiteral(", "));
    return QStringLiteral("%1, %2, ..., %3").arg(entries[0], entries[1], entries.last());
}

// The entry `value` names, matched regardless of letter case; -1 for none.
int findEntry(const QStringList &entries, const QString &value)
{
    // Most values are written as the list writes them.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The exact pass comes first, so if two entries differ only in letter case, the one
        // spelled like the value wins.
        if (entries[i] == value)
            return int(i);
    }
    // A second pass for other letter case; the first match in list order is taken. The index is
    // what the callers store, so the order of the entries matters.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Letter case is folded one character for one, so only texts of the
        // same length can match.
        if (entries[i].size() == value.size() &&
            entries[i].compare(value, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString notOneOf(const QString &value, const QStringList &entries, const StoreContext &ctx)
{
    return say(Tr::TextNotOneOf, ctx).arg(quoted(value), entries.join(QStringLiteral(", ")));
}

// A whole number written as plain digits.
std::optional<int> wholeNumber(const QString &text)
{
    return parseWholeNumber(text);
}

// A decimal written as digits with an optional point and fraction, as a
// count of 10^-decimals; nullopt with `error` set when it is not one or has
// more (non-zero) decimals.
std::optional<qint64> decimalUnits(const QString &text, int decimals, const QString &example,
                                   const StoreContext &ctx, QString *error)
{
    // The value is built from digits without floating point: "145.125" with five decimals has the
    // whole part 145 and the fraction 125, read as 12500, which gives 14512500.
    const std::optional<DecimalParts> parts = parseDecimal(text);
    if (!parts) {
        *error = say(Tr::TextNotDecimal, ctx).arg(quoted(text), example);
        return std::nullopt;
    }
    QStringView fraction = parts->fraction;
    // Surplus zeros are harmless and dropped, so "88.50" passes with one decimal. "88.55" is
    // refused rather than rounded, so a document cannot store a value other than the one it
    // states.
    while (fraction.size() > decimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > decimals) {
        *error = say(Tr::TextTooManyDecimals, ctx).arg(quoted(text)).arg(decimals);
        return std::nullopt;
    }
    qint64 units = parts->whole;
    // Places the fraction does not have count as zero, which scales a short fraction up to the
    // full number of decimals.
    for (int i = 0; i < decimals; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    return units;
}

QString unitsText(qint64 units, int decimals)
{
    // The quick path takes the common case. unitsText(885, 1) writes 5, the point and then 88,
    // giving "88.5"; unitsText(5, 5) gives "0.00005". A 64-bit number has at most 19 digits, so 32
    // characters are enough.
    if (units >= 0 && decimals <= 9) {
        // The digits written from the right into a buffer, the fraction
        // padded with zeros: one allocation for the text.
        char buffer[32];
        char *end = buffer + sizeof(buffer);
        char *p = end;
        qint64 rest = units;
        for (int i = 0; i < decimals; ++i) {
            *--p = char('0' + rest % 10);
            rest /= 10;
        }
        if (decimals > 0)
            *--p = '.';
        // The loop runs at least once, so a value below one still gets a 0 before the point.
        do {
            *--p = char('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        return QString::fromLatin1(p, end - p);
    }
    // Reached for negative values or for more than nine decimals. It builds the same form from
    // whole and remainder.
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString text = QString::number(units / scale);
    if (decimals > 0)
        text += QLatin1Char('.') +
                QString::number(units % scale).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

// A memory, VFO or call frequency: inside a band and on the raster that the
// normaliser puts it on. Gives the normalised text (when `normalised` is
// not null) and its 10 Hz units (when `stored` is not null).
QString frequencyError(const QString &text, const StoreContext &ctx, QString *normalised,
                       qint64 *stored = nullptr)
{
    // The result is the message, empty when the frequency is accepted. Inside a band both outputs
    // are filled even if the raster test then refuses the value, so a caller must look at the
    // message before it uses them.
    QString error;
    const std::optional<qint64> units =
        decimalUnits(text, FrequencyDecimals, QStringLiteral("145.12500"), ctx, &error);
    if (!units)
        return error;
    const BandLimits &l = ctx.limits;
    bool inside = false;
    // The lower limit belongs to the band and the upper does not: with limits of 136 and 174,
    // 136.00000 passes and 174.00000 is outside. Either band will do, whatever record the
    // frequency is for.
    for (int b = 0; b < 2; ++b)
        inside =
            inside || (*units >= l.lower[b] * UnitsPerMhz && *units < l.upper[b] * UnitsPerMhz);
    // When the normaliser leaves the units unchanged, the text can be made from them directly,
    // without the slower way through text below.
    if (inside && normalizeFrequencyUnits(l, *units) == *units) {
        // On the raster: the normalised text is the shown one.
        if (normalised)
            *normalised = unitsText(*units, FrequencyDecimals);
        if (stored)
            *stored = *units;
        return QString();
    }
    const QString shown = unitsText(*units, FrequencyDecimals);
    if (!inside)
        return say(Tr::TextOutsideBands, ctx).arg(shown, bandLimitsText(l));
    QString offRaster;
    // The comparison below needs the normalised text even if the caller does not, so the pointer
    // is turned to a local.
    if (!normalised)
        normalised = &offRaster;
    if (stored)
        *stored = *units;
    *normalised = normalizeFrequency(l, shown);
    // The value is refused and not moved to the raster. The message gives both the frequency as
    // written and the one the normaliser would use.
    if (frequencyUnits(*normalised) != *units)
        return say(Tr::TextNotOnRaster, ctx).arg(shown, *normalised);
    return QString();
}

// A text of single-byte characters that `allowed` takes (after raising
// small letters when `upper`), `minLength` to `maxLength` long (a minimum
// applies only to a non-empty text when `emptyAllowed`).
struct TextRule
{
    int minLength = 0;
    int maxLength = 0;
    bool emptyAllowed = true;
    bool upper = false;
    // Must be set before the rule is used, as calling an empty std::function throws. With `upper`
    // it is given the raised character.
    std::function<bool(QChar)> allowed;
    QString allowedHint;
};

// "up to 6", "6" or "3-8": the lengths a rule takes.
QString lengthsText(const TextRule &rule)
{
    // A rule of 0 to 6 reads "up to 6", 5 to 5 reads "5" and 3 to 8 reads "3-8".
    if (rule.minLength <= 1 && rule.emptyAllowed)
        return QStringLiteral("up to %1").arg(rule.maxLength);
    return rule.minLength == rule.maxLength
               ? QString::number(rule.maxLength)
               : QStringLiteral("%1-%2").arg(rule.minLength).arg(rule.maxLength);
}

// Whether a rule with a minimum length also takes the empty text.
bool emptyAlso(const TextRule &rule)
{
    // With a minimum of 0 or 1 the words "up to" already include the empty text, so the addition
    // is for longer minimums.
    return rule.emptyAllowed && rule.minLength > 1;
}

QString checkText(const QString &value, const TextRule &rule, const StoreContext &ctx,
                  QString *stored)
{
    // Letters are raised before the checks, so a rule that lists only capitals takes small ones
    // too. Messages quote the value as it was written.
    const QString text = rule.upper ? value.toUpper() : value;
    for (const QChar c : text) {
        if (!rule.allowed(c))
            return say(Tr::TextBadCharacter, ctx)
                .arg(quoted(value), quoted(QString(c)), rule.allowedHint);
    }
    const int length = int(text.size());
    // An empty text passes whatever the minimum is, if the rule allows it. With 3-8 and
    // emptyAllowed, lengths 0 and 3 pass and 2 is refused. `stored` is written on success alone.
    if (!(length == 0 && rule.emptyAllowed) &&
        (length < rule.minLength || length > rule.maxLength)) {
        if (rule.minLength <= 1 && rule.emptyAllowed)
            return say(Tr::TextTooLong, ctx).arg(quoted(value)).arg(rule.maxLength);
        return say(Tr::TextBadLength, ctx)
            .arg(quoted(value))
            .arg(length)
            .arg(lengthsText(rule) + (emptyAlso(rule) ? QStringLiteral(" (or none)") : QString()));
    }
    *stored = text;
    return QString();
}

// Printable single-byte characters: what a text of the radio can hold and
// a document shows as itself.
bool isPrintable(QChar c)
{
    const char16_t u = c.unicode();
    // 0xFF is left out: it is the value isCleanFree looks for in erased bytes.
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFE);
}

bool isHexDigit(QChar c)
{
    return HexCode.has(c);
}

// ---- The table ---------------------------------------------------------------------

// What a field without a channel does, as its section gives it.
struct PlainOps
{
    // These callables take no channel. Builder::ownOps wraps them into the form with a channel
    // that the table uses.
    Bits bits;
    Show show;
    Store store;
};

class Builder
{
public:
    // The deques are held by reference and must outlive both the builder and the table, since the
    // fields point into them.
    Builder(std::deque<FieldOps> &ops, std::deque<PlainOps> &plain,
            std::deque<QStringList> &parents)
        : m_ops(ops), m_plain(plain), m_parents(parents)
    {
    }

    // References to elements are good until the next field is added, because the vector may then
    // move its elements.
    std::vector<TextField> defs;
    // The keys above the next field. A section sets it before adding, and it stays in force until
    // it is set again.
    QStringList prefix;

    /// A new behaviour, kept as long as the table.
    FieldOps &newOps() { return m_ops.emplace_back(); }
    /// The behaviour of the last field added.
    FieldOps &lastOps() { return const_cast<FieldOps &>(*defs.back().ops); }

    TextField &add(const QStringList &keys, ValueStyle style, const QString &hint, Bits bits,
                   Show show, Store store)
    {
        const FieldOps *ops = ownOps(std::move(bits), std::move(show), std::move(store));
        if (keys.size() == 1)
            return addAt(keys.first(), style, hint, ops, 0);
        // The keys before the last one lengthen the prefix for this field.
        const QStringList outer = prefix;
        // The keys {"autodial", "3"} under "dtmf" give a field 3 whose parents are dtmf and
        // autodial. The old prefix is put back so that the next field does not land inside
        // autodial.
        prefix += keys.mid(0, keys.size() - 1);
        TextField &def = addAt(keys.last(), style, hint, ops, 0);
        prefix = outer;
        return def;
    }

    // A field of one key under the prefix.
    TextField &add(const QString &key, ValueStyle style, const QString &hint, Bits bits, Show show,
                   Store store)
    {
        return addAt(key, style, hint, ownOps(std::move(bits), std::move(show), std::move(store)),
                     0);
    }

    // Fields [first, end) again under the prefix, for memory channel
    // `channel`: the same keys and behaviours, ranked alike among themselves.
    void repeat(size_t first, size_t end, int channel)
    {
        const QStringList *parents = intern();
        for (size_t i = first; i < end; ++i) {
            // A copy is needed because push_back may move the vector. It keeps the pointer to its
            // behaviour, so the channels share one set of callables and differ in `channel`.
            TextField def = defs[i];
            def.parents = parents;
            def.channel = channel;
            // The rank moves by twice the distance between the places, as addAt ranks by twice the
            // position. A field at 10 with rank 20 copied to 40 gets 20 + 60 = 80. An adjusted
            // rank such as that of the PTT ID keeps its offset.
            def.rank += int(defs.size() - i) * 2;
            defs.push_back(std::move(def));
        }
    }

    // A field of one key under the prefix that does what `ops` says for
    // memory channel `channel` (or 0).
    TextField &addShared(const QString &key, ValueStyle style, const QString &hint,
                         const FieldOps *ops, int channel)
    {
        return addAt(key, style, hint, ops, channel);
    }

private:
    // The behaviour of one field that has no channel.
    const FieldOps *ownOps(Bits bits, Show show, Store store)
    {
        // The calls go through a pointer to what the section gave, which the
        // callables hold without an allocation of their own.
        const PlainOps *plain =
            &m_plain.emplace_back(PlainOps{std::move(bits), std::move(show), std::move(store)});
        // A deque does not move its elements when one is added at the end, so this reference and
        // the captured `plain` stay valid as the table grows. The channel argument is ignored by
        // all three wrappers.
        FieldOps &ops = newOps();
        ops.bits = [plain](const MemoryImage &image, int) { return plain->bits(image); };
        ops.show = [plain](const MemoryImage &image, int) { return plain->show(image); };
        ops.store = [plain](MemoryImage &image, const QString &value, const StoreContext &ctx,
                            int) { return plain->store(image, value, ctx); };
        return &ops;
    }

    TextField &addAt(const QString &key, ValueStyle style, const QString &hint, const FieldOps *ops,
                     int channel)
    {
        const QStringList *parents = intern();
        // The hint lives in the behaviour, so fields that share one share its hint. An empty hint
        // leaves an earlier one in place.
        if (!hint.isEmpty())
            const_cast<FieldOps *>(ops)->hint = hint;
        TextField &def = defs.emplace_back();
        def.parents = parents;
        def.key = key;
        def.style = style;
        def.ops = ops;
        def.channel = channel;
        // Doubling the position leaves odd ranks free, so that addRecord can put a field between
        // two others: rank 15 lies between positions 7 and 8.
        def.rank = int(defs.size() - 1) * 2;
        return def;
    }

    // The prefix as the table keeps it: the fields of one map share its keys.
    const QStringList *intern()
    {
        // Compared with the last list kept, which is enough for fields added one after another. A
        // prefix that returns later is stored a second time, with the same contents.
        if (!m_prefix || *m_prefix != prefix)
            m_prefix = &m_parents.emplace_back(prefix);
        return m_prefix;
    }

    std::deque<FieldOps> &m_ops;
    std::deque<PlainOps> &m_plain;
    std::deque<QStringList> &m_parents;
    const QStringList *m_prefix = nullptr;

public:
    // A list field: `index` reads the shown entry's index (-1 for none),
    // `write` stores an index.
    TextField &choice(const QStringList &keys, const QStringList &entries, Bits bits,
                      std::function<int(const MemoryImage &)> index,
                      std::function<void(MemoryImage &, int)> write)
    {
        TextField &def = add(
            keys, ValueStyle::Word, QString(), std::move(bits),
            [entries, index](const MemoryImage &image) {
                const int i = index(image);
                // An index outside the list shows as an empty text. The store then refuses that
                // text unless the list has an empty entry, and enumerateFields reports the field
                // as not exact.
                return i >= 0 && i < entries.size() ? entries[i] : QString();
            },
            [entries, write](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                const int i = findEntry(entries, value);
                if (i < 0)
                    return notOneOf(value, entries, ctx);
                write(image, i);
                return QString();
            });
        // lastOps means the field added last, so this has to follow `add` before another field is
        // added.
        lastOps().makeHint = [entries] { return choicesHint(entries); };
        return def;
    }

    // A whole number `min`..`max` in steps of `step` (from `min`); the value 0
    // shown as `offWord` when that is not empty.
    TextField &number(const QStringList &keys, int min, int max, int step, const QString &unit,
                      Bits bits, std::function<int(const MemoryImage &)> read,
                      std::function<void(MemoryImage &, int)> write,
                      const QString &offWord = QString())
    {
        TextField &def = add(
            keys, ValueStyle::Number, QString(), std::move(bits),
            [read, offWord](const MemoryImage &image) {
                const int v = read(image);
                // With an off word, a stored 0 reads as that word even where 0 lies outside the
                // range, as with a range of 1-128.
                return v == 0 && !offWord.isEmpty() ? offWord : QString::number(v);
            },
            [=](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                // The off word is tested before the number and skips the range check, since 0 may
                // lie below `min`.
                if (!offWord.isEmpty() && value.compare(offWord, Qt::CaseInsensitive) == 0) {
                    write(image, 0);
                    return QString();
                }
                const std::optional<int> v = wholeNumber(value);
                if (!v)
                    return say(Tr::TextNotNumber, ctx).arg(quoted(value));
                if (*v < min || *v > max)
                    return say(Tr::TextOutOfRange, ctx).arg(*v).arg(min).arg(max);
                // Steps count from `min`, not from 0: with a minimum of 100 and steps of 50, 250
                // passes and 225 leaves a remainder of 25. The range check above ensures that the
                // difference is not negative. `step` must not be 0.
                if ((*v - min) % step != 0)
                    return say(Tr::TextNotOnStep, ctx).arg(*v).arg(step).arg(min);
                write(image, *v);
                return QString();
            });
        lastOps().makeHint = [min, max, step, unit, offWord] {
            QString hint = QStringLiteral("%1-%2").arg(min).arg(max);
            // The parts are put together in this order: the off word "Off", 1 to 255 and the unit
            // "s" give "Off, 1-255 s". Steps are mentioned when larger than 1.
            if (!offWord.isEmpty())
                hint = offWord + QStringLiteral(", ") + hint;
            if (step > 1)
                hint += QStringLiteral(" in steps of %1").arg(step);
            if (!unit.isEmpty())
                hint += QLatin1Char(' ') + unit;
            return hint;
        };
        return def;
    }

    TextField &text(const QStringList &keys, const TextRule &rule, Bits bits, Show show,
                    std::function<void(MemoryImage &, const QString &)> write)
    {
        TextField &def =
            add(keys, ValueStyle::Text, QString(), std::move(bits), std::move(show),
                [rule, write](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                    QString stored;
                    const QString error = checkText(value, rule, ctx, &stored);
                    // `write` gets the text after raising and is not called for a refused value,
                    // so the image then stays as it was.
                    if (error.isEmpty())
                        write(image, stored);
                    return error;
                });
        lastOps().makeHint = [rule] {
            return lengthsText(rule) + QStringLiteral(" characters: ") + rule.allowedHint +
                   (emptyAlso(rule) ? QStringLiteral("; or empty") : QString());
        };
        return def;
    }
};

// ---- Model and band limits ---------------------------------------------------------

void addModel(Builder &b)
{
    b.prefix = {QStringLiteral("model")};
    TextRule rule;
    // Equal lengths and no empty text mean the value must fill the area exactly, so no old bytes
    // are left behind a shorter text.
    rule.minLength = rule.maxLength = Region::ModelTextSize;
    rule.emptyAllowed = false;
    // Stricter than the Latin-1 the field is read as. A stored byte outside this range is shown
    // but refused when stored, so the field is exported as raw bytes.
    rule.allowed = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; };
    rule.allowedHint = QStringLiteral("ASCII");
    b.text(
        {QStringLiteral("text")}, rule,
        fixedBits(byteRange(Region::ModelText, Region::ModelTextSize)),
        [](const MemoryImage &image) {
            return QString::fromLatin1(image.read(Region::ModelText, Region::ModelTextSize));
        },
        [](MemoryImage &image, const QString &text) {
            image.write(Region::ModelText, text.toLatin1());
        });
}

void addBandLimits(Builder &b)
{
    b.prefix = {QStringLiteral("band_limits")};
    const char *const keys[4] = {"vhf_lower", "vhf_upper", "uhf_lower", "uhf_upper"};
    const BandLimits &hardware = ModelInfo::HardwareRange;
    for (int i = 0; i < 4; ++i) {
        // The four keys run lower, upper by band: i = 2 is band 1, lower, and i = 3 is band 1,
        // upper.
        const int band = i / 2;
        const bool upper = i % 2 == 1;
        // The model dialog holds a lower limit at or above the band's edge and
        // an upper one at or below it; lower stays below upper.
        const int min = upper ? hardware.lower[band] + 1 : hardware.lower[band];
        // The shift by one leaves room for the other limit. For a hardware range of 136 to 174, a
        // lower limit may be 136-173 and an upper one 137-174.
        const int max = upper ? hardware.upper[band] : hardware.upper[band] - 1;
        b.number(
            {QString::fromLatin1(keys[i])}, min, max, 1, QStringLiteral("MHz"),
            fixedBits(byteRange(Region::BandLimitBytes + 2 * i, 2)),
            [i](const MemoryImage &image) { return image.storedBandLimit(i); },
            [i](MemoryImage &image, int mhz) { image.storeBandLimit(i, mhz); });
        // An unusable limit shows as nothing, and so is written as its bytes.
        b.lastOps().show = [i](const MemoryImage &image, int) {
            // The show made by number() would print the negative value as if it were a limit. Just
            // this callable is replaced; the store and the hint stay as number() made them.
            const int v = image.storedBandLimit(i);
            return v < 0 ? QString() : QString::number(v);
        };
    }
}

// ---- Channels and VFOs ----------------------------------------------------------------

// A channel's tone: gives its text and, for a CTCSS tone, its tenths of a
// hertz (or -1).
QString checkChannelTone(const QString &value, const StoreContext &ctx, QString *stored,
                         int *ctcss = nullptr)
{
    // Reset before any return, so a caller can tell a CTCSS tone (0 or more) from a DCS code, no
    // tone or a refusal.
    if (ctcss)
        *ctcss = -1;
    static const QString none = NoToneWord(Language::English);
    // An empty value and the word in any letter case both mean no tone, and both are stored in the
    // one spelling.
    if (value.isEmpty() || value.compare(none, Qt::CaseInsensitive) == 0) {
        *stored = none;
        return QString();
    }
    // Raised as the tone box raises what is typed (an ASCII text without
    // small letters stays as it is).
    const bool same = std::all_of(value.begin(), value.end(), [](QChar c) {
        // Small letters and anything outside ASCII fail this test and go through toUpper; other
        // texts skip it.
        return c.unicode() < 0x80 && !(c.unicode() >= 'a' && c.unicode() <= 'z');
    });
    const QString upper = same ? value : value.toUpper();
    // DCS is tried before CTCSS. A value that is no code goes on to be read as a decimal.
    if (const std::optional<int> code = parseDcsCode(upper)) {
        // The tone box takes three digits as typed, up to 777.
        if (*code > 777)
            return say(Tr::TextNotTone, ctx).arg(quoted(value));
        // The code's five characters: a line end after them is not its last
        // letter (which tells normal from inverted).
        *stored = upper.left(5);
        return QString();
    }
    QString error;
    // "88.5" becomes 885, and the range 670 to 2541 is 67.0 to 254.1 Hz. Any tenth in it passes
    // here, listed or not. The message of decimalUnits is dropped in favour of one about tones,
    // and the text is rebuilt, so "100" is stored as "100.0".
    const std::optional<qint64> tenths =
        decimalUnits(value, 1, QStringLiteral("88.5"), ctx, &error);
    if (!tenths || *tenths < 670 || *tenths > 2541)
        return say(Tr::TextNotTone, ctx).arg(quoted(value));
    *stored = unitsText(*tenths, 1);
    if (ctcss)
        *ctcss = int(*tenths);
    return QString();
}

// The choices of a record's list column, made once.
const QStringList &cachedChoices(int column, bool vfo)
{
    // Index 0 holds the lists of the channel records and 1 those of the VFOs. They are in English
    // whatever the language of the messages, so a document does not depend on it. The lists are
    // kept to the end of the process, which lets channelStore hold pointers to them.
    static const std::array<std::array<QStringList, ColumnCount>, 2> lists = [] {
        std::array<std::array<QStringList, ColumnCount>, 2> all;
        for (int v = 0; v < 2; ++v) {
            for (int c = 0; c < ColumnCount; ++c)
                all[size_t(v)][size_t(c)] = columnChoices(c, v == 1, Language::English);
        }
        return all;
    }();
    return lists[vfo ? 1 : 0][size_t(column)];
}

// What storing a record's column takes, for any channel of the record.
using ChannelStore =
    std::function<QString(MemoryImage &, const QString &, const StoreContext &, int channel)>;

ChannelStore channelStore(RecordKind kind, int column)
{
    const Language en = Language::English;
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    // The path for values given as text; frequencies and CTCSS tones that are already numbers go
    // through encodeChannelNumber.
    auto encode = [kind, column](MemoryImage &image, int channel, const QString &text) {
        encodeChannelField(image, kind, channel, column, text, Language::English);
    };
    // A frequency of the bands, or (where `empty` is allowed) none at all.
    auto frequency = [encode, kind, column](bool empty) -> ChannelStore {
        return [encode, empty, kind, column](MemoryImage &image, const QString &value,
                                             const StoreContext &ctx, int channel) {
            // Handled before parsing, because an empty text is not a decimal and would get a
            // misleading message.
            if (value.isEmpty()) {
                if (!empty)
                    return say(Tr::TextValueNeeded, ctx);
                encode(image, channel, QString());
                return QString();
            }
            qint64 units = 0;
            // `units` may be filled even when the frequency is refused, so the write below depends
            // on the empty message.
            const QString error = frequencyError(value, ctx, nullptr, &units);
            if (error.isEmpty())
                encodeChannelNumber(image, kind, channel, column, units);
            return error;
        };
    };
    switch (column) {
    case ColRxFreq:
        return frequency(false);
    case ColTxFreq:
        if (vfo) {
            // A VFO keeps an offset in this column, not a second frequency. VFO A is measured
            // against band 0 and VFO B against band 1.
            const int band = kind == RecordKind::VfoA ? 0 : 1;
            return [=](MemoryImage &image, const QString &value, const StoreContext &ctx,
                       int channel) {
                if (value.isEmpty())
                    return say(Tr::TextValueNeeded, ctx);
                QString error;
                const std::optional<qint64> units =
                    decimalUnits(value, FrequencyDecimals, QStringLiteral("0.60000"), ctx, &error);
                if (!units)
                    return error;
                const BandLimits &l = ctx.limits;
                const qint64 width = l.upper[band] - l.lower[band];
                const QString shown = unitsText(*units, FrequencyDecimals);
                // An offset equal to the width passes: with limits of 136 and 174 the width is 38,
                // so 38.00000 is taken and 38.00001 refused.
                if (*units > width * UnitsPerMhz)
                    return say(Tr::TextOffsetTooLarge, ctx).arg(shown).arg(width);
                // The step depends on the receive frequency already in the image, so that column
                // has to be stored before this one. It is the first column of a record, and so has
                // the lower rank.
                const QString rx = decodeChannelField(image, kind, channel, ColRxFreq, en);
                const QString normalised = normalizeOffset(l, shown, band, rx);
                if (frequencyUnits(normalised) != *units) {
                    // Finds the step by trial: 0.00625 MHz is 625 units, and if the normaliser
                    // leaves it alone the step is 6.25 kHz, otherwise it is given as 5. This
                    // serves the wording of the message alone.
                    const QString step =
                        frequencyUnits(normalizeOffset(l, QStringLiteral("0.00625"), band, rx)) ==
                                625
                            ? QStringLiteral("6.25")
                            : QStringLiteral("5");
                    return say(Tr::TextOffsetNotOnStep, ctx).arg(shown, step, normalised);
                }
                encode(image, channel, normalised);
                return QString();
            };
        }
        // A memory channel without transmit frequency is receive-only; the
        // call channel's cannot be emptied.
        return frequency(kind != RecordKind::Call);
    case ColDecode:
    case ColEncode:
        if (vfo || kind == RecordKind::Call) {
            // The VFO window's tone box is a list of the tone choices.
            return [encode](MemoryImage &image, const QString &value, const StoreContext &ctx,
                            int channel) {
                // Stricter than a memory channel: a tone such as 100.1 may be well formed and
                // still be refused, because it has to be an entry of the list as well.
                QString tone;
                if (!checkChannelTone(value, ctx, &tone).isEmpty() ||
                    !isToneListEntry(tone, Language::English))
                    return say(Tr::TextToneNotListed, ctx).arg(quoted(value));
                encode(image, channel, tone);
                return QString();
            };
        }
        return [encode, kind, column](MemoryImage &image, const QString &value,
                                      const StoreContext &ctx, int channel) {
            QString tone;
            int ctcss = -1;
            const QString error = checkChannelTone(value, ctx, &tone, &ctcss);
            // A CTCSS tone is written as its tenths, 88.5 as 885, without going through text
            // again. A DCS code or None leaves `ctcss` at -1 and is written as text.
            if (error.isEmpty() && ctcss >= 0)
                encodeChannelNumber(image, kind, channel, column, ctcss);
            else if (error.isEmpty())
                encode(image, channel, tone);
            return error;
        };
    case ColName: {
        return [encode](MemoryImage &image, const QString &value, const StoreContext &ctx,
                        int channel) {
            const QString upper = value.toUpper();
            for (const QChar c : upper) {
                if (!acceptNameChar(c))
                    return say(Tr::TextBadCharacter, ctx)
                        .arg(quoted(value), quoted(QString(c)),
                             QStringLiteral("A-Z, 0-9, space, ) * + - and ; [ ] ^ _ ` {"));
            }
            // The length is measured after raising, since QString::toUpper can lengthen a text:
            // "ß" becomes "SS".
            if (upper.size() > NameTextLength)
                return say(Tr::TextTooLong, ctx).arg(quoted(value)).arg(NameTextLength);
            encode(image, channel, upper);
            return QString();
        };
    }
    default:
        break;
    }
    // The closure holds a pointer and not a copy of the list. It stays valid because cachedChoices
    // keeps its lists in a static.
    const QStringList *choices = &cachedChoices(column, vfo);
    return [=](MemoryImage &image, const QString &value, const StoreContext &ctx, int channel) {
        const QStringList &entries = *choices;
        const int i = findEntry(entries, value);
        if (i < 0)
            return notOneOf(value, entries, ctx);
        // Index 0 is let through even when the PTT ID is locked, so a document that states the
        // locked value can still be read. This looks at the image, so the column that sets the
        // lock must be stored first.
        if (column == ColPttId && i != 0 && isPttIdLocked(image, kind, channel))
            return say(Tr::TextPttLocked, ctx).arg(quoted(value));
        encodeChannelChoice(image, kind, channel, column, i);
        // Choosing an optional signal sets the PTT ID to Off, as the grid does.
        if (column == ColOptSignal && i != 0)
            encodeChannelField(image, kind, channel, ColPttId, Tr::Off.text(en), en);
        return QString();
    };
}

QString columnHint(RecordKind kind, int column)
{
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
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
        break;
    }
    return choicesHint(cachedChoices(column, vfo));
}

// The key of a column, made once.
const QString &cachedKey(int column, bool vfo)
{
    static const std::array<std::array<QString, ColumnCount>, 2> keys = [] {
        std::array<std::array<QString, ColumnCount>, 2> all;
        for (int c = 0; c < ColumnCount; ++c) {
            all[0][size_t(c)] = QString::fromLatin1(columnKey(c));
            all[1][size_t(c)] = QString::fromLatin1(vfoColumnKey(c));
        }
        return all;
    }();
    return keys[vfo ? 1 : 0][size_t(column)];
}

using RecordOps = std::array<const FieldOps *, ColumnCount>;

// What each column of a record does, for any channel of it.
RecordOps recordOps(Builder &b, RecordKind kind, bool hints)
{
    // Entries start as null, and null stays for a column the record does not have; addRecord skips
    // those.
    RecordOps all{};
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        if (!hasColumn(kind, column))
            continue;
        FieldOps &ops = b.newOps();
        // Kind and column are fixed here while the channel comes with the call, so one behaviour
        // serves all channels of a record kind.
        ops.bits = [kind, column](const MemoryImage &, int channel) {
            return channelFieldBits(kind, channel, column);
        };
        ops.show = [kind, column](const MemoryImage &image, int channel) {
            return decodeChannelField(image, kind, channel, column, Language::English);
        };
        ops.store = channelStore(kind, column);
        // The columns of a memory channel exist while its in-use bit is set. The other kinds get
        // no such condition.
        if (kind == RecordKind::Memory)
            ops.present = [](const MemoryImage &image, int channel) {
                return getChannelValid(image, channel);
            };
        if (hints)
            ops.makeHint = [kind, column] { return columnHint(kind, column); };
        all[size_t(column)] = &ops;
    }
    return all;
}

// The columns of one record. Its PTT ID is stored after its optional
// signal, whose choice sets the PTT ID to Off.
void addRecord(Builder &b, RecordKind kind, int channel, const RecordOps &ops)
{
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    // Holds the table position of this record's PTT ID, which the loop must reach before the
    // optional signal; otherwise the rank of the wrong field would be changed.
    size_t ptt = 0;
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        if (!ops[size_t(column)])
            continue;
        if (column == ColPttId)
            ptt = b.defs.size();
        const ValueStyle style = column == ColName                            ? ValueStyle::Text
                                 : column == ColRxFreq || column == ColTxFreq ? ValueStyle::Number
                                                                              : ValueStyle::Word;
        b.addShared(cachedKey(column, vfo), style, QString(), ops[size_t(column)], channel);
        // With the optional signal at rank 24, the PTT ID moves to 25, ahead of the next field at
        // 26. Its place in the table, and so in the text, does not change. Stored the other way
        // round, the optional signal would overwrite the PTT ID.
        if (column == ColOptSignal)
            b.defs[ptt].rank = b.defs.back().rank + 1;
    }
}

// A free channel the grid would leave: record and name erased, out of the
// scan list.
bool isCleanFree(const MemoryImage &image, int channel)
{
    const int record = recordAddress(RecordKind::Memory, channel);
    const int name = nameSlotAddress(channel);
    // One leftover byte or a set scan bit is enough to make the channel dirty. Its remains are
    // then reported as unmapped instead of being lost behind "free".
    return !getChannelValid(image, channel) && !getScanAdd(image, channel) &&
           image.read(record, Region::RowSize) == QByteArray(Region::RowSize, char(0xFF)) &&
           image.read(name, NameSlotSize) == QByteArray(NameSlotSize, char(0xFF));
}

BitSpan mapBit(int map, int channel)
{
    return channelMapBit(map, channel).span();
}

void addChannels(Builder &b)
{
    // The state: "free" covers a clean free channel's bytes (a dirty one
    // leaves them to `unmapped`), "programmed" the in-use bit.
    FieldOps &state = b.newOps();
    state.bits = [](const MemoryImage &image, int n) {
        QList<BitSpan> bits{mapBit(Region::InUseMap, n)};
        // The bits depend on the contents. Claiming the erased bytes here lets a clean free
        // channel appear as one line without unmapped rows.
        if (isCleanFree(image, n)) {
            bits.append(mapBit(Region::ScanAddMap, n));
            bits.append(byteRange(recordAddress(RecordKind::Memory, n), Region::RowSize));
            bits.append(byteRange(nameSlotAddress(n), NameSlotSize));
        }
        return bits;
    };
    state.show = [](const MemoryImage &image, int n) {
        return getChannelValid(image, n) ? QStringLiteral("programmed") : QStringLiteral("free");
    };
    state.store = [](MemoryImage &image, const QString &value, const StoreContext &ctx, int n) {
        // Unlike the list fields, the state is matched with its exact letter case. "free" also
        // clears the channel's contents, not just the in-use bit.
        if (value == QLatin1String("free")) {
            DeleteChannel(image, n);
            return QString();
        }
        if (value == QLatin1String("programmed")) {
            // A channel already in use keeps its contents. A new one is started on the lower limit
            // of the first band, put through the normaliser, so it has a usable frequency before
            // its columns are stored.
            if (!getChannelValid(image, n))
                programChannel(
                    image, n, normalizeFrequency(ctx.limits, QString::number(ctx.limits.lower[0])));
            return QString();
        }
        return notOneOf(value, {QStringLiteral("free"), QStringLiteral("programmed")}, ctx);
    };
    // Made once for all 128 channels, and without hints: exportText describes the columns in one
    // comment above them.
    const RecordOps columns = recordOps(b, RecordKind::Memory, false);
    const QString channelsKey = QStringLiteral("channels");
    size_t first = 0; // channel 1's columns, which the others repeat
    size_t end = 0;
    for (int n = 1; n <= MemoryChannels; ++n) {
        // Set again for each channel, because the columns of the one before left its number in the
        // prefix. The state goes in ahead of the columns, so a channel is programmed before they
        // are stored.
        b.prefix = {channelsKey};
        const QString number = QString::number(n);
        b.addShared(number, ValueStyle::Word, QString(), &state, n);
        b.prefix = {channelsKey, number};
        // Channel 1 is built in full. The others copy its range of the table, which has to be
        // complete before the first repeat.
        if (n == 1) {
            first = b.defs.size();
            addRecord(b, RecordKind::Memory, n, columns);
            end = b.defs.size();
        } else {
            b.repeat(first, end, n);
        }
    }
}

void addVfos(Builder &b)
{
    const struct
    {
        RecordKind kind;
        const char *key;
    } records[] = {
        {RecordKind::VfoA, "vfo_a"}, {RecordKind::VfoB, "vfo_b"}, {RecordKind::Call, "call"}};
    for (const auto &r : records) {
        b.prefix = {QStringLiteral("vfos"), QString::fromLatin1(r.key)};
        // These records are not memory channels, so 0 is passed. Only VFO A asks for hints, which
        // spares the text from giving them three times.
        addRecord(b, r.kind, 0, recordOps(b, r.kind, r.kind == RecordKind::VfoA));
    }
}

// ---- Settings blocks -------------------------------------------------------------------

void addOptionFields(Builder &b, OptionFieldOwner owner)
{
    for (int i = 0; i < int(OptionField::Count); ++i) {
        const OptionField f = OptionField(i);
        // The sections share this loop and pick their own fields, so the order of the keys within
        // a section follows the enum.
        if (optionFieldOwner(f) != owner)
            continue;
        const OptionFieldPosition p = optionFieldPosition(f);
        const QString key = QString::fromLatin1(optionFieldKey(f));
        // One byte with a mask: other fields may use the remaining bits of the same byte.
        const Bits bits = fixedBits({{p.address, p.mask}});
        auto write = [f](MemoryImage &image, int value) {
            // The value shown and the value stored may differ, so the write goes through
            // storedOptionFieldValue, while readOptionFieldValue gives the shown side.
            writeOptionField(image, f, storedOptionFieldValue(f, value));
        };
        if (f == OptionField::Priority) {
            // The one field here that is a number: a memory channel from 1 to 128, with 0 written
            // as the word for none.
            b.number(
                {key}, 1, MemoryChannels, 1, QString(), bits,
                [f](const MemoryImage &image) { return readOptionFieldValue(image, f); }, write,
                Tr::None.text(Language::English));
            continue;
        }
        b.choice(
            {key}, optionFieldEntries(f, Language::English), bits,
            [f](const MemoryImage &image) { return readOptionFieldValue(image, f); }, write);
        if (f == OptionField::PttIdType) {
            // A newly chosen type starts with its default codes, as in the dialog.
            FieldOps &ops = b.lastOps();
            // The store made by choice() is moved into the new one before being replaced, so the
            // value is still checked and written by the usual rules first.
            ops.store = [plain = std::move(ops.store)](MemoryImage &image, const QString &value,
                                                       const StoreContext &ctx, int channel) {
                const int before = readOptionField(image, OptionField::PttIdType);
                const QString error = plain(image, value, ctx, channel);
                // Defaults are written on a real change of type. Storing the type already present,
                // as enumerateFields does on its scratch copy, leaves the codes alone. New codes
                // must be stored after the type, or the defaults would replace them.
                if (error.isEmpty() && readOptionField(image, OptionField::PttIdType) != before) {
                    const PttIdCodeFormat format = pttIdCodeFormat(
                        PttIdType(readOptionFieldValue(image, OptionField::PttIdType)));
                    writeOptionText(image, OptionText::Bot, QString::fromLatin1(format.defaultBot));
                    writeOptionText(image, OptionText::Eot, QString::fromLatin1(format.defaultEot));
                }
                return error;
            };
        }
    }
}

void addOptionalFeatures(Builder &b)
{
    b.prefix = {QStringLiteral("optional_features")};
    addOptionFields(b, OptionFieldOwner::OptionFeatures);

    TextRule pin;
    // The minimum stays 0 and the empty text is allowed, so a PIN can be removed.
    pin.maxLength = 6;
    pin.allowed = [](QChar c) { return c >= u'0' && c <= u'9'; };
    pin.allowedHint = QStringLiteral("digits");
    TextRule message;
    message.maxLength = 6;
    // Small letters are raised and then checked, so "abc" is stored as "ABC".
    message.upper = true;
    message.allowed = [](QChar c) {
        return c == u' ' || c == u'*' || c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
               (c >= u'A' && c <= u'Z');
    };
    message.allowedHint = QStringLiteral("A-Z, 0-9, space, * + -");
    for (const std::pair<OptionText, TextRule> &entry :
         {std::pair{OptionText::Pin, pin}, {OptionText::Message, message}}) {
        const OptionText text = entry.first;
        b.text(
            {QString::fromLatin1(optionTextKey(text))}, entry.second,
            [text](const MemoryImage &image) { return optionTextBits(image, text); },
            [text](const MemoryImage &image) { return readOptionText(image, text); },
            [text](MemoryImage &image, const QString &value) {
                writeOptionText(image, text, value);
            });
    }
    // The PTT-ID codes in the form of the stored type.
    for (const OptionText text : {OptionText::Bot, OptionText::Eot}) {
        b.add(
            {QString::fromLatin1(optionTextKey(text))}, ValueStyle::Text,
            QStringLiteral("MSK: up to 6 characters; DTMF: 3-8, 5-Tone: 5 of 0-9, A-F"),
            [text](const MemoryImage &image) { return optionTextBits(image, text); },
            [text](const MemoryImage &image) { return readOptionText(image, text); },
            [text](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                // The rule is chosen when a value is stored, from the type then in the image, so a
                // type changed just before already applies. That is why these two do not use
                // text(), whose rule is fixed when the table is built.
                const PttIdType type =
                    PttIdType(readOptionFieldValue(image, OptionField::PttIdType));
                TextRule rule;
                if (type == PttIdType::Msk) {
                    rule.maxLength = 6;
                    rule.allowed = isPrintable;
                    rule.allowedHint = QStringLiteral("single-byte");
                } else {
                    // For DTMF "12" is too short and "123A" passes; the remaining type takes
                    // exactly five digits. An empty code is refused for both, while MSK allows it.
                    rule.minLength = type == PttIdType::Dtmf ? 3 : 5;
                    rule.maxLength = type == PttIdType::Dtmf ? 8 : 5;
                    rule.emptyAllowed = false;
                    rule.upper = true;
                    rule.allowed = isHexDigit;
                    rule.allowedHint = QStringLiteral("0-9, A-F");
                }
                QString stored;
                const QString error = checkText(value, rule, ctx, &stored);
                if (error.isEmpty())
                    writeOptionText(image, text, stored);
                return error;
            });
    }
}

void addKeyAssignment(Builder &b)
{
    b.prefix = {QStringLiteral("key_assignment")};
    addOptionFields(b, OptionFieldOwner::KeyAssignment);
}

void addOptionSignal(Builder &b)
{
    b.prefix = {QStringLiteral("option_signal")};
    const OptSignal::Range normal = OptSignal::range(0);
    const OptSignal::Range carrier = OptSignal::range(1);
    b.number(
        {QStringLiteral("normal")}, normal.minimum, normal.maximum, normal.step,
        QStringLiteral("ms"), fixedBits({{OptSignal::address(0), 0xFF}}),
        [](const MemoryImage &image) { return OptSignal::read(image, 0); },
        [](MemoryImage &image, int v) { OptSignal::write(image, 0, v); });
    // The numbers start one above the minimum and the off word stands for 0. Steps are therefore
    // counted from that raised start.
    b.number(
        {QStringLiteral("carrier")}, carrier.minimum + 1, carrier.maximum, carrier.step, QString(),
        fixedBits({{OptSignal::address(1), 0xFF}}),
        [](const MemoryImage &image) { return OptSignal::read(image, 1); },
        [](MemoryImage &image, int v) { OptSignal::write(image, 1, v); },
        Tr::Off.text(Language::English));
}

QString checkBroadcast(const QString &value, int band, const StoreContext &ctx, QString *text)
{
    QString error;
    const std::optional<qint64> units =
        decimalUnits(value, FrequencyDecimals, QStringLiteral("87.50"), ctx, &error);
    if (!units)
        return error;
    const BroadcastRadio::BandInfo &info = BroadcastRadio::bands()[size_t(band)];
    // Both ends of the band are allowed here, unlike the radio bands in frequencyError, whose
    // upper limit is outside.
    if (*units < info.lower || *units > info.upper)
        return say(Tr::TextBroadcastOutside, ctx)
            .arg(unitsText(*units, FrequencyDecimals), QString::fromLatin1(info.text));
    // 5000 units of 10 Hz are 50 kHz: 87.55 is 8755000 and passes, 87.53 leaves 3000. A multiple
    // of 5000 also divides evenly by 1000, so the two decimals below lose nothing.
    if (*units % 5000 != 0)
        return say(Tr::TextBroadcastNotOnGrid, ctx).arg(unitsText(*units, FrequencyDecimals));
    *text = unitsText(*units / 1000, 2); // MHz with two decimals, as the grid shows it
    return QString();
}

void addBroadcastRadio(Builder &b)
{
    using namespace BroadcastRadio;
    b.prefix = {QStringLiteral("broadcast_radio")};
    b.number(
        {QStringLiteral("channel")}, 0, LastChannel, 1, QString(),
        fixedBits({CurrentChannel.span()}),
        [](const MemoryImage &image) { return readSettings(image).channel; },
        [](MemoryImage &image, int v) { CurrentChannel.write(image, v); });
    auto bitsOf = [](const BitField &f) { return fixedBits({f.span()}); };
    b.choice(
        {QStringLiteral("work_mode")}, {QStringLiteral("VFO"), QStringLiteral("Channel")},
        bitsOf(WorkMode), [](const MemoryImage &image) { return WorkMode.read(image); },
        [](MemoryImage &image, int v) { WorkMode.write(image, v); });
    b.choice(
        {QStringLiteral("band")}, bandTexts(), bitsOf(Band),
        [](const MemoryImage &image) { return Band.read(image); },
        [](MemoryImage &image, int v) { Band.write(image, v); });
    b.choice(
        {QStringLiteral("step")}, stepTexts(), bitsOf(Step),
        [](const MemoryImage &image) { return Step.read(image); },
        [](MemoryImage &image, int v) { Step.write(image, v); });
    for (int k = 0; k < FrequencyCount; ++k) {
        QStringList keys;
        // Slot 0 is the VFO and the presets follow, counted from 0 in the text: k = 1 is
        // presets.0.
        if (k == 0)
            keys << QStringLiteral("vfo");
        else
            keys << QStringLiteral("presets") << QString::number(k - 1);
        b.add(
            keys, ValueStyle::Number,
            k <= 1 ? QStringLiteral("MHz, on the 50 kHz grid of the band") : QString(),
            fixedBits(byteRange(FrequencyBase + 4 * k, 4)),
            [k](const MemoryImage &image) {
                // What the four bytes show depends on the band stored in the image, not on these
                // bytes alone.
                return ReadRadioFrequency(image, k, Band.read(image));
            },
            [k](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                // An empty text clears a preset, but the VFO must have a frequency.
                if (value.isEmpty()) {
                    if (k == 0)
                        return say(Tr::TextValueNeeded, ctx);
                    WriteRadioFrequency(image, k, QString());
                    return QString();
                }
                QString text;
                // Checked against the band in the image at this moment, so the band has to be
                // stored before the frequencies. It is added to the table ahead of them.
                const QString error = checkBroadcast(value, Band.read(image), ctx, &text);
                if (error.isEmpty())
                    WriteRadioFrequency(image, k, text);
                return error;
            });
    }
}

// ---- Signalling ----------------------------------------------------------------------

void addDtmf(Builder &b)
{
    b.prefix = {QStringLiteral("dtmf")};
    for (int i = 0; i < dtmf::SettingCount; ++i) {
        const dtmf::Setting s = dtmf::Setting(i);
        // setting, settingKey, unitMs and readSetting are found through the type of their
        // argument, which selects the dtmf functions here and the fivetone ones in addFiveTone.
        const ByteSetting &byte = setting(s);
        const QString key = QString::fromLatin1(settingKey(s));
        const Bits bits = fixedBits({{byte.address, 0xFF}});
        const int unit = unitMs(s);
        if (unit > 0) {
            // The text gives milliseconds and the byte a count of units: with a unit of 10, a byte
            // of 7 reads as 70. Since the minimum and the step are both multiples of the unit, the
            // division when writing leaves no remainder.
            b.number(
                {key}, byte.low() * unit, byte.high() * unit, unit, QStringLiteral("ms"), bits,
                [s, unit](const MemoryImage &image) { return readSetting(image, s) * unit; },
                [s, unit](MemoryImage &image, int ms) { writeSetting(image, s, ms / unit); });
            continue;
        }
        b.choice(
            {key}, dtmf::settingEntries(s, Language::English), bits,
            [s](const MemoryImage &image) { return readSetting(image, s); },
            [s](MemoryImage &image, int v) { writeSetting(image, s, v); });
    }
    auto addKeys = [&b](const QStringList &keys, const dtmf::KeyCodeField &field, int minKeys,
                        const QString &hint) {
        TextRule rule;
        rule.minLength = minKeys;
        rule.maxLength = field.maxKeys;
        rule.upper = true;
        rule.allowed = [](QChar c) { return dtmf::isKey(c); };
        rule.allowedHint = hint;
        // The code bytes and the length byte lie apart but make one field, so a difference in
        // either is reported under the same key.
        QList<BitSpan> bits = byteRange(field.codeAddress, 5);
        bits.append({field.lengthAddress, 0xFF});
        b.text(
            keys, rule, fixedBits(bits),
            [field](const MemoryImage &image) { return dtmf::readKeys(image, field); },
            [field](MemoryImage &image, const QString &keys) {
                dtmf::writeKeys(image, field, keys);
            });
    };
    const QString keysHint = QStringLiteral("0-9, A-D, *, #");
    for (int c = 0; c < dtmf::CodeCount; ++c) {
        const dtmf::Code code = dtmf::Code(c);
        // At least three keys, or none at all, because the rule leaves emptyAllowed on. The
        // autodial entries below have no minimum.
        addKeys({QString::fromLatin1(dtmf::codeKey(code))}, dtmf::codeField(code), 3, keysHint);
    }
    for (int k = 0; k < dtmf::AutodialCount; ++k)
        addKeys({QStringLiteral("autodial"), QString::number(k + 1)}, dtmf::autodialField(k), 0,
                keysHint);
}

void addFiveTone(Builder &b)
{
    using namespace fivetone;
    b.prefix = {QStringLiteral("five_tone")};
    for (int i = 0; i < SettingCount; ++i) {
        const Setting s = Setting(i);
        const ByteSetting &byte = setting(s);
        const QString key = QString::fromLatin1(settingKey(s));
        const Bits bits = fixedBits({{byte.address, 0xFF}});
        const int unit = unitMs(s);
        if (unit > 0) {
            // The limits cover all 256 values of the byte: a unit of 10 gives 0-2550 ms in steps
            // of 10.
            b.number(
                {key}, 0, 255 * unit, unit, QStringLiteral("ms"), bits,
                [s, unit](const MemoryImage &image) { return readSetting(image, s) * unit; },
                [s, unit](MemoryImage &image, int ms) { writeSetting(image, s, ms / unit); });
        } else if (s == Setting::AutoResetTimer) {
            // The off word takes the 0 and the numbers the rest, so any byte value has a text.
            b.number(
                {key}, 1, 255, 1, QStringLiteral("s"), bits,
                [s](const MemoryImage &image) { return readSetting(image, s); },
                [s](MemoryImage &image, int v) { writeSetting(image, s, v); },
                Tr::Off.text(Language::English));
        } else {
            b.choice(
                {key}, settingEntries(s, Language::English), bits,
                [s](const MemoryImage &image) { return readSetting(image, s); },
                [s](MemoryImage &image, int v) { writeSetting(image, s, v); });
        }
    }
    QStringList digits;
    // The position in the list is the digit's value, so the index that choice() stores is the
    // digit itself.
    for (int d = 0; d < DigitCount; ++d)
        digits << QString::number(d, 16).toUpper();
    for (int standard = 0; standard < StandardCount; ++standard) {
        const int at = timingAddress(standard);
        b.prefix = {QStringLiteral("five_tone"), QStringLiteral("standards"),
                    standardName(standard)};
        // Each of the three is written through the standard's timing, the
        // other two as they are.
        auto timing = [standard](int Timing::*member) {
            // Gives a pair of reader and writer for one member of the timing. The writer reads the
            // whole timing, changes that member and writes it back, so the two others keep their
            // values.
            return std::pair{[standard, member](const MemoryImage &image) {
                                 return readTiming(image, standard).*member;
                             },
                             [standard, member](MemoryImage &image, int v) {
                                 Timing t = readTiming(image, standard);
                                 t.*member = v;
                                 writeTiming(image, standard, t);
                             }};
        };
        const auto period = timing(&Timing::periodMs);
        const auto group = timing(&Timing::groupDigit);
        const auto repeat = timing(&Timing::repeatDigit);
        // A stored period below 20 is shown but refused when stored, so the text gives it as raw
        // bytes.
        b.number({QStringLiteral("period")}, 20, 255, 1, QStringLiteral("ms"),
                 fixedBits({{at, 0xFF}}), period.first, period.second);
        // Group and repeat share a byte: with 0xA3 the group is A and the repeat 3. Separate masks
        // let a comparison name the one that changed.
        b.choice({QStringLiteral("group")}, digits, fixedBits({{at + 1, 0xF0}}), group.first,
                 group.second);
        b.choice({QStringLiteral("repeat")}, digits, fixedBits({{at + 1, 0x0F}}), repeat.first,
                 repeat.second);
    }
    b.prefix = {QStringLiteral("five_tone"), QStringLiteral("tones")};
    for (int d = 0; d < DigitCount; ++d) {
        const int at = toneAddress(d);
        b.add(
            {digits[d]}, ValueStyle::Number, d == 0 ? QStringLiteral("Hz, 0.0-3200.0") : QString(),
            fixedBits(byteRange(at, 2)),
            [d](const MemoryImage &image) { return unitsText(readTones(image)[size_t(d)], 1); },
            [d](MemoryImage &image, const QString &value, const StoreContext &ctx) {
                QString error;
                const std::optional<qint64> tenths =
                    decimalUnits(value, 1, QStringLiteral("2400.0"), ctx, &error);
                if (!tenths)
                    return error;
                // Tones are kept in tenths of a hertz, so 2400.0 is 24000. The limit of 32000 fits
                // in the two bytes.
                if (*tenths > 32000)
                    return say(Tr::TextOutOfRange, ctx)
                        .arg(quoted(value), QStringLiteral("0.0"), QStringLiteral("3200.0"));
                writeTone(image, d, int(*tenths));
                return QString();
            });
    }
    b.prefix = {QStringLiteral("five_tone")};
    TextRule shortCode;
    shortCode.maxLength = ShortCodeDigits;
    shortCode.upper = true;
    shortCode.allowed = isHexDigit;
    shortCode.allowedHint = QStringLiteral("0-9, A-F");
    b.text(
        {QStringLiteral("id_code")}, shortCode, fixedBits(byteRange(idCodeAddress(), 3)),
        [](const MemoryImage &image) { return readIdCode(image); },
        [](MemoryImage &image, const QString &v) { writeIdCode(image, v); });
    TextRule stun = shortCode;
    // The stun codes take the same characters but have a minimum length. emptyAllowed is copied
    // along, so an empty code is still accepted.
    stun.minLength = StunCodeMinLength;
    stun.maxLength = StunCodeDigits;
    for (int c = 0; c < StunCodeCount; ++c) {
        const StunCode code = StunCode(c);
        const StunCodeField &f = stunCodeField(code);
        QList<BitSpan> bits = byteRange(f.codeAddress, 5);
        bits.append({f.lengthAddress, 0xFF});
        b.text(
            {QString::fromLatin1(stunCodeKey(code))}, stun, fixedBits(bits),
            [code](const MemoryImage &image) { return readStunCode(image, code); },
            [code](MemoryImage &image, const QString &v) { writeStunCode(image, code, v); });
    }
    b.prefix = {QStringLiteral("five_tone"), QStringLiteral("encode_groups")};
    for (int g = 0; g < EncodeGroupCount; ++g) {
        b.text(
            {QString::number(g + 1)}, shortCode, fixedBits(byteRange(encodeGroupAddress(g), 3)),
            [g](const MemoryImage &image) { return readEncodeGroup(image, g); },
            [g](MemoryImage &image, const QString &v) { writeEncodeGroup(image, g, v); });
    }
}

void addMsk(Builder &b)
{
    b.prefix = {QStringLiteral("msk")};
    TextRule rule;
    rule.maxLength = msk::CodeLength;
    rule.upper = true;
    rule.allowed = [](QChar c) { return msk::isCodeChar(c); };
    rule.allowedHint = QStringLiteral("0-9, A-F");
    for (int n = 0; n < msk::CodeCount; ++n) {
        QStringList keys;
        // Code 0 is the radio's own, under a key of its own. The list keeps the index as its
        // number, so it starts at 1.
        if (n == 0)
            keys << QStringLiteral("id_code");
        else
            keys << QStringLiteral("call_list") << QString::number(n);
        b.text(
            keys, rule,
            fixedBits(byteRange(Region::MskCodes + msk::CodeLength * n, msk::CodeLength)),
            [n](const MemoryImage &image) { return msk::readCode(image, n); },
            [n](MemoryImage &image, const QString &code) { msk::writeCode(image, n, code); });
    }
}

void addStun(Builder &b)
{
    b.prefix = {QStringLiteral("stun")};
    addOptionFields(b, OptionFieldOwner::Stun);
}

void addEmbeddedMessage(Builder &b)
{
    b.prefix = {QStringLiteral("embedded_message")};
    TextRule rule;
    // The length is limited, but the field's bits cover the whole area, so a change in bytes
    // behind the text is noticed too.
    rule.maxLength = embmsg::MaxLength;
    rule.allowed = isPrintable;
    rule.allowedHint = QStringLiteral("single-byte");
    b.text(
        {QStringLiteral("text")}, rule,
        fixedBits(byteRange(Region::EmbeddedMessage, Region::EmbeddedMessageSize)),
        [](const MemoryImage &image) { return embmsg::readMessage(image); },
        [](MemoryImage &image, const QString &text) { embmsg::writeMessage(image, text); });
}

void addCalibration(Builder &b)
{
    const QStringList inputs = inputGainTexts();
    const QStringList outputs = outputGainTexts();
    for (const CalibrationField &f : calibrationFields()) {
        // The key of a calibration field is dotted: "a.b.c" gives the maps a and b below
        // calibration and the field c.
        const QStringList keys = QString::fromLatin1(f.key).split(QLatin1Char('.'));
        b.prefix = QStringList{QStringLiteral("calibration")} + keys.mid(0, keys.size() - 1);
        const QString key = keys.last();
        const Bits bits = fixedBits(calibrationFieldBits(f));
        // The field is captured by copy, since the callables are kept in the table long after this
        // loop.
        auto read = [f](const MemoryImage &image) { return readCalibrationField(image, f); };
        auto write = [f](MemoryImage &image, int v) { writeCalibrationField(image, f, v); };
        if (f.kind == CalibrationKind::Number)
            b.number({key}, 0, calibrationFieldLimit(f), 1, QString(), bits, read, write);
        else
            b.choice({key}, f.kind == CalibrationKind::InputGain ? inputs : outputs, bits, read,
                     write);
    }
}

// The fields and what they do, made once and kept to the end of the process.
struct FieldTable
{
    // Deques, because the fields hold plain pointers to these elements; a vector would move them
    // as it grows.
    std::deque<FieldOps> ops;
    std::deque<PlainOps> plain;
    std::deque<QStringList> parents;
    std::vector<TextField> defs;
};

FieldTable *buildTextFields()
{
    // Not deleted anywhere, so the fields are still valid while other statics are destroyed at
    // exit.
    auto *table = new FieldTable;
    Builder b(table->ops, table->plain, table->parents);
    // Saves moving the fields while the table grows; the number is no limit.
    b.defs.reserve(2600);
    // The order of these calls is the order of the sections in the text, and it sets the ranks.
    // Field indexes follow it too, so they should not be kept beyond a run of the program.
    addModel(b);
    addBandLimits(b);
    addChannels(b);
    addVfos(b);
    addOptionalFeatures(b);
    addKeyAssignment(b);
    addOptionSignal(b);
    addBroadcastRadio(b);
    addDtmf(b);
    addFiveTone(b);
    addMsk(b);
    addStun(b);
    addEmbeddedMessage(b);
    addCalibration(b);
    // Moving the vector leaves the pointers inside the fields intact, as they lead into the deques
    // that `table` already owns.
    table->defs = std::move(b.defs);
    return table;
}

bool sameBits(const MemoryImage &a, const MemoryImage &b, const QList<BitSpan> &bits)
{
    // Bits outside the masks may differ, so a store that also changes other fields can still count
    // as exact for its own.
    for (const BitSpan &s : bits) {
        if ((a.byte(s.address) & s.mask) != (b.byte(s.address) & s.mask))
            return false;
    }
    return true;
}

QString hexByte(int b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString quoted(const QString &text)
{
    constexpr int Longest = 40;
    QString out;
    // The text is cut to 40 characters before escaping, so the result can be longer than that.
    // Surrogates are escaped one by one, so a cut through a pair leaves no broken half.
    for (const QChar c : text.left(Longest)) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isSurrogate())
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    if (text.size() > Longest)
        out += QStringLiteral("...");
    return out;
}

QString checkFrequency(const QString &text, const StoreContext &ctx, QString *normalised,
                       qint64 *units)
{
    return frequencyError(text, ctx, normalised, units);
}

QString addressKey(int address)
{
    // At least three digits: 5 gives "0x005" and 3744 gives "0xEA0". The prefix is added after the
    // letters are raised and so keeps its small x.
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(address, 3, 16, QLatin1Char('0')).toUpper();
}

const std::vector<TextField> &textFields()
{
    // Initialised on the first call, which C++ guarantees to happen once even with several
    // threads. Later calls return the same vector.
    static const FieldTable *const table = buildTextFields();
    return table->defs;
}

int channelStateField(int channel)
{
    static const std::vector<int> states = [] {
        std::vector<int> indexes(MemoryChannels + 1, -1);
        const std::vector<TextField> &defs = textFields();
        for (size_t i = 0; i < defs.size(); ++i) {
            // A depth of two is the state, such as channels.12; the columns lie one level deeper.
            // Slot 0 stays at -1, as channels count from 1.
            if (defs[i].channel > 0 && defs[i].depth() == 2)
                indexes[size_t(defs[i].channel)] = int(i);
        }
        return indexes;
    }();
    // at() throws std::out_of_range for a channel above 128; a negative one turns into a huge
    // index and throws as well.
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
    // One hex byte per span, with the bits of other fields cleared: 0xA3 under the mask 0x0F gives
    // "03".
    for (const BitSpan &s : bits)
        bytes << hexByte(image.byte(s.address) & s.mask);
    return bytes.join(QLatin1Char(' '));
}

void programChannel(MemoryImage &image, int channel, const QString &rx)
{
    EncodeNewChannel(image, channel, rx);
}

void programChannel(MemoryImage &image, int channel, qint64 rx)
{
    EncodeNewChannel(image, channel, rx);
}

QByteArray coverageMap(const MemoryImage &image)
{
    QByteArray map(Region::ImageSize, '\0');
    for (const TextField &def : textFields()) {
        // A free channel's columns are left out, so the same address can be covered in one image
        // and not in another.
        if (!def.present(image))
            continue;
        for (const BitSpan &s : def.bits(image))
            map[s.address] = char(quint8(map[s.address]) | s.mask);
    }
    return map;
}

QList<FieldValue> enumerateFields(const MemoryImage &source)
{
    MemoryImage image = source;
    // Frequencies are read and checked against the limits stored in the image itself. They are set
    // on a copy, which leaves the caller's image alone.
    image.bandLimits() = effectiveBandLimits(source);
    StoreContext ctx;
    ctx.limits = image.bandLimits();
    MemoryImage scratch = image;

    QList<FieldValue> fields;
    const std::vector<TextField> &defs = textFields();
    QByteArray covered(Region::ImageSize, '\0');
    for (size_t i = 0; i < defs.size(); ++i) {
        const TextField &def = defs[i];
        // A skipped field claims no bits, so bytes it would own turn up among the unmapped runs
        // unless another field covers them.
        if (!def.present(image))
            continue;
        FieldValue v;
        v.field = int(i);
        v.path = def.path();
        v.bits = def.bits(image);
        v.shown = def.show(image);
        v.raw = rawBits(image, v.bits);
        // Exact when storing the shown value by the field's own rules gives
        // back its bits.
        const QString refused = def.store(scratch, v.shown, ctx);
        // Both conditions count: a refused text is not exact, and neither is one that is accepted
        // but stores other bits. Changes outside v.bits are ignored, such as the PTT ID that an
        // optional signal resets.
        v.exact = refused.isEmpty() && sameBits(scratch, image, v.bits);
        // Side effects of one store would falsify the test of the next field, so the scratch copy
        // is put back. The comparison skips this when nothing has changed.
        if (scratch.bytes() != image.bytes())
            scratch.replace(image.bytes());
        for (const BitSpan &s : v.bits)
            covered[s.address] = char(quint8(covered[s.address]) | s.mask);
        fields.append(v);
    }

    // The bits no field covers, in runs of bytes within a row; a run goes on
    // across a single byte that the fields cover whole.
    for (int row = 0; row < Region::RowCount; ++row) {
        const int base = row * Region::RowSize;
        // A byte with some of its bits covered still counts as uncovered; its mask then holds the
        // rest.
        auto uncovered = [&](int i) { return quint8(covered[base + i]) != 0xFF; };
        int i = 0;
        while (i < Region::RowSize) {
            if (!uncovered(i)) {
                ++i;
                continue;
            }
            // With offsets 3 and 5 uncovered and 4 covered, the run is 3-5. Two covered bytes in a
            // row end it, and so does the end of the row.
            int end = i + 1;
            while (end < Region::RowSize &&
                   (uncovered(end) || (end + 1 < Region::RowSize && uncovered(end + 1))))
                ++end;
            FieldValue v;
            // `field` is not set for these entries, which is how exportText and the comparison
            // tell them from fields of the table.
            v.path = {QStringLiteral("unmapped"), addressKey(base + i)};
            for (int j = i; j < end; ++j)
                v.bits.append({base + j, quint8(~quint8(covered[base + j]))});
            // The mask is what the fields leave over, so a bridged byte has mask 0 and reads "00"
            // here whatever it holds. Its real value is given by the field that covers it.
            v.raw = rawBits(image, v.bits);
            v.shown = v.raw;
            fields.append(v);
            i = end;
        }
    }
    return fields;
}

} // namespace zr::textform
