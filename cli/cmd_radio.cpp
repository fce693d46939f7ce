// Commands that talk to the radio over a serial port: read and write. They
// run the same clone engine as the program's transfer window; where the
// window would ask Retry or Cancel they start over up to --retries times.

#include "command.h"

#include "app/datafile.h"
#include "link/serial/transferlauncher.h"
#include "link/transfer.h"
#include "texts/textpairs.h"

#include <QTimer>

#include <iterator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#if defined(Q_OS_WIN)
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace zr::cli {

namespace {

constexpr int DefaultRetries = 2;
constexpr int BarWidth = 30;
constexpr int InterruptPollMs = 20;

/// Set by the first Ctrl+C (or terminate signal, or the terminal closing):
/// every transfer running stops after its current frame.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    // The second one does not wait.
    if (g_interrupted)
        std::_Exit(ExitFailure);
    g_interrupted = 1;
}

/// Catches the signals that end a transfer while it lives, and puts back
/// what was there before.
class InterruptGuard
{
public:
    InterruptGuard()
    {
        g_interrupted = 0;
        for (int i = 0; i < SignalCount; ++i)
            m_previous[i] = std::signal(Signals[i], onInterrupt);
    }
    ~InterruptGuard()
    {
        for (int i = 0; i < SignalCount; ++i)
            std::signal(Signals[i], m_previous[i]);
    }
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

private:
#if defined(SIGHUP)
    static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
#else
    static constexpr int Signals[] = {SIGINT, SIGTERM};
#endif
    static constexpr int SignalCount = int(std::size(Signals));
    void (*m_previous[SignalCount])(int);
};

Option portOption()
{
    return {QStringLiteral("port"), QChar(), QStringLiteral("DEVICE"),
            QStringLiteral("serial device (/dev/ttyUSB0, COM3, a virtual radio's terminal) or a "
                           "port number 1-20"),
            true};
}

Option traceOption()
{
    return {QStringLiteral("trace"), QChar(), QStringLiteral("FILE"),
            QStringLiteral("log every byte sent and received, with timestamps, to FILE"), false};
}

Option retriesOption()
{
    return {QStringLiteral("retries"), QChar(), QStringLiteral("N"),
            QStringLiteral("start a failed transfer again up to N times (default 2)"), false};
}

Option messageLanguageOption()
{
    Option option = languageOption();
    option.help = QStringLiteral("language of the messages (default en)");
    return option;
}

/// Runs `launcher`'s transfer of `image` to its end on the event loop, with
/// a progress bar on a terminal and Ctrl+C as a stop after the current frame.
TransferOutcome transfer(TransferLauncher &launcher, const MemoryImage &image, int retries,
                         bool quiet)
{
    const bool bar = !quiet && isatty(STDERR_FILENO);
    const Language lang = launcher.lang();
    // The connections below end with this function.
    const QObject scope;
    bool barShown = false;
    auto endBar = [&] {
        if (barShown)
            err() << '\n';
        err().flush();
        barShown = false;
    };
    QObject::connect(&launcher, &TransferLauncher::statusChanged, &scope,
                     [&](const QString &text, double percent) {
                         if (!bar || percent < 0)
                             return;
                         const int filled = int(percent / 100.0 * BarWidth + 0.5);
                         err() << '\r' << '[' << QString(filled, QLatin1Char('#'))
                               << QString(BarWidth - filled, QLatin1Char('.')) << "] " << text;
                         err().flush();
                         barShown = true;
                     });
    // The window's Retry/Cancel question, said as a statement: nobody is asked.
    launcher.setAutoRetries(retries);
    QObject::connect(&launcher, &TransferLauncher::retrying, &scope, [&](int attempt, int count) {
        endBar();
        err() << "zr740uv-cli: " << Tr::NoAnswer.text(lang) << ' '
              << Tr::StartingAgain.text(lang).arg(attempt).arg(count) << '\n';
        err().flush();
    });
    // Failures are said once the transfer is over (transferFailed).
    launcher.setMessageHandler([&](const CloneMessage &m) {
        endBar();
        if (m.kind == CloneMessage::Completed && !quiet) {
            err() << m.text << '\n';
            err().flush();
        }
        return false;
    });

    QTimer interrupt;
    QObject::connect(&interrupt, &QTimer::timeout, [&] {
        if (g_interrupted)
            launcher.stop();
    });
    interrupt.start(InterruptPollMs);
    const TransferOutcome outcome = launcher.run(image);
    launcher.setMessageHandler(nullptr);
    endBar();
    return outcome;
}

/// The exit of a transfer that did not complete, after its messages.
int transferFailed(const TransferOutcome &r, CloneDirection direction, Language lang)
{
    if (r.result == TransferOutcome::Cancelled)
        fail(direction == CloneDirection::Read ? Tr::InterruptedRead.text(lang)
                                               : Tr::InterruptedWrite.text(lang));
    else
        fail(r.message);
    if (direction == CloneDirection::Write)
        fail(r.writeState.isEmpty() ? Tr::NothingWritten.text(lang) : r.writeState);
    return ExitFailure;
}

/// The request with the trace of --trace, if given.
TransferRequest tracedRequest(const Args &args, const TransferRequest &request)
{
    return request.traced(args.value(QStringLiteral("trace")));
}

/// False (after the message) when the trace of --trace cannot be written.
bool traceWritable(const TransferLauncher &launcher)
{
    if (const QString error = launcher.traceError(); !error.isEmpty()) {
        fail(QStringLiteral("cannot write %1: %2").arg(launcher.request().TracePath, error));
        return false;
    }
    return true;
}

bool parseRetries(const Args &args, int &retries)
{
    retries = DefaultRetries;
    if (!args.has(QStringLiteral("retries")))
        return true;
    bool ok = false;
    retries = args.value(QStringLiteral("retries")).toInt(&ok);
    if (ok && retries >= 0)
        return true;
    usageError(QStringLiteral("--retries wants a number, 0 or more"));
    return false;
}

/// The options every radio command takes; false after a usage message.
bool parseRadioArgs(const Args &args, QString &device, Language &lang, int &retries)
{
    return parsePort(args.value(QStringLiteral("port")), device) && parseLanguage(args, lang) &&
           parseRetries(args, retries);
}

int readRadio(const Args &args)
{
    QString device;
    Language lang;
    int retries;
    if (!parseRadioArgs(args, device, lang, retries))
        return ExitUsage;
    const QString path = args.value(QStringLiteral("output"));
    // Found out now, not after the whole read.
    if (const QString problem = outputProblem(path, lang); !problem.isEmpty())
        return fail(problem, ExitFile);
    TransferLauncher launcher(device, tracedRequest(args, TransferRequest::FullRead), lang);
    if (!traceWritable(launcher))
        return ExitFile;
    MemoryImage image;
    const InterruptGuard guard;
    const TransferOutcome r = transfer(launcher, image, retries, args.has(QStringLiteral("quiet")));
    // The file is written only now that the whole memory has arrived.
    if (!r.applyTo(image))
        return transferFailed(r, CloneDirection::Read, lang);
    return storeDataFile(image, path);
}

int writeRadio(const Args &args)
{
    QString device;
    Language lang;
    int retries;
    if (!parseRadioArgs(args, device, lang, retries))
        return ExitUsage;
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    TransferLauncher launcher(device, tracedRequest(args, TransferRequest::FullWrite), lang);
    if (!traceWritable(launcher))
        return ExitFile;
    const InterruptGuard guard;
    const TransferOutcome r = transfer(launcher, image, retries, args.has(QStringLiteral("quiet")));
    if (!r.completed())
        return transferFailed(r, CloneDirection::Write, lang);
    return ExitOk;
}

} // namespace

QList<Command> radioCommands()
{
    return {
        {QStringLiteral("read"),
         QString(),
         QStringLiteral("read the radio's memory into a data file (written only when complete)"),
         {portOption(), outputOption(QStringLiteral("FILE.dat")), retriesOption(), traceOption(),
          messageLanguageOption(), quietOption()},
         0,
         readRadio},
        {QStringLiteral("write"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write a data file to the radio (all but the calibration block)"),
         {portOption(), retriesOption(), traceOption(), messageLanguageOption(), quietOption()},
         1,
         writeRadio},
    };
}

} // namespace zr::cli
