// The table of the text form's fields: for each section of the document, its
// fields in the terms of the blocks' own tables (where each value lives, its
// list or range) and their keys. Channel and VFO records: recordfields.cpp.

#include "textform/fieldtable.h"

#include "link/calibration.h"
#include "link/embeddedmessage.h"
#include "settings/broadcastradio.h"
#include "settings/modelinfo.h"
#include "settings/optionalfeatures.h"
#include "settings/optsignal.h"
#include "signalling/dtmfblock.h"
#include "signalling/fivetoneblock.h"
#include "signalling/mskcodes.h"
#include "texts/textpairs.h"

namespace zr::textform {

namespace {

// The highest channel number the priority field accepts.
constexpr int MemoryChannels = 128;
// Entries and off words are taken in English whatever the language of the messages, so the words
// in a document do not depend on the user's language.
const Language En = Language::English;

// Leaves the decimals at 0 and the off word unset; callers that need an off word add it to the
// returned rule.
NumberRule whole(int min, int max, int step = 1, const QString &unit = QString())
{
    NumberRule rule;
    rule.min = min;
    rule.max = max;
    rule.step = step;
    rule.unit = unit;
    return rule;
}

// ---- Ways to the blocks' values ---------------------------------------------------

FieldAccess optionAccess(OptionField f)
{
    // The lambdas capture nothing: which option they serve travels as a plain number in arg and is
    // cast back to the enum on each call. One pair of functions thus serves all option fields.
    FieldAccess a;
    a.readNumber = [](const MemoryImage &image, int f) {
        return readOptionFieldValue(image, OptionField(f));
    };
    // The value goes through storedOptionFieldValue before it is written, so what the document
    // holds need not be the raw bits. Reading uses readOptionFieldValue for the same reason.
    a.writeNumber = [](MemoryImage &image, int f, int v) {
        writeOptionField(image, OptionField(f), storedOptionFieldValue(OptionField(f), v));
    };
    a.arg = int(f);
    return a;
}

FieldAccess optionTextAccess(OptionText text)
{
    FieldAccess a;
    a.readText = [](const MemoryImage &image, int t) {
        return readOptionText(image, OptionText(t));
    };
    a.writeText = [](MemoryImage &image, int t, const QString &v) {
        writeOptionText(image, OptionText(t), v);
    };
    // The place of an option text is asked of the image at hand, not fixed in the table, which is
    // why the fields using this access are added with an empty list of bits.
    a.bits = [](const MemoryImage &image, int t) { return optionTextBits(image, OptionText(t)); };
    a.arg = int(text);
    return a;
}

// A byte setting of a block's table (DTMF, 5-tone): its decoded value, or
// for a time setting its milliseconds.
template <class Id> FieldAccess settingAccess(Id s, bool inMs)
{
    FieldAccess a;
    // A time is kept as a count of units. With a unit of 10 ms, a stored 25 reads as 250, and
    // writing 250 stores 25. The division loses nothing as long as the field's rule steps by the
    // same unit from a multiple of it, as the rules for DTMF and 5-tone times do.
    if (inMs) {
        a.readNumber = [](const MemoryImage &image, int s) {
            return readSetting(image, Id(s)) * unitMs(Id(s));
        };
        a.writeNumber = [](MemoryImage &image, int s, int ms) {
            writeSetting(image, Id(s), ms / unitMs(Id(s)));
        };
    } else {
        a.readNumber = [](const MemoryImage &image, int s) { return readSetting(image, Id(s)); };
        a.writeNumber = [](MemoryImage &image, int s, int v) { writeSetting(image, Id(s), v); };
    }
    a.arg = int(s);
    return a;
}

// Takes plain function pointers, so a lambda passed here must not capture; whatever tells one
// field from the next has to fit into arg.
FieldAccess textAccess(QString (*read)(const MemoryImage &, int),
                       void (*write)(MemoryImage &, int, const QString &), int arg)
{
    FieldAccess a;
    a.readText = read;
    a.writeText = write;
    a.arg = arg;
    return a;
}

// The number counterpart of textAccess. Callers with many like fields pass 0 as arg, then set it
// for each field on a copy or before each add.
FieldAccess numberAccess(int (*read)(const MemoryImage &, int),
                         void (*write)(MemoryImage &, int, int), int arg)
{
    FieldAccess a;
    a.readNumber = read;
    a.writeNumber = write;
    a.arg = arg;
    return a;
}

// ---- Model and band limits ------------------------------------------------------------

void addModel(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("model")};
    // Minimum and maximum are equal and the empty text is refused, so the write covers the whole
    // region and leaves no old bytes behind. Plain ASCII also ensures that toLatin1 gives one byte
    // per character.
    b.add(QStringLiteral("text"),
          TextRule{Region::ModelTextSize, Region::ModelTextSize, false, false, CharSet::Ascii},
          byteRange(Region::ModelText, Region::ModelTextSize),
          textAccess(
              [](const MemoryImage &image, int) {
                  return QString::fromLatin1(image.read(Region::ModelText, Region::ModelTextSize));
              },
              [](MemoryImage &image, int, const QString &text) {
                  image.write(Region::ModelText, text.toLatin1());
              },
              0));
}

void addBandLimits(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("band_limits")};
    const char *const keys[4] = {"vhf_lower", "vhf_upper", "uhf_lower", "uhf_upper"};
    const BandLimits &hardware = ModelInfo::HardwareRange;
    // The index holds both band and side: 3 gives band 1 and the upper limit, stored 6 bytes after
    // the start. The order of the keys must therefore match the order of the stored limits.
    for (int i = 0; i < 4; ++i) {
        const int band = i / 2;
        const bool upper = i % 2 == 1;
        // The model dialog holds a lower limit at or above the band's edge and
        // an upper one at or below it; lower stays below upper.
        const int min = upper ? hardware.lower[band] + 1 : hardware.lower[band];
        // For a hardware band of 136 to 174, the lower limit may be 136 to 173 and the upper 137
        // to 174. This leaves room for at least 1 MHz, but does not compare the two limits with
        // each other.
        const int max = upper ? hardware.upper[band] : hardware.upper[band] - 1;
        TextField &f =
            b.add(QString::fromLatin1(keys[i]), whole(min, max, 1, QStringLiteral("MHz")),
                  byteRange(Region::BandLimitBytes + 2 * i, 2),
                  numberAccess(
                      [](const MemoryImage &image, int i) { return image.storedBandLimit(i); },
                      [](MemoryImage &image, int i, int mhz) { image.storeBandLimit(i, mhz); }, i));
        // A number rule sees one value at a time, so it cannot express that lower must stay below
        // upper; this mark sets the field apart from an ordinary number.
        f.rule = FieldRule::BandLimit;
    }
}

