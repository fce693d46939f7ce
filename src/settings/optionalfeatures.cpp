#include "settings/optionalfeatures.h"

#include "base/check.h"
#include "texts/textids.h"
#include "texts/textpairs.h"

#include <variant>

namespace zr {

namespace {

// The settings block, 0xC60-0xC8F. Bit 7 is on the left.
//
//         7          6          5    4        3          2          1    0
//  C60  PttCancSq  DispPttId  WorkModeB      RogerBeep  MskReverse WorkModeA
//  C61  Colour                Lamp           DualWatch  AutoLock   ScanMode
//  C62  RxStun     TxStun     MessageMode    BattSave   Beep       Voice
//  C63  Squelch (whole byte)
//  C64  TimeOut (whole byte)
//  C65  -- kept --------------------------  VoxLevel (read compares the whole byte)
//  C66  VoxDelay (whole byte)
//  C67  Step (whole byte)
//  C68  PttIdType (whole byte)
//  C69  kept       kept       KeyHold        SideTone   kept       KeyPress
//  C6A  RogerTone                            MainWatch  -- kept ---------------
//  C6B  not ours   C6C channel reference byte (channel editor)
//  C6D  Priority   C6E WaitTime   C6F not ours
//
//  C70  PIN, 6 characters          C76 FF FF   C78 message, 6 characters  C7E FF FF
//  C80  BOT code ........ C87 BOT length (DTMF only)
//  C88  EOT code ........ C8F EOT length (DTMF only)
//
// The code row by PTT-ID type:
//   MSK    C80-C85 / C88-C8D: up to 6 characters, 0xFF after the last
//   DTMF   C80-C83 / C88-C8B: 3-8 nibbles, high nibble first, then 0xF;
//          C87 / C8F: number of digits
//   5-tone C80-C82 / C88-C8A: 5 nibbles and one 0xF
constexpr int RogerToneCount = 10;

// The stored codes of the list entries that do not store their index.
constexpr int kColourCodes[] = {1, 2, 3};
constexpr int kVoiceCodes[] = {0, 2, 3};

// Where the struct OptionalFeatures keeps a field's value.
using Member = std::variant<std::monostate, int OptionalFeatures::*, bool OptionalFeatures::*,
                            PttIdType OptionalFeatures::*>;

struct FieldEntry
{
    OptionField id;
    BitField bits;
    OptionFieldOwner owner;
    const char *key;     // in the text form of the image
    const char *control; // object name in the option features dialog
    Member member;
};

using O = OptionalFeatures;
using F = OptionField;
constexpr auto Options = OptionFieldOwner::OptionFeatures;
constexpr auto Keys = OptionFieldOwner::KeyAssignment;
constexpr auto Stun = OptionFieldOwner::Stun;
constexpr bool WholeByte = true;

// A stored value the rule does not cover reads as the substitute, so that
// every field has an entry in its editor's list: {low, high, substitute},
// or the stored codes of the entries in list order.
// clang-format off
constexpr std::array<FieldEntry, int(OptionField::Count)> kFields = {{
    {F::WorkModeA,         {0xC60, 0x03},                    Options, "work_mode_a",         "cboWorkModeA",   &O::workModeA},
    {F::MskReverse,        {0xC60, 0x04},                    Options, "msk_reverse",         "chkDisName",     &O::mskReverse},
    {F::RogerBeep,         {0xC60, 0x08},                    Options, "roger_beep",          "chkRoger",       &O::rogerBeep},
    {F::WorkModeB,         {0xC60, 0x30},                    Options, "work_mode_b",         "cboWorkModeB",   &O::workModeB},
    {F::DisplayPttId,      {0xC60, 0x40},                    Options, "display_ptt_id",      "chkDisPTT",      &O::displayPttId},
    {F::PttCancelsSquelch, {0xC60, 0x80},                    Options, "ptt_cancels_squelch", "chkPTTCancelSQ", &O::pttCancelsSquelch},
    {F::ScanMode,          {0xC61, 0x03, {0, 2, 0}},         Options, "scan_mode",           "cboScanModes",   &O::scanMode},
    {F::AutoLock,          {0xC61, 0x04},                    Options, "auto_lock",           "cboAutoLock",    &O::autoLock},
    {F::DualWatch,         {0xC61, 0x08},                    Options, "dual_watch",          "chkDualWatch",   &O::dualWatch},
    {F::Lamp,              {0xC61, 0x30, {0, 2, 0}},         Options, "lamp",                "cboLamp",        &O::lamp},
    // A colour of 0 reads as blue, a voice of 1 as off.
    {F::Colour,            {0xC61, 0xC0, {.codes = kColourCodes}}, Options, "colour",        "cboColor",       &O::colour},
    {F::Voice,             {0xC62, 0x03, {.codes = kVoiceCodes}},  Options, "voice",         "cboVoice",       &O::voice},
    {F::Beep,              {0xC62, 0x04},                    Options, "beep",                "cboBeepTone",    &O::beep},
    {F::BatterySave,       {0xC62, 0x08},                    Options, "battery_save",        "cboBattSave",    &O::batterySave},
    {F::MessageMode,       {0xC62, 0x30, {0, 2, 1}},         Options, "message_mode",        "cboMsgMode",     &O::messageMode},
    {F::TxStun,            {0xC62, 0x40},                    Stun,    "tx_stun",             "chkTxStun",      &O::txStun},
    {F::RxStun,            {0xC62, 0x80},                    Stun,    "rx_stun",             "chkRxStun",      &O::rxStun},
    {F::Squelch,           {0xC63, 0xFF, {0, 9, 5}},         Options, "squelch",             "cboSqLevel",     &O::squelch},
    {F::TimeOut,           {0xC64, 0xFF, {0, 9, 0}},         Options, "time_out",            "cboToT",         &O::timeOut},
    // A set high nibble makes the whole byte exceed 9, and that reads as off.
    {F::VoxLevel,          {0xC65, 0x0F, {0, 9, 0}, WholeByte}, Options, "vox_level",        "cboVoxLevel",    &O::voxLevel},
    {F::VoxDelay,          {0xC66, 0xFF, {0, 3, 1}},         Options, "vox_delay",           "cboVoxDelay",    &O::voxDelay},
    {F::Step,              {0xC67, 0xFF, {0, 4, 4}},         Options, "step",                "cboVFOStep",     &O::step},
    {F::PttIdType,         {0xC68, 0xFF, {0, 2, 0}},         Options, "ptt_id_type",         "cboPttID",       &O::pttIdType},
    {F::KeyPress,          {0xC69, 0x03},                    Keys,    "pf_press",            nullptr,          {}},
    {F::SideTone,          {0xC69, 0x08},                    Options, "side_tone",           "chkSideTone",    &O::sideTone},
    {F::KeyHold,           {0xC69, 0x30},                    Keys,    "pf_hold",             nullptr,          {}},
    {F::MainWatch,         {0xC6A, 0x08},                    Options, "main_watch",          "cboMainWatch",   &O::mainWatch},
    // Tones 10-15 have no entry.
    {F::RogerTone,         {0xC6A, 0xF0, {0, RogerToneCount - 1, ReadAs::NoEntry}}, Options, "roger_tone", "cboRoger", &O::rogerTone},
    // 0xFF none, n is memory channel n + 1.
    {F::Priority,          {0xC6D, 0xFF, {1, 256, 0, -1, true}}, Options, "priority",        "cboPri",         &O::priority},
    {F::WaitTime,          {0xC6E, 0xFF, {.codes = WaitTimeUnits}}, Options, "wait_time",    "cboWTime",       &O::waitTime},
}};
// clang-format on

constexpr bool inEnumOrder()
{
    for (size_t i = 0; i < kFields.size(); ++i) {
        if (int(kFields[i].id) != int(i))
            return false;
    }
    return true;
}
static_assert(inEnumOrder());
// The channel editor moves the priority channel with its channel.
static_assert(kFields[int(OptionField::Priority)].bits.address == Region::PriorityChannelByte);

constexpr int TextRow = 0xC70;
constexpr int TextSize = 6;
constexpr int PinAt = 0xC70;
constexpr int MessageAt = 0xC78;

constexpr int BotAt = 0xC80;
constexpr int EotAt = 0xC88;
constexpr int BotLengthAt = 0xC87;
constexpr int EotLengthAt = 0xC8F;
constexpr int MskCodeSize = 6;
constexpr int DtmfCodeBytes = 4;
constexpr int FiveToneCodeBytes = 3;
constexpr int DtmfMinDigits = 3;
constexpr int DtmfMaxDigits = 8;
constexpr int FiveToneDigits = 5;

// The PIN, the message and an MSK code: characters up to the first 0xFF.
constexpr ByteText byteText(int at, int size)
{
    return {at, size, ByteText::Read::StopAtFiller, ByteText::Write::LeaveOut};
}

// DTMF and 5-tone codes; a character that is no hexadecimal digit is stored
// as nibble 0xF.
constexpr NibbleCode kCodeDigits{"0123456789ABCDEF"};

QString readNibbles(const MemoryImage &image, int at, int bytes)
{
    return kCodeDigits.decode(image.read(at, bytes), 2 * bytes);
}

void writeNibbles(MemoryImage &image, int at, int bytes, const QString &digits)
{
    image.write(at, kCodeDigits.encode(digits, bytes));
}

// A DTMF code; a stored length outside 3-8 reads as 3.
CountedNibbleCode dtmfCode(int at, int lengthAt)
{
    return {
        kCodeDigits, at, DtmfCodeBytes, lengthAt, {DtmfMinDigits, DtmfMaxDigits, DtmfMinDigits}};
}

const FieldEntry &entry(OptionField field)
{
    const int i = int(field);
    ZR_CHECK(i >= 0 && i < int(OptionField::Count), "settings block: no option field %d", i);
    return kFields[size_t(i)];
}

} // namespace

OptionFieldPosition optionFieldPosition(OptionField field)
{
    return entry(field).bits.span();
}

int readOptionField(const MemoryImage &image, OptionField field)
{
    return entry(field).bits.stored(image);
}

void writeOptionField(MemoryImage &image, OptionField field, int value)
{
    entry(field).bits.store(image, value);
}

PttIdCodeFormat pttIdCodeFormat(PttIdType type)
{
    switch (type) {
    case PttIdType::Dtmf:
        return {DtmfMaxDigits, "123", "123"};
    case PttIdType::FiveTone:
        return {FiveToneDigits, "12345", "12345"};
    case PttIdType::Msk:
        break;
    }
    return {MskCodeSize, "12345", "TALVER"};
}

bool isPowerOnMessageCharacter(QChar c)
{
    return c == u' ' || c == u'*' || c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
           (c >= u'A' && c <= u'Z');
}

bool isStorablePttIdCode(PttIdType type, const QString &code)
{
    switch (type) {
    case PttIdType::Msk:
        if (code.size() > MskCodeSize)
            return false;
        for (QChar c : code)
            if (!isByteTextChar(c))
                return false;
        return true;
    case PttIdType::Dtmf:
    case PttIdType::FiveTone: {
        const bool lengthOk = type == PttIdType::Dtmf
                                  ? code.size() >= DtmfMinDigits && code.size() <= DtmfMaxDigits
                                  : code.size() == FiveToneDigits;
        if (!lengthOk)
            return false;
        for (QChar c : code)
            if (!HexCode.has(c))
                return false;
        return true;
    }
    }
    return false;
}

OptionFieldOwner optionFieldOwner(OptionField field)
{
    return entry(field).owner;
}

const char *optionFieldKey(OptionField field)
{
    return entry(field).key;
}

const char *optionFieldControl(OptionField field)
{
    return entry(field).control;
}

QStringList optionFieldEntries(OptionField field, Language lang)
{
    auto t = [lang](const TextPair &pair) { return pair.text(lang); };
    auto n = [lang](int number) { return LoadText(number, lang); };
    QStringList entries;
    switch (field) {
    case OptionField::WorkModeA:
    case OptionField::WorkModeB:
        return {t(Tr::WorkModeVfo), t(Tr::WorkModeMr), t(Tr::WorkModeName), t(Tr::WorkModeFreq)};
    case OptionField::ScanMode:
        return {n(TextId::Time), n(TextId::Carrier), n(TextId::Seek)};
    case OptionField::Lamp:
        return {n(TextId::Off), n(TextId::Auto), n(TextId::On)};
    case OptionField::Colour:
        return {t(Tr::Blue), t(Tr::Orange), t(Tr::Purple)};
    case OptionField::Voice:
        return {t(Tr::Off), t(Tr::VoiceChinese), t(Tr::VoiceEnglish)};
    case OptionField::MessageMode:
        return {n(TextId::Off), n(TextId::Dc), n(TextId::Msg)};
    case OptionField::Squelch:
        for (int i = 0; i <= 9; ++i)
            entries << QString::number(i);
        return entries;
    case OptionField::TimeOut:
        entries << n(TextId::Off);
        for (int i = 1; i <= 9; ++i)
            entries << QString::number(30 * i) + t(Tr::SecondsShort);
        return entries;
    case OptionField::VoxLevel:
        entries << n(TextId::Off);
        for (int i = 1; i <= 9; ++i)
            entries << QString::number(i);
        return entries;
    case OptionField::VoxDelay:
        for (int i = 1; i <= 4; ++i)
            entries << QString::number(i) + n(TextId::Seconds);
        return entries;
    case OptionField::Step:
        return {QStringLiteral("5K"), QStringLiteral("6.25K"), QStringLiteral("10K"),
                QStringLiteral("12.5K"), QStringLiteral("25K")};
    case OptionField::PttIdType:
        return {t(Tr::PttIdMsk), t(Tr::PttIdDtmf), t(Tr::PttIdFiveTone)};
    case OptionField::KeyPress:
    case OptionField::KeyHold:
        return {t(Tr::KeyOptionalSignCall), t(Tr::KeyEmergencyAlarm), t(Tr::KeySend1750),
                t(Tr::KeyMonitorMomentary)};
    case OptionField::MainWatch:
        return {QStringLiteral("A"), QStringLiteral("B")};
    case OptionField::RogerTone:
        for (int i = 1; i <= RogerToneCount; ++i)
            entries << QString::number(i);
        return entries;
    case OptionField::Priority:
        return {t(Tr::None)};
    case OptionField::WaitTime:
        entries << QStringLiteral("0.3") << QStringLiteral("0.5");
        for (size_t i = 2; i < WaitTimeUnits.size(); ++i)
            entries << QString::number(WaitTimeUnits[i] / 20);
        return entries;
    case OptionField::BatterySave:
    case OptionField::AutoLock:
    case OptionField::Beep:
        return {n(TextId::Off), n(TextId::On)};
    default:
        break;
    }
    return {t(Tr::Off), t(Tr::On)};
}

int readOptionFieldValue(const MemoryImage &image, OptionField field)
{
    return entry(field).bits.read(image);
}

int storedOptionFieldValue(OptionField field, int value)
{
    return entry(field).bits.rule.encode(value);
}

int optionValue(const OptionalFeatures &options, OptionField field)
{
    return std::visit(
        [&options](auto member) {
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return 0;
            else
                return int(options.*member);
        },
        entry(field).member);
}

void setOptionValue(OptionalFeatures &options, OptionField field, int value)
{
    std::visit(
        [&options, value](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                using Value = std::remove_reference_t<decltype(options.*member)>;
                if constexpr (std::is_same_v<Value, bool>)
                    options.*member = value != 0;
                else
                    options.*member = Value(value);
            }
        },
        entry(field).member);
}

