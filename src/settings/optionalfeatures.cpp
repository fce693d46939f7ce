#include "settings/optionalfeatures.h"

#include "base/check.h"
#include "texts/textpairs.h"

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
constexpr std::array<OptionFieldPosition, int(OptionField::Count)> kFields = {{
    {0xC60, 0x03}, // WorkModeA
    {0xC60, 0x04}, // MskReverse
    {0xC60, 0x08}, // RogerBeep
    {0xC60, 0x30}, // WorkModeB
    {0xC60, 0x40}, // DisplayPttId
    {0xC60, 0x80}, // PttCancelsSquelch
    {0xC61, 0x03}, // ScanMode
    {0xC61, 0x04}, // AutoLock
    {0xC61, 0x08}, // DualWatch
    {0xC61, 0x30}, // Lamp
    {0xC61, 0xC0}, // Colour
    {0xC62, 0x03}, // Voice
    {0xC62, 0x04}, // Beep
    {0xC62, 0x08}, // BatterySave
    {0xC62, 0x30}, // MessageMode
    {0xC62, 0x40}, // TxStun
    {0xC62, 0x80}, // RxStun
    {0xC63, 0xFF}, // Squelch
    {0xC64, 0xFF}, // TimeOut
    {0xC65, 0x0F}, // VoxLevel
    {0xC66, 0xFF}, // VoxDelay
    {0xC67, 0xFF}, // Step
    {0xC68, 0xFF}, // PttIdType
    {0xC69, 0x03}, // KeyPress
    {0xC69, 0x08}, // SideTone
    {0xC69, 0x30}, // KeyHold
    {0xC6A, 0x08}, // MainWatch
    {0xC6A, 0xF0}, // RogerTone
    {0xC6D, 0xFF}, // Priority
    {0xC6E, 0xFF}, // WaitTime
}};
// The channel editor moves the priority channel with its channel.
static_assert(kFields[int(OptionField::Priority)].address == Region::PriorityChannelByte);

constexpr std::array<const char *, int(OptionField::Count)> kKeys = {
    "work_mode_a", "msk_reverse",    "roger_beep",
    "work_mode_b", "display_ptt_id", "ptt_cancels_squelch",
    "scan_mode",   "auto_lock",      "dual_watch",
    "lamp",        "colour",         "voice",
    "beep",        "battery_save",   "message_mode",
    "tx_stun",     "rx_stun",        "squelch",
    "time_out",    "vox_level",      "vox_delay",
    "step",        "ptt_id_type",    "pf_press",
    "side_tone",   "pf_hold",        "main_watch",
    "roger_tone",  "priority",       "wait_time",
};

constexpr int RogerToneCount = 10;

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

// Characters from `at` up to the first 0xFF, at most `size` of them.
QString readText(const MemoryImage &image, int at, int size)
{
    QString text;
    for (int i = 0; i < size; ++i) {
        const quint8 b = image.byte(at + i);
        if (b == 0xFF)
            break;
        text += QChar(b);
    }
    return text;
}

// The single-byte codes of `text`, at most `size`; characters without one
// (and 0xFF, the end mark) are left out.
void writeText(MemoryImage &image, int at, int size, const QString &text)
{
    int n = 0;
    for (QChar c : text) {
        if (n == size)
            break;
        if (c.unicode() < 0xFF)
            image.setByte(at + n++, quint8(c.unicode()));
    }
}

