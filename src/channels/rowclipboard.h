#pragma once

#include "channels/channelcsv.h"
#include "channels/channelrecord.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zr {

/// Grid rows as tab-separated text for the clipboard and spreadsheets: one
/// line per row, the channel number, then the cell texts of columns 1-17 in
/// grid order (hidden columns included, so a row pastes back whole).
QString rowsToTsv(const QList<int> &channels, const QList<ChannelTexts> &rows);

/// Most rows a paste can fill: the memory channels.
inline constexpr int MaxPastedRows = 128;

/// The rows of tab-separated text, each as the fields after the channel
/// number (columns 1-17; missing fields are empty), at most MaxPastedRows,
/// and the lines that are no such row, each with its reason: a line without a
/// tab, a line whose receive field is neither empty nor a number. A first
/// line of the second kind is a heading and left out without a reason; blank
/// lines are passed over.
struct ClipboardRows
{
    QList<QStringList> rows;
    QList<CsvSkippedRow> skipped;
};
ClipboardRows clipboardRows(const QString &text, Language lang);

/// A pasted row as the grid holds it, every field taken as if typed into an
/// empty row: the frequencies normalised (a lone comma is the decimal point; an
/// empty or zero receive frequency gives a free row, an empty transmit
/// frequency a receive-only one), tones through the tone box's rule, the name
/// through the name box's characters and padding, each list column matched
/// against its options in either language and shown in `lang` (a text no option
/// names keeps the new-channel text), and the PTT ID locked to "Off" when an
/// optional signal is set.
ChannelTexts pastedRow(const QStringList &fields, const BandLimits &limits, Language lang);

} // namespace zr
