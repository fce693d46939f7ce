/*
 * Translates key paths and English values of the text form into the words the windows show.
 * fieldCaption splits a path into section and keys, answers `unmapped`, `channels` and `vfos`
 * itself, and leaves the rest to sectionArea and sectionField; the latter tries the table of fixed
 * captions before the rules for numbered and composed fields. fieldValueCaption goes the other way
 * round: it finds the value's place in the English list and takes the entry at that place in the
 * list of the wanted language. areaCaption works from an image address alone, by comparing it with
 * the region bounds. The tables hold references to texts, not the texts, so the language is chosen
 * anew at each call.
 */
#include "compare/fieldcaptions.h"

#include "channels/channelrecord.h"
#include "channels/columntitles.h"
#include "image/codecs.h"
#include "image/memoryimage.h"
#include "settings/optionalfeatures.h"
#include "signalling/dtmfblock.h"
#include "signalling/fivetoneblock.h"
#include "texts/textids.h"
#include "texts/textpairs.h"

#include <QHash>

#include <optional>

namespace zr::compare {

namespace {

// A caption as a window builds it: a text pair or a numbered text, and what
// the window puts after it.
struct Caption
{
    // Wins over `number` when set; null selects the numbered text.
    const TextPair *pair = nullptr;
    // Read only when `pair` is null. Rows with a pair and a suffix give 0 here just to reach the
    // third member.
    int number = 0;
    // Must not be null; the default "" adds nothing.
    const char *suffix = "";

