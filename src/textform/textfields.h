#pragma once

// The fields of the text form of the image: every value the editors show,
// named by a path of short English keys, with the bits it is kept in, how
// its stored bits are shown and how a shown value is checked and stored. The
// fields are built from the blocks' own tables and codecs; this file only
// gives them their place in the document.

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zr::textform {

/// The format name and version the first two keys of a radio text give.
inline constexpr const char *FormatName = "zr740-radio-text";
inline constexpr int FormatVersion = 1;

/// How a value is written: numbers and list words plainly (quoted only where
/// a YAML reader would take the word for something else), texts in quotes.
enum class ValueStyle { Number, Word, Text };

/// What a shown value is checked against when it is stored.
struct StoreContext
{
    /// The band limits the document's frequencies must lie in.
    BandLimits limits;
    /// The language of the messages.
    Language lang = Language::English;
};

/// What a field does with an image. Fields of one kind share it: the 128
/// memory channels share one per column, and `channel` is the field's own.
struct FieldOps
{
    /// Whether the image has the field (a free channel has no columns);
    /// empty: always.
    std::function<bool(const MemoryImage &, int channel)> present;
    /// The image bits the field is kept in; no two fields present in one
    /// image share a bit.
    std::function<QList<BitSpan>(const MemoryImage &, int channel)> bits;
    /// The value as the editors show it, read-as rules applied.
    std::function<QString(const MemoryImage &, int channel)> show;
    /// Checks a shown value by the editors' rules and stores it; returns
    /// why the value is refused, or "" when it was stored.
    std::function<QString(MemoryImage &, const QString &, const StoreContext &, int channel)> store;
    /// A short note of the field's range or choices, written beside it.
    QString hint;
    /// Makes the note when a text is written (instead of `hint`); empty: none.
    std::function<QString()> makeHint;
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
    /// What the field does; kept as long as the table.
    const FieldOps *ops = nullptr;
    /// Memory channel 1-128 the field belongs to, or 0.
    int channel = 0;
    /// Fields are stored in ascending rank (a field whose rule reads another
    /// one is stored after it); the document order is the table order.
    int rank = 0;

    /// Keys from the document's root: {"channels", "12", "tx_power"}.
    QStringList path() const
    {
        QStringList keys;
        keys.reserve(parents->size() + 1);
        keys.append(*parents);
        keys.append(key);
        return keys;
    }
    /// The number of keys of the path.
    qsizetype depth() const { return parents->size() + 1; }
    /// The first key of the path: the document's section.
    const QString &section() const { return parents->isEmpty() ? key : parents->first(); }

    /// A short note of the field's range or choices, written beside it.
    QString hint() const { return ops->makeHint ? ops->makeHint() : ops->hint; }

    /// Whether `image` has the field.
    bool present(const MemoryImage &image) const
    {
        return !ops->present || ops->present(image, channel);
    }
    /// The image bits the field is kept in.
    QList<BitSpan> bits(const MemoryImage &image) const { return ops->bits(image, channel); }
    /// The value as the editors show it.
    QString show(const MemoryImage &image) const { return ops->show(image, channel); }
    /// Checks a shown value and stores it; "" or why it is refused.
    QString store(MemoryImage &image, const QString &value, const StoreContext &ctx) const
    {
        return ops->store(image, value, ctx, channel);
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
/// `unmapped.0xRRC` per image row that has bits no field covers. A memory
/// channel appears as its state ("free" or "programmed") and, when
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
/// The same for a receive frequency in 10 Hz units.
void programChannel(MemoryImage &image, int channel, qint64 rx);

/// Checks a memory, VFO or call channel frequency in MHz: inside one of the
/// context's bands and on the raster the normaliser puts it on. Gives "" and
/// the normalised text, or why it is refused.
QString checkFrequency(const QString &text, const StoreContext &ctx, QString *normalised,
                       qint64 *units = nullptr);

/// A text from a document as a message quotes it: characters that are not
/// printable as \xNN, and cut after 40 characters.
QString quoted(const QString &text);

/// The key of an unmapped entry at `address`: "0x" and three hex digits.
QString addressKey(int address);

/// The index of the state field of memory channel `channel` in textFields().
int channelStateField(int channel);

} // namespace zr::textform
