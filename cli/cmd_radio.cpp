// Commands that talk to the radio over a serial port: read and write, and the
// radio read diff runs. They
// run the same clone engine as the program's transfer window; where the
// window would ask Retry or Cancel they start over up to --retries times.

#include "command.h"

#include "fleet/fleetwrite.h"
#include "io/datafile.h"
#include "link/serial/transferlauncher.h"
#include "link/serial/verifiedwrite.h"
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

/// Set to 1 by the first Ctrl+C (or terminate signal, or the terminal
/// closing): every transfer running stops after its current frame. Set to 2
/// by the next: the frame in flight is not waited for, but the radio is
/// still sent the end byte and what it holds is still said.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int signal)
{
    g_interrupted = g_interrupted ? 2 : 1;
#if defined(Q_OS_WIN)
    // Windows puts the default action back before each call.
    std::signal(signal, onInterrupt);
#else
    Q_UNUSED(signal);
#endif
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
#elif defined(SIGBREAK)
    // Windows' console: Ctrl+C and Ctrl+Break.
    static constexpr int Signals[] = {SIGINT, SIGTERM, SIGBREAK};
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

/// write's --port: given more than once, the radios of a fleet.
Option fleetPortOption()
{
    Option option = portOption();
    option.help += QStringLiteral("; give it once per radio to write several at once");
    option.repeatable = true;
    return option;
}

Option identitiesOption()
{
    return {QStringLiteral("identities"), QChar(), QStringLiteral("FILE.csv"),
            QStringLiteral("each radio's own codes: a CSV file with a heading port,dtmf_id,"
                           "fivetone_id,msk_id,bot,eot,power_on_message (an empty cell keeps the "
                           "file's value); its lines for the --port radios are written"),
            false};
}

Option verifyOption()
{
    return {QStringLiteral("verify"), QChar(), QString(),
            QStringLiteral("read the radio back after the write and compare every block; what "
                           "did not land is a failed write"),
            false};
}

Option logOption()
{
    return {QStringLiteral("log"), QChar(), QStringLiteral("FILE"),
            QStringLiteral("add a line per radio to this CSV log: time, port, identity written, "
                           "result, verify"),
            false};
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

/// Runs `launcher`'s transfer of `image` (a TransferLauncher's, or a
/// VerifiedWrite's write and read back) to its end on the event loop, with a
/// progress bar on a terminal and Ctrl+C as a stop after the current frame.
template <class Transfer>
auto transfer(Transfer &launcher, const MemoryImage &image, int retries, bool quiet)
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
    QObject::connect(&launcher, &Transfer::statusChanged, &scope,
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
    QObject::connect(&launcher, &Transfer::retrying, &scope,
                     [&](int attempt, int count, const QString &why) {
                         endBar();
                         err() << "zr740uv-cli: " << why << ' '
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
        if (g_interrupted > 1)
            launcher.requestClose();
        else if (g_interrupted)
            launcher.stop();
    });
    interrupt.start(InterruptPollMs);
    const auto outcome = launcher.run(image);
    launcher.setMessageHandler(nullptr);
    endBar();
    return outcome;
}

/// After a transfer that completed although it was asked to stop: says the
/// stop came too late to matter.
void stoppedTooLate(const TextPair &statement, Language lang)
{
    if (!g_interrupted)
        return;
    err() << "zr740uv-cli: " << statement.text(lang) << '\n';
    err().flush();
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

/// The exit of a write that is not done, after its messages: why, and what
/// the radio holds.
int writeFailed(const VerifiedWriteOutcome &r, Language lang)
{
    fail(r.write.result == TransferOutcome::Cancelled ? Tr::InterruptedWrite.text(lang)
                                                      : r.message);
    if (!r.writeState.isEmpty())
        fail(r.writeState);
    else if (!r.write.completed())
        fail(Tr::NothingWritten.text(lang));
    return ExitFailure;
}

/// False (after the message) when the trace of --trace cannot be written.
template <class Transfer> bool traceWritable(const Transfer &launcher)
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
    RadioLink link;
    Language lang;
    if (!parseRadioArgs(args, link.device, lang, link.retries))
        return ExitUsage;
    const QString path = args.value(QStringLiteral("output"));
    // Found out now, not after the whole read.
    if (const QString problem = outputProblem(path, lang); !problem.isEmpty())
        return fail(problem, ExitFile);
    MemoryImage image;
    if (const int code = readRadioInto(link, args, lang, image))
        return code;
    // The file is written only now that the whole memory has arrived.
    const int code = storeDataFile(image, path);
    if (code == ExitOk)
        stoppedTooLate(Tr::StopTooLateReadSaved, lang);
    return code;
}

int writeRadio(const Args &args)
{
    Language lang;
    int retries;
    if (!parseLanguage(args, lang) || !parseRetries(args, retries))
        return ExitUsage;
    QStringList devices;
    for (const QString &port : args.list(QStringLiteral("port"))) {
        QString device;
        if (!parsePort(port, device))
            return ExitUsage;
        devices << device;
    }
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    const InterruptGuard guard;
    // Several radios, or radios with identities or a log: the fleet form.
    if (devices.size() > 1 || args.has(QStringLiteral("identities")) ||
        args.has(QStringLiteral("log")))
        return writeFleet(args, devices, image, lang, retries, [] { return g_interrupted != 0; });

    VerifiedWrite write(devices[0], tracedRequest(args, TransferRequest::FullWrite),
                        args.has(QStringLiteral("verify")), lang);
    write.setPlaceNamer([lang](const MemoryImage &radioHolds, const MemoryImage &wanted) {
        return fleet::placesNotLanded(radioHolds, wanted, lang);
    });
    if (!traceWritable(write))
        return ExitFile;
    const VerifiedWriteOutcome r =
        transfer(write, image, retries, args.has(QStringLiteral("quiet")));
    if (!r.done())
        return writeFailed(r, lang);
    stoppedTooLate(Tr::StopTooLateWrite, lang);
    return ExitOk;
}

} // namespace

bool stopWasAsked()
{
    return g_interrupted != 0;
}

QList<Option> radioLinkOptions(bool portRequired)
{
    Option port = portOption();
    port.required = portRequired;
    return {port, retriesOption(), traceOption()};
}

bool parseRadioLink(const Args &args, RadioLink &link)
{
    return parsePort(args.value(QStringLiteral("port")), link.device) &&
           parseRetries(args, link.retries);
}

int readRadioInto(const RadioLink &link, const Args &args, Language lang, MemoryImage &image,
                  RadioImage as)
{
    TransferLauncher launcher(link.device, tracedRequest(args, TransferRequest::FullRead), lang);
    if (!traceWritable(launcher))
        return ExitFile;
    // A read sends nothing from the image it is given.
    const MemoryImage nothingSent;
    const InterruptGuard guard;
    const TransferOutcome r =
        transfer(launcher, nothingSent, link.retries, args.has(QStringLiteral("quiet")));
    if (!(as == RadioImage::AsHeld ? r.applyAsHeldTo(image) : r.applyTo(image)))
        return transferFailed(r, CloneDirection::Read, lang);
    return ExitOk;
}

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
         {fleetPortOption(), identitiesOption(), verifyOption(), logOption(), retriesOption(),
          traceOption(), messageLanguageOption(), quietOption()},
         1,
         writeRadio},
    };
}

} // namespace zr::cli
