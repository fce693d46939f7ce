/*
 * Holds the image as one byte array and builds its default contents from a row table, the band
 * limits and the tone tables. The band limits exist twice, as numbers in m_limits and as BCD
 * digits in the image. encodeBandLimits() carries them into the image and decodeBandLimits()
 * carries them back; raw writes to those bytes leave m_limits as it was until the next decode.
 */
#include "image/memoryimage.h"

#include "base/check.h"
#include "image/tonetables.h"

namespace zr {

namespace {

struct DefaultRow
{
    // buildDefaultImage() writes the row without an address check, so this may be at most 0xFF0.
    int address;
    std::array<quint8, 16> bytes;
};

// Fixed default rows of a new image. Rows not listed are all 0xFF; the VFO
// and call-channel records (0xC00, 0xC10, 0xCF0) are derived from the band
// limits, the band-limit bytes of 0xC40 are written by encodeBandLimits, the
// kept byte 0xC46 is put back, and 0xEA0-0xFB5 hold the tone tables.
//
//   0xC40  Z  R  7  4  0  D  kept FF | A lo  | A hi  | B lo  | B hi
//   0xC70  PIN "680249"  FF FF | message "ZR740D" FF FF
//   0xC80  BOT "12345" FF FF FF | EOT "TALVER" FF FF
// clang-format off
const DefaultRow kDefaultRows[] = {
    {0xC20, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00}},
    {0xC30, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00}},
    {0xC40, {0x5A, 0x52, 0x37, 0x34, 0x30, 0x44, 0xFF, 0xFF, 0x13, 0x40, 0x17, 0x60, 0x40, 0x00,
             0x48, 0x00}},
    {0xC60, {0xC8, 0x58, 0x1C, 0x04, 0x02, 0x00, 0x01, 0x04, 0x00, 0x3A, 0x00, 0x00, 0x00, 0xFF,
             0xA0, 0xFF}},
    {0xC70, {0x36, 0x38, 0x30, 0x32, 0x34, 0x39, 0xFF, 0xFF, 0x5A, 0x52, 0x37, 0x34, 0x30, 0x44,
             0xFF, 0xFF}},
    {0xC80, {0x31, 0x32, 0x33, 0x34, 0x35, 0xFF, 0xFF, 0xFF, 0x54, 0x41, 0x4C, 0x56, 0x45, 0x52,
             0xFF, 0xFF}},
    {0xC90, {0x00, 0x14, 0xFF, 0xFF, 0x08, 0x75, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
             0xFF, 0xFF}},
    {0xD00, {0x05, 0x05, 0x05, 0x02, 0x02, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
             0xFF, 0xFF}},
    {0xD30, {0x00, 0xFF, 0xFF, 0x0A, 0xFF, 0x12, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03,
             0xFF, 0xFF}},
    {0xE00, {0x28, 0x14, 0x14, 0x14, 0x00, 0x00, 0xFF, 0x0A, 0x00, 0x12, 0x34, 0x50, 0xFF, 0xFF,
             0xFF, 0xFF}},
    {0xE20, {0x46, 0xAE, 0x46, 0xAE, 0x64, 0xAE, 0x46, 0xAE, 0x28, 0xAE, 0x46, 0xAE, 0x21, 0xAE,
             0x46, 0xAE}},
    {0xE40, {0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22,
             0x0C, 0x22}},
    {0xE50, {0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22, 0x0C, 0x22,
             0x0C, 0x22}},
    {0xE80, {0x12, 0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34,
             0x50, 0x12}},
    {0xE90, {0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34, 0x50, 0x12, 0x34, 0x50,
             0xFF, 0xFF}},
    // 0xF00-0xF03 are CTCSS entries 48 and 49; 0xF04-0xF0F are fixed values.
    {0xF00, {0x25, 0x03, 0x25, 0x41, 0x0C, 0x91, 0x0C, 0xD1, 0x0C, 0x51, 0x24, 0x41, 0x24, 0xFB,
             0x23, 0x87}},
    {0xFC0, {0x05, 0x04, 0x07, 0x05, 0x05, 0x04, 0x07, 0x04, 0x05, 0x06, 0x07, 0x07, 0x05, 0x04,
             0x07, 0x06}},
    {0xFD0, {0x00, 0x00, 0x00, 0x00, 0x2A, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0xFF,
             0x05, 0xDC}},
    {0xFE0, {0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xFF, 0xFF,
             0xFF, 0xFF}},
};
// clang-format on