    // The base is trimmed before the suffix goes on, so blanks around a window's text do not end
    // up between them: a base "Mode " with "-A" becomes "Mode-A". Blanks inside the suffix itself
    // would stay.
    QString text(Language lang) const
    {
        const QString base = pair ? pair->text(lang) : LoadText(number, lang);
        return base.trimmed() + QString::fromUtf8(suffix);
    }
};

// Ties a section name of the text form to its area caption. `channels`, `vfos` and `unmapped` have
// no row, as their area depends on the keys that follow and fieldCaption works it out.
struct Section
{
    // Compared as a whole and with case, so it must be spelled as the first key of the path.
    const char *key;
    Caption area;
};

// The areas in the order of the text form, with the window each is edited in.
const Section Sections[] = {
    {"model", {nullptr, TextId::ModelInformation}},
    {"band_limits", {nullptr, TextId::ModelInformation}},
    {"optional_features", {&Tr::OptFeaturesTitle}},
    {"key_assignment", {nullptr, TextId::KeyAssignment}},
    {"option_signal", {nullptr, TextId::OptionSignalTitle}},
    {"broadcast_radio", {&Tr::RadioWindow}},
    {"dtmf", {&Tr::Dtmf}},
    {"five_tone", {&Tr::FiveTone}},
    {"msk", {&Tr::Msk}},
    {"stun", {&Tr::StunTitle}},
    {"embedded_message", {nullptr, TextId::RadioInformation}},
    {"calibration", {&Tr::AnalogSet}},
};

// The captions of the fields with one key below their section, as their
// dialogs label them ("section.key").
const QHash<QString, Caption> &namedCaptions()
{
    // Filled at the first call and kept until the program ends. One table serves both languages,
    // because a Caption resolves its text only in text().
    static const QHash<QString, Caption> captions = [] {
        // This array is gone once the lambda returns. That is fine: the keys are copied into
        // QStrings, and the captions point to objects and literals that live as long as the
        // program.
        const std::pair<const char *, Caption> entries[] = {
            {"model.text", {&Tr::DiffModelText}},
            {"optional_features.work_mode_a", {&Tr::WorkMode, 0, "-A"}},
            {"optional_features.work_mode_b", {&Tr::WorkMode, 0, "-B"}},
            {"optional_features.msk_reverse", {&Tr::MskReverse}},
            {"optional_features.roger_beep", {&Tr::RogerToneOn}},
            {"optional_features.display_ptt_id", {&Tr::DisplayPtt}},
            {"optional_features.ptt_cancels_squelch", {&Tr::PttCancelSq}},
            {"optional_features.scan_mode", {nullptr, TextId::ScanMode}},
            {"optional_features.auto_lock", {&Tr::AutoKeyLock}},
            {"optional_features.dual_watch", {&Tr::DualWatch}},
            {"optional_features.lamp", {nullptr, TextId::BackLight}},
            {"optional_features.colour", {&Tr::BackColor}},
            {"optional_features.voice", {&Tr::VoiceAnnounce}},
            {"optional_features.beep", {nullptr, TextId::Beep}},
            {"optional_features.battery_save", {nullptr, TextId::BatterySave}},
            {"optional_features.message_mode", {nullptr, TextId::MsgMode}},
            {"optional_features.squelch", {&Tr::SquelchLevel}},
            {"optional_features.time_out", {&Tr::TimeOutTime}},
            {"optional_features.vox_level", {nullptr, TextId::VoxGainLevel}},
            {"optional_features.vox_delay", {nullptr, TextId::VoxDelayTime}},
            {"optional_features.step", {&Tr::VfoStep}},
            {"optional_features.ptt_id_type", {&Tr::PttIdTypeCaption}},
            {"optional_features.side_tone", {&Tr::DtmfSideTone}},
            {"optional_features.main_watch", {&Tr::MainWatch}},
            {"optional_features.roger_tone", {&Tr::RogerToneNumber}},
            {"optional_features.priority", {&Tr::PriorityChannel}},
            {"optional_features.wait_time", {&Tr::WaitTime}},
            {"optional_features.pin", {&Tr::DiffPin}},
            {"optional_features.message", {nullptr, TextId::PowerOnMsg}},
            {"optional_features.bot", {&Tr::Bot}},
            {"optional_features.eot", {&Tr::Eot}},
            {"key_assignment.pf_press", {&Tr::PfPress}},
            {"key_assignment.pf_hold", {&Tr::PfHold}},
            {"option_signal.normal", {nullptr, TextId::Normal}},
            {"option_signal.carrier", {nullptr, TextId::Carrier}},
            {"broadcast_radio.channel", {&Tr::RadioChannels}},
            {"broadcast_radio.work_mode", {&Tr::WorkMode}},
            {"broadcast_radio.band", {&Tr::RadioBand}},
            {"broadcast_radio.step", {&Tr::RadioStep}},
            {"broadcast_radio.vfo", {nullptr, TextId::Vfo}},
            {"dtmf.digit_time", {nullptr, TextId::DigitTime}},
            {"dtmf.inter_digit_time", {nullptr, TextId::InterDigitTime}},
            {"dtmf.first_digit_time", {nullptr, TextId::FirstDigitTime}},
            {"dtmf.first_digit_delay", {nullptr, TextId::FirstDigitDelay}},
            {"dtmf.qt_delay", {&Tr::DtmfDelayTime}},
            {"dtmf.d_key", {&Tr::DtmfDKeyAssignment}},
            {"dtmf.autodial_group", {&Tr::DtmfAutodialGroup}},
            {"dtmf.signalling", {&Tr::DtmfSignalling}},
            {"dtmf.intermediate_code", {&Tr::DtmfIntermediateCode}},
            {"dtmf.group_code", {&Tr::DtmfGroupCode}},
            {"dtmf.auto_reset_timer", {&Tr::DtmfAutoResetTimer}},
            {"dtmf.alert_transpond", {&Tr::DtmfAlertTranspond}},
            {"dtmf.id_code", {&Tr::DtmfIdCode}},
            {"dtmf.tx_stun", {&Tr::DtmfTxStun}},
            {"dtmf.cancel_tx_stun", {&Tr::DtmfCancelTxStun}},
            {"dtmf.rxtx_stun", {&Tr::DtmfRxTxStun}},
            {"dtmf.cancel_rxtx_stun", {&Tr::DtmfCancelRxTxStun}},
            {"five_tone.delay_1", {&Tr::FiveToneDelay1}},
            {"five_tone.delay_2", {&Tr::FiveToneDelay2}},
            {"five_tone.delay_3", {&Tr::FiveToneDelay3}},
            {"five_tone.end_time", {&Tr::FiveToneEndTime}},
            {"five_tone.first_digit_length", {&Tr::FiveToneFirstDigitLength}},
            {"five_tone.encode_group", {&Tr::FiveToneEncodeGroup}},
            {"five_tone.alert_transpond", {&Tr::FiveToneAlertTranspond}},
            {"five_tone.auto_reset_timer", {&Tr::FiveToneAutoResetTimer}},
            {"five_tone.standard", {&Tr::FiveToneStandard}},
            {"five_tone.id_code", {&Tr::FiveToneIdCode}},
            {"five_tone.tx_stun", {&Tr::FiveToneTxStun}},
            {"five_tone.cancel_tx_stun", {&Tr::FiveToneCancelTxStun}},
            {"five_tone.rxtx_stun", {&Tr::FiveToneRxTxStun}},
            {"five_tone.cancel_rxtx_stun", {&Tr::FiveToneCancelRxTxStun}},
            {"stun.tx_stun", {&Tr::TxStun}},
            {"stun.rx_stun", {&Tr::RxStun}},
            {"embedded_message.text", {&Tr::DiffMessageText}},
        };
        QHash<QString, Caption> table;
        // insert() replaces an existing entry, so if a key were listed twice the later row would
        // win without notice.
        for (const auto &[key, caption] : entries)
            table.insert(QString::fromLatin1(key), caption);
        return table;
    }();
    // A reference to the one table, not a copy: sectionField compares an iterator from one call
    // with the end from another, which is valid only within the same container.
    return captions;
}

// The caption of one entry of a numbered list: "Autodial List 3".
QString numbered(const QString &caption, const QString &number)
{
    // `number` is the key as the path has it; it is not parsed, so leading zeros or other
    // characters would show unchanged.
    return caption + QLatin1Char(' ') + number;
}

// Finds the column whose key matches and returns the title at the same index, so columnTitles must
// give a title for every column up to ColumnCount. A key that fits no column comes back unchanged.
QString columnCaption(RecordKind kind, const QString &key, Language lang)
{
    // VFO rows name their columns through vfoColumnKey. The call channel counts as a memory record
    // here and uses columnKey, so passing the wrong kind can make a valid key go unrecognised.
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    // Columns before ColRxFreq are not searched; a key for one of them would be returned as it is.
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        if (key == QLatin1String(vfo ? vfoColumnKey(column) : columnKey(column)))
            return columnTitles(kind, lang)[column];
    }
    return key;
}

// Reads the band from the start of the key and the bound from its end: "vhf" first and "upper"
// last give the band text, "-A " and the upper word. Nothing is rejected: another start counts as
// band B, another end as the lower limit.
QString bandLimitCaption(const QString &key, Language lang)
{
    const bool vhf = key.startsWith(QLatin1String("vhf"));
    const bool upper = key.endsWith(QLatin1String("upper"));
    return Tr::ModelBand.text(lang) + (vhf ? QStringLiteral("-A ") : QStringLiteral("-B ")) +
           (upper ? Tr::DiffUpper : Tr::DiffLower).text(lang);
}

// Two keys are a mode and a gain, one key is a number field. {"narrow", "mic_input"} gives the
// AdvNarrow text, a blank and the AdvMicInput text. Keys that match neither form are joined with
// dots, so {"wide", "x"} shows as "wide.x".
QString calibrationCaption(const QStringList &keys, Language lang)
{
    static const struct
    {
        const char *key;
        const TextPair *pair;
    } modes[] = {{"wide", &Tr::AdvWide},
                 {"narrow", &Tr::AdvNarrow},
                 {"compand_wide", &Tr::AdvCompandWide},
                 {"compand_narrow", &Tr::AdvCompandNarrow}};
    // Combined with the modes above, these four rows yield sixteen captions; a new gain needs one
    // row here, not one per mode.
    static const struct
    {
        const char *key;
        const TextPair *pair;
    } gains[] = {{"disc_input", &Tr::AdvDiscInput},
                 {"mic_input", &Tr::AdvMicInput},
                 {"audio_output", &Tr::AdvAudioOutput},
                 {"mod_output", &Tr::AdvModOutput}};
    // A known mode with an unknown gain does not return from the loops. It runs on past the
    // one-key search to the joined keys at the end.
    if (keys.size() == 2) {
        for (const auto &mode : modes) {
            if (keys[0] != QLatin1String(mode.key))
                continue;
            for (const auto &gain : gains) {
                if (keys[1] == QLatin1String(gain.key))
                    return mode.pair->text(lang) + QLatin1Char(' ') + gain.pair->text(lang);
            }
        }
    }
    // The number fields in the order of their controls, as their labels.
    static const char *const numbers[] = {"fine_input_gain",
                                          "fine_audio_output_gain",
                                          "fine_mod_output_gain",
                                          "audio_offset_gain",
                                          "mod_offset_gain",
                                          "ramp_up",
                                          "limit",
                                          "tone_tx_level",
                                          "ramp_down",
                                          "low_power_134_140",
                                          "low_power_140_150",
                                          "low_power_150_176",
                                          "low_power_400_430",
                                          "low_power_430_450",
                                          "low_power_450_480",
                                          "high_power_134_140",
                                          "high_power_140_150",
                                          "high_power_150_176",
                                          "high_power_400_430",
                                          "high_power_430_450",
                                          "high_power_450_480"};
    // The index is the only link between a key and its label: "limit" at index 6 takes
    // AdvFieldLabels[6]. The assertion catches a list that grew alone, but not two entries swapped
    // in one of them, so change both lists together.
    static_assert(std::size(numbers) == std::size(Tr::AdvFieldLabels));
    if (keys.size() == 1) {
        for (size_t i = 0; i < std::size(numbers); ++i) {
            if (keys[0] == QLatin1String(numbers[i]))
                return Tr::AdvFieldLabels[i].text(lang);
        }
    }
    return keys.join(QLatin1Char('.'));
}

// Covers the fields with a number or name inside their path; those with one key are found earlier
// in namedCaptions(). An empty result makes fieldCaption show the joined keys.
QString fiveToneCaption(const QStringList &keys, Language lang)
{
    if (keys.size() == 3 && keys[0] == QLatin1String("standards")) {
        // A third key other than "period" and "group" is taken for the repeat code without a
        // check, so a new column of the standards needs its own case here.
        const TextPair *column = keys[2] == QLatin1String("period")  ? &Tr::FiveTonePeriod
                                 : keys[2] == QLatin1String("group") ? &Tr::FiveToneGroupCode
                                                                     : &Tr::FiveToneRepeatCode;
        // The standard's key comes before the column word, unlike numbered(), which puts the
        // number last.
        return keys[1] + QLatin1Char(' ') + column->text(lang);
    }
    // The text brings its own placeholder for the tone, so each language can place the number
    // where its word order wants it.
    if (keys.size() == 2 && keys[0] == QLatin1String("tones"))
        return Tr::DiffTone.text(lang).arg(keys[1]);
    if (keys.size() == 2 && keys[0] == QLatin1String("encode_groups"))
        return numbered(Tr::FiveToneEncode.text(lang), keys[1]);
    return QString();
}

// Falls back to the section's own name, so a section missing from the table still shows something
// readable.
QString sectionArea(const QString &section, Language lang)
{
    for (const Section &s : Sections) {
        if (section == QLatin1String(s.key))
            return s.area.text(lang);
    }
    return section;
}

// The field caption below a section; "" when the section has no such field.
QString sectionField(const QString &section, const QStringList &keys, Language lang)
{
    // {"dtmf", "id_code"} becomes "dtmf.id_code" and hits the table. A longer path such as
    // "dtmf.autodial.3" is not in it and goes on to the rules below. A section without keys leaves
    // a trailing dot and matches nothing.
    const QString key = section + QLatin1Char('.') + keys.join(QLatin1Char('.'));
    if (const auto it = namedCaptions().constFind(key); it != namedCaptions().constEnd())
        return it->text(lang);
    if (section == QLatin1String("band_limits") && keys.size() == 1)
        return bandLimitCaption(keys[0], lang);
    // This section and `five_tone` return whatever their function gives, even an empty text, so a
    // rule for either of them placed further down would not be reached.
    if (section == QLatin1String("calibration"))
        return calibrationCaption(keys, lang);
    if (section == QLatin1String("five_tone"))
        return fiveToneCaption(keys, lang);
    if (keys.size() == 2 && section == QLatin1String("dtmf") &&
        keys[0] == QLatin1String("autodial"))
        return numbered(Tr::DtmfAutodialList.text(lang), keys[1]);
    // The two texts are joined without a blank and, unlike in Caption::text, without trimming, so
    // any space between them has to come from the texts themselves.
    if (keys.size() == 1 && section == QLatin1String("msk") && keys[0] == QLatin1String("id_code"))
        return Tr::MskIdPrefix.text(lang) + LoadText(TextId::Code, lang);
    if (keys.size() == 2 && section == QLatin1String("msk") &&
        keys[0] == QLatin1String("call_list"))
        return numbered(Tr::MskCallListFrame.text(lang), keys[1]);
    // Uses the same caption as the field "broadcast_radio.channel", told apart by the number after
    // it.
    if (keys.size() == 2 && section == QLatin1String("broadcast_radio") &&
        keys[0] == QLatin1String("presets"))
        return numbered(Tr::RadioChannels.text(lang), keys[1]);
    return QString();
}

// `value` as the entry of `lang` at the place it has in the English list.
std::optional<QString> sameEntry(const QStringList &english, const QStringList &shown,
                                 const QString &value)
{
    // Both lists must have the same order, since the position is all that links them: with {"Low",
    // "High"} the value "High" has index 1 and gives shown[1]. If an English entry occurs twice,
    // the first place counts. An unknown value or a shorter second list gives nullopt, and the
    // caller keeps looking.
    const qsizetype index = english.indexOf(value);
    if (index < 0 || index >= shown.size())
        return std::nullopt;
    return shown[index];
}

// Expects `value` in English. nullopt means that the column has no translated entry for it, not
// that the value is wrong.
std::optional<QString> columnValue(RecordKind kind, const QString &key, const QString &value,
                                   Language lang)
{
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    for (int column = ColRxFreq; column < ColumnCount; ++column) {
        if (key != QLatin1String(vfo ? vfoColumnKey(column) : columnKey(column)))
            continue;
        // Tone columns are left out of the list lookup: the word for no tone is translated, while
        // a tone itself gives nullopt and so stays as written.
        if (column == ColDecode || column == ColEncode)
            return value == NoToneWord(Language::English) ? std::optional(NoToneWord(lang))
                                                          : std::nullopt;
        // The English and the translated list are asked for with the same `vfo` flag; mixing the
        // two could shift the positions.
        return sameEntry(columnChoices(column, vfo, Language::English),
                         columnChoices(column, vfo, lang), value);
    }
    return std::nullopt;
}

// One search for the DTMF and the five-tone settings. The type of Setting decides which settingKey
// is called, and `entries` supplies the matching lists. Count cannot be deduced from the
// arguments, so callers name both template arguments.
template <class Setting, int Count>
std::optional<QString> settingValue(const QString &key, const QString &value, Language lang,
                                    QStringList (*entries)(Setting, Language))
{
    // Relies on the enum values running from 0 to Count - 1 without gaps.
    for (int i = 0; i < Count; ++i) {
        const Setting s = Setting(i);
        if (key == QLatin1String(settingKey(s)))
            return sameEntry(entries(s, Language::English), entries(s, lang), value);
    }
    return std::nullopt;
}

// `keys` is the path without its section. nullopt leaves the value to the general words in
// fieldValueCaption, so numbers and free texts need no case here.
std::optional<QString> listValue(const QString &section, const QStringList &keys,
                                 const QString &value, Language lang)
{
    // A lone channel number stands for the channel's state, whose two words come from no choice
    // list.
    if (section == QLatin1String("channels") && keys.size() == 1) {
        if (value == QLatin1String("free"))
            return Tr::DiffFree.text(lang);
        if (value == QLatin1String("programmed"))
            return Tr::DiffProgrammed.text(lang);
        return std::nullopt;
    }
    if (section == QLatin1String("channels") && keys.size() == 2)
        return columnValue(RecordKind::Memory, keys[1], value, lang);
    if (section == QLatin1String("vfos") && keys.size() == 2) {
        // Keys other than "vfo_a" and "vfo_b" are treated as the call channel, the same way as in
        // fieldCaption; the two places must agree, or caption and value would follow different
        // records.
        const RecordKind kind = keys[0] == QLatin1String("vfo_a")   ? RecordKind::VfoA
                                : keys[0] == QLatin1String("vfo_b") ? RecordKind::VfoB
                                                                    : RecordKind::Call;
        return columnValue(kind, keys[1], value, lang);
    }
    // Both sections draw their fields from the one OptionField enum, so the same loop serves them.
    // A key that matches no field falls through to nullopt at the end.
    if ((section == QLatin1String("optional_features") ||
         section == QLatin1String("key_assignment")) &&
        keys.size() == 1) {
        for (int i = 0; i < int(OptionField::Count); ++i) {
            const OptionField f = OptionField(i);
            if (keys[0] == QLatin1String(optionFieldKey(f)))
                return sameEntry(optionFieldEntries(f, Language::English),
                                 optionFieldEntries(f, lang), value);
        }
    }
    if (section == QLatin1String("dtmf") && keys.size() == 1)
        return settingValue<dtmf::Setting, dtmf::SettingCount>(keys[0], value, lang,
                                                               dtmf::settingEntries);
    if (section == QLatin1String("five_tone") && keys.size() == 1)
        return settingValue<fivetone::Setting, fivetone::SettingCount>(keys[0], value, lang,
                                                                       fivetone::settingEntries);
    return std::nullopt;
}

} // namespace

