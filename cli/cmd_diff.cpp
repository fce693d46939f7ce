// diff: what differs between two data files, by field as the text form names
// them, or as raw bytes.

#include "command.h"

#include "textform/imagediff.h"
#include "texts/textpairs.h"

namespace zr::cli {

namespace {

Option bytesOption()
{
    return {QStringLiteral("bytes"), QChar(), QString(),
            QStringLiteral("list the differing bytes as addresses and hex values instead"), false};
}

Option captionLanguageOption()
{
    Option option = languageOption();
    option.help = QStringLiteral("language of the captions and messages (default en)");
    return option;
}

/// Prints the difference of `newImage` against `oldImage` and gives the exit
/// code: ExitOk when they are equal, ExitDifferent when not. A write
/// comparison prints the calibration block under a heading of its own.
int printDiff(const MemoryImage &oldImage, const MemoryImage &newImage, textform::DiffScope scope,
              const Args &args, Language lang)
{
    const bool quiet = args.has(QStringLiteral("quiet"));
    QStringList lines;
    bool equal = false;
    if (args.has(QStringLiteral("bytes"))) {
        lines = textform::byteReport(oldImage, newImage, scope, lang);
        equal = lines.isEmpty();
    } else {
        const textform::ImageDiff diff = textform::diffImages(oldImage, newImage, scope);
        lines = textform::diffReport(diff, lang);
        equal = diff.isEmpty();
        // The last line counts what differs.
        if (quiet && !lines.isEmpty())
            lines.removeLast();
    }
    if (equal && !quiet)
        lines << Tr::DiffNone.text(lang);
    for (const QString &line : std::as_const(lines))
        out() << line << '\n';
    return equal ? ExitOk : ExitDifferent;
}

int diffFiles(const Args &args)
{
    Language lang;
    if (!parseLanguage(args, lang))
        return ExitUsage;
    if (args.positional.size() != 2)
        return usageError(QStringLiteral("diff: expected two data files"));
    const QString &oldPath = args.positional[0];
    const QString &newPath = args.positional[1];
    if (oldPath == QLatin1String(StandardStreamName) && newPath == oldPath)
        return usageError(QStringLiteral("diff: only one of the two files can be -"));
    MemoryImage oldImage;
    if (const int code = loadDataFile(oldPath, oldImage))
        return code;
    MemoryImage newImage;
    if (const int code = loadDataFile(newPath, newImage))
        return code;
    return printDiff(oldImage, newImage, textform::DiffScope::WholeImage, args, lang);
}

} // namespace

QList<Command> diffCommands()
{
    return {
        {QStringLiteral("diff"),
         QStringLiteral("OLD.dat NEW.dat"),
         QStringLiteral("what differs between two data files, field by field (exit 4 when they "
                        "differ)"),
         {bytesOption(), captionLanguageOption(), quietOption()},
         2,
         diffFiles},
    };
}

} // namespace zr::cli
