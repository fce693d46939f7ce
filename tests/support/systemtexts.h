#pragma once

// What the system says when a file or a folder is not there, as Qt's file
// classes and the programs report it: the C library's text on Linux, the
// system's message on Windows.

#include <QString>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

/// The text for a file that does not exist.
inline QString noSuchFileText()
{
#if defined(Q_OS_WIN)
    return qt_error_string(ERROR_FILE_NOT_FOUND);
#else
    return QStringLiteral("No such file or directory");
#endif
}

/// The text for a file in a folder that does not exist.
inline QString noSuchFolderText()
{
#if defined(Q_OS_WIN)
    return qt_error_string(ERROR_PATH_NOT_FOUND);
#else
    return QStringLiteral("No such file or directory");
#endif
}
