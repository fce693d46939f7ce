// Channel lists in the generic layout other tools exchange: export-csv, import-csv.

#include "command.h"

#include "app/datafile.h"
#include "channels/channelcsv.h"

namespace zr::cli {

namespace {

int exportCsv(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    image.decodeBandLimits();
    return writeFile(args.value(QStringLiteral("output")), exportChannelsCsv(image)) ? ExitOk
                                                                                     : ExitFile;
}

int importCsv(const Args &args)
{
    const QString &csvPath = args.positional[0];
    const QString &datPath = args.positional[1];
    if (datPath == QLatin1String(StandardStreamName))
        return usageError(QStringLiteral("import-csv: the data file is replaced, it cannot be -"));
    InputFile csv;
    if (!openInput(csvPath, csv))
        return ExitFile;
    MemoryImage image;
    if (const int code = loadDataFile(datPath, image))
        return code;
    // The file's own band limits decide which frequencies it can take.
    image.decodeBandLimits();

    const QString csvName = inputName(csvPath);
    const CsvImport result = importChannelsCsv(csv.device(), image.bandLimits(), Language::English);
    if (!result.error.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(csvName, result.error));
    for (const QString &line : result.report(Language::English))
        err() << csvName << ": " << line << ", row skipped\n";
    for (const QString &line : result.noteReport(Language::English))
        err() << csvName << ": " << line << '\n';
    if (!result.channels.isEmpty()) {
        applyCsvChannels(image, result.channels, Language::English);
        const QString error = StoreFile(image, datPath);
        if (!error.isEmpty())
            return fail(QStringLiteral("cannot write %1: %2").arg(datPath, error));
    }
    if (!args.has(QStringLiteral("quiet"))) {
        out() << "Imported " << result.channels.size() << " of " << result.rowCount
              << " channels into " << datPath;
        if (!result.skipped.isEmpty())
            out() << ", " << result.skipped.size() << " skipped";
        out() << '\n';
    }
    return result.skipped.isEmpty() ? ExitOk : ExitFailure;
}

} // namespace

QList<Command> csvCommands()
{
    return {
        {QStringLiteral("export-csv"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write the programmed channels as a channel list"),
         {outputOption(QStringLiteral("FILE.csv"))},
         1,
         exportCsv},
        {QStringLiteral("import-csv"),
         QStringLiteral("FILE.csv FILE.dat"),
         QStringLiteral(
             "take the channels of a channel list (- for standard input) into a data file"),
         {quietOption()},
         2,
         importCsv},
    };
}

} // namespace zr::cli
