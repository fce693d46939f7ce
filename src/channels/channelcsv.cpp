#include "channels/channelcsv.h"

#include "channels/channelimport.h"
#include "image/codecs.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <QBuffer>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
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
    // The order must match kHeader: an enumerator is the index of its header name and of its field
    // in an exported row.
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

// The first entry also stands for an empty CrossMode cell on import. Each entry holds "->", which
// readTones() relies on when it splits the text.
const char *const kCrossModes[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "DTCS->DTCS",
                                   "Tone->",     "DTCS->",     "->Tone",     "->DTCS"};

constexpr qint64 UnitsPerMhz = 100000; // frequencies are counted in 10 Hz
constexpr int FirstChannel = 1;
constexpr int LastChannel = 128;
constexpr int LowestCtcss = 670; // tenths of a hertz, the tone box's limits
constexpr int HighestCtcss = 2541;
constexpr double HighPowerWatts = 3.0;
constexpr int NameLength = 6;
/// No radio works above 10 GHz; larger values are refused before any arithmetic.
constexpr double HighestMhz = 10000.0;
constexpr qint64 ReadChunk = 64 * 1024;

// Works in integers, so no digit is lost to rounding: 14551250 units give 145 and 51250, hence
// "145.51250", and six decimals pad that to "145.512500". Five decimals are the least it writes,
// even if fewer are asked for.
QString mhzText(qint64 units, int decimals)
{
    // The magnitude as unsigned, so that even the most negative value has one.
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    const quint64 whole = magnitude / quint64(UnitsPerMhz);
    const quint64 fraction = magnitude % quint64(UnitsPerMhz);
    QString text = (units < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) +
                   QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 5, 10, QLatin1Char('0'));
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < decimals)
        text += QLatin1Char('0');
    return text;
}

// The index of the band that holds `units`, or -1. The upper limit itself is outside: a band of
// 136 to 174 MHz holds 173.99999 but not 174.
int bandOf(const BandLimits &limits, qint64 units)
{
    for (int b = 0; b < 2; ++b) {
        if (units >= limits.lower[b] * UnitsPerMhz && units < limits.upper[b] * UnitsPerMhz)
            return b;
    }
    return -1;
}

