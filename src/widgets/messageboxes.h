#pragma once

#include "texts/texts.h"

#include <QMessageBox>

#include <functional>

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

/// One message box a window wants shown.
struct MessageBoxRequest
{
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

/// How a window shows its message boxes; returns the button pressed. A
/// window that shows message boxes takes one per instance
/// (setMessageBoxes()) and hands it on to the windows it opens for the same
/// task; while it has none it shows real boxes. Tests give their own to see
/// the boxes and answer them without exec().
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest &box)>;

/// Shows `box` through `handler`, or as a real box labelled in `lang`
/// (showMessageBox above) when `handler` is empty.
QMessageBox::StandardButton showMessageBox(const MessageBoxHandler &handler,
                                           const MessageBoxRequest &box, Language lang);

} // namespace zr
