// Comparing two images by meaning: each changed field named by its key and
// caption, channels added and removed, the calibration block apart for a
// write, and every other differing bit as bytes; over random images, equal
// images give nothing and every differing bit is in some entry.

#include "compare/fieldcaptions.h"
#include "compare/imagediff.h"
#include "textform/textfields.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <functional>

using namespace zr;
using namespace zr::compare;
using namespace zr::textform;

namespace {

const Language En = Language::English;
const Language Zh = Language::Chinese;

// Walks the whole table and compares each path joined with dots, so `key` must be the full dotted
// form, such as "channels.5.rx". The result indexes `textFields()`, and -1 means that no path
// matched.
int fieldIndex(const QString &key)
{
    const std::vector<TextField> &defs = textFields();
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].path().join(QLatin1Char('.')) == key)
            return int(i);
    }
    return -1;
}

// Stores `value` into the field `key` by the editors' rules; "" when stored.
QString setField(MemoryImage &image, const QString &key, const QString &value)
{
    const int index = fieldIndex(key);
    // An unknown key gives a non-empty text just as a refused value does, so a caller that expects
    // "" fails on a misspelt key instead of comparing an image that was not edited.
    if (index < 0)
        return QStringLiteral("no field ") + key;
    StoreContext ctx;
    // The limits are taken from the image being edited, so a frequency is judged by what that
    // image holds and not by fixed bands.
    ctx.limits = effectiveBandLimits(image);
    return textFields()[size_t(index)].store(image, value, ctx);
}

// The image the table's cases start from: channels 5 and 7 programmed, the
// rest free.
MemoryImage baseImage()
{
    // Starts from a default image. The tests rely on channel 9 being free here, as adding it is
    // one of the cases, and on 5 and 7 being the ones that can be edited or removed.
    MemoryImage image;
    programChannel(image, 5, QStringLiteral("145.12500"));
    programChannel(image, 7, QStringLiteral("435.50000"));
    return image;
}

// Keeps the order of the entries, so comparing the result with a literal list checks the order of
// the diff as well as its content.
QStringList keys(const QList<FieldDiff> &entries)
{
    QStringList list;
    for (const FieldDiff &d : entries)
        list << d.key();
    return list;
}

// The channel's own key comes first, then its 17 columns in the order the diff lists them, 18 keys
// in all. Adding or removing a channel is expected to report the full set, so a column added to
// the grid or moved there must be added or moved here too.
QStringList channelColumns(int channel)
{
    QStringList list{QStringLiteral("channels.%1").arg(channel)};
    for (const char *column : {"rx", "tx", "decode", "encode", "tx_power", "scan_add", "bandwidth",
                               "bcl", "ptt_id", "name", "scrambler_no", "vox", "compander",
                               "option", "scrambler", "opt_signal", "auto_response"})
        list << QStringLiteral("channels.%1.%2").arg(channel).arg(QLatin1String(column));
    return list;
}

// A first bit no field covers in `image`, as address and mask.
BitSpan firstUncoveredBit(const MemoryImage &image, int from)
{
    // Coverage is worked out for this very image: a channel's bits may be covered when it is
    // programmed and not when it is free. An address found in one image should not be assumed
    // uncovered in another.
    const QByteArray coverage = coverageMap(image);
    for (int a = from; a < Region::ImageSize; ++a) {
        // A set bit in the map means that some field covers it, so the inverse holds the free
        // bits. A coverage of 0xF3 leaves 0x0C, and the loop below returns mask 0x04, the lowest
        // free bit.
        const quint8 free = quint8(~quint8(coverage[a]));
        for (int bit = 0; bit < 8; ++bit) {
            if (free & (1 << bit))
                return {a, quint8(1 << bit)};
        }
    }
    // The address -1 says that each bit from `from` on is covered. It is not a usable address, so
    // `uncoveredBytes` checks for it first.
    return {-1, 0};
}

// One row of the table: an edit made to a copy of the base image, and the keys the diff must then
// give in each of its two lists.
struct DiffCase
{
    const char *name;
    std::function<void(MemoryImage &)> change;
    DiffScope scope;
    // Expected keys in diff order, not in the order of the edits: the case that sets channel 7
    // before channel 5 still lists channel 5 first.
    QStringList changes;
    // Expected keys of entries a write would leave out. Empty for the WholeImage cases, where
    // calibration fields count as ordinary changes.
    QStringList notWritten;
};

