/*
 * Keeps one folder per kind of dialog in the settings. Both remember and last consult
 * isSystemFolder, so a system folder that reached the settings some other way is still not handed
 * out.
 */
#include "app/dialogfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zr::DialogFolders {

namespace {

constexpr qsizetype MaxFolderLength = 4096; // longer than any real path

QString key(const QString &kind)
{
    return QStringLiteral("DialogFolders/") + kind;
}

} // namespace

QString last(const QSettings &settings, const QString &kind, const QString &fallback)
{
    const QString folder = settings.value(key(kind)).toString();
    if (folder.isEmpty() || folder.size() > MaxFolderLength || isSystemFolder(folder) ||
        !QFileInfo(folder).isDir())
        return fallback;
    return folder;
}

void remember(QSettings &settings, const QString &kind, const QString &filePath)
{
    if (filePath.isEmpty())
        return;
    // For "/data/x.csv" this is "/data"; the file need not exist.
    const QString folder = QFileInfo(filePath).absolutePath();
    if (isSystemFolder(folder))
        return;
    // An unchanged folder is not written again.
    if (settings.value(key(kind)).toString() != folder)
        settings.setValue(key(kind), folder);
}

bool isSystemFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    // Both the path as written and where its links lead.
    const QString written = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Empty when the folder does not exist; it then matches no root, and the written path alone
    // decides.
    const QString real = QFileInfo(folder).canonicalFilePath();
    for (const QString &path : {written, real}) {
        for (const char *root : {"/proc", "/sys", "/dev"}) {
            const QLatin1String r(root);
            // The added slash keeps a folder such as "/devices" from matching "/dev".
            if (path == r || path.startsWith(QString(r) + QLatin1Char('/')))
                return true;
        }
    }
    return false;
#endif
}

} // namespace zr::DialogFolders
