/*
 * Holds the editing rules of the grids as plain functions without state. Cursor functions take a
 * cell and return the cell to go to; key and character filters decide what may enter an editor;
 * committedToneText() turns a finished tone text into cell text. For the find box, findQuery()
 * splits a typed text into a frequency and a name part, which cellsMatch() then compares with the
 * cells of one row.
 */
#include "channels/cellrules.h"

#include "image/codecs.h"
#include "texts/textpairs.h"

#include <algorithm>
#include <cmath>

namespace zr {

std::array<bool, ColumnCount> channelColumnVisibility()
{
    std::array<bool, ColumnCount> visible;
    visible.fill(true);
    visible[ColVox] = false;
    visible[ColOption] = false;
    visible[ColAutoResponse] = false;
    return visible;
}

CellCursor advanceCell(CellCursor from, int lastRow, const CellReachable &reachable,
                       bool encodeEmpty)
{
    // The walk covers columns ColRxFreq to ColumnCount - 1 of rows 1 to `lastRow`; the loop bound
    // ends it even when `reachable` refuses each cell.
    CellCursor at = from;
    bool first = true;
    // Every cell of the grid is tried at most once.
    for (int tries = 0; tries < lastRow * (ColumnCount - 1) + 1; ++tries) {
        if (first && encodeEmpty && at.column == ColDecode) {
            at.column = ColPower;
        } else if (at.column >= ColumnCount - 1) {
            at.column = ColRxFreq;
            at.row = at.row >= lastRow ? 1 : at.row + 1;
        } else {
            ++at.column;
        }
        first = false;
        if (reachable(at.row, at.column))
            return at;
    }
    return from;
}

// A missing receive frequency outranks a missing transmit frequency, since such a row goes to RX
// Freq whatever column was asked for.
CellCursor redirectCursor(CellCursor at, bool rxEmpty, bool txEmpty)
{
    if (rxEmpty)
        at.column = ColRxFreq;
    else if (txEmpty && at.column == ColEncode)
        at.column = ColTxFreq;
    return at;
}

GridKey gridKey(int column, int key, const QString &text)
{
    // Keys are sorted by code before the text is looked at, because Enter and Tab can carry a
    // one-character text as well.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {GridKey::Navigate, {}};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {GridKey::Open, {}};
    default:
        break;
    }
    if (text.size() != 1)
        return {};
    const QChar c = text.at(0);
    const bool digit = c >= u'0' && c <= u'9';
    if ((column == ColRxFreq || column == ColTxFreq) && (digit || c == u'.'))
        return {GridKey::Start, c};
    if (column == ColName && (digit || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
        return {GridKey::Start, c.toUpper()};
    return {};
}

bool acceptFrequencyChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

std::optional<QChar> acceptNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x20)
        return c;
    if (u < 0x29 || u > 0x7B || u == 0x2C || u == 0x2E || u == 0x2F || (u >= 0x3A && u <= 0x40))
        return std::nullopt;
    return c.toUpper();
}

// With "D023" in the box "N" is taken and a further digit refused; with "D02" it is the other way
// round.
std::optional<QChar> acceptToneChar(const QString &text, QChar c)
{
    const bool dcs = text.startsWith(u'D');
    if (c >= u'0' && c <= u'9') {
        if (dcs && text.size() >= 4)
            return std::nullopt;
        return c;
    }
    if (c == u'.')
        return c;
    const QChar upper = c.toUpper();
    if (upper == u'D')
        return upper;
    if ((upper == u'N' || upper == u'I') && dcs && text.size() == 4)
        return upper;
    return std::nullopt;
}

namespace {

// The value of the number at the start of `text` ("12.5x" gives 12.5, "x" 0).
double leadingNumber(const QString &text)
{
    int end = 0;
    bool point = false;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c >= u'0' && c <= u'9') {
            ++end;
        } else if (c == u'.' && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    // An empty text or a lone point fails the conversion and counts as 0.
    bool ok = false;
    const double v = text.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

std::optional<QString> committedToneText(const QString &text, Language lang)
{
    if (text.startsWith(u'D')) {
        // A code needs its polarity letter: "D12.." would show a text that
        // is stored as an inverted code.
        if (text.size() <= 4 || (text.back() != u'N' && text.back() != u'I'))
            return std::nullopt;
        // Reading stops at the first character that is no digit: "D12.N" gives 12 and so "D012N",
        // while "D999N" is cut to "D777N".
        int digits = 0;
        for (int i = 1; i < 4 && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
            digits = digits * 10 + (text.at(i).unicode() - u'0');
        return QStringLiteral("D%1%2")
            .arg(std::min(digits, 777), 3, 10, QLatin1Char('0'))
            .arg(text.back());
    }
    if (text.isEmpty() || text == Tr::NoTone.text(lang))
        return Tr::NoTone.text(lang);
    // "88.54" becomes "88.5"; "12.5" and "x" both end at the lower limit, "67.0".
    const double v = std::clamp(leadingNumber(text), 67.0, 254.1);
    return QString::number(std::round(v * 10.0) / 10.0, 'f', 1);
}

FindQuery findQuery(const QString &text, const BandLimits &limits)
{
    FindQuery query;
    QString number = text.trimmed();
    query.name = number.toUpper();
    // A comma counts as the decimal point only when no point is there: "145,5" is looked up as
    // 145.5, but "1,145.5" keeps its comma and is no frequency.
    if (!number.contains(QLatin1Char('.')))
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool typed = !number.isEmpty();
    for (const QChar c : number)
        typed = typed && acceptFrequencyChar(c);
    if (!typed)
        return query;
    // Out of the bands the normaliser would snap to a band edge, which is
    // not what was asked for.
    const qint64 units = frequencyUnits(number);
    constexpr qint64 UnitsPerMhz = 100000;
    // Both band edges count as inside. For a band of 136 to 174 MHz the units run from 13600000 to
    // 17400000, and 145.5 MHz is 14550000.
    for (int b = 0; b < 2; ++b) {
        if (units >= limits.lower[b] * UnitsPerMhz && units <= limits.upper[b] * UnitsPerMhz)
            query.frequency = normalizeFrequency(limits, number);
    }
    return query;
}

bool cellsMatch(const FindQuery &query, const QString &rx, const QString &tx, const QString &name)
{
    // Empty parts of the query are skipped: an empty frequency would equal an empty `tx`, and an
    // empty name is contained in any name.
    if (!query.frequency.isEmpty() && (rx == query.frequency || tx == query.frequency))
        return true;
    return !query.name.isEmpty() && name.trimmed().toUpper().contains(query.name);
}

QString paddedName(const QString &text)
{
    return text.leftJustified(NameTextLength, u' ');
}

} // namespace zr
