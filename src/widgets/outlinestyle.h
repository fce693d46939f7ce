#pragma once

#include <QProxyStyle>

namespace zr {

/// Fusion draws the frames of text fields, spin boxes, editable lists and
/// check boxes in the window colour made darker. In a dark palette (the
/// black high-contrast one) that is the window colour itself, so an empty
/// field or an unchecked box cannot be seen. This style is Fusion with those
/// frames drawn from the text colour whenever the darkened window colour
/// would not stand out; in any other palette it draws exactly as Fusion.
class OutlineStyle : public QProxyStyle
{
public:
    /// Takes `fusion` (Fusion, or a style on it) as its base and owns it.
    explicit OutlineStyle(QStyle *fusion);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
};

/// Whether Fusion's frames, the window colour made darker, fall below a
/// contrast of 1.5:1 with both the window and the base colour.
bool fusionFramesVanish(const QPalette &palette);

/// Puts the application's style on OutlineStyle when it is Fusion (chosen
/// by the system, `-style` or QT_STYLE_OVERRIDE); any other style stays.
void keepFramesVisible();

} // namespace zr
