#pragma once

#include "image/memoryimage.h"

#include <QDateTime>
#include <QString>

namespace zr {

/// The folder every complete radio read is kept in: "backups" under the
/// user's data location of the program.
QString backupFolder();

/// The file name of the backup of a read finished at `when` (local time):
/// "read-2026-12-21_09-30-12.dat".
QString backupFileName(const QDateTime &when);

/// What saving a backup gave: the file written, or why nothing was written.
struct BackupResult
{
    QString path;  ///< the data file written ("" on failure)
    QString error; ///< the system's description of the failure ("" on success)
};

/// Saves `image` as a data file in `folder` (created when missing), named by
/// `when`. A second read within the same second gets "-2", "-3" ... before
/// ".dat", so no backup is ever replaced.
BackupResult saveBackup(const MemoryImage &image, const QDateTime &when,
                        const QString &folder = backupFolder());

} // namespace zr