QString readNibbles(const MemoryImage &image, int at, int bytes)
{
    QString text;
    for (int i = 0; i < bytes; ++i)
        text += QStringLiteral("%1").arg(image.byte(at + i), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

int nibbleOf(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0xF;
}

// `digits` padded with "F" to 2 x `bytes` characters, two per byte.
void writeNibbles(MemoryImage &image, int at, int bytes, const QString &digits)
{
    for (int i = 0; i < bytes; ++i) {
        const int hi = 2 * i < digits.size() ? nibbleOf(digits[2 * i]) : 0xF;
        const int lo = 2 * i + 1 < digits.size() ? nibbleOf(digits[2 * i + 1]) : 0xF;
        image.setByte(at + i, quint8(hi << 4 | lo));
    }
}

QString readDtmfCode(const MemoryImage &image, int at, int lengthAt)
{
    int length = image.byte(lengthAt);
    if (length < DtmfMinDigits || length > DtmfMaxDigits)
        length = DtmfMinDigits;
    return readNibbles(image, at, DtmfCodeBytes).left(length);
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

int readAs(int value, int max, int substitute)
{
    return value > max ? substitute : value;
}

} // namespace

OptionFieldPosition optionFieldPosition(OptionField field)
{
    const int i = int(field);
    ZR_CHECK(i >= 0 && i < int(OptionField::Count), "settings block: no option field %d", i);
    return kFields[size_t(i)];
}

int readOptionField(const MemoryImage &image, OptionField field)
{
    const OptionFieldPosition p = optionFieldPosition(field);
    return image.bits(p.address, p.mask);
}

void writeOptionField(MemoryImage &image, OptionField field, int value)
{
    const OptionFieldPosition p = optionFieldPosition(field);
    image.setBits(p.address, p.mask, value);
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
            if (c.unicode() >= 0xFF)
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
            if (!isHexDigit(c))
                return false;
        return true;
    }
    }
    return false;
}

OptionFieldOwner optionFieldOwner(OptionField field)
{
    switch (field) {
    case OptionField::TxStun:
    case OptionField::RxStun:
        return OptionFieldOwner::Stun;
    case OptionField::KeyPress:
    case OptionField::KeyHold:
        return OptionFieldOwner::KeyAssignment;
    default:
        break;
    }
    return OptionFieldOwner::OptionFeatures;
}

const char *optionFieldKey(OptionField field)
{
    optionFieldPosition(field);
    return kKeys[size_t(field)];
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
        return {n(1447), n(1226), n(1456)};
    case OptionField::Lamp:
        return {n(1101), n(1105), n(1100)};
    case OptionField::Colour:
        return {t(Tr::Blue), t(Tr::Orange), t(Tr::Purple)};
    case OptionField::Voice:
        return {t(Tr::Off), t(Tr::VoiceChinese), t(Tr::VoiceEnglish)};
    case OptionField::MessageMode:
        return {n(1101), n(1454), n(1455)};
    case OptionField::Squelch:
        for (int i = 0; i <= 9; ++i)
            entries << QString::number(i);
        return entries;
    case OptionField::TimeOut:
        entries << n(1101);
        for (int i = 1; i <= 9; ++i)
            entries << QString::number(30 * i) + t(Tr::SecondsShort);
        return entries;
    case OptionField::VoxLevel:
        entries << n(1101);
        for (int i = 1; i <= 9; ++i)
            entries << QString::number(i);
        return entries;
    case OptionField::VoxDelay:
        for (int i = 1; i <= 4; ++i)
            entries << QString::number(i) + n(1451);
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
        return {n(1101), n(1100)};
    default:
        break;
    }
    return {t(Tr::Off), t(Tr::On)};
}

int readOptionFieldValue(const MemoryImage &image, OptionField field)
{
    const int v = readOptionField(image, field);
    switch (field) {
    case OptionField::ScanMode:
    case OptionField::Lamp:
        return readAs(v, 2, 0);
    case OptionField::Colour:
    case OptionField::Voice:
        // The entries start at stored 1; a colour of 0 reads as blue, a voice
        // of 1 as off, like 0.
        return qMax(v, 1) - 1;
    case OptionField::MessageMode:
        return readAs(v, 2, 1);
    case OptionField::Squelch:
        return readAs(v, 9, 5);
    case OptionField::TimeOut:
        return readAs(v, 9, 0);
    case OptionField::VoxLevel:
        // A set high nibble makes the whole byte exceed 9, and that reads as off.
        return image.byte(optionFieldPosition(field).address) > 9 ? 0 : v;
    case OptionField::VoxDelay:
        return readAs(v, 3, 1);
    case OptionField::Step:
        return readAs(v, 4, 4);
    case OptionField::PttIdType:
        return readAs(v, 2, 0);
    case OptionField::RogerTone:
        return v < RogerToneCount ? v : -1;
    case OptionField::Priority:
        return v == 0xFF ? 0 : v + 1;
    case OptionField::WaitTime:
        for (size_t i = 0; i < WaitTimeUnits.size(); ++i) {
            if (WaitTimeUnits[i] == v)
                return int(i);
        }
        return 0;
    default:
        break;
    }
    return v;
}

