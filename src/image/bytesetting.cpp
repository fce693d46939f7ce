#include "image/bytesetting.h"

#include <QtGlobal>

namespace zr {

void ByteSetting::write(MemoryImage &image, int value) const
{
    if (value == NoEntry)
        return;
    const bool off = zeroIsOff && value == 0;
    if (!off && (value < low || value > high))
        qFatal("ByteSetting at 0x%03X: value %d outside %d..%d", address, value, low, high);
    image.setByte(address, quint8(encode(value)));
}

} // namespace zr
