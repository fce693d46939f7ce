#include "textform/textvalue.h"

#include <QRegularExpression>

namespace zr::textform {

namespace {

constexpr std::string_view CoreTagPrefix = "tag:yaml.org,2002:";
/// Counts of units beyond this many digits are refused.
constexpr int MostDigits = 18;
/// Digits below the unit that are all zeros (or all nines) this far are
/// float noise: less than a millionth of the unit.
constexpr int NoiseDigits = 6;

bool isOneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (text == QLatin1String(w))
            return true;
    }
    return false;
}

bool isNullWord(const QString &text)
{
    return isOneOf(text, {"", "~", "null", "Null", "NULL"});
}

std::optional<bool> coreBool(const QString &text)
{
    if (isOneOf(text, {"true", "True", "TRUE"}))
        return true;
    if (isOneOf(text, {"false", "False", "FALSE"}))
        return false;
    return std::nullopt;
}

// The older YAML's words, which a text tagged !!bool may also use.
std::optional<bool> anyBool(const QString &text)
{
    if (const std::optional<bool> b = coreBool(text))
        return b;
    if (isOneOf(text, {"y", "Y", "yes", "Yes", "YES", "on", "On", "ON"}))
        return true;
    if (isOneOf(text, {"n", "N", "no", "No", "NO", "off", "Off", "OFF"}))
        return false;
    return std::nullopt;
}

// An integer of the core schema: [-+]?[0-9]+, 0o[0-7]+ or 0x[0-9a-fA-F]+.
std::optional<TextValue> coreInt(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("\\A(?:([-+]?)([0-9]+)|0o([0-7]+)|0x([0-9a-fA-F]+))\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TextValue v{TextValue::Int, text};
    int base = 10;
    QString digits = m.captured(2);
    if (!m.captured(3).isEmpty()) {
        base = 8;
        digits = m.captured(3);
    } else if (!m.captured(4).isEmpty()) {
        base = 16;
        digits = m.captured(4);
    }
    bool ok = false;
    v.integer = digits.toLongLong(&ok, base);
    v.huge = !ok;
    if (m.captured(1) == QLatin1String("-"))
        v.integer = -v.integer;
    return v;
}

// A float of the core schema, infinities and not-a-number included.
bool isCoreFloat(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "\\A(?:[-+]?(?:\\.[0-9]+|[0-9]+(?:\\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?|[-+]?\\.(?:inf|Inf|INF)"
        "|\\.(?:nan|NaN|NAN))\\z"));
    return form.match(text).hasMatch();
}

TextValue plain(const QString &text)
{
    if (isNullWord(text))
        return {};
    if (const std::optional<bool> b = coreBool(text)) {
        TextValue v{TextValue::Bool, text};
        v.boolean = *b;
        return v;
    }
    if (std::optional<TextValue> i = coreInt(text))
        return *i;
    if (isCoreFloat(text))
        return {TextValue::Float, text};
    return TextValue::string(text);
}

std::optional<TextValue> tagged(std::string_view name, const QString &text)
{
    if (name == "str")
        return TextValue::string(text);
    if (name == "null")
        return isNullWord(text) ? std::optional(TextValue{}) : std::nullopt;
    if (name == "bool") {
        const std::optional<bool> b = anyBool(text);
        if (!b)
            return std::nullopt;
        TextValue v{TextValue::Bool, text};
        v.boolean = *b;
        return v;
    }
    if (name == "int")
        return coreInt(text);
    if (name == "float") {
        if (!isCoreFloat(text))
            return std::nullopt;
        return TextValue{TextValue::Float, text};
    }
    return std::nullopt;
}

// The digits of a decimal "-145.125e1" with its point moved by the exponent:
// `digits` all of them, `point` how many stand before the point (it may be
// negative or beyond the digits).
struct Decimal
{
    bool negative = false;
    QString digits;
    qint64 point = 0;
};

