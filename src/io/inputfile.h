#pragma once

#include "texts/texts.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zr {

// Every file that comes from outside (a data file, a raw image, a channel
// list, a command layout, the settings) is opened here: without blocking,
// only when it is a regular file, and read with a bound that fits its kind.

/// The name that stands for standard input (or output) where a command takes it.
inline constexpr const char *StandardStreamName = "-";

/// Most bytes of a command layout file: the shipped ones have about 6 KB.
inline constexpr qint64 LayoutFileLimit = 256 * 1024;
/// Most bytes of the settings file: it holds a few short values.
inline constexpr qint64 SettingsFileLimit = 1024 * 1024;

/// An outside file opened for reading.
class InputFile
{
public:
    /// Whether "-" names standard input (a command that takes it) or a file of that name.
    enum Source { FileOnly, FileOrStandardInput };

    /// Opens `path` for reading. Opening never waits: a named pipe, a device,
    /// a folder or a socket is refused without being read, so is anything
    /// else that is not a regular file. With FileOrStandardInput, "-" is
    /// standard input, whatever it is connected to. On failure errorString()
    /// says why, in `lang` where the text is the program's own.
    bool open(const QString &path, Source source = FileOnly, Language lang = Language::English);

    /// The open file, to read from.
    QIODevice &device() { return m_file; }
    bool isStandardInput() const { return m_standardInput; }
    /// The size of a regular file when it was opened; -1 for standard input.
    qint64 size() const { return m_size; }
    QString errorString() const { return m_error; }
    /// Whether the last open failed because the path is not a regular file.
    bool isRefused() const { return m_refused; }

    /// Reads from the current position to the end, but never more than
    /// `limit` + 1 bytes: a result longer than `limit` means the file holds
    /// more. False (errorString() says why) on a read error.
    bool readAtMost(qint64 limit, QByteArray &bytes);

private:
    QFile m_file;
    QString m_error;
    qint64 m_size = -1;
    bool m_standardInput = false;
    bool m_refused = false;
};

/// What a bounded read of a whole outside file gave.
struct BoundedRead
{
    QByteArray bytes;      ///< at most `limit` bytes, or `limit` + 1 when tooLarge
    QString error;         ///< why the file could not be opened or read; "" when it was
    bool tooLarge = false; ///< the file holds more than `limit` bytes
    bool refused = false;  ///< not read at all: not a regular file
    qint64 size = -1;      ///< the file's size when known (a regular file), else -1

    bool ok() const { return error.isEmpty(); }
};

/// Opens `path` as InputFile::open does and reads at most `limit` + 1 bytes of it.
BoundedRead readBoundedFile(const QString &path, qint64 limit,
                            InputFile::Source source = InputFile::FileOnly,
                            Language lang = Language::English);

/// Checks, without opening it, a file that a library reads by itself (the
/// settings store): "" when it is missing or a regular file of at most
/// `limit` bytes, otherwise why it must not be read.
QString checkPlainFile(const QString &path, qint64 limit, Language lang = Language::English);

} // namespace zr
