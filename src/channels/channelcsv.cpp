#include "channels/channelcsv.h"

#include "app/textpairs.h"
#include "image/codecs.h"

#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace zr {

namespace {

// The generic channel list layout, one line per channel:
//
//   Location  1-128                     Frequency  receive MHz, six decimals
//   Duplex    "" same, "+"/"-" Offset is the shift, "split" Offset is the
//             transmit frequency, "off" receive only
//   Tone      "" none, "Tone" rToneFreq sent, "TSQL" cToneFreq both ways,
//             "DTCS" DtcsCode both ways, "Cross" as CrossMode says
//             (transmit part -> receive part; Tone uses rToneFreq when sent and
//             cToneFreq when received, DTCS uses DtcsCode and RxDtcsCode)
//   DtcsPolarity  two letters N/R: transmit, receive (R is our inverted "I")
//   Mode      FM wide, NFM narrow       Skip  "" scanned, "S" not scanned
//   Power     watts; 3 W and more is high
//
// Columns of the layout this radio has no use for are written with the values
// other tools expect of an unused field, and ignored when read.

enum CsvColumn {
    Location,
    Name,
    Frequency,
    Duplex,
    Offset,
    Tone,
    RToneFreq,
    CToneFreq,
    DtcsCode,
    DtcsPolarity,
    RxDtcsCode,
    CrossMode,
    Mode,
    TStep,
    Skip,
    Power,
    Comment,
    UrCall,
    Rpt1Call,
    Rpt2Call,
    DvCode,
    CsvColumnCount
};

const char *const kHeader[CsvColumnCount] = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

const char *const kCrossModes[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "DTCS->DTCS",
                                   "Tone->",     "DTCS->",     "->Tone",     "->DTCS"};

constexpr qint64 UnitsPerMhz = 100000; // frequencies are counted in 10 Hz
constexpr int FirstChannel = 1;
constexpr int LastChannel = 128;
constexpr int LowestCtcss = 670; // tenths of a hertz, the tone box's limits
constexpr int HighestCtcss = 2541;
constexpr double HighPowerWatts = 3.0;
constexpr int NameLength = 6;

QString mhzText(qint64 units, int decimals)
{
    if (units < 0)
        return QLatin1Char('-') + mhzText(-units, decimals);
    const qint64 whole = units / UnitsPerMhz;
    const qint64 fraction = units % UnitsPerMhz;
    QString text = QString::number(whole) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(fraction, 5, 10, QLatin1Char('0'));
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < decimals)
        text += QLatin1Char('0');
    return text;
}

int bandOf(const BandLimits &limits, qint64 units)
{
    for (int b = 0; b < 2; ++b) {
        if (units >= limits.lower[b] * UnitsPerMhz && units < limits.upper[b] * UnitsPerMhz)
            return b;
    }
    return -1;
}

