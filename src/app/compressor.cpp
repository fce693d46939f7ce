#include "app/compressor.h"

#include <array>
#include <cstring>

namespace zr {

namespace {

/// Numbers in a pass header are 24-bit; a buffer that needs more is never encoded.
constexpr qsizetype FieldLimit = qsizetype(1) << 24;
/// A pass that removes at least this many bytes is kept even when its output
/// grows; such passes shrink the data on any input that has them.
constexpr qsizetype ForcedPassCount = 1100;
constexpr int GroupSize = 7;
/// Longest run a single code describes: 134 literals (code 0xFF).
constexpr int LongRun = 134;

void appendBe24(QByteArray &out, qsizetype value)
{
    out.append(char((value >> 16) & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

qsizetype be24(const quint8 *p)
{
    return (qsizetype(p[0]) << 16) | (qsizetype(p[1]) << 8) | qsizetype(p[2]);
}

} // namespace

bool EncodePass(QByteArray &buffer)
{
    const qsizetype length = buffer.size();
    if (length >= FieldLimit)
        return false;
    const auto *in = reinterpret_cast<const quint8 *>(buffer.constData());

    std::array<qsizetype, 256> counts{};
    for (qsizetype i = 0; i < length; ++i)
        ++counts[in[i]];
    // Ties go to the highest value.
    int eliminated = 0;
    qsizetype count = 0;
    for (int value = 0; value < 256; ++value) {
        if (counts[size_t(value)] >= count) {
            count = counts[size_t(value)];
            eliminated = value;
        }
    }

    // The code section: E, N, then the group codes.
    QByteArray codes;
    codes.reserve(4 + length / GroupSize + 2);
    codes.append(char(eliminated));
    appendBe24(codes, count);
    QByteArray literals;
    literals.reserve(length - count);

    int bits = 0;
    int k = 0;
    qsizetype found = 0;
    qsizetype j = 0;
    while (found < count) {
        const quint8 x = in[j];
        if (x == eliminated) {
            if (k >= GroupSize) {
                codes.append(char((k - GroupSize) | 0x80));
                bits = 0;
                k = -1;
            } else {
                bits |= 1 << (6 - k);
            }
            ++found;
        } else {
            literals.append(char(x));
        }
        ++j;
        ++k;
        if (k == GroupSize && bits > 0) {
            codes.append(char(bits));
            bits = 0;
            k = 0;
        } else if (k == LongRun) {
            codes.append(char(0xFF));
            bits = 0;
            k = 0;
        }
    }
    if (bits > 0)
        codes.append(char(bits));
    literals.append(buffer.constData() + j, length - j);

    const qsizetype f = codes.size();
    const qsizetype t = literals.size();
    if (f + t + 1 > length - 1 && count < ForcedPassCount)
        return false;
    if (f >= FieldLimit)
        return false;

    QByteArray out;
    out.reserve(3 + f + t);
    appendBe24(out, f);
    out.append(codes);
    out.append(literals);
    buffer = out;
    return true;
}

bool DecodePass(QByteArray &buffer)
{
    const qsizetype length = buffer.size();
    if (length < 7)
        return false;
    const auto *in = reinterpret_cast<const quint8 *>(buffer.constData());
    const qsizetype f = be24(in);
    const quint8 eliminated = in[3];
    const qsizetype count = be24(in + 4);
    // The code section holds E and N; the literals start right after it.
    if (f < 4 || f > length - 3 || count < 1)
        return false;
    const qsizetype codeEnd = f + 3;
    const qsizetype outSize = (length - codeEnd) + count;
    if (outSize > MaxDecodedSize)
        return false;

    QByteArray out(outSize, Qt::Uninitialized);
    auto *o = reinterpret_cast<quint8 *>(out.data());
    qsizetype w = 0;
    qsizetype code = 7;
    qsizetype lit = codeEnd;
    qsizetype restored = 0;
    while (restored < count) {
        if (code >= codeEnd)
            return false;
        const quint8 c = in[code++];
        if (c & 0x80) {
            const qsizetype run = (c & 0x7F) + GroupSize;
            if (length - lit < run)
                return false;
            std::memcpy(o + w, in + lit, size_t(run));
            w += run;
            lit += run;
            if (run != LongRun) {
                o[w++] = eliminated;
                ++restored;
            }
        } else {
            if (c == 0) // never written by a pass
                return false;
            for (int bit = 6; bit >= 0 && restored < count; --bit) {
                if (c & (1 << bit)) {
                    o[w++] = eliminated;
                    ++restored;
                } else {
                    if (lit >= length)
                        return false;
                    o[w++] = in[lit++];
                }
            }
        }
    }
    // A pass writes no code after its last E, so f must end where the codes did.
    if (code != codeEnd)
        return false;
    std::memcpy(o + w, in + lit, size_t(length - lit));
    buffer = out;
    return true;
}

bool EncodeData(QByteArray &buffer, int maxPasses)
{
    QByteArray work = buffer;
    int passes = 0;
    while (EncodePass(work)) {
        if (++passes > maxPasses)
            return false;
    }
    work.append(char(passes));
    buffer = work;
    return true;
}

bool DecodeData(QByteArray &buffer)
{
    if (buffer.isEmpty())
        return false;
    const int passes = quint8(buffer.back());
    QByteArray work = buffer.first(buffer.size() - 1);
    qsizetype produced = 0;
    for (int i = 0; i < passes; ++i) {
        if (!DecodePass(work))
            return false;
        produced += work.size();
        if (produced > MaxDecodeWork)
            return false;
    }
    buffer = work;
    return true;
}

} // namespace zr
