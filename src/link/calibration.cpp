/*
 * Translates the calibration block between its packed bytes and one plain integer per field.
 * calibrationFields() is the table that the whole-block functions walk; an entry's kind and index
 * decide whether its value lies in a list byte, a split ramp rate, a power byte or a two-byte
 * number. decodeCalibration() and encodeCalibration() only route values between those entries and
 * the three arrays of Calibration, leaving the bit work to the single-field functions.
 */
#include "link/calibration.h"

#include "image/fields.h"
#include "image/memoryimage.h"

#include <algorithm>

namespace zr {

namespace {

constexpr int Base = Region::Calibration;
constexpr int FineGains = Base + 0x10; ///< five 16-bit fields
constexpr int RampUp = Base + 0x1A;
constexpr int RampDown = Base + 0x1B;
constexpr int Limit = Base + 0x1C;
constexpr int ToneLevel = Base + 0x1E;
constexpr int Powers = Base + 0x20; ///< twelve bytes
// Equals 63 * 256 + 255, the largest value whose high byte stays below 64.
constexpr int MaxWord = 16383;

// Where each two-byte number field lives (field index -> address).
constexpr struct
{
    int field;
    int address;
} kWordFields[] = {{0, FineGains},     {1, FineGains + 2}, {2, FineGains + 4}, {3, FineGains + 6},
                   {4, FineGains + 8}, {6, Limit},         {7, ToneLevel}};
// Lies between word fields 4 and 6 but has no entry in kWordFields, so it must be tested for
// before wordAddress() is called.
constexpr int RampUpField = 5;
constexpr int RampDownField = 8;
constexpr int FirstPowerField = 9;

int word(const MemoryImage &image, int address)
{
    const int high = image.byte(address);
    // 0x3F 0xFF gives 16383, and 0x40 0x00 gives 16383 as well, not 16384.
    return high < 64 ? high * 256 + image.byte(address + 1) : MaxWord;
}

// The four modes' lists: disc input, mic input, audio output, mod output at
// 0xFC0 + 4m + 0..3.
constexpr int ListsPerMode = 4;
constexpr int ListMaximum = 7;

int listAddress(const CalibrationField &f)
{
    // Input and output lists are numbered separately, two to a mode. Output index 5 is mode 2 with
    // offset 2 + 1, which is address 0xFCB.
    const int mode = f.index / 2;
    const int offset = (f.kind == CalibrationKind::InputGain ? 0 : 2) + f.index % 2;
    return Base + ListsPerMode * mode + offset;
}

// A list byte of 8 or more reads as 0.
ByteSetting listSetting(const CalibrationField &f)
{
    return {listAddress(f), {0, ListMaximum, 0}};
}

ByteSetting powerSetting(const CalibrationField &f)
{
    // Index 9 lands on 0xFE0 and index 20 on 0xFEB.
    return {Powers + f.index - FirstPowerField, {0, 255, 0}};
}

// The ramp-up rate is kept halved in 0xFDA, its lowest bit in 0xFDB.
constexpr BitField RampUpHalf{RampUp, 0x3F};
// This mask and the next divide one byte between the two ramp rates and must not overlap.
constexpr BitField RampUpLowBit{RampDown, 0x80};
constexpr BitField RampDownRate{RampDown, 0x7F};

int wordAddress(int field)
{
    for (const auto &w : kWordFields) {
        if (w.field == field)
            return w.address;
    }
    // Callers sort out the ramp and power fields first. An index missing from the table gives -1,
    // an address that MemoryImage::byte() and setByte() refuse.
    return -1;
}

} // namespace

const std::array<CalibrationField, 37> &calibrationFields()
{
    using K = CalibrationKind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The 37 entries are 16 gain lists and 21 numbers.
    static const std::array<CalibrationField, 37> fields{{
        {"wide.disc_input", K::InputGain, 0},
        {"wide.mic_input", K::InputGain, 1},
        {"wide.audio_output", K::OutputGain, 0},
        {"wide.mod_output", K::OutputGain, 1},
        {"narrow.disc_input", K::InputGain, 2},
        {"narrow.mic_input", K::InputGain, 3},
        {"narrow.audio_output", K::OutputGain, 2},
        {"narrow.mod_output", K::OutputGain, 3},
        {"compand_wide.disc_input", K::InputGain, 4},
        {"compand_wide.mic_input", K::InputGain, 5},
        {"compand_wide.audio_output", K::OutputGain, 4},
        {"compand_wide.mod_output", K::OutputGain, 5},
        {"compand_narrow.disc_input", K::InputGain, 6},
        {"compand_narrow.mic_input", K::InputGain, 7},
        {"compand_narrow.audio_output", K::OutputGain, 6},
        {"compand_narrow.mod_output", K::OutputGain, 7},
        {"fine_input_gain", K::Number, 0},
        {"fine_audio_output_gain", K::Number, 1},
        {"fine_mod_output_gain", K::Number, 2},
        {"audio_offset_gain", K::Number, 3},
        {"mod_offset_gain", K::Number, 4},
        {"ramp_up", K::Number, 5},
        {"limit", K::Number, 6},
        {"tone_tx_level", K::Number, 7},
        {"ramp_down", K::Number, 8},
        {"low_power_134_140", K::Number, 9},
        {"low_power_140_150", K::Number, 10},
        {"low_power_150_176", K::Number, 11},
        {"low_power_400_430", K::Number, 12},
        {"low_power_430_450", K::Number, 13},
        {"low_power_450_480", K::Number, 14},
        {"high_power_134_140", K::Number, 15},
        {"high_power_140_150", K::Number, 16},
        {"high_power_150_176", K::Number, 17},
        {"high_power_400_430", K::Number, 18},
        {"high_power_430_450", K::Number, 19},
        {"high_power_450_480", K::Number, 20},
    }};
    return fields;
}

QList<BitSpan> calibrationFieldBits(const CalibrationField &f)
{
    // The whole byte belongs to the field although an index needs only three bits, because the
    // upper bits decide whether it reads as 0.
    if (f.kind != CalibrationKind::Number)
        return {{listAddress(f), 0xFF}};
    // Bits 6-7 of the first byte are included, though reading ignores them, because a write clears
    // them.
    if (f.index == RampUpField)
        return {{RampUp, 0xFF}, RampUpLowBit.span()};
    if (f.index == RampDownField)
        return {RampDownRate.span()};
    if (f.index >= FirstPowerField)
        return {{powerSetting(f).address, 0xFF}};
    const int at = wordAddress(f.index);
    return {{at, 0xFF}, {at + 1, 0xFF}};
}

int calibrationFieldLimit(const CalibrationField &f)
{
    return f.kind == CalibrationKind::Number ? calibrationFieldMaximum(f.index) : ListMaximum;
}

int readCalibrationField(const MemoryImage &image, const CalibrationField &f)
{
    // The kind has to be settled before the index: 5 is a gain list for InputGain or OutputGain,
    // but the ramp-up rate for Number.
    if (f.kind != CalibrationKind::Number)
        return listSetting(f).read(image);
    // A half of 21 with the low bit set reads as 43.
    if (f.index == RampUpField)
        return RampUpHalf.read(image) * 2 + RampUpLowBit.read(image);
    if (f.index == RampDownField)
        return RampDownRate.read(image);
    if (f.index >= FirstPowerField)
        return powerSetting(f).read(image);
    return word(image, wordAddress(f.index));
}

void writeCalibrationField(MemoryImage &image, const CalibrationField &f, int value)
{
    // Clamping first is what makes the splits below fit: a ramp rate of at most 127 halves to at
    // most 63, and a word's high byte stays below 64, so it reads back unchanged.
    const int n = std::clamp(value, 0, calibrationFieldLimit(f));
    if (f.kind != CalibrationKind::Number) {
        listSetting(f).write(image, n);
    } else if (f.index == RampUpField) {
        image.setByte(RampUp, quint8(n / 2)); // the whole byte: bits 6-7 end up 0
        RampUpLowBit.write(image, n % 2);
    } else if (f.index == RampDownField) {
        // Goes through the bit field because bit 7 of this byte belongs to the ramp-up rate.
        RampDownRate.write(image, n);
    } else if (f.index >= FirstPowerField) {
        powerSetting(f).write(image, n);
    } else {
        const int at = wordAddress(f.index);
        // For example 1000 is stored as 3 and 232.
        image.setByte(at, quint8(n / 256));
        image.setByte(at + 1, quint8(n % 256));
    }
}

int calibrationFieldMaximum(int index)
{
    // Both indexes are below FirstPowerField, so without this test they would get MaxWord.
    if (index == RampUpField || index == RampDownField)
        return 127;
    return index >= FirstPowerField ? 255 : MaxWord;
}

Calibration decodeCalibration(const MemoryImage &image)
{
    Calibration c;
    for (const CalibrationField &f : calibrationFields()) {
        const int v = readCalibrationField(image, f);
        // The array accesses are unchecked; they rely on the table's indexes staying within 0-7
        // for the lists and 0-20 for the numbers.
        switch (f.kind) {
        case CalibrationKind::InputGain:
            c.input[size_t(f.index)] = v;
            break;
        case CalibrationKind::OutputGain:
            c.output[size_t(f.index)] = v;
            break;
        case CalibrationKind::Number:
            c.field[size_t(f.index)] = v;
            break;
        }
    }
    return c;
}

void encodeCalibration(MemoryImage &image, const Calibration &values)
{
    // Encoding a decoded block need not give the same bytes: a word of 0x40 0x00 comes back as
    // 0x3F 0xFF, and a list byte of 8 or more as 0.
    for (const CalibrationField &f : calibrationFields()) {
        switch (f.kind) {
        case CalibrationKind::InputGain:
            writeCalibrationField(image, f, values.input[size_t(f.index)]);
            break;
        case CalibrationKind::OutputGain:
            writeCalibrationField(image, f, values.output[size_t(f.index)]);
            break;
        case CalibrationKind::Number:
            writeCalibrationField(image, f, values.field[size_t(f.index)]);
            break;
        }
    }
}

QStringList inputGainTexts()
{
    QStringList t{QStringLiteral("0db")};
    // A text's position is the list index stored in the image, so the order matters; index 2 reads
    // 6.4db.
    for (int k = 1; k <= 7; ++k)
        t.append(QString::number(k * 3.2, 'f', 1) + QStringLiteral("db"));
    return t;
}

QStringList outputGainTexts()
{
    QStringList t{QStringLiteral("Mute")};
    for (int k = 1; k <= 6; ++k)
        t.append(QString::number(k * 3.2 - 22.4, 'f', 1) + QStringLiteral("db"));
    // The formula would print index 7 with a decimal, so this text is added by hand.
    t.append(QStringLiteral("0db"));
    return t;
}

} // namespace zr