int storedOptionFieldValue(OptionField field, int value)
{
    switch (field) {
    case OptionField::Colour:
        return value + 1;
    case OptionField::Voice: {
        static constexpr int kVoiceStored[3] = {0, 2, 3};
        return kVoiceStored[qBound(0, value, 2)];
    }
    case OptionField::Priority:
        return value == 0 ? 0xFF : value - 1;
    case OptionField::WaitTime:
        return WaitTimeUnits[size_t(qBound(0, value, int(WaitTimeUnits.size()) - 1))];
    default:
        break;
    }
    return value;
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

struct CodeLayout
{
    int at;
    int lengthAt;
};

CodeLayout codeLayout(OptionText text)
{
    return text == OptionText::Bot ? CodeLayout{BotAt, BotLengthAt}
                                   : CodeLayout{EotAt, EotLengthAt};
}

} // namespace

QString readOptionText(const MemoryImage &image, OptionText text)
{
    switch (text) {
    case OptionText::Pin:
        return readText(image, PinAt, TextSize);
    case OptionText::Message:
        return readText(image, MessageAt, TextSize);
    case OptionText::Bot:
    case OptionText::Eot:
        break;
    }
    const CodeLayout c = codeLayout(text);
    switch (storedPttIdType(image)) {
    case PttIdType::Msk:
        return readText(image, c.at, MskCodeSize);
    case PttIdType::Dtmf:
        return readDtmfCode(image, c.at, c.lengthAt);
    case PttIdType::FiveTone:
        break;
    }
    return readNibbles(image, c.at, FiveToneCodeBytes).left(FiveToneDigits);
}

void writeOptionText(MemoryImage &image, OptionText text, const QString &value)
{
    switch (text) {
    case OptionText::Pin:
        image.fill(PinAt, TextSize, 0xFF);
        writeText(image, PinAt, TextSize, value);
        return;
    case OptionText::Message:
        image.fill(MessageAt, TextSize, 0xFF);
        writeText(image, MessageAt, TextSize, value);
        return;
    case OptionText::Bot:
    case OptionText::Eot:
        break;
    }
    const CodeLayout c = codeLayout(text);
    switch (storedPttIdType(image)) {
    case PttIdType::Msk:
        image.fill(c.at, MskCodeSize, 0xFF);
        writeText(image, c.at, MskCodeSize, value);
        return;
    case PttIdType::Dtmf: {
        const QString code = value.left(DtmfMaxDigits);
        image.setByte(c.lengthAt, quint8(code.size()));
        writeNibbles(image, c.at, DtmfCodeBytes, code);
        return;
    }
    case PttIdType::FiveTone:
        writeNibbles(image, c.at, FiveToneCodeBytes, value.left(FiveToneDigits));
        return;
    }
}

QList<BitSpan> optionTextBits(const MemoryImage &image, OptionText text)
{
    QList<BitSpan> bits;
    auto bytes = [&bits](int at, int count) {
        for (int i = 0; i < count; ++i)
            bits.append({at + i, 0xFF});
    };
    switch (text) {
    case OptionText::Pin:
        bytes(PinAt, TextSize);
        return bits;
    case OptionText::Message:
        bytes(MessageAt, TextSize);
        return bits;
    case OptionText::Bot:
    case OptionText::Eot:
        break;
    }
    const CodeLayout c = codeLayout(text);
    switch (storedPttIdType(image)) {
    case PttIdType::Msk:
        bytes(c.at, MskCodeSize);
        break;
    case PttIdType::Dtmf:
        bytes(c.at, DtmfCodeBytes);
        bytes(c.lengthAt, 1);
        break;
    case PttIdType::FiveTone:
        bytes(c.at, FiveToneCodeBytes);
        break;
    }
    return bits;
}

