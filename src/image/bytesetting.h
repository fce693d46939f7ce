#pragma once

#include "image/memoryimage.h"

namespace zr {

/// One setting kept in one whole byte, seen through its read-as rule.
///
/// The decoded value is what an editor shows: a count of units or the index
/// of a list entry. A stored byte `b` decodes to `b - storedOffset` when that
/// lies in `low`..`high`, otherwise to `readAs`. When `zeroIsOff` is set the
/// decoded value 0 means "Off" and is kept as 0xFF. A `readAs` of
/// `ByteSetting::NoEntry` means the stored byte has no decoded value at all;
/// handing `NoEntry` back leaves the stored byte as it is.
struct ByteSetting
{
    static constexpr int NoEntry = -1;

    int address;
    int low;
    int high;
    int readAs;
    int storedOffset = 0;
    bool zeroIsOff = false;

    /// The decoded value of the stored byte `b`.
    constexpr int decode(int b) const
    {
        if (zeroIsOff && b == 0xFF)
            return 0;
        const int v = b - storedOffset;
        return v >= low && v <= high ? v : readAs;
    }
    /// The byte that stores `value`, which must be `low`..`high` or 0 for Off.
    constexpr int encode(int value) const
    {
        return zeroIsOff && value == 0 ? 0xFF : value + storedOffset;
    }

    int read(const MemoryImage &image) const { return decode(image.byte(address)); }
    /// Stores `value`; `NoEntry` keeps the stored byte. Any other value outside
    /// the setting's range is a programming fault.
    void write(MemoryImage &image, int value) const;
};

} // namespace zr
