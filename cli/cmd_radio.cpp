// Commands that talk to the radio over a serial port: read and write. They
// run the same clone engine as the program's transfer window; where the
// window would ask Retry or Cancel they start over up to --retries times.

#include "command.h"

#include "app/datafile.h"
#include "link/cloneengine.h"
#include "link/serialclonehost.h"
#include "link/serialports.h"
#include "link/serialtrace.h"
#include "link/systemserialdevices.h"

#include <QEventLoop>

#include <memory>

#include <cstdio>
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

/// The device of --port: a number 1-20 stands for that port's device, as in
/// the program's port dialog.
QString portDevice(const QString &value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= SerialPortCount)
        return serialDeviceFor(number, serialCableDevices(SystemSerialDevices().devices()));
    return value;
}

struct TransferResult
{
    bool started = false;
    bool complete = false;
    QString message; ///< why it failed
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
        switch (m.kind) {
        case CloneMessage::Completed:
            endBar();
            if (!quiet) {
                err() << m.text << '\n';
                err().flush();
            }
            return false;
        case CloneMessage::RetryCancel:
            endBar();
            if (retriesLeft > 0) {
                --retriesLeft;
                err() << "zr740uv-cli: " << m.text << " Starting again (" << (retries - retriesLeft)
                      << " of " << retries << ").\n";
                err().flush();
                return true;
            }
            result.message = m.text;
            return false;
        case CloneMessage::ModelError:
        case CloneMessage::PortError:
            endBar();
            result.message = m.text;
            return false;
        }
        return false;
    };
    host.onClosed = [&] { loop.quit(); };

    result.started = engine.TransferDatas();
    if (!result.started)
        return result;
    loop.exec();
    endBar();
    result.complete = engine.isComplete();
    if (result.complete) {
        result.message.clear();
        result.received = engine.receivedBytes();
    }
    return result;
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

int readRadio(const Args &args)
{
    Language lang;
    int retries;
    if (!parseLanguage(args, lang) || !parseRetries(args, retries))
        return ExitUsage;
    const QString path = args.value(QStringLiteral("output"));
    std::unique_ptr<SerialTrace> trace;
    if (!openTrace(args, trace))
        return ExitFile;
    MemoryImage image;
    const TransferResult r =
        transfer(portDevice(args.value(QStringLiteral("port"))), image, CloneDirection::Read, 252,
                 retries, lang, trace.get(), args.has(QStringLiteral("quiet")));
    if (!r.complete)
        return fail(r.message, ExitFailure);
    // The file is written only now that the whole memory has arrived.
    applyRadioRead(image, 0, r.received);
    const QString error = StoreFile(image, path);
    if (!error.isEmpty())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, error));
    return ExitOk;
}

int writeRadio(const Args &args)
{
    Language lang;
    int retries;
    if (!parseLanguage(args, lang) || !parseRetries(args, retries))
        return ExitUsage;
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    std::unique_ptr<SerialTrace> trace;
    if (!openTrace(args, trace))
        return ExitFile;
    const TransferResult r =
        transfer(portDevice(args.value(QStringLiteral("port"))), image, CloneDirection::Write, 248,
                 retries, lang, trace.get(), args.has(QStringLiteral("quiet")));
    if (!r.complete)
        return fail(r.message, ExitFailure);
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
          languageOption(), quietOption()},
         0,
         readRadio},
        {QStringLiteral("write"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("write a data file to the radio (all but the calibration block)"),
         {portOption(), retriesOption(), traceOption(), languageOption(), quietOption()},
         1,
         writeRadio},
    };
}

} // namespace zr::cli
