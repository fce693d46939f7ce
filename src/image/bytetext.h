#pragma once

#include <QByteArray>
#include <QString>

namespace zr {

/// Short texts that the radio keeps one byte per character, in the byte's
/// single-byte (Latin-1) character, with 0xFF in the unused positions.

/// The text of `bytes`: every byte but 0xFF adds its character; a 0xFF
/// anywhere (not only at the end) adds nothing.
QString decodeByteText(const QByteArray &bytes);

/// `size` bytes holding `text` from the first byte on, then 0xFF. The text
/// must fit and consist of storable characters (see isByteTextChar).
QByteArray encodeByteText(const QString &text, int size);

/// Whether `c` can be kept in such a text: it has a single-byte code and that
/// code is not the filler 0xFF (which would read back as nothing).
constexpr bool isByteTextChar(QChar c)
{
    return c.unicode() < 0xFF;
}

} // namespace zr
