#include "app/ui/programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zr {

namespace {

QPixmap drawRadio(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // antenna
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(38, 2, 7, 20), 3, 3);
    // body
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawRoundedRect(QRectF(16, 16, 34, 46), 6, 6);
    // display
    p.setBrush(QColor(0xa8, 0xe0, 0x9a));
    p.drawRoundedRect(QRectF(21, 21, 24, 12), 2, 2);
    // keypad
    p.setBrush(QColor(0xe8, 0xec, 0xf2));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(22 + c * 8, 38 + r * 7, 6, 5), 1, 1);
    return pm;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawRadio(size));
    return icon;
}

} // namespace zr