// Called once to name the rows and again by each row to fetch its case by index. Both calls must
// therefore build the same list in the same order, so nothing in here may depend on random or
// changing state.
QList<DiffCase> diffCases()
{
    // Makes an edit to run later. The inner lambda keeps the two pointers and not copies of the
    // text, so it must be given string literals or other text that outlives the case.
    auto set = [](const char *key, const char *value) {
        return [key, value](MemoryImage &m) {
            const QString refused = setField(m, QLatin1String(key), QLatin1String(value));
            // A refused edit ends the run at once. A QCOMPARE here would leave just the lambda,
            // and the test would go on to compare an image that lacks the edit.
            if (!refused.isEmpty())
                qFatal("%s = %s refused: %s", key, value, qPrintable(refused));
        };
    };
    // Searched in the same base image the case later edits, because coverage depends on the
    // content. The search starts at the settings, past the channel records, so the expected key
    // belongs to no channel's record.
    const BitSpan uncovered = firstUncoveredBit(baseImage(), Region::Settings);
    const QString uncoveredKey = QStringLiteral("unmapped.") + addressKey(uncovered.address);
    return {
        {"nothing", [](MemoryImage &) {}, DiffScope::WholeImage, {}, {}},
        {"a channel's column",
         set("channels.5.tx_power", "Low"),
         DiffScope::WholeImage,
         {QStringLiteral("channels.5.tx_power")},
         {}},
        {"a channel's name",
         set("channels.7.name", "HOME"),
         DiffScope::WholeImage,
         {QStringLiteral("channels.7.name")},
         {}},
        {"two columns of two channels",
         [set](MemoryImage &m) {
             set("channels.7.bandwidth", "Narrow")(m);
             set("channels.5.decode", "88.5")(m);
         },
         // The option column the grid shows follows the bandwidth.
         DiffScope::WholeImage,
         {QStringLiteral("channels.5.decode"), QStringLiteral("channels.7.bandwidth"),
          QStringLiteral("channels.7.option")},
         {}},
        {"a channel added",
         set("channels.9", "programmed"),
         DiffScope::WholeImage,
         channelColumns(9),
         {}},
        {"a channel removed",
         set("channels.5", "free"),
         DiffScope::WholeImage,
         channelColumns(5),
         {}},
        {"a VFO",
         set("vfos.vfo_b.rx", "446.00000"),
         DiffScope::WholeImage,
         {QStringLiteral("vfos.vfo_b.rx")},
         {}},
        {"the call channel",
         set("vfos.call.tx_power", "Low"),
         DiffScope::WholeImage,
         {QStringLiteral("vfos.call.tx_power")},
         {}},
        {"a setting",
         set("optional_features.squelch", "7"),
         DiffScope::WholeImage,
         {QStringLiteral("optional_features.squelch")},
         {}},
        {"a signalling code",
         set("dtmf.id_code", "456"),
         DiffScope::WholeImage,
         {QStringLiteral("dtmf.id_code")},
         {}},
        {"a 5-tone and an MSK code",
         [set](MemoryImage &m) {
             set("five_tone.id_code", "54321")(m);
             set("msk.call_list.3", "ABC")(m);
         },
         DiffScope::WholeImage,
         {QStringLiteral("five_tone.id_code"), QStringLiteral("msk.call_list.3")},
         {}},
        {"the calibration block, two files",
         set("calibration.limit", "12"),
         DiffScope::WholeImage,
         {QStringLiteral("calibration.limit")},
         {}},
        {"the calibration block, a write",
         set("calibration.limit", "12"),
         DiffScope::WriteRange,
         {},
         {QStringLiteral("calibration.limit")}},
        {"a setting and the calibration block, a write",
         [set](MemoryImage &m) {
             set("calibration.wide.mic_input", "3.2db")(m);
             set("optional_features.beep", "Off")(m);
         },
         DiffScope::WriteRange,
         {QStringLiteral("optional_features.beep")},
         {QStringLiteral("calibration.wide.mic_input")}},
        {"a bit no field covers",
         [uncovered](MemoryImage &m) {
             // The exclusive or flips just the free bit and leaves the other bits of the byte,
             // which a field may cover, as they were. The entry must then be the unmapped one
             // alone.
             m.setByte(uncovered.address, m.byte(uncovered.address) ^ uncovered.mask);
         },
         DiffScope::WriteRange,
         {uncoveredKey},
         {}},
        {"an unused calibration byte, a write",
         [](MemoryImage &m) { m.setByte(Region::ImageSize - 1, 0x5A); },
         DiffScope::WriteRange,
         {},
         {QStringLiteral("unmapped.0xFFF")}},
        {"stored bits that show the same",
         [](MemoryImage &m) { m.setByte(0xC49, m.byte(0xC49) ^ 1); },
         DiffScope::WholeImage,
         {QStringLiteral("band_limits.vhf_lower")},
         {}},
    };
}

