#pragma once

#include "texts/texts.h"

#include <QMessageBox>

namespace zr {

/// Gives the standard buttons of a message box the program's own captions in
/// `lang`, each with its mnemonic written the same way ("&OK", "取消(&C)",
/// "是(&Y)"), instead of the toolkit's, which carry mnemonics on some buttons
/// only.
void labelStandardButtons(QMessageBox &box, Language lang);

/// A message box with the given buttons, labelled in `lang` (also after a
/// language change reaches it), shown modally;
/// Cancel (when present) is also the Esc button. Returns the button pressed.
QMessageBox::StandardButton showMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                           const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton,
                                           Language lang);

} // namespace zr
