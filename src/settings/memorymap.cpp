/*
 * Translates between bytes, addresses and the hexadecimal texts of the grid, and picks the cell
 * that follows an accepted edit. The functions share no state. An empty cell text becomes FF in
 * acceptedCellText but 0 in cellByte, so it matters which of them sees the typed text first.
 */
#include "settings/memorymap.h"

namespace zr::MemoryMap {

namespace {

int hexDigit(QChar c)
{
    const int v = c.isDigit() ? c.digitValue() : QStringLiteral("ABCDEF").indexOf(c.toUpper()) + 10;
    return v >= 0 && v < 16 ? v : 0;
}

} // namespace

QString cellText(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString rowLabel(int row)
{
    return QStringLiteral("%1").arg(row, 3, 16, QLatin1Char('0')).toUpper();
}

QString columnLabel(int column)
{
    return QString::number(column, 16).toUpper();
}

quint8 cellByte(const QString &text)
{
    int v = 0;
    // Only the last two characters count, so 1AB gives 0xAB.
    for (const QChar c : text.right(2))
        v = v * 16 + hexDigit(c);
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
    bool ok = false;
    const int v = typed.toInt(&ok, 16);
    return ok ? QString::number(v) : QString();
}

QString addressText(int address)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

QString appliedAddressText(const QString &typed)
{
    bool ok = false;
    const int v = typed.isEmpty() ? 0 : typed.toInt(&ok, 16);
    // Empty text counts as address 0 and becomes 0000; text that does not parse ends at 0FFF, as
    // 1000 does.
    if ((!typed.isEmpty() && !ok) || v > LastAddress)
        return addressText(LastAddress);
    return typed.toUpper().rightJustified(4, QLatin1Char('0'));
}

Cell cellOf(int address)
{
    return {address >> 4, address & 0xF};
}

Cell cellAfterEnter(Cell cell)
{
    if (cell.column < Columns - 1)
        return {cell.row, cell.column + 1};
    // The second test keeps the row inside the grid should LastWrappingRow ever be raised to the
    // last row.
    if (cell.row <= LastWrappingRow && cell.row < Rows - 1)
        return {cell.row + 1, 0};
    return cell;
}

} // namespace zr::MemoryMap
