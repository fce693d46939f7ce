#pragma once

class QWidget;

namespace zr {

/// Makes Enter and Return in `control` move the focus on to the next control
/// of its window, as in every dialog of the program. For an editable combo
/// box the filter also covers its line edit.
void moveFocusOnEnter(QWidget *control);

} // namespace zr
