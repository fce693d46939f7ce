#pragma once

class QApplication;

namespace zr {

/// Names the application, gives it the program icon and keeps the frames
/// of its controls visible in a dark palette; run once, before the main
/// window is built.
void prepareApplication(QApplication &app);

} // namespace zr
