// The whole radio as a readable text: export-yaml, import-yaml.

#include "command.h"

#include "app/datafile.h"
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
    const QByteArray text = textform::exportText(image);
    const QString path = args.value(QStringLiteral("output"));
    if (path.isEmpty() || path == QLatin1String("-")) {
        out().flush();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
        return ExitOk;
    }
    return writeFile(path, text) ? ExitOk : ExitFile;
}

int importYaml(const Args &args)
{
    const QString &textPath = args.positional[0];
    const QString &datPath = args.positional[1];
    const textform::TextFile text = textform::readTextFile(textPath, Language::English);
    if (!text.error.isEmpty())
        return fail(text.error);
    // A data file that does not exist yet starts as the default image.
    MemoryImage image;
    if (QFileInfo::exists(datPath)) {
        if (const int code = loadDataFile(datPath, image))
            return code;
    }
    const BandLimits limits = image.storedBandLimits().value_or(BandLimits{});
    const textform::TextImport result =
        textform::importText(text.bytes, image, limits, Language::English);
    const QString name = textPath == QLatin1String("-") ? QStringLiteral("<stdin>") : textPath;
    if (!result.ok()) {
        for (const QString &line : result.report(name, Language::English))
            err() << line << '\n';
        err() << "zr740uv-cli: nothing written to " << datPath << '\n';
        return ExitFile;
    }
    const QString error = StoreFile(image, datPath);
    if (!error.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(datPath, error));
    out() << "Imported " << name << " into " << datPath << ": " << result.changedFields
          << " fields and " << result.changedChannels << " channels changed\n";
    return ExitOk;
}

} // namespace

QList<Command> textCommands()
{
    Option output = outputOption(QStringLiteral("TEXT.yaml"));
    output.required = false;
    output.help = QStringLiteral("the text to write (- or none for stdout)");
    return {
        {QStringLiteral("export-yaml"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write the whole radio as a readable text"),
         {output},
         1,
         exportYaml},
        {QStringLiteral("import-yaml"),
         QStringLiteral("TEXT.yaml FILE.dat"),
         QStringLiteral("apply a radio text (- for stdin) onto a data file, new or existing"),
         {},
         2,
         importYaml},
    };
}

} // namespace zr::cli