// A location as written: decimal digits only, so that "3x" or "3" followed
// by a NUL byte is no channel 3. Zero for anything else.
int readLocation(const QString &text)
{
    // Nine digits reach 999999999 at most, which still fits an int, so the loop below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 9)
        return 0;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A number as other tools and spreadsheets write it: "." or a lone "," as
// the decimal point. Infinite for a number too large for a double; nothing
// for text that is no number at all.
std::optional<double> readNumber(QString text)
{
    text = text.trimmed();
    if (!text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // An infinity passes even when `ok` is false, so that the callers' own limits can judge it. A
    // NaN is refused here because it fails every comparison: in readPower() it would slip past the
    // test for negative values and come out as low power.
    if (std::isnan(value) || (!ok && !std::isinf(value)))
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

// Splits a cell text into kind, value and polarity: "D023I" gives Dcs, "023" and "R". Text that is
// neither empty, the English no-tone word nor a five-character "D" code is passed on as a CTCSS
// tone unchanged.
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

// Empty for no tone, which gives the one-sided modes such as "Tone->" and "->DTCS".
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

// Tries the simple modes first and falls back to Cross. Only the fields a mode uses are written,
// so `f` must already hold the values for unused ones. Sending 88.5 and receiving D023I gives
// "Cross" with "Tone->DTCS", rToneFreq 88.5, RxDtcsCode 023 and polarity "NR".
void exportTones(const ToneValue &tx, const ToneValue &rx, QStringList &f)
{
    if (tx.kind == ToneValue::None && rx.kind == ToneValue::None)
        return;
    if (tx.kind == ToneValue::Ctcss && rx.kind == ToneValue::None) {
        f[Tone] = QStringLiteral("Tone");
        f[RToneFreq] = tx.value;
        return;
    }
    // The tones must be equal because TSQL is read back from cToneFreq alone; two different tones
    // go out as Cross "Tone->Tone".
    if (tx.kind == ToneValue::Ctcss && rx.kind == ToneValue::Ctcss && tx.value == rx.value) {
        f[Tone] = QStringLiteral("TSQL");
        f[RToneFreq] = f[CToneFreq] = tx.value;
        return;
    }
    // Only the codes are compared. The polarities may differ, as DtcsPolarity has a letter for
    // each direction.
    if (tx.kind == ToneValue::Dcs && rx.kind == ToneValue::Dcs && tx.value == rx.value) {
        f[Tone] = QStringLiteral("DTCS");
        f[DtcsCode] = f[RxDtcsCode] = tx.value;
        f[DtcsPolarity] = QString(tx.polarity) + rx.polarity;
        return;
    }
    f[Tone] = QStringLiteral("Cross");
    f[CrossMode] = crossPart(tx) + QStringLiteral("->") + crossPart(rx);
    // "N" stays in place for a side that has no DCS code, since the field needs two letters.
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

// `t` must hold English texts: the no-tone, bandwidth, scan and power words are all compared in
// that language.
QStringList exportChannel(const ChannelTexts &t, int channel, const BandLimits &limits)
{
    const Language en = Language::English;
    QStringList f;
    for (int c = 0; c < CsvColumnCount; ++c)
        f << QString();
    // These have to be set before exportTones() runs, which replaces just the ones its mode needs.
    f[RToneFreq] = f[CToneFreq] = QStringLiteral("88.5");
    f[DtcsCode] = f[RxDtcsCode] = QStringLiteral("023");
    f[DtcsPolarity] = QStringLiteral("NN");
    f[CrossMode] = QStringLiteral("Tone->Tone");

    const qint64 rx = frequencyUnits(t[ColRxFreq]);
    f[Location] = QString::number(channel);
    f[Name] = QString(t[ColName]);
    // Takes off the spaces that pad a stored name; import puts them back.
    while (f[Name].endsWith(QLatin1Char(' ')))
        f[Name].chop(1);
    f[Frequency] = mhzText(rx, 6);
    f[Offset] = mhzText(0, 6);
    if (t[ColTxFreq].isEmpty()) {
        f[Duplex] = QStringLiteral("off");
    } else {
        const qint64 tx = frequencyUnits(t[ColTxFreq]);
        // Equal frequencies leave Duplex empty and the offset at zero.
        if (tx != rx) {
            // Within one band the difference is written: receiving on 145.0 and sending on 144.4
            // gives "-" and 0.600000. Across bands the transmit frequency itself is written. The
            // test for >= 0 keeps two frequencies outside both bands, each of them -1, from
            // passing as the same band.
            if (bandOf(limits, tx) == bandOf(limits, rx) && bandOf(limits, rx) >= 0) {
                f[Duplex] = tx > rx ? QStringLiteral("+") : QStringLiteral("-");
                f[Offset] = mhzText(std::abs(tx - rx), 6);
            } else {
                f[Duplex] = QStringLiteral("split");
                f[Offset] = mhzText(tx, 6);
            }
        }
    }
    // A receive-only channel sends nothing, so whatever its Encode cell holds is not exported.
    const ToneValue tx = t[ColTxFreq].isEmpty() ? ToneValue() : toneOf(t[ColEncode]);
    exportTones(tx, toneOf(t[ColDecode]), f);
    f[Mode] = Tr::Narrow.is(t[ColBandwidth], en) ? QStringLiteral("NFM") : QStringLiteral("FM");
    // 500 units are 5 kHz: 14550000 divides evenly and gets "5.00", while 14551250 leaves 250 and
    // gets "6.25".
    f[TStep] = rx % 500 == 0 ? QStringLiteral("5.00") : QStringLiteral("6.25");
    f[Skip] = Tr::Yes.is(t[ColScanAdd], en) ? QString() : QStringLiteral("S");
    // The two values lie on either side of HighPowerWatts, so readPower() gets the same level
    // back.
    f[Power] = Tr::Low.is(t[ColPower], en) ? QStringLiteral("1.0W") : QStringLiteral("5.0W");
    return f;
}

// ---- Import ----------------------------------------------------------------

/// Why a row cannot be taken; carried out of the row's reader.
struct RowError
{
    QString reason;
};

// Finds the cells of a row by column name, so the columns of a list may stand in any order. It
// only refers to the header map and the fields; both must outlive it.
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
        // A column the list lacks and a row too short to reach it both give an empty text. Use
        // has() where an absent column must be told from an empty cell.
        const int index = m_columns.value(key(c), -1);
        return index >= 0 && index < m_fields.size() ? m_fields[index].trimmed() : QString();
    }
    // Lower case, because readChannelList() stores the header names that way.
    static QString key(CsvColumn c) { return QString::fromLatin1(kHeader[c]).toLower(); }

private:
    const QHash<QString, int> &m_columns;
    const QStringList &m_fields;
};

// Turns one row into grid texts and stops at the first value it cannot take. It keeps a reference
// to the band limits, which must outlive it.
class ChannelReader
{
public:
    ChannelReader(const BandLimits &limits, Language lang) : m_limits(limits), m_lang(lang) {}

    // The texts of the row, as if each value had been typed into an empty row
    // of the grid; throws RowError for a row that cannot be taken whole. A
    // value taken but changed on the way (a name cut short) is said in `note`.
    ChannelTexts read(const RowReader &row, QString &note) const
    {
        const QString rxField = row[Frequency];
        const std::optional<double> rxValue = readNumber(rxField);
        // Empty and zero both mean no frequency. Text that is no number goes on to units(), which
        // refuses it with a message of its own.
        if (rxField.isEmpty() || (rxValue && *rxValue == 0.0))
            throw RowError{Tr::CsvNoFrequency.text(m_lang)};
        const qint64 rx = units(Frequency, rxField, rxValue);
        // The normaliser would snap an out-of-band value to a band edge.
        if (bandOf(m_limits, rx) < 0)
            throw RowError{
                Tr::CsvRxOutside.text(m_lang).arg(quotedField(rxField), bandLimitsText(m_limits))};
        // The row starts from the texts of a new channel. Bandwidth and scan are replaced below
        // only for "NFM" and "S"; otherwise they keep these values.
        ChannelTexts t = newChannelTexts(normalizeFrequency(m_limits, mhzText(rx, 5)), m_lang);

        bool receiveOnly = false;
        const QString duplex = row[Duplex].toLower();
        qint64 offset = 0;
        // Converted whatever Duplex says, so an unreadable offset refuses the row even when the
        // offset would not be used.
        if (!row[Offset].isEmpty())
            offset = units(Offset, row[Offset], readNumber(row[Offset]));
        // An empty Duplex keeps this value. In units, 145.0 MHz with "-" and 0.6 gives 14500000 -
        // 60000 = 14440000.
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
            throw RowError{Tr::CsvBadDuplex.text(m_lang).arg(quotedField(row[Duplex]))};
        if (!receiveOnly) {
            // Checked after the arithmetic, because a valid receive frequency and a valid offset
            // can still add up to a frequency outside the bands.
            if (bandOf(m_limits, tx) < 0)
                throw RowError{
                    Tr::CsvTxOutside.text(m_lang).arg(mhzText(tx, 6), bandLimitsText(m_limits))};
            t[ColTxFreq] = normalizeFrequency(m_limits, mhzText(tx, 5));
        }

        QString txTone, rxTone;
        // Runs for receive-only rows too: a bad transmit tone refuses the row although the Encode
        // cell is cleared afterwards.
        readTones(row, txTone, rxTone);
        t[ColDecode] = rxTone.isEmpty() ? NoToneWord(m_lang) : rxTone;
        t[ColEncode] = txTone.isEmpty() ? NoToneWord(m_lang) : txTone;
        // Has to come after the tone cells are filled, or the no-tone word would be left in the
        // Encode cell of a receive-only row.
        if (receiveOnly) {
            t[ColTxFreq].clear();
            t[ColEncode].clear();
        }

        const QString mode = row[Mode].toUpper();
        if (mode == QLatin1String("NFM"))
            t[ColBandwidth] = Tr::Narrow.text(m_lang);
        else if (!mode.isEmpty() && mode != QLatin1String("FM"))
            throw RowError{Tr::CsvBadMode.text(m_lang).arg(quotedField(row[Mode]))};

        if (row[Skip].compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            t[ColScanAdd] = Tr::No.text(m_lang);
        t[ColPower] = readPower(row[Power]);
        t[ColName] = readName(row[Name]);
        // Set last, so a row that is refused carries a reason and no note.
        note = nameNote(row[Name], t[ColName]);
        return t;
    }

private:
    RowError notNumber(CsvColumn column, const QString &value) const
    {
        return RowError{Tr::CsvNotNumber.text(m_lang).arg(QString::fromLatin1(kHeader[column]),
                                                          quotedField(value))};
    }

    // A frequency or offset in 10 Hz units. A value beyond any radio
    // frequency, infinite included, is refused before it is converted, so no
    // arithmetic on it can overflow.
    qint64 units(CsvColumn column, const QString &field, std::optional<double> value) const
    {
        // No value means that readNumber() found no number in the field.
        if (!value)
            throw notNumber(column, field);
        if (!(std::abs(*value) <= HighestMhz))
            throw RowError{Tr::CsvBeyondRadio.text(m_lang).arg(QString::fromLatin1(kHeader[column]),
                                                               quotedField(field))};
        // Rounding to the nearest unit absorbs the inexact binary form of decimals. The limit
        // above keeps the result within 1000000000 units either way, so adding an offset to a
        // frequency fits easily.
        return std::llround(*value * UnitsPerMhz);
    }

    QString ctcss(const QString &value) const
    {
        const std::optional<double> hz = readNumber(value);
        // A huge value is refused before it is scaled, where it would not fit.
        const qint64 tenths = hz && std::abs(*hz) <= HighestCtcss ? std::llround(*hz * 10) : 0;
        if (tenths < LowestCtcss || tenths > HighestCtcss)
            throw RowError{Tr::CsvBadCtcss.text(m_lang).arg(quotedField(value))};
        return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    }

    // What the report says of a name the radio cannot hold as written: cut
    // to six characters, or characters it cannot show left out. Upper case
    // and the padding are no change.
    QString nameNote(const QString &written, const QString &stored) const
    {
        // The padding is taken off before comparing: "ab" stored as "AB" and four spaces needs no
        // note, "ABCDEFGH" stored as "ABCDEF" is reported as changed, and a name of refused
        // characters only is reported as dropped.
        QString kept = stored;
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        if (kept == written.toUpper())
            return QString();
        if (kept.isEmpty())
            return Tr::CsvNameDropped.text(m_lang).arg(quotedField(written));
        return Tr::CsvNameChanged.text(m_lang).arg(quotedField(written), kept);
    }

    QString dcs(const QString &value, QChar polarity) const
    {
        // One to three octal digits, so 8 and 9 are refused and 777 is the highest code. A short
        // one is padded: "23" with polarity "R" gives "D023I".
        bool octal = !value.isEmpty() && value.size() <= 3;
        for (const QChar c : value)
            octal = octal && c >= QLatin1Char('0') && c <= QLatin1Char('7');
        if (!octal)
            throw RowError{Tr::CsvBadDcs.text(m_lang).arg(quotedField(value))};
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
        // Done before the check, so "NI" and "NR" mean the same; the message still quotes the
        // field as it was written.
        p.replace(QLatin1Char('I'), QLatin1Char('R'));
        if (p.size() != 2 || !QStringLiteral("NR").contains(p[0]) ||
            !QStringLiteral("NR").contains(p[1]))
            throw RowError{Tr::CsvBadPolarity.text(m_lang).arg(quotedField(row[DtcsPolarity]))};
        return p;
    }

    // Leaves `tx` and `rx` empty where there is no tone, which read() replaces with the no-tone
    // word. Only the fields that belong to the mode are looked at, so leftovers in the other tone
    // columns cannot refuse a row.
    void readTones(const RowReader &row, QString &tx, QString &rx) const
    {
        const QString mode = row[Tone].toLower();
        if (mode.isEmpty())
            return;
        if (mode == QLatin1String("tone")) {
            tx = ctcss(row[RToneFreq]);
        } else if (mode == QLatin1String("tsql")) {
            // Both directions come from cToneFreq; rToneFreq is not consulted in this mode.
            tx = rx = ctcss(row[CToneFreq]);
        } else if (mode == QLatin1String("dtcs")) {
            const QString p = polarity(row);
            tx = dcs(row[DtcsCode], p[0]);
            rx = dcs(row[DtcsCode], p[1]);
        } else if (mode == QLatin1String("cross")) {
            QString cross = row[CrossMode];
            if (cross.isEmpty())
                cross = QString::fromLatin1(kCrossModes[0]);
            // Comparing with the full list first guarantees that the arrow is found below and that
            // each part is "tone", "dtcs" or empty.
            bool known = false;
            for (const char *m : kCrossModes)
                known = known || cross.compare(QLatin1String(m), Qt::CaseInsensitive) == 0;
            if (!known)
                throw RowError{Tr::CsvBadCrossMode.text(m_lang).arg(quotedField(cross))};
            // "DTCS->Tone" splits into "dtcs" and "tone". For "->Tone" the left part is empty, so
            // `tx` stays empty.
            const qsizetype arrow = cross.indexOf(QLatin1String("->"));
            const QString txPart = cross.left(arrow).toLower();
            const QString rxPart = cross.mid(arrow + 2).toLower();
            // The polarity column is checked only when a DCS code is involved; odd letters there
            // do not refuse a "Tone->Tone" row.
            const QString p = (txPart == QLatin1String("dtcs") || rxPart == QLatin1String("dtcs"))
                                  ? polarity(row)
                                  : QStringLiteral("NN");
            if (txPart == QLatin1String("tone"))
                tx = ctcss(row[RToneFreq]);
            else if (txPart == QLatin1String("dtcs"))
                tx = dcs(row[DtcsCode], p[0]);
            // The transmit code stands in only when the list has no RxDtcsCode column at all. An
            // empty cell in an existing column stays empty, and dcs() refuses it if the mode needs
            // it.
            const QString rxCode = row.has(RxDtcsCode) ? row[RxDtcsCode] : row[DtcsCode];
            if (rxPart == QLatin1String("tone"))
                rx = ctcss(row[CToneFreq]);
            else if (rxPart == QLatin1String("dtcs"))
                rx = dcs(rxCode, p[1]);
        } else {
            throw RowError{Tr::CsvBadToneMode.text(m_lang).arg(quotedField(row[Tone]))};
        }
    }

    QString readPower(const QString &value) const
    {
        if (value.isEmpty())
            return Tr::High.text(m_lang);
        // Words of either language are accepted whatever `m_lang` is. They come before the "W" is
        // cut off, so a word ending in that letter is compared whole.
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
            throw RowError{Tr::CsvBadPower.text(m_lang).arg(quotedField(value))};
        // "5W" and "3" are high, "2.5" and "0" low.
        return *watts >= HighPowerWatts ? Tr::High.text(m_lang) : Tr::Low.text(m_lang);
    }

    // As the name box takes it: upper case, the characters it refuses left out,
    // at most six, padded with spaces. No name stays no name.
    static QString readName(const QString &value)
    {
        // Refused characters do not count towards the six: "AB.CDEFG" gives "ABCDEF".
        QString name;
        for (QChar c : value.toUpper()) {
            const char16_t u = c.unicode();
            const bool accepted = u == u' ' || (u >= 0x29 && u <= 0x7B && u != u',' && u != u'.' &&
                                                u != u'/' && !(u >= 0x3A && u <= 0x40));
            if (accepted && name.size() < NameLength)
                name += c;
        }
        // An empty name is returned as it is, since padding would turn it into six spaces.
        return name.isEmpty() ? name : name.leftJustified(NameLength, QLatin1Char(' '));
    }

    const BandLimits &m_limits;
    Language m_lang;
};

/// The records of a channel list, read from a device a piece at a time: a
/// record is a line, or several when a quoted field holds line breaks. A
/// line ends with LF, CR LF or a lone CR. A double quote opens a quoted field
/// only at the start of a field (elsewhere it is a character of the field),
/// and in a quoted field two of them are one. Comment lines (starting with
/// "#") are passed over. Never more than one record and one piece of the
/// device are held.
class RecordReader
{
public:
    enum Result { Record, End, TooLong, TooLarge, ReadError, Unclosed };

    explicit RecordReader(QIODevice &device) : m_device(device) {}

    /// The separator of the fields once the header line has shown it; until
    /// then a field starts after any of comma, semicolon and tab.
    void setSeparator(char separator) { m_separator = separator; }

    /// The next record without its line end, and the line it starts on. For
    /// Unclosed, `line` is the line where the quoted field never closed opens.
    Result next(QByteArray &record, int &line)
    {
        for (;;) {
            record.clear();
            if (!atByte())
                return m_failure;
            line = m_line;
            if (m_buffer[m_pos] == '#') {
                if (!skipLine())
                    return m_failure;
                continue;
            }
            return readRecord(record, line);
        }
    }

    QString errorString() const { return m_device.errorString(); }

private:
    bool isSeparator(char c) const
    {
        return m_separator ? c == m_separator : (c == ',' || c == ';' || c == '\t');
    }

    // Makes m_pos a byte of the device, past the LF of a CR LF whose CR ended
    // the last line; false at the end (or a failure).
    bool atByte()
    {
        for (;;) {
            if (m_pos == m_buffer.size() && !fill())
                return false;
            if (!std::exchange(m_afterCr, false) || m_buffer[m_pos] != '\n')
                return true;
            ++m_pos;
        }
    }

    Result readRecord(QByteArray &record, int &line)
    {
        bool quoted = false;
        bool quoteInQuoted = false; // a quote in a quoted field: its end, or one of two
        bool fieldStart = true;
        bool crInQuoted = false;
        int openedAt = 0;
        for (;;) {
            const char *bytes = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            qsizetype i = m_pos;
            for (; i < size; ++i) {
                const char c = bytes[i];
                if (quoteInQuoted) {
                    quoteInQuoted = false;
                    if (c == '"')
                        continue; // two quotes: one in the field
                    quoted = false;
                }
                if (quoted) {
                    if (c == '"')
                        quoteInQuoted = true;
                    else if (c == '\r' || (c == '\n' && !crInQuoted))
                        ++m_line;
                    crInQuoted = c == '\r';
                    continue;
                }
                if (c == '\n' || c == '\r') {
                    ++m_line;
                    m_afterCr = c == '\r';
                    break;
                }
                if (c == '"' && fieldStart) {
                    quoted = true;
                    openedAt = m_line;
                }
                fieldStart = isSeparator(c);
            }
            record.append(bytes + m_pos, i - m_pos);
            if (record.size() > CsvRecordLimit)
                return TooLong;
            if (i < size) {
                m_pos = i + 1;
                return Record;
            }
            m_pos = size;
            if (!fill()) {
                if (m_failure != End)
                    return m_failure;
                if (quoted && !quoteInQuoted) {
                    line = openedAt;
                    return Unclosed;
                }
                return Record;
            }
        }
    }

    // The next piece of the device; false at its end (m_failure End) or when
    // it cannot be read or holds more than a list may.
    bool fill()
    {
        // Once the end or a failure has been met, the device is not read again.
        if (m_failure != End || m_atEnd)
            return false;
        // One byte more than allowed is asked for: a list of exactly CsvSizeLimit bytes then ends
        // normally, while a longer one shows itself by that extra byte.
        const qint64 room = CsvSizeLimit + 1 - m_total;
        m_buffer.resize(qsizetype(qMin(ReadChunk, room)));
        const qint64 got = m_device.read(m_buffer.data(), m_buffer.size());
        // A failed read returns a negative count, which must not become a size.
        m_buffer.resize(qsizetype(qMax<qint64>(got, 0)));
        m_pos = 0;
        if (got < 0) {
            m_failure = ReadError;
            return false;
        }
        if (got == 0) {
            m_atEnd = true;
            return false;
        }
        m_total += got;
        if (m_total > CsvSizeLimit) {
            m_buffer.clear();
            m_failure = TooLarge;
            return false;
        }
        // The total equals this read only for the first piece, so the same three bytes further on
        // stay data.
        if (m_total == got && m_buffer.startsWith("\xEF\xBB\xBF"))
            m_pos = 3; // the UTF-8 byte-order mark
        // A piece that held nothing but the mark leaves no byte to hand out, so the next one is
        // fetched.
        return m_pos < m_buffer.size() || fill();
    }

    bool skipLine()
    {
        for (;;) {
            const char *bytes = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            for (qsizetype i = m_pos; i < size; ++i) {
                if (bytes[i] == '\n' || bytes[i] == '\r') {
                    m_pos = i + 1;
                    m_afterCr = bytes[i] == '\r';
                    ++m_line;
                    return true;
                }
            }
            m_pos = size;
            if (!fill())
                return false;
        }
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_total = 0;
    int m_line = 1;
    char m_separator = 0;
    bool m_afterCr = false; ///< the last line ended with CR: an LF next is part of it
    bool m_atEnd = false;
    Result m_failure = End;
};

/// A record's text: UTF-8, or Latin-1 when it is not valid UTF-8.
QString decodeRecord(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end of the record count as an error instead of
    // being held for a later call. The choice is made for each record, so one Latin-1 line leaves
    // the other lines as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

/// Whether a record holds nothing but blanks; such a line is passed over
/// without being decoded.
bool blankBytes(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// Catches rows such as ",,," that blankBytes() lets through because they hold separators.
bool blankFields(const QStringList &fields)
{
    for (const QString &f : fields) {
        if (!f.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Counts the candidates in the first line. "Location;Name;Frequency" has two semicolons and no
// comma, so it gives ";". The comma wins unless it is outnumbered, and a semicolon wins a tie with
// the tab.
QChar guessSeparator(const QString &headerLine)
{
    const QString trimmed = headerLine.section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype commas = trimmed.count(QLatin1Char(','));
    const qsizetype semicolons = trimmed.count(QLatin1Char(';'));
    const qsizetype tabs = trimmed.count(QLatin1Char('\t'));
    if (semicolons > commas && semicolons >= tabs)
        return QLatin1Char(';');
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

/// The fields of one record.
QStringList recordFields(const QString &text, QChar separator)
{
    // Stays empty when the text is empty. The visitor stops after the first row, and no comment
    // character is passed because the callers have dealt with comment lines already.
    QStringList fields;
    forEachDelimitedRow(text, separator, QChar(), [&](DelimitedRow &row) {
        fields = std::move(row.fields);
        return false;
    });
    return fields;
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
        // Channels without a valid record get no line, so the locations of a list may have gaps.
        if (!getChannelValid(image, n))
            continue;
        // English whatever language the program shows, as exportChannel() compares English words.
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

QStringList CsvImport::noteReport(Language lang) const
{
    QStringList lines;
    for (const CsvRowNote &note : notes)
        lines << Tr::CsvReportLine.text(lang).arg(note.line).arg(note.text);
    return lines;
}

QString quotedField(const QString &field, int limit)
{
    QString quoted;
    int shown = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (shown == limit) {
            quoted += QStringLiteral("...");
            break;
        }
        ++shown;
        const QChar c = field[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < field.size() && field[i + 1].isLowSurrogate()) {
            quoted += c;
            quoted += field[++i];
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            quoted += hexEscape(c).toLower(); // the list's messages have lower-case digits
        } else if (c.isSurrogate() || c.category() == QChar::Other_Format ||
                   c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            // Lone halves and direction marks would garble the rest of the message.
            quoted += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted;
}

ChannelList readChannelList(const QByteArray &data, const BandLimits &limits, Language lang)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readChannelList(buffer, limits, lang);
}

namespace {

// Whatever stops the list stops it whole: nothing of it is taken.
ChannelList stoppedList(RecordReader::Result why, int line, const RecordReader &records,
                        Language lang)
{
    ChannelList stopped;
    switch (why) {
    case RecordReader::TooLong:
        stopped.error = Tr::CsvRecordTooLong.text(lang).arg(line).arg(CsvRecordLimit / 1024);
        break;
    case RecordReader::TooLarge:
        stopped.error = Tr::CsvTooLarge.text(lang).arg(CsvSizeLimit / (1024 * 1024));
        break;
    case RecordReader::ReadError:
        stopped.error = Tr::CsvReadError.text(lang).arg(records.errorString());
        break;
    case RecordReader::Unclosed:
        stopped.error = Tr::CsvUnclosedQuote.text(lang).arg(line);
        break;
    case RecordReader::End:
    case RecordReader::Record:
        stopped.error = Tr::CsvNoHeader.text(lang);
        break;
    }
    return stopped;
}

// The first record that is not blank names the columns (a name given twice
// is its first column) and gives the separator. Returns Record once it is
// read, or why the list stopped before it.
RecordReader::Result readHeader(RecordReader &records, QByteArray &bytes, int &line,
                                QChar *separator, QHash<QString, int> *columns)
{
    for (;;) {
        const RecordReader::Result r = records.next(bytes, line);
        if (r != RecordReader::Record)
            return r;
        if (blankBytes(bytes))
            continue;
        const QString text = decodeRecord(bytes);
        *separator = guessSeparator(text);
        const QStringList header = recordFields(text, *separator);
        if (blankFields(header))
            continue;
        records.setSeparator(char(separator->unicode()));
        for (int i = 0; i < header.size(); ++i) {
            const QString name = header[i].trimmed().toLower();
            if (!name.isEmpty() && !columns->contains(name))
                columns->insert(name, i);
        }
        return r;
    }
}

// One row of the list: where it goes when it names a channel, and its values
// or why they cannot be taken.
ListRow readListRow(const ChannelReader &reader, const QHash<QString, int> &columns,
                    const QStringList &fields, int line)
{
    const RowReader row(columns, fields);
    ListRow listRow;
    listRow.line = line;
    listRow.locationText = row[Location];
    // Digits only: "3\0" or "3x" name no channel.
    const QString &location = listRow.locationText;
    if (!location.isEmpty() && location.size() <= 9 &&
        std::all_of(location.begin(), location.end(),
                    [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        listRow.location = readLocation(location);
    try {
        listRow.texts = reader.read(row, listRow.note);
    } catch (const RowError &e) {
        listRow.reason = e.reason;
    }
    return listRow;
}

} // namespace

ChannelList readChannelList(QIODevice &device, const BandLimits &limits, Language lang)
{
    ChannelList result;
    RecordReader records(device);
    QByteArray bytes;
    int line = 0;
    QChar separator;
    QHash<QString, int> columns;
    if (const RecordReader::Result r = readHeader(records, bytes, line, &separator, &columns);
        r != RecordReader::Record)
        return stoppedList(r, line, records, lang);
    for (const CsvColumn needed : {Location, Frequency}) {
        if (!columns.contains(RowReader::key(needed))) {
            result.error = Tr::CsvNoColumn.text(lang).arg(QString::fromLatin1(kHeader[needed]));
            return result;
        }
    }

    const ChannelReader reader(limits, lang);
    for (;;) {
        const RecordReader::Result r = records.next(bytes, line);
        if (r == RecordReader::End)
            break;
        if (r != RecordReader::Record)
            return stoppedList(r, line, records, lang);
        if (blankBytes(bytes))
            continue;
        const QStringList fields = recordFields(decodeRecord(bytes), separator);
        if (blankFields(fields))
            continue;
        if (result.rows.size() >= CsvRowLimit) {
            ChannelList stopped;
            stopped.error = Tr::CsvTooManyRows.text(lang).arg(CsvRowLimit);
            return stopped;
        }
        result.rows << readListRow(reader, columns, fields, line);
    }
    // A list of no rows (a file whose line ends were not seen, say) is said
    // so, not taken as a list that changes nothing.
    if (result.rows.isEmpty())
        result.error = Tr::CsvNoRows.text(lang);
    return result;
}

namespace {

// The rows of a list at the channel numbers in it.
CsvImport atListNumbers(const ChannelList &list, Language lang)
{
    CsvImport result;
    result.error = list.error;
    const ImportPlan plan = planImport(
        list, ImportPlacement{}, [](int) { return false; }, lang);
    result.channels = plan.channels;
    result.skipped = plan.skipped;
    result.notes = plan.notes;
    result.rowCount = plan.rowCount;
    return result;
}

} // namespace

CsvImport importChannelsCsv(QIODevice &device, const BandLimits &limits, Language lang)
{
    return atListNumbers(readChannelList(device, limits, lang), lang);
}

CsvImport importChannelsCsv(const QByteArray &data, const BandLimits &limits, Language lang)
{
    return atListNumbers(readChannelList(data, limits, lang), lang);
}

bool looksLikeChannelList(const QByteArray &data)
{
    constexpr qsizetype Sniffed = 4096; // comments and a header line fit
    QByteArray start = data.left(Sniffed);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    // The first line that is neither blank nor a comment decides. Lines are split without regard
    // to quotes, so a header with a line break inside a quoted name is not recognised.
    for (const QByteArray &bytes : start.split('\n')) {
        if (blankBytes(bytes))
            continue;
        const QString text = decodeRecord(bytes).trimmed();
        if (text.startsWith(QLatin1Char('#')))
            continue;
        QStringList names;
        for (const QString &field : recordFields(text, guessSeparator(text)))
            names << field.trimmed().toLower();
        return names.contains(RowReader::key(Location)) &&
               names.contains(RowReader::key(Frequency));
    }
    return false;
}

void applyCsvChannels(MemoryImage &image, const QList<CsvChannel> &channels, Language lang)
{
    // The texts hold words of the language the list was read in, so `lang` has to be that same
    // language.
    for (const CsvChannel &c : channels)
        EncodeChannel(image, RecordKind::Memory, c.location, c.texts, lang);
}

int forEachDelimitedRow(const QString &text, QChar separator, QChar comment,
                        const std::function<bool(DelimitedRow &)> &visit)
{
    DelimitedRow row;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool fieldStart = true; // nothing of the field read yet
    bool rowStarted = false;
    int line = 1;
    int openedAt = 0; // the line the open quoted field started on
    // Hands the row over; false when the visitor wants no more.
    auto endRow = [&] {
        row.fields << field;
        field.clear();
        rowStarted = false;
        fieldStart = true;
        const bool more = visit(row);
        row = DelimitedRow();
        return more;
    };
    // A line ends with LF, CR LF or a lone CR; `i` is on its first character.
    auto lineEnd = [&](qsizetype &i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        ++line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool isLineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        if (!rowStarted) {
            row.line = line;
            rowStarted = true;
            if (!comment.isNull() && c == comment) {
                while (i < text.size() && text[i] != QLatin1Char('\n') &&
                       text[i] != QLatin1Char('\r'))
                    ++i;
                if (i < text.size())
                    lineEnd(i);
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
            } else if (isLineEnd) {
                // The line break is the field's, as written.
                const qsizetype from = i;
                lineEnd(i);
                field += text.mid(from, i - from + 1);
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && fieldStart) {
            quoted = true;
            fieldStart = false;
            openedAt = line;
        } else if (c == separator) {
            row.fields << field;
            field.clear();
            fieldStart = true;
        } else if (isLineEnd) {
            lineEnd(i);
            if (!endRow())
                return 0;
        } else {
            field += c;
            fieldStart = false;
        }
    }
    if (rowStarted)
        endRow();
    return quoted ? openedAt : 0;
}

QList<DelimitedRow> splitDelimited(const QString &text, QChar separator, QChar comment,
                                   int *unclosedLine)
{
    QList<DelimitedRow> rows;
    const int unclosed = forEachDelimitedRow(text, separator, comment, [&](DelimitedRow &row) {
        rows << std::move(row);
        return true;
    });
    if (unclosedLine)
        *unclosedLine = unclosed;
    return rows;
}

QString joinDelimited(const QStringList &fields, QChar separator, QChar comment)
{
    QStringList quoted;
    for (const QString &f : fields) {
        const bool looksLikeComment =
            quoted.isEmpty() && !comment.isNull() && f.startsWith(comment);
        if (looksLikeComment || f.contains(separator) || f.contains(QLatin1Char('"')) ||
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
