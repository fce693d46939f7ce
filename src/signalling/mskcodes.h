#pragma once

#include "image/memoryimage.h"

#include <QString>

/// The MSK codes of the image (0xCC0-0xCE7): the radio's own ID code and a
/// call list of nine codes, each 0-4 characters "0"-"9", "A"-"F".
namespace zr::msk {

constexpr int CallListSize = 9;
constexpr int CodeLength = 4;
/// Code 0 is the own ID code, codes 1-9 the call list entries.
constexpr int CodeCount = CallListSize + 1;

/// Code `n` (0 own ID, 1-9 call list): its characters, a 0xFF byte skipped
/// wherever it stands.
QString readCode(const MemoryImage &image, int n);
/// Writes code `n` from its first byte on, 0xFF after the last character.
void writeCode(MemoryImage &image, int n, const QString &code);

/// Whether `c` may be typed into an MSK code ("a"-"f" count; callers upper-case).
bool isCodeChar(QChar c);

} // namespace zr::msk
