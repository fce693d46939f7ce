#include "command.h"

#include "app/datafile.h"

#include <QFile>

namespace zr::cli {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError(const QString &message)
{
    err() << "zr740uv-cli: " << message << "\nTry 'zr740uv-cli --help'.\n";
    return ExitUsage;
}

int fail(const QString &message, int code)
{
    err() << "zr740uv-cli: " << message << '\n';
    return code;
}

Option outputOption(const QString &valueName)
{
    return {QStringLiteral("output"), QLatin1Char('o'), valueName,
            QStringLiteral("the file to write"), true};
}

Option languageOption()
{
    return {QStringLiteral("lang"), QChar(), QStringLiteral("en|zh"),
            QStringLiteral("language of the channel texts (default en)"), false};
}

Option quietOption()
{
    return {QStringLiteral("quiet"), QLatin1Char('q'), QString(),
            QStringLiteral("print no progress and no summary (errors and warnings only)"), false};
}

bool parseLanguage(const Args &args, Language &lang)
{
    const QString value = args.value(QStringLiteral("lang"));
    if (value.isEmpty() || value == QLatin1String("en")) {
        lang = Language::English;
        return true;
    }
    if (value == QLatin1String("zh")) {
        lang = Language::Chinese;
        return true;
    }
    usageError(QStringLiteral("--lang must be en or zh, not '%1'").arg(value));
    return false;
}

int loadDataFile(const QString &path, MemoryImage &image)
{
    const OpenResult result = readDataFile(path, Language::English);
    switch (result.status) {
    case OpenResult::Ok:
        image.replace(result.image);
        image.takeBaseline();
        return ExitOk;
    case OpenResult::Unreadable:
        return fail(QStringLiteral("cannot read %1: %2").arg(path, result.readError));
    default:
        return fail(QStringLiteral("%1: %2").arg(path, result.message));
    }
}

bool readFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    const QString error = writeWholeFile(path, bytes);
    if (error.isEmpty())
        return true;
    fail(QStringLiteral("cannot write %1: %2").arg(path, error));
    return false;
}

} // namespace zr::cli
