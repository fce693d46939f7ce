#include "app/datafile.h"

#include "app/compressor.h"
#include "channels/channelcsv.h"
#include "texts/textpairs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>

#include <windows.h>
#endif

namespace zr {

// Plain form of a data file, stored compressed by EncodeData:
//
//   offset 0     6 bytes     "TWQFEO"
//   offset 6     10 bytes    0xFF on save, ignored on open
//   offset 16    4096 bytes  the image, address 0x000 first

namespace {

constexpr int TagSize = 6;
constexpr int FillerSize = 10;
constexpr int ImageOffset = TagSize + FillerSize;

OpenResult refused(OpenResult::Status status, const TextPair &message, const TextPair &title,
                   Language lang)
{
    OpenResult result;
    result.status = status;
    result.message = message.text(lang);
    result.title = title.text(lang);
    return result;
}

} // namespace

QByteArray plainForm(const MemoryImage &image)
{
    QByteArray plain;
    plain.reserve(PlainFormSize);
    plain.append(DataFileTag, TagSize);
    plain.append(FillerSize, char(0xFF));
    plain.append(image.bytes());
    return plain;
}

namespace {

OpenResult decodeStored(const QByteArray &stored, Language lang)
{
    QByteArray plain = stored;
    if (!DecodeData(plain))
        return refused(OpenResult::DecodeError, Tr::InvalidFileType, Tr::ErrorTitle, lang);
    if (plain.size() != PlainFormSize)
        return refused(OpenResult::BadSize, Tr::InvalidFileSize, Tr::Product, lang);
    if (std::memcmp(plain.constData(), DataFileTag, TagSize) != 0)
        return refused(OpenResult::BadTag, Tr::InvalidFileType, Tr::Product, lang);
    OpenResult result;
    result.status = OpenResult::Ok;
    result.image = plain.mid(ImageOffset);
    return result;
}

/// A refused file that starts like a channel list says so.
OpenResult markChannelList(OpenResult result, const QByteArray &stored, Language lang)
{
    if (result.status != OpenResult::Ok && looksLikeChannelList(stored)) {
        if (result.status != OpenResult::DecodeError)
            result = refused(OpenResult::BadTag, Tr::InvalidFileType, Tr::Product, lang);
        result.channelList = true;
    }
    return result;
}

} // namespace

OpenResult decodeDataFile(const QByteArray &stored, Language lang)
{
    return markChannelList(decodeStored(stored, lang), stored, lang);
}

OpenResult readDataFile(const QString &path, Language lang, InputFile::Source source)
{
    // No pass of a real data file comes near the decoder's size limit.
    const BoundedRead read = readBoundedFile(path, MaxDecodedSize, source, lang);
    OpenResult unreadable;
    unreadable.status = OpenResult::Unreadable;
    if (read.refused) {
        unreadable.status = OpenResult::NotAFile;
        unreadable.readError = read.error;
        unreadable.message =
            Tr::CannotOpen.text(lang).arg(QDir::toNativeSeparators(path), read.error);
        unreadable.title = Tr::Product.text(lang);
        return unreadable;
    }
    if (!read.ok()) {
        unreadable.readError = read.error;
        return unreadable;
    }
    if (read.bytes.isEmpty()) {
        unreadable.readError = QStringLiteral("the file is empty");
        return unreadable;
    }
    if (read.tooLarge)
        return markChannelList(
            refused(OpenResult::DecodeError, Tr::InvalidFileType, Tr::ErrorTitle, lang), read.bytes,
            lang);
    return decodeDataFile(read.bytes, lang);
}

#if defined(Q_OS_UNIX)

namespace {

/// Links followed before a chain is taken for a loop.
constexpr int MostLinks = 128;
/// Names tried for the temporary file before the write gives up.
constexpr int TemporaryNameTries = 100;
/// Longest name of one folder entry.
constexpr qsizetype LongestName = 255;

/// The file a write to `path` replaces: a symbolic link is followed to the
/// file it names, which need not exist yet, so that the link stays a link.
/// A loop of links is replaced itself.
QByteArray replacedFile(const QByteArray &path)
{
    QByteArray file = path;
    for (int depth = 0; depth < MostLinks; ++depth) {
        struct stat info;
        if (::lstat(file.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return file;
        char target[PATH_MAX];
        const ssize_t size = ::readlink(file.constData(), target, sizeof target);
        if (size <= 0 || size_t(size) >= sizeof target)
            return path;
        if (target[0] == '/')
            file = QByteArray(target, size);
        else
            file = file.left(file.lastIndexOf('/') + 1) + QByteArray(target, size);
    }
    return path;
}

/// The name of the `attempt`th temporary file for `file`, in its folder:
/// its own name with the process id and the attempt added, cut at a
/// character boundary when the whole would be too long for a name.
QByteArray temporaryName(const QByteArray &file, int attempt)
{
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = file.left(slash + 1);
    QByteArray name = file.mid(slash + 1);
    const QByteArray suffix =
        '.' + QByteArray::number(qint64(::getpid())) + '.' + QByteArray::number(attempt) + ".tmp";
    if (name.size() + suffix.size() > LongestName) {
        qsizetype keep = LongestName - suffix.size();
        while (keep > 0 && (quint8(name[keep]) & 0xC0) == 0x80)
            --keep;
        name.truncate(keep);
    }
    return folder + name + suffix;
}

bool writeEverything(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

/// Flushes the file's data to the disk; a file system that cannot do that
/// for this file is not a failure.
bool syncData(int fd)
{
    for (;;) {
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
        const int result = ::fdatasync(fd);
#else
        const int result = ::fsync(fd);
#endif
        if (result == 0)
            return true;
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
    }
}

} // namespace

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // The bytes go to a new file in the same folder, which is renamed over
    // the old one only once it holds all of them and they are on the disk.
    if (path.isEmpty())
        return qt_error_string(ENOENT);
    const QByteArray file = replacedFile(QFile::encodeName(path));

    struct stat old;
    const bool exists = ::stat(file.constData(), &old) == 0;
    if (exists) {
        // The rename needs only the folder's permission; a file the user
        // may not change must not be replaced behind its back.
        if (::access(file.constData(), W_OK) != 0)
            return QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable")
                .arg(path);
        if (S_ISDIR(old.st_mode))
            return QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < TemporaryNameTries; ++attempt) {
        temporary = temporaryName(file, attempt);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return qt_error_string(errno);
    }
    if (fd < 0)
        return qt_error_string(errno);

    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return qt_error_string(error);
    };
    if (exists)
        (void)::fchmod(fd, old.st_mode & 0777);
    if (!writeEverything(fd, bytes) || !syncData(fd))
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    // After a close interrupted by a signal the descriptor is gone all the
    // same, and the data were on the disk before it.
    if (closed != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(temporary.constData(), file.constData()) != 0)
        return fail(errno);
    return QString();
}

#else

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // Without a name the save file has no error of its own to tell.
    if (path.isEmpty())
        return qt_error_string(ERROR_FILE_NOT_FOUND);
    // Unbuffered, so that every failed write is seen here: a failure in the
    // flush at commit would otherwise go unnoticed and a cut file replace the
    // old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qsizetype done = 0; done < bytes.size();) {
        // A short write is followed by one that fails and tells why.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return error;
        }
        done += written;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

#endif

QByteArray encodeDataFile(const MemoryImage &image)
{
    QByteArray stored = plainForm(image);
    return EncodeData(stored) ? stored : QByteArray();
}

QString StoreFile(const MemoryImage &image, const QString &path)
{
    const QByteArray stored = encodeDataFile(image);
    if (stored.isEmpty())
        return QStringLiteral("The data could not be compressed.");
    return writeWholeFile(path, stored);
}

} // namespace zr
