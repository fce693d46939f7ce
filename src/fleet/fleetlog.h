#pragma once

#include "fleet/radioidentity.h"

#include <QDateTime>
#include <QFile>
#include <QString>

namespace zr::fleet {

/// One radio's line of a fleet log.
struct FleetLogEntry
{
    QDateTime time; ///< when the radio's transfer ended
    RadioIdentity radio;
    QString result; ///< "done", or why it failed and what the radio holds
    QString verify; ///< "verified", what did not land, or "off"
};

/// The log of fleet writes: a CSV file with a heading (time, port, the
/// identity columns, result, verify) and one line per radio, added as each
/// radio ends. An existing log is added to, so one file keeps the history
/// of several batches; each line is on disk as soon as it is written.
class FleetLog
{
public:
    /// Opens `path` to add to it (creating it with its heading if missing or
    /// empty). Anything that is not a regular file is refused unopened.
    explicit FleetLog(const QString &path);

    bool isOpen() const { return m_file.isOpen(); }
    /// Why the log could not be opened or written.
    QString errorString() const { return m_error; }
    /// Adds `entry`'s line; false (see errorString()) when it could not be written.
    bool record(const FleetLogEntry &entry);

private:
    bool writeLine(const QStringList &fields);

    QFile m_file;
    QString m_error;
};

} // namespace zr::fleet
