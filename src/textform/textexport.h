#pragma once

#include "image/memoryimage.h"

#include <QByteArray>

namespace zr::textform {

/// The whole image as a radio text: UTF-8 YAML whose first keys give the
/// format and its version, then one section per area of the program (model,
/// band limits, the 128 channels, VFOs, optional features, key assignment,
/// option signal, broadcast radio, DTMF, 5-tone, MSK, stun, embedded message,
/// calibration) and last `unmapped`, the bits no field covers. Keys come in
/// a fixed order, one field per line; a field whose shown value would not
/// give back its bits is written as {raw: "hex bytes"} with what it reads as.
/// Reading the text onto any image gives back these 4096 bytes, and the same
/// image always gives the same text.
QByteArray exportText(const MemoryImage &image);

} // namespace zr::textform
