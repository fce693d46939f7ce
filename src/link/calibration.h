#pragma once

#include "image/memoryimage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace zr {

/// The analogue calibration in the last 64-byte block, 0xFC0-0xFFF, decoded.
///
///   0xFC0 + 4m   disc input | mic input | audio output | mod output   (m = mode
///                list indexes 0-7, modes: wide, narrow, compand wide, compand narrow)
///   0xFD0-0xFD9  fine input, fine audio out, fine mod out, audio offset,
///                mod offset: 16-bit, high byte first, 0-16383
///   0xFDA        bits 0-5: ramp up div 2        0xFDB  bit 7: ramp up mod 2,
///                                                      bits 0-6: ramp down
///   0xFDC-0xFDF  limit setting, tone transmit level: 16-bit, 0-16383
///   0xFE0-0xFEB  power bytes: low 134-140, 140-150, 150-176, 400-430, 430-450,
///                450-480 MHz, then high for the same six segments
///   0xFEC-0xFFF  not interpreted
struct Calibration
{
    /// Input gain lists Cboinput(0-7): disc, mic for each of the four modes.
    std::array<int, 8> input{};
    /// Output gain lists Cbooutput(0-7): audio, mod for each of the four modes.
    std::array<int, 8> output{};
    /// The number fields Text1(0-20), in the order of their controls.
    std::array<int, 21> field{};
};

/// The number of calibration number fields.
constexpr int CalibrationFieldCount = 21;

/// The largest value number field `index` takes: 16383 for the gains, limit
/// and tone level, 127 for the ramp rates (5 and 8), 255 for the powers (9-20).
int calibrationFieldMaximum(int index);

/// What one control of the calibration dialog edits.
enum class CalibrationKind {
    InputGain,  ///< an input gain list, `index` into Calibration::input
    OutputGain, ///< an output gain list, `index` into Calibration::output
    Number,     ///< a number field, `index` into Calibration::field
};

/// One field of the calibration block: its key in the text form of the
/// image ("wide.disc_input", "limit", "high_power_450_480"; a dot marks a
/// group) and the control it belongs to.
struct CalibrationField
{
    const char *key;
    CalibrationKind kind;
    int index;
};

/// Every field of the block: the four modes' gain lists, then the number
/// fields in the order of their controls.
const std::array<CalibrationField, 37> &calibrationFields();
/// The image bits a field is kept in.
QList<BitSpan> calibrationFieldBits(const CalibrationField &field);
/// A field's shown value (list index or number), read-as rules applied.
int readCalibrationField(const MemoryImage &image, const CalibrationField &field);
/// Stores one field, clamped to its range; no other bits change.
void writeCalibrationField(MemoryImage &image, const CalibrationField &field, int value);
/// The largest value a field takes: 7 for a list, else its number field's.
int calibrationFieldLimit(const CalibrationField &field);

/// Decodes the block: a list byte of 8 or more reads as 0, a 16-bit value
/// whose high byte is 64 or more reads as 16383.
Calibration decodeCalibration(const MemoryImage &image);
/// Encodes `values` into the block; 0xFEC-0xFFF are left alone. Values are
/// clamped to their field's range.
void encodeCalibration(MemoryImage &image, const Calibration &values);

/// The eight texts of the input gain lists: "0db", "3.2db" … "22.4db".
QStringList inputGainTexts();
/// The eight texts of the output gain lists: "Mute", "-19.2db" … "-3.2db", "0db".
QStringList outputGainTexts();

} // namespace zr