// ---- Settings blocks --------------------------------------------------------------------

void addOptionFields(FieldTableBuilder &b, OptionFieldOwner owner)
{
    // Walks the whole enum and keeps the fields of one owner, so the order within a section is
    // that of the enum, and an option moves to another section when its owner changes.
    for (int i = 0; i < int(OptionField::Count); ++i) {
        const OptionField f = OptionField(i);
        if (optionFieldOwner(f) != owner)
            continue;
        const QString key = QString::fromLatin1(optionFieldKey(f));
        const QList<BitSpan> bits{optionFieldPosition(f)};
        // Priority is a channel number, not a list index: 1 to 128 as they are, and 0 written as
        // "None". The early continue keeps it from being added a second time as a list.
        if (f == OptionField::Priority) {
            NumberRule rule = whole(1, MemoryChannels);
            rule.offWord = Tr::None.text(En);
            b.add(key, rule, bits, optionAccess(f));
            continue;
        }
        // The position in the list is the value handed to the access, so the entries must stand in
        // the order of the values they name.
        TextField &field = b.add(key, ChoiceRule{optionFieldEntries(f, En)}, bits, optionAccess(f));
        if (f == OptionField::PttIdType)
            field.rule = FieldRule::PttIdType;
    }
}

void addOptionalFeatures(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("optional_features")};
    addOptionFields(b, OptionFieldOwner::OptionFeatures);
    b.add(QString::fromLatin1(optionTextKey(OptionText::Pin)),
          TextRule{0, 6, true, false, CharSet::Digits}, {}, optionTextAccess(OptionText::Pin));
    b.add(QString::fromLatin1(optionTextKey(OptionText::Message)),
          TextRule{0, PowerOnMessageLength, true, true, CharSet::PowerOnMessage}, {},
          optionTextAccess(OptionText::Message));
    // The PTT-ID codes in the form of the stored type.
    for (const OptionText text : {OptionText::Bot, OptionText::Eot}) {
        TextField &f =
            b.add(QString::fromLatin1(optionTextKey(text)), TextRule{}, {}, optionTextAccess(text));
        f.rule = FieldRule::PttIdCode;
        f.note = QStringLiteral("MSK: up to 6 characters; DTMF: 3-8, 5-Tone: 5 of 0-9, A-F");
    }
}

