/*
 * Converts between addresses, byte values and the hex texts of a 16-column grid, and steps the
 * current cell after an edit. The functions share no state.
 */
#include "settings/memorymap.h"

#include "texts/hextext.h"

namespace zr::MemoryMap {

QString cellText(quint8 value)
{
    return hexText(value);
}

QString rowLabel(int row)
{
    return hexText(uint(row), 3);
}

QString columnLabel(int column)
{
    return hexText(uint(column), 1);
}

quint8 cellByte(const QString &text)
{
    // Only the last two characters count, so "1G" gives 0x10 and "" gives 0.
    int v = 0;
    for (const QChar c : text.right(2))
        v = v * 16 + qMax(0, hexDigitValue(c));
    return quint8(v);
}

QString acceptedCellText(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("FF");
    return typed.toUpper().rightJustified(2, QLatin1Char('0'));
}

QString decimalText(const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    // Text that does not parse as hex shows nothing, just like empty text.
    bool ok = false;
    const int v = typed.toInt(&ok, 16);
    return ok ? QString::number(v) : QString();
}

QString addressText(int address)
{
    return hexText(uint(address), 4);
}

QString appliedAddressText(const QString &typed)
{
    bool ok = false;
    // Empty text counts as address 0 and is padded to "0000"; unparsable text goes to the last
    // address.
    const int v = typed.isEmpty() ? 0 : typed.toInt(&ok, 16);
    if ((!typed.isEmpty() && !ok) || v > LastAddress)
        return addressText(LastAddress);
    return typed.toUpper().rightJustified(4, QLatin1Char('0'));
}

Cell cellOf(int address)
{
    // 0xC48 gives row 0xC4, column 8.
    return {address >> 4, address & 0xF};
}

Cell cellAfterEnter(Cell cell)
{
    if (cell.column < Columns - 1)
        return {cell.row, cell.column + 1};
    if (cell.row <= LastWrappingRow && cell.row < Rows - 1)
        return {cell.row + 1, 0};
    return cell;
}

} // namespace zr::MemoryMap
