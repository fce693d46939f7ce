#pragma once

#include <QByteArray>

namespace zr {

/// Largest buffer any decoding pass may produce: far beyond a real data file
/// (4112 bytes) and small enough that hostile input cannot exhaust memory.
constexpr int MaxDecodedSize = 1 << 20;

/// One elimination pass: replaces `buffer` by the pass output and returns
/// true when the pass is accepted, otherwise leaves it unchanged.
bool EncodePass(QByteArray &buffer);
/// Undoes one pass; false (buffer unchanged) when the bytes are not a pass.
bool DecodePass(QByteArray &buffer);

/// Replaces `buffer` by its encoded form (passes, then the pass count byte).
void EncodeData(QByteArray &buffer);
/// Replaces an encoded buffer by the bytes that were encoded; false (buffer
/// unchanged) when it is damaged.
bool DecodeData(QByteArray &buffer);

} // namespace zr
