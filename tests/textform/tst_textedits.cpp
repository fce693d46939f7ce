// Editing a radio text: one changed field changes exactly its bytes, a
// partial text changes only what it names, and every kind of error is
// reported where it is and leaves the image as it was.

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "signalling/dtmfblock.h"
#include "textform/textexport.h"
#include "textform/textimport.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;
using namespace zr::textform;

namespace {

const Language En = Language::English;

// A radio with one programmed channel and a DTMF ID code as the dialog
// stores it.
MemoryImage baseImage()
{
    // Channel 1 has its record at 0x000 and its name at 0x800. The name is padded to six
    // characters and the spaces are stored, so a shorter or cleared name shows up as FF at 0x804
    // and 0x805 too.
    MemoryImage image;
    ChannelTexts t = newChannelTexts(QStringLiteral("145.12500"), En);
    t[ColName] = QStringLiteral("HOME  ");
    EncodeChannel(image, RecordKind::Memory, 1, t, En);
    dtmf::writeKeys(image, dtmf::codeField(dtmf::Code::Id), QStringLiteral("123"));
    return image;
}

// The bytes that differ: address -> new value.
QMap<int, int> changes(const MemoryImage &before, const MemoryImage &after)
{
    // A QMap keeps its keys sorted, so describe() lists the addresses in ascending order, and the
    // expected strings in the tables have to be written in that order.
    QMap<int, int> diff;
    for (int a = 0; a < Region::ImageSize; ++a) {
        if (before.byte(a) != after.byte(a))
            diff.insert(a, after.byte(a));
    }
    return diff;
}

// Gives text such as "002=37 003=50": three hex digits of address, two of the new value. No
// difference gives an empty string. Comparing these texts instead of whole images makes a failed
// QCOMPARE show the addresses concerned.
QString describe(const QMap<int, int> &diff)
{
    QStringList parts;
    for (auto it = diff.begin(); it != diff.end(); ++it)
        parts << QStringLiteral("%1=%2")
                     .arg(it.key(), 3, 16, QLatin1Char('0'))
                     .arg(it.value(), 2, 16, QLatin1Char('0'))
                     .toUpper();
    return parts.join(u' ');
}

QByteArray header()
{
    return "format: zr740-radio-text\nversion: 1\n";
}

// Replaces the one line of `text` that starts with `from` (after its
// indentation) by `to`, keeping the indentation.
QByteArray replaceLine(const QByteArray &text, const QByteArray &section, const QByteArray &from,
                       const QByteArray &to)
{
    QList<QByteArray> lines = text.split('\n');
    bool inSection = section.isEmpty();
    int found = 0;
    for (QByteArray &line : lines) {
        // A line that begins at the margin and is no comment starts a new section. The section is
        // needed because a key can occur in several of them, as "text:" does in model and
        // embedded_message. An empty `section` searches the whole text.
        if (!line.startsWith(' ') && !line.startsWith('#') && !line.isEmpty())
            inSection = section.isEmpty() || line.startsWith(section + ':');
        const QByteArray trimmed = line.trimmed();
        if (inSection && trimmed.startsWith(from)) {
            // Keeps the indentation and replaces the rest of the line, a trailing comment
            // included.
            line = line.left(line.indexOf(trimmed)) + to;
            ++found;
        }
    }
    // Stops the test program when a table row matches no line or more than one. Otherwise the text
    // would be imported unedited, or with two edits, and the byte list would fail for a reason
    // hard to see.
    if (found != 1)
        qFatal("'%s' found %d times in section '%s'", from.constData(), found, section.constData());
    return lines.join('\n');
}

// A text of `path`'s sections and keys giving `value` to its last key:
// "channels.1.rx" and "145.13750" as "channels:\n  1:\n    rx: 145.13750\n".
QByteArray oneField(const QByteArray &path, const QByteArray &value)
{
    // Every dot starts a new level, so a key that itself holds a dot cannot be given. An empty
    // `value` leaves just the key and its colon, which the respelling rows use for an empty YAML
    // value.
    const QList<QByteArray> keys = path.split('.');
    QByteArray text;
    for (qsizetype i = 0; i < keys.size(); ++i)
        text += QByteArray(2 * i, ' ') + keys[i] + ':' + (i + 1 < keys.size() ? "\n" : "");
    return text + ' ' + value + '\n';
}

// The image, with `text` applied; fails the test when it is refused.
MemoryImage applied(MemoryImage image, const QByteArray &text)
{
    // `image` is a copy, so the caller's image stays as it was and a base can be used for several
    // texts. The limits are those of the image itself.
    const TextImport result = importText(header() + text, image, image.bandLimits(), En);
    if (!result.ok())
        qFatal("refused: %s", qPrintable(result.report(QStringLiteral("t"), En).join(u'\n')));
    return image;
}

} // namespace

