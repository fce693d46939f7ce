#include "app/ui/programicon.h"

#include <QPainter>
#include <QPixmap>

namespace zr {

namespace {

/// One rounded rectangle of the drawing, on a 64 x 64 canvas.
struct IconShape
{
    QRectF rect;
    qreal radius;
    QRgb colour;
};

/// The drawing: a handheld radio, front view. Both the program's own icon
/// and the installed SVG and PNG files are made from this one list.
QList<IconShape> iconShapes()
{
    QList<IconShape> shapes{
        {QRectF(38, 2, 7, 20), 3, qRgb(0x30, 0x30, 0x30)},   // antenna
        {QRectF(16, 16, 34, 46), 6, qRgb(0x1f, 0x4e, 0x8c)}, // body
        {QRectF(21, 21, 24, 12), 2, qRgb(0xa8, 0xe0, 0x9a)}, // display
    };
    for (int r = 0; r < 3; ++r) // keypad
        for (int c = 0; c < 3; ++c)
            shapes.append({QRectF(22 + c * 8, 38 + r * 7, 6, 5), 1, qRgb(0xe8, 0xec, 0xf2)});
    return shapes;
}

} // namespace

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    for (const IconShape &s : iconShapes()) {
        p.setBrush(QColor(s.colour));
        p.drawRoundedRect(s.rect, s.radius, s.radius);
    }
    return image;
}

QByteArray programIconSvg()
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
                     "viewBox=\"0 0 64 64\">\n";
    for (const IconShape &s : iconShapes()) {
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                              "fill=\"%6\"/>\n")
                   .arg(s.rect.x())
                   .arg(s.rect.y())
                   .arg(s.rect.width())
                   .arg(s.rect.height())
                   .arg(s.radius)
                   .arg(QColor(s.colour).name())
                   .toUtf8();
    }
    svg += "</svg>\n";
    return svg;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

} // namespace zr
