/*
 * Turns numbers and bytes into upper-case hexadecimal text and reads single digits back.
 */
#include "texts/hextext.h"

namespace zr {

QString hexText(uint value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString hexEscape(QChar c)
{
    // The prefix is added outside hexText(), whose toUpper() would turn its x into X.
    return QStringLiteral("\\x") + hexText(c.unicode());
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace zr
