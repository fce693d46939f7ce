/*
 * Stores a decoded value as its one byte; with zeroIsOff set, 0 passes the range check even when
 * low is above 0.
 */
#include "image/bytesetting.h"

#include "base/check.h"

#include <QtGlobal>

namespace zr {

void ByteSetting::write(MemoryImage &image, int value) const
{
    if (value == NoEntry)
        return;
    const bool off = zeroIsOff && value == 0;
    ZR_CHECK(off || (value >= low && value <= high),
             "ByteSetting at 0x%03X: value %d outside %d..%d", address, value, low, high);
    image.setByte(address, quint8(encode(value)));
}

} // namespace zr