// Tries the field's own list before the general words, so an "Off" that a list translates in its
// own way keeps that list's wording.
QString fieldValueCaption(const QStringList &path, const QString &value, Language lang)
{
    // The values are in English already, so that language needs no lookup. The check for an empty
    // path also protects path[0] below.
    if (lang == Language::English || path.isEmpty())
        return value;
    if (const std::optional<QString> entry = listValue(path[0], path.mid(1), value, lang))
        return *entry;
    // The words a number field shows for its off and none values.
    for (const TextPair *word : {&Tr::Off, &Tr::On, &Tr::None}) {
        if (word->is(value, Language::English))
            return word->text(lang);
    }
    return value;
}

// Expects an address counted from the start of the image; one at or past Region::ImageSize gives
// an empty text.
QString areaCaption(int address, Language lang)
{
    // Bytes per channel name: offsets 0 to 7 in the name region belong to channel 1, offset 8
    // starts channel 2.
    constexpr int NameSlot = 8;
    // Channel records come first in the image, one row each, so the row index plus one is the
    // channel number.
    if (address < Region::ChannelNames)
        return Tr::DiffChannel.text(lang).arg(address / Region::RowSize + 1);
    if (address < Region::VfoA)
        return Tr::DiffChannel.text(lang).arg((address - Region::ChannelNames) / NameSlot + 1);
    struct Area
    {
        // First address after the area. The area begins where the row before ends, which is why
        // the row ending at Region::VfoB carries the caption of VFO A.
        int end;
        QString caption;
    };
    // The rows must stay in ascending order of address, because the loop takes the first end above
    // the address. The option signal takes two bytes; what follows up to the calibration is
    // captioned as unused.
    const Area areas[] = {{Region::VfoB, recordRowTitle(RecordKind::VfoA, lang)},
                          {Region::InUseMap, recordRowTitle(RecordKind::VfoB, lang)},
                          {Region::ModelText, Tr::DiffChannelMaps.text(lang)},
                          {Region::EmbeddedMessage, LoadText(TextId::ModelInformation, lang)},
                          {Region::Settings, LoadText(TextId::RadioInformation, lang).trimmed()},
                          {Region::BroadcastRadio, Tr::OptFeaturesTitle.text(lang)},
                          {Region::MskCodes, Tr::RadioWindow.text(lang)},
                          {Region::CallChannel, Tr::Msk.text(lang)},
                          {Region::Dtmf, recordRowTitle(RecordKind::Call, lang)},
                          {Region::FiveTone, Tr::Dtmf.text(lang)},
                          {Region::CtcssTable, Tr::FiveTone.text(lang)},
                          {Region::DcsTable, Tr::DiffCtcssTable.text(lang)},
                          {Region::OptSignal, Tr::DiffDcsTable.text(lang)},
                          {Region::OptSignal + 2, LoadText(TextId::OptionSignalTitle, lang)},
                          {Region::Calibration, Tr::DiffUnused.text(lang)},
                          {Region::ImageSize, Tr::AnalogSet.text(lang)}};
    for (const Area &a : areas) {
        if (address < a.end)
            return a.caption;
    }
    return QString();
}

