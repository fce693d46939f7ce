#include "channels/rowclipboard.h"

#include "channels/cellrules.h"
#include "channels/channelcsv.h"
#include "image/codecs.h"
#include "texts/textpairs.h"

#include <QLocale>

namespace zr {

namespace {

constexpr QChar Tab = QLatin1Char('\t');

// The options of a list column in `lang`.
QStringList options(int column, Language lang)
{
    return columnChoices(column, false, lang);
}

// A field as the frequency box or the tone box would hold it after its
// characters had been typed one by one: what its key filter refuses is left
// out ("off" gives nothing rather than a frequency or tone).
QString typedFrequency(const QString &text)
{
    QString typed;
    for (const QChar c : text) {
        if (acceptFrequencyChar(c))
            typed += c;
    }
    return typed;
}

QString typedTone(const QString &text)
{
    QString typed;
    for (const QChar c : text) {
        if (const std::optional<QChar> taken = acceptToneChar(typed, c))
            typed += *taken;
    }
    return typed;
}

// A spreadsheet's decimal comma: "145,5" is 145.5 MHz, not a whole number
// that reads as 0 (which would free the row).
QString withDecimalPoint(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

bool isFrequencyField(QString text)
{
    text = withDecimalPoint(text);
    if (text.isEmpty())
        return true;
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

} // namespace

QString rowsToTsv(const QList<int> &channels, const QList<ChannelTexts> &rows)
{
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QStringList fields{QString::number(channels.value(i))};
        for (int c = ColRxFreq; c < ColumnCount; ++c)
            fields << rows[i][c];
        text += joinDelimited(fields, Tab) + QLatin1Char('\n');
    }
    return text;
}

ClipboardRows clipboardRows(const QString &text, Language lang)
{
    // Most lines reported as no row; the clipboard may hold anything.
    constexpr qsizetype ReportedLines = 1000;
    ClipboardRows result;
    bool first = true;
    // Rows beyond what the grid can hold are not even split.
    forEachDelimitedRow(text, Tab, QChar(), [&](DelimitedRow &row) {
        bool blank = true;
        for (const QString &f : row.fields)
            blank = blank && f.trimmed().isEmpty();
        if (blank)
            return true;
        const bool heading = first;
        first = false;
        if (row.fields.size() < 2) {
            result.skipped << CsvSkippedRow{row.line, Tr::ClipNotARow.text(lang)};
        } else {
            QStringList fields = row.fields.mid(1);
            while (fields.size() < ColumnCount - 1)
                fields << QString();
            const QString rx = fields[0].trimmed();
            if (isFrequencyField(rx))
                result.rows << fields;
            else if (!heading)
                result.skipped << CsvSkippedRow{
                    row.line, Tr::ClipBadFrequency.text(lang).arg(quotedField(rx))};
        }
        return result.rows.size() < MaxPastedRows && result.skipped.size() < ReportedLines;
    });
    return result;
}

ChannelTexts pastedRow(const QStringList &fields, const BandLimits &limits, Language lang)
{
    auto field = [&](int column) { return fields.value(column - 1).trimmed(); };
    const QString rx = withDecimalPoint(field(ColRxFreq));
    if (isZeroFrequency(rx))
        return ChannelTexts{};
    ChannelTexts t = newChannelTexts(normalizeFrequency(limits, rx), lang);

    const QString tx = typedFrequency(withDecimalPoint(field(ColTxFreq)));
    t[ColTxFreq] = tx.isEmpty() ? QString() : normalizeFrequency(limits, tx);
    for (const int c : {ColDecode, ColEncode}) {
        QString tone = field(c);
        if (tone == NoToneWord(Language::English) || tone == NoToneWord(Language::Chinese))
            tone.clear();
        t[c] = committedToneText(typedTone(tone), lang).value_or(NoToneWord(lang));
    }
    if (t[ColTxFreq].isEmpty())
        t[ColEncode].clear();

    for (const int c :
         {ColPower, ColScanAdd, ColBandwidth, ColBcl, ColPttId, ColScramblerNo, ColVox,
          ColCompander, ColOption, ColScrambler, ColOptSignal, ColAutoResponse}) {
        const QString value = field(c);
        for (const Language l : {lang, Language::English, Language::Chinese}) {
            const qsizetype index = options(c, l).indexOf(value);
            if (index >= 0) {
                t[c] = options(c, lang).value(index);
                break;
            }
        }
    }

    QString name;
    for (const QChar c : fields.value(ColName - 1)) {
        if (const std::optional<QChar> taken = acceptNameChar(c);
            taken && name.size() < NameTextLength)
            name += *taken;
    }
    t[ColName] = name.isEmpty() ? QString() : paddedName(name);

    if (t[ColOptSignal] != options(ColOptSignal, lang).value(0)) {
        t[ColPttId] = options(ColPttId, lang).value(0);
        t.pttLocked = true;
    }
    return t;
}

} // namespace zr
