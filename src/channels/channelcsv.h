#pragma once

#include "channels/channelrecord.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace zr {

/// Most bytes of one record of a channel list, quoted line breaks included:
/// a longer one (a quote never closed) stops the import.
inline constexpr qsizetype CsvRecordLimit = 64 * 1024;
/// Most bytes of a channel list.
inline constexpr qint64 CsvSizeLimit = 16 * 1024 * 1024;
/// Most data rows of a channel list; a real one has a few hundred at most.
inline constexpr int CsvRowLimit = 10000;
/// Most characters of a field a message quotes.
inline constexpr int CsvQuoteLimit = 40;

/// The columns of the generic channel list layout that other radios and
/// programming tools exchange, in the order they are written.
QStringList csvHeader();

/// The programmed memory channels of `image` as a channel list: a header line,
/// then one line per programmed channel in channel order, UTF-8 with CRLF line
/// ends. Frequencies and offsets in MHz with six decimals, the transmit
/// frequency as duplex and offset (same band) or as a split, tones as tone
/// modes, bandwidth as mode, the scan list as skip, power in watts.
QByteArray exportChannelsCsv(const MemoryImage &image);

/// One row of a channel list that can be taken: the texts the grid would hold
/// after the row's values had been typed into an empty row.
struct CsvChannel
{
    int line = 0;     ///< line of the file the row starts on (1 = first line)
    int location = 0; ///< memory channel 1-128
    ChannelTexts texts;
};

/// A row that was not taken, and why (in the language of the import).
struct CsvSkippedRow
{
    int line = 0;
    QString reason;
};

/// A row that was taken with a value changed on the way (a name cut short).
struct CsvRowNote
{
    int line = 0;
    QString text;
};

/// What a channel list gives: the rows to take, the rows skipped, or when the
/// whole list is unusable (no Location or Frequency column, a record, the
/// list or its row count beyond its bound, a read error) an error.
struct CsvImport
{
    QString error; ///< non-empty: nothing can be taken
    QList<CsvChannel> channels;
    QList<CsvSkippedRow> skipped;
    QList<CsvRowNote> notes; ///< taken rows whose name the radio cannot hold as written
    int rowCount = 0;        ///< data rows seen (taken and skipped)

    /// "line N: reason" for every skipped row, in `lang`.
    QStringList report(Language lang) const;
    /// "line N: name 'X' stored as 'Y'" for every note, in `lang`.
    QStringList noteReport(Language lang) const;
};

/// One data row of a channel list as read, before it is placed: its line,
/// its Location, and either the texts the grid would hold after its values
/// had been typed into an empty row (with a note when the name changed on
/// the way) or why its values cannot be taken.
struct ListRow
{
    int line = 0;
    QString locationText;        ///< the Location field as written (trimmed)
    std::optional<int> location; ///< that field as a whole number, when it is one
    ChannelTexts texts;          ///< the values, when `reason` is empty
    QString reason;              ///< why the row's values cannot be taken
    QString note;                ///< a name the radio cannot hold as written
};

/// A channel list read row by row, nothing placed yet; or, when the whole
/// list is unusable, an error (as `importChannelsCsv` gives).
struct ChannelList
{
    QString error;
    QList<ListRow> rows;
};

/// Reads the rows of a channel list, as `importChannelsCsv` describes and
/// with the same bounds, without deciding where they go.
ChannelList readChannelList(QIODevice &device, const BandLimits &limits, Language lang);
/// The same for a list already in memory.
ChannelList readChannelList(const QByteArray &data, const BandLimits &limits, Language lang);

/// Reads a channel list for the channel numbers in it. Lines starting with
/// "#" are comments; a UTF-8 byte-order mark, quoted fields, columns in any
/// order and unknown columns are accepted, and ";" is the separator when the
/// header line has more of them than commas. Every column but Location and
/// Frequency may be missing and then gives the value of a new channel. A row
/// with a frequency outside `limits`, a tone or mode the radio cannot store,
/// a location outside 1-128 or a location already taken by an earlier row is
/// skipped whole. Fields the layout lacks (lockout, PTT-ID, scrambler,
/// optional signal, VOX, compander) get the texts of a new channel. Texts are
/// in `lang`; a reason quotes a field as quotedField does.
///
/// The list is read from `device` one record at a time: memory is one record
/// and the rows kept. A record over CsvRecordLimit, a list over CsvSizeLimit
/// or CsvRowLimit, or a read error stops it with an error and nothing taken.
CsvImport importChannelsCsv(QIODevice &device, const BandLimits &limits, Language lang);
/// The same for a list already in memory.
CsvImport importChannelsCsv(const QByteArray &data, const BandLimits &limits, Language lang);

/// Whether `data` starts like a channel list: its first line that is neither
/// empty nor a comment names a Location and a Frequency column. Only the
/// start of the data is looked at.
bool looksLikeChannelList(const QByteArray &data);

/// A field as a message quotes it: at most `limit` characters, then "..."
/// when there are more; control and format characters are shown as \xNN or
/// \uNNNN, never as themselves.
QString quotedField(const QString &field, int limit = CsvQuoteLimit);

/// Encodes every taken row into its memory channel of `image`, as the grid's
/// save would. The texts must be in `lang`.
void applyCsvChannels(MemoryImage &image, const QList<CsvChannel> &channels, Language lang);

/// One row of delimited text and the line of the text it starts on.
struct DelimitedRow
{
    int line = 0;
    QStringList fields;
};
/// Splits delimited text into rows of fields, as the common CSV readers do:
/// a line ends with LF, CR LF or a lone CR; a field that starts with a double
/// quote is quoted and may hold the separator, quotes (written twice) and
/// line breaks, and a quote anywhere else is a character of its field. A
/// line that starts with `comment` (when not null) is left out. A quoted
/// field still open at the end ends there; `unclosedLine` (when given) is
/// then the line it opened on, else 0. Used for channel lists, radio lists
/// and tab-separated rows on the clipboard.
QList<DelimitedRow> splitDelimited(const QString &text, QChar separator, QChar comment = QChar(),
                                   int *unclosedLine = nullptr);
/// Splits as splitDelimited does but hands each row to `visit` as it ends,
/// keeping none; stops when `visit` returns false. Returns the line a quoted
/// field still open at the end opened on, or 0.
int forEachDelimitedRow(const QString &text, QChar separator, QChar comment,
                        const std::function<bool(DelimitedRow &)> &visit);
/// Joins fields into one line, quoting those that need it: a field with the
/// separator, a quote or a line break, and the first field when it starts
/// with `comment` (when not null), which would make the line a comment.
QString joinDelimited(const QStringList &fields, QChar separator, QChar comment = QChar());

} // namespace zr
