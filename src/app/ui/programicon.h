#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace zr {

/// The program icon (a handheld radio), drawn at 16, 32, 48 and 64 pixels.
QIcon programIcon();
/// The same drawing as a square image of `size` pixels.
QImage programIconImage(int size);
/// The same drawing as an SVG document (64 x 64 user units).
QByteArray programIconSvg();

} // namespace zr