std::optional<Decimal> decimalOf(QString text)
{
    // A string may end in one line break (a literal block's last line).
    if (text.endsWith(u'\n'))
        text.chop(1);
    static const QRegularExpression form(QStringLiteral(
        "\\A([-+]?)(?:([0-9]+)(?:\\.([0-9]*))?|\\.([0-9]+))(?:[eE]([-+]?[0-9]{1,6}))?\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Decimal d;
    d.negative = m.captured(1) == QLatin1String("-");
    const QString whole = m.captured(2);
    const QString fraction = m.captured(2).isEmpty() ? m.captured(4) : m.captured(3);
    d.digits = whole + fraction;
    d.point = whole.size() + m.captured(5).toLongLong();
    return d;
}

} // namespace

QString TextValue::word() const
{
    return type == Int && !huge ? QString::number(integer) : text;
}

std::optional<TextValue> resolveScalar(std::string_view tag, const QString &text,
                                       TagProblem *problem)
{
    if (tag.empty())
        return TextValue{};
    if (tag == "?")
        return plain(text);
    if (tag == "!")
        return TextValue::string(text);
    const bool core = tag.substr(0, CoreTagPrefix.size()) == CoreTagPrefix;
    const std::string_view name = core ? tag.substr(CoreTagPrefix.size()) : tag;
    if (core) {
        if (std::optional<TextValue> v = tagged(name, text))
            return v;
    }
    const QString shown = QString::fromUtf8(name.data(), qsizetype(name.size()));
    problem->tag = core ? QStringLiteral("!!") + shown : shown;
    problem->known = core && (name == "str" || name == "null" || name == "bool" || name == "int" ||
                              name == "float");
    return std::nullopt;
}

UnitsRead readUnits(const TextValue &value, int decimals, qint64 *units)
{
    Decimal d;
    if (value.type == TextValue::Int) {
        if (value.huge)
            return UnitsRead::TooLarge;
        d.negative = value.integer < 0;
        d.digits = QString::number(value.integer).remove(u'-');
        d.point = d.digits.size();
    } else if (value.type == TextValue::Float || value.type == TextValue::String) {
        std::optional<Decimal> parsed = decimalOf(value.text);
        if (!parsed)
            return UnitsRead::NotNumber;
        d = *parsed;
    } else {
        return UnitsRead::NotNumber;
    }
    // The digits before the unit's place are the count; those after it are
    // what is cut off.
    const qint64 at = d.point + decimals;
    QString kept;
    QString cut;
    if (at <= 0) {
        cut = QString(qMin<qint64>(-at, NoiseDigits + 1), u'0') + d.digits;
    } else if (at >= d.digits.size()) {
        // Zeros beyond the longest count are refused below whatever the digits.
        kept =
            d.digits + QString(qsizetype(qMin<qint64>(at - d.digits.size(), MostDigits + 1)), u'0');
    } else {
        kept = d.digits.left(qsizetype(at));
        cut = d.digits.mid(qsizetype(at));
    }
    while (kept.startsWith(u'0'))
        kept.remove(0, 1);
    while (cut.endsWith(u'0'))
        cut.chop(1);
    if (kept.size() > MostDigits)
        return UnitsRead::TooLarge;
    qint64 count = kept.isEmpty() ? 0 : kept.toLongLong();
    if (!cut.isEmpty()) {
        if (cut.size() > NoiseDigits && cut.startsWith(QString(NoiseDigits, u'0')))
            ; // noise above the value
        else if (cut.size() >= NoiseDigits && cut.startsWith(QString(NoiseDigits, u'9')))
            ++count; // noise below the next unit
        else
            return UnitsRead::TooFine;
    }
    *units = d.negative ? -count : count;
    return UnitsRead::Ok;
}

QString unitsText(qint64 units, int decimals)
{
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units).rightJustified(decimals + 1, u'0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    return negative ? QLatin1Char('-') + digits : digits;
}

bool isAmbiguousWord(const QString &word)
{
    static const QRegularExpression words(
        QStringLiteral("\\A(?:y|n|yes|no|on|off|true|false|null|~|none)\\z"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(word).hasMatch();
}

} // namespace zr::textform