quint8 bcdByte(int twoDigits)
{
    // The tens digit goes into the high nibble: 47 becomes 0x47. Hundreds are dropped, so 134
    // would become 0x34.
    return quint8(((twoDigits / 10) % 10) << 4 | (twoDigits % 10));
}

// Four BCD digits of a number 0-9999, high byte first.
void putBcd16(QByteArray &b, int address, int value)
{
    // For example 1318 is stored as 0x13 0x18.
    b[address] = char(bcdByte(value / 100));
    b[address + 1] = char(bcdByte(value % 100));
}

} // namespace

MemoryImage::MemoryImage() : m_bytes(Region::ImageSize, char(0xFF))
{
    // The array already has its full size here, which the build needs because it starts by reading
    // the kept byte.
    buildDefaultImage();
}

void MemoryImage::outside(int address, int count)
{
    ZR_FAULT("memory image: address 0x%X (+%d) is outside 0x000-0xFFF", unsigned(address), count);
}

int MemoryImage::bits(int address, quint8 mask) const
{
    // With no bit set, the loop below would find nothing to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // With mask 0x30 a byte of 0xA5 gives 0x20, shifted down to 2.
    return (byte(address) & mask) >> shift;
}

void MemoryImage::setBits(int address, quint8 mask, int value)
{
    if (mask == 0)
        return;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const quint8 old = byte(address);
    // Value bits that do not fit the mask are cut off rather than spilling into neighbours: 0x12
    // under mask 0x0F stores 2.
    setByte(address, quint8((old & ~mask) | ((value << shift) & mask)));
}

QByteArray MemoryImage::read(int address, int count) const
{
    // Checked here because mid() would quietly return fewer bytes for a range past the end.
    check(address, count);
    return m_bytes.mid(address, count);
}

void MemoryImage::write(int address, const QByteArray &data)
{
    // The whole range is checked before the first byte is copied.
    check(address, int(data.size()));
    for (int i = 0; i < data.size(); ++i)
        m_bytes[address + i] = data[i];
}

void MemoryImage::fill(int address, int count, quint8 value)
{
    check(address, count);
    for (int i = 0; i < count; ++i)
        m_bytes[address + i] = char(value);
}

void MemoryImage::replace(const QByteArray &data)
{
    // check() compares addresses with the fixed image size, not with the array, so a shorter array
    // would let accepted addresses run past its end.
    ZR_CHECK(data.size() == Region::ImageSize, "memory image: replacement of %lld bytes",
             static_cast<long long>(data.size()));
    // The baseline and m_limits do not follow; callers that need them current must update them
    // separately.
    m_bytes = data;
}

