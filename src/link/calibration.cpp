#include "link/calibration.h"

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
constexpr int MaxWord = 16383;

// Where each two-byte number field lives (field index -> address).
constexpr struct
{
    int field;
    int address;
} kWordFields[] = {{0, FineGains},     {1, FineGains + 2}, {2, FineGains + 4}, {3, FineGains + 6},
                   {4, FineGains + 8}, {6, Limit},         {7, ToneLevel}};
constexpr int RampUpField = 5;
constexpr int RampDownField = 8;
constexpr int FirstPowerField = 9;

int word(const MemoryImage &image, int address)
{
    const int high = image.byte(address);
    return high < 64 ? high * 256 + image.byte(address + 1) : MaxWord;
}

} // namespace

int calibrationFieldMaximum(int index)
{
    if (index == RampUpField || index == RampDownField)
        return 127;
    return index >= FirstPowerField ? 255 : MaxWord;
}

Calibration decodeCalibration(const MemoryImage &image)
{
    Calibration c;
    for (int mode = 0; mode < 4; ++mode) {
        auto list = [&](int offset) {
            const int b = image.byte(Base + 4 * mode + offset);
            return b < 8 ? b : 0;
        };
        c.input[2 * mode] = list(0);
        c.input[2 * mode + 1] = list(1);
        c.output[2 * mode] = list(2);
        c.output[2 * mode + 1] = list(3);
    }
    for (const auto &w : kWordFields)
        c.field[w.field] = word(image, w.address);
    c.field[RampUpField] = image.bits(RampUp, 0x3F) * 2 + image.bits(RampDown, 0x80);
    c.field[RampDownField] = image.bits(RampDown, 0x7F);
    for (int i = 0; i < 12; ++i)
        c.field[FirstPowerField + i] = image.byte(Powers + i);
    return c;
}

void encodeCalibration(MemoryImage &image, const Calibration &values)
{
    auto clamp = [&](int index) {
        return std::clamp(values.field[index], 0, calibrationFieldMaximum(index));
    };
    for (int mode = 0; mode < 4; ++mode) {
        image.setByte(Base + 4 * mode, quint8(std::clamp(values.input[2 * mode], 0, 7)));
        image.setByte(Base + 4 * mode + 1, quint8(std::clamp(values.input[2 * mode + 1], 0, 7)));
        image.setByte(Base + 4 * mode + 2, quint8(std::clamp(values.output[2 * mode], 0, 7)));
        image.setByte(Base + 4 * mode + 3, quint8(std::clamp(values.output[2 * mode + 1], 0, 7)));
    }
    for (const auto &w : kWordFields) {
        const int n = clamp(w.field);
        image.setByte(w.address, quint8(n / 256));
        image.setByte(w.address + 1, quint8(n % 256));
    }
    const int up = clamp(RampUpField);
    image.setByte(RampUp, quint8(up / 2));
    image.setByte(RampDown, quint8((up % 2) * 128 | clamp(RampDownField)));
    for (int i = 0; i < 12; ++i)
        image.setByte(Powers + i, quint8(clamp(FirstPowerField + i)));
}

QStringList inputGainTexts()
{
    QStringList t{QStringLiteral("0db")};
    for (int k = 1; k <= 7; ++k)
        t.append(QString::number(k * 3.2, 'f', 1) + QStringLiteral("db"));
    return t;
}

QStringList outputGainTexts()
{
    QStringList t{QStringLiteral("Mute")};
    for (int k = 1; k <= 6; ++k)
        t.append(QString::number(k * 3.2 - 22.4, 'f', 1) + QStringLiteral("db"));
    t.append(QStringLiteral("0db"));
    return t;
}

} // namespace zr
