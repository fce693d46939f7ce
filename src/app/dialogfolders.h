#pragma once

#include <QString>

class QSettings;

namespace zr {

/// The folder each kind of file dialog used last, kept in the settings store
/// under "DialogFolders/<kind>", so that the next dialog of that kind starts
/// there. A new kind of dialog only needs a name of its own.
namespace DialogFolders {

inline constexpr const char *DataFiles = "DataFiles";       ///< Open and Save
inline constexpr const char *ChannelLists = "ChannelLists"; ///< CSV import and export
inline constexpr const char *Backups = "Backups";           ///< Open Backup
inline constexpr const char *RadioTexts = "RadioTexts";     ///< Import and export as text
inline constexpr const char *RadioLists = "RadioLists";     ///< a fleet's radio lists and logs

/// The folder last used for `kind`, or `fallback` when none is stored, it no
/// longer exists or it is a system folder (isSystemFolder).
QString last(const QSettings &settings, const QString &kind, const QString &fallback = QString());
/// Remembers the folder of `filePath` for `kind`, unless it is a system
/// folder. Called once the file was read or written: a failed open or save
/// leaves the folder remembered before.
void remember(QSettings &settings, const QString &kind, const QString &filePath);
/// Whether `folder` lies in the kernel's or the devices' file systems
/// (/proc, /sys, /dev and below), where a file dialog that lists it can
/// block for good (reading /proc/kmsg waits for the next kernel message).
/// Never on Windows.
bool isSystemFolder(const QString &folder);

} // namespace DialogFolders

} // namespace zr