void MemoryImage::buildDefaultImage()
{
    // Read before the fill and put back after the rows, since row 0xC40 would leave 0xFF there.
    const quint8 kept = byte(Region::KeptByte);
    m_bytes.fill(char(0xFF));
    for (const DefaultRow &row : kDefaultRows)
        for (int i = 0; i < 16; ++i)
            m_bytes[row.address + i] = char(row.bytes[size_t(i)]);
    setByte(Region::KeptByte, kept);
    // Must precede the records below, because middle() reads the limits back from these bytes; the
    // table row itself holds only the default limits.
    encodeBandLimits();

    // VFO A and the call channel sit in the middle of band 0, VFO B in the
    // middle of band 1, each halved byte by byte from the stored limits.
    auto middle = [this](int band, int at) {
        const int lo = Region::BandLimitBytes + band * 4;
        const int hi = lo + 2;
        // Limits 134-176 are stored as 13 40 and 17 60, so the halves are 0x15 and 0x50 and the
        // record starts 15 50 25 00.
        setByte(at, quint8((byte(lo) + byte(hi)) / 2));
        setByte(at + 1, quint8((byte(lo + 1) + byte(hi + 1)) / 2));
        setByte(at + 2, 0x25);
        setByte(at + 3, 0x00);
    };
    for (int record : {Region::VfoA, Region::VfoB, Region::CallChannel}) {
        fill(record + 4, 4, 0x00);
        fill(record + 8, 4, 0xFF);
        setByte(record + 12, 0x18);
        setByte(record + 13, 0x00);
        fill(record + 14, 2, 0xFF);
    }
    middle(0, Region::VfoA);
    middle(1, Region::VfoB);
    middle(0, Region::CallChannel);
    // Has to follow the loop, which zeroes these four bytes in all three records; the two VFOs
    // keep the zeros.
    middle(0, Region::CallChannel + 4);

    writeToneTables();
    // Last, because any byte changed after it would make the new image count as modified.
    takeBaseline();
}

void MemoryImage::resetBandLimits()
{
    m_limits = BandLimits{};
    // Only the eight limit bytes change in the image; the VFO and call-channel records keep their
    // contents.
    encodeBandLimits();
}

void MemoryImage::encodeBandLimits()
{
    // This order is the index order that storeBandLimit() and storedBandLimit() use.
    const int values[4] = {m_limits.lower[0], m_limits.upper[0], m_limits.lower[1],
                           m_limits.upper[1]};
    for (int i = 0; i < 4; ++i)
        storeBandLimit(i, values[i]);
}

void MemoryImage::storeBandLimit(int index, int mhz)
{
    const int at = Region::BandLimitBytes + 2 * index;
    // Three digits, left-aligned in two bytes: 134 becomes 0x13 0x40.
    setByte(at, bcdByte(mhz / 10));
    setByte(at + 1, quint8((mhz % 10) << 4));
}

int MemoryImage::storedBandLimit(int index) const
{
    const int at = Region::BandLimitBytes + 2 * index;
    // The low nibble of the second byte is ignored, so 0x13 0x4F still reads as 134.
    const int d1 = byte(at) >> 4, d2 = byte(at) & 0xF, d3 = byte(at + 1) >> 4;
    return d1 > 9 || d2 > 9 || d3 > 9 ? -1 : d1 * 100 + d2 * 10 + d3;
}

std::optional<BandLimits> MemoryImage::storedBandLimits() const
{
    int values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = storedBandLimit(i);
        // One bad digit rejects all four limits, so stored and default values are never mixed.
        if (values[i] < 0)
            return std::nullopt;
    }
    BandLimits limits;
    limits.lower[0] = values[0];
    limits.upper[0] = values[1];
    limits.lower[1] = values[2];
    limits.upper[1] = values[3];
    for (int band = 0; band < 2; ++band) {
        if (limits.lower[band] >= limits.upper[band])
            return std::nullopt;
    }
    return limits;
}

void MemoryImage::decodeBandLimits()
{
    // The fallback also rewrites the image bytes. finishRadioRead() takes the baseline before it
    // decodes, so unusable limits from a radio leave the image modified.
    if (const std::optional<BandLimits> stored = storedBandLimits())
        m_limits = *stored;
    else
        resetBandLimits();
}

void MemoryImage::writeToneTables()
{
    // The 50 entries end at 0xF03 and so replace the first four bytes of default row 0xF00.
    for (size_t i = 0; i < CtcssTable.size(); ++i)
        putBcd16(m_bytes, Region::CtcssTable + 2 * int(i), CtcssTable[i]);
    // The 83 entries end at 0xFB5, just below the option-signal bytes.
    for (size_t i = 0; i < DcsImageTable.size(); ++i)
        putBcd16(m_bytes, Region::DcsTable + 2 * int(i), DcsImageTable[i]);
}

} // namespace zr
