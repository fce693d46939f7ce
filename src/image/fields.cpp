/*
 * Converts between raw image bytes and the values or texts an editor shows. Numeric fields fetch
 * their byte or bits from the image and leave the arithmetic to their `ReadAs` rule. Texts and
 * nibble codes work on plain byte arrays, so the inline wrappers in the header do the image
 * access. Nothing here keeps state between calls.
 */
#include "image/fields.h"

#include "base/check.h"
#include "texts/hextext.h"

namespace zr {

int BitField::read(const MemoryImage &image) const
{
    // With mask 0x0F, a byte of 0x13 gives the substitute: bit 0x10 lies outside the mask, though
    // the field's own bits would read as 3.
    if (readsWholeByte && (image.byte(address) & ~mask) != 0)
        return rule.substitute;
    return rule.decode(stored(image));
}

void ByteSetting::write(MemoryImage &image, int value) const
{
    // Must precede the range check, which would otherwise fault on -1 wherever `low` is 0 or more.
    if (value == NoEntry)
        return;
    // Off is stored as 0xFF, so 0 is accepted even when `low` is above it.
    const bool off = rule.zeroIsOff && value == 0;
    ZR_CHECK(off || (value >= rule.low && value <= rule.high),
             "ByteSetting at 0x%03X: value %d outside %d..%d", address, value, rule.low, rule.high);
    image.setByte(address, quint8(rule.encode(value)));
}

QString ByteText::decode(const QByteArray &bytes) const
{
    QString text;
    for (int i = 0; i < qMin(size, int(bytes.size())); ++i) {
        const quint8 b = quint8(bytes[i]);
        if (b == 0xFF) {
            if (readRule == Read::StopAtFiller)
                break;
            continue;
        }
        text += QChar(b);
    }
    return text;
}

QByteArray ByteText::encode(const QString &text) const
{
    // Starting from filler lets every rule below write only its characters; the tail is already
    // padded.
    QByteArray bytes(size, char(0xFF));
    int n = 0;
    switch (writeRule) {
    case Write::Exact:
        ZR_CHECK(text.size() <= size, "text of %d characters does not fit %d bytes",
                 int(text.size()), size);
        for (QChar c : text) {
            ZR_CHECK(isByteTextChar(c), "character U+%04X has no single-byte code",
                     unsigned(c.unicode()));
            bytes[n++] = char(c.unicode());
        }
        break;
    case Write::LeaveOut:
        for (QChar c : text) {
            if (n == size)
                break;
            // `n` advances only for kept characters, so later ones close the gap: "A€B" in four
            // bytes becomes 41 42 FF FF.
            if (isByteTextChar(c))
                bytes[n++] = char(c.unicode());
        }
        break;
    case Write::Space:
        // Positions are kept here: "A€B" in four bytes becomes 41 20 42 FF.
        for (; n < qMin(size, int(text.size())); ++n) {
            const char16_t u = text[n].unicode();
            bytes[n] = char(u <= 0xFF ? quint8(u) : quint8(' '));
        }
        break;
    }
    return bytes;
}

bool NibbleCode::has(QChar c) const
{
    for (int n = 0; n < 16; ++n) {
        if (c.unicode() == char16_t(digits[n]))
            return true;
    }
    return false;
}

int NibbleCode::nibbleOf(QChar c) const
{
    const char16_t u = c.toUpper().unicode();
    for (int n = 0; n < 16; ++n) {
        if (u == char16_t(digits[n]))
            return n;
    }
    // Reached only when `digits` lacks the character, so the table's own assignment wins over the
    // hexadecimal value.
    if (const int v = hexDigitValue(QChar(u)); v >= 0)
        return v;
    if (what)
        ZR_FAULT("U+%04X is not a %s", unsigned(u), what);
    return 0xF;
}

QString NibbleCode::decode(const QByteArray &bytes, int count) const
{
    QString text;
    // An odd count ends on a high nibble: 3 takes both nibbles of byte 0 and the high one of byte
    // 1.
    const int n = qMin(count, 2 * int(bytes.size()));
    for (int i = 0; i < n; ++i) {
        const quint8 b = quint8(bytes[i / 2]);
        text += QChar::fromLatin1(digits[i % 2 == 0 ? b >> 4 : b & 0xF]);
    }
    return text;
}

QByteArray NibbleCode::encode(const QString &text, int byteCount) const
{
    ZR_CHECK(text.size() <= 2 * byteCount, "%d characters do not fit %d nibbles", int(text.size()),
             2 * byteCount);
    // Must start at zero because the nibbles are ORed in; under `HexCode`, "123" in two bytes
    // gives 12 3F.
    QByteArray bytes(byteCount, '\0');
    for (int i = 0; i < 2 * byteCount; ++i) {
        const int n = i < text.size() ? nibbleOf(text[i]) : 0xF;
        bytes[i / 2] = char(quint8(bytes[i / 2]) | (i % 2 == 0 ? n << 4 : n));
    }
    return bytes;
}

} // namespace zr
