// Commands that talk to the radio over a serial port: read and write. They
// run the same clone engine as the program's transfer window; where the
// window would ask Retry or Cancel they start over up to --retries times.

#include "command.h"

#include "app/datafile.h"
#include "link/cloneengine.h"
#include "link/serial/serialclonehost.h"
#include "link/serialports.h"
#include "link/serialtrace.h"
#include "texts/textpairs.h"

#include <QEventLoop>
#include <QTimer>

#include <iterator>
#include <memory>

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

struct TransferResult
{
    bool started = false;
    bool complete = false;
    bool interrupted = false;
    QString message;    ///< why it failed
    QString writeState; ///< for a write that did not complete: what the radio holds
    QByteArray received;
};

/// Runs one transfer of rows 0-`exitStep` to its end on the event loop.
TransferResult transfer(const QString &device, const MemoryImage &image, CloneDirection direction,
                        int exitStep, int retries, Language lang, SerialTrace *trace, bool quiet)
{
    const bool bar = !quiet && isatty(STDERR_FILENO);
    SerialCloneHost host(device, lang);
    if (trace) {
        trace->note(QStringLiteral("%1 of rows 0-%2 on %3")
                        .arg(direction == CloneDirection::Read ? QStringLiteral("read")
                                                               : QStringLiteral("write"))
                        .arg(exitStep)
                        .arg(device));
        host.onSent = [trace](const QByteArray &bytes) { trace->sent(bytes); };
        host.onReceived = [trace](const QByteArray &bytes) { trace->received(bytes); };
        host.onNote = [trace](const QString &text) { trace->note(text); };
    }
    CloneEngine engine(host, image.bytes(), direction, 0, exitStep, true, lang);
    host.attach(&engine);
    QEventLoop loop;
    TransferResult result;
    int retriesLeft = retries;
    bool barShown = false;

    auto endBar = [&] {
        if (barShown)
            err() << '\n';
        err().flush();
        barShown = false;
    };
    host.onStatus = [&](const QString &text, double percent) {
        if (!bar || percent < 0)
            return;
        const int filled = int(percent / 100.0 * BarWidth + 0.5);
        err() << '\r' << '[' << QString(filled, QLatin1Char('#'))
              << QString(BarWidth - filled, QLatin1Char('.')) << "] " << text;
        err().flush();
        barShown = true;
    };
    host.onMessage = [&](const CloneMessage &m) {
        endBar();
        switch (m.kind) {
        case CloneMessage::Completed:
            if (!quiet) {
                err() << m.text << '\n';
                err().flush();
            }
            return false;
        case CloneMessage::RetryCancel:
            // The window's question, said as a statement: nobody is asked.
            if (retriesLeft > 0) {
                --retriesLeft;
                err() << "zr740uv-cli: " << Tr::NoAnswer.text(lang) << ' '
                      << Tr::StartingAgain.text(lang).arg(retries - retriesLeft).arg(retries)
                      << '\n';
                err().flush();
                return true;
            }
            result.message = Tr::NoAnswer.text(lang) + QLatin1Char(' ') +
                             Tr::RestartsUsed.text(lang).arg(retries);
            return false;
        case CloneMessage::WriteState:
            result.writeState = m.text;
            return false;
        case CloneMessage::ModelError:
        case CloneMessage::PortError:
        case CloneMessage::Disconnected:
        case CloneMessage::NoisyLine:
            result.message = m.text;
            return false;
        }
        return false;
    };
    host.onClosed = [&] { loop.quit(); };

    QTimer interrupt;
    QObject::connect(&interrupt, &QTimer::timeout, [&] {
        if (g_interrupted && !result.interrupted) {
            result.interrupted = true;
            engine.requestStop();
        }
    });
    interrupt.start(InterruptPollMs);

    result.started = engine.TransferDatas();
    if (!result.started)
        return result;
    if (!engine.isClosed())
        loop.exec();
    endBar();
    result.complete = engine.isComplete();
    if (result.complete) {
        result.message.clear();
        result.received = engine.receivedBytes();
    }
    return result;
}

/// The exit of a transfer that did not complete, after its messages.
int transferFailed(const TransferResult &r, CloneDirection direction, Language lang)
{
    if (r.interrupted)
        fail(direction == CloneDirection::Read ? Tr::InterruptedRead.text(lang)
                                               : Tr::InterruptedWrite.text(lang));
    else
        fail(r.message);
    if (direction == CloneDirection::Write)
        fail(r.writeState.isEmpty() ? Tr::NothingWritten.text(lang) : r.writeState);
    return ExitFailure;
}

/// The trace of --trace, opened; false (after the message) when it cannot be.
bool openTrace(const Args &args, std::unique_ptr<SerialTrace> &trace)
{
    if (!args.has(QStringLiteral("trace")))
        return true;
    const QString path = args.value(QStringLiteral("trace"));
    trace = std::make_unique<SerialTrace>(path);
    if (trace->isOpen())
        return true;
    fail(QStringLiteral("cannot write %1: %2").arg(path, trace->errorString()));
    return false;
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
    std::unique_ptr<SerialTrace> trace;
    if (!openTrace(args, trace))
        return ExitFile;
    MemoryImage image;
    const InterruptGuard guard;
    const TransferResult r = transfer(device, image, CloneDirection::Read, 252, retries, lang,
                                      trace.get(), args.has(QStringLiteral("quiet")));
    if (!r.complete)
        return transferFailed(r, CloneDirection::Read, lang);
    // The file is written only now that the whole memory has arrived.
    applyRadioRead(image, 0, r.received);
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
    std::unique_ptr<SerialTrace> trace;
    if (!openTrace(args, trace))
        return ExitFile;
    const InterruptGuard guard;
    const TransferResult r = transfer(device, image, CloneDirection::Write, 248, retries, lang,
                                      trace.get(), args.has(QStringLiteral("quiet")));
    if (!r.complete)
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
