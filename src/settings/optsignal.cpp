#include "settings/optsignal.h"

#include "base/check.h"
#include "image/fields.h"

#include <algorithm>

namespace zr::OptSignal {

namespace {

// Each setting is its stored byte, read by its rule as a count of steps:
// shown = first + step x count.
struct Setting
{
    ByteSetting byte;
    int first;
    int step;
};

constexpr Setting kSettings[Count] = {
    // byte / 5, above 18 taken as 6: 100-1000 ms by 50
    {{Region::OptSignal, {0, 18, 6, 0, false, 5}}, 100, 50},
    // above 15 taken as 10
    {{Region::OptSignal + 1, {0, 15, 10}}, 0, 1},
};

const Setting &setting(int index)
{
    ZR_CHECK(index >= 0 && index < Count, "option signal: no value %d", index);
    return kSettings[index];
}

} // namespace

int address(int index)
{
    return setting(index).byte.address;
}

Range range(int index)
{
    const Setting &s = setting(index);
    return {s.first + s.step * s.byte.low(), s.first + s.step * s.byte.high(), s.step};
}

int clampValue(int index, int value)
{
    const Range r = range(index);
    const int v = std::clamp(value, r.minimum, r.maximum);
    return r.minimum + (v - r.minimum) / r.step * r.step;
}

int read(const MemoryImage &image, int index)
{
    const Setting &s = setting(index);
    return s.first + s.step * s.byte.read(image);
}

void write(MemoryImage &image, int index, int value)
{
    const Setting &s = setting(index);
    s.byte.write(image, (clampValue(index, value) - s.first) / s.step);
}

} // namespace zr::OptSignal
