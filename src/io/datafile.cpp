#include "io/datafile.h"

#include "io/compressor.h"
#include "texts/textpairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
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
OpenResult markChannelList(OpenResult result, const QByteArray &stored, Language lang,
                           ChannelListTest isChannelList)
{
    if (result.status != OpenResult::Ok && isChannelList && isChannelList(stored)) {
        if (result.status != OpenResult::DecodeError)
            result = refused(OpenResult::BadTag, Tr::InvalidFileType, Tr::Product, lang);
        result.channelList = true;
    }
    return result;
}

} // namespace

OpenResult decodeDataFile(const QByteArray &stored, Language lang, ChannelListTest isChannelList)
{
    return markChannelList(decodeStored(stored, lang), stored, lang, isChannelList);
}

OpenResult readDataFile(const QString &path, Language lang, InputFile::Source source,
                        ChannelListTest isChannelList)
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
            lang, isChannelList);
    return decodeDataFile(read.bytes, lang, isChannelList);
}

namespace {

/// QSaveFile's temporary file is the file's name and ".XXXXXX".
constexpr qsizetype TemporarySuffix = 7;
/// The longest name of a folder entry: 255 bytes on Unix, 255 UTF-16 units
/// on Windows.
constexpr qsizetype LongestName = 255;

qsizetype nameLength(const QString &path)
{
#if defined(Q_OS_WIN)
    return QFileInfo(path).fileName().size();
#else
    return QFile::encodeName(QFileInfo(path).fileName()).size();
#endif
}

/// The system's words for a name too long for its folder.
QString nameTooLong()
{
#if defined(Q_OS_WIN)
    return qt_error_string(ERROR_FILENAME_EXCED_RANGE);
#else
    return qt_error_string(ENAMETOOLONG);
#endif
}

/// The system's words for a file that is not there.
QString noSuchFile()
{
#if defined(Q_OS_WIN)
    return qt_error_string(ERROR_FILE_NOT_FOUND);
#else
    return qt_error_string(ENOENT);
#endif
}

/// Makes the folder's entry for `path` last through a power cut once the
/// new file is renamed into it: QSaveFile syncs the file, not its folder. A
/// file system that cannot sync a folder is not a failure.
void syncFolder(const QString &path)
{
#if defined(Q_OS_UNIX)
    const QByteArray folder = QFile::encodeName(QFileInfo(path).canonicalPath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
#else
    // A Windows folder is not opened to be synced.
    Q_UNUSED(path);
#endif
}

} // namespace

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a new file beside the old one and renames it over the
    // old one only once every byte is written and on the disk. It follows a
    // symbolic link to the file it names, keeps a replaced file's permission
    // bits and refuses a file the user may not write. What is added here is
    // what it leaves out: the folder is synced after the rename, an empty
    // name is refused as missing, and a failure it gives no reason for (its
    // temporary name too long for the folder) says so.
    if (path.isEmpty())
        return noSuchFile();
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
    if (!file.commit()) {
        if (nameLength(path) + TemporarySuffix > LongestName)
            return nameTooLong();
        return file.errorString();
    }
    syncFolder(path);
    return QString();
}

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
