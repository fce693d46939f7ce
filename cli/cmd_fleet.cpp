// write's fleet form: one data file to several radios at once, each on its
// own --port, each optionally with its own identity from --identities and
// read back with --verify; every radio's failure is said without stopping
// the others, and the exit is 0 only when every radio is done.

#include "command.h"

#include "fleet/fleetlog.h"
#include "fleet/fleetwrite.h"
#include "texts/textpairs.h"

#include <QSet>
#include <QTimer>

#include <memory>

namespace zr::cli {

namespace {

constexpr int InterruptPollMs = 20;

/// The radios of the command line: one per --port, with its line of the
/// identities file when given (every --port needs one; lines of other ports
/// are passed over). Returns an exit code after the message, or ExitOk.
int fleetRadios(const Args &args, const QStringList &devices, Language lang,
                QList<fleet::RadioIdentity> &radios)
{
    if (!args.has(QStringLiteral("identities"))) {
        for (const QString &device : devices) {
            fleet::RadioIdentity radio;
            radio.port = device;
            radios << radio;
        }
        return ExitOk;
    }
    const QString path = args.value(QStringLiteral("identities"));
    const fleet::IdentityList list = fleet::readIdentityFile(path, lang);
    if (!list.ok())
        return fail(QStringLiteral("%1: %2").arg(path, list.error));
    QSet<QString> wanted(devices.begin(), devices.end());
    QSet<QString> found;
    for (fleet::RadioIdentity radio : list.radios) {
        QString device;
        if (const QString problem = portProblem(radio.port, device); !problem.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(
                path, Tr::CsvReportLine.text(lang).arg(radio.line).arg(problem)));
        radio.port = device;
        if (!wanted.contains(device))
            continue;
        found.insert(device);
        radios << radio;
    }
    for (const QString &device : devices) {
        if (!found.contains(device))
            return usageError(
                QStringLiteral("write: --port %1 has no line in %2").arg(device, path));
    }
    return ExitOk;
}

} // namespace

int writeFleet(const Args &args, const QStringList &devices, const MemoryImage &image,
               Language lang, int retries, const std::function<bool()> &interrupted)
{
    for (int i = 0; i < devices.size(); ++i) {
        if (devices.indexOf(devices[i]) != i)
            return usageError(QStringLiteral("write: --port %1 given twice").arg(devices[i]));
    }
    if (args.has(QStringLiteral("trace")))
        return usageError(QStringLiteral("write: --trace logs one port; give one --port"));
    QList<fleet::RadioIdentity> radios;
    if (const int code = fleetRadios(args, devices, lang, radios))
        return code;
    const bool verify = args.has(QStringLiteral("verify"));
    fleet::FleetWrite fleet(image, radios, verify, lang);
    // A code that the dialog would refuse stops the fleet before any radio is touched.
    if (const QStringList problems = fleet.problems(); !problems.isEmpty()) {
        for (const QString &problem : problems)
            fail(problem);
        return ExitFile;
    }
    std::unique_ptr<fleet::FleetLog> log;
    if (args.has(QStringLiteral("log"))) {
        const QString path = args.value(QStringLiteral("log"));
        log = std::make_unique<fleet::FleetLog>(path);
        if (!log->isOpen())
            return fail(QStringLiteral("cannot write %1: %2").arg(path, log->errorString()));
        fleet.setLog(log.get());
    }
    fleet.setAutoRetries(retries);
    const bool quiet = args.has(QStringLiteral("quiet"));
    QObject::connect(&fleet, &fleet::FleetWrite::radioFinished, [&](int i) {
        const fleet::FleetRadioState &s = fleet.state(i);
        const QString port = fleet.radio(i).port;
        if (s.stage == fleet::FleetRadioState::Done) {
            if (!quiet)
                err() << (verify ? Tr::FleetRadioVerified : Tr::FleetRadioWritten)
                             .text(lang)
                             .arg(port)
                      << '\n';
        } else {
            fail(Tr::FleetRadioProblem.text(lang).arg(port, s.outcome.message));
            if (s.outcome.writeState.isEmpty() && !s.outcome.write.wroteBlocks)
                fail(Tr::FleetRadioProblem.text(lang).arg(port, Tr::NothingWritten.text(lang)));
            else if (!s.outcome.writeState.isEmpty())
                fail(Tr::FleetRadioProblem.text(lang).arg(port, s.outcome.writeState));
        }
        err().flush();
    });
    QTimer interrupt;
    QObject::connect(&interrupt, &QTimer::timeout, [&] {
        if (interrupted())
            fleet.stop();
    });
    interrupt.start(InterruptPollMs);
    fleet.run();
    if (!fleet.logError().isEmpty())
        fail(QStringLiteral("cannot write %1: %2")
                 .arg(args.value(QStringLiteral("log")), fleet.logError()));
    if (!quiet)
        err() << Tr::FleetSummary.form(fleet.count())
                     .text(lang)
                     .arg(fleet.doneCount())
                     .arg(fleet.count())
              << '\n';
    err().flush();
    return fleet.doneCount() == fleet.count() ? ExitOk : ExitFailure;
}

} // namespace zr::cli
