#pragma once

#include <array>

namespace zr {

/// The 50 CTCSS tones of the radio in tenths of a hertz, in table order.
/// The radio keeps this table at 0xEA0; the tone choice list offers it.
extern const std::array<int, 50> CtcssTable;

/// The 105 DCS codes offered by the tone choice list, as the octal digits
/// read as a decimal number (023 is 23, 754 is 754).
extern const std::array<int, 105> DcsCodes;

/// The 83 DCS codes the radio keeps at 0xF10: DcsCodes without 22 codes.
extern const std::array<int, 83> DcsImageTable;

} // namespace zr