void addKeyAssignment(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("key_assignment")};
    addOptionFields(b, OptionFieldOwner::KeyAssignment);
}

void addOptionSignal(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("option_signal")};
    auto read = [](const MemoryImage &image, int i) { return OptSignal::read(image, i); };
    // Entry 0 is the normal signal and entry 1 the carrier; the same numbers select the range, the
    // address and the access, so they must agree in all three.
    auto write = [](MemoryImage &image, int i, int v) { OptSignal::write(image, i, v); };
    const OptSignal::Range normal = OptSignal::range(0);
    const OptSignal::Range carrier = OptSignal::range(1);
    b.add(QStringLiteral("normal"),
          whole(normal.minimum, normal.maximum, normal.step, QStringLiteral("ms")),
          {{OptSignal::address(0), 0xFF}}, numberAccess(read, write, 0));
    // The carrier's lowest value is left out of the range and the count 0 is reached through the
    // word "Off". Steps are counted from this raised minimum.
    NumberRule off = whole(carrier.minimum + 1, carrier.maximum, carrier.step);
    off.offWord = Tr::Off.text(En);
    b.add(QStringLiteral("carrier"), off, {{OptSignal::address(1), 0xFF}},
          numberAccess(read, write, 1));
}

void addBroadcastRadio(FieldTableBuilder &b)
{
    using namespace BroadcastRadio;
    b.prefix = {QStringLiteral("broadcast_radio")};
    b.add(QStringLiteral("channel"), whole(0, LastChannel), {CurrentChannel.span()},
          numberAccess([](const MemoryImage &image, int) { return readSettings(image).channel; },
                       [](MemoryImage &image, int, int v) { CurrentChannel.write(image, v); }, 0));
    // The list order is the stored value: 0 is VFO, 1 is Channel.
    b.add(QStringLiteral("work_mode"),
          ChoiceRule{{QStringLiteral("VFO"), QStringLiteral("Channel")}}, {WorkMode.span()},
          numberAccess([](const MemoryImage &image, int) { return WorkMode.read(image); },
                       [](MemoryImage &image, int, int v) { WorkMode.write(image, v); }, 0));
    b.add(QStringLiteral("band"), ChoiceRule{bandTexts()}, {Band.span()},
          numberAccess([](const MemoryImage &image, int) { return Band.read(image); },
                       [](MemoryImage &image, int, int v) { Band.write(image, v); }, 0));
    b.add(QStringLiteral("step"), ChoiceRule{stepTexts()}, {Step.span()},
          numberAccess([](const MemoryImage &image, int) { return Step.read(image); },
                       [](MemoryImage &image, int, int v) { Step.write(image, v); }, 0));
    // Only the decimals are set, so minimum and maximum stay 0 and say nothing about the valid
    // range. The range hangs on the band, and the BroadcastFrequency mark below tells these fields
    // from plain numbers.
    NumberRule mhz;
    mhz.decimals = 2;
    for (int k = 0; k < FrequencyCount; ++k) {
        // The prefix is set anew on each turn because "presets" is appended to it; otherwise the
        // word would pile up with each frequency.
        b.prefix = {QStringLiteral("broadcast_radio")};
        if (k > 0)
            b.prefix << QStringLiteral("presets");
        // Index 0 is the VFO and the presets follow, so k = 1 becomes presets key "0", stored 4
        // bytes after the VFO. Although the kind is a number, the value passes as text, and
        // reading it needs the band stored in the same image.
        TextField &f =
            b.add(k == 0 ? QStringLiteral("vfo") : QString::number(k - 1), mhz,
                  byteRange(FrequencyBase + 4 * k, 4),
                  textAccess([](const MemoryImage &image,
                                int k) { return ReadRadioFrequency(image, k, Band.read(image)); },
                             [](MemoryImage &image, int k, const QString &text) {
                                 WriteRadioFrequency(image, k, text);
                             },
                             k));
        f.rule = FieldRule::BroadcastFrequency;
        // The note is given for the VFO and the first preset only, so it is not repeated down the
        // whole list.
        f.note = k <= 1 ? QStringLiteral("MHz, on the 50 kHz grid of the band") : QString();
    }
}

