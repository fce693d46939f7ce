#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace zr {

/// The system's dialog for a file to open, over `parent`, titled `title` (the
/// system's own title when empty); "" when cancelled.
/// Afterwards the keyboard is back in `parent`'s window (see below).
QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter);

/// The system's dialog for a file to save, as chooseFileToOpen().
QString chooseFileToSave(QWidget *parent, const QString &title, const QString &path,
                         const QString &filter, QFileDialog::Options options = {});

/// Gives `window` back the keyboard, on the next turn of the event loop,
/// when a dialog that closed over it left no window of the program active.
/// The toolkit's own file dialog, closed with Enter while its completion
/// list is shown, does that on X11: the window manager hands the focus back
/// while the list still holds the keyboard, the toolkit drops the hand-over,
/// and every key after it reaches nothing.
void reactivateAfterDialog(QWidget *window);

} // namespace zr
