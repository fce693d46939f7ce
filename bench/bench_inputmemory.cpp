// Peak memory of `zr740uv-cli import-csv` and `encode` for inputs of 1 MB,
// 100 MB and without end (a pipe that is never closed, /dev/zero on standard
// input), as a ratio to the 1 MB case of the same command. The peak is the
// child's maximum resident set, from wait4(). A bounded reader keeps every
// ratio near 1; one that reads its input whole grows with the input or never
// stops.
//
//     build/bin/bench_inputmemory [--cli PATH]

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)

constexpr qint64 MiB = 1024 * 1024;
/// A stream the tool has not stopped after this much has no bound.
constexpr qint64 EndlessCap = 2048 * MiB;

struct Outcome
{
    long peakKiB = 0;
    int exitCode = -1;
    qint64 fed = 0;  ///< bytes written into the pipe (endless case)
    QString message; ///< the tool's first line on stderr
};

enum class Input { None, File, DevZero, EndlessPipe };

/// Runs the tool with `args`; standard input is nothing, `path`, /dev/zero, or
/// a pipe fed with `start` and then `pattern` until the tool stops reading.
Outcome run(const QString &cli, const QStringList &args, Input input, const QString &path,
            const QByteArray &start, const QByteArray &pattern, const QString &errPath)
{
    int pipeFds[2] = {-1, -1};
    if (input == Input::EndlessPipe && ::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = -1;
        if (input == Input::EndlessPipe) {
            in = pipeFds[0];
            ::close(pipeFds[1]);
        } else if (input == Input::DevZero) {
            in = ::open("/dev/zero", O_RDONLY);
        } else if (input == Input::File) {
            in = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        } else {
            in = ::open("/dev/null", O_RDONLY);
        }
        ::dup2(in, 0);
        const int err =
            ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        QList<QByteArray> argv8{QFile::encodeName(cli)};
        for (const QString &a : args)
            argv8 << QFile::encodeName(a);
        std::vector<char *> argv;
        for (QByteArray &a : argv8)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    if (input == Input::EndlessPipe) {
        ::close(pipeFds[0]);
        QByteArray block = start;
        while (block.size() < 64 * 1024)
            block += pattern;
        while (outcome.fed < EndlessCap) {
            const ssize_t n = ::write(pipeFds[1], block.constData(), size_t(block.size()));
            if (n <= 0)
                break; // the tool stopped reading: EPIPE
            outcome.fed += n;
        }
        ::close(pipeFds[1]);
    }
    int status = 0;
    struct rusage usage = {};
    ::wait4(pid, &status, 0, &usage);
    outcome.peakKiB = usage.ru_maxrss;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile err(errPath);
    if (err.open(QIODevice::ReadOnly))
        outcome.message = QString::fromUtf8(err.readLine(400)).trimmed();
    return outcome;
}

bool writeList(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A real list of 128 channels, then blank lines up to the size.
    QByteArray list = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode,Power\r\n";
    for (int n = 1; n <= 128; ++n)
        list += QByteArray::number(n) + ",CH" + QByteArray::number(n) + "," +
                QByteArray::number(145.0 + n * 0.0125, 'f', 6) +
                ",-,0.600000,Tone,88.5,FM,5.0W\r\n";
    file.write(list);
    const QByteArray blank(int(MiB), '\n');
    for (qint64 left = size - list.size(); left > 0; left -= blank.size())
        file.write(blank.constData(), qMin<qint64>(left, blank.size()));
    return file.error() == QFileDevice::NoError;
}

bool writeZeros(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size); // sparse: reads as zeros
}

int bench(const QString &cli)
{
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir dir;
    const QString dat = dir.filePath("x.dat");
    const QString err = dir.filePath("err.txt");
    if (!writeList(dir.filePath("1MB.csv"), 1000 * 1000) ||
        !writeList(dir.filePath("100MB.csv"), 100 * 1000 * 1000) ||
        !writeZeros(dir.filePath("1MB.bin"), 1000 * 1000) ||
        !writeZeros(dir.filePath("100MB.bin"), 100 * 1000 * 1000)) {
        std::fprintf(stderr, "cannot write the inputs\n");
        return 1;
    }

    struct Case
    {
        const char *command;
        const char *what;
        Input input;
        QString file;
        QByteArray start;
        QByteArray pattern;
    };
    const QList<Case> cases{
        {"import-csv", "1 MB list", Input::File, dir.filePath("1MB.csv"), {}, {}},
        {"import-csv", "100 MB list", Input::File, dir.filePath("100MB.csv"), {}, {}},
        {"import-csv",
         "endless blank lines (pipe)",
         Input::EndlessPipe,
         {},
         "Location,Frequency\n",
         "\r\n"},
        {"import-csv",
         "endless rows (pipe)",
         Input::EndlessPipe,
         {},
         "Location,Frequency\n",
         "7,145.5\n"},
        {"import-csv", "/dev/zero", Input::DevZero, {}, {}, {}},
        {"encode", "1 MB file", Input::File, dir.filePath("1MB.bin"), {}, {}},
        {"encode", "100 MB file", Input::File, dir.filePath("100MB.bin"), {}, {}},
        {"encode", "endless bytes (pipe)", Input::EndlessPipe, {}, {}, QByteArray(4096, 'x')},
        {"encode", "/dev/zero", Input::DevZero, {}, {}, {}},
    };
    std::printf("%-11s %-28s %10s %7s %5s  %s\n", "command", "input", "peak KiB", "ratio", "exit",
                "what the tool said");
    long reference = 0;
    for (const Case &c : cases) {
        if (std::strcmp(c.what, "1 MB list") == 0 || std::strcmp(c.what, "1 MB file") == 0)
            reference = 0;
        // A file is named; a stream comes on standard input.
        const QString source = c.input == Input::File ? c.file : QStringLiteral("-");
        QStringList args;
        if (QString::fromLatin1(c.command) == QLatin1String("import-csv")) {
            run(cli, {"new", "-o", dat}, Input::None, {}, {}, {}, err);
            args = {"import-csv", source, dat};
        } else {
            args = {"encode", source, "-o", dat};
        }
        const Input stdinInput = c.input == Input::File ? Input::None : c.input;
        const Outcome o = run(cli, args, stdinInput, c.file, c.start, c.pattern, err);
        if (reference == 0)
            reference = o.peakKiB;
        QString said = o.message;
        if (c.input == Input::EndlessPipe)
            said = QStringLiteral("[%1 MiB fed] ").arg(double(o.fed) / MiB, 0, 'f', 1) + said;
        std::printf("%-11s %-28s %10ld %7.2f %5d  %s\n", c.command, c.what, o.peakKiB,
                    double(o.peakKiB) / double(reference), o.exitCode, qPrintable(said.left(90)));
    }
    return 0;
}

#endif

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
#if defined(Q_OS_UNIX)
    QString cli = QStringLiteral(ZR_BIN_DIR "/zr740uv-cli");
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--cli"));
    if (at > 0 && at + 1 < args.size())
        cli = args[at + 1];
    return bench(cli);
#else
    std::fprintf(stderr, "bench_inputmemory needs fork() and wait4()\n");
    return 1;
#endif
}
