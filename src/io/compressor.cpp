#include "io/compressor.h"

#include <algorithm>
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

/// How often each byte value occurs in `in`. Four tables, so that a run of
/// one value does not make every increment wait for the one before.
std::array<qsizetype, 256> byteCounts(const quint8 *in, qsizetype length)
{
    std::array<std::array<quint32, 256>, 4> partial{};
    qsizetype i = 0;
    for (; i + 4 <= length; i += 4) {
        ++partial[0][in[i]];
        ++partial[1][in[i + 1]];
        ++partial[2][in[i + 2]];
        ++partial[3][in[i + 3]];
    }
    for (; i < length; ++i)
        ++partial[0][in[i]];
    std::array<qsizetype, 256> counts{};
    for (size_t value = 0; value < 256; ++value)
        counts[value] = qsizetype(partial[0][value]) + partial[1][value] + partial[2][value] +
                        partial[3][value];
    return counts;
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

    const std::array<qsizetype, 256> counts = byteCounts(in, length);
    // Ties go to the highest value.
    int eliminated = 0;
    qsizetype count = 0;
    for (int value = 0; value < 256; ++value) {
        if (counts[size_t(value)] >= count) {
            count = counts[size_t(value)];
            eliminated = value;
        }
    }

    // A code records at most seven E, so the pass writes at least this many
    // codes: when even that many would not pay off, the pass is refused
    // without being made.
    const qsizetype literalCount = length - count;
    const qsizetype fewestCodes = (count + GroupSize - 1) / GroupSize;
    if (4 + fewestCodes + literalCount + 1 > length - 1 && count < ForcedPassCount)
        return false;

    // Every code but the last covers at least seven input bytes. The codes
    // are written from offset 7 on, the literals after room for the most
    // codes there can be; they move down to follow the codes at the end.
    // One spare byte takes the store of an E the group loop makes in the
    // literal slot it then does not keep.
    const qsizetype mostCodes = length / GroupSize + 2;
    QByteArray out(7 + mostCodes + literalCount + 1, Qt::Uninitialized);
    auto *const start = reinterpret_cast<quint8 *>(out.data());
    quint8 *code = start + 7;
    quint8 *const literalStart = code + mostCodes;
    quint8 *literal = literalStart;

    // The codes end with the last E; everything after it is literals.
    const auto e = quint8(eliminated);
    const quint8 *p = in;
    const quint8 *codedEnd = in;
    if (count > 0) {
        codedEnd = in + length;
        while (*(codedEnd - 1) != e)
            --codedEnd;
    }
    // A group starts with seven positions; one that holds an E is a group
    // code, and so is the last one, however short. A group without E
    // becomes a run: the literals up to the next E (code 0x80 + their
    // number beyond seven), or 134 literals when no E comes that soon.
    while (p < codedEnd) {
        const int positions = int(std::min<qsizetype>(GroupSize, codedEnd - p));
        int bits = 0;
        for (int k = 0; k < positions; ++k) {
            const quint8 x = p[k];
            const bool isE = x == e;
            bits = (bits << 1) | int(isE);
            *literal = x;
            literal += !isE;
        }
        p += positions;
        if (bits > 0) {
            *code++ = quint8(bits << (GroupSize - positions));
            continue;
        }
        // An E is still ahead, so a scan that finds none has seen the full
        // longest run.
        constexpr qsizetype RunRest = LongRun - GroupSize;
        const qsizetype window = std::min<qsizetype>(RunRest, codedEnd - p);
        const auto *next = static_cast<const quint8 *>(std::memchr(p, e, size_t(window)));
        const qsizetype run = next ? next - p : RunRest;
        std::memcpy(literal, p, size_t(run));
        literal += run;
        p += run;
        if (next) {
            *code++ = quint8(0x80 | run);
            ++p;
        } else {
            *code++ = 0xFF;
        }
    }
    const qsizetype rest = length - (p - in);
    std::memcpy(literal, p, size_t(rest));
    literal += rest;

    const qsizetype f = 4 + (code - (start + 7));
    const qsizetype t = literal - literalStart;
    if (f + t + 1 > length - 1 && count < ForcedPassCount)
        return false;
    if (f >= FieldLimit)
        return false;

    start[0] = quint8(f >> 16);
    start[1] = quint8(f >> 8);
    start[2] = quint8(f);
    start[3] = e;
    start[4] = quint8(count >> 16);
    start[5] = quint8(count >> 8);
    start[6] = quint8(count);
    std::memmove(code, literalStart, size_t(t));
    out.truncate(3 + f + t);
    buffer = std::move(out);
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
