#pragma once

// The pictures of windows the screenshot tests write for the README. Header
// only: the core tests link no widgets.

#include <QDir>
#include <QImage>
#include <QPainter>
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
