#pragma once

#include <QIcon>

class QStyle;

namespace zr {

/// The icon of a command: the desktop theme's icon `themeName`, or when the
/// theme has none, the style's standard icon named `fallback`
/// ("SP_FileIcon"). The lookup waits until the icon is first drawn, so menus
/// that are never opened cost nothing at start-up.
QIcon toolIcon(const QString &themeName, const QString &fallback, const QStyle *style);

/// The style's standard icon with the enum key `name`, or a null icon.
QIcon standardIcon(const QStyle *style, const QString &name);

} // namespace zr
