// Sort, compact and one value for several rows over random images, driven
// through the grid with real clicks and keys: no byte of any channel changes
// but the moved or edited ones (records with the bytes no editor shows, names,
// both bitmaps), nothing outside the channels changes, the priority channel
// (0xC6D) and the channel reference byte (0xC6C) still name the same channel,
// and Undo gives back every byte.

#include "channelgridfixture.h"
#include "channels/ui/frmChannel.h"
#include "gridtesting.h"
#include "image/codecs.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <random>

using namespace zr;
using namespace gridtesting;

namespace {

constexpr int Channels = 128;
constexpr int ImagesPerOperation = 25;
const Language En = Language::English;

QByteArray recordOf(const MemoryImage &image, int n)
{
    return image.read(Region::Channels + 16 * (n - 1), 16);
}
QByteArray nameOf(const MemoryImage &image, int n)
{
    return image.read(Region::ChannelNames + 8 * (n - 1), 8);
}
bool bitOf(const MemoryImage &image, int map, int n)
{
    return image.byte(map + (n - 1) / 8) & (1 << ((n - 1) % 8));
}

// One channel: its record, name and both bits.
struct Channel
{
    QByteArray record, name;
    bool used = false, scan = false;
    bool operator==(const Channel &) const = default;
};
Channel channelOf(const MemoryImage &image, int n)
{
    return {recordOf(image, n), nameOf(image, n), bitOf(image, Region::InUseMap, n),
            bitOf(image, Region::ScanAddMap, n)};
}
const Channel FreeChannel{QByteArray(16, char(0xFF)), QByteArray(8, char(0xFF)), false, false};

// The bytes no grid operation may touch: everything but the channel records,
// names, both bitmaps and the two channel-number bytes.
QByteArray untouchable(const MemoryImage &image)
{
    QByteArray bytes = image.bytes();
    bytes.replace(0, 0xC00, QByteArray(0xC00, 0));
    bytes.replace(Region::InUseMap, 32, QByteArray(32, 0));
    bytes[Region::ChannelRefByte] = 0;
    bytes[Region::PriorityChannelByte] = 0;
    return bytes;
}

QString randomFrequency(QRandomGenerator &rng, const BandLimits &limits)
{
    const int band = int(rng.bounded(2));
    const int steps = (limits.upper[band] - limits.lower[band]) * 200; // 5 kHz
    const double mhz = limits.lower[band] + rng.bounded(steps) * 0.005;
    return normalizeFrequency(limits, QString::number(mhz, 'f', 5));
}

template <class T> const T &any(QRandomGenerator &rng, const QList<T> &list)
{
    return list[qsizetype(rng.bounded(quint32(list.size())))];
}

// A random image the grid reads and stores back unchanged: every programmed
// channel encoded from texts the editors give, with random record tails
// (unique in byte 0xF, so a channel can be followed), names and scan bits;
// random bytes outside the channels; random channel-number bytes naming a
// programmed channel, a free one, none or no channel.
MemoryImage randomImage(quint32 seed, const QStringList &tones)
{
    QRandomGenerator rng(seed);
    MemoryImage image;
    for (int a = Region::EmbeddedMessage; a < Region::ImageSize; ++a)
        image.setByte(a, quint8(rng.bounded(256)));
    const BandLimits &limits = image.bandLimits();
    QList<int> ids;
    for (int i = 0; i < Channels; ++i)
        ids << i;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(seed));
    const QString nameChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -+*)");
    QList<int> used, free;
    for (int n = 1; n <= Channels; ++n) {
        if (rng.bounded(10) < 4) {
            DeleteChannel(image, n);
            free << n;
            continue;
        }
        ChannelTexts t = newChannelTexts(randomFrequency(rng, limits), En);
        t[ColTxFreq] = rng.bounded(5) == 0 ? QString() : randomFrequency(rng, limits);
        t[ColDecode] = any(rng, tones);
        t[ColEncode] = t[ColTxFreq].isEmpty() ? QString() : any(rng, tones);
        for (const int c : {ColPower, ColScanAdd, ColBandwidth, ColBcl, ColScramblerNo,
                            ColCompander, ColScrambler, ColOptSignal})
            t[c] = any(rng, optionList(c, false, En));
        t[ColVox] = rng.bounded(2) ? QStringLiteral("On") : QStringLiteral("Off");
        t[ColPttId] = t[ColOptSignal] == QLatin1String("None")
                          ? any(rng, optionList(ColPttId, false, En))
                          : QStringLiteral("Off");
        QString name;
        if (rng.bounded(3)) {
            for (int i = int(rng.bounded(6)) + 1; i > 0; --i)
                name += nameChars[qsizetype(rng.bounded(quint32(nameChars.size())))];
            name = paddedName(name);
        }
        t[ColName] = name;
        EncodeChannel(image, RecordKind::Memory, n, t, En);
        const int at = Region::Channels + 16 * (n - 1);
        image.setByte(at + 0xE, quint8(rng.bounded(256)));
        image.setByte(at + 0xF, quint8(ids[n - 1]));
        used << n;
    }
    auto pointer = [&] {
        switch (rng.bounded(4)) {
        case 0:
            return quint8(0xFF);
        case 1:
            return quint8(0x80 + rng.bounded(0x7F));
        case 2:
            return free.isEmpty() ? quint8(0xFF) : quint8(any(rng, free) - 1);
        default:
            return used.isEmpty() ? quint8(0xFF) : quint8(any(rng, used) - 1);
        }
    };
    image.setByte(Region::PriorityChannelByte, pointer());
    image.setByte(Region::ChannelRefByte, pointer());
    // As the grid stores it: a reference byte naming a free channel is 0xFF.
    deleteFreeChannels(image);
    image.takeBaseline();
    return image;
}

