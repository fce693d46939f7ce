#pragma once

#include "image/memoryimage.h"

#include <QString>

/// The embedded message ("Radio Information"): a 16-character text kept at
/// 0xC50-0xC5F that travels to the radio with the next write.
namespace zr::embmsg {

constexpr int MaxLength = Region::EmbeddedMessageSize;

/// The text: every byte but 0xFF adds its single-byte character; a 0xFF in
/// the middle is skipped, not taken as the end.
QString readMessage(const MemoryImage &image);
/// Writes the characters from 0xC50 on and 0xFF after them.
void writeMessage(MemoryImage &image, const QString &text);

/// Whether `c` can be kept in the message (has a single-byte code other than
/// the filler).
bool isStorable(QChar c);

} // namespace zr::embmsg
