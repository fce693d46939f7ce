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
    const QByteArray csv = exportChannelsCsv(image);
    const QString path = args.value(QStringLiteral("output"));
    if (path == QLatin1String("-")) {
        out() << QString::fromUtf8(csv);
        return ExitOk;
    }
    return writeFile(path, csv) ? ExitOk : ExitFile;
}

int importCsv(const Args &args)
{
    const QString &csvPath = args.positional[0];
    const QString &datPath = args.positional[1];
    QByteArray csv;
    if (!readFile(csvPath, csv))
        return ExitFile;
    MemoryImage image;
    if (const int code = loadDataFile(datPath, image))
        return code;
    // The file's own band limits decide which frequencies it can take.
    image.decodeBandLimits();

    const CsvImport result = importChannelsCsv(csv, image.bandLimits(), Language::English);
    if (!result.error.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(csvPath, result.error));
    for (const QString &line : result.report(Language::English))
        err() << csvPath << ": " << line << ", row skipped\n";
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
         QStringLiteral("write the programmed channels as a channel list (- for stdout)"),
         {outputOption(QStringLiteral("FILE.csv"))},
         1,
         exportCsv},
        {QStringLiteral("import-csv"),
         QStringLiteral("FILE.csv FILE.dat"),
         QStringLiteral("take the channels of a channel list into a data file"),
         {quietOption()},
         2,
         importCsv},
    };
}

} // namespace zr::cli