OptionalFeatures readOptionalFeatures(const MemoryImage &image)
{
    auto field = [&image](OptionField f) { return readOptionFieldValue(image, f); };
    OptionalFeatures o;
    o.workModeA = field(OptionField::WorkModeA);
    o.workModeB = field(OptionField::WorkModeB);
    o.mskReverse = field(OptionField::MskReverse);
    o.rogerBeep = field(OptionField::RogerBeep);
    o.displayPttId = field(OptionField::DisplayPttId);
    o.pttCancelsSquelch = field(OptionField::PttCancelsSquelch);
    o.scanMode = field(OptionField::ScanMode);
    o.autoLock = field(OptionField::AutoLock);
    o.dualWatch = field(OptionField::DualWatch);
    o.lamp = field(OptionField::Lamp);
    o.colour = field(OptionField::Colour);
    o.voice = field(OptionField::Voice);
    o.beep = field(OptionField::Beep);
    o.batterySave = field(OptionField::BatterySave);
    o.messageMode = field(OptionField::MessageMode);
    o.txStun = field(OptionField::TxStun);
    o.rxStun = field(OptionField::RxStun);
    o.squelch = field(OptionField::Squelch);
    o.timeOut = field(OptionField::TimeOut);
    o.voxLevel = field(OptionField::VoxLevel);
    o.voxDelay = field(OptionField::VoxDelay);
    o.step = field(OptionField::Step);
    o.pttIdType = PttIdType(field(OptionField::PttIdType));
    o.sideTone = field(OptionField::SideTone);
    o.mainWatch = field(OptionField::MainWatch);
    // The stored number: 10-15 have no entry and are written back as they were.
    o.rogerTone = readOptionField(image, OptionField::RogerTone);
    o.priority = field(OptionField::Priority);
    o.waitTime = field(OptionField::WaitTime);

    o.pin = readOptionText(image, OptionText::Pin);
    o.message = readOptionText(image, OptionText::Message);
    o.bot = readOptionText(image, OptionText::Bot);
    o.eot = readOptionText(image, OptionText::Eot);
    return o;
}

void writeOptionalFeatures(MemoryImage &image, const OptionalFeatures &o)
{
    auto put = [&image](OptionField f, int v) {
        writeOptionField(image, f, storedOptionFieldValue(f, v));
    };
    put(OptionField::WorkModeA, o.workModeA);
    put(OptionField::WorkModeB, o.workModeB);
    put(OptionField::MskReverse, o.mskReverse);
    put(OptionField::RogerBeep, o.rogerBeep);
    put(OptionField::DisplayPttId, o.displayPttId);
    put(OptionField::PttCancelsSquelch, o.pttCancelsSquelch);

    put(OptionField::ScanMode, o.scanMode);
    put(OptionField::AutoLock, o.autoLock);
    put(OptionField::DualWatch, o.dualWatch);
    put(OptionField::Lamp, o.lamp);
    put(OptionField::Colour, o.colour);
    put(OptionField::Voice, o.voice);
    put(OptionField::Beep, o.beep);
    put(OptionField::BatterySave, o.batterySave);
    put(OptionField::MessageMode, o.messageMode);

    put(OptionField::Squelch, o.squelch);
    put(OptionField::TimeOut, o.timeOut);
    put(OptionField::VoxLevel, o.voxLevel);
    put(OptionField::VoxDelay, o.voxDelay);
    put(OptionField::Step, o.step);
    put(OptionField::SideTone, o.sideTone);
    put(OptionField::MainWatch, o.mainWatch);
    put(OptionField::RogerTone, o.rogerTone);
    put(OptionField::Priority, o.priority);
    put(OptionField::WaitTime, o.waitTime);

    image.fill(TextRow, 16, 0xFF);
    writeText(image, PinAt, TextSize, o.pin);
    writeText(image, MessageAt, TextSize, o.message);

    put(OptionField::PttIdType, int(o.pttIdType));
    writeOptionText(image, OptionText::Bot, o.bot);
    writeOptionText(image, OptionText::Eot, o.eot);
}

} // namespace zr
