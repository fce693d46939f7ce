#pragma once

// The difference between two images by meaning: each field of the text form
// whose value differs, named by its key and caption, and the bytes that no
// field covers as addresses with their old and new values.

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zr::compare {

/// What a comparison covers.
enum class DiffScope {
    /// Every byte of the two images (two data files).
    WholeImage,
    /// What writing the new image over the old one would change: the bytes a
    /// write sends, 0x000-0xFBF. The calibration block, which a write does
    /// not send, is listed apart (ImageDiff::notWritten).
    WriteRange,
};

/// One difference: a field of the text form, or a run of bytes (within one
/// image row) that no field covers.
struct FieldDiff
{
    /// Changed: the field is in both images. Added or Removed: a memory
    /// channel programmed only in the new or only in the old image (its
    /// state and each of its columns).
    enum Kind { Changed, Added, Removed };
    Kind kind = Changed;
    /// The key path, as the text form names it; an uncovered run is
    /// {"unmapped", "0xRRC"} (its first address).
    QStringList path;
    /// Memory channel 1-128 the difference belongs to (its record or name
    /// slot), or 0.
    int channel = 0;
    /// True for bytes no field covers.
    bool unmapped = false;
    /// The values as the text form shows them ("" where the field is not in
    /// that image); for uncovered bytes, their hex bytes.
    QString oldValue;
    QString newValue;
    /// The stored bits of the field, masked, as hex; "" where the field is
    /// not in that image.
    QString oldRaw;
    QString newRaw;
    /// Whether the shown value gives back the stored bits.
    bool oldExact = true;
    bool newExact = true;
    /// Whether the field is in the old and in the new image (a channel's
    /// columns are only where it is programmed).
    bool inOld = true;
    bool inNew = true;
    /// The values are texts (a report quotes them, so spaces show).
    bool text = false;
    /// The bits the field is kept in, in either image.
    QList<BitSpan> bits;

    QString key() const { return path.join(QLatin1Char('.')); }
    /// The old or new value as a report shows it: the shown value, its raw
    /// bytes where the shown value would not give them back or where both
    /// sides show the same ("123 {raw: 12 3F FF FF FF 03}"); "-" for a
    /// field the image does not have.
    QString shownOld() const;
    QString shownNew() const;
    /// The same with a list entry in the words of its window in `lang`
    /// (fieldValueCaption), as the compare view shows it.
    QString shownOld(Language lang) const;
    QString shownNew(Language lang) const;
};

/// The differences between two images: the fields in the order of the text
/// form, then the bytes no field covers, by address.
struct ImageDiff
{
    QList<FieldDiff> changes;
    /// WriteRange only: the differences in the calibration block.
    QList<FieldDiff> notWritten;

    bool isEmpty() const { return changes.isEmpty() && notWritten.isEmpty(); }
    /// The memory channels with a difference, ascending.
    QList<int> channels() const;
};

/// Compares `oldImage` with `newImage` field by field: a field differs when
/// its shown value differs or its stored bits do (where both images keep it
/// in the same bits); every other bit that differs is listed as bytes no
/// editor shows. Frequencies are shown against each image's own band limits.
ImageDiff diffImages(const MemoryImage &oldImage, const MemoryImage &newImage,
                     DiffScope scope = DiffScope::WholeImage);

/// The differences of `newImage` against `oldImage` in the bytes [from, to)
/// only: diffImages of `oldImage` and `oldImage` with that range of
/// `newImage` put in. Names what a write left wrong.
ImageDiff diffImageRange(const MemoryImage &oldImage, const MemoryImage &newImage, int from,
                         int to);

/// A run of differing bytes within one image row.
struct ByteRun
{
    int address = 0;
    QByteArray oldBytes;
    QByteArray newBytes;
};

/// The bytes of [from, to) that differ between `a` and `b` (4096 bytes
/// each), in runs within a row; a run goes on across one equal byte.
QList<ByteRun> byteDifferences(const QByteArray &a, const QByteArray &b, int from = 0,
                               int to = Region::ImageSize);

/// The difference as text, one line per entry: "KEY: OLD -> NEW  # AREA, FIELD"
/// (captions in `lang`), the calibration block of a write comparison under a
/// heading of its own, and a last line counting what differs. Empty for two
/// equal images.
QStringList diffReport(const ImageDiff &diff, Language lang);
/// The raw byte view: "0xADDR: OLD BYTES -> NEW BYTES" per run.
QStringList byteReport(const QList<ByteRun> &runs);
/// The raw byte view of two images: every differing run; for a write
/// comparison the runs of 0x000-0xFBF, then those of the calibration block
/// under the heading diffReport gives it. Empty for two equal images.
QStringList byteReport(const MemoryImage &oldImage, const MemoryImage &newImage, DiffScope scope,
                       Language lang);
/// Where the differences lie, each place once, for a message: "Channel 12",
/// "Optional Features: Squelch Level", "CTCSS table: Bytes no editor shows
/// 0xEA0".
QStringList diffPlaces(const ImageDiff &diff, Language lang);

} // namespace zr::compare
