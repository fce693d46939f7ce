// The whole radio as a readable text: export-yaml, import-yaml.

#include "command.h"

#include "texts/textpairs.h"

#include "io/datafile.h"
#include "textform/textexport.h"
#include "textform/textimport.h"

#include <QFileInfo>

namespace zr::cli {

namespace {

int exportYaml(const Args &args)
{
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    QString path = args.value(QStringLiteral("output"));
    // value() gives an empty string when -o is absent, so a missing option and an empty one both
    // end up as "-", which writeFile sends to standard output.
    if (path.isEmpty())
        path = QString::fromLatin1(StandardStreamName);
    return writeFile(path, textform::exportText(image)) ? ExitOk : ExitFile;
}

// The data file is both the base and the target. The text is applied to an image in memory, which
// is stored only after the whole import has succeeded, so a refused text leaves the file as it
// was.
int importYaml(const Args &args)
{
    const QString &textPath = args.positional[0];
    const QString &datPath = args.positional[1];
    if (datPath == QLatin1String(StandardStreamName))
        return usageError(QStringLiteral("import-yaml: the data file is replaced, it cannot be -"));
    const textform::TextFile text =
        textform::readTextFile(textPath, Language::English, InputFile::FileOrStandardInput);
    if (!text.error.isEmpty())
        return fail(text.error);
    // A data file that does not exist yet starts as the default image.
    MemoryImage image;
    // A file that exists but cannot be loaded ends the command here; falling through would replace
    // it with an image built on the defaults.
    if (QFileInfo::exists(datPath)) {
        if (const int code = loadDataFile(datPath, image))
            return code;
    }
    // Loading does not set the band limits, so they are asked of the image's own bytes; when it
    // yields none, default-constructed limits are used for the import.
    const BandLimits limits = image.storedBandLimits().value_or(BandLimits{});
    const textform::TextImport result =
        textform::importText(text.bytes, image, limits, Language::English);
    const QString name = inputName(textPath);
    // Returning before the store drops whatever the import did to the image.
    if (!result.ok()) {
        for (const QString &line : result.report(name, Language::English))
            err() << line << '\n';
        err() << "zr740uv-cli: nothing written to " << datPath << '\n';
        return ExitFile;
    }
    if (const int code = storeDataFile(image, datPath))
        return code;
    // Reached only after the store succeeded, so the counts describe changes that are in the file.
    if (!args.has(QStringLiteral("quiet")))
        out() << "Imported " << name << " into " << datPath << ": "
              << Tr::CountFields.text(Language::English, result.changedFields) << " and "
              << Tr::CountChannels.text(Language::English, result.changedChannels) << " changed\n";
    return ExitOk;
}

} // namespace

QList<Command> textCommands()
{
    // outputOption makes the option required; clearing that is what lets exportYaml fall back to
    // standard output. import-yaml has no such option because its second positional names the file
    // to write.
    Option output = outputOption(QStringLiteral("TEXT.yaml"));
    output.required = false;
    output.help = QStringLiteral("the text to write (- or none for stdout)");
    return {
        {QStringLiteral("export-yaml"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write the whole radio as a readable text (YAML)"),
         {output},
         1,
         exportYaml},
        {QStringLiteral("import-yaml"),
         QStringLiteral("TEXT.yaml FILE.dat"),
         QStringLiteral(
             "apply a radio text (- for standard input) to a data file, new or existing"),
         {quietOption()},
         2,
         importYaml},
    };
}

} // namespace zr::cli