// What a cell edit may change in a record (offset, mask) besides the name
// and the scan bit.
struct FieldBits
{
    int column;
    QList<std::pair<int, quint8>> bits;
};
const FieldBits kEditable[] = {
    {ColPower, {{0xC, 0x10}}},
    {ColBandwidth, {{0xC, 0x08}}},
    {ColBcl, {{0xC, 0x03}}},
    {ColCompander, {{0xC, 0x20}}},
    {ColScramblerNo, {{0xD, 0xE0}}},
    {ColScrambler, {{0xD, 0x10}}},
    {ColOptSignal, {{0xD, 0x0C}, {0xD, 0x03}}}, // a signal turns the PTT-ID off
    {ColDecode, {{0x8, 0xFF}, {0x9, 0xFF}}},
    {ColEncode, {{0xA, 0xFF}, {0xB, 0xFF}}},
    {ColScanAdd, {}},
    {ColName, {}},
};

} // namespace

class TestGridProperty : public QObject, public ChannelGridFixture
{
    Q_OBJECT

    // Loads a random image; the grid must store it back unchanged.
    bool load(quint32 seed)
    {
        m_image.replace(randomImage(seed, m_tones).bytes());
        m_image.takeBaseline();
        m_w->RefreshChannel();
        m_w->SaveData();
        for (int a = 0; a < Region::ImageSize; ++a)
            if (m_image.bytes()[a] != m_image.baseline()[a])
                qWarning("seed %u: %03X %02X -> %02X", seed, a, quint8(m_image.baseline()[a]),
                         quint8(m_image.bytes()[a]));
        return !m_image.isModified();
    }
    // Picks rows first-last in the row header (or one row: all rows).
    void pick(int first, int last)
    {
        clickRowHeader(*m_w, 0, first);
        if (last != first)
            clickRowHeader(*m_w, 0, last, Qt::ShiftModifier);
    }
    void undoGivesBack(const QByteArray &before)
    {
        m_w->grid(0)->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
    }

