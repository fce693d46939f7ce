/*
 * Converts between text and fixed-size byte fields padded with 0xFF: "AB" in 4 bytes becomes 41 42
 * FF FF. Decoding skips 0xFF wherever it stands, so text after a gap closes up instead of being
 * cut off.
 */
#include "image/bytetext.h"

#include "base/check.h"

#include <QtGlobal>

namespace zr {

QString decodeByteText(const QByteArray &bytes)
{
    QString text;
    for (char b : bytes) {
        if (quint8(b) != 0xFF)
            text += QChar(quint8(b));
    }
    return text;
}

QByteArray encodeByteText(const QString &text, int size)
{
    ZR_CHECK(text.size() <= size, "text of %d characters does not fit %d bytes", int(text.size()),
             size);
    QByteArray bytes(size, char(0xFF));
    for (int i = 0; i < text.size(); ++i) {
        ZR_CHECK(isByteTextChar(text[i]), "character U+%04X has no single-byte code",
                 unsigned(text[i].unicode()));
        bytes[i] = char(text[i].unicode());
    }
    return bytes;
}

} // namespace zr
