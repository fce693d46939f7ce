/*
 * Keeps a memory image as a time-stamped data file: saveBackup makes the folder, strips the
 * extension from backupFileName, counts up until the name is free and hands the image to
 * StoreFile.
 */
#include "app/backups.h"

#include "io/datafile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zr {

QString backupFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/backups");
}

QString backupFileName(const QDateTime &when)
{
    return QStringLiteral("read-") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
           QStringLiteral(".dat");
}

BackupResult saveBackup(const MemoryImage &image, const QDateTime &when, const QString &folder)
{
    BackupResult result;
    // mkpath also succeeds when the folder already exists, so only a real failure ends here.
    if (!QDir().mkpath(folder)) {
        result.error =
            QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString base = QFileInfo(backupFileName(when)).completeBaseName();
    QString path = QDir(folder).filePath(base + QStringLiteral(".dat"));
    // With read-X.dat and read-X-2.dat present, the loop stops at read-X-3.dat.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.dat").arg(base).arg(n));
    result.error = StoreFile(image, path);
    if (result.error.isEmpty())
        result.path = path;
    return result;
}

} // namespace zr
