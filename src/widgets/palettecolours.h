#pragma once

#include <QColor>

class QPalette;

namespace zr {

/// The contrast of two colours as the ratio of the lighter one's relative
/// luminance to the darker one's (1 to 21; 4.5 reads as plain text should).
double contrastRatio(const QColor &a, const QColor &b);

/// The background of a row the program marks (an imported row that
/// replaces a programmed channel): the palette's base tinted with its
/// highlight, as far as the palette's text still reads on it at 4.5:1, so
/// the mark follows a dark or high-contrast palette. The mark is never the
/// only sign: the rows also say it in words.
QColor markedRowColour(const QPalette &palette);

} // namespace zr