// ---- Signalling ---------------------------------------------------------------------------

FieldAccess keysAccess(bool autodial, int index)
{
    // The index means an autodial memory or a code, depending on the flag. Two pairs of lambdas
    // are needed since the flag cannot be captured and is not part of arg.
    FieldAccess a;
    if (autodial) {
        a.readText = [](const MemoryImage &image, int k) {
            return dtmf::readKeys(image, dtmf::autodialField(k));
        };
        a.writeText = [](MemoryImage &image, int k, const QString &keys) {
            dtmf::writeKeys(image, dtmf::autodialField(k), keys);
        };
    } else {
        a.readText = [](const MemoryImage &image, int c) {
            return dtmf::readKeys(image, dtmf::codeField(dtmf::Code(c)));
        };
        a.writeText = [](MemoryImage &image, int c, const QString &keys) {
            dtmf::writeKeys(image, dtmf::codeField(dtmf::Code(c)), keys);
        };
    }
    a.arg = index;
    return a;
}

// A code takes five bytes plus a separate length byte; both belong to the field, because writing a
// code of another length changes that byte too.
QList<BitSpan> codeBits(int codeAddress, int lengthAddress)
{
    QList<BitSpan> bits = byteRange(codeAddress, 5);
    bits.append({lengthAddress, 0xFF});
    return bits;
}

void addDtmf(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("dtmf")};
    for (int i = 0; i < dtmf::SettingCount; ++i) {
        const dtmf::Setting s = dtmf::Setting(i);
        const ByteSetting &byte = setting(s);
        const QString key = QString::fromLatin1(settingKey(s));
        const int unit = unitMs(s);
        // A setting with a unit is a time and becomes a number in milliseconds. With a unit of 10
        // and stored bounds of 5 and 100, the field takes 50 to 1000 in steps of 10. One without a
        // unit is a list, its index stored as it is.
        if (unit > 0)
            b.add(key, whole(byte.low() * unit, byte.high() * unit, unit, QStringLiteral("ms")),
                  {{byte.address, 0xFF}}, settingAccess(s, true));
        else
            b.add(key, ChoiceRule{dtmf::settingEntries(s, En)}, {{byte.address, 0xFF}},
                  settingAccess(s, false));
    }
    // These codes need at least three keys or none at all, while the autodial memories below take
    // any length from zero up to their maximum.
    for (int c = 0; c < dtmf::CodeCount; ++c) {
        const dtmf::KeyCodeField &field = dtmf::codeField(dtmf::Code(c));
        b.add(QString::fromLatin1(dtmf::codeKey(dtmf::Code(c))),
              TextRule{3, field.maxKeys, true, true, CharSet::DtmfKeys},
              codeBits(field.codeAddress, field.lengthAddress), keysAccess(false, c));
    }
    // Extends the "dtmf" prefix set above, so this must come after the settings and codes. The
    // keys count from 1, the index handed to the access from 0.
    b.prefix << QStringLiteral("autodial");
    for (int k = 0; k < dtmf::AutodialCount; ++k) {
        const dtmf::KeyCodeField field = dtmf::autodialField(k);
        b.add(QString::number(k + 1), TextRule{0, field.maxKeys, true, true, CharSet::DtmfKeys},
              codeBits(field.codeAddress, field.lengthAddress), keysAccess(true, k));
    }
}