// A number as other tools and spreadsheets write it: "." or a lone "," as
// the decimal point.
std::optional<double> readNumber(QString text)
{
    text = text.trimmed();
    if (!text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ---- Export ----------------------------------------------------------------

struct ToneValue
{
    enum Kind { None, Ctcss, Dcs } kind = None;
    QString value; // "88.5" or "023"
    QChar polarity = QLatin1Char('N');
};

ToneValue toneOf(const QString &text)
{
    ToneValue t;
    if (text.isEmpty() || text == NoToneWord(Language::English))
        return t;
    if (text.startsWith(QLatin1Char('D')) && text.size() == 5) {
        t.kind = ToneValue::Dcs;
        t.value = text.mid(1, 3);
        t.polarity = text.endsWith(QLatin1Char('I')) ? QLatin1Char('R') : QLatin1Char('N');
        return t;
    }
    t.kind = ToneValue::Ctcss;
    t.value = text;
    return t;
}

QString crossPart(const ToneValue &t)
{
    switch (t.kind) {
    case ToneValue::Ctcss:
        return QStringLiteral("Tone");
    case ToneValue::Dcs:
        return QStringLiteral("DTCS");
    case ToneValue::None:
        break;
    }
    return QString();
}

void exportTones(const ToneValue &tx, const ToneValue &rx, QStringList &f)
{
    if (tx.kind == ToneValue::None && rx.kind == ToneValue::None)
        return;
    if (tx.kind == ToneValue::Ctcss && rx.kind == ToneValue::None) {
        f[Tone] = QStringLiteral("Tone");
        f[RToneFreq] = tx.value;
        return;
    }
    if (tx.kind == ToneValue::Ctcss && rx.kind == ToneValue::Ctcss && tx.value == rx.value) {
        f[Tone] = QStringLiteral("TSQL");
        f[RToneFreq] = f[CToneFreq] = tx.value;
        return;
    }
    if (tx.kind == ToneValue::Dcs && rx.kind == ToneValue::Dcs && tx.value == rx.value) {
        f[Tone] = QStringLiteral("DTCS");
        f[DtcsCode] = f[RxDtcsCode] = tx.value;
        f[DtcsPolarity] = QString(tx.polarity) + rx.polarity;
        return;
    }
    f[Tone] = QStringLiteral("Cross");
    f[CrossMode] = crossPart(tx) + QStringLiteral("->") + crossPart(rx);
    QChar txPolarity = QLatin1Char('N');
    QChar rxPolarity = QLatin1Char('N');
    if (tx.kind == ToneValue::Ctcss)
        f[RToneFreq] = tx.value;
    if (tx.kind == ToneValue::Dcs) {
        f[DtcsCode] = tx.value;
        txPolarity = tx.polarity;
    }
    if (rx.kind == ToneValue::Ctcss)
        f[CToneFreq] = rx.value;
    if (rx.kind == ToneValue::Dcs) {
        f[RxDtcsCode] = rx.value;
        rxPolarity = rx.polarity;
    }
    f[DtcsPolarity] = QString(txPolarity) + rxPolarity;
}

QStringList exportChannel(const ChannelTexts &t, int channel, const BandLimits &limits)
{
    const Language en = Language::English;
    QStringList f;
    for (int c = 0; c < CsvColumnCount; ++c)
        f << QString();
    f[RToneFreq] = f[CToneFreq] = QStringLiteral("88.5");
    f[DtcsCode] = f[RxDtcsCode] = QStringLiteral("023");
    f[DtcsPolarity] = QStringLiteral("NN");
    f[CrossMode] = QStringLiteral("Tone->Tone");

    const qint64 rx = frequencyUnits(t[ColRxFreq]);
    f[Location] = QString::number(channel);
    f[Name] = QString(t[ColName]);
    while (f[Name].endsWith(QLatin1Char(' ')))
        f[Name].chop(1);
    f[Frequency] = mhzText(rx, 6);
    f[Offset] = mhzText(0, 6);
    if (t[ColTxFreq].isEmpty()) {
        f[Duplex] = QStringLiteral("off");
    } else {
        const qint64 tx = frequencyUnits(t[ColTxFreq]);
        if (tx != rx) {
            if (bandOf(limits, tx) == bandOf(limits, rx) && bandOf(limits, rx) >= 0) {
                f[Duplex] = tx > rx ? QStringLiteral("+") : QStringLiteral("-");
                f[Offset] = mhzText(std::abs(tx - rx), 6);
            } else {
                f[Duplex] = QStringLiteral("split");
                f[Offset] = mhzText(tx, 6);
            }
        }
    }
    const ToneValue tx = t[ColTxFreq].isEmpty() ? ToneValue() : toneOf(t[ColEncode]);
    exportTones(tx, toneOf(t[ColDecode]), f);
    f[Mode] = Tr::Narrow.is(t[ColBandwidth], en) ? QStringLiteral("NFM") : QStringLiteral("FM");
    f[TStep] = rx % 500 == 0 ? QStringLiteral("5.00") : QStringLiteral("6.25");
    f[Skip] = Tr::Yes.is(t[ColScanAdd], en) ? QString() : QStringLiteral("S");
    f[Power] = Tr::Low.is(t[ColPower], en) ? QStringLiteral("1.0W") : QStringLiteral("5.0W");
    return f;
}

// ---- Import ----------------------------------------------------------------

/// Why a row cannot be taken; carried out of the row's reader.
struct RowError
{
    QString reason;
};

class RowReader
{
public:
    RowReader(const QHash<QString, int> &columns, const QStringList &fields)
        : m_columns(columns), m_fields(fields)
    {
    }
    bool has(CsvColumn c) const { return m_columns.contains(key(c)); }
    QString operator[](CsvColumn c) const
    {
        const int index = m_columns.value(key(c), -1);
        return index >= 0 && index < m_fields.size() ? m_fields[index].trimmed() : QString();
    }
    static QString key(CsvColumn c) { return QString::fromLatin1(kHeader[c]).toLower(); }

private:
    const QHash<QString, int> &m_columns;
    const QStringList &m_fields;
};

class ChannelReader
{
public:
    ChannelReader(const BandLimits &limits, Language lang) : m_limits(limits), m_lang(lang) {}

    // The texts of the row, as if each value had been typed into an empty row
    // of the grid; throws RowError for a row that cannot be taken whole.
    ChannelTexts read(const RowReader &row) const
    {
        const QString rxField = row[Frequency];
        const std::optional<double> rxValue = readNumber(rxField);
        if (rxField.isEmpty() || (rxValue && *rxValue == 0.0))
            throw RowError{Tr::CsvNoFrequency.text(m_lang)};
        if (!rxValue)
            throw notNumber(Frequency, rxField);
        const qint64 rx = std::llround(*rxValue * UnitsPerMhz);
        // The normaliser would snap an out-of-band value to a band edge.
        if (bandOf(m_limits, rx) < 0)
            throw RowError{Tr::CsvRxOutside.text(m_lang).arg(rxField, bandLimitsText(m_limits))};
        ChannelTexts t = newChannelTexts(normalizeFrequency(m_limits, mhzText(rx, 5)), m_lang);

        bool receiveOnly = false;
        const QString duplex = row[Duplex].toLower();
        qint64 offset = 0;
        if (!row[Offset].isEmpty()) {
            const std::optional<double> value = readNumber(row[Offset]);
            if (!value)
                throw notNumber(Offset, row[Offset]);
            offset = std::llround(*value * UnitsPerMhz);
        }
        qint64 tx = rx;
        if (duplex == QLatin1String("+"))
            tx = rx + offset;
        else if (duplex == QLatin1String("-"))
            tx = rx - offset;
        else if (duplex == QLatin1String("split"))
            tx = offset;
        else if (duplex == QLatin1String("off"))
            receiveOnly = true;
        else if (!duplex.isEmpty())
            throw RowError{Tr::CsvBadDuplex.text(m_lang).arg(row[Duplex])};
        if (!receiveOnly) {
            if (bandOf(m_limits, tx) < 0)
                throw RowError{
                    Tr::CsvTxOutside.text(m_lang).arg(mhzText(tx, 6), bandLimitsText(m_limits))};
            t[ColTxFreq] = normalizeFrequency(m_limits, mhzText(tx, 5));
        }

        QString txTone, rxTone;
        readTones(row, txTone, rxTone);
        t[ColDecode] = rxTone.isEmpty() ? NoToneWord(m_lang) : rxTone;
        t[ColEncode] = txTone.isEmpty() ? NoToneWord(m_lang) : txTone;
        if (receiveOnly) {
            t[ColTxFreq].clear();
            t[ColEncode].clear();
        }

        const QString mode = row[Mode].toUpper();
        if (mode == QLatin1String("NFM"))
            t[ColBandwidth] = Tr::Narrow.text(m_lang);
        else if (!mode.isEmpty() && mode != QLatin1String("FM"))
            throw RowError{Tr::CsvBadMode.text(m_lang).arg(row[Mode])};

        if (row[Skip].compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            t[ColScanAdd] = Tr::No.text(m_lang);
        t[ColPower] = readPower(row[Power]);
        t[ColName] = readName(row[Name]);
        return t;
    }

private:
    RowError notNumber(CsvColumn column, const QString &value) const
    {
        return RowError{
            Tr::CsvNotNumber.text(m_lang).arg(QString::fromLatin1(kHeader[column]), value)};
    }

    QString ctcss(const QString &value) const
    {
        const std::optional<double> hz = readNumber(value);
        const qint64 tenths = hz ? std::llround(*hz * 10) : 0;
        if (tenths < LowestCtcss || tenths > HighestCtcss)
            throw RowError{Tr::CsvBadCtcss.text(m_lang).arg(value)};
        return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    }

    QString dcs(const QString &value, QChar polarity) const
    {
        bool octal = !value.isEmpty() && value.size() <= 3;
        for (const QChar c : value)
            octal = octal && c >= QLatin1Char('0') && c <= QLatin1Char('7');
        if (!octal)
            throw RowError{Tr::CsvBadDcs.text(m_lang).arg(value)};
        return QStringLiteral("D%1%2")
            .arg(value, 3, QLatin1Char('0'))
            .arg(polarity == QLatin1Char('R') ? QLatin1Char('I') : QLatin1Char('N'));
    }

    // Transmit polarity, receive polarity: N normal, R (or I) inverted.
    QString polarity(const RowReader &row) const
    {
        QString p = row[DtcsPolarity].toUpper();
        if (p.isEmpty())
            return QStringLiteral("NN");
        p.replace(QLatin1Char('I'), QLatin1Char('R'));
        if (p.size() != 2 || !QStringLiteral("NR").contains(p[0]) ||
            !QStringLiteral("NR").contains(p[1]))
            throw RowError{Tr::CsvBadPolarity.text(m_lang).arg(row[DtcsPolarity])};
        return p;
    }

    void readTones(const RowReader &row, QString &tx, QString &rx) const
    {
        const QString mode = row[Tone].toLower();
        if (mode.isEmpty())
            return;
        if (mode == QLatin1String("tone")) {
            tx = ctcss(row[RToneFreq]);
        } else if (mode == QLatin1String("tsql")) {
            tx = rx = ctcss(row[CToneFreq]);
        } else if (mode == QLatin1String("dtcs")) {
            const QString p = polarity(row);
            tx = dcs(row[DtcsCode], p[0]);
            rx = dcs(row[DtcsCode], p[1]);
        } else if (mode == QLatin1String("cross")) {
            QString cross = row[CrossMode];
            if (cross.isEmpty())
                cross = QString::fromLatin1(kCrossModes[0]);
            bool known = false;
            for (const char *m : kCrossModes)
                known = known || cross.compare(QLatin1String(m), Qt::CaseInsensitive) == 0;
            if (!known)
                throw RowError{Tr::CsvBadCrossMode.text(m_lang).arg(cross)};
            const qsizetype arrow = cross.indexOf(QLatin1String("->"));
            const QString txPart = cross.left(arrow).toLower();
            const QString rxPart = cross.mid(arrow + 2).toLower();
            const QString p = (txPart == QLatin1String("dtcs") || rxPart == QLatin1String("dtcs"))
                                  ? polarity(row)
                                  : QStringLiteral("NN");
            if (txPart == QLatin1String("tone"))
                tx = ctcss(row[RToneFreq]);
            else if (txPart == QLatin1String("dtcs"))
                tx = dcs(row[DtcsCode], p[0]);
            const QString rxCode = row.has(RxDtcsCode) ? row[RxDtcsCode] : row[DtcsCode];
            if (rxPart == QLatin1String("tone"))
                rx = ctcss(row[CToneFreq]);
            else if (rxPart == QLatin1String("dtcs"))
                rx = dcs(rxCode, p[1]);
        } else {
            throw RowError{Tr::CsvBadToneMode.text(m_lang).arg(row[Tone])};
        }
    }

    QString readPower(const QString &value) const
    {
        if (value.isEmpty())
            return Tr::High.text(m_lang);
        for (const Language l : {Language::English, Language::Chinese}) {
            if (value.compare(Tr::High.text(l), Qt::CaseInsensitive) == 0)
                return Tr::High.text(m_lang);
            if (value.compare(Tr::Low.text(l), Qt::CaseInsensitive) == 0)
                return Tr::Low.text(m_lang);
        }
        QString number = value;
        if (number.endsWith(QLatin1Char('W'), Qt::CaseInsensitive))
            number.chop(1);
        const std::optional<double> watts = readNumber(number);
        if (!watts || *watts < 0)
            throw RowError{Tr::CsvBadPower.text(m_lang).arg(value)};
        return *watts >= HighPowerWatts ? Tr::High.text(m_lang) : Tr::Low.text(m_lang);
    }

    // As the name box takes it: upper case, the characters it refuses left out,
    // at most six, padded with spaces. No name stays no name.
    static QString readName(const QString &value)
    {
        QString name;
        for (QChar c : value.toUpper()) {
            const char16_t u = c.unicode();
            const bool accepted = u == u' ' || (u >= 0x29 && u <= 0x7B && u != u',' && u != u'.' &&
                                                u != u'/' && !(u >= 0x3A && u <= 0x40));
            if (accepted && name.size() < NameLength)
                name += c;
        }
        return name.isEmpty() ? name : name.leftJustified(NameLength, QLatin1Char(' '));
    }

    const BandLimits &m_limits;
    Language m_lang;
};

QString decodeText(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QChar guessSeparator(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype commas = trimmed.count(QLatin1Char(','));
        const qsizetype semicolons = trimmed.count(QLatin1Char(';'));
        const qsizetype tabs = trimmed.count(QLatin1Char('\t'));
        if (semicolons > commas && semicolons >= tabs)
            return QLatin1Char(';');
        if (tabs > commas && tabs > semicolons)
            return QLatin1Char('\t');
        break;
    }
    return QLatin1Char(',');
}

} // namespace

QStringList csvHeader()
{
    QStringList header;
    for (const char *name : kHeader)
        header << QString::fromLatin1(name);
    return header;
}

QByteArray exportChannelsCsv(const MemoryImage &image)
{
    QString text = joinDelimited(csvHeader(), QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int n = FirstChannel; n <= LastChannel; ++n) {
        if (!getChannelValid(image, n))
            continue;
        const ChannelTexts t = DecodeChannel(image, RecordKind::Memory, n, Language::English);
        text += joinDelimited(exportChannel(t, n, image.bandLimits()), QLatin1Char(',')) +
                QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QStringList CsvImport::report(Language lang) const
{
    QStringList lines;
    for (const CsvSkippedRow &row : skipped)
        lines << Tr::CsvReportLine.text(lang).arg(row.line).arg(row.reason);
    return lines;
}

CsvImport importChannelsCsv(const QByteArray &data, const BandLimits &limits, Language lang)
{
    CsvImport result;
    const QString text = decodeText(data);
    const QList<DelimitedRow> rows = splitDelimited(text, guessSeparator(text), QLatin1Char('#'));

    qsizetype first = 0;
    auto blank = [](const DelimitedRow &r) {
        for (const QString &f : r.fields) {
            if (!f.trimmed().isEmpty())
                return false;
        }
        return true;
    };
    while (first < rows.size() && blank(rows[first]))
        ++first;
    if (first == rows.size()) {
        result.error = Tr::CsvNoHeader.text(lang);
        return result;
    }
    QHash<QString, int> columns;
    for (int i = 0; i < rows[first].fields.size(); ++i) {
        const QString name = rows[first].fields[i].trimmed().toLower();
        if (!name.isEmpty() && !columns.contains(name))
            columns.insert(name, i);
    }
    for (const CsvColumn needed : {Location, Frequency}) {
        if (!columns.contains(RowReader::key(needed))) {
            result.error = Tr::CsvNoColumn.text(lang).arg(QString::fromLatin1(kHeader[needed]));
            return result;
        }
    }

    const ChannelReader reader(limits, lang);
    QHash<int, int> lineOfLocation;
    for (qsizetype i = first + 1; i < rows.size(); ++i) {
        if (blank(rows[i]))
            continue;
        ++result.rowCount;
        const RowReader row(columns, rows[i].fields);
        try {
            bool ok = false;
            const int location = row[Location].toInt(&ok);
            if (!ok || location < FirstChannel || location > LastChannel)
                throw RowError{Tr::CsvBadLocation.text(lang).arg(row[Location])};
            if (lineOfLocation.contains(location))
                throw RowError{Tr::CsvDuplicateLocation.text(lang).arg(location).arg(
                    lineOfLocation.value(location))};
            CsvChannel channel{rows[i].line, location, reader.read(row)};
            lineOfLocation.insert(location, rows[i].line);
            result.channels << channel;
        } catch (const RowError &e) {
            result.skipped << CsvSkippedRow{rows[i].line, e.reason};
        }
    }
    return result;
}

void applyCsvChannels(MemoryImage &image, const QList<CsvChannel> &channels, Language lang)
{
    for (const CsvChannel &c : channels)
        EncodeChannel(image, RecordKind::Memory, c.location, c.texts, lang);
}

QList<DelimitedRow> splitDelimited(const QString &text, QChar separator, QChar comment)
{
    QList<DelimitedRow> rows;
    DelimitedRow row;
    QString field;
    bool quoted = false; // inside a quoted field
    bool rowStarted = false;
    int line = 1;
    auto endRow = [&] {
        row.fields << field;
        rows << row;
        row = DelimitedRow();
        field.clear();
        rowStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!rowStarted) {
            row.line = line;
            rowStarted = true;
            if (!comment.isNull() && c == comment) {
                while (i < text.size() && text[i] != QLatin1Char('\n'))
                    ++i;
                ++line;
                rowStarted = false;
                continue;
            }
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            row.fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRow();
        } else if (c == QLatin1Char('\r')) {
            // a CR before LF (or alone at the very end) ends nothing by itself
        } else {
            field += c;
        }
    }
    if (rowStarted)
        endRow();
    return rows;
}

QString joinDelimited(const QStringList &fields, QChar separator)
{
    QStringList quoted;
    for (const QString &f : fields) {
        if (f.contains(separator) || f.contains(QLatin1Char('"')) ||
            f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
            QString q = f;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            quoted << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            quoted << f;
        }
    }
    return quoted.join(separator);
}

} // namespace zr
