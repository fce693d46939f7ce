#pragma once

// Hexadecimal as the program shows and reads it: upper-case digits, a byte
// as two of them.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace zr {

/// `value` in upper-case hexadecimal, at least `digits` digits with leading
/// zeros: a byte "0A", an address "C48".
QString hexText(uint value, int digits = 2);

/// `bytes` as upper-case two-digit pairs, one space between ("54 57 FF").
QString hexBytes(const QByteArray &bytes);

/// A character that cannot be shown as it is, written as \x and its code in
/// hexadecimal, at least two upper-case digits ("\x1B", "\x7F").
QString hexEscape(QChar c);

/// The value of a hexadecimal digit (0-9, A-F, a-f), or -1 for any other
/// character, other scripts' digits among them.
int hexDigitValue(QChar c);

} // namespace zr
