// How long importing a radio text takes, as a user meets it: zr740uv-cli
// import-yaml as a fresh process (what a script or a person at the command
// line waits for), and importText in a running program (what File > Import
// Text waits for), for the exports of radios with 0, 32, 64 and 128
// programmed channels (with names, tones and options set), so the time is
// seen to grow with the text. Each process run imports onto a default data
// file of its own, written before the first round, so every run changes the
// channels and writes a changed file. Target: the full 128-channel text in
// under 50 ms as a process.
//
//   bench_textimport [rounds]     (default 21 rounds)

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "io/datafile.h"
#include "textform/textexport.h"
#include "textform/textimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

constexpr double TargetMs = 50;

MemoryImage imageWith(int channels)
{
    MemoryImage image;
    const QStringList tones = buildToneList(Language::English);
    for (int n = 1; n <= channels; ++n) {
        const qint64 units = (n % 2 ? 14400000 : 43000000) + 1250LL * n;
        const QString rx = normalizeFrequency(
            image.bandLimits(), QString::number(units / 100000) + QLatin1Char('.') +
                                    QString::number(units % 100000).rightJustified(5, u'0'));
        ChannelTexts t = newChannelTexts(rx, Language::English);
        t[ColName] = QStringLiteral("CH%1").arg(n).leftJustified(6, u' ');
        t[ColDecode] = tones[n % tones.size()];
        t[ColEncode] = tones[(3 * n) % tones.size()];
        t[ColPower] = n % 3 ? QStringLiteral("High") : QStringLiteral("Low");
        EncodeChannel(image, RecordKind::Memory, n, t, Language::English);
    }
    return image;
}

// Wall time of one run of the tool, in milliseconds; negative on failure.
double timeRun(const QStringList &args)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir dir;
    std::printf("%8s %8s %6s %16s %14s %10s\n", "channels", "bytes", "lines", "import-yaml ms",
                "importText ms", "us per KB");
    double full = 0;
    for (const int channels : {0, 32, 64, 128}) {
        const QByteArray yaml = textform::exportText(imageWith(channels));
        const QString text = dir.filePath(QStringLiteral("radio%1.yaml").arg(channels));
        QStringList targets;
        for (int i = 0; i <= rounds; ++i) {
            targets << dir.filePath(QStringLiteral("target%1-%2.dat").arg(channels).arg(i));
            if (!StoreFile(MemoryImage(), targets.last()).isEmpty()) {
                std::fprintf(stderr, "bench_textimport: cannot write the files\n");
                return 1;
            }
        }
        if (!writeBytes(text, yaml)) {
            std::fprintf(stderr, "bench_textimport: cannot write the files\n");
            return 1;
        }
        // One run of each to warm the caches.
        timeRun({QStringLiteral("import-yaml"), QStringLiteral("-q"), text, targets[rounds]});
        MemoryImage warm;
        textform::importText(yaml, warm, warm.bandLimits(), Language::English);

        std::vector<double> processes, calls;
        for (int i = 0; i < rounds; ++i) {
            const double run =
                timeRun({QStringLiteral("import-yaml"), QStringLiteral("-q"), text, targets[i]});
            if (run <= 0) {
                std::fprintf(stderr, "bench_textimport: a run failed\n");
                return 1;
            }
            processes.push_back(run);
            MemoryImage image;
            QElapsedTimer timer;
            timer.start();
            const textform::TextImport result =
                textform::importText(yaml, image, image.bandLimits(), Language::English);
            calls.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!result.ok()) {
                std::fprintf(stderr, "bench_textimport: the text was refused\n");
                return 1;
            }
        }
        const double call = median(calls);
        full = median(processes);
        std::printf("%8d %8lld %6lld %16.2f %14.2f %10.1f\n", channels,
                    static_cast<long long>(yaml.size()), static_cast<long long>(yaml.count('\n')),
                    full, call, call * 1000 / (double(yaml.size()) / 1024));
    }
    std::printf("full text as a process: %.2f ms (target under %.0f ms) %s\n", full, TargetMs,
                full < TargetMs ? "met" : "NOT met");
    return 0;
}
