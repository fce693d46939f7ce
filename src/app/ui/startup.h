#pragma once

class QApplication;

namespace zr {

/// Names the application and gives it the program icon; run once, before
/// the main window is built.
void prepareApplication(QApplication &app);

} // namespace zr
