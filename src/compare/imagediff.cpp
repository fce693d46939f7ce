/*
 * Compares two memory images and words the result. diffImages merges the decoded fields of both,
 * notes which bits the listed fields account for, and reports the remaining differing bits as
 * unmapped byte runs, so that no difference is lost. diffReport and diffPlaces turn that result
 * into lines and captions through fieldCaption, while byteReport skips the fields and lists raw
 * bytes. For a write, differences in the calibration are kept apart, as they lie past the range
 * written.
 */
#include "compare/imagediff.h"

#include "compare/fieldcaptions.h"
#include "textform/textfields.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <QSet>

#include <algorithm>
#include <climits>

namespace zr::compare {

namespace {

// Has to agree with NameSlot in areaCaption, or the channel number and the caption of a name byte
// would differ.
constexpr int NameSlotSize = 8;

// The bits two lists of spans share, byte by byte.
QList<BitSpan> commonBits(const QList<BitSpan> &a, const QList<BitSpan> &b)
{
    // Spans of `b` on the same byte are merged first: masks 0x30 and 0x0C make 0x3C, which shares
    // 0x30 with a span 0xF0 of `a`. Bytes without a shared bit are dropped.
    QList<BitSpan> common;
    for (const BitSpan &x : a) {
        quint8 mask = 0;
        for (const BitSpan &y : b) {
            if (y.address == x.address)
                mask |= y.mask;
        }
        if (x.mask & mask)
            common.append({x.address, quint8(x.mask & mask)});
    }
    return common;
}

// True for an empty list, so two values without common bits are compared by their shown text
// alone.
bool sameUnder(const MemoryImage &a, const MemoryImage &b, const QList<BitSpan> &bits)
{
    for (const BitSpan &s : bits) {
        if ((a.byte(s.address) & s.mask) != (b.byte(s.address) & s.mask))
            return false;
    }
    return true;
}

// Channels count from 1; 0 means that the byte belongs to no channel.
int channelOfAddress(int address)
{
    if (address < Region::ChannelNames)
        return address / Region::RowSize + 1;
    if (address < Region::VfoA)
        return (address - Region::ChannelNames) / NameSlotSize + 1;
    return 0;
}

// True only if every span lies at or past WriteEnd. One span below it keeps the whole difference
// among the changes. The check for an empty list is needed because all_of is true for one.
bool inCalibration(const QList<BitSpan> &bits)
{
    return !bits.isEmpty() && std::all_of(bits.begin(), bits.end(), [](const BitSpan &s) {
        return s.address >= Region::WriteEnd;
    });
}

// The fields of one image without its unmapped entries, in table order.
QList<textform::FieldValue> mappedFields(const MemoryImage &image)
{
    // Unmapped entries have a negative field index, which fieldDiff could not use to index
    // textFields(). remove_if keeps the order of the rest, on which the merge in diffImages
    // depends.
    QList<textform::FieldValue> fields = textform::enumerateFields(image);
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const textform::FieldValue &v) { return v.field < 0; }),
                 fields.end());
    return fields;
}

// At least one of the two must be set, and if both are, they must be the same field; a null side
// means that the image lacks it.
FieldDiff fieldDiff(const textform::FieldValue *before, const textform::FieldValue *after)
{
    const textform::FieldValue &any = before ? *before : *after;
    const textform::TextField &def = textform::textFields()[size_t(any.field)];
    FieldDiff d;
    d.path = any.path;
    d.channel = def.channel;
    d.text = def.style == textform::ValueStyle::Text;
    d.inOld = before != nullptr;
    d.inNew = after != nullptr;
    if (before) {
        d.oldValue = before->shown;
        d.oldRaw = before->raw;
        d.oldExact = before->exact;
        d.bits = before->bits;
    }
    if (after) {
        d.newValue = after->shown;
        d.newRaw = after->raw;
        d.newExact = after->exact;
        // Adds the spans of the new side that are not there yet. A byte may appear twice with
        // different masks, which is harmless, as diffImages ORs them together.
        for (const BitSpan &s : after->bits) {
            if (!d.bits.contains(s))
                d.bits.append(s);
        }
    }
    // A field on one side only is added or removed. A channel's state, with its two-key path,
    // exists on both sides, so its value decides: turning "free" counts as removed, another change
    // as added.
    if (!before || !after)
        d.kind = after ? FieldDiff::Added : FieldDiff::Removed;
    else if (def.channel > 0 && any.path.size() == 2 && d.oldValue != d.newValue)
        d.kind = d.newValue == QLatin1String("free") ? FieldDiff::Removed : FieldDiff::Added;
    return d;
}

