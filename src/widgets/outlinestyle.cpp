#include "widgets/outlinestyle.h"

#include "widgets/palettecolours.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace zr {

namespace {

// Fusion's frame: the window colour, 140 % darker (radio buttons 150 %).
constexpr int FusionFrameFactor = 140;
constexpr double VanishingContrast = 1.5;

/// The palette with a window colour whose darkened form is a light grey of
/// the text colour: Fusion takes the window colour of these controls only
/// for their frames.
QPalette withVisibleFrames(QPalette palette)
{
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::WindowText);
        palette.setColor(group, QPalette::Window, text.lighter(FusionFrameFactor));
    }
    return palette;
}

/// Draws with `option` as given, or through a copy of its own kind with
/// visible frames when the palette would hide them.
template <typename Option, typename Draw> void drawFramed(const QStyleOption *option, Draw &&draw)
{
    const auto *own = qstyleoption_cast<const Option *>(option);
    if (!own || !fusionFramesVanish(option->palette)) {
        draw(option);
        return;
    }
    Option copy = *own;
    copy.palette = withVisibleFrames(own->palette);
    draw(&copy);
}

} // namespace

bool fusionFramesVanish(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor frame = window.darker(FusionFrameFactor);
    return contrastRatio(frame, window) < VanishingContrast &&
           contrastRatio(frame, palette.color(QPalette::Base)) < VanishingContrast;
}

OutlineStyle::OutlineStyle(QStyle *fusion) : QProxyStyle(fusion) {}

void OutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    const auto draw = [&](const QStyleOption *o) {
        QProxyStyle::drawPrimitive(element, o, painter, widget);
    };
    switch (element) {
    case PE_FrameLineEdit:
    case PE_Frame:
        drawFramed<QStyleOptionFrame>(option, draw);
        break;
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        drawFramed<QStyleOptionButton>(option, draw);
        break;
    default:
        draw(option);
    }
}

void OutlineStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    const auto draw = [&](const QStyleOption *o) {
        QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex *>(o),
                                        painter, widget);
    };
    switch (control) {
    case CC_SpinBox:
        drawFramed<QStyleOptionSpinBox>(option, draw);
        break;
    case CC_ComboBox:
        drawFramed<QStyleOptionComboBox>(option, draw);
        break;
    default:
        draw(option);
    }
}

void keepFramesVisible()
{
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new OutlineStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

} // namespace zr
