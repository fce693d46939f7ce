#include "command.h"

#include "app/datafile.h"
#include "app/textpairs.h"
#include "link/serialports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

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

bool parsePort(const QString &value, QString &device)
{
    const QString v = value.trimmed();
    const QString range = QStringLiteral("1-%1").arg(SerialPortCount);
    if (v.isEmpty()) {
        usageError(QStringLiteral("--port needs a device path or a port number %1").arg(range));
        return false;
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(v).hasMatch()) {
        device = value; // a path, as given
        return true;
    }
    bool ok = false;
    const int number = v.toInt(&ok);
    if (!ok || number < 1 || number > SerialPortCount) {
        usageError(QStringLiteral("--port %1: a port number must be %2 (or give the device's path)")
                       .arg(v, range));
        return false;
    }
    device = serialDeviceFor(number);
    return true;
}

QString outputProblem(const QString &path, Language lang)
{
    if (path == QLatin1String("-"))
        return QString();
    const QFileInfo info(path);
    if (info.isDir())
        return Tr::OutputIsFolder.text(lang).arg(path);
    const QDir folder = info.absoluteDir();
    const QString shown = QDir::toNativeSeparators(folder.path());
    if (!folder.exists())
        return Tr::OutputNoFolder.text(lang).arg(path, shown);
    // What the final write does: a new file beside the old one, renamed over it.
    QTemporaryFile probe(folder.filePath(QStringLiteral(".zr740uv-XXXXXX")));
    if (!probe.open())
        return Tr::OutputNotWritable.text(lang).arg(path, shown);
    return QString();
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
