#pragma once

// The fields of the text form of the image: every value the editors show,
// named by a path of short English keys, with the bits it is kept in, how
// its stored bits are shown and how a given value is checked and stored. The
// fields are built from the blocks' own tables and codecs; this file only
// gives them their place in the document.

#include "channels/channelrecord.h"
#include "image/memoryimage.h"
#include "textform/fieldrules.h"
#include "textform/textvalue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace zr::textform {

/// The format name and version the first two keys of a radio text give.
inline constexpr const char *FormatName = "zr740-radio-text";
inline constexpr int FormatVersion = 1;

/// How a value is written: numbers and list words plainly (quoted where a
/// YAML reader would take the word for something else), texts in quotes.
enum class ValueStyle { Number, Word, Text };

/// The kind of a field and its rule.
using FieldKind = std::variant<NumberRule, ChoiceRule, TextRule>;

/// How a field's block reads and writes its value, each function called with
/// `arg` (which setting, code or index of the block): a number, or a list
/// entry's index (-1 when the stored value has none), or a text. `bits`,
/// when set, gives the bits the value is kept in when they depend on the
/// image.
struct FieldAccess
{
    int (*readNumber)(const MemoryImage &, int arg) = nullptr;
    void (*writeNumber)(MemoryImage &, int arg, int value) = nullptr;
    QString (*readText)(const MemoryImage &, int arg) = nullptr;
    void (*writeText)(MemoryImage &, int arg, const QString &) = nullptr;
    QList<BitSpan> (*bits)(const MemoryImage &, int arg) = nullptr;
    int arg = 0;
};

/// What a field does beyond keeping its one value.
enum class FieldRule {
    Plain,
    ChannelState,       ///< a memory channel, "free" or "programmed"
    RecordColumn,       ///< a column of a channel, VFO or call record
    BandLimit,          ///< exact only while the four stored limits are usable
    PttIdType,          ///< a new type starts with its default codes, as in the dialog
    PttIdCode,          ///< its rule is that of the stored PTT-ID type
    BroadcastFrequency, ///< on the 50 kHz grid of the stored band; a preset may be empty
    FiveToneStandard,   ///< choosing a standard sets its tone table, as the dialog's OK does
};

/// One field of the text form.
struct TextField
{
    /// The keys above the field's own, from the document's root:
    /// {"channels", "12"}; kept as long as the table, shared by the fields
    /// of one map.
    const QStringList *parents = nullptr;
    /// The field's own key: "tx_power".
    QString key;
    ValueStyle style = ValueStyle::Word;
    /// Memory channel 1-128 the field belongs to, or 0.
    int channel = 0;
    /// Fields are stored in ascending rank (a field whose rule reads another
    /// one is stored after it); the document order is the table order.
    int rank = 0;
    FieldKind kind;
    FieldRule rule = FieldRule::Plain;
    FieldAccess access;
    /// The bits the value is kept in, unless `access.bits` gives them.
    QList<BitSpan> fixedBits;
    /// For RecordColumn and ChannelState: the record and its column.
    RecordKind record = RecordKind::Memory;
    int column = 0;
    /// The note written beside the field: none when empty; when not set, the
    /// note of its kind (range, choices or lengths).
    std::optional<QString> note;

    /// Keys from the document's root: {"channels", "12", "tx_power"}.
    QStringList path() const { return *parents + QStringList{key}; }
    /// The number of keys of the path.
    qsizetype depth() const { return parents->size() + 1; }
    /// The first key of the path: the document's section.
    const QString &section() const { return parents->isEmpty() ? key : parents->first(); }

    /// A short note of the field's range or choices, written beside it.
    QString hint() const;
    /// Whether `image` has the field (a free channel has no columns).
    bool present(const MemoryImage &image) const;
    /// The image bits the field is kept in; no two fields present in one
    /// image share a bit.
    QList<BitSpan> bits(const MemoryImage &image) const;
    /// The value as the editors show it, read-as rules applied.
    QString show(const MemoryImage &image) const;
    /// Checks a value by the editors' rules and stores it; "" when stored,
    /// else why it is refused.
    QString store(MemoryImage &image, const TextValue &value, const StoreContext &ctx) const;
    /// The same for a shown value (a string).
    QString store(MemoryImage &image, const QString &value, const StoreContext &ctx) const
    {
        return store(image, TextValue::string(value), ctx);
    }
};

/// Every field of the text form in document order: model, band limits,
/// channels (each with its state "free" or "programmed" first), VFOs,
/// optional features, key assignment, option signal, broadcast radio, DTMF,
/// 5-tone, MSK, stun, embedded message, calibration.
const std::vector<TextField> &textFields();

/// A field as one image holds it.
struct FieldValue
{
    /// Index into textFields(), or -1 for an entry of `unmapped`.
    int field = -1;
    QStringList path;
    /// The shown value; for an unmapped entry its bytes as hex.
    QString shown;
    /// False when storing the shown value would not give back the field's
    /// bits: the text then writes the bits as raw bytes.
    bool exact = true;
    QList<BitSpan> bits;
    /// The stored bits under `bits`, masked, as hex bytes ("14 5A 00 00").
    QString raw;

    QString key() const { return path.join(QLatin1Char('.')); }
};

/// Every field present in `image`, in document order, followed by one entry
/// `unmapped.0xRRC` per run of bits no field covers (within an image row). A
/// memory channel appears as its state ("free" or "programmed") and, when
/// programmed, its 17 columns. Frequencies are shown against the band limits
/// the image stores (effectiveBandLimits). A later comparison of two images
/// matches entries by key().
QList<FieldValue> enumerateFields(const MemoryImage &image);

/// For each of the 4096 bytes, the bits the fields present in `image`
/// cover. Bits no field covers are the text's `unmapped` entries.
QByteArray coverageMap(const MemoryImage &image);

/// The band limits a document's frequencies are shown and checked with: the
/// limits the image stores, or the defaults when those are unusable (as a
/// radio read would take them).
BandLimits effectiveBandLimits(const MemoryImage &image);

/// The stored bits under `bits`, each byte masked, as hex ("14 5A 00 00").
QString rawBits(const MemoryImage &image, const QList<BitSpan> &bits);

/// Makes free memory channel `channel` a channel as the grid makes one when a
/// receive frequency is typed on an empty row: `rx` (a normalised frequency)
/// in both frequency columns and the new-channel texts in the others.
void programChannel(MemoryImage &image, int channel, const QString &rx);

/// The key of an unmapped entry at `address`: "0x" and three hex digits.
QString addressKey(int address);

/// The index of the state field of memory channel `channel` in textFields().
int channelStateField(int channel);

} // namespace zr::textform
