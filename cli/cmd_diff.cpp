// diff: what differs between two data files, or what writing a data file
// would change in the radio, by field as the text form names them or as raw
// bytes.

#include "command.h"

#include "compare/imagediff.h"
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
/// comparison prints the calibration block under a heading of its own, and
/// is ExitDifferent only when the write would change the radio: the
/// calibration block, which a write does not send, does not count.
int printDiff(const MemoryImage &oldImage, const MemoryImage &newImage, compare::DiffScope scope,
              const Args &args, Language lang)
{
    const bool quiet = args.has(QStringLiteral("quiet"));
    QStringList lines;
    bool equal = false;
    bool changes = false;
    if (args.has(QStringLiteral("bytes"))) {
        lines = compare::byteReport(oldImage, newImage, scope, lang);
        equal = lines.isEmpty();
        const int end =
            scope == compare::DiffScope::WriteRange ? Region::WriteEnd : Region::ImageSize;
        changes = !compare::byteDifferences(oldImage.bytes(), newImage.bytes(), 0, end).isEmpty();
    } else {
        const compare::ImageDiff diff = compare::diffImages(oldImage, newImage, scope);
        lines = compare::diffReport(diff, lang);
        equal = diff.isEmpty();
        changes = !diff.changes.isEmpty();
        // The last line counts what differs.
        if (quiet && !lines.isEmpty())
            lines.removeLast();
    }
    if (equal && !quiet)
        lines << Tr::DiffNone.text(lang);
    for (const QString &line : std::as_const(lines))
        out() << line << '\n';
    return changes ? ExitDifferent : ExitOk;
}

int diffFiles(const Args &args, Language lang)
{
    if (args.positional.size() != 2)
        return usageError(
            QStringLiteral("diff: expected two data files, or one and --port DEVICE"));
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
    return printDiff(oldImage, newImage, compare::DiffScope::WholeImage, args, lang);
}

// What writing the file would change in the radio: the radio's bytes as it
// holds them are the old side (not as a read opens them, with the system's
// tone tables over the radio's: a write would send the file's), the file the
// new one.
int diffRadio(const Args &args, Language lang)
{
    if (args.positional.size() != 1)
        return usageError(QStringLiteral("diff: with --port, one data file"));
    RadioLink link;
    if (!parseRadioLink(args, link))
        return ExitUsage;
    // A file that is refused is found out before the radio is read.
    MemoryImage file;
    if (const int code = loadDataFile(args.positional[0], file))
        return code;
    MemoryImage radio;
    if (const int code = readRadioInto(link, args, lang, radio, RadioImage::AsHeld))
        return code;
    if (stopWasAsked())
        fail(Tr::StopTooLateRead.text(lang));
    return printDiff(radio, file, compare::DiffScope::WriteRange, args, lang);
}

int diff(const Args &args)
{
    Language lang;
    if (!parseLanguage(args, lang))
        return ExitUsage;
    return args.has(QStringLiteral("port")) ? diffRadio(args, lang) : diffFiles(args, lang);
}

} // namespace

QList<Command> diffCommands()
{
    Command command{
        QStringLiteral("diff"),
        QStringLiteral("FILE.dat [NEW.dat]"),
        QStringLiteral("what NEW.dat holds differently from FILE.dat, or with --port what "
                       "writing FILE.dat would change in the radio (exit 4 when they differ; "
                       "with --port, when a write would change the radio)"),
        {bytesOption(), captionLanguageOption(), quietOption()},
        1,
        diff};
    command.options << radioLinkOptions(false);
    command.optionalPositional = 1;
    return {command};
}

} // namespace zr::cli
