#include "settings/optsignal.h"

#include "base/check.h"

#include <algorithm>

namespace zr::OptSignal {

namespace {

constexpr Range kRanges[Count] = {{100, 1000, 50}, {0, 15, 1}};
constexpr int NormalReadAs = 6; // index read for a byte above 18 * 5 + 4
constexpr int NormalMaxIndex = 18;
constexpr int CarrierReadAs = 10; // value read for a byte above 15

} // namespace

int address(int index)
{
    ZR_CHECK(index >= 0 && index < Count, "option signal: no value %d", index);
    return Region::OptSignal + index;
}

Range range(int index)
{
    ZR_CHECK(index >= 0 && index < Count, "option signal: no value %d", index);
    return kRanges[index];
}

int normalFromByte(quint8 b)
{
    int i = b / 5;
    if (i > NormalMaxIndex)
        i = NormalReadAs;
    return i * 50 + 100;
}

quint8 normalToByte(int ms)
{
    return quint8((clampValue(0, ms) - 100) / 50 * 5);
}

int clampValue(int index, int value)
{
    const Range r = range(index);
    const int v = std::clamp(value, r.minimum, r.maximum);
    return r.minimum + (v - r.minimum) / r.step * r.step;
}

int read(const MemoryImage &image, int index)
{
    const quint8 b = image.byte(address(index));
    if (index == 0)
        return normalFromByte(b);
    return b > 15 ? CarrierReadAs : b;
}

void write(MemoryImage &image, int index, int value)
{
    if (index == 0)
        image.setByte(address(0), normalToByte(value));
    else
        image.setByte(address(1), quint8(clampValue(1, value)));
}

} // namespace zr::OptSignal
