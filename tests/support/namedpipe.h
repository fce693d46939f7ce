#pragma once

// A named pipe nobody writes to: opening it for reading in the usual way
// waits for ever, so every outside file must be checked before it is opened.

#include <QFile>
#include <QString>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

/// Makes a named pipe at `path` (replacing a file there); false where the
/// system has none.
inline bool makeFifo(const QString &path)
{
#if defined(Q_OS_UNIX)
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}
