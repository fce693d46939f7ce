// The channel-list reader on any bytes, into an image: every row it takes
// reads back from the image as taken, nothing else of the image changes, and
// every message stays short and free of control characters.

#include "fuzzcheck.h"

#include "channels/channelcsv.h"
#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "image/memoryimage.h"

#include <QSet>

using namespace zr;

namespace {

void checkMessage(const QString &text)
{
    FUZZ_CHECK(!text.isEmpty());
    // Two quoted fields at most, each shortened, around a fixed text.
    FUZZ_CHECK(text.size() < 400);
    for (const QChar c : text)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

void import(const QByteArray &list, Language lang)
{
    const CsvImport result = importChannelsCsv(list, BandLimits(), lang);
    if (!result.error.isEmpty()) {
        FUZZ_CHECK(result.channels.isEmpty() && result.skipped.isEmpty() && result.notes.isEmpty());
        return;
    }
    FUZZ_CHECK(result.rowCount == result.channels.size() + result.skipped.size());
    FUZZ_CHECK(result.rowCount <= CsvRowLimit);
    for (const CsvSkippedRow &row : result.skipped)
        checkMessage(row.reason);
    for (const CsvRowNote &note : result.notes)
        checkMessage(note.text);

    QSet<int> taken;
    for (const CsvChannel &c : result.channels) {
        FUZZ_CHECK(c.location >= 1 && c.location <= 128);
        FUZZ_CHECK(!taken.contains(c.location));
        taken.insert(c.location);
    }

    const MemoryImage before;
    MemoryImage image;
    applyCsvChannels(image, result.channels, lang);
    for (const CsvChannel &c : result.channels) {
        const ChannelTexts back = DecodeChannel(image, RecordKind::Memory, c.location, lang);
        for (int column = ColRxFreq; column < ColumnCount; ++column) {
            // Option and AutoResponse are only shown, from bits other fields own.
            if (column == ColOption || column == ColAutoResponse)
                continue;
            QString expected = c.texts[column];
            // A receive-only channel's empty Encode cell is stored as no tone.
            if (column == ColEncode && expected.isEmpty())
                expected = NoToneWord(lang);
            if (back[column] != expected)
                std::fprintf(stderr, "column %d: '%s' read back as '%s'\n", column,
                             qPrintable(expected), qPrintable(back[column]));
            FUZZ_CHECK(back[column] == expected);
        }
    }
    // The channels not taken keep their record, name and map bits.
    for (int n = 1; n <= 128; ++n) {
        if (taken.contains(n))
            continue;
        const int record = recordAddress(RecordKind::Memory, n);
        FUZZ_CHECK(image.read(record, Region::RowSize) == before.read(record, Region::RowSize));
        const int name = Region::ChannelNames + (n - 1) * 8;
        FUZZ_CHECK(image.read(name, 8) == before.read(name, 8));
        FUZZ_CHECK(getChannelValid(image, n) == getChannelValid(before, n));
        FUZZ_CHECK(getScanAdd(image, n) == getScanAdd(before, n));
    }
    // Beyond the channel records and names only the two channel maps may change.
    const QByteArray a = before.bytes();
    const QByteArray b = image.bytes();
    FUZZ_CHECK(a.mid(Region::VfoA, Region::InUseMap - Region::VfoA) ==
               b.mid(Region::VfoA, Region::InUseMap - Region::VfoA));
    FUZZ_CHECK(a.mid(Region::ModelText) == b.mid(Region::ModelText));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray list(reinterpret_cast<const char *>(data), qsizetype(size));
    import(list, Language::English);
    import(list, Language::Chinese);
    return 0;
}