// Takes the generator by reference so that each call moves it on; a copy would give the same image
// again and again.
MemoryImage randomImage(QRandomGenerator &random)
{
    QByteArray bytes(Region::ImageSize, '\0');
    // The bound is exclusive, so the values run from 0 to 255 and the bytes need not form a valid
    // image. The comparison has to cope with content no editor would store.
    for (char &b : bytes)
        b = char(random.bounded(256));
    MemoryImage image;
    image.replace(bytes);
    return image;
}

// Checks that every differing bit of the two images is in an entry's bits.
void checkCovered(const MemoryImage &a, const MemoryImage &b, const ImageDiff &diff)
{
    // One byte per image address, gathering the bits that entries of either list claim.
    // Calibration entries set aside for a write count as reported too.
    QByteArray covered(Region::ImageSize, '\0');
    for (const QList<FieldDiff> *list : {&diff.changes, &diff.notWritten}) {
        for (const FieldDiff &d : *list) {
            // Several fields can share a byte, so their masks are joined. Assigning instead would
            // keep the last field's bits and report the others as missed.
            for (const BitSpan &s : d.bits)
                covered[s.address] = char(quint8(covered[s.address]) | s.mask);
        }
    }
    for (int address = 0; address < Region::ImageSize; ++address) {
        // Bits that differ and that no entry claims. With bytes 0x18 and 0x08 the difference is
        // 0x10; an entry with mask 0x10 leaves 0, one with mask 0x08 leaves 0x10 and fails. The
        // difference fits in a byte, so the high bits the inversion sets after promotion to int
        // drop out.
        const quint8 missed = (a.byte(address) ^ b.byte(address)) & ~quint8(covered[address]);
        if (missed)
            QFAIL(qPrintable(QStringLiteral("bits %1 of %2 differ but are in no entry")
                                 .arg(int(missed), 2, 16, QLatin1Char('0'))
                                 .arg(addressKey(address))));
    }
}

} // namespace

