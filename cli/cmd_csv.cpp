// Channel lists in the generic layout other tools exchange: export-csv, import-csv.

#include "command.h"

#include "channels/channelimport.h"
#include "image/codecs.h"
#include "io/datafile.h"
#include "texts/textpairs.h"

namespace zr::cli {

namespace {

// Nothing is written unless the data file loads. A load failure returns the code loadDataFile
// gave, while a failed write of the list is ExitFile.
int exportCsv(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    image.decodeBandLimits();
    return writeFile(args.value(QStringLiteral("output")), exportChannelsCsv(image)) ? ExitOk
                                                                                     : ExitFile;
}

// The arguments are checked first, then the list is opened, then the data file is loaded. All
// changes happen in the image in memory, so every return ahead of StoreFile leaves the data file
// as it was.
int importCsv(const Args &args)
{
    const QString &csvPath = args.positional[0];
    const QString &datPath = args.positional[1];
    ImportPlacement placement;
    placement.freeOnly = args.has(QStringLiteral("free-only"));
    // toInt gives 0 for text that is no number and clears ok. Both 0 and 129 fail the range check,
    // and 1 and 128 pass.
    if (args.has(QStringLiteral("from"))) {
        bool ok = false;
        placement.inListOrder = true;
        placement.firstChannel = args.value(QStringLiteral("from")).toInt(&ok);
        if (!ok || placement.firstChannel < 1 || placement.firstChannel > 128)
            return usageError(QStringLiteral("import-csv: --from must be a channel 1-128, not '%1'")
                                  .arg(args.value(QStringLiteral("from"))));
    }
    if (datPath == QLatin1String(StandardStreamName))
        return usageError(QStringLiteral("import-csv: the data file is replaced, it cannot be -"));
    // This must stay open until readChannelList has run, since that reads from its device.
    InputFile csv;
    if (!openInput(csvPath, csv))
        return ExitFile;
    MemoryImage image;
    if (const int code = loadDataFile(datPath, image))
        return code;
    // The file's own band limits decide which frequencies it can take.
    image.decodeBandLimits();

    const QString csvName = inputName(csvPath);
    const ChannelList list = readChannelList(csv.device(), image.bandLimits(), Language::English);
    if (!list.error.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(csvName, list.error));
    // With --from the rows are placed in list order, so their numbering needs no shift. Otherwise
    // a list numbered 0 to 127 lands on channels 1 to 128. The flag has to be set before
    // planImport takes the placement.
    if (!placement.inListOrder && countsFromZero(list)) {
        placement.shiftByOne = true;
        err() << csvName << ": the list counts its channels from 0: each is taken one higher\n";
    }
    // The plan is made while the image still holds the channels as loaded, so the callback reports
    // what was programmed before this import.
    const ImportPlan plan = planImport(
        list, placement, [&image](int n) { return getChannelValid(image, n); }, Language::English);
    const Language en = Language::English;
    // Skipped rows and notes are reported even with --quiet, which drops only the summary at the
    // end.
    for (const CsvSkippedRow &row : plan.skipped)
        err() << csvName << ": " << Tr::CsvReportLine.text(en).arg(row.line).arg(row.reason)
              << ", row skipped\n";
    for (const CsvRowNote &note : plan.notes)
        err() << csvName << ": " << Tr::CsvReportLine.text(en).arg(note.line).arg(note.text)
              << '\n';
    // If no row was accepted, the data file is not rewritten.
    if (!plan.channels.isEmpty()) {
        applyImportPlan(image, plan, Language::English);
        const QString error = StoreFile(image, datPath);
        if (!error.isEmpty())
            return fail(QStringLiteral("cannot write %1: %2").arg(datPath, error));
    }
    if (!args.has(QStringLiteral("quiet"))) {
        out() << "Imported " << plan.channels.size() << " of "
              << Tr::CountChannels.text(Language::English, plan.rowCount) << " into " << datPath;
        if (!plan.replaced.isEmpty())
            out() << " (" << Tr::CountReplacing.text(Language::English, plan.replaced.size())
                  << ")";
        if (!plan.skipped.isEmpty())
            out() << ", " << plan.skipped.size() << " skipped";
        out() << '\n';
    }
    // A partial import is kept but still reports failure: with 8 rows taken and 2 skipped, the 8
    // are stored and the result is ExitFailure.
    return plan.skipped.isEmpty() ? ExitOk : ExitFailure;
}

} // namespace

// The 1 and 2 after the option lists are the required positional arguments. The handlers index
// args.positional without checking its size, so these counts must cover every index they use.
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
         {{QStringLiteral("from"), QChar(), QStringLiteral("N"),
           QStringLiteral("the rows in list order from channel N on"), false},
          {QStringLiteral("free-only"), QChar(), QString(),
           QStringLiteral("never replace a programmed channel"), false},
          quietOption()},
         2,
         importCsv},
    };
}

} // namespace zr::cli
