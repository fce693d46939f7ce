#include "app/datafile.h"

#include "app/compressor.h"
#include "app/textpairs.h"
#include "channels/channelcsv.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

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

} // namespace

OpenResult decodeDataFile(const QByteArray &stored, Language lang)
{
    OpenResult result = decodeStored(stored, lang);
    if (result.status != OpenResult::Ok && looksLikeChannelList(stored)) {
        if (result.status != OpenResult::DecodeError)
            result = refused(OpenResult::BadTag, Tr::InvalidFileType, Tr::Product, lang);
        result.channelList = true;
    }
    return result;
}

OpenResult readDataFile(const QString &path, Language lang)
{
    OpenResult unreadable;
    unreadable.status = OpenResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable.readError = file.errorString();
        return unreadable;
    }
    // No pass of a real data file comes near the decoder's size limit.
    const QByteArray stored = file.read(qint64(MaxDecodedSize) + 1);
    if (file.error() != QFileDevice::NoError) {
        unreadable.readError = file.errorString();
        return unreadable;
    }
    if (stored.isEmpty()) {
        unreadable.readError = QStringLiteral("the file is empty");
        return unreadable;
    }
    if (stored.size() > MaxDecodedSize)
        return refused(OpenResult::DecodeError, Tr::InvalidFileType, Tr::ErrorTitle, lang);
    return decodeDataFile(stored, lang);
}

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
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

QString StoreFile(const MemoryImage &image, const QString &path)
{
    QByteArray stored = plainForm(image);
    if (!EncodeData(stored))
        return QStringLiteral("The data could not be compressed.");
    return writeWholeFile(path, stored);
}

} // namespace zr
