/*
 * Works out new row orders for sorting and compacting, and keeps the two pointer bytes in step
 * when channels move or vanish. The sorting functions return only a list of source rows and move
 * nothing themselves. Pointer bytes are zero-based while rows and channels count from 1, and the
 * conversions between the two are made here. The hidden row text carries record bytes and pointer
 * marks along with a row while it moves.
 */
#include "channels/channelplacement.h"

#include "image/codecs.h"

#include <algorithm>
#include <tuple>

namespace zr {

namespace {

constexpr int LastChannel = 128;
constexpr quint8 NoChannel = 0xFF;

int pointerAddress(ChannelPointer pointer)
{
    return pointer == ChannelPointer::Priority ? Region::PriorityChannelByte
                                               : Region::ChannelRefByte;
}

// A tone text as an order: none, then CTCSS by tenths of a hertz, then DCS
// codes, normal before inverted.
std::tuple<int, int> toneOrder(const QString &text)
{
    if (text.startsWith(QLatin1Char('D')) && text.size() == 5) {
        const int code = text.mid(1, 3).toInt();
        return {text.endsWith(QLatin1Char('I')) ? 3 : 2, code};
    }
    bool ok = false;
    const double hz = text.toDouble(&ok);
    if (!ok)
        return {0, 0}; // the no-tone word of either language, or empty
    // Adding 0.5 rounds to the nearest tenth, so a product that lands just under a whole number is
    // not cut down by one; 88.5 gives 885.
    return {1, int(hz * 10 + 0.5)};
}

QString nameOrder(const QString &text)
{
    QString name = text;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.toUpper();
}

} // namespace

std::optional<int> namedChannel(quint8 byte)
{
    if (byte < LastChannel)
        return byte + 1;
    return std::nullopt;
}

quint8 pointerByte(const MemoryImage &image, ChannelPointer pointer)
{
    return image.byte(pointerAddress(pointer));
}

void setPointerByte(MemoryImage &image, ChannelPointer pointer, quint8 value)
{
    image.setByte(pointerAddress(pointer), value);
}

ChannelPlacement identityPlacement()
{
    ChannelPlacement placement;
    for (int r = 1; r <= LastChannel; ++r)
        placement << r;
    return placement;
}

quint8 followedPointer(quint8 stored, const ChannelPlacement &placement)
{
    const std::optional<int> channel = namedChannel(stored);
    if (!channel)
        return stored;
    // The index is already the stored form, row minus one. With a placement starting 2, 1, byte 0
    // names channel 1, which is found at index 1, so the byte becomes 1 and names row 2.
    const qsizetype row = placement.indexOf(*channel);
    return row < 0 ? NoChannel : quint8(row);
}

quint8 markedPointer(quint8 stored, std::optional<int> markedRow)
{
    // A marked row outside 1-128 is treated like no mark at all.
    if (markedRow && *markedRow >= 1 && *markedRow <= LastChannel)
        return quint8(*markedRow - 1);
    return namedChannel(stored) ? NoChannel : stored;
}

QList<int> sortedRows(const QList<int> &rows, const CellTexts &cell, SortKey key, bool ascending)
{
    struct Entry
    {
        int row = 0;
        qint64 number = 0;
        std::tuple<int, int, int, int> tones;
        QString name;
    };
    QList<Entry> programmed;
    QList<int> free;
    programmed.reserve(rows.size());
    for (const int r : rows) {
        const QString rx = cell(r, ColRxFreq);
        // An empty receive frequency is what makes a row free. Free rows are set aside before
        // sorting, so neither key nor direction affects them.
        if (rx.isEmpty()) {
            free << r;
            continue;
        }
        // Only the key is read.
        Entry e;
        e.row = r;
        switch (key) {
        case SortKey::RxFrequency:
            e.number = frequencyUnits(rx);
            break;
        case SortKey::Tone: {
            const auto [encodeKind, encode] = toneOrder(cell(r, ColEncode));
            const auto [decodeKind, decode] = toneOrder(cell(r, ColDecode));
            e.tones = {encodeKind, encode, decodeKind, decode};
            break;
        }
        case SortKey::Name:
            e.name = nameOrder(cell(r, ColName));
            break;
        }
        programmed << e;
    }
    auto less = [key](const Entry &a, const Entry &b) {
        switch (key) {
        case SortKey::RxFrequency:
            return a.number < b.number;
        case SortKey::Tone:
            return a.tones < b.tones;
        case SortKey::Name:
            return a.name < b.name;
        }
        return false;
    };
    // Descending order swaps the arguments instead of reversing the result. Equal rows therefore
    // compare as equal both ways, and the stable sort leaves them in their incoming order.
    std::stable_sort(programmed.begin(), programmed.end(), [&](const Entry &a, const Entry &b) {
        // Unnamed channels stay behind the named ones.
        if (key == SortKey::Name && a.name.isEmpty() != b.name.isEmpty())
            return b.name.isEmpty();
        return ascending ? less(a, b) : less(b, a);
    });
    QList<int> order;
    for (const Entry &e : programmed)
        order << e.row;
    return order + free;
}

QList<int> compactedRows(const QList<int> &rows, const std::function<bool(int row)> &programmed)
{
    QList<int> used, free;
    for (const int r : rows)
        (programmed(r) ? used : free) << r;
    return used + free;
}

QString hiddenRowText(const HiddenRowData &data)
{
    QString marks;
    if (data.hasMark(ChannelPointer::Priority))
        marks += QLatin1Char('P');
    if (data.hasMark(ChannelPointer::Reference))
        marks += QLatin1Char('R');
    return marks.isEmpty() ? data.tail : data.tail + QLatin1Char(' ') + marks;
}

HiddenRowData parseHiddenRowText(const QString &text)
{
    HiddenRowData data;
    // The tail is two hex bytes ("7F FF"); what follows names the marks.
    constexpr int TailText = 5;
    // The cut is by position, so marks survive a round trip only behind a tail of exactly five
    // characters. A shorter text gives a short tail and no marks, and setRecordTail ignores such a
    // tail.
    data.tail = text.left(TailText);
    const QString marks = text.mid(TailText).trimmed();
    data.setMark(ChannelPointer::Priority, marks.contains(QLatin1Char('P')));
    data.setMark(ChannelPointer::Reference, marks.contains(QLatin1Char('R')));
    return data;
}

} // namespace zr
