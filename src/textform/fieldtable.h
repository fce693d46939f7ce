#pragma once

// How the table of fields is built, and what the record fields do: shared by
// the table's sources, not by the rest of the program.

#include "textform/textfields.h"

#include <deque>

namespace zr::textform {

/// Adds fields to the table, in document order, under the keys of `prefix`.
class FieldTableBuilder
{
public:
    explicit FieldTableBuilder(std::deque<QStringList> &parents) : m_parents(parents) {}

    std::vector<TextField> fields;
    /// The keys above the fields added next.
    QStringList prefix;

    /// A field of `kind` under the prefix, kept in `bits`, read and written
    /// through `access`; its rank follows the table order.
    TextField &add(const QString &key, FieldKind kind, const QList<BitSpan> &bits,
                   const FieldAccess &access);

private:
    std::deque<QStringList> &m_parents;
};

/// The bytes `at` .. `at + count - 1` whole.
QList<BitSpan> byteRange(int at, int count);

/// The memory channels (each its state, then its columns) and the VFOs.
void addRecordFields(FieldTableBuilder &b);

/// What the fields of the ChannelState and RecordColumn rules do.
QList<BitSpan> stateBits(const TextField &field, const MemoryImage &image);
QString showRecordField(const TextField &field, const MemoryImage &image);
QString storeRecordField(const TextField &field, MemoryImage &image, const TextValue &value,
                         const StoreContext &ctx);

/// Makes free memory channel `channel` as the grid makes a new one, with
/// the receive frequency `units` (10 Hz) in both frequency columns.
void programChannelAt(MemoryImage &image, int channel, qint64 units);
/// The same with the four stored bytes `rx` as its frequencies, whatever
/// they hold.
void programChannelWithBytes(MemoryImage &image, int channel, const QByteArray &rx);

} // namespace zr::textform
