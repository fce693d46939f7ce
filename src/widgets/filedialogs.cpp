#include "widgets/filedialogs.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace zr {

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, folder, filter);
    reactivateAfterDialog(parent);
    return path;
}

QString chooseFileToSave(QWidget *parent, const QString &title, const QString &path,
                         const QString &filter, QFileDialog::Options options)
{
    const QString chosen =
        QFileDialog::getSaveFileName(parent, title, path, filter, nullptr, options);
    reactivateAfterDialog(parent);
    return chosen;
}

void reactivateAfterDialog(QWidget *window)
{
    if (!window)
        return;
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window->window())] {
        if (!window || !window->isVisible() || QApplication::activeWindow())
            return;
        // The window system already has the focus on the window; only the
        // toolkit lost track, so it is told directly (a request through the
        // window manager changes nothing for a window that has the focus).
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    });
}

} // namespace zr
