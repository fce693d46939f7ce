#pragma once

// The pictures of windows the screenshot tests write for the user guide. Header
// only: the core tests link no widgets.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace zr::test {

/// A window as it looks on screen, with a title line above its client area
/// (the offscreen platform draws no frame).
inline QImage windowPicture(QWidget *w)
{
    const QPixmap client = w->grab();
    const int title = 24;
    QImage image(client.width(), client.height() + title, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.fillRect(0, 0, image.width(), title, QColor(0x3A, 0x5F, 0x8F));
    p.setPen(Qt::white);
    QFont f = w->font();
    f.setBold(true);
    p.setFont(f);
    QString caption = w->windowTitle();
    caption.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
    p.drawText(QRect(8, 0, image.width() - 16, title), Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.drawPixmap(0, title, client);
    return image;
}

/// A shown window with the frame the window manager draws, as the screen
/// shows it (under Xvfb with a window manager); windowPicture() where the
/// platform draws no frames (offscreen).
inline QImage framedPicture(QWidget *w)
{
    QScreen *screen = w->screen();
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return windowPicture(w);
    return screen
        ->grabWindow(0, w->frameGeometry().x(), w->frameGeometry().y(), w->frameGeometry().width(),
                     w->frameGeometry().height())
        .toImage();
}

/// Writes `image` as NAME.png into the folder ZR_SCREENSHOT_DIR names;
/// without that variable nothing is written. False when writing failed.
inline bool saveScreenshot(const QImage &image, const QString &name)
{
    const QByteArray dir = qgetenv("ZR_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    return image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

} // namespace zr::test
