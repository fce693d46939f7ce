#pragma once

// A value of a radio text as YAML means it. Tools that load a text and write
// it again keep its meaning but not its spelling: 0xC0E comes back as 3086,
// 145.50000 as 145.5 (or 145.50000000000003 after float arithmetic), "Off" as
// false, an empty name as !!null "null". The fields read what a value means,
// so any of those spellings stores the same bytes.

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace zr::textform {

/// A scalar of a radio text as YAML resolves it: a plain scalar by the core
/// schema (null, true and false, integers in decimal, 0x hex or 0o octal,
/// floats), a quoted one as a string, and one with an explicit core tag
/// (!!null, !!bool, !!int, !!float, !!str) as its tag says.
struct TextValue
{
    enum Type { Null, Bool, Int, Float, String };

    Type type = Null;
    /// The scalar as the text gives it: a string's characters, a number's
    /// digits as written ("0xC0E", "145.50000"); always empty for a null.
    QString text;
    bool boolean = false; ///< a Bool's value
    qint64 integer = 0;   ///< an Int's value, unless it is `huge`
    bool huge = false;    ///< an Int beyond 64 bits

    static TextValue string(const QString &text) { return {String, text}; }

    bool isNumber() const { return type == Int || type == Float; }
    /// A null or an empty string: no value given.
    bool isEmpty() const { return text.isEmpty() && (type == Null || type == String); }
    /// The text a key or a list word is matched with: an Int in plain
    /// decimal (0x0A is "10"), any other value as written.
    QString word() const;
};

/// Why a scalar has no value: its tag is not a core tag, or its text is not
/// one of its tag ("!!int \"x\"").
struct TagProblem
{
    QString tag;        ///< as a text writes it: "!!int", "!local"
    bool known = false; ///< a core tag whose text does not fit it
};

/// Resolves a scalar that the YAML library read: `tag` as it gives it ("?"
/// for a plain scalar, "!" for a quoted one, "tag:yaml.org,2002:int" for
/// !!int, "" for a null it made itself) and the scalar's text. Nullopt, with
/// `problem` set, for a tag other than the core ones or a text its tag does
/// not take.
std::optional<TextValue> resolveScalar(std::string_view tag, const QString &text,
                                       TagProblem *problem);

/// How a number's value fits a field's unit of 10^-decimals.
enum class UnitsRead {
    Ok,        ///< the value is a whole count of units
    NotNumber, ///< not a number (nor a string that reads as one)
    TooFine,   ///< finer than the unit
    TooLarge,  ///< beyond 18 digits of units
};

/// Reads a number (an Int, a Float, or a String that reads as a decimal or
/// as a YAML number) as a count of 10^-decimals. What lies below the unit is
/// float noise when it is less than a millionth of the unit, and is then
/// rounded away: 145.53750000000002 and 145.53749999999998 are 145.53750 MHz
/// in units of 10 Hz; 145.53751 is finer than the unit. Negative numbers are
/// read as they are (every field's range refuses them).
UnitsRead readUnits(const TextValue &value, int decimals, qint64 *units);

/// `units` of 10^-decimals as a decimal text with exactly `decimals` places.
QString unitsText(qint64 units, int decimals);

/// Whether `word` is one that a YAML reader takes for a boolean or for
/// nothing (Yes, No, On, Off, True, False, Y, N, Null, ~) or, as the radio's
/// lists use it, None; the export quotes such words so that every reader
/// gets the word back.
bool isAmbiguousWord(const QString &word);

} // namespace zr::textform
