/*
 * Ties two calls together through one settings key per kind: remember() writes the absolute folder
 * of a chosen file, and last() hands it back if it still names a folder.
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
    // An over-long entry is turned down before the file system is asked about it.
    if (folder.isEmpty() || folder.size() > MaxFolderLength || !QFileInfo(folder).isDir())
        return fallback;
    return folder;
}

void remember(QSettings &settings, const QString &kind, const QString &filePath)
{
    if (filePath.isEmpty())
        return;
    const QString folder = QFileInfo(filePath).absolutePath();
    if (settings.value(key(kind)).toString() != folder)
        settings.setValue(key(kind), folder);
}

} // namespace zr::DialogFolders