// One of a standard's period, group digit and repeat digit, as `arg`
// standard * 3 + part.
int &timingPart(fivetone::Timing &t, int part)
{
    // Returns a reference into the timing passed in, so assigning to the result changes that
    // timing; it must not outlive it.
    return part == 0 ? t.periodMs : part == 1 ? t.groupDigit : t.repeatDigit;
}

void addFiveToneTimings(FieldTableBuilder &b, const QStringList &digits)
{
    using namespace fivetone;
    // Each part is written through the standard's timing, the other two as
    // they are.
    FieldAccess a = numberAccess(
        [](const MemoryImage &image, int arg) {
            // The argument packs two numbers: 7 means standard 2 (7 / 3) and part 1 (7 % 3), its
            // group digit.
            Timing t = readTiming(image, arg / 3);
            return timingPart(t, arg % 3);
        },
        [](MemoryImage &image, int arg, int v) {
            // Reads the timing first and writes it back whole, so that setting one part keeps the
            // other two; the three fields can then be stored in any order.
            Timing t = readTiming(image, arg / 3);
            timingPart(t, arg % 3) = v;
            writeTiming(image, arg / 3, t);
        },
        0);
    for (int standard = 0; standard < StandardCount; ++standard) {
        const int at = timingAddress(standard);
        b.prefix = {QStringLiteral("five_tone"), QStringLiteral("standards"),
                    standardName(standard)};
        // The access is copied into the field by add, so moving arg on for the next part does not
        // alter the fields already added. The three adds must stay in the order that timingPart
        // expects: period, group, repeat.
        a.arg = 3 * standard;
        b.add(QStringLiteral("period"), whole(20, 255, 1, QStringLiteral("ms")), {{at, 0xFF}}, a);
        ++a.arg;
        // Group and repeat digit share the byte after the period: the group digit is its upper
        // four bits, the repeat digit its lower four.
        b.add(QStringLiteral("group"), ChoiceRule{digits}, {{at + 1, 0xF0}}, a);
        ++a.arg;
        b.add(QStringLiteral("repeat"), ChoiceRule{digits}, {{at + 1, 0x0F}}, a);
    }
}

