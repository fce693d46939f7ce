#pragma once

#include <QString>
#include <QtGlobal>

namespace zr::MemoryMap {

// The memory map shows the image as 256 rows of 16 bytes: data row r (0-255)
// is labelled with r as three hex digits ("0C4"), data column c (0-15) with
// the digit c; the cell's address is the label followed by the digit (0xC48).

inline constexpr int Rows = 256;
inline constexpr int Columns = 16;
inline constexpr int LastAddress = 0xFFF;
/// Enter in the last column wraps to the next row only on rows below this one.
inline constexpr int LastWrappingRow = 0x7F;

/// A byte as a cell shows it: two upper-case hex digits ("0A").
QString cellText(quint8 value);
/// The label of data row `row`: three hex digits ("0C4").
QString rowLabel(int row);
/// The label of data column `column`: one hex digit ("F").
QString columnLabel(int column);
/// The byte a cell text stands for; a character that is not a hex digit counts as 0.
quint8 cellByte(const QString &text);

/// What a cell editor's text becomes when accepted: "" is "FF", one digit
/// gets a leading zero, two digits stay (upper case).
QString acceptedCellText(const QString &typed);
/// The decimal value shown beside the editor for its hex text; "" for "".
QString decimalText(const QString &typed);

/// The address box's text for `address`: four hex digits ("0C48").
QString addressText(int address);
/// The address box's text once applied: padded to four digits, 0FFF when above.
QString appliedAddressText(const QString &typed);

/// A data cell, counted from 0.
struct Cell
{
    int row = 0;
    int column = 0;
    bool operator==(const Cell &) const = default;
};

/// The cell an address lies in.
Cell cellOf(int address);
/// Where the current cell goes after Enter accepted an edit: one column to the
/// right; from the last column to the first column of the next row, but only
/// on rows up to 07F (from row 080 on it stays).
Cell cellAfterEnter(Cell cell);

} // namespace zr::MemoryMap
