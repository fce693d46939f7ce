#pragma once

#include "texts/texts.h"

class QWidget;

namespace zr {

/// Names the controls of `window` that a screen reader would read without a
/// name: a label laid out beside a control (left of it in a grid or form
/// row, before it in a row of boxes) becomes the control's buddy, so the
/// control reads as the label's text in whatever language the label shows.
/// A control that has a name of its own, or a label already, keeps it. A
/// spin box is described by its range and a text field by its longest text,
/// in `lang`, unless it has a description of its own. A table, list or set
/// of pages with neither name nor label reads as the window's title. Run it once the
/// window's controls are laid out; again after a relabel, for the
/// descriptions.
void nameControlsByLabels(QWidget *window, Language lang);

} // namespace zr
