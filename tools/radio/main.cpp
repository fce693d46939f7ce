// zr740uv-radio: a virtual ZR740 UV behind a pseudo-terminal. It prints the
// terminal's path on the first line of stdout; point the program (or
// zr740uv-cli --port) at that path to read and write it as a real radio.

#if defined(_WIN32)

#include <cstdio>

int main()
{
    std::fprintf(stderr, "zr740uv-radio: needs pseudo-terminals (Linux or macOS)\n");
    return 2;
}

#else

#include "app/buildinfo.h"
#include "image/memoryimage.h"
#include "tools/radio/radioimagefile.h"
#include "tools/radio/virtualradio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <termios.h>
#include <time.h>
#include <unistd.h>

using namespace zr;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

qint64 nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Waits until `fd` is readable or `timeout` has passed; like poll().
int waitReadable(pollfd &pfd, const timespec &timeout)
{
#if defined(__linux__)
    return ppoll(&pfd, 1, &timeout, nullptr);
#else
    const long ms = long(timeout.tv_sec) * 1000 + (timeout.tv_nsec + 999999) / 1000000;
    return poll(&pfd, 1, int(ms));
#endif
}

/// Bytes handed to the line at once, when the last of them has crossed it.
struct Piece
{
    qint64 due;
    QByteArray bytes;
};

