/*
 * Turns a memory image into YAML text. enumerateFields gives a flat list of values, each with a
 * key path, and exportText writes it in one pass, opening and closing maps as the path changes
 * from entry to entry. This relies on the list's order: entries of one map must be adjacent, or
 * its key would be written twice. A value that stores back to the same bits is written as shown;
 * otherwise its raw bytes go out, with a comment on what they read as.
 */
#include "textform/textexport.h"

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textfields.h"
#include "texts/hextext.h"

#include <yaml-cpp/yaml.h>

#include <string>

namespace zr::textform {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The caller must already have written the key and YAML::Value. DoubleQuoted holds for the next
// scalar only, so it is set anew for each value.
void emitValue(YAML::Emitter &out, const TextField &def, const QString &value)
{
    // A word a YAML reader would take for a boolean or for nothing is quoted,
    // whatever the field, so that every reader gets the word back.
    if (def.style == ValueStyle::Text || value.isEmpty() || isAmbiguousWord(value))
        out << YAML::DoubleQuoted;
    out << utf8(value);
}

// A shown value in a comment: characters that would end or garble the line
// as \xNN.
QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The gap from 0x7F to 0x9F holds control characters, among them 0x85, which some YAML
        // readers take for a line break. A backslash passes unchanged, so the result is for
        // reading and cannot be turned back.
        if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
            out += c;
        else
            out += hexEscape(c);
    }
    return out;
}

QString readsAs(const TextField &def, const QString &shown, bool limitsUsable)
{
    QString comment = def.style == ValueStyle::Text || shown.isEmpty()
                          ? QStringLiteral("reads as \"%1\"").arg(printable(shown))
                          : QStringLiteral("reads as %1").arg(printable(shown));
    if (def.rule == FieldRule::BandLimit && !limitsUsable)
        comment += QStringLiteral("; with these limits the program uses %1")
                       .arg(bandLimitsText(BandLimits{}));
    return comment;
}

// What an unmapped row holds, for the comment beside it.
QString rowName(int address)
{
    if (address < Region::ChannelNames)
        return QStringLiteral("channel %1 record").arg(address / Region::RowSize + 1);
    // Names lie 8 bytes apart: offset 17 into the names gives 17 / 8 + 1, channel 3.
    if (address < Region::VfoA)
        return QStringLiteral("channel %1 name").arg((address - Region::ChannelNames) / 8 + 1);
    struct Area
    {
        int end;
        const char *name;
    };
    // Rows must stay in ascending order of `end`, which is exclusive: the first end above the
    // address wins. 0xC45 passes 0xC40 and stops at 0xC50, the model row.
    static const Area areas[] = {
        {0xC10, "VFO A record"},    {0xC20, "VFO B record"},      {0xC40, "channel maps"},
        {0xC50, "model row"},       {0xC60, "embedded message"},  {0xC90, "settings block"},
        {0xCC0, "broadcast radio"}, {0xCF0, "MSK codes"},         {0xD00, "call channel record"},
        {0xE00, "DTMF block"},      {0xEA0, "5-tone block"},      {0xF10, "CTCSS table"},
        {0xFC0, "DCS table"},       {0x1000, "calibration block"}};
    for (const Area &a : areas) {
        if (address < a.end)
            return QString::fromLatin1(a.name);
    }
    return QString();
}

// The keys and choices of a channel, once, above the 128 channels.
QStringList channelComment()
{
    QStringList lines{
        QStringLiteral("channels 1-128: \"N: free\", or the grid's columns"),
        QStringLiteral("  rx, tx: MHz (tx \"\" is receive only); decode, encode: None, 67.0-254.1, "
                       "D023N ... D754I"),
        QStringLiteral("  name: up to 6 characters: A-Z, 0-9, space and ) * + - ; [ ] ^ _ ` {; "
                       "option: shown only")};
    QStringList choices;
    // Name and option are skipped because the fixed lines above already describe them.
    for (int column = ColPower; column < ColumnCount; ++column) {
        if (column == ColName || column == ColOption)
            continue;
        choices << QStringLiteral("%1: %2").arg(
            QString::fromLatin1(columnKey(column)),
            columnChoices(column, false, Language::English).join(QStringLiteral(", ")));
    }
    QString line;
    for (const QString &c : choices) {
        // The separator and indent are not counted, so a line can pass 90 by a few characters.
        // With 60 characters in `line`, a choice of 31 starts a new one. A single choice longer
        // than 90 gets a line to itself.
        if (!line.isEmpty() && line.size() + c.size() > 90) {
            lines << QStringLiteral("  ") + line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral("; ")) + c;
    }
    // The loop writes a line only when the next choice does not fit, so the last one is still
    // pending here.
    lines << QStringLiteral("  ") + line;
    return lines;
}

} // namespace

