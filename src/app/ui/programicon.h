#pragma once

#include <QIcon>

namespace zr {

/// The program's icon: a handheld radio, drawn at the common icon sizes.
QIcon programIcon();

} // namespace zr
