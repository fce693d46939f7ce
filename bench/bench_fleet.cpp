// Writes one image to a fleet of 1, 4 and 16 virtual radios at 9600 baud at
// once (each on its own pseudo-terminal, each with its own identity) and
// reports the time of 4 and of 16 as a ratio to the time of one, with and
// without the read back. Targets: 4 radios at most 1.1 times one, 16 at
// most 1.2 times (a dealer's hub holds that many cables).
//
// Each fleet size runs N times; the best run is the one least disturbed by
// other work on the machine. Run: bench_fleet [--runs N] (default 2)

#include "fleet/fleetwrite.h"
#include "image/memoryimage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zr;
using namespace zr::fleet;

namespace {

struct Radio
{
    QProcess process;
    QString path;

    Radio()
    {
        process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-radio"),
                      {QStringLiteral("--baud"), QStringLiteral("9600")});
        process.waitForStarted(5000);
        while (!process.canReadLine() && process.waitForReadyRead(5000)) {
        }
        path = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~Radio()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

/// One fleet write to `count` fresh radios; its time in ms, or -1 when a
/// radio was not done.
double fleetMs(int count, bool verify)
{
    std::vector<std::unique_ptr<Radio>> radios;
    QList<RadioIdentity> list;
    for (int i = 0; i < count; ++i) {
        radios.push_back(std::make_unique<Radio>());
        RadioIdentity r;
        r.port = radios.back()->path;
        list << r;
    }
    if (!fillByStep(list, IdentityField::DtmfId, QStringLiteral("101"), 1, Language::English)
             .isEmpty())
        return -1;
    FleetWrite fleet(MemoryImage(), list, verify, Language::English);
    QElapsedTimer clock;
    clock.start();
    if (!fleet.run())
        return -1;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return fleet.doneCount() == count ? ms : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 2;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = qMax(1, args.at(at + 1).toInt());

    bool ok = true;
    for (const bool verify : {false, true}) {
        double best[3] = {0, 0, 0};
        const int sizes[3] = {1, 4, 16};
        for (int s = 0; s < 3; ++s) {
            std::vector<double> times;
            for (int r = 0; r < runs; ++r) {
                const double ms = fleetMs(sizes[s], verify);
                if (ms < 0) {
                    std::fprintf(stderr, "bench_fleet: a fleet of %d did not finish\n", sizes[s]);
                    return 1;
                }
                times.push_back(ms);
            }
            best[s] = *std::min_element(times.begin(), times.end());
        }
        const double r4 = best[1] / best[0];
        const double r16 = best[2] / best[0];
        std::printf("%s: 1 radio %.0f ms, 4 radios %.0f ms (%.3f x, target <= 1.1), "
                    "16 radios %.0f ms (%.3f x, target <= 1.2)\n",
                    verify ? "write and read back" : "write", best[0], best[1], r4, best[2], r16);
        ok = ok && r4 <= 1.1 && r16 <= 1.2;
    }
    return ok ? 0 : 1;
}
