/*
 * Opens files named by the user without waiting on them and reads them under a byte limit.
 * InputFile::open sorts out what the path stands for, accepts a regular file or, when allowed,
 * standard input, and leaves size, error and refusal in the object for the accessors. readAtMost
 * then continues from the current position and asks for one byte beyond the limit, so that an
 * oversized file shows without a separate size check. readBoundedFile runs the two in that order
 * and packs the outcome into a BoundedRead, while checkPlainFile judges by metadata alone and
 * opens nothing.
 */
#include "io/inputfile.h"

#include "texts/textpairs.h"

#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace zr {

namespace {

// Asked for per read when the buffer has no spare capacity, as at the start of standard input,
// whose size is unknown.
constexpr qint64 ReadChunk = 64 * 1024;

#if defined(Q_OS_UNIX)
// Expects a mode already found not to be S_ISREG; the last return catches whatever the tests above
// it do not name.
QString kindOf(mode_t mode, Language lang)
{
    if (S_ISDIR(mode))
        return Tr::InputFolder.text(lang);
    if (S_ISFIFO(mode))
        return Tr::InputPipe.text(lang);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Tr::InputDevice.text(lang);
    if (S_ISSOCK(mode))
        return Tr::InputSocket.text(lang);
    return Tr::InputNotRegular.text(lang);
}
#else
QString kindOf(const QFileInfo &info, Language lang)
{
    return info.isDir() ? Tr::InputFolder.text(lang) : Tr::InputNotRegular.text(lang);
}
#endif

} // namespace

bool InputFile::open(const QString &path, Source source, Language lang)
{
    // One object can open several paths in turn: the old file is closed and the state reset, so a
    // failed open never shows the previous file's size or refusal.
    if (m_file.isOpen())
        m_file.close();
    m_error.clear();
    m_size = -1;
    m_standardInput = false;
    m_refused = false;

    if (source == FileOrStandardInput && path == QLatin1String(StandardStreamName)) {
#if defined(Q_OS_WIN)
        // In text mode Windows would turn CR LF into LF and take a 0x1A byte for the end, which
        // spoils binary data.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        // Descriptor 0 belongs to the process, so closing m_file must leave it open.
        if (!m_file.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle)) {
            m_error = m_file.errorString();
            return false;
        }
        m_standardInput = true;
        return true;
    }

#if defined(Q_OS_UNIX)
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // Looked at before opening: opening a pipe without a writer, or a serial
    // device, would wait or act on the line.
    if (::stat(name.constData(), &info) != 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        m_error = kindOf(info.st_mode, lang);
        m_refused = true;
        return false;
    }
    // Should the name have become a pipe since the stat, O_NONBLOCK lets the open return at once;
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = qt_error_string(errno);
        return false;
    }
    // The name may stand for something else by now.
    if (::fstat(fd, &info) != 0) {
        m_error = qt_error_string(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        m_error = kindOf(info.st_mode, lang);
        m_refused = true;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success m_file owns fd and closes it; on the failure paths it is closed by hand.
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        m_error = m_file.errorString();
        ::close(fd);
        return false;
    }
    m_size = qint64(info.st_size);
#else
    const QFileInfo info(path);
    // A missing path is not refused here: it goes on to the open below, which supplies the
    // system's error.
    if (info.exists() && !info.isFile()) {
        m_error = kindOf(info, lang);
        m_refused = true;
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
#endif
    return true;
}

bool InputFile::readAtMost(qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    const qint64 wanted = limit + 1;
    // A file of known size is read into room for it and one byte more, which
    // the read that finds its end asks for.
    if (m_size >= 0)
        bytes.reserve(qsizetype(qMin(wanted, m_size + 1)));
    while (bytes.size() < wanted) {
        const qsizetype before = bytes.size();
        const qint64 room = bytes.capacity() - before;
        // The first term keeps the total within limit + 1. With a limit of 100 and a 40-byte file,
        // at least 41 bytes are reserved, the first read gets 40 and the next finds the end.
        const qint64 chunk = qMin(wanted - before, room > 0 ? room : ReadChunk);
        bytes.resize(before + qsizetype(chunk));
        const qint64 got = m_file.read(bytes.data() + before, chunk);
        if (got < 0) {
            bytes.resize(before);
            m_error = m_file.errorString();
            return false;
        }
        // A short read is not the end, since a pipe hands over what it has; the unused tail is cut
        // and the loop goes on until a read gives 0.
        bytes.resize(before + qsizetype(got));
        if (got == 0)
            break;
    }
    return true;
}

BoundedRead readBoundedFile(const QString &path, qint64 limit, InputFile::Source source,
                            Language lang)
{
    BoundedRead result;
    InputFile file;
    if (!file.open(path, source, lang)) {
        result.error = file.errorString();
        result.refused = file.isRefused();
        return result;
    }
    result.size = file.size();
    if (!file.readAtMost(limit, result.bytes)) {
        result.error = file.errorString();
        result.bytes.clear();
        return result;
    }
    // With a limit of 100, 100 bytes pass and 101 are too large. The bytes are kept, so a caller
    // can still examine how the file starts.
    result.tooLarge = result.bytes.size() > limit;
    return result;
}

QString checkPlainFile(const QString &path, qint64 limit, Language lang)
{
#if defined(Q_OS_UNIX)
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QString() : qt_error_string(errno);
    if (!S_ISREG(info.st_mode))
        return kindOf(info.st_mode, lang);
    const qint64 size = qint64(info.st_size);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    if (!info.isFile())
        return kindOf(info, lang);
    const qint64 size = info.size();
#endif
    if (size > limit)
        return Tr::InputTooLarge.text(lang).arg(limit);
    return QString();
}

} // namespace zr
