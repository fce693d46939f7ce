/*
 * Turns a delimited list of radios into one memory image per radio, and the list back into text.
 * Bytes go through readIdentityList, which checks the layout alone; fleetProblems then judges
 * ports and values against the image, and imageFor writes accepted values into a copy of it.
 * Values are judged and stored in the form normalizedValue gives. The image's PTT-ID type decides
 * what BOT and EOT may hold, so a list accepted for one image may be refused for another. Nothing
 * here keeps state between calls.
 */
#include "fleet/radioidentity.h"

#include "channels/channelcsv.h"
#include "io/inputfile.h"
#include "settings/optionalfeatures.h"
#include "signalling/dtmfblock.h"
#include "signalling/fivetoneblock.h"
#include "signalling/mskcodes.h"
#include "texts/textpairs.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace zr::fleet {

namespace {

// The order of the columns identityListText writes and of a radio's values in fleetProblems.
// Reading goes by heading names, so another order still reads lists saved before. A new field must
// be added here too, or it is neither read, checked nor saved.
constexpr std::array<IdentityField, IdentityFieldCount> kFields = {
    IdentityField::DtmfId, IdentityField::FiveToneId, IdentityField::MskId,
    IdentityField::Bot,    IdentityField::Eot,        IdentityField::PowerOnMessage};

const QLatin1String PortKey("port");

PttIdType pttIdTypeOf(const MemoryImage &image)
{
    return PttIdType(readOptionFieldValue(image, OptionField::PttIdType));
}

bool raisesLowerCase(const MemoryImage &image, IdentityField field)
{
    return (field != IdentityField::Bot && field != IdentityField::Eot) ||
           pttIdTypeOf(image) != PttIdType::Msk;
}

bool allOf(const QString &value, bool (*accepts)(QChar))
{
    return std::all_of(value.begin(), value.end(), accepts);
}

/// Most characters of a port a message shows: a device path in full.
constexpr int PortQuoteLimit = 256;

/// How a message names radio `row` (from 0): by its file line, or its row;
/// the port's control characters escaped (a list may hold anything).
QString radioName(const RadioIdentity &radio, int row, Language lang)
{
    const QString port =
        radio.port.isEmpty() ? Tr::FleetNoPort.text(lang) : quotedField(radio.port, PortQuoteLimit);
    // The port goes in last, so a "%1" inside it is not taken for a place still to fill. Row 0 is
    // named as row 1.
    return radio.line > 0 ? Tr::FleetRadioAtLine.text(lang).arg(radio.line).arg(port)
                          : Tr::FleetRadioAtRow.text(lang).arg(row + 1).arg(port);
}

/// A record's text: UTF-8, or Latin-1 when it is not valid UTF-8 (as channel lists).
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A mark left in place would become part of the first heading name, and trimming does not
    // remove it, so that column would be refused as unknown.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool blank(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const QString &f) { return f.trimmed().isEmpty(); });
}

} // namespace

const char *identityFieldKey(IdentityField field)
{
    // The keys stay in lower case because readIdentityList lowers a heading before it compares.
    // identityListText writes the same keys, which lets a saved list be read again.
    switch (field) {
    case IdentityField::DtmfId:
        return "dtmf_id";
    case IdentityField::FiveToneId:
        return "fivetone_id";
    case IdentityField::MskId:
        return "msk_id";
    case IdentityField::Bot:
        return "bot";
    case IdentityField::Eot:
        return "eot";
    case IdentityField::PowerOnMessage:
        break;
    }
    return "power_on_message";
}

QString identityFieldCaption(IdentityField field, Language lang)
{
    switch (field) {
    case IdentityField::DtmfId:
        return Tr::FleetDtmfId.text(lang);
    case IdentityField::FiveToneId:
        return Tr::FleetFiveToneId.text(lang);
    case IdentityField::MskId:
        return Tr::FleetMskId.text(lang);
    case IdentityField::Bot:
        return Tr::FleetBot.text(lang);
    case IdentityField::Eot:
        return Tr::FleetEot.text(lang);
    case IdentityField::PowerOnMessage:
        break;
    }
    return Tr::FleetPowerOnMessage.text(lang);
}

QString normalizedValue(const MemoryImage &image, IdentityField field, const QString &value)
{
    // Raising can change the length ("ß" becomes "SS"), so valueProblem measures the result and
    // not the text as typed.
    return raisesLowerCase(image, field) ? value.toUpper() : value;
}

