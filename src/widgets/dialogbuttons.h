#pragma once

#include "texts/texts.h"

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace zr {

/// A dialog's OK and Cancel buttons.
struct OkCancelButtons
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

/// How the buttons take Enter pressed elsewhere in the dialog.
enum class EnterButton {
    /// As the toolkit chooses: the first button that has the focus or is reached by Tab.
    Toolkit,
    /// OK is the dialog's default button.
    Ok,
    /// Neither: Enter is the fields' own (both buttons are not auto-default).
    Neither,
};

/// How a dialog's OK and Cancel buttons are made.
struct OkCancelOptions
{
    QString okName = QStringLiteral("cmdOK");
    QString cancelName = QStringLiteral("cmdCancel");
    EnterButton enter = EnterButton::Toolkit;
    /// Whether the buttons are the dialog's children at once, or join it
    /// only when their row is laid out in it (which puts them after the
    /// controls laid out before them in the Tab order).
    bool joinAtOnce = true;
    /// Captions other than the numbered texts "&OK" and "&Cancel".
    QString okText = {};
    QString cancelText = {};
};

/// Makes the OK and Cancel buttons of `dialog` in `lang`; Cancel rejects the
/// dialog. The caller connects OK to what it stores.
OkCancelButtons makeOkCancelButtons(QDialog *dialog, Language lang,
                                    const OkCancelOptions &options = {});

/// A row holding `buttons` at its right end.
QHBoxLayout *okCancelRow(const OkCancelButtons &buttons);

} // namespace zr
