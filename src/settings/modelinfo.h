#pragma once

#include "image/memoryimage.h"

#include <QString>

#include <array>

namespace zr::ModelInfo {

/// The four limit boxes of the model information dialog, in box order.
enum LimitBox { ALower = 0, AUpper = 1, BLower = 2, BUpper = 3 };
inline constexpr int BoxCount = 4;

/// The texts of the four boxes, in box order.
using LimitTexts = std::array<QString, BoxCount>;

/// The widest band limits the radio takes: a lower limit is never set below,
/// an upper limit never above these (band A 134-176 MHz, band B 400-480 MHz).
inline constexpr BandLimits HardwareRange{};

/// A box's number: its leading digits, 0 when there are none.
int limitValue(const QString &text);

/// The text box `box` gets when its entry is checked. A lower limit below the
/// band's hardware edge becomes that edge, an upper limit above it becomes
/// that edge; if, with the values as typed, either band's upper limit is not
/// above its lower limit, the box gets `focusText` (its text when it got the
/// focus) back instead.
QString ValidateLimit(int box, const LimitTexts &texts, const QString &focusText);

/// The box texts for `limits`.
LimitTexts textsFromLimits(const BandLimits &limits);
/// The limits the boxes hold.
BandLimits limitsFromTexts(const LimitTexts &texts);

} // namespace zr::ModelInfo