// Each test builds its own images, edits a copy through `setField` or `setByte`, and compares the
// pair by `diffImages`, `diffImageRange` or the byte functions. No state passes between tests, so
// they can be run singly and in any order.
class TestImageDiff : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatDiffers_data()
    {
        // The row carries an index and not the case itself, as a test column needs a type known to
        // Qt's meta-type system and the case holds a function.
        QTest::addColumn<int>("index");
        const QList<DiffCase> cases = diffCases();
        for (qsizetype i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }
    void namesWhatDiffers()
    {
        QFETCH(int, index);
        const DiffCase c = diffCases()[index];
        const MemoryImage before = baseImage();
        // The edit goes to a copy, so `before` stays the reference for both directions of the
        // comparison.
        MemoryImage after = before;
        c.change(after);
        const ImageDiff diff = diffImages(before, after, c.scope);
        // Joined into one string so that a failure prints both lists whole; comparing the lists
        // would name just the first position that differs.
        QCOMPARE(keys(diff.changes).join(u' '), c.changes.join(u' '));
        QCOMPARE(keys(diff.notWritten).join(u' '), c.notWritten.join(u' '));
        // The diff counts as empty when both lists are, so a change confined to the calibration
        // block still makes it non-empty for a write.
        QCOMPARE(diff.isEmpty(), c.changes.isEmpty() && c.notWritten.isEmpty());
        checkCovered(before, after, diff);
        // The same comparison the other way names the same fields.
        const ImageDiff back = diffImages(after, before, c.scope);
        // Swapping the images turns added channels into removed ones, but the keys and their order
        // must stay.
        QCOMPARE(keys(back.changes), c.changes);
        QCOMPARE(keys(back.notWritten), c.notWritten);
    }

    // Old and new values as the text form shows them; added and removed
    // channels; the channels a difference belongs to.
    void values()
    {
        // One image takes five unrelated edits, so a single diff holds each kind of entry: a
        // changed column, a removed and an added channel, a text setting, and a change hidden by
        // the shown value.
        const MemoryImage before = baseImage();
        MemoryImage after = before;
        QCOMPARE(setField(after, QStringLiteral("channels.5.tx_power"), QStringLiteral("Low")),
                 QString());
        QCOMPARE(setField(after, QStringLiteral("channels.7"), QStringLiteral("free")), QString());
        QCOMPARE(setField(after, QStringLiteral("optional_features.message"), QStringLiteral("HI")),
                 QString());
        QCOMPARE(setField(after, QStringLiteral("channels.9"), QStringLiteral("programmed")),
                 QString());
        // Flips a stored bit that the field's shown value does not reflect. The editors' rules
        // could not produce this, so the byte is set directly.
        after.setByte(0xC49, after.byte(0xC49) ^ 1);
        const ImageDiff diff = diffImages(before, after);
        // The message and the band limit belong to no channel and add nothing to this list, which
        // names a channel once however many of its columns differ.
        QCOMPARE(diff.channels(), (QList<int>{5, 7, 9}));

        // The pointer leads into `diff.changes`, so it holds as long as `diff` is alive and
        // unchanged. It is null when the key is not there, which is why each use is preceded by a
        // QVERIFY.
        const auto find = [&](const char *key) -> const FieldDiff * {
            for (const FieldDiff &d : diff.changes) {
                if (d.key() == QLatin1String(key))
                    return &d;
            }
            return nullptr;
        };
        const FieldDiff *power = find("channels.5.tx_power");
        QVERIFY(power);
        QCOMPARE(power->kind, FieldDiff::Changed);
        QCOMPARE(power->channel, 5);
        QCOMPARE(power->oldValue, QStringLiteral("High"));
        QCOMPARE(power->newValue, QStringLiteral("Low"));
        QCOMPARE(power->shownOld(), QStringLiteral("High"));
        QCOMPARE(power->shownNew(), QStringLiteral("Low"));

        const FieldDiff *state = find("channels.7");
        QVERIFY(state);
        QCOMPARE(state->kind, FieldDiff::Removed);
        QCOMPARE(state->oldValue, QStringLiteral("programmed"));
        QCOMPARE(state->newValue, QStringLiteral("free"));
        // Relies on the order of the entries: the channel's own entry stands directly before its
        // columns, with rx the first of them. The entries lie next to each other in the list, so
        // the next pointer is the next entry.
        QCOMPARE(state + 1, find("channels.7.rx"));
        QCOMPARE(state[1].kind, FieldDiff::Removed);
        QCOMPARE(state[1].shownOld(), QStringLiteral("435.50000"));
        // A side on which the field does not exist shows as "-", which keeps it apart from a field
        // that exists with an empty value.
        QCOMPARE(state[1].shownNew(), QStringLiteral("-"));

        // A new channel's fields were not there, the option column too,
        // which only shows other bits.
        const FieldDiff *option = find("channels.9.option");
        QVERIFY(option);
        QCOMPARE(option->kind, FieldDiff::Added);
        QVERIFY(!option->inOld);
        QVERIFY(option->inNew);
        QCOMPARE(option->shownOld(), QStringLiteral("-"));
        QCOMPARE(option->shownNew(), QStringLiteral("Scramble"));

        const FieldDiff *message = find("optional_features.message");
        QVERIFY(message);
        // Text settings are shown in double quotes, unlike list entries such as High.
        QCOMPARE(message->shownOld(), QStringLiteral("\"ZR740D\""));
        QCOMPARE(message->shownNew(), QStringLiteral("\"HI\""));
        // 0 is the mark for an entry that belongs to no channel; real channels count from 1.
        QCOMPARE(message->channel, 0);
        // The same shown value: the stored bytes tell the two apart.
        const FieldDiff *limit = find("band_limits.vhf_lower");
        QVERIFY(limit);
        // The plain values are equal here, so an entry may not be dropped or judged by comparing
        // them. The shown forms add the raw bytes, and those must differ.
        QCOMPARE(limit->oldValue, limit->newValue);
        QVERIFY(limit->shownOld().startsWith(QStringLiteral("134 {raw: ")));
        QVERIFY(limit->shownNew() != limit->shownOld());
    }

    // Bytes no field covers: whole bytes, old and new, at their address, and
    // a channel's own bytes belong to that channel.
    void uncoveredBytes()
    {
        MemoryImage before;
        MemoryImage after = before;
        const BitSpan bit = firstUncoveredBit(before, Region::Settings);
        QVERIFY(bit.address >= 0);
        // One bit is flipped, yet the entry is expected to show the whole old and new byte.
        after.setByte(bit.address, before.byte(bit.address) ^ bit.mask);
        const ImageDiff diff = diffImages(before, after);
        QCOMPARE(diff.changes.size(), 1);
        const FieldDiff &d = diff.changes[0];
        QVERIFY(d.unmapped);
        QCOMPARE(d.path, (QStringList{QStringLiteral("unmapped"), addressKey(bit.address)}));
        // Two upper-case hex digits, with a leading zero where needed: a byte of 5 shows as "05".
        QCOMPARE(
            d.shownOld(),
            QStringLiteral("%1").arg(before.byte(bit.address), 2, 16, QLatin1Char('0')).toUpper());
        QCOMPARE(
            d.shownNew(),
            QStringLiteral("%1").arg(after.byte(bit.address), 2, 16, QLatin1Char('0')).toUpper());
        // Although the values are whole bytes, `bits` names just the bit that changed and claims
        // nothing for its neighbours.
        QCOMPARE(d.bits, (QList<BitSpan>{bit}));

        // A free channel's record is not shown by any editor.
        MemoryImage dirty = before;
        // Records are 16 bytes, and channel 12 is the twelfth, at index 11: 16 * 11 + 3 = 179 =
        // 0x0B3. The channel is free in both images, so no column can report the byte and it comes
        // out as unmapped, though still as channel 12's.
        dirty.setByte(16 * 11 + 3, 0x12);
        const ImageDiff channel = diffImages(before, dirty);
        QCOMPARE(keys(channel.changes), QStringList{QStringLiteral("unmapped.0x0B3")});
        QCOMPARE(channel.changes[0].channel, 12);
        QCOMPARE(channel.channels(), QList<int>{12});
    }

    // A range comparison sees only what lies in the range: what a write of
    // 0x000-0xFBF left different.
    void range()
    {
        // `radio` is the old side and `intended` the new one, as in a check after a write. One
        // edit is made on each side of `WriteEnd` so that each half of the range finds exactly
        // one.
        const MemoryImage intended = baseImage();
        MemoryImage radio = intended;
        QCOMPARE(setField(radio, QStringLiteral("channels.5.rx"), QStringLiteral("146.00000")),
                 QString());
        QCOMPARE(setField(radio, QStringLiteral("calibration.limit"), QStringLiteral("9")),
                 QString());
        QCOMPARE(keys(diffImageRange(radio, intended, 0, Region::WriteEnd).changes),
                 QStringList{QStringLiteral("channels.5.rx")});
        QCOMPARE(keys(diffImageRange(radio, intended, Region::WriteEnd, Region::ImageSize).changes),
                 QStringList{QStringLiteral("calibration.limit")});
        // Channel 5's record lies at 0x040 to 0x04F and the calibration block far above, so
        // neither edit falls in this range.
        QVERIFY(diffImageRange(radio, intended, 0x100, 0x200).isEmpty());
        // The end is exclusive, so equal bounds compare nothing, even though the images differ.
        QVERIFY(diffImageRange(radio, intended, 0, 0).isEmpty());
    }

    // Runs of differing bytes stay within a row and go on across one equal
    // byte, not two.
    void byteRuns_data()
    {
        // The report text follows from the address, as `byteRuns` stores the low hex digit plus 1:
        // 0x123 gets 04 and 0x12F gets 10. These values run from 01 to 10, so they differ from the
        // FF around them.
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("none") << QList<int>{} << QStringList{};
        QTest::newRow("one") << QList<int>{0x123} << QStringList{QStringLiteral("0x123: FF -> 04")};
        // The equal byte at 0x121 is printed on both sides as FF, since a run shows each address
        // between its ends.
        QTest::newRow("across one equal byte")
            << QList<int>{0x120, 0x122}
            << QStringList{QStringLiteral("0x120: FF FF FF -> 01 FF 03")};
        QTest::newRow("not across two")
            << QList<int>{0x120, 0x123}
            << QStringList{QStringLiteral("0x120: FF -> 01"), QStringLiteral("0x123: FF -> 04")};
        // The two addresses are neighbours, but 0x130 starts a new row of 16, so they give two
        // runs.
        QTest::newRow("not across a row's end")
            << QList<int>{0x12F, 0x130}
            << QStringList{QStringLiteral("0x12F: FF -> 10"), QStringLiteral("0x130: FF -> 01")};
        QTest::newRow("first and last byte")
            << QList<int>{0x000, 0xFFF}
            << QStringList{QStringLiteral("0x000: FF -> 01"), QStringLiteral("0xFFF: FF -> 10")};
    }
    // For two changed bytes the comparison is repeated from one past the first. One run must be
    // left, even where both bytes had formed a single run: from 0x121 on, 0x120 is cut off and
    // 0x122 remains.
    void byteRuns()
    {
        QFETCH(QList<int>, changed);
        QFETCH(QStringList, report);
        const QByteArray a(Region::ImageSize, char(0xFF));
        QByteArray b = a;
        for (int address : changed)
            b[address] = char((address & 0x0F) + 1);
        QCOMPARE(byteReport(byteDifferences(a, b)), report);
        // The range bounds cut the runs.
        if (changed.size() == 2)
            QCOMPARE(byteDifferences(a, b, changed[0] + 1, Region::ImageSize).size(), 1);
    }

    // The report: one line per entry with key, values and caption in the
    // language asked for, the calibration block under its own heading, a
    // count at the end; nothing for equal images.
    void report()
    {
        const MemoryImage before = baseImage();
        QVERIFY(diffReport(diffImages(before, before), En).isEmpty());
        MemoryImage after = before;
        QCOMPARE(setField(after, QStringLiteral("channels.5.tx_power"), QStringLiteral("Low")),
                 QString());
        QCOMPARE(setField(after, QStringLiteral("optional_features.squelch"), QStringLiteral("7")),
                 QString());
        QCOMPARE(setField(after, QStringLiteral("calibration.limit"), QStringLiteral("12")),
                 QString());
        // The last byte a write covers, so it must appear above the calibration heading and not
        // below it.
        after.setByte(0xFBF, 0x00);
        const ImageDiff diff = diffImages(before, after, DiffScope::WriteRange);
        const QStringList en = diffReport(diff, En);
        // Three changes, the heading, one calibration entry and the count make six.
        QCOMPARE(en.size(), 6);
        QCOMPARE(en[0], QStringLiteral("channels.5.tx_power: High -> Low  # Channel 5, TX Power"));
        QCOMPARE(en[1], QStringLiteral("optional_features.squelch: 4 -> 7  # Optional Features, "
                                       "Squelch Level"));
        QCOMPARE(en[2], QStringLiteral("unmapped.0xFBF: FF -> 00  # Unused space, Bytes no "
                                       "editor shows 0xFBF"));
        QCOMPARE(en[3], QStringLiteral("Not written to the radio (the calibration block):"));
        // Just the start and the end of the line are checked, which leaves the default calibration
        // value free to be whatever the image holds.
        QVERIFY2(en[4].startsWith(QStringLiteral("calibration.limit: ")), qPrintable(en[4]));
        QVERIFY2(en[4].endsWith(QStringLiteral(" -> 12  # Analog Set, Limit Setting")),
                 qPrintable(en[4]));
        // Entries below the heading are counted too: the two other fields are the squelch level
        // and the calibration limit. The unmapped byte has its own count and is not one of the
        // fields.
        QCOMPARE(en[5], QStringLiteral("Differences: 1 channel, 2 other fields, 1 byte no "
                                       "editor shows."));
        const QStringList zh = diffReport(diff, Zh);
        QCOMPARE(zh.size(), 6);
        // Keys and values stay in the text form's words in each language; just the caption after #
        // is translated.
        QCOMPARE(zh[0], QStringLiteral("channels.5.tx_power: High -> Low  # 信道 5, 发射功率"));
        QCOMPARE(zh[1], QStringLiteral("optional_features.squelch: 4 -> 7  # 可选功能, 静噪等级"));
        QCOMPARE(zh[3], QStringLiteral("不写入电台（校准数据块）："));

        // The byte view keeps the calibration block apart the same way.
        QCOMPARE(byteReport(before, after, DiffScope::WriteRange, En),
                 (QStringList{QStringLiteral("0x04C: 18 -> 08"), QStringLiteral("0xC63: 04 -> 07"),
                              QStringLiteral("0xFBF: FF -> 00"),
                              QStringLiteral("Not written to the radio (the calibration block):"),
                              QStringLiteral("0xFDC: 3F FF -> 00 0C")}));
        // A comparison of the whole image has the same four runs and no heading, one line less
        // than for a write. In the last run the limit of 12 is stored as 00 0C, high byte first.
        QCOMPARE(byteReport(before, after, DiffScope::WholeImage, En).size(), 4);
        QVERIFY(byteReport(before, before, DiffScope::WriteRange, En).isEmpty());

        // Places are captions without values, the calibration field last. A channel is named as a
        // whole, without the column that differs.
        QCOMPARE(diffPlaces(diff, En),
                 (QStringList{QStringLiteral("Channel 5"),
                              QStringLiteral("Optional Features: Squelch Level"),
                              QStringLiteral("Unused space: Bytes no editor shows 0xFBF"),
                              QStringLiteral("Analog Set: Limit Setting")}));
    }

    // Every field of the text form has its area and its caption in both
    // languages, as the windows label them; channel columns are the grid's
    // column headers.
    // A value in the words its window shows in Chinese: list entries, the
    // no-tone word, a channel's state; numbers and codes as they are.
    void valuesInTheWindowsWords_data()
    {
        // No image is involved: the caption is found from the path and the value's text alone, so
        // channel 3 need not be programmed anywhere.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("power") << "channels.3.tx_power"
                               << "High"
                               << "高";
        QTest::newRow("scan add") << "channels.3.scan_add"
                                  << "No"
                                  << "否";
        QTest::newRow("no tone") << "channels.3.decode"
                                 << "None"
                                 << "无";
        QTest::newRow("a tone") << "channels.3.encode"
                                << "88.5"
                                << "88.5";
        QTest::newRow("frequency") << "channels.3.rx"
                                   << "145.00000"
                                   << "145.00000";
        // A path of two parts means the channel itself, whose value is its state and not a
        // column's content.
        QTest::newRow("state") << "channels.3"
                               << "programmed"
                               << "已编程";
        QTest::newRow("VFO duplex") << "vfos.vfo_a.duplex"
                                    << "Plus"
                                    << "加";
        QTest::newRow("call bandwidth") << "vfos.call.bandwidth"
                                        << "Narrow"
                                        << "窄带";
        QTest::newRow("option check box") << "optional_features.beep"
                                          << "On"
                                          << "开";
        QTest::newRow("option number") << "optional_features.squelch"
                                       << "7"
                                       << "7";
        QTest::newRow("a code") << "dtmf.id_code"
                                << "101"
                                << "101";
    }
    void valuesInTheWindowsWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, chinese);
        const QStringList path = key.split(u'.');
        QCOMPARE(fieldValueCaption(path, value, Language::Chinese), chinese);
        // The text form already uses the English words, so the value must come back unchanged.
        QCOMPARE(fieldValueCaption(path, value, Language::English), value);
    }

    void everyFieldHasACaption()
    {
        for (const TextField &def : textFields()) {
            for (const Language lang : {En, Zh}) {
                const FieldCaption caption = fieldCaption(def.path(), lang);
                const QString key = def.path().join(QLatin1Char('.'));
                QVERIFY2(!caption.area.isEmpty(), qPrintable(key));
                // The entry for a channel as a whole, such as "channels.5": the area already says
                // which channel it is, so the field caption must be empty. Its columns have a
                // third part in the path and go on to the checks below.
                if (def.channel > 0 && def.depth() == 2) {
                    QVERIFY2(caption.field.isEmpty(), qPrintable(key));
                    continue;
                }
                QVERIFY2(!caption.field.isEmpty(), qPrintable(key));
                // A caption equal to the rest of the path would be the raw key and not a label.
                // For "optional_features.squelch" the rest is "squelch", while the caption is
                // "Squelch Level".
                QVERIFY2(caption.field != def.path().mid(1).join(QLatin1Char('.')),
                         qPrintable(key));
            }
        }
        QCOMPARE(fieldCaption(
                     {QStringLiteral("channels"), QStringLiteral("12"), QStringLiteral("rx")}, En)
                     .field,
                 QStringLiteral("RX Freq"));
        QCOMPARE(
            fieldCaption(
                {QStringLiteral("vfos"), QStringLiteral("vfo_a"), QStringLiteral("offset")}, En)
                .area,
            QStringLiteral("VFO-A"));
        // Each byte of the image has an area.
        for (int address = 0; address < Region::ImageSize; ++address) {
            QVERIFY2(!areaCaption(address, En).isEmpty(), qPrintable(addressKey(address)));
            QVERIFY2(!areaCaption(address, Zh).isEmpty(), qPrintable(addressKey(address)));
        }
        // 0x7F0 is 16 * 127, the start of the last of the 128 records.
        QCOMPARE(areaCaption(0x7F0, En), QStringLiteral("Channel 128"));
        // The records end at 128 * 16 = 0x800. Past them a further area is again divided by
        // channel, and eight bytes in it has already reached channel 2.
        QCOMPARE(areaCaption(0x808, En), QStringLiteral("Channel 2"));
        QCOMPARE(areaCaption(Region::Calibration, En), QStringLiteral("Analog Set"));
    }

    // Random images, raw and with a few bytes changed: equal images differ
    // in nothing; every differing bit is in some entry; a write comparison
    // keeps the calibration block apart and nothing else.
    void randomImages()
    {
        // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
        // Adding or removing a draw changes the images of the rounds after it.
        QRandomGenerator random(17017);
        for (int round = 0; round < 60; ++round) {
            // Every third round starts from the base image, so that ordinary content is tried
            // beside random bytes.
            const MemoryImage a = round % 3 == 0 ? baseImage() : randomImage(random);
            QVERIFY(diffImages(a, a).isEmpty());
            QVERIFY(diffImages(a, a, DiffScope::WriteRange).isEmpty());
            MemoryImage b = a;
            // Odd rounds make 1 to 3 writes, even ones 1 to 40. A write may hit an address twice
            // or store the value already there, so the images can still be equal.
            const int count = 1 + random.bounded(round % 2 ? 3 : 40);
            for (int i = 0; i < count; ++i)
                b.setByte(random.bounded(Region::ImageSize), quint8(random.bounded(256)));
            // Every fifth round drops those small edits for an unrelated image, in which nearly
            // all bytes differ.
            if (round % 5 == 0)
                b = randomImage(random);
            const ImageDiff whole = diffImages(a, b);
            checkCovered(a, b, whole);
            QVERIFY(whole.notWritten.isEmpty());
            // Checked against the bytes themselves, as the loop above does not guarantee a
            // difference.
            QCOMPARE(whole.isEmpty(), a.bytes() == b.bytes());
            const ImageDiff write = diffImages(a, b, DiffScope::WriteRange);
            checkCovered(a, b, write);
            // The scope may only sort the entries into two lists. An equal total shows that none
            // is lost, doubled or split at the border of the calibration block.
            QCOMPARE(write.changes.size() + write.notWritten.size(), whole.changes.size());
            for (const FieldDiff &d : write.notWritten) {
                // An entry set aside must lie wholly in the block: a single bit below `WriteEnd`
                // would mean that a change the write does make is listed as not written.
                for (const BitSpan &s : d.bits)
                    QVERIFY2(s.address >= Region::WriteEnd, qPrintable(d.key()));
            }
            // A range comparison covers the range's differing bits and
            // names nothing outside it.
            const int from = random.bounded(Region::ImageSize);
            // The extra 1 lets the range reach the end of the image and also be empty. From 0xFFF
            // the draw is 0 or 1, which gives an end of 0xFFF or 0x1000.
            const int to = from + random.bounded(Region::ImageSize - from + 1);
            // Takes `b` inside the range and `a` outside it, so it differs from `a` in exactly the
            // bits the range comparison has to account for.
            MemoryImage mixed = a;
            mixed.write(from, b.read(from, to - from));
            const ImageDiff range = diffImageRange(a, b, from, to);
            checkCovered(a, mixed, range);
            QVERIFY(diffReport(write, En).isEmpty() == write.isEmpty());
        }
    }
};

// Runs without a GUI application, so the test needs no display; code that needs one, such as
// widgets or fonts, cannot be used here.
QTEST_GUILESS_MAIN(TestImageDiff)
#include "tst_imagediff.moc"
