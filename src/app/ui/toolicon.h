#pragma once

#include <QIcon>
#include <QStringList>

class QStyle;

namespace zr {

/// The icon of a command: the desktop theme's icon `themeName`, or when the
/// theme has none, the built-in icon `fallback`: one of the program's own
/// drawn icons (drawnIconNames(), "zr-save") or a style's standard icon by
/// its enum key ("SP_FileIcon"). Nothing is looked up or drawn until the icon
/// is first shown, so menus that are never opened cost nothing at start-up.
QIcon toolIcon(const QString &themeName, const QString &fallback, const QStyle *style);

/// The names of the program's own drawn icons.
QStringList drawnIconNames();

/// The style's standard icon with the enum key `name`, or a null icon.
QIcon standardIcon(const QStyle *style, const QString &name);

} // namespace zr
