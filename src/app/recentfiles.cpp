/*
 * Keeps a short list of file paths in one settings entry. Adding and removing both read the list
 * through readRecentFiles(), which filters it, then change it and write it back whole, so unusable
 * stored entries vanish at the next change.
 */
#include "app/recentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zr {

namespace {

const QString RecentKey = QStringLiteral("RecentFiles");

QString canonical(const QString &path)
{
    // Works on the text of the path: "/a/../b" becomes "/b", and symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void store(QSettings &settings, const QStringList &files)
{
    if (files.isEmpty())
        settings.remove(RecentKey);
    else
        settings.setValue(RecentKey, files);
}

} // namespace

QStringList readRecentFiles(const QSettings &settings)
{
    QStringList files;
    for (const QString &path : settings.value(RecentKey).toStringList()) {
        if (!path.isEmpty() && !files.contains(path) && files.size() < RecentFileCount)
            files << path;
    }
    return files;
}

void addRecentFile(QSettings &settings, const QString &path)
{
    const QString file = canonical(path);
    QStringList files = readRecentFiles(settings);
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > RecentFileCount)
        files.removeLast();
    store(settings, files);
}

void removeRecentFile(QSettings &settings, const QString &path)
{
    QStringList files = readRecentFiles(settings);
    files.removeAll(path);
    // A stored entry may be in either form, so both are removed.
    files.removeAll(canonical(path));
    store(settings, files);
}

} // namespace zr