// An empty path gives two empty texts. Otherwise the special sections come first, since their area
// cannot be looked up by section name alone.
FieldCaption fieldCaption(const QStringList &path, Language lang)
{
    if (path.isEmpty())
        return {};
    const QString &section = path[0];
    const QStringList keys = path.mid(1);
    if (section == QLatin1String("unmapped") && keys.size() == 1) {
        bool ok = false;
        // The key is an address in hexadecimal: "1F" is byte 31. If it does not parse, the area
        // stays empty but the field text still shows the key.
        const int address = keys[0].toInt(&ok, 16);
        return {ok ? areaCaption(address, lang) : QString(),
                Tr::DiffBytes.text(lang) + QLatin1Char(' ') + keys[0]};
    }
    // A channel's state has just the number as key and gets an empty field text, which diffReport
    // and diffPlaces take as a sign to show the area alone.
    if (section == QLatin1String("channels") && !keys.isEmpty()) {
        const QString area = Tr::DiffChannel.text(lang).arg(keys[0]);
        return {area,
                keys.size() == 2 ? columnCaption(RecordKind::Memory, keys[1], lang) : QString()};
    }
    if (section == QLatin1String("vfos") && keys.size() == 2) {
        const RecordKind kind = keys[0] == QLatin1String("vfo_a")   ? RecordKind::VfoA
                                : keys[0] == QLatin1String("vfo_b") ? RecordKind::VfoB
                                                                    : RecordKind::Call;
        return {recordRowTitle(kind, lang), columnCaption(kind, keys[1], lang)};
    }
    // An empty field caption means no rule matched; the joined keys stand in, so an unknown field
    // can still be told from others.
    const QString field = sectionField(section, keys, lang);
    return {sectionArea(section, lang), field.isEmpty() ? keys.join(QLatin1Char('.')) : field};
}

} // namespace zr::compare