const char *optionTextKey(OptionText text)
{
    switch (text) {
    case OptionText::Pin:
        return "pin";
    case OptionText::Message:
        return "message";
    case OptionText::Bot:
        return "bot";
    case OptionText::Eot:
        return "eot";
    }
    return "";
}

namespace {

PttIdType storedPttIdType(const MemoryImage &image)
{
    return PttIdType(readOptionFieldValue(image, OptionField::PttIdType));
}

// Where a text is kept and in which form.
struct TextLayout
{
    int at;
    int bytes;
    bool nibbles;      // a DTMF or 5-tone code; else one character a byte
    int maxLength;     // the characters it keeps
    int lengthAt = -1; // the DTMF code's length byte
};

TextLayout textLayout(const MemoryImage &image, OptionText text)
{
    switch (text) {
    case OptionText::Pin:
        return {PinAt, TextSize, false, TextSize};
    case OptionText::Message:
        return {MessageAt, TextSize, false, TextSize};
    case OptionText::Bot:
    case OptionText::Eot:
        break;
    }
    const bool bot = text == OptionText::Bot;
    const int at = bot ? BotAt : EotAt;
    switch (storedPttIdType(image)) {
    case PttIdType::Dtmf:
        return {at, DtmfCodeBytes, true, DtmfMaxDigits, bot ? BotLengthAt : EotLengthAt};
    case PttIdType::FiveTone:
        return {at, FiveToneCodeBytes, true, FiveToneDigits};
    case PttIdType::Msk:
        break;
    }
    return {at, MskCodeSize, false, MskCodeSize};
}

} // namespace

