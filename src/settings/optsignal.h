#pragma once

#include "image/memoryimage.h"

namespace zr::OptSignal {

// The option signal panel's two settings live in bytes that the rest of the
// image leaves unused, inside the range a radio write sends:
//
//   addr    setting        shown               stored
//   0xFB6   0 "Normal"     100-1000 ms, by 50  ((ms - 100) / 50) * 5: 0, 5, ..., 90
//                                              read: byte / 5, above 18 taken as 6
//   0xFB7   1 "Carrier"    0-15 (0 is "Off")   the value; read: above 15 taken as 10

/// Number of settings (rows) of the panel.
inline constexpr int Count = 2;

/// What the spinner of one setting offers.
struct Range
{
    int minimum;
    int maximum;
    int step;
};

/// The image address of setting `index`.
int address(int index);
/// The spinner range of setting `index`.
Range range(int index);

/// The value of setting `index` as shown, with the read-as rules applied.
int read(const MemoryImage &image, int index);
/// Stores `value` for setting `index` (clamped to its range first).
void write(MemoryImage &image, int index, int value);

/// A typed value held to the range of setting `index` and, for the
/// millisecond setting, rounded down onto its 50 ms steps, so that what the
/// field shows is what gets stored.
int clampValue(int index, int value);

} // namespace zr::OptSignal
