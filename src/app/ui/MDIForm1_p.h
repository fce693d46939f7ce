#pragma once

// Shared by the main window's command-group files (MDIForm1*.cpp) only.

#include <QString>

namespace zr {

/// A menu caption as a toolbar button label: "打开(&O)..." gives "打开",
/// "&Open..." gives "Open".
QString toolbarText(QString caption);

} // namespace zr
