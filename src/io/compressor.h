#pragma once

#include <QByteArray>

namespace zr {

// Byte elimination: each pass removes every occurrence of the most frequent
// byte value E and records where they stood in a stream of group codes.
//
//   offset 0      3 bytes  f, length of what follows up to the literals (E, N, codes)
//   offset 3      1 byte   E, the eliminated value
//   offset 4      3 bytes  N, how many E the pass removed
//   offset 7      f-4      group codes
//   offset 3+f    rest     literals: the input without its E bytes, in order
//
//   code 0x01-0x7F  seven positions, bit 6 first: set = one E, clear = next literal
//   code 0x80-0xFE  (code & 0x7F) + 7 literals, then one E
//   code 0xFF       134 literals, no E
//
// Passes repeat while they pay off; the encoded buffer is the last pass's
// output followed by one byte, the number of passes. Numbers are 24-bit
// big-endian, so a pass is only tried on buffers shorter than 2^24 bytes.

/// Largest buffer any decoding pass may produce: far beyond a real data file
/// (4112 bytes) and small enough that hostile input cannot exhaust memory.
constexpr int MaxDecodedSize = 1 << 20;

/// Most bytes the passes of one decode may produce together. A data file
/// needs about a megabyte at the very most (255 passes of its own size); the
/// bound keeps the decode of any input, however crafted, to milliseconds.
constexpr qsizetype MaxDecodeWork = qsizetype(8) * MaxDecodedSize;

/// Most passes the trailing pass-count byte can record.
constexpr int MaxPasses = 255;

/// One elimination pass: replaces `buffer` by the pass output and returns
/// true when the pass is accepted, otherwise leaves it unchanged.
bool EncodePass(QByteArray &buffer);
/// Undoes one pass; false (buffer unchanged) when the bytes are not a pass.
bool DecodePass(QByteArray &buffer);

/// Replaces `buffer` by its encoded form (passes, then the pass count byte).
/// Returns false and leaves `buffer` unchanged when more than `maxPasses`
/// passes would be accepted, since the count byte could not record them.
/// `maxPasses` is below MaxPasses only in tests.
bool EncodeData(QByteArray &buffer, int maxPasses = MaxPasses);
/// Replaces an encoded buffer by the bytes that were encoded; false (buffer
/// unchanged) when it is damaged.
bool DecodeData(QByteArray &buffer);

} // namespace zr
