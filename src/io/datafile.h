#pragma once

#include "image/memoryimage.h"
#include "io/inputfile.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zr {

/// Tag at the start of a data file's plain form.
constexpr const char *DataFileTag = "TWQFEO";
/// Size of the plain form: tag, ten 0xFF bytes, the 4096 image bytes.
constexpr int PlainFormSize = 4112;

/// The 4112-byte plain form of `image`.
QByteArray plainForm(const MemoryImage &image);

/// Why an open was refused, and what to tell the user.
struct OpenResult
{
    enum Status {
        Ok,          ///< `image` holds the 4096 bytes
        Unreadable,  ///< empty or unreadable file: the open ends silently
        DecodeError, ///< "Invalid File Type!", title "Error"
        BadSize,     ///< "Invalid File size!", title "ZR740 UV"
        BadTag,      ///< "Invalid File Type!", title "ZR740 UV"
        NotAFile     ///< a pipe, device or folder, refused unread: `message` and `readError` say so
    };
    Status status = Unreadable;
    QByteArray image;
    QString message;   ///< user-facing text in the requested language ("" when silent)
    QString title;     ///< message box title
    QString readError; ///< why the file could not be read (Unreadable, NotAFile), for the CLI
    /// A refused file that looks like a channel list (CSV): Import CSV
    /// takes it. Its message is always "Invalid File Type!".
    bool channelList = false;
};

/// Tells whether bytes look like a channel list. The channel list reader
/// sits above this layer: the commands that open a data file hand in its
/// test (channels/channelcsv.h, looksLikeChannelList).
using ChannelListTest = bool (*)(const QByteArray &bytes);

/// Decodes and checks the stored bytes of a data file, in the order: decode,
/// size, tag. A refused file that `isChannelList` (when given) takes for a
/// channel list is refused as "Invalid File Type!" and marked channelList.
/// Never changes any image.
OpenResult decodeDataFile(const QByteArray &stored, Language lang,
                          ChannelListTest isChannelList = nullptr);
/// Reads `path` and decodes it with decodeDataFile. A file far larger than
/// any data file is refused as undecodable without being read whole; one that
/// is not a regular file (a pipe, a device) is refused without being read.
/// With FileOrStandardInput, "-" reads standard input under the same bound.
OpenResult readDataFile(const QString &path, Language lang,
                        InputFile::Source source = InputFile::FileOnly,
                        ChannelListTest isChannelList = nullptr);

/// The stored bytes of a data file of `image`: the plain form encoded. Empty
/// when it cannot be encoded.
QByteArray encodeDataFile(const MemoryImage &image);

/// Writes `image` as a data file at `path`, atomically: on failure the old
/// file is intact. Returns the system's error description, or "" on success.
QString StoreFile(const MemoryImage &image, const QString &path);

/// Replaces the file at `path` by `bytes` atomically (through QSaveFile):
/// the old file stays intact unless every byte was written and flushed to
/// the disk, and the folder is synced after the rename. A symbolic link is
/// followed and the file it names replaced; a replaced file keeps its
/// permission bits, a new one gets rw-rw-rw- less the umask; a file the user
/// may not write is refused, and so is the replacing of a file whose name
/// leaves no room for a temporary name beside it (more than 248 bytes).
/// Returns the system's error description, or "" on success.
QString writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace zr
