#pragma once

#include "texts/texts.h"

#include <QList>
#include <QString>
#include <Qt>

#include <functional>

class QDialog;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zr {

/// The title bar of a dialog of a fixed size: its title, the window menu
/// and the close box.
inline constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint;

/// Gives `dialog` its object name and title and takes the "?" button off
/// its title bar.
void initDialog(QDialog *dialog, const QString &objectName, const QString &title);
/// Gives `dialog` its object name, its title and the title bar `flags`.
void initDialog(QDialog *dialog, const QString &objectName, const QString &title,
                Qt::WindowFlags flags);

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

    /// The buttons as elements 0 and 1 of the control array `name`
    /// ("Command1(0)", "Command1(1)").
    static OkCancelOptions indexed(const char *name, bool joinAtOnce = true);
};

/// Makes the OK and Cancel buttons of `dialog` in `lang`; Cancel rejects the
/// dialog. The caller connects OK to what it stores.
OkCancelButtons makeOkCancelButtons(QDialog *dialog, Language lang,
                                    const OkCancelOptions &options = {});

/// A row holding `buttons` at its right end.
QHBoxLayout *okCancelRow(const OkCancelButtons &buttons);

/// Makes OK run `store` and then accept the dialog.
void storeOnOk(const OkCancelButtons &buttons, QDialog *dialog, std::function<void()> store);

/// Lays `dialog` out at a fixed size: `body` above the row of `buttons`.
void layOutFixed(QDialog *dialog, QLayout *body, const OkCancelButtons &buttons);

/// A page of a tabbed dialog: its title, and what fills it.
struct TabPage
{
    QString title;
    std::function<void(QWidget *page)> build;
};

/// A dialog whose tab pages stand above its OK and Cancel buttons.
struct TabbedDialog
{
    QTabWidget *tabs = nullptr;
    OkCancelButtons buttons;
};

/// Lays `dialog` out as the tab widget "SSTab1" with `pages` above the row
/// of OK and Cancel ("Command1(0)", "Command1(1)"), which are made once the
/// pages are built and so come last in the Tab order.
TabbedDialog layOutTabbedDialog(QDialog *dialog, Language lang, const QList<TabPage> &pages);

} // namespace zr