// The tests share one pattern: take a base image, import a text, then compare the bytes that
// differ with a written list, or with an image built by the program's own channel functions. The
// written lists hold just the bytes that differ from baseImage(), so a change there can alter them
// even when the import is unchanged.
class TestTextEdits : public QObject
{
    Q_OBJECT

private slots:
    // One field changed in a full text changes exactly that field's bytes.
    void oneFieldChangesItsBytes_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("bytes");
        auto add = [](const char *name, const char *section, const char *from, const char *to,
                      const char *bytes) {
            QTest::newRow(name) << QByteArray(section) << QByteArray(from) << QByteArray(to)
                                << QString::fromLatin1(bytes);
        };
        // The new text differs from the stored one in its sixth letter alone, so one byte changes.
        add("model text", "model", "text:", "text: \"ZR740E\"", "C45=45");
        // A limit is stored as four decimal digits, in tenths of a MHz. 176 is 17 60 and 174 is 17
        // 40, so the first of its two bytes stays.
        add("band limit", "band_limits", "vhf_upper:", "vhf_upper: 174", "C4B=40");
        // A frequency is eight decimal digits, two to a byte: 145.12500 is 14 51 25 00 and
        // 145.13750 is 14 51 37 50, so the last two bytes change.
        add("channel frequency", "channels", "rx: 145.12500", "rx: 145.13750", "002=37 003=50");
        add("channel tone", "channels", "encode:", "encode: D023N", "00A=80 00B=23");
        // A quoted code with a line end after it is the same code (as numbers
        // are), never the inverted one.
        add("channel tone, line end", "channels", "encode:", "encode: \"D023N\\n\"",
            "00A=80 00B=23");
        // A CTCSS tone is stored as four decimal digits in tenths of a hertz: 88.5 becomes 08 85.
        add("channel CTCSS", "channels", "decode:", "decode: 88.5", "008=08 009=85");
        add("channel power", "channels", "tx_power:", "tx_power: Low", "00C=08");
        // HOME and WORK share the O at 0x801, so that byte is not in the list.
        add("channel name", "channels", "name:", "name: \"WORK  \"", "800=57 802=52 803=4B");
        // The scan list is kept outside the channel record, as a bit in a map. No other channel of
        // that byte is in the list here, so the byte becomes 0.
        add("channel scan add", "channels", "scan_add:", "scan_add: \"No\"", "C30=00");
        // The "#" in the search text narrows the match to an offset line with a comment after its
        // value, since replaceLine() wants exactly one match. 0.60000 is stored as 00 06 00 00, so
        // just the second byte changes.
        add("VFO offset", "vfos", "offset: 0.00000  #", "offset: 0.60000", "C05=06");
        add("VFO step", "optional_features", "step:", "step: 12.5K", "C67=03");
        add("option", "optional_features", "squelch:", "squelch: 7", "C63=07");
        // The channel number is stored counting from 0, so channel 1 is 00.
        add("priority channel", "optional_features", "priority:", "priority: 1", "C6D=00");
        // This code is stored as characters, 41 42 for AB, and the rest of its place is filled
        // with FF.
        add("PTT-ID code", "optional_features", "bot:", "bot: \"AB\"",
            "C80=41 C81=42 C82=FF C83=FF C84=FF");
        add("key assignment", "key_assignment", "pf_press:", "pf_press: OptionalSign Call",
            "C69=38");
        add("option signal", "option_signal", "normal:", "normal: 550", "FB6=2D");
        // Uses the same four-byte form as a channel frequency: 88.00 is 08 80 00 00.
        add("broadcast preset", "broadcast_radio", "0: \"\"", "0: 88.00",
            "C98=08 C99=80 C9A=00 C9B=00");
        // Two keys share a byte, with * stored as E and # as F: "123" is 12 3F and "12*#" is 12
        // EF. The first byte stays the same, and the length at 0xD3D goes from 3 to 4.
        add("DTMF code", "dtmf", "id_code:", "id_code: \"12*#\"", "D36=EF D3D=04");
        // The time is stored in tens, 120 as 12 (0C). The 5-tone period in the next row stores the
        // number itself, 120 as 78.
        add("DTMF time", "dtmf", "digit_time:", "digit_time: 120", "D00=0C");
        add("5-tone period", "five_tone", "period: 100", "period: 120", "E24=78");
        add("5-tone ID code", "five_tone", "id_code:", "id_code: \"123\"", "E0A=3F E0B=F0");
        add("MSK code", "msk", "id_code:", "id_code: \"12AB\"", "CC0=31 CC1=32 CC2=41 CC3=42");
        add("stun", "stun", "rx_stun:", "rx_stun: \"On\"", "C62=9C");
        add("embedded message", "embedded_message", "text:", "text: \"HI\"", "C50=48 C51=49");
        // A calibration word has its high byte first: 1000 is 03E8. The ramp in the next row is
        // shifted left by seven bits as well: 101 * 128 = 12928, which is 3280.
        add("calibration", "calibration", "limit:", "limit: 1000", "FDC=03 FDD=E8");
        add("calibration ramp", "calibration", "ramp_up:", "ramp_up: 101", "FDA=32 FDB=80");
        // Two bytes are given but one changes, because 0xC47 already holds FF.
        add("unmapped byte", "unmapped", "\"0xC46\":", "\"0xC46\": \"5A FF\"", "C46=5A");
    }
    void oneFieldChangesItsBytes()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, bytes);
        const MemoryImage base = baseImage();
        // The edit is made in a full export, so the text also gives the fields that were not
        // edited. One that did not come back to its own bytes would appear as an extra change in
        // the list.
        const QByteArray text = replaceLine(exportText(base), section, from, to);
        MemoryImage target = base;
        const TextImport result = importText(text, target, base.bandLimits(), En);
        QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("edit"), En).join(u'\n')));
        QCOMPARE(describe(changes(base, target)), bytes);
        // The changed image gives back the edited text.
        QCOMPARE(exportText(target), exportText(target));
        // The export goes onto a default image, not onto the base. A byte the export left out
        // would keep its default value here, and the comparison with `target` would show it.
        MemoryImage again = MemoryImage();
        QVERIFY(importText(exportText(target), again, again.bandLimits(), En).ok());
        QCOMPARE(again.bytes(), target.bytes());
    }

    // A channel written as free is freed as the grid frees it.
    void freeingAChannel()
    {
        MemoryImage base = baseImage();
        // Puts a known value into the reference byte, which freeing the channel then has to
        // change. That is why one field is counted below in addition to the channel.
        base.setByte(Region::ChannelRefByte, 0);
        MemoryImage expected = base;
        DeleteChannel(expected, 1);
        const QByteArray text = header() + "channels:\n  1: free\n";
        MemoryImage target = base;
        const TextImport result = importText(text, target, base.bandLimits(), En);
        QVERIFY(result.ok());
        QCOMPARE(target.bytes(), expected.bytes());
        QCOMPARE(result.changedChannels, 1);
        QCOMPARE(result.changedFields, 1); // the channel reference byte
    }

    // A partial text changes what it names and nothing else.
    void partialTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("bytes");
        // "159" is packed as 15 9F, with F filling the unused half, and its length 3 goes to
        // 0xD48, eight bytes after the start of the code.
        QTest::newRow("one DTMF code")
            << QByteArray("dtmf:\n  tx_stun: \"159\"\n") << "D40=15 D41=9F D44=0F D48=03";
        QTest::newRow("one channel field")
            << QByteArray("channels:\n  1:\n    tx_power: Low\n") << "00C=08";
        // 136 is stored as 13 60 and the old limit 134 as 13 40, so one byte changes. The other
        // settings keep their values, though a limit was given.
        QTest::newRow("band limits without reset")
            << QByteArray("band_limits:\n  vhf_lower: 136\n") << "C49=60";
        // The mask F0 limits the write to the upper four bits of the byte; the lower four keep
        // what the image holds.
        QTest::newRow("unmapped bits of a byte")
            << QByteArray("unmapped:\n  0xC65: {value: \"30\", mask: \"F0\"}\n") << "C65=30";
        // The PTT ID is accepted because the optional signal is None. With MSK in its place the
        // same PTT ID is refused in errors_data().
        QTest::newRow("an optional signal turns the PTT ID off")
            << QByteArray("channels:\n  1:\n    ptt_id: BOT\n    opt_signal: None\n") << "00D=01";
        // One line of text changes three fields: the type at 0xC68 and the two codes at 0xC80 and
        // 0xC88. Each code becomes "123", packed as 12 3F, with its length 3 in the eighth byte.
        QTest::newRow("a new PTT-ID type starts with its codes")
            << QByteArray("optional_features:\n  ptt_id_type: DTMF\n")
            << "C68=01 C80=12 C81=3F C82=FF C83=FF C87=03 C88=12 C89=3F C8A=FF C8B=FF C8F=03";
        // 5A is not a pair of decimal digits, so the raw form stores what no written frequency
        // could. The first and last bytes are not listed because 145.12500 already has 14 and 00
        // there.
        QTest::newRow("raw bytes stored as they are")
            << QByteArray("channels:\n  1:\n    rx: {raw: \"14 5A 00 00\"}\n") << "001=5A 002=00";
        // 67.0 and 254.1 are the ends of the accepted range. errors_data() has their neighbours
        // 66.9 and 254.2, which are refused.
        QTest::newRow("the lowest CTCSS tone")
            << QByteArray("channels:\n  1:\n    decode: 67.0\n") << "008=06 009=70";
        QTest::newRow("the highest CTCSS tone")
            << QByteArray("channels:\n  1:\n    decode: 254.1\n") << "008=25 009=41";
        QTest::newRow("a list word in small letters")
            << QByteArray("channels:\n  1:\n    tx_power: low\n") << "00C=08";
        // HIGH is the power the channel already has, so it is accepted but adds no byte to the
        // list.
        QTest::newRow("a list word in capitals")
            << QByteArray("channels:\n  1:\n    scan_add: NO\n    tx_power: HIGH\n") << "C30=00";
        QTest::newRow("a setting's word in small letters")
            << QByteArray("optional_features:\n  step: 12.5k\n") << "C67=03";
        // Freeing reaches beyond the record: the name, the map bytes at 0xC20 and 0xC30 and the
        // byte at 0xC6C change too. 0x008 to 0x00B are not listed because a channel without tones
        // already has FF there.
        QTest::newRow("a channel freed in capitals")
            << QByteArray("channels:\n  1: FREE\n")
            << "000=FF 001=FF 002=FF 003=FF 004=FF 005=FF 006=FF 007=FF 00C=FF 00D=FF 800=FF "
               "801=FF 802=FF 803=FF 804=FF 805=FF C20=00 C30=00 C6C=FF";
        // A cleared name, as PyYAML writes it with every scalar quoted.
        QTest::newRow("a name tagged null")
            << QByteArray("channels:\n  1:\n    name: !!null \"null\"\n")
            << "800=FF 801=FF 802=FF 803=FF 804=FF 805=FF";
        // The tag makes 12 a text, not a number, so the characters 1 and 2 are stored, followed by
        // FF. The old name's spaces at 0x804 and 0x805 are overwritten as well.
        QTest::newRow("a name tagged as a string")
            << QByteArray("channels:\n  1:\n    name: !!str 12\n")
            << "800=31 801=32 802=FF 803=FF 804=FF 805=FF";
        // The dialog's OK stores the tone table of the standard chosen;
        // tones the same text gives are stored after it.
        QTest::newRow("a standard brings its tone table")
            << QByteArray("five_tone:\n  standard: CCITT\n  tones:\n    5: 1300.0\n")
            << "E08=03 E40=A0 E41=0F E42=3A E43=1B E44=14 E45=1E E46=48 E47=21 E48=C2 E49=24 "
               "E4A=C8 E4B=32 E4C=30 E4D=34 E4E=B2 E4F=39 E50=CA E51=3F E52=50 E53=46 E54=38 "
               "E55=4A E56=20 E57=4E E58=08 E59=52 E5A=F0 E5B=55 E5C=D8 E5D=59 E5E=00 E5F=00";
    }
    // In the row with the CCITT standard, a tone takes two bytes from 0xE40 on, low byte first, in
    // tenths of a hertz. Tone 5 is at 0xE4A: C8 32 is 0x32C8 = 13000, the 1300.0 the text gives.
    void partialTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, bytes);
        const MemoryImage base = baseImage();
        MemoryImage target = base;
        const TextImport result = importText(header() + text, target, base.bandLimits(), En);
        QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("part"), En).join(u'\n')));
        QCOMPARE(describe(changes(base, target)), bytes);
    }

    // A receive-only channel has no encode tone, as the grid makes it; a
    // tone the same text gives is stored after the transmit frequency.
    void receiveOnlyHasNoEncodeTone()
    {
        // The channel first needs a stored encode tone, 08 85; without one the bytes are FF
        // already and its removal would not show.
        const MemoryImage base = applied(baseImage(), "channels:\n  1:\n    encode: 88.5\n");
        QCOMPARE(describe(changes(base, applied(base, "channels:\n  1:\n    tx: \"\"\n"))),
                 QStringLiteral("004=FF 005=FF 006=FF 007=FF 00A=FF 00B=FF"));
        // Here the tone stands before the empty tx in the text and is still kept, so the order of
        // storing decides, not the order of the lines. 0x00A and 0x00B are not listed because 88.5
        // was there before.
        QCOMPARE(describe(changes(
                     base, applied(base, "channels:\n  1:\n    encode: 88.5\n    tx: \"\"\n"))),
                 QStringLiteral("004=FF 005=FF 006=FF 007=FF"));
    }

    // A value that a tool respelled, or that a text gives by its tag or as
    // another form of the same YAML value, stores what the program's own
    // spelling stores; each is stored onto an image where it changes bytes.
    void respelledValuesStoreTheSame_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("respelled");
        const auto add = [](const char *path, const char *written,
                            std::initializer_list<const char *> respellings) {
            // Every spelling becomes a row of its own, named after the path and the spelling, so a
            // failure shows which one was read differently.
            for (const char *r : respellings)
                QTest::addRow("%s: %s", path, r)
                    << QByteArray(path) << QByteArray(written) << QByteArray(r);
        };
        // The two long decimals are what binary floating point can make of 145.1375. They must be
        // taken as that value, while 145.123456, which is truly finer than the unit, is refused in
        // errors_data().
        add("channels.1.rx", "145.13750",
            {"145.1375", "145.13750000000002", "145.13749999999998", "!!float \"145.1375\"",
             "\"145.13750\"", "1.451375e2"});
        // An absent value, a null and an empty string all clear the transmit frequency, which
        // makes the channel receive-only.
        add("channels.1.tx", "\"\"", {"", "null", "~", "!!null \"null\"", "!!str"});
        add("channels.1.decode", "88.5", {"88.50", "!!float \"88.5\"", "\"88.5\""});
        // A tool may drop the decimal of a round tone and hand over an integer; 100 must still be
        // read as 100.0 Hz.
        add("channels.1.decode", "100.0", {"100", "1.0e2", "!!int \"100\""});
        add("channels.1.encode", "D023N", {"d023n", "\"D023N\""});
        add("channels.1.tx_power", "Low", {"low", "LOW", "!!str Low"});
        // YAML 1.1 reads a bare no as a boolean and the YAML 1.2 core schema reads it as text.
        // Both readings have to end up as the list word No.
        add("channels.1.scan_add", "\"No\"", {"false", "False", "!!bool \"false\"", "no", "NO"});
        add("channels.1.vox", "\"On\"", {"true", "TRUE", "!!bool \"on\"", "ON"});
        add("channels.1.scrambler_no", "3", {"\"3\"", "0x3", "!!int \"3\"", "3.0"});
        // For a name, too, null and an empty value mean cleared, the same as an empty pair of
        // quotes.
        add("channels.1.name", "\"\"", {"", "null", "!!null \"null\"", "!!null \"\""});
        // Hexadecimal, octal, quoted and zero-padded forms of 7 are all read as the same number.
        add("optional_features.squelch", "7", {"!!int \"7\"", "0x7", "0o7", "\"7\"", "07"});
        add("optional_features.wait_time", "0.3", {"0.30", "!!float \"0.3\"", "3.0e-1", "\"0.3\""});
        // 5.0 is accepted because its value is whole; 4.5 for the same key is refused in
        // errors_data().
        add("optional_features.priority", "5", {"0x5", "!!int \"5\"", "5.0"});
        add("optional_features.priority", "\"None\"", {"None", "none"});
        // A boolean false is taken as Off where the list of choices has that word. For tx_power,
        // with just Low and High, it is refused.
        add("option_signal.carrier", "\"Off\"", {"false", "Off", "!!bool \"false\""});
        add("five_tone.auto_reset_timer", "\"Off\"", {"false", "OFF", "!!bool \"no\""});
        add("five_tone.tones.0", "2000.0", {"2000", "2e3", "2000.00", "!!float \"2000\""});
        // 0x88 is 136.
        add("band_limits.vhf_lower", "136", {"136.0", "0x88", "!!int \"136\""});
        add("stun.tx_stun", "\"On\"", {"true", "!!bool \"yes\""});
        // Without quotes YAML sees 456 as a number, yet its digits must be stored as three DTMF
        // keys.
        add("dtmf.id_code", "\"456\"", {"456", "!!str 456", "'456'"});
        // The rows keep quotes round the # because a bare one after a space would begin a comment
        // and leave the value empty.
        add("dtmf.intermediate_code", "\"#\"", {"'#'", "!!str \"#\""});
        add("broadcast_radio.vfo", "88.00", {"88", "88.0", "\"88.00\""});
    }
    void respelledValuesStoreTheSame()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, respelled);
        // An image where the values above change bytes.
        const MemoryImage base =
            applied(baseImage(), "channels:\n  1:\n    encode: 88.5\n    name: \"HOME\"\n"
                                 "optional_features:\n  priority: 3\n"
                                 "option_signal:\n  carrier: 7\n"
                                 "five_tone:\n  auto_reset_timer: 5\n");
        const MemoryImage expected = applied(base, oneField(path, written));
        // Keeps the row from passing without testing anything: if the base already held the value,
        // both lists of changes would be empty and therefore equal. A new row whose value is
        // already stored needs a different one in the base text above.
        QVERIFY(expected.bytes() != base.bytes());
        MemoryImage target = base;
        const TextImport result =
            importText(header() + oneField(path, respelled), target, base.bandLimits(), En);
        QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("t"), En).join(u'\n')));
        QCOMPARE(describe(changes(base, target)), describe(changes(base, expected)));
    }

    // Keys as YAML and JSON write them: a channel's number and an unmapped
    // address in any integer form, or as a string of digits.
    void respelledKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("bytes");
        // With a leading zero, in hex or as a tagged integer, the key still has to name channel 1.
        for (const char *key : {"1", "\"1\"", "01", "0x1", "!!int \"1\""})
            QTest::addRow("channel %s", key)
                << "channels:\n  " + QByteArray(key) + ":\n    tx_power: Low\n"
                << "00C=08";
        // 0xC46 is 12 * 256 + 70 = 3142, and in octal 6106. Just one byte changes, since 0xC47
        // already holds FF.
        for (const char *key : {"\"0xC46\"", "0xC46", "0XC46", "3142", "\"3142\"", "!!int \"3142\"",
                                "0o6106", "'0xc46'"})
            QTest::addRow("address %s", key) << "unmapped:\n  " + QByteArray(key) + ": \"5A FF\"\n"
                                             << "C46=5A";
    }
    void respelledKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, bytes);
        const MemoryImage base = baseImage();
        MemoryImage target = base;
        const TextImport result = importText(header() + text, target, base.bandLimits(), En);
        QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("t"), En).join(u'\n')));
        QCOMPARE(describe(changes(base, target)), bytes);
    }

    // What an import counts: a memory channel once for any change of its
    // record, name or map bits (its unmapped bytes included), every other
    // field once, and unmapped bits once for each row they change.
    void changesCounted_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("channels");
        // The channel has High already. Naming a field in the text does not count; changing its
        // value does.
        QTest::newRow("nothing changed")
            << QByteArray("channels:\n  1:\n    tx_power: High\n") << 0 << 0;
        QTest::newRow("one column") << QByteArray("channels:\n  1:\n    tx_power: Low\n") << 0 << 1;
        QTest::newRow("two columns of one channel")
            << QByteArray("channels:\n  1:\n    tx_power: Low\n    name: \"AWAY\"\n") << 0 << 1;
        // A new channel gets a record and map bits in different places, yet it is counted once.
        QTest::newRow("a new channel")
            << QByteArray("channels:\n  5:\n    rx: 145.00000\n") << 0 << 1;
        QTest::newRow("a channel's scan list bit")
            << QByteArray("channels:\n  1:\n    scan_add: \"No\"\n") << 0 << 1;
        // 0x00E and 0x00F lie in the 16-byte record of channel 1, so this counts as a change of
        // the channel even though it comes from the unmapped section. The mask 7F leaves out the
        // top bit of 0x00E.
        QTest::newRow("a channel's own unmapped bytes")
            << QByteArray("unmapped:\n  \"0x00E\": {value: \"00 00\", mask: \"7F FF\"}\n") << 0
            << 1;
        QTest::newRow("a VFO is a field, not a channel")
            << QByteArray("vfos:\n  vfo_a:\n    tx_power: Low\n") << 1 << 0;
        // Two columns of the call channel count as two fields, whereas two columns of a memory
        // channel count as one channel.
        QTest::newRow("the call channel too")
            << QByteArray("vfos:\n  call:\n    tx_power: Low\n    vox: \"On\"\n") << 2 << 0;
        QTest::newRow("two settings")
            << QByteArray("optional_features:\n  squelch: 7\n  step: 12.5K\n") << 2 << 0;
        QTest::newRow("a band limit") << QByteArray("band_limits:\n  vhf_lower: 136\n") << 1 << 0;
        // The type and the two codes that come with it: three fields from one line of text.
        QTest::newRow("a type and the codes it brings")
            << QByteArray("optional_features:\n  ptt_id_type: DTMF\n") << 3 << 0;
        // The standard itself and the 16 tones of its table, from 0xE40 to 0xE5F, make 17.
        QTest::newRow("a standard and its tones")
            << QByteArray("five_tone:\n  standard: CCITT\n") << 17 << 0;
        // Both bytes lie in the 16-byte row at 0xC40, so they count once. In the next case 0xC46
        // and 0xE0C are in different rows and count twice.
        QTest::newRow("an unmapped row")
            << QByteArray("unmapped:\n  \"0xC46\": \"00 00\"\n") << 1 << 0;
        QTest::newRow("two unmapped rows")
            << QByteArray("unmapped:\n  \"0xC46\": \"00 00\"\n  \"0xE0C\": \"00\"\n") << 2 << 0;
        // 0xC63, which holds the squelch, and 0xC6F share the row at 0xC60. The field and the
        // row's unmapped bits are still counted apart.
        QTest::newRow("a field and unmapped bits of its row")
            << QByteArray("optional_features:\n  squelch: 7\nunmapped:\n  \"0xC6F\": \"00\"\n") << 2
            << 0;
        QTest::newRow("a channel and a setting")
            << QByteArray("channels:\n  1:\n    vox: \"On\"\nstun:\n  rx_stun: \"On\"\n") << 1 << 1;
    }
    void changesCounted()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, fields);
        QFETCH(int, channels);
        MemoryImage target = baseImage();
        const TextImport result = importText(header() + text, target, target.bandLimits(), En);
        QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("t"), En).join(u'\n')));
        QCOMPARE(result.changedFields, fields);
        QCOMPARE(result.changedChannels, channels);
    }

    // A free channel given fields is made as the grid makes one.
    void programmingAFreeChannel()
    {
        const MemoryImage base = baseImage();
        MemoryImage expected = base;
        // Builds the expected record with the same functions baseImage() uses, so the test needs
        // no byte list. The text below gives 439.9125 without the last zero, which must make no
        // difference.
        ChannelTexts t = newChannelTexts(QStringLiteral("439.91250"), En);
        t[ColDecode] = QStringLiteral("D023N");
        EncodeChannel(expected, RecordKind::Memory, 5, t, En);
        MemoryImage target = base;
        const TextImport result =
            importText(header() + "channels:\n  5:\n    rx: 439.9125\n    decode: D023N\n", target,
                       base.bandLimits(), En);
        QVERIFY(result.ok());
        QCOMPARE(describe(changes(base, target)), describe(changes(base, expected)));
        QCOMPARE(result.changedChannels, 1);
        // The bytes a new channel changes outside its record must not be counted a second time as
        // fields.
        QCOMPARE(result.changedFields, 0);
    }

    // Frequencies are held to the text's own band limits, or the target's.
    void frequenciesAgainstTheLimits()
    {
        const MemoryImage base = baseImage();
        // 177 MHz is above the default upper limit of 176 and below the 178 set further down, so
        // the same text is first refused and then accepted, and just the limits passed in differ.
        const QByteArray channel = "channels:\n  1:\n    rx: 177.00000\n";
        MemoryImage target = base;
        QVERIFY(!importText(header() + channel, target, base.bandLimits(), En).ok());
        QCOMPARE(target.bytes(), base.bytes());
        BandLimits wide;
        wide.upper[0] = 178; // the window's limits when the text has none
        QVERIFY(importText(header() + channel, target, wide, En).ok());
        // The import before this one wrote to `target`, so it is set back; otherwise the later
        // comparison with `base` could not hold.
        target = base;
        const QByteArray limits = "band_limits:\n  vhf_lower: 140\n  vhf_upper: 150\n";
        TextImport result = importText(header() + limits + "channels:\n  1:\n    rx: 145.00000\n",
                                       target, wide, En);
        QVERIFY(result.ok());
        target = base;
        // 155 MHz would fit `wide`, which reaches 178, so the refusal shows that the text's own
        // limits come first. The message still gives 400-480 for the upper band, because the text
        // says nothing about it.
        result = importText(header() + limits + "channels:\n  1:\n    rx: 155.00000\n", target,
                            wide, En);
        QCOMPARE(result.report(QStringLiteral("t"), En),
                 QStringList{QStringLiteral("t:8:9: channels.1.rx: 155.00000 MHz is outside the "
                                            "bands 140-150 / 400-480 MHz")});
        QCOMPARE(target.bytes(), base.bytes());
    }

    // Every kind of error: its message, line and column, and nothing written.
    void errors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("report");
        auto add = [](const char *name, const QByteArray &text, const QStringList &report) {
            QTest::newRow(name) << text << report;
        };
        const QByteArray h = header();
        add("not one of the list", h + "channels:\n  12:\n    rx: 145.00000\n    tx_power: Hgh\n",
            {"radio.yaml:6:15: channels.12.tx_power: 'Hgh' is not one of Low, High"});
        add("unknown section", h + "chanels:\n  1: free\n",
            {"radio.yaml:3:1: 'chanels' is not a key here (expected format, version, model, "
             "band_limits, channels, vfos, optional_features, key_assignment, option_signal, "
             "broadcast_radio, dtmf, five_tone, msk, stun, embedded_message, calibration, "
             "unmapped)"});
        add("unknown field", h + "dtmf:\n  id: \"123\"\n",
            {"radio.yaml:4:3: dtmf: 'id' is not a key here (expected digit_time, "
             "inter_digit_time, first_digit_time, first_digit_delay, qt_delay, d_key, "
             "autodial_group, signalling, intermediate_code, group_code, auto_reset_timer, "
             "alert_transpond, id_code, tx_stun, cancel_tx_stun, rxtx_stun, cancel_rxtx_stun, "
             "autodial)"});
        add("wrong kind", h + "stun:\n  tx_stun: [On]\n",
            {"radio.yaml:4:12: stun.tx_stun: expected a value or {raw: \"...\"}, found a list"});
        add("section not a map", h + "msk: 12\n",
            {"radio.yaml:3:6: msk: expected a map of keys, found a value"});
        add("out of range", h + "optional_features:\n  priority: 129\n",
            {"radio.yaml:4:13: optional_features.priority: 129 is outside 1-128"});
        // Steps count from 50, so 70 and 80 are the allowed values on either side of 73.
        add("not on the steps", h + "dtmf:\n  digit_time: 73\n",
            {"radio.yaml:4:15: dtmf.digit_time: 73 is not in steps of 10 (from 50)"});
        add("channel outside 1-128", h + "channels:\n  129: free\n",
            {"radio.yaml:4:3: channels: '129' is not a channel number 1-128"});
        // Keys are compared by their number: 07 is channel 7 again, although the two keys are
        // written differently.
        add("channel given twice", h + "channels:\n  7: free\n  07: free\n",
            {"radio.yaml:5:3: channels: channel 7 is given twice (first on line 4)"});
        add("key given twice", h + "stun:\n  tx_stun: \"On\"\n  tx_stun: \"Off\"\n",
            {"radio.yaml:5:3: stun: 'tx_stun' is given twice (first on line 4)"});
        add("DTMF code the dialog refuses", h + "dtmf:\n  id_code: \"12\"\n",
            {"radio.yaml:4:12: dtmf.id_code: '12' has 2 characters, not 3-8 (or none)"});
        // E is how a stored code represents *, but in a text it is not a key, so it must not get
        // through as one.
        add("DTMF key that is no key", h + "dtmf:\n  tx_stun: \"12E\"\n",
            {"radio.yaml:4:12: dtmf.tx_stun: '12E' holds 'E', which is not allowed here (0-9, "
             "A-D, *, #)"});
        add("frequency outside the bands", h + "vfos:\n  vfo_a:\n    rx: 300\n",
            {"radio.yaml:5:9: vfos.vfo_a.rx: 300.00000 MHz is outside the bands 134-176 / "
             "400-480 MHz"});
        // The nearest values to 145.0037 are 145.00500 on the 5 kHz raster, 1.3 kHz away, and
        // 145.00625 on the 6.25 kHz one, 2.55 kHz away. The message offers the closer.
        add("frequency off the raster", h + "vfos:\n  vfo_a:\n    rx: 145.0037\n",
            {"radio.yaml:5:9: vfos.vfo_a.rx: 145.00370 MHz is not on the 5 kHz or 6.25 kHz "
             "raster (nearest 145.00500)"});
        add("not a number", h + "vfos:\n  vfo_a:\n    rx: 145,125\n",
            {"radio.yaml:5:9: vfos.vfo_a.rx: '145,125' is not a decimal number such as "
             "145.12500"});
        add("free channel without rx", h + "channels:\n  9:\n    tx_power: Low\n",
            {"radio.yaml:5:5: channels.9: channel 9 is free; rx is needed to program it"});
        add("PTT ID with an optional signal",
            h + "channels:\n  1:\n    ptt_id: BOT\n    opt_signal: MSK\n",
            {"radio.yaml:5:13: channels.1.ptt_id: 'BOT' cannot be set: a record with an "
             "optional signal sends no PTT ID (only Off)"});
        add("raw of the wrong length", h + "channels:\n  1:\n    rx: {raw: \"14 5A\"}\n",
            {"radio.yaml:5:15: channels.1.rx: raw '14 5A' is not 4 hex bytes such as \"14 51 "
             "25 00\""});
        // 41 is 40 + 01; the field owns bit 40 alone, so the 01 is refused instead of being
        // dropped silently.
        add("raw bits outside the field", h + "stun:\n  tx_stun: {raw: \"41\"}\n",
            {"radio.yaml:4:18: stun.tx_stun: raw byte 41 sets bits outside the field's bits 40"});
        add("unmapped bits a field owns", h + "unmapped:\n  0xC63: \"09\"\n",
            {"radio.yaml:4:10: unmapped.0xC63: bits 0D of 0xC63 belong to "
             "optional_features.squelch; leave them out here"});
        // The image has 4096 bytes, so 0x1000 is the first address past its end.
        add("not an address", h + "unmapped:\n  0x1000: \"00\"\n",
            {"radio.yaml:4:3: unmapped: '0x1000' is not an image address 0x000-0xFFF"});
        add("unmapped bytes not hex", h + "unmapped:\n  0x0C5: \"GG\"\n",
            {"radio.yaml:4:10: unmapped.0x0C5: 'GG' is not hex bytes such as \"FF 00\""});
        add("unmapped mask not hex", h + "unmapped:\n  0x0C5: {value: \"01\", mask: \"0\"}\n",
            {"radio.yaml:4:30: unmapped.0x0C5: '0' is not hex bytes such as \"FF 00\""});
        add("unmapped list", h + "unmapped:\n  0x0C5: [1]\n",
            {"radio.yaml:4:10: unmapped.0x0C5: 'a list' is not hex bytes such as \"FF 00\""});
        add("unmapped value and mask lengths",
            h + "unmapped:\n  0x0C5: {value: \"01 02\", mask: \"FF\"}\n",
            {"radio.yaml:4:10: unmapped.0x0C5: value and mask have 2 and 1 bytes"});
        // Value 03 has bit 02 set, which the mask 01 does not cover.
        add("unmapped value outside its mask",
            h + "unmapped:\n  0x0C5: {value: \"03\", mask: \"01\"}\n",
            {"radio.yaml:4:10: unmapped.0x0C5: value byte 03 sets bits outside its mask 01"});
        add("unmapped past the end", h + "unmapped:\n  0xFFF: \"00 00\"\n",
            {"radio.yaml:4:10: unmapped.0xFFF: 2 bytes from 0xFFF go past the end of the image"});
        // The two keys differ in the case of the C but are the same address, so the second is a
        // duplicate.
        add("unmapped address twice", h + "unmapped:\n  0x0C5: \"00\"\n  0x0c5: \"00\"\n",
            {"radio.yaml:5:3: unmapped: '0x0c5' is given twice (first on line 4)"});
        add("below the lowest CTCSS tone", h + "channels:\n  1:\n    decode: 66.9\n",
            {"radio.yaml:5:13: channels.1.decode: '66.9' is not a tone: None, a CTCSS tone "
             "67.0-254.1 or a DCS code D000N-D777I"});
        add("above the highest CTCSS tone", h + "channels:\n  1:\n    encode: 254.2\n",
            {"radio.yaml:5:13: channels.1.encode: '254.2' is not a tone: None, a CTCSS tone "
             "67.0-254.1 or a DCS code D000N-D777I"});
        add("a tag of no core schema", h + "stun:\n  tx_stun: !radio On\n",
            {"radio.yaml:4:12: stun.tx_stun: tag !radio is not one of !!null, !!bool, !!int, "
             "!!float, !!str"});
        add("a tagged text its tag does not take",
            h + "optional_features:\n  squelch: !!int four\n",
            {"radio.yaml:4:12: optional_features.squelch: 'four' is not a value of !!int"});
        add("a tag on a map", h + "stun: !!omap\n  tx_stun: \"On\"\n",
            {"radio.yaml:3:7: stun: tag !!omap is not one of !!null, !!bool, !!int, !!float, "
             "!!str"});
        add("a boolean for a list without Off or On", h + "channels:\n  1:\n    tx_power: false\n",
            {"radio.yaml:5:15: channels.1.tx_power: 'false' is not one of Low, High"});
        add("a boolean for a number", h + "optional_features:\n  priority: true\n",
            {"radio.yaml:4:13: optional_features.priority: 'true' is not a whole number"});
        add("a float for a whole number", h + "optional_features:\n  priority: 4.5\n",
            {"radio.yaml:4:13: optional_features.priority: '4.5' is not a whole number"});
        add("finer than the unit", h + "vfos:\n  vfo_a:\n    rx: 145.123456\n",
            {"radio.yaml:5:9: vfos.vfo_a.rx: '145.123456' has more than 5 decimals"});
        // Both numbers are fine by themselves, so the error concerns the pair: the message names
        // the section and points at the value of the lower limit.
        add("band limits in the wrong order",
            h + "band_limits:\n  vhf_lower: 170\n  vhf_upper: 150\n",
            {"radio.yaml:4:14: band_limits: vhf_lower 170 is not below vhf_upper 150"});
        // Without the format key there is no place in the text to point at, so the message has the
        // file name alone.
        add("not a radio text", "name: radio\n",
            {"radio.yaml: this is not a radio text: its first keys must be 'format: "
             "zr740-radio-text' and 'version: 1'"});
        add("another version", "format: zr740-radio-text\nversion: 2\n",
            {"radio.yaml:2:10: version '2' cannot be read (this program reads version 1)"});
        add("not YAML", h + "channels: [1, 2\n",
            {"radio.yaml:4:1: not YAML: end of sequence flow not found"});
        // The library names the character it stopped at, here its own
        // end-of-text mark: shown as \xNN, never as it is.
        add("not YAML, ending inside an escape", h + "model:\n  text: \"x\\",
            {"radio.yaml:4:13: not YAML: unknown escape character: \\x04"});
        // 36 bytes of header, 18 for the section line and 12 up to "caf" come first, so the bad
        // byte is number 67, at column 13.
        add("not UTF-8", h + "embedded_message:\n  text: \"caf\xE9\"\n",
            {"radio.yaml:4:13: not UTF-8 text (byte 67)"});
        // One error does not stop the reading: the three come from two sections and are listed in
        // the order of the text.
        add("several at once",
            h + "stun:\n  tx_stun: Maybe\nchannels:\n  200: free\n  1:\n    name: \"a,b\"\n",
            {"radio.yaml:4:12: stun.tx_stun: 'Maybe' is not one of Off, On",
             "radio.yaml:6:3: channels: '200' is not a channel number 1-128",
             "radio.yaml:8:11: channels.1.name: 'a,b' holds ',', which is not allowed here "
             "(A-Z, 0-9, space, ) * + - and ; [ ] ^ _ ` {)"});
    }
    void errors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, report);
        const MemoryImage base = baseImage();
        MemoryImage target = base;
        // The row's text is passed as it is, without header(), because some rows test the header
        // lines themselves.
        const TextImport result = importText(text, target, base.bandLimits(), En);
        QCOMPARE(result.report(QStringLiteral("radio.yaml"), En), report);
        // Holds for the rows with valid parts too: an import with an error anywhere writes
        // nothing.
        QCOMPARE(target.bytes(), base.bytes());
    }

    // Errors are reported up to a limit and the rest counted.
    void errorLimit()
    {
        QByteArray text = header() + "channels:\n";
        // "taken" is neither "free" nor a map of fields, so the 60 channels give 60 errors; the
        // limit keeps 50 of them and counts the other 10.
        for (int n = 1; n <= 60; ++n)
            text += "  " + QByteArray::number(n) + ": taken\n";
        MemoryImage target;
        const TextImport result = importText(text, target, target.bandLimits(), En);
        QCOMPARE(result.errors.size(), MaxReportedErrors);
        QCOMPARE(result.moreErrors, 10);
        QCOMPARE(result.report(QStringLiteral("r"), En).last(),
                 QStringLiteral("... and 10 more errors"));
        // Alters a copy of the result so that one error is left over, to check the singular
        // wording without building another text.
        TextImport oneMore = result;
        oneMore.errors.removeLast();
        oneMore.moreErrors = 1;
        QCOMPARE(oneMore.report(QStringLiteral("r"), En).last(),
                 QStringLiteral("... and 1 more error"));
    }

    // A file that cannot be a radio text is refused before it is read.
    void unreadableFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder exists as a path, so it needs a message of its own, different from that for a
        // missing file.
        TextFile file = readTextFile(dir.path(), En);
        QCOMPARE(file.error,
                 QStringLiteral("cannot read %1: a folder, not a file").arg(dir.path()));
        const QString big = dir.filePath(QStringLiteral("big.yaml"));
        QFile out(big);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // One byte over the limit, 1048577. resize() sets the length without the test having to
        // write the content.
        QVERIFY(out.resize(MaxTextSize + 1));
        out.close();
        file = readTextFile(big, En);
        QCOMPARE(file.error, QStringLiteral("%1 is too large for a radio text (1048577 bytes; at "
                                            "most 1048576)")
                                 .arg(big));
        // The file was refused for its size, so none of its content may be handed on.
        QVERIFY(file.bytes.isEmpty());
        // Just the start of the message is compared, because the rest may depend on the system.
        file = readTextFile(dir.filePath(QStringLiteral("none.yaml")), En);
        QVERIFY(file.error.startsWith(QStringLiteral("cannot read ")));
    }

    // Messages follow the language of the window.
    void chineseMessages()
    {
        MemoryImage target;
        // The language is given both to the import and to report() below. The key path and the
        // words of the list stay in English, as they are written in the text; the sentence around
        // them is translated.
        const TextImport result = importText(header() + "stun:\n  tx_stun: Maybe\n", target,
                                             target.bandLimits(), Language::Chinese);
        QCOMPARE(
            result.report(QStringLiteral("r.yaml"), Language::Chinese),
            QStringList{QStringLiteral("r.yaml:4:12: stun.tx_stun: 'Maybe' 不是 Off, On 之一")});
    }
};

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestTextEdits)
#include "tst_textedits.moc"