void addFiveTone(FieldTableBuilder &b)
{
    using namespace fivetone;
    b.prefix = {QStringLiteral("five_tone")};
    for (int i = 0; i < SettingCount; ++i) {
        const Setting s = Setting(i);
        const ByteSetting &byte = setting(s);
        const QString key = QString::fromLatin1(settingKey(s));
        const QList<BitSpan> bits{{byte.address, 0xFF}};
        const int unit = unitMs(s);
        if (unit > 0) {
            // Takes the full byte as the range: with a unit of 10 ms, 0 to 2550 in steps of 10.
            // The DTMF times, by contrast, use the bounds of their own table.
            b.add(key, whole(0, 255 * unit, unit, QStringLiteral("ms")), bits,
                  settingAccess(s, true));
        } else if (s == Setting::AutoResetTimer) {
            // A plain count of seconds, where a stored 0 is written as "Off"; so the range starts
            // at 1 and the byte is used in full.
            NumberRule rule = whole(1, 255, 1, QStringLiteral("s"));
            rule.offWord = Tr::Off.text(En);
            b.add(key, rule, bits, settingAccess(s, false));
        } else {
            TextField &f =
                b.add(key, ChoiceRule{settingEntries(s, En)}, bits, settingAccess(s, false));
            if (s == Setting::Standard)
                f.rule = FieldRule::FiveToneStandard;
        }
    }
    // The digits in capital hexadecimal, 10 becoming "A". The same list gives the choices for
    // group and repeat and the keys of the tones, so an entry's position must equal its digit.
    QStringList digits;
    for (int d = 0; d < DigitCount; ++d)
        digits << QString::number(d, 16).toUpper();
    addFiveToneTimings(b, digits);

    b.prefix = {QStringLiteral("five_tone"), QStringLiteral("tones")};
    NumberRule hertz;
    hertz.decimals = 1;
    // The maximum counts tenths of a hertz: 32000 is 3200.0 Hz, and fits the two bytes of a tone.
    hertz.max = 32000;
    hertz.example = QStringLiteral("2400.0");
    for (int d = 0; d < DigitCount; ++d) {
        TextField &f = b.add(
            digits[d], hertz, byteRange(toneAddress(d), 2),
            numberAccess(
                [](const MemoryImage &image, int d) { return readTones(image)[size_t(d)]; },
                [](MemoryImage &image, int d, int tenths) { writeTone(image, d, tenths); }, d));
        // Only the first tone carries the note, as it holds for those after it too.
        f.note = d == 0 ? QStringLiteral("Hz, 0.0-3200.0") : QString();
    }

    // Puts the prefix back after the tones, so the codes land directly under "five_tone" and the
    // encode groups extend that.
    b.prefix = {QStringLiteral("five_tone")};
    const TextRule shortCode{0, ShortCodeDigits, true, true, CharSet::Hex};
    b.add(QStringLiteral("id_code"), shortCode, byteRange(idCodeAddress(), 3),
          textAccess([](const MemoryImage &image, int) { return readIdCode(image); },
                     [](MemoryImage &image, int, const QString &v) { writeIdCode(image, v); }, 0));
    for (int c = 0; c < StunCodeCount; ++c) {
        const StunCodeField &field = stunCodeField(StunCode(c));
        // The lengths run from a minimum to a maximum or the code is empty, and a length byte lies
        // apart from the digits; hence codeBits here, where the ID code and encode groups have
        // just three bytes.
        b.add(QString::fromLatin1(stunCodeKey(StunCode(c))),
              TextRule{StunCodeMinLength, StunCodeDigits, true, true, CharSet::Hex},
              codeBits(field.codeAddress, field.lengthAddress),
              textAccess(
                  [](const MemoryImage &image, int c) { return readStunCode(image, StunCode(c)); },
                  [](MemoryImage &image, int c, const QString &v) {
                      writeStunCode(image, StunCode(c), v);
                  },
                  c));
    }
    b.prefix << QStringLiteral("encode_groups");
    // Documents count the groups from 1, the image from 0: key "1" is group index 0.
    for (int g = 0; g < EncodeGroupCount; ++g) {
        b.add(QString::number(g + 1), shortCode, byteRange(encodeGroupAddress(g), 3),
              textAccess([](const MemoryImage &image, int g) { return readEncodeGroup(image, g); },
                         [](MemoryImage &image, int g, const QString &v) {
                             writeEncodeGroup(image, g, v);
                         },
                         g));
    }
}

void addMsk(FieldTableBuilder &b)
{
    const TextRule rule{0, msk::CodeLength, true, true, CharSet::Hex};
    // Code 0 is the radio's own ID and the rest form the call list, so the index serves directly
    // as key "1" onwards. Codes lie one after another, CodeLength bytes each.
    for (int n = 0; n < msk::CodeCount; ++n) {
        b.prefix = {QStringLiteral("msk")};
        if (n > 0)
            b.prefix << QStringLiteral("call_list");
        b.add(n == 0 ? QStringLiteral("id_code") : QString::number(n), rule,
              byteRange(Region::MskCodes + msk::CodeLength * n, msk::CodeLength),
              textAccess([](const MemoryImage &image, int n) { return msk::readCode(image, n); },
                         [](MemoryImage &image, int n, const QString &code) {
                             msk::writeCode(image, n, code);
                         },
                         n));
    }
}

void addStun(FieldTableBuilder &b)
{
    // The stun flags come from the same table as the other options, so an option given the owner
    // Stun there appears here without further change.
    b.prefix = {QStringLiteral("stun")};
    addOptionFields(b, OptionFieldOwner::Stun);
}

void addEmbeddedMessage(FieldTableBuilder &b)
{
    b.prefix = {QStringLiteral("embedded_message")};
    // The field claims the whole region, however short the message is.
    b.add(QStringLiteral("text"), TextRule{0, embmsg::MaxLength, true, false, CharSet::SingleByte},
          byteRange(Region::EmbeddedMessage, Region::EmbeddedMessageSize),
          textAccess([](const MemoryImage &image, int) { return embmsg::readMessage(image); },
                     [](MemoryImage &image, int, const QString &text) {
                         embmsg::writeMessage(image, text);
                     },
                     0));
}

