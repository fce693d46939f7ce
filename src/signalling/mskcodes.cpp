#include "signalling/mskcodes.h"

#include "base/check.h"
#include "image/fields.h"

namespace zr::msk {

namespace {

// MSK codes, 0xCC0-0xCE7, one character per byte, 0xFF filler.
//
//         +0 .. +3        +4 .. +7        +8 .. +B        +C .. +F
//  0xCC0  own ID code     call list 1     call list 2     call list 3
//  0xCD0  call list 4     call list 5     call list 6     call list 7
//  0xCE0  call list 8     call list 9     (0xCE8- not MSK)

constexpr int kCodes = 0xCC0;

ByteText code(int n)
{
    ZR_CHECK(n >= 0 && n < CodeCount, "MSK code %d does not exist", n);
    return {kCodes + CodeLength * n, CodeLength, ByteText::Read::SkipFiller,
            ByteText::Write::Exact};
}

} // namespace

QString readCode(const MemoryImage &image, int n)
{
    return code(n).read(image);
}

void writeCode(MemoryImage &image, int n, const QString &text)
{
    code(n).write(image, text);
}

bool isCodeChar(QChar c)
{
    return HexCode.has(c.toUpper());
}

} // namespace zr::msk
