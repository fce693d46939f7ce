#pragma once

#include "image/memoryimage.h"
#include "io/inputfile.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zr::textform {

/// The largest radio text that is read; a full export is far smaller.
inline constexpr qint64 MaxTextSize = 1024 * 1024;
/// At most this many errors are reported; the rest are counted.
inline constexpr int MaxReportedErrors = 50;

/// Something wrong in a radio text: where (line and column from 1; 0 when it
/// concerns the whole text) and what was expected, in the language asked for.
struct TextError
{
    int line = 0;
    int column = 0;
    QString message;
};

/// What applying a radio text did.
struct TextImport
{
    /// The errors, sorted by position, at most MaxReportedErrors; when there
    /// is any, the image was left as it was.
    QList<TextError> errors;
    /// Errors found beyond those reported.
    int moreErrors = 0;
    /// Memory channels whose record, name or map bits changed.
    int changedChannels = 0;
    /// Other fields (and unmapped runs) whose bits changed.
    int changedFields = 0;

    bool ok() const { return errors.isEmpty(); }
    /// One line per error, "FILE:LINE:COLUMN: message" ("FILE: message" for
    /// the whole text), and a last line counting the errors not reported.
    QStringList report(const QString &fileName, Language lang) const;
};

/// Applies a radio text (UTF-8 YAML, as exportText writes it, or any part of
/// it, in any style a YAML tool writes) onto `image`. Keys and values are
/// read as YAML means them (textvalue.h). Every field the text names goes
/// through the editors' rules; a field given as {raw: "..."} is stored as it
/// is; fields it does not name keep their bits. A channel given as `free` is freed; a free channel
/// given fields is made as the grid makes one, then gets them. The text's
/// band limits are stored as bytes (no channel is reset); its frequencies
/// are checked against those limits, or `targetLimits` when it has none.
/// The image's own band limits in memory do not change. On any error nothing
/// is written and every error (up to the limit) is returned.
TextImport importText(const QByteArray &text, MemoryImage &image, const BandLimits &targetLimits,
                      Language lang);

/// A radio text read from a file, or why it could not be read.
struct TextFile
{
    QByteArray bytes;
    QString error; ///< "" when read
};

/// Reads a radio text from `path` (with FileOrStandardInput, "-" is standard
/// input). A path that is not a regular file or is larger than MaxTextSize is
/// refused without being read; no more than MaxTextSize + 1 bytes are ever
/// read.
TextFile readTextFile(const QString &path, Language lang,
                      InputFile::Source source = InputFile::FileOnly);

} // namespace zr::textform
