/*
 * Checks values from a document against the rules for numbers, lists, texts, frequencies and
 * tones, and words the short notes that describe such rules. A check returns an empty string when
 * the value is taken and hands its result back through a pointer; otherwise it returns a message
 * in the context's language. Decimals are compared as whole counts of their last place, so no
 * floating-point rounding enters a range or step test. The memory image is not touched here:
 * storing an accepted result is left to the caller.
 */
#include "textform/fieldrules.h"

#include "channels/channelcsv.h"
#include "image/codecs.h"
#include "image/fields.h"
#include "signalling/dtmfblock.h"
#include "texts/textpairs.h"

namespace zr::textform {

namespace {

// With five decimals 145.125 MHz becomes the count 14512500, and 100000 such units make one MHz;
// the two constants must change together.
constexpr int FrequencyDecimals = 5; // MHz in 10 Hz units
constexpr qint64 UnitsPerMhz = 100000;
constexpr int LowestCtcss = 670; // tenths of a hertz
constexpr int HighestCtcss = 2541;
constexpr int HighestDcs = 777; // the tone box takes three digits as typed

QString say(const TextPair &pair, const StoreContext &ctx)
{
    return pair.text(ctx.lang);
}

// Tests one UTF-16 unit at a time, so a character stored as a surrogate pair is seen as two units,
// and neither falls in the ranges written out here.
bool allowed(CharSet set, QChar c)
{
    const char16_t u = c.unicode();
    switch (set) {
    case CharSet::Ascii:
        return u >= 0x20 && u <= 0x7E;
    case CharSet::Digits:
        return u >= u'0' && u <= u'9';
    case CharSet::PowerOnMessage:
        return u == u' ' || u == u'*' || u == u'+' || u == u'-' || (u >= u'0' && u <= u'9') ||
               (u >= u'A' && u <= u'Z');
    case CharSet::SingleByte:
        // Leaves out the control codes 0x7F to 0x9F and also 0xFF.
        return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFE);
    case CharSet::Hex:
        return HexCode.has(c);
    case CharSet::DtmfKeys:
        return dtmf::isKey(c);
    }
    return false;
}

QString charsNote(CharSet set)
{
    switch (set) {
    case CharSet::Ascii:
        return QStringLiteral("ASCII");
    case CharSet::Digits:
        return QStringLiteral("digits");
    case CharSet::PowerOnMessage:
        return QStringLiteral("A-Z, 0-9, space, * + -");
    case CharSet::SingleByte:
        return QStringLiteral("single-byte");
    case CharSet::Hex:
        return QStringLiteral("0-9, A-F");
    case CharSet::DtmfKeys:
        return QStringLiteral("0-9, A-D, *, #");
    }
    return QString();
}

// "up to 6", "6" or "3-8": the lengths a rule takes.
QString lengthsText(const TextRule &rule)
{
    if (rule.minLength <= 1 && rule.emptyAllowed)
        return QStringLiteral("up to %1").arg(rule.maxLength);
    return rule.minLength == rule.maxLength
               ? QString::number(rule.maxLength)
               : QStringLiteral("%1-%2").arg(rule.minLength).arg(rule.maxLength);
}

// Whether a rule with a minimum length also takes the empty text.
bool emptyAlso(const TextRule &rule)
{
    // A minimum of 0 or 1 needs no extra words, since lengthsText then says "up to"; with a
    // minimum of 3 and a maximum of 8 it says "3-8", which would hide that the empty text passes.
    return rule.emptyAllowed && rule.minLength > 1;
}

// A word an entry of a list may stand for: a boolean's meaning.
bool namesBoolean(const QString &entry, bool value)
{
    const QLatin1String words[2][2] = {{QLatin1String("Off"), QLatin1String("No")},
                                       {QLatin1String("On"), QLatin1String("Yes")}};
    for (const QLatin1String &w : words[value ? 1 : 0]) {
        if (entry.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString readDecimal(const TextValue &value, int decimals, const QString &example,
                    const StoreContext &ctx, qint64 *count)
{
    switch (readUnits(value, decimals, count)) {
    case UnitsRead::Ok:
        // A negative number leaves the switch and gets the same message as a value that is no
        // number. The count has been written by then, so callers must look at the returned message
        // first.
        if (*count >= 0)
            return QString();
        break;
    case UnitsRead::TooFine:
        return say(Tr::TextTooManyDecimals, ctx).arg(quoted(value.text)).arg(decimals);
    case UnitsRead::NotNumber:
    case UnitsRead::TooLarge:
        break;
    }
    return say(Tr::TextNotDecimal, ctx).arg(quoted(value.text), example);
}

QString checkNumber(const NumberRule &rule, const TextValue &value, const StoreContext &ctx,
                    qint64 *count)
{
    // The off word is tried before the range, because the count 0 may lie outside it: a rule of 1
    // to 255 with "Off" still yields 0. The boolean false stands for the off word only when that
    // word is Off or No, so a rule with "None" does not take false.
    if (!rule.offWord.isEmpty()) {
        const bool off = value.type == TextValue::Bool
                             ? !value.boolean && namesBoolean(rule.offWord, false)
                             : value.type == TextValue::String &&
                                   value.text.compare(rule.offWord, Qt::CaseInsensitive) == 0;
        if (off) {
            *count = 0;
            return QString();
        }
    }
    if (value.type == TextValue::Null)
        return say(Tr::TextValueNeeded, ctx);
    // The count is gathered in a local, so a refused value leaves the caller's count unchanged.
    qint64 units = 0;
    if (rule.decimals > 0) {
        if (const QString refused = readDecimal(value, rule.decimals, rule.example, ctx, &units);
            !refused.isEmpty())
            return refused;
    } else if (readUnits(value, 0, &units) != UnitsRead::Ok || units < 0) {
        return say(Tr::TextNotNumber, ctx).arg(quoted(value.text));
    }
    if (units < rule.min || units > rule.max)
        return say(Tr::TextOutOfRange, ctx)
            .arg(unitsText(units, rule.decimals), unitsText(rule.min, rule.decimals),
                 unitsText(rule.max, rule.decimals));
    // Steps are counted from the minimum, not from zero: with a minimum of 5 and a step of 10, 25
    // passes and 20 is refused. The step must not be 0, as it is the divisor.
    if ((units - rule.min) % rule.step != 0)
        return say(Tr::TextNotOnStep, ctx)
            .arg(unitsText(units, rule.decimals), unitsText(rule.step, rule.decimals),
                 unitsText(rule.min, rule.decimals));
    *count = units;
    return QString();
}

int findChoice(const QStringList &entries, const TextValue &value)
{
    // A boolean is matched by meaning alone and does not fall through to the text comparison; a
    // list without a fitting word gives -1.
    if (value.type == TextValue::Bool) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (namesBoolean(entries[i], value.boolean))
                return int(i);
        }
        return -1;
    }
    const QString text = value.text;
    const QString word = value.word();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0 ||
            entries[i].compare(word, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    if (value.isNumber()) {
        // A number a tool wrote in its own way: 0.30 or 3.0e-1 for 0.3.
        constexpr int Fine = 6;
        // Both sides are read as counts of millionths, so 0.30 and the entry "0.3" both give
        // 300000 and match. Entries that are not numbers, such as "Off", fail to read and are
        // passed over.
        qint64 given = 0;
        if (readUnits(value, Fine, &given) != UnitsRead::Ok)
            return -1;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            qint64 entry = 0;
            if (readUnits(TextValue::string(entries[i]), Fine, &entry) == UnitsRead::Ok &&
                entry == given)
                return int(i);
        }
    }
    return -1;
}

QString checkChoice(const QStringList &entries, const TextValue &value, const StoreContext &ctx,
                    int *index)
{
    *index = findChoice(entries, value);
    if (*index >= 0)
        return QString();
    return say(Tr::TextNotOneOf, ctx).arg(quoted(value.text), entries.join(QStringLiteral(", ")));
}

QString checkText(const TextRule &rule, const TextValue &value, const StoreContext &ctx,
                  QString *stored)
{
    const QString given = value.text;
    // Raising comes before the character and length tests, so "ab" passes a rule that takes
    // capitals only. The length is that of the raised text, which is also what gets stored, while
    // messages quote the text as given.
    const QString text = rule.upper ? given.toUpper() : given;
    for (const QChar c : text) {
        if (!allowed(rule.chars, c))
            return say(Tr::TextBadCharacter, ctx)
                .arg(quoted(given), quoted(QString(c)), charsNote(rule.chars));
    }
    const int length = int(text.size());
    // The empty text skips the length test when it is allowed: with lengths 3 to 8, "" passes but
    // "12" is refused.
    if (!(length == 0 && rule.emptyAllowed) &&
        (length < rule.minLength || length > rule.maxLength)) {
        if (rule.minLength <= 1 && rule.emptyAllowed)
            return say(Tr::TextTooLong, ctx).arg(quoted(given)).arg(rule.maxLength);
        return say(Tr::TextBadLength, ctx)
            .arg(quoted(given))
            .arg(length)
            .arg(lengthsText(rule) + (emptyAlso(rule) ? QStringLiteral(" (or none)") : QString()));
    }
    *stored = text;
    return QString();
}

QString checkFrequency(const TextValue &value, const StoreContext &ctx, qint64 *units)
{
    qint64 given = 0;
    if (const QString refused =
            readDecimal(value, FrequencyDecimals, QStringLiteral("145.12500"), ctx, &given);
        !refused.isEmpty())
        return refused;
    const BandLimits &l = ctx.limits;
    bool inside = false;
    // The lower limit belongs to the band and the upper one does not: for limits of 136 and 174,
    // 136.00000 is inside and 174.00000 is outside. Lying in either band is enough.
    for (int b = 0; b < 2; ++b)
        inside = inside || (given >= l.lower[b] * UnitsPerMhz && given < l.upper[b] * UnitsPerMhz);
    const QString shown = unitsText(given, FrequencyDecimals);
    if (!inside)
        return say(Tr::TextOutsideBands, ctx).arg(shown, bandLimitsText(l));
    // The normaliser serves as a test here: a frequency it would move is refused, not shifted
    // silently, and the message offers the moved value instead.
    if (normalizeFrequencyUnits(l, given) != given)
        return say(Tr::TextNotOnRaster, ctx).arg(shown, normalizeFrequency(l, shown));
    *units = given;
    return QString();
}

// Tries the three forms in turn: no tone, a DCS code, then a CTCSS number. Setting ctcss to -1
// first means that the exits for no tone, a DCS code and a refusal all leave it so.
QString checkTone(const TextValue &value, const StoreContext &ctx, QString *tone, int *ctcss)
{
    *ctcss = -1;
    const QString text = value.text;
    const QString none = NoToneWord(Language::English);
    if (text.isEmpty() || text.compare(none, Qt::CaseInsensitive) == 0) {
        *tone = none;
        return QString();
    }
    // A DCS code, raised as the tone box raises what is typed; a literal
    // block's last line break is not its polarity letter.
    QString code = text.toUpper();
    if (code.endsWith(u'\n'))
        code.chop(1);
    if (value.type == TextValue::String && code.size() == 5 && code[0] == u'D' &&
        (code[4] == u'N' || code[4] == u'I')) {
        bool ok = false;
        const int digits = code.mid(1, 3).toInt(&ok);
        // The characters are tested one by one because toInt also accepts a sign: "+23" would
        // convert to 23 without being three digits.
        if (ok && code[1].isDigit() && code[2].isDigit() && code[3].isDigit() &&
            digits <= HighestDcs) {
            *tone = code;
            return QString();
        }
    }
    // A tone is compared in tenths of a hertz: 88.5 becomes 885, between 670 and 2541. The text
    // handed back is made from that count, so different spellings of one tone end up the same.
    qint64 tenths = 0;
    if (value.type == TextValue::Bool || readUnits(value, 1, &tenths) != UnitsRead::Ok ||
        tenths < LowestCtcss || tenths > HighestCtcss)
        return say(Tr::TextNotTone, ctx).arg(quoted(text));
    *tone = unitsText(tenths, 1);
    *ctcss = int(tenths);
    return QString();
}

// Joins the parts in a fixed order: a rule of 1 to 255 with the off word "Off" and the unit "s"
// gives "Off, 1-255 s". When there is a step, the unit follows it, as in "0-2550 in steps of 10
// ms".
QString numberNote(const NumberRule &rule)
{
    QString note = QStringLiteral("%1-%2").arg(unitsText(rule.min, rule.decimals),
                                               unitsText(rule.max, rule.decimals));
    if (!rule.offWord.isEmpty())
        note = rule.offWord + QStringLiteral(", ") + note;
    if (rule.step > 1)
        note += QStringLiteral(" in steps of %1").arg(unitsText(rule.step, rule.decimals));
    if (!rule.unit.isEmpty())
        note += QLatin1Char(' ') + rule.unit;
    return note;
}

QString choiceNote(const QStringList &entries)
{
    // Up to six entries are written out. A longer list shows its first two and its last, and the
    // size test is what makes those indexes valid.
    if (entries.size() <= 6)
        return entries.join(QStringLiteral(", "));
    return QStringLiteral("%1, %2, ..., %3").arg(entries[0], entries[1], entries.last());
}

QString textNote(const TextRule &rule)
{
    return lengthsText(rule) + QStringLiteral(" characters: ") + charsNote(rule.chars) +
           (emptyAlso(rule) ? QStringLiteral("; or empty") : QString());
}

QString quoted(const QString &text)
{
    return quotedField(text);
}

} // namespace zr::textform
