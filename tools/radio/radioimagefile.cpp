/*
 * Moves a radio's memory between files and byte arrays, the end of the file name choosing the
 * format in both directions. Names ending in .dat go through the data file functions, all others
 * hold the bare bytes. Failures come back as an empty result or false, with a text that starts
 * with the path, so callers must pass a valid error pointer.
 */
#include "tools/radio/radioimagefile.h"

#include "channels/channelcsv.h"
#include "image/memoryimage.h"
#include "io/datafile.h"
#include "io/inputfile.h"

#include <QSaveFile>

using namespace zr;

namespace {

bool isDataFile(const QString &path)
{
    return path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive);
}

} // namespace

std::optional<QByteArray> loadRadioImage(const QString &path, QString *error)
{
    if (isDataFile(path)) {
        const OpenResult r =
            readDataFile(path, Language::English, InputFile::FileOnly, looksLikeChannelList);
        // For other statuses the read error wins over the message, and a fixed text fills in when
        // both are empty.
        if (r.status == OpenResult::Ok)
            return r.image;
        *error = QStringLiteral("%1: %2").arg(path, !r.readError.isEmpty() ? r.readError
                                                    : r.message.isEmpty()
                                                        ? QStringLiteral("cannot read the file")
                                                        : r.message);
        return std::nullopt;
    }
    const BoundedRead read = readBoundedFile(path, Region::ImageSize);
    if (!read.ok()) {
        *error = QStringLiteral("%1: %2").arg(path, read.error);
        return std::nullopt;
    }
    // VirtualRadio's constructor checks for this same size.
    if (read.bytes.size() != Region::ImageSize) {
        *error =
            QStringLiteral("%1: a raw image has 4096 bytes, this file %2").arg(path).arg(read.size);
        return std::nullopt;
    }
    return read.bytes;
}

bool saveRadioImage(const QString &path, const QByteArray &memory, QString *error)
{
    if (isDataFile(path)) {
        MemoryImage image;
        image.replace(memory);
        const QString why = StoreFile(image, path);
        if (why.isEmpty())
            return true;
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(), which runs only after a complete write, so a
    // failure before that leaves an older file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(memory) != memory.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
