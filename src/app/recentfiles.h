#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace zr {

/// How many data files Open Recent offers.
constexpr int RecentFileCount = 8;

/// The data files opened or saved last, newest first, as the settings store
/// keeps them under "RecentFiles". Unusable entries (empty, duplicates, more
/// than RecentFileCount) are left out.
QStringList readRecentFiles(const QSettings &settings);
/// Puts `path` (made absolute) at the front of the list, dropping an older
/// entry for the same file and the oldest beyond RecentFileCount.
void addRecentFile(QSettings &settings, const QString &path);
/// Takes `path` out of the list, for instance after it could not be opened.
void removeRecentFile(QSettings &settings, const QString &path);

} // namespace zr
