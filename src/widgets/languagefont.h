#pragma once

#include "texts/texts.h"

class QWidget;

namespace zr {

/// Gives `widget` and its children a font that holds the Chinese glyphs when
/// `lang` is Chinese (a CJK family that exists here, with fallbacks); leaves
/// the font alone in English.
void applyLanguageFont(QWidget *widget, Language lang);

} // namespace zr