QString valueProblem(const MemoryImage &image, IdentityField field, const QString &value,
                     Language lang)
{
    // Leaves before the length tests, since an empty value would fail the DTMF ID's minimum.
    if (value.isEmpty())
        return QString();
    const QString v = normalizedValue(image, field, value);
    bool ok = false;
    const TextPair *rule = nullptr;
    switch (field) {
    case IdentityField::DtmfId: {
        const dtmf::KeyCodeField &f = dtmf::codeField(dtmf::Code::Id);
        ok = v.size() >= f.minLength && v.size() <= f.maxKeys && allOf(v, dtmf::isKey);
        rule = &Tr::FleetDtmfIdRule;
        break;
    }
    case IdentityField::FiveToneId:
        ok = v.size() <= fivetone::ShortCodeDigits && allOf(v, fivetone::isDigit);
        rule = &Tr::FleetFiveToneIdRule;
        break;
    case IdentityField::MskId:
        ok = v.size() <= msk::CodeLength && allOf(v, msk::isCodeChar);
        rule = &Tr::FleetMskIdRule;
        break;
    case IdentityField::Bot:
    case IdentityField::Eot: {
        const PttIdType type = pttIdTypeOf(image);
        ok = isStorablePttIdCode(type, v);
        rule = type == PttIdType::Dtmf       ? &Tr::FleetDtmfCodeRule
               : type == PttIdType::FiveTone ? &Tr::FleetFiveToneCodeRule
                                             : &Tr::FleetMskCodeRule;
        break;
    }
    case IdentityField::PowerOnMessage:
        ok = v.size() <= PowerOnMessageLength && allOf(v, isPowerOnMessageCharacter);
        rule = &Tr::FleetMessageRule;
        break;
    }
    if (ok)
        return QString();
    // One arg call takes all three texts, so a "%" in the value is not filled by a later one. The
    // value is quoted as entered, before any upper case.
    return Tr::FleetBadValue.text(lang).arg(identityFieldCaption(field, lang), quotedField(value),
                                            rule->text(lang));
}

QStringList fleetProblems(const MemoryImage &image, const QList<RadioIdentity> &radios,
                          Language lang)
{
    QStringList problems;
    if (radios.isEmpty())
        return {Tr::FleetNoRadios.text(lang)};
    if (radios.size() > FleetRadioLimit)
        return {Tr::FleetTooManyRadios.text(lang).arg(radios.size()).arg(FleetRadioLimit)};
    // Maps a port to the first row that gave it. Ports are compared as exact text, so a port
    // number and the device it stands for match only when the caller has resolved numbers first,
    // as frmFleet does with portsResolved.
    QHash<QString, int> ports;
    for (int row = 0; row < radios.size(); ++row) {
        const RadioIdentity &radio = radios[row];
        const QString name = radioName(radio, row, lang);
        auto add = [&](const QString &why) {
            problems << Tr::FleetRadioProblem.text(lang).arg(name, why);
        };
        if (radio.port.isEmpty()) {
            add(Tr::FleetNoPort.text(lang));
        } else if (const auto seen = ports.constFind(radio.port); seen != ports.cend()) {
            // The repeated row is not stored, so later repeats point at the first: with one port
            // in rows 1, 3 and 6, rows 3 and 6 both name row 1.
            add(Tr::FleetPortTwice.text(lang).arg(radioName(radios[*seen], *seen, lang)));
        } else {
            ports.insert(radio.port, row);
        }
        // Runs even when the port was refused, so one radio can add up to seven problems: one for
        // the port and one for each field.
        for (const IdentityField f : kFields) {
            if (const QString why = valueProblem(image, f, radio[f], lang); !why.isEmpty())
                add(why);
        }
    }
    return problems;
}

MemoryImage imageFor(const MemoryImage &image, const RadioIdentity &radio)
{
    MemoryImage own = image;
    auto value = [&](IdentityField f) { return normalizedValue(image, f, radio[f]); };
    // An empty value means the image's own stays, so the writer is skipped rather than given empty
    // text. The same test guards each field below.
    if (!radio[IdentityField::DtmfId].isEmpty())
        dtmf::writeKeys(own, dtmf::codeField(dtmf::Code::Id), value(IdentityField::DtmfId));
    if (!radio[IdentityField::FiveToneId].isEmpty())
        fivetone::writeIdCode(own, value(IdentityField::FiveToneId));
    if (!radio[IdentityField::MskId].isEmpty())
        msk::writeCode(own, 0, value(IdentityField::MskId));
    if (!radio[IdentityField::Bot].isEmpty())
        writeOptionText(own, OptionText::Bot, value(IdentityField::Bot));
    if (!radio[IdentityField::Eot].isEmpty())
        writeOptionText(own, OptionText::Eot, value(IdentityField::Eot));
    if (!radio[IdentityField::PowerOnMessage].isEmpty())
        writeOptionText(own, OptionText::Message, value(IdentityField::PowerOnMessage));
    return own;
}