// `other` is the value of the opposite side, needed to see whether both would read the same.
// Unmapped entries hold finished hex text and are returned before any quoting.
QString shown(const FieldDiff &d, bool present, const QString &value, const QString &raw,
              bool exact, const QString &other, Language lang = Language::English)
{
    if (d.unmapped)
        return value;
    if (!present)
        return QStringLiteral("-");
    // Free texts are quoted and not translated, so a channel name that happens to equal a list
    // entry stays as it is.
    QString text = d.text ? QLatin1Char('"') + textform::quoted(value) + QLatin1Char('"')
                          : textform::quoted(fieldValueCaption(d.path, value, lang));
    // The raw value is added when the shown one is inexact, or when both sides show the same text;
    // without it, such a line would appear to report no change.
    if (!raw.isEmpty() && (!exact || value == other))
        text += QStringLiteral(" {raw: %1}").arg(raw);
    return text;
}

} // namespace

QString FieldDiff::shownOld() const
{
    return shown(*this, inOld, oldValue, oldRaw, oldExact, newValue);
}

QString FieldDiff::shownNew() const
{
    return shown(*this, inNew, newValue, newRaw, newExact, oldValue);
}

QString FieldDiff::shownOld(Language lang) const
{
    return shown(*this, inOld, oldValue, oldRaw, oldExact, newValue, lang);
}

QString FieldDiff::shownNew(Language lang) const
{
    return shown(*this, inNew, newValue, newRaw, newExact, oldValue, lang);
}

// Covers `changes` but not `notWritten`. The set drops repeats and has no order of its own, hence
// the sort.
QList<int> ImageDiff::channels() const
{
    QSet<int> seen;
    for (const FieldDiff &d : changes) {
        if (d.channel > 0)
            seen.insert(d.channel);
    }
    QList<int> list(seen.begin(), seen.end());
    std::sort(list.begin(), list.end());
    return list;
}

// Both arrays must reach up to `to`, which is itself excluded.
QList<ByteRun> byteDifferences(const QByteArray &a, const QByteArray &b, int from, int to)
{
    QList<ByteRun> runs;
    auto differs = [&](int i) { return i < to && a.at(i) != b.at(i); };
    int i = from;
    while (i < to) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        // Ends the run at the row's end: with rows of 16 bytes, i = 20 gives 32.
        const int rowEnd = std::min(to, (i / Region::RowSize + 1) * Region::RowSize);
        int end = i + 1;
        // A single equal byte between two differing ones is taken into the run: differences at 4
        // and 6 give one run from 4 to 6. Two equal bytes end it, and looking no further than
        // rowEnd keeps a run from closing on an equal byte.
        while (end < rowEnd && (differs(end) || (end + 1 < rowEnd && differs(end + 1))))
            ++end;
        runs.append({i, a.mid(i, end - i), b.mid(i, end - i)});
        i = end;
    }
    return runs;
}

ImageDiff diffImages(const MemoryImage &oldImage, const MemoryImage &newImage, DiffScope scope)
{
    const QList<textform::FieldValue> before = mappedFields(oldImage);
    const QList<textform::FieldValue> after = mappedFields(newImage);

    ImageDiff diff;
    QList<FieldDiff> all;
    // The bits the listed fields account for; what else differs is bytes.
    QByteArray explained(Region::ImageSize, '\0');
    auto list = [&](const FieldDiff &d) {
        for (const BitSpan &s : d.bits)
            explained[s.address] = char(quint8(explained[s.address]) | s.mask);
        all.append(d);
    };
    // Both lists are in table order: merge them by field index.
    qsizetype i = 0;
    // Works only while both lists ascend by field index.
    qsizetype j = 0;
    while (i < before.size() || j < after.size()) {
        // INT_MAX stands for a list that is used up, so the entries left in the other one sort
        // before it.
        const int fi = i < before.size() ? before[i].field : INT_MAX;
        const int fj = j < after.size() ? after[j].field : INT_MAX;
        if (fi < fj) {
            list(fieldDiff(&before[i++], nullptr));
        } else if (fj < fi) {
            list(fieldDiff(nullptr, &after[j++]));
        } else {
            const textform::FieldValue &a = before[i++];
            const textform::FieldValue &b = after[j++];
            // Equal text can hide different bits, so the bits both sides use are compared too.
            // Differing bits outside them stay unexplained and show up as bytes below, unless the
            // field is listed.
            if (a.shown != b.shown || !sameUnder(oldImage, newImage, commonBits(a.bits, b.bits)))
                list(fieldDiff(&a, &b));
        }
    }

    // Keeps the differing bits that no listed field covers: 0x5A against 0x5F differs in 0x05, and
    // with 0x01 explained 0x04 remains.
    QByteArray unexplained(Region::ImageSize, '\0');
    for (int address = 0; address < Region::ImageSize; ++address)
        unexplained[address] =
            char((oldImage.byte(address) ^ newImage.byte(address)) & ~quint8(explained[address]));
    // Comparing with zeros reuses the grouping into runs. The newBytes of these runs are therefore
    // masks of differing bits, and the real bytes are read from the images again.
    const QByteArray zero(Region::ImageSize, '\0');
    for (const ByteRun &run : byteDifferences(zero, unexplained)) {
        FieldDiff d;
        d.unmapped = true;
        d.path = QStringList{QStringLiteral("unmapped"), textform::addressKey(run.address)};
        d.channel = channelOfAddress(run.address);
        const QByteArray oldBytes = oldImage.read(run.address, int(run.newBytes.size()));
        const QByteArray newBytes = newImage.read(run.address, int(run.newBytes.size()));
        d.oldValue = d.oldRaw = hexBytes(oldBytes);
        d.newValue = d.newRaw = hexBytes(newBytes);
        // An equal byte taken into a run has mask 0 and gets no span, so the byte count in
        // diffReport leaves it out.
        for (int k = 0; k < run.newBytes.size(); ++k) {
            if (run.newBytes.at(k) != 0)
                d.bits.append({run.address + k, quint8(run.newBytes.at(k))});
        }
        all.append(d);
    }

    for (const FieldDiff &d : all) {
        if (scope == DiffScope::WriteRange && inCalibration(d.bits))
            diff.notWritten.append(d);
        else
            diff.changes.append(d);
    }
    return diff;
}

