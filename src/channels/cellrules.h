#pragma once

// The rules of in-place editing shared by the channel grid and the VFO grids:
// where the cursor goes, which keys each cell and editor takes, and how a
// typed tone or name is turned into the cell text. The widgets apply them;
// nothing here knows a widget.

#include "channels/channelrecord.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QChar>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zr {

/// The current cell of the channel and VFO grids, shared by both windows:
/// row 1 is the first channel (row 0 is the header row), column numbers are
/// those of `Column`.
struct CellCursor
{
    int row = 1;
    int column = ColRxFreq;
    bool operator==(const CellCursor &) const = default;
};

/// Which columns of the channel grid are shown: all but Vox, Option and
/// AutoResponse. The VFO grids start from this table and hide more.
std::array<bool, ColumnCount> channelColumnVisibility();

/// Whether the cursor may stop on a cell: its column has a width and the
/// cell is not locked.
using CellReachable = std::function<bool(int row, int column)>;

/// The cell after `from` when an editor is left with Enter: one column to the
/// right, from the last column to column 1 of the next row, from `lastRow` to
/// row 1, repeated until a reachable cell. With `encodeEmpty` the first step
/// from the Decode column goes straight to TX Power. When nothing is
/// reachable the cursor stays where it was.
CellCursor advanceCell(CellCursor from, int lastRow, const CellReachable &reachable,
                       bool encodeEmpty = false);

/// Where a click or key in a grid really lands: a row without receive
/// frequency sends the cursor to its RX Freq cell, a receive-only row keeps it
/// off the Encode cell (to TX Freq).
CellCursor redirectCursor(CellCursor at, bool rxEmpty, bool txEmpty);

/// What a key pressed in a grid (not in an editor) does.
struct GridKey
{
    enum Kind {
        Navigate, ///< arrow, paging and Tab keys: the grid moves its cursor
        Open,     ///< Enter: open the cell's editor
        Start,    ///< a starting character: open the text box holding just `start`
        Ignore,   ///< any other key
    };
    Kind kind = Ignore;
    QChar start;
};

/// The action of key `key` with text `text` on a cell of `column`.
GridKey gridKey(int column, int key, const QString &text);

/// Whether a typed character is taken by a frequency box: digits and the point.
bool acceptFrequencyChar(QChar c);

/// The character a name box takes for `c` (lower case turned upper), or none:
/// space and ")" to "{" except the comma, full stop, slash and ":" to "@".
std::optional<QChar> acceptNameChar(QChar c);

/// The character the tone box takes for `c` typed into `text` (the text the
/// character will be added to), or none. Digits until a DCS text has four
/// characters, the point, "D", and "N" or "I" right after "D" and three
/// characters; letters are taken upper case.
std::optional<QChar> acceptToneChar(const QString &text, QChar c);

/// The cell text of a committed tone box text, or none when a DCS text is too
/// short to be a code or does not end in its polarity letter (the cell then
/// keeps the text it had). DCS codes are limited to 777, CTCSS tones clamped
/// to 67.0-254.1 with one decimal, an empty text or the no-tone word gives the
/// no-tone word of `lang`.
std::optional<QString> committedToneText(const QString &text, Language lang);

/// A typed name as the cell holds it: padded with spaces to six characters.
QString paddedName(const QString &text);

/// What a text typed into the find box looks for: a frequency, in any
/// notation the frequency box takes (a decimal comma too), normalised when it
/// lies in a band; and, unless it is empty, a part of a name.
struct FindQuery
{
    QString frequency; ///< normalised, or empty when the text is no frequency in a band
    QString name;      ///< upper case, spaces at either end left out
};
FindQuery findQuery(const QString &text, const BandLimits &limits);
/// Whether a row's cells hold what `query` looks for: its frequency as the
/// receive or transmit frequency (`tx` may be empty), or its name part in
/// the name.
bool cellsMatch(const FindQuery &query, const QString &rx, const QString &tx, const QString &name);

/// Longest text of the frequency boxes and of the name box.
constexpr int FrequencyTextLength = 9;
constexpr int NameTextLength = 6;

} // namespace zr
