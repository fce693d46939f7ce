#pragma once

// Channels that change rows as a whole (sorted, compacted, moved, replaced by
// an imported list) and the two bytes outside the channel records that hold a
// channel number and must follow their channel.

#include "channels/channelrecord.h"
#include "image/memoryimage.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zr {

/// The bytes that hold a memory channel number: the priority channel (0xC6D)
/// and the channel reference byte (0xC6C). Each holds the channel number
/// minus one (0-127) or 0xFF for none; any other value names no memory
/// channel.
enum class ChannelPointer { Priority, Reference };
inline constexpr ChannelPointer kChannelPointers[] = {ChannelPointer::Priority,
                                                      ChannelPointer::Reference};

/// The memory channel (1-128) a pointer byte names, or none.
std::optional<int> namedChannel(quint8 byte);
/// The pointer's byte in the image.
quint8 pointerByte(const MemoryImage &image, ChannelPointer pointer);
void setPointerByte(MemoryImage &image, ChannelPointer pointer, quint8 value);

/// Where channels went: entry r - 1 is the channel (1-128) whose whole
/// content row r holds now, or 0 when row r holds new content (an imported
/// row in place of a programmed channel). The identity is
/// `identityPlacement()`.
using ChannelPlacement = QList<int>;
ChannelPlacement identityPlacement();

/// A pointer byte after the channels were placed anew: a byte naming a
/// channel follows it to its row, and becomes 0xFF when no row holds that
/// channel any more (it was replaced); a byte naming no channel stays.
quint8 followedPointer(quint8 stored, const ChannelPlacement &placement);

/// A pointer byte from the row that carries the pointer's mark (the channel
/// grid keeps the mark with the row as it moves): that row, or when no row
/// carries it 0xFF if the byte named a channel (freed or replaced), else the
/// byte as it is.
quint8 markedPointer(quint8 stored, std::optional<int> markedRow);

/// How rows are sorted.
enum class SortKey {
    RxFrequency, ///< by value
    Name,        ///< letter case and trailing spaces ignored; unnamed rows last
    Tone,        ///< encode tone, then decode tone: none, CTCSS by frequency,
                 ///< DCS by code with normal before inverted
};

/// The text of a cell (row, column) of the grid being sorted.
using CellTexts = std::function<QString(int row, int column)>;

/// The rows after sorting `rows` (ascending row numbers): entry i is the row
/// whose content goes to rows[i]. Programmed rows (those with a receive
/// frequency) come first in the key's order, rows with equal keys keep their
/// order, free rows follow in their order, in either direction.
QList<int> sortedRows(const QList<int> &rows, const CellTexts &cell, SortKey key, bool ascending);

/// `rows` with the programmed ones moved up in their order and the free ones
/// after them: entry i is the row whose content goes to rows[i].
QList<int> compactedRows(const QList<int> &rows, const std::function<bool(int row)> &programmed);

/// What the channel grid keeps of a row beside its cells, as the text of its
/// hidden number column: the record bytes no editor shows (a `recordTail`)
/// and the pointers whose mark the row carries.
struct HiddenRowData
{
    QString tail;
    bool marked[2] = {false, false}; ///< by ChannelPointer

    bool hasMark(ChannelPointer p) const { return marked[int(p)]; }
    void setMark(ChannelPointer p, bool on) { marked[int(p)] = on; }
};
/// "7F FF", "7F FF P", "7F FF R" or "7F FF PR".
QString hiddenRowText(const HiddenRowData &data);
HiddenRowData parseHiddenRowText(const QString &text);

} // namespace zr
