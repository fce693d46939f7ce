/*
 * Shared helpers for the subcommands of a command-line tool: message streams, common options,
 * argument checks, and the reading and writing of data files and memory images. Failures are
 * printed to standard error here, and the caller gets back an exit code or false to pass on. The
 * two exceptions are portProblem and outputProblem, which print nothing and return the message,
 * empty when all is well. A path equal to StandardStreamName stands for a standard stream, so
 * messages take their file names from inputName and outputName. Data goes out through writeFile,
 * which shares standard output with the text stream of out().
 */
#include "command.h"

#include "channels/channelcsv.h"
#include "io/datafile.h"
#include "link/serial/systemserialdevices.h"
#include "link/serialports.h"
#include "texts/textpairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#if defined(Q_OS_WIN)
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#endif

namespace zr::cli {

QTextStream &out()
{
    // Built on the first call and kept until the program ends. Text can wait in its buffer until a
    // flush or a normal exit, so code that writes to descriptor 1 directly must flush it first.
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Returns the exit code so that a command can print and leave in one statement: return
// usageError(...).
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
            QStringLiteral("the file to write (- for standard output)"), true};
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

// A missing or empty --lang counts as en. On any other unknown value the error is already printed
// and lang keeps its old value.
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

QString inputName(const QString &path)
{
    return path == QLatin1String(StandardStreamName) ? QStringLiteral("standard input") : path;
}

QString outputName(const QString &path)
{
    return path == QLatin1String(StandardStreamName) ? QStringLiteral("standard output") : path;
}

// Sets device only when it returns an empty string. With surrounding blanks ignored for the test,
// "3" is looked up as port 3, "0" gives a message, and anything with a non-digit, such as "COM3"
// or "+3", is taken as a path.
QString portProblem(const QString &value, QString &device)
{
    const QString v = value.trimmed();
    const QString range = QStringLiteral("1-%1").arg(SerialPortCount);
    if (v.isEmpty())
        return QStringLiteral("--port needs a device path or a port number %1").arg(range);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(v).hasMatch()) {
        device = value; // a path, as given
        return QString();
    }
    // The digits can still be too many for an int: "99999999999" passes the pattern, but toInt
    // clears ok, and the range message is given.
    bool ok = false;
    const int number = v.toInt(&ok);
    if (!ok || number < 1 || number > SerialPortCount)
        return QStringLiteral("--port %1: a port number must be %2 (or give the device's path)")
            .arg(v, range);
    // The device the program's port dialog shows for that number.
    device = serialDeviceFor(number, serialCableDevices(SystemSerialDevices().devices()));
    return QString();
}

bool parsePort(const QString &value, QString &device)
{
    if (const QString problem = portProblem(value, device); !problem.isEmpty()) {
        usageError(problem);
        return false;
    }
    return true;
}

// Lets a command find out that the output cannot be written before it does the work. The checks
// run from the specific to the general, so the message names the actual cause: a folder, a missing
// folder, then a folder that refuses new files.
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
    // Opening creates a uniquely named file in the target folder. QTemporaryFile removes it when
    // probe goes out of scope, so an existing output file is not touched.
    if (!probe.open())
        return Tr::OutputNotWritable.text(lang).arg(path, shown);
    return QString();
}

// Returns ExitOk or the code of the printed failure; image changes only on ExitOk.
int loadDataFile(const QString &path, MemoryImage &image)
{
    const OpenResult result =
        readDataFile(path, Language::English, InputFile::FileOrStandardInput, looksLikeChannelList);
    switch (result.status) {
    case OpenResult::Ok:
        image.replace(result.image);
        // Must follow replace, so that the baseline is taken from the loaded data and not from the
        // previous content.
        image.takeBaseline();
        return ExitOk;
    case OpenResult::Unreadable:
    case OpenResult::NotAFile:
        return fail(QStringLiteral("cannot read %1: %2").arg(inputName(path), result.readError));
    default:
        if (result.channelList)
            return fail(QStringLiteral("%1: %2 It looks like a channel list: import-csv takes it.")
                            .arg(inputName(path), result.message));
        return fail(QStringLiteral("%1: %2").arg(inputName(path), result.message));
    }
}

// Accepts exactly Region::ImageSize bytes, since a raw image has no other length. bytes is
// assigned only on success.
bool readImageFile(const QString &path, QByteArray &bytes)
{
    const BoundedRead read =
        readBoundedFile(path, Region::ImageSize, InputFile::FileOrStandardInput);
    if (!read.ok()) {
        fail(QStringLiteral("cannot read %1: %2").arg(inputName(path), read.error));
        return false;
    }
    if (read.bytes.size() != Region::ImageSize) {
        // The size to report: the known one if there is one, "more" when the read stopped at the
        // limit without knowing the total, otherwise the number of bytes that came in.
        const QString size = read.size >= 0  ? QString::number(read.size)
                             : read.tooLarge ? QStringLiteral("more")
                                             : QString::number(read.bytes.size());
        fail(QStringLiteral("%1: a memory image must be exactly %2 bytes, this file has %3")
                 .arg(inputName(path))
                 .arg(Region::ImageSize)
                 .arg(size));
        return false;
    }
    bytes = read.bytes;
    return true;
}

bool openInput(const QString &path, InputFile &file)
{
    if (file.open(path, InputFile::FileOrStandardInput))
        return true;
    fail(QStringLiteral("cannot read %1: %2").arg(inputName(path), file.errorString()));
    return false;
}

int storeDataFile(const MemoryImage &image, const QString &path)
{
    const QByteArray stored = encodeDataFile(image);
    // An empty result means that encoding failed. Stopping here keeps an existing file from being
    // replaced by an empty one.
    if (stored.isEmpty())
        return fail(QStringLiteral("cannot write %1: the data could not be compressed")
                        .arg(outputName(path)));
    return writeFile(path, stored) ? ExitOk : ExitFile;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (path == QLatin1String(StandardStreamName)) {
        // Text still buffered in out() would otherwise appear after the bytes written straight to
        // the descriptor below.
        out().flush();
#if defined(Q_OS_WIN)
        // In text mode Windows turns each 0x0A byte into 0x0D 0x0A, which would corrupt binary
        // data.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        QFile output;
        // Unbuffered makes write() report what the descriptor really took, so a full disk or
        // closed pipe shows up here. DontCloseHandle leaves descriptor 1 open for later output
        // when the local QFile is destroyed.
        if (!output.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered,
                         QFileDevice::DontCloseHandle) ||
            output.write(bytes) != bytes.size())
            error = output.errorString();
    } else {
        error = writeWholeFile(path, bytes);
    }
    if (error.isEmpty())
        return true;
    fail(QStringLiteral("cannot write %1: %2").arg(outputName(path), error));
    return false;
}

} // namespace zr::cli