ImageDiff diffImageRange(const MemoryImage &oldImage, const MemoryImage &newImage, int from, int to)
{
    // Lays the new range over a copy of the old image, so bytes outside it are equal and cannot be
    // reported. A field that straddles the edge is decoded from this mixture.
    MemoryImage mixed = oldImage;
    mixed.write(from, newImage.read(from, to - from));
    return diffImages(oldImage, mixed, DiffScope::WholeImage);
}

// The counts include the entries under the not-written heading. No differences give an empty list,
// without a summary.
QStringList diffReport(const ImageDiff &diff, Language lang)
{
    QStringList lines;
    int otherFields = 0;
    int bytes = 0;
    QSet<int> channels;
    auto add = [&](const FieldDiff &d) {
        const FieldCaption caption = fieldCaption(d.path, lang);
        QString where = caption.area;
        if (!caption.field.isEmpty())
            where += QStringLiteral(", ") + caption.field;
        // Values stay in English, and only the part after "#" follows `lang`. Filling all four
        // places in one call keeps a "%1" inside a value from being replaced.
        lines
            << QStringLiteral("%1: %2 -> %3  # %4").arg(d.key(), d.shownOld(), d.shownNew(), where);
        // Unmapped bytes are counted as bytes even if they lie in a channel's record, and do not
        // add to the channel count.
        if (d.unmapped)
            bytes += int(d.bits.size());
        else if (d.channel > 0)
            channels.insert(d.channel);
        else
            ++otherFields;
    };
    for (const FieldDiff &d : diff.changes)
        add(d);
    if (!diff.notWritten.isEmpty()) {
        lines << Tr::DiffNotWritten.text(lang);
        for (const FieldDiff &d : diff.notWritten)
            add(d);
    }
    if (!lines.isEmpty())
        lines << Tr::DiffSummary.text(lang).arg(Tr::CountChannels.text(lang, channels.size()),
                                                Tr::CountOtherFields.text(lang, otherFields),
                                                Tr::CountUnshownBytes.text(lang, bytes));
    return lines;
}

QStringList byteReport(const QList<ByteRun> &runs)
{
    QStringList lines;
    for (const ByteRun &run : runs)
        lines << QStringLiteral("%1: %2 -> %3")
                     .arg(textform::addressKey(run.address), hexBytes(run.oldBytes),
                          hexBytes(run.newBytes));
    return lines;
}

QStringList byteReport(const MemoryImage &oldImage, const MemoryImage &newImage, DiffScope scope,
                       Language lang)
{
    if (scope == DiffScope::WholeImage)
        return byteReport(byteDifferences(oldImage.bytes(), newImage.bytes()));
    // Comparing the two ranges separately also cuts a run that would cross WriteEnd, so no line
    // mixes written and unwritten bytes.
    QStringList lines =
        byteReport(byteDifferences(oldImage.bytes(), newImage.bytes(), 0, Region::WriteEnd));
    const QStringList calibration = byteReport(
        byteDifferences(oldImage.bytes(), newImage.bytes(), Region::WriteEnd, Region::ImageSize));
    if (!calibration.isEmpty())
        lines << Tr::DiffNotWritten.text(lang) << calibration;
    return lines;
}

// Names each place once, in order of first appearance. Fields and stray bytes of one channel
// collapse into a single entry, whereas other fields are named one by one.
QStringList diffPlaces(const ImageDiff &diff, Language lang)
{
    QStringList places;
    auto add = [&](const FieldDiff &d) {
        QString place;
        if (d.channel > 0) {
            place = Tr::DiffChannel.text(lang).arg(d.channel);
        } else {
            const FieldCaption caption = fieldCaption(d.path, lang);
            place = caption.field.isEmpty()
                        ? caption.area
                        : QStringLiteral("%1: %2").arg(caption.area, caption.field);
        }
        if (!places.contains(place))
            places << place;
    };
    for (const FieldDiff &d : diff.changes)
        add(d);
    for (const FieldDiff &d : diff.notWritten)
        add(d);
    return places;
}

} // namespace zr::compare