IdentityList readIdentityList(const QByteArray &data, Language lang)
{
    IdentityList result;
    if (data.size() > IdentityFileLimit) {
        result.error = Tr::FleetFileTooLarge.text(lang).arg(IdentityFileLimit / 1024);
        return result;
    }
    int unclosed = 0;
    const QList<DelimitedRow> rows =
        splitDelimited(decodeText(data), QLatin1Char(','), QLatin1Char('#'), &unclosed);
    auto stop = [&](int line, const QString &why) {
        IdentityList stopped;
        stopped.error = line > 0 ? Tr::CsvReportLine.text(lang).arg(line).arg(why) : why;
        return stopped;
    };
    if (unclosed > 0)
        return stop(unclosed, Tr::FleetUnclosedQuote.text(lang));
    qsizetype at = 0;
    while (at < rows.size() && blank(rows[at].fields))
        ++at;
    if (at == rows.size())
        return stop(0, Tr::CsvNoHeader.text(lang));
    const DelimitedRow &heading = rows[at++];
    int portColumn = -1;
    // Holds the cell position of each field, -1 for a column the file lacks. With the heading
    // "msk_id,Port" the entry for MskId becomes 0 and portColumn 1.
    std::array<int, IdentityFieldCount> columns;
    columns.fill(-1);
    for (int i = 0; i < heading.fields.size(); ++i) {
        const QString name = heading.fields[i].trimmed().toLower();
        int *column = nullptr;
        if (name == PortKey) {
            column = &portColumn;
        } else {
            for (const IdentityField f : kFields) {
                if (name == QLatin1String(identityFieldKey(f)))
                    column = &columns[size_t(f)];
            }
        }
        if (!column)
            return stop(heading.line,
                        Tr::FleetUnknownColumn.text(lang).arg(quotedField(heading.fields[i])));
        if (*column >= 0)
            return stop(heading.line, Tr::FleetColumnTwice.text(lang).arg(name));
        *column = i;
    }
    if (portColumn < 0)
        return stop(heading.line, Tr::CsvNoColumn.text(lang).arg(PortKey));
    for (; at < rows.size(); ++at) {
        const DelimitedRow &row = rows[at];
        if (blank(row.fields))
            continue;
        // A shorter row is allowed, its absent cells reading as empty. An extra cell has no
        // heading to belong to, so four cells under three headings refuse the file even when the
        // last is empty.
        if (row.fields.size() > heading.fields.size())
            return stop(
                row.line,
                Tr::FleetTooManyCells.text(lang).arg(row.fields.size()).arg(heading.fields.size()));
        // Stops at the first radio over the limit, so the count in the message is 257 however many
        // more follow.
        if (result.radios.size() >= FleetRadioLimit)
            return stop(row.line, Tr::FleetTooManyRadios.text(lang)
                                      .arg(result.radios.size() + 1)
                                      .arg(FleetRadioLimit));
        auto cell = [&](int column) {
            // Empty both for a column the file lacks and for a row that ends early, as
            // QList::value gives a default string past the end.
            return column >= 0 ? row.fields.value(column).trimmed() : QString();
        };
        RadioIdentity radio;
        radio.line = row.line;
        radio.port = cell(portColumn);
        for (const IdentityField f : kFields)
            radio[f] = cell(columns[size_t(f)]);
        // A radio with an empty port is taken too; fleetProblems reports it, by the line kept
        // above.
        result.radios << radio;
    }
    return result;
}

IdentityList readIdentityFile(const QString &path, Language lang)
{
    const BoundedRead read = readBoundedFile(path, IdentityFileLimit, InputFile::FileOnly, lang);
    if (!read.ok()) {
        IdentityList failed;
        failed.error = read.error;
        return failed;
    }
    return readIdentityList(read.bytes, lang);
}

QByteArray identityListText(const QList<RadioIdentity> &radios)
{
    QStringList heading{PortKey};
    for (const IdentityField f : kFields)
        heading << QLatin1String(identityFieldKey(f));
    QString text = joinDelimited(heading, QLatin1Char(',')) + QLatin1String("\r\n");
    for (const RadioIdentity &radio : radios) {
        // Empty values are written as empty cells, so each line has seven cells in heading order.
        QStringList fields{radio.port};
        for (const IdentityField f : kFields)
            fields << radio[f];
        // A port starting with "#" is quoted, or its line would be a comment.
        text += joinDelimited(fields, QLatin1Char(','), QLatin1Char('#')) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QString fillByStep(QList<RadioIdentity> &radios, IdentityField field, const QString &start,
                   int step, Language lang)
{
    const QString value = start.trimmed();
    qsizetype digitsAt = value.size();
    // Compares with ASCII digits, as QChar::isDigit would also accept those of other scripts. For
    // "R07" the walk ends at 1, leaving "R" and a width of 2.
    while (digitsAt > 0 && value[digitsAt - 1] >= u'0' && value[digitsAt - 1] <= u'9')
        --digitsAt;
    const qsizetype width = value.size() - digitsAt;
    // Eighteen digits still count in a 64-bit number without overflowing.
    if (width == 0 || width > 18)
        return Tr::FleetStepNoDigits.text(lang).arg(quotedField(start));
    if (step < 1)
        return Tr::FleetStepBelowOne.text(lang);
    const QString prefix = value.left(digitsAt);
    // One to eighteen ASCII digits remain here, so the conversion cannot fail. The count is
    // decimal: "A9" goes on with "A10".
    const qint64 first = value.mid(digitsAt).toLongLong();
    // The width is a minimum: "99" goes on with "100". The result is not measured against the
    // field, so "99999" for a 5-tone ID gives the second radio six digits, which valueProblem
    // refuses later. Widening to 64 bits comes before the product, so it cannot overflow an int.
    for (int i = 0; i < radios.size(); ++i)
        radios[i][field] = prefix + QStringLiteral("%1").arg(first + qint64(i) * step, int(width),
                                                             10, QLatin1Char('0'));
    return QString();
}

} // namespace zr::fleet
