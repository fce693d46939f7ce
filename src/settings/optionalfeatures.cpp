#include "settings/optionalfeatures.h"

#include <cstdio>
#include <cstdlib>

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
    if (i < 0 || i >= int(OptionField::Count)) {
        std::fprintf(stderr, "settings block: no option field %d\n", i);
        std::abort();
    }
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

OptionalFeatures readOptionalFeatures(const MemoryImage &image)
{
    auto field = [&image](OptionField f) { return readOptionField(image, f); };
    OptionalFeatures o;
    o.workModeA = field(OptionField::WorkModeA);
    o.workModeB = field(OptionField::WorkModeB);
    o.mskReverse = field(OptionField::MskReverse);
    o.rogerBeep = field(OptionField::RogerBeep);
    o.displayPttId = field(OptionField::DisplayPttId);
    o.pttCancelsSquelch = field(OptionField::PttCancelsSquelch);

    o.scanMode = readAs(field(OptionField::ScanMode), 2, 0);
    o.autoLock = field(OptionField::AutoLock);
    o.dualWatch = field(OptionField::DualWatch);
    o.lamp = readAs(field(OptionField::Lamp), 2, 0);
    o.colour = qMax(field(OptionField::Colour), 1) - 1;

    // Stored 1 has no entry and reads as off, like 0.
    o.voice = qMax(field(OptionField::Voice), 1) - 1;
    o.beep = field(OptionField::Beep);
    o.batterySave = field(OptionField::BatterySave);
    o.messageMode = readAs(field(OptionField::MessageMode), 2, 1);
    o.txStun = field(OptionField::TxStun);
    o.rxStun = field(OptionField::RxStun);

    o.squelch = readAs(field(OptionField::Squelch), 9, 5);
    o.timeOut = readAs(field(OptionField::TimeOut), 9, 0);
    // A set high nibble makes the whole byte exceed 9, and that reads as off.
    const OptionFieldPosition vox = optionFieldPosition(OptionField::VoxLevel);
    o.voxLevel = image.byte(vox.address) > 9 ? 0 : field(OptionField::VoxLevel);
    o.voxDelay = readAs(field(OptionField::VoxDelay), 3, 1);
    o.step = readAs(field(OptionField::Step), 4, 4);
    o.pttIdType = PttIdType(readAs(field(OptionField::PttIdType), 2, 0));
    o.sideTone = field(OptionField::SideTone);
    o.mainWatch = field(OptionField::MainWatch);
    o.rogerTone = field(OptionField::RogerTone);

    const int priority = field(OptionField::Priority);
    o.priority = priority == 0xFF ? 0 : priority + 1;

    const int wait = field(OptionField::WaitTime);
    o.waitTime = 0;
    for (size_t i = 0; i < WaitTimeUnits.size(); ++i) {
        if (WaitTimeUnits[i] == wait) {
            o.waitTime = int(i);
            break;
        }
    }

    o.pin = readText(image, PinAt, TextSize);
    o.message = readText(image, MessageAt, TextSize);

    switch (o.pttIdType) {
    case PttIdType::Msk:
        o.bot = readText(image, BotAt, MskCodeSize);
        o.eot = readText(image, EotAt, MskCodeSize);
        break;
    case PttIdType::Dtmf:
        o.bot = readDtmfCode(image, BotAt, BotLengthAt);
        o.eot = readDtmfCode(image, EotAt, EotLengthAt);
        break;
    case PttIdType::FiveTone:
        o.bot = readNibbles(image, BotAt, FiveToneCodeBytes).left(FiveToneDigits);
        o.eot = readNibbles(image, EotAt, FiveToneCodeBytes).left(FiveToneDigits);
        break;
    }
    return o;
}

void writeOptionalFeatures(MemoryImage &image, const OptionalFeatures &o)
{
    auto put = [&image](OptionField f, int v) { writeOptionField(image, f, v); };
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
    put(OptionField::Colour, o.colour + 1);

    static constexpr int kVoiceStored[3] = {0, 2, 3};
    put(OptionField::Voice, kVoiceStored[qBound(0, o.voice, 2)]);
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
    put(OptionField::Priority, o.priority == 0 ? 0xFF : o.priority - 1);
    put(OptionField::WaitTime,
        WaitTimeUnits[size_t(qBound(0, o.waitTime, int(WaitTimeUnits.size()) - 1))]);

    image.fill(TextRow, 16, 0xFF);
    writeText(image, PinAt, TextSize, o.pin);
    writeText(image, MessageAt, TextSize, o.message);

    put(OptionField::PttIdType, int(o.pttIdType));
    switch (o.pttIdType) {
    case PttIdType::Msk:
        image.fill(BotAt, MskCodeSize, 0xFF);
        writeText(image, BotAt, MskCodeSize, o.bot);
        image.fill(EotAt, MskCodeSize, 0xFF);
        writeText(image, EotAt, MskCodeSize, o.eot);
        break;
    case PttIdType::Dtmf: {
        const QString bot = o.bot.left(DtmfMaxDigits);
        const QString eot = o.eot.left(DtmfMaxDigits);
        image.setByte(BotLengthAt, quint8(bot.size()));
        image.setByte(EotLengthAt, quint8(eot.size()));
        writeNibbles(image, BotAt, DtmfCodeBytes, bot);
        writeNibbles(image, EotAt, DtmfCodeBytes, eot);
        break;
    }
    case PttIdType::FiveTone:
        writeNibbles(image, BotAt, FiveToneCodeBytes, o.bot.left(FiveToneDigits));
        writeNibbles(image, EotAt, FiveToneCodeBytes, o.eot.left(FiveToneDigits));
        break;
    }
}

} // namespace zr
