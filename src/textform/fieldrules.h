#pragma once

// The three kinds of field of the text form (a number, a choice from a list,
// a text) and how a value given for one is checked: the rules of the
// editors' boxes, lists and cells, on values as YAML means them.

#include "image/memoryimage.h"
#include "textform/textvalue.h"
#include "texts/texts.h"

#include <QString>
#include <QStringList>

namespace zr::textform {

/// What a value is checked against when it is stored.
struct StoreContext
{
    /// The band limits the document's frequencies must lie in.
    BandLimits limits;
    /// The language of the messages.
    Language lang = Language::English;
};

/// A whole number, or a decimal kept as a count of its last decimal place:
/// the count lies in `min`..`max`, on steps of `step` from `min`.
struct NumberRule
{
    qint64 min = 0;
    qint64 max = 0;
    qint64 step = 1;
    int decimals = 0;
    QString unit;    ///< "ms", "MHz": for the note beside the field
    QString offWord; ///< when set, the count 0 is shown as this word ("Off", "None")
    QString example; ///< a decimal such as this, for a message
};

/// A list: its entries in list order; the block keeps the entry's index.
struct ChoiceRule
{
    QStringList entries;
};

/// The characters a text may hold.
enum class CharSet {
    Ascii,          ///< printable ASCII
    Digits,         ///< 0-9
    PowerOnMessage, ///< A-Z, 0-9, space, * + -
    SingleByte,     ///< printable single-byte characters
    Hex,            ///< 0-9, A-F
    DtmfKeys,       ///< 0-9, A-D, *, #
};

/// A text of single-byte characters: which ones and how many (a minimum
/// applies to a non-empty text when `emptyAllowed`).
struct TextRule
{
    int minLength = 0;
    int maxLength = 0;
    bool emptyAllowed = true;
    bool upper = false; ///< small letters are raised first, as the dialog does
    CharSet chars = CharSet::SingleByte;
};

/// A decimal (or whole) number of at most `decimals` places, not negative, as
/// a count of its last place: "" and the count, or why it is not one (a
/// message names `example` as the form it takes).
QString readDecimal(const TextValue &value, int decimals, const QString &example,
                    const StoreContext &ctx, qint64 *count);
/// A number field's value as its count: "" and the count, or why the value
/// is refused. Its off word (or false, for "Off") is the count 0.
QString checkNumber(const NumberRule &rule, const TextValue &value, const StoreContext &ctx,
                    qint64 *count);
/// The index of the entry a value names, or -1: a text or a number matched
/// with the entry's text regardless of letter case, a number also by its
/// value (0.30 for "0.3"), a boolean by its meaning (false is Off or No,
/// true On or Yes).
int findChoice(const QStringList &entries, const TextValue &value);
/// "" and the entry's index, or why the value is none of the entries.
QString checkChoice(const QStringList &entries, const TextValue &value, const StoreContext &ctx,
                    int *index);
/// "" and the text to store (raised where the rule says), or why it is refused.
QString checkText(const TextRule &rule, const TextValue &value, const StoreContext &ctx,
                  QString *stored);

/// A memory, VFO or call channel frequency in MHz: inside one of the
/// context's bands and on the raster the normaliser puts it on. "" and its
/// 10 Hz units, or why it is refused.
QString checkFrequency(const TextValue &value, const StoreContext &ctx, qint64 *units);
/// A channel's tone: None, a CTCSS tone 67.0-254.1 or a DCS code D000N-D777I.
/// "" and its text ("None", "88.5", "D023N") and, for a CTCSS tone, its
/// tenths of a hertz in `ctcss` (else -1); or why it is refused.
QString checkTone(const TextValue &value, const StoreContext &ctx, QString *tone, int *ctcss);

/// The notes written beside a field: its range, its choices, its lengths.
QString numberNote(const NumberRule &rule);
QString choiceNote(const QStringList &entries);
QString textNote(const TextRule &rule);

/// A text from a document as a message quotes it: control, format and
/// direction characters escaped, cut after 40 characters.
QString quoted(const QString &text);

} // namespace zr::textform
