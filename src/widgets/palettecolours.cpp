/*
 * Measures the contrast of two colours and, on that measure, picks how strongly a marked row may
 * be tinted.
 */
#include "widgets/palettecolours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zr {

double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger luminance goes on top, so the order of the arguments does not matter; black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor markedRowColour(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor tint = palette.color(QPalette::Highlight);
    const QColor text = palette.color(QPalette::Text);
    auto mix = [&](double share) {
        return QColor::fromRgbF(float(base.redF() + (tint.redF() - base.redF()) * share),
                                float(base.greenF() + (tint.greenF() - base.greenF()) * share),
                                float(base.blueF() + (tint.blueF() - base.blueF()) * share));
    };
    // As much of the tint as the text allows, from a third down.
    for (double share = 0.35; share > 0.0; share -= 0.05) {
        const QColor mixed = mix(share);
        if (contrastRatio(mixed, text) >= 4.5)
            return mixed;
    }
    // Reached when even the faintest tint fails; the plain base is returned without a check of its
    // own contrast.
    return base;
}

} // namespace zr
