// Writes the program icon into a hicolor icon tree at build time:
//
//   zr740uv-icon FOLDER NAME
//
// makes FOLDER/scalable/apps/NAME.svg and FOLDER/SIZExSIZE/apps/NAME.png for
// each size the desktop looks for, all from the drawing the program shows;
//
//   zr740uv-icon --ico FILE
//
// writes the same drawing as a Windows icon file, for the executables.

#include "app/ui/programicon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

/// An icon file of PNG images, one per size:
///
///   header      reserved 0 (2 bytes), type 1 = icon (2), image count (2)
///   per image   width, height (1 byte each, 0 = 256), colours 0, reserved 0,
///               planes 1 (2 bytes), bits per pixel 32 (2), data size (4),
///               data offset from the start of the file (4)
///   then the PNG data of each image, in the same order
QByteArray iconFile(const QList<int> &sizes)
{
    QList<QByteArray> images;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!zr::programIconImage(size).save(&buffer, "PNG"))
            return {};
        images << png;
    }
    QByteArray file;
    appendLittleEndian(file, 0, 2);
    appendLittleEndian(file, 1, 2);
    appendLittleEndian(file, quint32(images.size()), 2);
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        const quint32 side = sizes.at(i) >= 256 ? 0 : quint32(sizes.at(i));
        appendLittleEndian(file, side, 1);
        appendLittleEndian(file, side, 1);
        appendLittleEndian(file, 0, 1);
        appendLittleEndian(file, 0, 1);
        appendLittleEndian(file, 1, 2);
        appendLittleEndian(file, 32, 2);
        appendLittleEndian(file, quint32(images.at(i).size()), 4);
        appendLittleEndian(file, offset, 4);
        offset += quint32(images.at(i).size());
    }
    for (const QByteArray &png : images)
        file += png;
    return file;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zr740uv-icon FOLDER NAME\n"
                             "       zr740uv-icon --ico FILE\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "zr740uv-icon: cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    };
    if (qstrcmp(argv[1], "--ico") == 0) {
        const QByteArray icon = iconFile({16, 20, 24, 32, 40, 48, 64, 128, 256});
        return !icon.isEmpty() && writeFile(QString::fromLocal8Bit(argv[2]), icon) ? 0 : 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (!writeFile(root.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)),
                   zr::programIconSvg()))
        return 1;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = root.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
        QDir().mkpath(QFileInfo(path).path());
        if (!zr::programIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "zr740uv-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
