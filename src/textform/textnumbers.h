#pragma once

// The plain number forms a radio text's values are written in, read by hand:
// the checks of every value of a document run through these, so they stay
// free of allocations. Like the line-anchored patterns they replace, each
// form also takes one line end after it ("12\n").

#include <QStringView>

#include <optional>

namespace zr::textform {

/// A decimal "145.125" split into its parts.
struct DecimalParts
{
    /// The value of the whole part (1-6 digits).
    qint64 whole = 0;
    /// The digits after the point, possibly none.
    QStringView fraction;
};

/// A whole number of 1-9 ASCII digits; nullopt for any other text.
std::optional<int> parseWholeNumber(QStringView text);

/// 1-6 ASCII digits, optionally followed by a point and at least one digit;
/// nullopt for any other text.
std::optional<DecimalParts> parseDecimal(QStringView text);

/// A DCS code "D023N" / "D754I" (capital letters): its three digits as a
/// number; nullopt for any other text.
std::optional<int> parseDcsCode(QStringView text);

} // namespace zr::textform