QString readOptionText(const MemoryImage &image, OptionText text)
{
    const TextLayout t = textLayout(image, text);
    if (!t.nibbles)
        return byteText(t.at, t.bytes).read(image);
    if (t.lengthAt >= 0)
        return dtmfCode(t.at, t.lengthAt).read(image);
    return readNibbles(image, t.at, t.bytes).left(t.maxLength);
}

void writeOptionText(MemoryImage &image, OptionText text, const QString &value)
{
    const TextLayout t = textLayout(image, text);
    if (!t.nibbles) {
        byteText(t.at, t.bytes).write(image, value);
        return;
    }
    const QString code = value.left(t.maxLength);
    if (t.lengthAt >= 0)
        dtmfCode(t.at, t.lengthAt).write(image, code);
    else
        writeNibbles(image, t.at, t.bytes, code);
}

QList<BitSpan> optionTextBits(const MemoryImage &image, OptionText text)
{
    const TextLayout t = textLayout(image, text);
    QList<BitSpan> bits;
    for (int i = 0; i < t.bytes; ++i)
        bits.append({t.at + i, 0xFF});
    if (t.lengthAt >= 0)
        bits.append({t.lengthAt, 0xFF});
    return bits;
}

OptionalFeatures readOptionalFeatures(const MemoryImage &image)
{
    OptionalFeatures o;
    for (const FieldEntry &f : kFields)
        setOptionValue(o, f.id, f.bits.read(image));
    // The stored number: 10-15 have no entry and are written back as they were.
    o.rogerTone = readOptionField(image, OptionField::RogerTone);

    o.pin = readOptionText(image, OptionText::Pin);
    o.message = readOptionText(image, OptionText::Message);
    o.bot = readOptionText(image, OptionText::Bot);
    o.eot = readOptionText(image, OptionText::Eot);
    return o;
}

void writeOptionalFeatures(MemoryImage &image, const OptionalFeatures &o)
{
    // The stored PTT-ID type decides the layout the codes are written in.
    for (const FieldEntry &f : kFields) {
        if (f.owner == OptionFieldOwner::OptionFeatures)
            f.bits.write(image, optionValue(o, f.id));
    }

    image.fill(TextRow, 16, 0xFF);
    byteText(PinAt, TextSize).write(image, o.pin);
    byteText(MessageAt, TextSize).write(image, o.message);

    writeOptionText(image, OptionText::Bot, o.bot);
    writeOptionText(image, OptionText::Eot, o.eot);
}

} // namespace zr
