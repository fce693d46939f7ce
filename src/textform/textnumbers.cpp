#include "textform/textnumbers.h"

namespace zr::textform {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The text without the one line end a line-anchored pattern lets through.
QStringView withoutLineEnd(QStringView text)
{
    return text.endsWith(u'\n') ? text.chopped(1) : text;
}

// Reads digits from `at`; gives how many. The value takes the first 18
// digits only (a longer number is refused by every caller), so it never
// overflows.
qsizetype digitsFrom(QStringView text, qsizetype at, qint64 *value)
{
    constexpr qsizetype Kept = 18;
    qsizetype i = at;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (value && i - at < Kept)
            *value = *value * 10 + (text[i].unicode() - u'0');
    }
    return i - at;
}

} // namespace

std::optional<int> parseWholeNumber(QStringView text)
{
    const QStringView t = withoutLineEnd(text);
    qint64 value = 0;
    const qsizetype n = digitsFrom(t, 0, &value);
    if (n < 1 || n > 9 || n != t.size())
        return std::nullopt;
    return int(value);
}

std::optional<DecimalParts> parseDecimal(QStringView text)
{
    const QStringView t = withoutLineEnd(text);
    DecimalParts parts;
    const qsizetype n = digitsFrom(t, 0, &parts.whole);
    if (n < 1 || n > 6)
        return std::nullopt;
    if (n == t.size())
        return parts;
    if (t[n] != u'.')
        return std::nullopt;
    const qsizetype f = digitsFrom(t, n + 1, nullptr);
    if (f < 1 || n + 1 + f != t.size())
        return std::nullopt;
    parts.fraction = t.sliced(n + 1, f);
    return parts;
}

std::optional<int> parseDcsCode(QStringView text)
{
    const QStringView t = withoutLineEnd(text);
    if (t.size() != 5 || t[0] != u'D' || (t[4] != u'N' && t[4] != u'I'))
        return std::nullopt;
    qint64 value = 0;
    if (digitsFrom(t.sliced(1, 3), 0, &value) != 3)
        return std::nullopt;
    return int(value);
}

} // namespace zr::textform