/// The lock file serial programs take for a device ("LCK..pts_3"), in the
/// first lock folder that can hold it.
QString lockFilePath(const QByteArray &device)
{
    QString name = QString::fromLocal8Bit(device);
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList folders{QStringLiteral("/var/lock"),
                              QStringLiteral("/etc/locks"),
                              QStringLiteral("/var/spool/locks"),
                              QStringLiteral("/var/spool/uucp"),
                              QStringLiteral("/tmp"),
                              QStringLiteral("/var/tmp"),
                              QStringLiteral("/var/lock/lockdev"),
                              QStringLiteral("/run/lock"),
                              QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    for (const QString &folder : folders) {
        const QString path = folder + QStringLiteral("/LCK..") + name;
        const QFileInfo info(folder);
        if (info.isReadable() && (QFile::exists(path) || info.isWritable()))
            return path;
    }
    return QString();
}

int fail(const QString &text)
{
    std::fprintf(stderr, "zr740uv-radio: %s\n", qPrintable(text));
    return 2;
}

/// What the command line asks of the radio.
struct Options
{
    QByteArray memory = MemoryImage().bytes();
    int baud = 9600;
    VirtualRadio::Fault fault = VirtualRadio::Fault::None;
    QList<int> atFrames;
    int chunk = 1;
    bool echo = false;
    std::optional<QByteArray> model;
    QString savePath;
};

/// Reads the command line into `options`. Returns the exit code to end with
/// (after --help, --version or a usage error), or nothing to go on.
std::optional<int> readOptions(Options *options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual ZR740 UV on a pseudo-terminal. Prints the terminal's path, then answers "
        "reads and writes until it is stopped (Ctrl+C)."));
    const QCommandLineOption helpOpt({QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("Show this help."));
    const QCommandLineOption versionOpt(QStringLiteral("version"),
                                        QStringLiteral("Show the version."));
    parser.addOption(helpOpt);
    parser.addOption(versionOpt);
    const QCommandLineOption imageOpt(
        QStringLiteral("image"),
        QStringLiteral("Start with this memory: a data file (.dat) or a 4096-byte raw image."),
        QStringLiteral("FILE"));
    const QCommandLineOption saveOpt(
        QStringLiteral("save"),
        QStringLiteral("After each session that wrote blocks, and at exit, save the memory here "
                       "(a data file if the name ends in .dat, else raw)."),
        QStringLiteral("FILE"));
    const QCommandLineOption baudOpt(
        QStringLiteral("baud"),
        QStringLiteral("Pace the line at this rate (default 9600); 0 answers at once, once the "
                       "frame has come in at 9600 baud."),
        QStringLiteral("N"), QStringLiteral("9600"));
    const QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral(
            "Misbehave at --at-frame: silent, short, extra, model, dead, stray-before, "
            "stray-after (five stray bytes a little after the answer, in a later piece), "
            "stray-tail (five stray bytes right behind the answer, in its last piece), noise "
            "(one byte more inside the answer), hangup (drops the line there: with N past the "
            "first block, a write "
            "that fails midway) or keep (acknowledges that write frame but keeps the "
            "block's old bytes); busy holds the device from the start as another "
            "program would (exclusive mode, a lock on the device, a lock file), "
            "busy-lockfile by a lock file alone."),
        QStringLiteral("KIND"), QStringLiteral("none"));
    const QCommandLineOption atOpt(
        QStringLiteral("at-frame"),
        QStringLiteral("Frame (from 1, the first handshake, counted over the whole run) where "
                       "the fault happens; several as N,M,..."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption modelOpt(
        QStringLiteral("model"),
        QStringLiteral("Report this model text instead of the one in memory."),
        QStringLiteral("TEXT"));
    const QCommandLineOption chunkOpt(
        QStringLiteral("chunk"),
        QStringLiteral("Hand the line's bytes over N at a time, as a USB cable does, each piece "
                       "when its last byte has crossed the line (default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption echoOpt(
        QStringLiteral("echo"),
        QStringLiteral("Send every byte received straight back, as a one-wire cable does."));
    parser.addOptions({imageOpt, saveOpt, baudOpt, faultOpt, atOpt, modelOpt, chunkOpt, echoOpt});
    // A bad command line is a usage error like the others (exit 2), not
    // process()'s exit 1.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText() + QStringLiteral("\nTry 'zr740uv-radio --help'."));
    if (parser.isSet(helpOpt)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOpt)) {
        std::printf("zr740uv-radio %s\n", ProgramVersion);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'\nTry 'zr740uv-radio --help'.")
                        .arg(parser.positionalArguments().constFirst()));

    if (parser.isSet(imageOpt)) {
        QString error;
        const auto loaded = loadRadioImage(parser.value(imageOpt), &error);
        if (!loaded)
            return fail(error);
        options->memory = *loaded;
    }
    bool ok = false;
    options->baud = parser.value(baudOpt).toInt(&ok);
    if (!ok || options->baud < 0)
        return fail(QStringLiteral("--baud wants a number, 0 or more"));
    const auto fault = VirtualRadio::faultFromName(parser.value(faultOpt));
    if (!fault)
        return fail(QStringLiteral("unknown fault \"%1\"").arg(parser.value(faultOpt)));
    options->fault = *fault;
    for (const QString &n : parser.value(atOpt).split(QLatin1Char(','))) {
        const int frame = n.toInt(&ok);
        if (!ok || frame < 1)
            return fail(QStringLiteral("--at-frame wants frame numbers from 1"));
        options->atFrames.append(frame);
    }
    options->chunk = parser.value(chunkOpt).toInt(&ok);
    if (!ok || options->chunk < 1 || options->chunk > 4096)
        return fail(QStringLiteral("--chunk wants a number of bytes, 1-4096"));
    options->echo = parser.isSet(echoOpt);
    if (parser.isSet(modelOpt))
        options->model = parser.value(modelOpt).toLatin1();
    options->savePath = parser.value(saveOpt);
    return std::nullopt;
}

/// The pseudo-terminal the radio answers on: the master side it reads and
/// writes, and the slave side it holds open.
struct Terminal
{
    int master = -1;
    int slave = -1;
    QByteArray slavePath;
};

/// Opens a pseudo-terminal with its line raw. On failure returns nothing and
/// sets `error`.
std::optional<Terminal> openTerminal(QString *error)
{
    Terminal t;
    t.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (t.master < 0 || grantpt(t.master) != 0 || unlockpt(t.master) != 0) {
        *error = QStringLiteral("no pseudo-terminal: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    const char *slaveName = ptsname(t.master);
    if (!slaveName) {
        *error = QStringLiteral("no pseudo-terminal name");
        return std::nullopt;
    }
    t.slavePath = QByteArray(slaveName);
    // Holding the slave open keeps the master usable while no program has the
    // port open, and lets the line be set raw before anyone connects.
    t.slave = open(t.slavePath.constData(), O_RDWR | O_NOCTTY);
    if (t.slave < 0) {
        *error = QStringLiteral("cannot open %1").arg(QString::fromLatin1(t.slavePath));
        return std::nullopt;
    }
    termios tio;
    if (tcgetattr(t.slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(t.slave, TCSANOW, &tio);
    }
    fcntl(t.master, F_SETFL, fcntl(t.master, F_GETFL) | O_NONBLOCK);
    return t;
}

/// For the busy faults, holds the device as another program would: every
/// way there is, or by the lock file alone. The lock file stays taken while
/// the returned lock lives.
std::unique_ptr<QLockFile> holdAsAnotherProgram(const Terminal &t, VirtualRadio::Fault fault)
{
    if (fault != VirtualRadio::Fault::Busy && fault != VirtualRadio::Fault::BusyLockFile)
        return nullptr;
    if (fault == VirtualRadio::Fault::Busy) {
        ioctl(t.slave, TIOCEXCL);
        flock(t.slave, LOCK_EX | LOCK_NB);
    }
    const QString lockPath = lockFilePath(t.slavePath);
    if (lockPath.isEmpty())
        return nullptr;
    auto lockFile = std::make_unique<QLockFile>(lockPath);
    lockFile->tryLock(0);
    return lockFile;
}

/// The radio's outgoing line: bytes wait in pieces until they have crossed
/// it at the line's pace, then go to the terminal each on its own.
class OutgoingLine
{
public:
    explicit OutgoingLine(int chunk) : m_chunk(chunk) {}

    /// When the line is free again.
    qint64 freeAt() const { return m_free; }
    /// Puts `bytes` on the line from `start` on, `perByte` each, handed over
    /// in pieces of the chunk size (or all at once at the end: `burst`).
    void schedule(const QByteArray &bytes, qint64 start, bool burst, qint64 perByte)
    {
        if (bytes.isEmpty())
            return;
        qint64 due = qMax(start, m_free);
        if (burst) {
            due += qint64(bytes.size()) * perByte;
            m_pieces.push_back({due, bytes});
        } else {
            for (qsizetype at = 0; at < bytes.size(); at += m_chunk) {
                const QByteArray piece = bytes.mid(at, m_chunk);
                due += qint64(piece.size()) * perByte;
                m_pieces.push_back({due, piece});
            }
        }
        m_free = due;
    }
    /// Hands every piece that is due at `now` to the terminal, each on its own.
    void handOver(int master, qint64 now)
    {
        while (!m_pieces.empty() && m_pieces.front().due <= now) {
            const QByteArray piece = m_pieces.front().bytes;
            m_pieces.pop_front();
            qint64 written = 0;
            while (written < piece.size()) {
                const ssize_t n =
                    write(master, piece.constData() + written, piece.size() - written);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    break; // the terminal's buffer is full: drop, as a line would
                }
                written += n;
            }
        }
    }
    /// How long to wait for input: until the next piece is due, or 200 ms.
    timespec waitFrom(qint64 now) const
    {
        if (m_pieces.empty())
            return {0, 200000000};
        const qint64 d = qMax<qint64>(0, m_pieces.front().due - now);
        return {time_t(d / 1000000000), long(d % 1000000000)};
    }

private:
    int m_chunk;
    std::deque<Piece> m_pieces;
    qint64 m_free = 0;
};

/// Answers on the terminal until a signal stops the radio or it hangs up;
/// saves the memory after each session that wrote blocks and at the end.
void serve(VirtualRadio &radio, const Terminal &terminal, const Options &options)
{
    const qint64 byteNs = options.baud > 0 ? 10LL * 1000000000 / options.baud : 0;
    // What the program sends takes its time on the line even when the radio
    // answers at once: at 9600 baud, the program's own speed.
    const qint64 inByteNs = options.baud > 0 ? byteNs : 10LL * 1000000000 / 9600;
    OutgoingLine out(options.chunk);
    qint64 inFree = 0; // when the incoming line has carried every byte so far
    qint64 lastRx = 0;
    bool dirty = false;
    bool hungUp = false;

    auto save = [&]() {
        if (options.savePath.isEmpty() || !dirty)
            return;
        QString error;
        if (saveRadioImage(options.savePath, radio.memory(), &error))
            dirty = false;
        else
            std::fprintf(stderr, "zr740uv-radio: %s\n", qPrintable(error));
    };

    char buf[4096];
    while (!g_stop && !hungUp) {
        const qint64 now = nowNs();
        out.handOver(terminal.master, now);
        if (now - lastRx > 500000000LL)
            radio.dropPartialFrame();

        const timespec timeout = out.waitFrom(nowNs());
        pollfd pfd{terminal.master, POLLIN, 0};
        const int r = waitReadable(pfd, timeout);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (r == 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t n = read(terminal.master, buf, sizeof buf);
        if (n <= 0)
            continue;
        const qint64 t = nowNs();
        lastRx = t;
        const qint64 chunkStart = qMax(t, inFree);
        inFree = chunkStart + n * inByteNs;
        const QByteArray received(buf, int(n));
        const int before = radio.framesReceived();
        const auto replies = radio.receive(received);
        if (radio.takeWritten() > 0)
            dirty = true;
        // Each byte comes back as it crosses the line.
        if (options.echo)
            out.schedule(received, chunkStart, false, inByteNs);
        for (const auto &reply : replies) {
            if (reply.hangUp) {
                std::fprintf(stderr, "zr740uv-radio: hanging up at frame %d\n",
                             radio.framesReceived());
                hungUp = true;
                break;
            }
            // The radio answers once the whole frame has come down the line.
            const qint64 frameDone = chunkStart + reply.frameEnd * inByteNs;
            out.schedule(reply.strayBefore, frameDone, false, byteNs);
            out.schedule(reply.answer, frameDone, reply.burst, byteNs);
            // The stray bytes after come after a short pause, on their own.
            out.schedule(reply.strayAfter, out.freeAt() + 3 * inByteNs, false, byteNs);
        }
        const auto &log = radio.frameLog();
        for (int i = before; i < log.size(); ++i)
            if (log.at(i) == "E")
                save();
    }
    save();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr740uv-radio"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));

    Options options;
    if (const std::optional<int> exitCode = readOptions(&options))
        return *exitCode;
    VirtualRadio radio(options.memory);
    radio.setFault(options.fault, options.atFrames);
    if (options.model)
        radio.setModel(*options.model);

    QString error;
    const std::optional<Terminal> terminal = openTerminal(&error);
    if (!terminal)
        return fail(error);
    const std::unique_ptr<QLockFile> lockFile = holdAsAnotherProgram(*terminal, options.fault);

#if defined(__linux__)
    // Wake up on time: the pacing is only as good as the sleeps.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);

    std::printf("%s\n", terminal->slavePath.constData());
    std::fflush(stdout);
    std::fprintf(stderr, "zr740uv-radio: model %s, %s\n",
                 radio.memory().mid(Region::ModelText, Region::ModelTextSize).constData(),
                 options.baud > 0 ? qPrintable(QStringLiteral("%1 baud").arg(options.baud))
                                  : "unpaced");
    serve(radio, *terminal, options);
    close(terminal->slave);
    close(terminal->master);
    return 0;
}

#endif