    // Checks a move of whole channels: each programmed channel of `rows` is
    // in one of `rows` now, whole; free rows are free; rows outside are as
    // they were; the channel-number bytes name the same channel.
    void checkMoved(const MemoryImage &before, const QList<int> &rows)
    {
        QHash<quint8, int> wasAt; // record byte 0xF -> channel
        for (int n = 1; n <= Channels; ++n)
            if (bitOf(before, Region::InUseMap, n))
                wasAt.insert(quint8(recordOf(before, n)[15]), n);
        QHash<int, int> nowAt; // channel before -> channel now
        for (int n = 1; n <= Channels; ++n) {
            if (!rows.contains(n)) {
                QCOMPARE(channelOf(m_image, n), channelOf(before, n));
                nowAt.insert(n, n);
                continue;
            }
            if (!bitOf(m_image, Region::InUseMap, n)) {
                QCOMPARE(channelOf(m_image, n), FreeChannel);
                continue;
            }
            const int from = wasAt.value(quint8(recordOf(m_image, n)[15]));
            QVERIFY(rows.contains(from));
            QVERIFY(!nowAt.contains(from));
            QCOMPARE(channelOf(m_image, n), channelOf(before, from));
            nowAt.insert(from, n);
        }
        for (int n : rows) // every programmed channel is still there
            QCOMPARE(nowAt.contains(n), bitOf(before, Region::InUseMap, n));
        QCOMPARE(untouchable(m_image), untouchable(before));
        for (const int at : {Region::PriorityChannelByte, Region::ChannelRefByte}) {
            const quint8 was = before.byte(at), now = m_image.byte(at);
            if (was >= Channels) {
                QCOMPARE(now, was);
            } else if (bitOf(before, Region::InUseMap, was + 1)) {
                QCOMPARE(int(now), nowAt.value(was + 1) - 1);
            } else {
                // It named a free row: it names that row still, whatever
                // came to it.
                QCOMPARE(now, was);
            }
        }
    }

private slots:
    void initTestCase()
    {
        m_tones = buildToneList(En);
        QVERIFY(openGrid());
    }
    void cleanupTestCase() { m_w.reset(); }

    void sortKeepsWholeChannels()
    {
        const char *const menu[] = {"actSortRxUp",     "actSortRxDown", "actSortNameUp",
                                    "actSortNameDown", "actSortToneUp", "actSortToneDown"};
        for (quint32 seed = 1; seed <= ImagesPerOperation; ++seed) {
            QVERIFY2(load(seed), "the random image is not as the grid stores it");
            QRandomGenerator rng(seed * 7919);
            QList<int> rows;
            const int first = int(rng.bounded(Channels)) + 1;
            const int last = rng.bounded(3) ? first : int(rng.bounded(first, 129));
            pick(first, last);
            for (int n = (first == last ? 1 : first); n <= (first == last ? Channels : last); ++n)
                rows << n;
            const MemoryImage before = m_image;
            const char *action = menu[rng.bounded(6)];
            QVERIFY(chooseInContextMenu(*m_w, 0, first, ColRxFreq, {"actSort", action}));
            m_w->SaveData();
            checkMoved(before, rows);
            if (QTest::currentTestFailed())
                return qWarning("seed %u, rows %d-%d, %s", seed, first, last, action);
            undoGivesBack(before.bytes());
        }
    }

    void compactKeepsWholeChannels()
    {
        QList<int> all;
        for (int n = 1; n <= Channels; ++n)
            all << n;
        for (quint32 seed = 101; seed <= 100 + ImagesPerOperation; ++seed) {
            QVERIFY2(load(seed), "the random image is not as the grid stores it");
            const MemoryImage before = m_image;
            QVERIFY(chooseInContextMenu(*m_w, 0, 1, ColRxFreq, {"actCompact"}));
            m_w->SaveData();
            checkMoved(before, all);
            int used = 0;
            for (int n = 1; n <= Channels; ++n)
                used += bitOf(before, Region::InUseMap, n);
            for (int n = 1; n <= Channels; ++n)
                QCOMPARE(bitOf(m_image, Region::InUseMap, n), n <= used);
            if (QTest::currentTestFailed())
                return qWarning("seed %u", seed);
            undoGivesBack(before.bytes());
        }
    }