QByteArray exportText(const MemoryImage &image)
{
    const QList<FieldValue> fields = enumerateFields(image);
    const std::vector<TextField> &defs = textFields();
    const bool limitsUsable = image.storedBandLimits().has_value();

    YAML::Emitter out;
    out << YAML::Comment(
        "ZR740 UV radio memory as text. Change values, keep the keys; a document may also hold\n"
        "only some sections or fields. {raw: \"...\"} holds stored bytes that no shown value\n"
        "gives back; unmapped holds, as hex, the bits no field covers.");
    out << YAML::BeginMap;
    out << YAML::Key << "format" << YAML::Value << FormatName;
    out << YAML::Key << "version" << YAML::Value << FormatVersion;

    // Must mirror the emitter's open maps exactly; the root map is not counted, so closeTo(0)
    // leaves it open.
    QStringList open; // keys of the maps open below the root
    auto closeTo = [&](int depth) {
        while (open.size() > depth) {
            out << YAML::EndMap;
            open.removeLast();
        }
    };
    for (const FieldValue &f : fields) {
        const TextField *def = f.field >= 0 ? &defs[size_t(f.field)] : nullptr;
        // A programmed channel is the map of its columns, which follow.
        if (def && def->channel > 0 && f.path.size() == 2 && f.shown != QLatin1String("free"))
            continue;
        const QStringList parents = f.path.mid(0, f.path.size() - 1);
        int common = 0;
        // Keeps the maps shared with the previous entry. Going from channels.12.rx to
        // channels.13.rx, only "channels" matches, so map 12 is closed and map 13 opened. A free
        // channel 13 has just "channels" as parent and becomes a plain value there.
        while (common < open.size() && common < parents.size() && open[common] == parents[common])
            ++common;
        closeTo(common);
        for (int i = common; i < parents.size(); ++i) {
            if (i == 0) {
                out << YAML::Newline;
                if (parents[0] == QLatin1String("channels"))
                    out << YAML::Comment(utf8(channelComment().join(QLatin1Char('\n'))));
            }
            out << YAML::Key << utf8(parents[i]) << YAML::Value << YAML::BeginMap;
            open << parents[i];
        }
        if (!def) {
            // The address as a quoted key, which every tool writes back as
            // it is (a plain 0xC0E is the number 3086 to YAML).
            out << YAML::Key << YAML::DoubleQuoted << utf8(f.path.last()) << YAML::Value;
            // An unmapped row: its bytes, or value and mask where a field
            // owns some of the bits.
            bool whole = true;
            QStringList masks;
            // One partly covered byte is enough to need the value and mask form; the mask then
            // lists every byte of the run, in the order of the value.
            for (const BitSpan &s : f.bits) {
                whole = whole && s.mask == 0xFF;
                masks << hexText(s.mask);
            }
            if (whole) {
                out << YAML::DoubleQuoted << utf8(f.raw);
            } else {
                out << YAML::Flow << YAML::BeginMap << YAML::Key << "value" << YAML::Value
                    << YAML::DoubleQuoted << utf8(f.raw) << YAML::Key << "mask" << YAML::Value
                    << YAML::DoubleQuoted << utf8(masks.join(QLatin1Char(' '))) << YAML::EndMap;
            }
            const QString name = rowName(f.bits.first().address);
            if (!name.isEmpty())
                out << YAML::Comment(utf8(name));
            // Everything below dereferences `def`, which is null for an unmapped entry.
            continue;
        }
        out << YAML::Key << utf8(f.path.last()) << YAML::Value;
        if (f.exact) {
            emitValue(out, *def, f.shown);
            if (const QString hint = def->hint(); !hint.isEmpty())
                out << YAML::Comment(utf8(hint));
        } else {
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "raw" << YAML::Value
                << YAML::DoubleQuoted << utf8(f.raw) << YAML::EndMap;
            out << YAML::Comment(utf8(readsAs(*def, f.shown, limitsUsable)));
        }
    }
    closeTo(0);
    out << YAML::EndMap;
    QByteArray text(out.c_str(), qsizetype(out.size()));
    text += '\n';
    return text;
}

} // namespace zr::textform