void addCalibration(FieldTableBuilder &b)
{
    const QStringList inputs = inputGainTexts();
    const QStringList outputs = outputGainTexts();
    const auto &fields = calibrationFields();
    // One access serves all calibration fields; each gets a copy with its own index. The lambdas
    // look the field up again by that index, so calibrationFields() must keep the same order for
    // the life of the table.
    const FieldAccess access = numberAccess(
        [](const MemoryImage &image, int i) {
            return readCalibrationField(image, calibrationFields()[size_t(i)]);
        },
        [](MemoryImage &image, int i, int v) {
            writeCalibrationField(image, calibrationFields()[size_t(i)], v);
        },
        0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const CalibrationField &f = fields[i];
        // The dots in a key become nested maps: "a.b.c" is placed under calibration, a, b with the
        // key c. A key without dots sits directly under calibration.
        const QStringList keys = QString::fromLatin1(f.key).split(QLatin1Char('.'));
        b.prefix = QStringList{QStringLiteral("calibration")} + keys.mid(0, keys.size() - 1);
        FieldAccess a = access;
        a.arg = int(i);
        // Plain numbers run from 0 to the field's own limit. The two gain kinds are lists, where
        // the position of the gain text is the value passed on.
        if (f.kind == CalibrationKind::Number)
            b.add(keys.last(), whole(0, calibrationFieldLimit(f)), calibrationFieldBits(f), a);
        else
            b.add(keys.last(), ChoiceRule{f.kind == CalibrationKind::InputGain ? inputs : outputs},
                  calibrationFieldBits(f), a);
    }
}

// The fields and the keys above them, made once and kept to the end of the
// process.
struct FieldTable
{
    std::deque<QStringList> parents;
    std::vector<TextField> fields;
};

// The order of these calls decides the order of the fields and, through add, their ranks, so
// moving a section moves its fields everywhere the table is used.
const FieldTable *buildFieldTable()
{
    auto *table = new FieldTable;
    // The builder is given the table's own deque because the fields point to key lists inside it,
    // and those lists must last as long as the fields.
    FieldTableBuilder b(table->parents);
    addModel(b);
    addBandLimits(b);
    addRecordFields(b);
    addOptionalFeatures(b);
    addKeyAssignment(b);
    addOptionSignal(b);
    addBroadcastRadio(b);
    addDtmf(b);
    addFiveTone(b);
    addMsk(b);
    addStun(b);
    addEmbeddedMessage(b);
    addCalibration(b);
    table->fields = std::move(b.fields);
    return table;
}

} // namespace

// Adds a field under the current prefix, which must be set beforehand. The returned reference is
// for setting the rule or note at once: the next add may grow the vector and leave it dangling.
// The key lists sit in a deque because push_back there does not move existing elements, so earlier
// parents pointers stay valid.
TextField &FieldTableBuilder::add(const QString &key, FieldKind kind, const QList<BitSpan> &bits,
                                  const FieldAccess &access)
{
    // The fields of one map share its keys.
    if (m_parents.empty() || m_parents.back() != prefix)
        m_parents.push_back(prefix);
    TextField &f = fields.emplace_back();
    f.parents = &m_parents.back();
    f.key = key;
    f.kind = std::move(kind);
    // The style follows from the kind alone, so it cannot disagree with the rule.
    f.style = std::holds_alternative<NumberRule>(f.kind)   ? ValueStyle::Number
              : std::holds_alternative<ChoiceRule>(f.kind) ? ValueStyle::Word
                                                           : ValueStyle::Text;
    f.fixedBits = bits;
    f.access = access;
    // Ranks go up by two, giving 0, 2, 4 and so on, so the odd numbers between neighbours stay
    // free.
    f.rank = int(fields.size() - 1) * 2;
    return f;
}

// Marks whole bytes, all eight bits each; a count of 0 gives an empty list.
QList<BitSpan> byteRange(int at, int count)
{
    QList<BitSpan> bits;
    for (int i = 0; i < count; ++i)
        bits.append({at + i, 0xFF});
    return bits;
}

const std::vector<TextField> &textFields()
{
    // Built on the first call, and C++ guarantees that this happens once even when threads call
    // together. The table is not freed, so references to its fields stay valid during shutdown as
    // well.
    static const FieldTable *const table = buildFieldTable();
    return table->fields;
}

} // namespace zr::textform