    // A value chosen in one cell's editor and confirmed with Ctrl+Enter:
    // in the picked programmed rows only that field changes, to the same
    // value; nothing else changes anywhere.
    void ctrlEnterChangesOnlyTheField()
    {
        for (quint32 seed = 201; seed <= 200 + ImagesPerOperation; ++seed) {
            QVERIFY2(load(seed), "the random image is not as the grid stores it");
            QRandomGenerator rng(seed * 104729);
            const FieldBits &field = kEditable[rng.bounded(int(std::size(kEditable)))];
            const int first = int(rng.bounded(Channels - 10)) + 1;
            const int last = first + int(rng.bounded(10));
            int row = 0;
            for (int n = first; n <= last && !row; ++n)
                if (bitOf(m_image, Region::InUseMap, n) &&
                    !(field.column == ColEncode && m_w->cellText(0, n, ColTxFreq).isEmpty()))
                    row = n;
            if (!row)
                continue;
            pick(first, last);
            const MemoryImage before = m_image;
            click(*m_w, 0, row, field.column);
            switch (field.column) {
            case ColDecode:
            case ColEncode:
                type(rng.bounded(2) ? QStringLiteral("D%1N").arg(rng.bounded(100, 778))
                                    : QString::number(rng.bounded(670, 2542) / 10.0, 'f', 1));
                break;
            case ColName:
                type(QStringLiteral("N%1").arg(rng.bounded(1000)));
                break;
            default:
                for (int k = int(rng.bounded(4)); k > 0; --k)
                    press(Qt::Key_Down);
                break;
            }
            key(Qt::Key_Return, Qt::ControlModifier);
            m_w->SaveData();

            QCOMPARE(untouchable(m_image), untouchable(before));
            for (const int at : {Region::PriorityChannelByte, Region::ChannelRefByte})
                QCOMPARE(m_image.byte(at), before.byte(at));
            const Channel edited = channelOf(m_image, row);
            for (int n = 1; n <= Channels; ++n) {
                Channel was = channelOf(before, n);
                Channel now = channelOf(m_image, n);
                const bool target =
                    n >= first && n <= last && was.used &&
                    !(field.column == ColEncode && m_w->cellText(0, n, ColTxFreq).isEmpty());
                if (target) {
                    // The field as in the edited row; everything else as it was.
                    for (const auto &[offset, mask] : field.bits) {
                        const bool pttOfSignal = field.column == ColOptSignal && mask == 0x03;
                        if (!pttOfSignal)
                            QCOMPARE(now.record[offset] & mask, edited.record[offset] & mask);
                        else if (edited.record[offset] & 0x0C)
                            QCOMPARE(now.record[offset] & mask, 0);
                        else
                            QCOMPARE(now.record[offset] & mask, was.record[offset] & mask);
                        was.record[offset] = char(was.record[offset] & ~mask);
                        now.record[offset] = char(now.record[offset] & ~mask);
                    }
                    if (field.column == ColName) {
                        QCOMPARE(now.name, edited.name);
                        now.name = was.name;
                    }
                    if (field.column == ColScanAdd) {
                        QCOMPARE(now.scan, edited.scan);
                        now.scan = was.scan;
                    }
                }
                QCOMPARE(now, was);
            }
            if (QTest::currentTestFailed())
                return qWarning("seed %u, rows %d-%d, column %d", seed, first, last, field.column);
            undoGivesBack(before.bytes());
        }
    }
};

QTEST_MAIN(TestGridProperty)
#include "tst_gridproperty.moc"
