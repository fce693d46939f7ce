// Writes the program icon into a hicolor icon tree at build time:
//
//   zr740uv-icon FOLDER NAME
//
// makes FOLDER/scalable/apps/NAME.svg and FOLDER/SIZExSIZE/apps/NAME.png for
// each size the desktop looks for, all from the drawing the program shows.

#include "app/ui/programicon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zr740uv-icon FOLDER NAME\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);

    auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "zr740uv-icon: cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    };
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
