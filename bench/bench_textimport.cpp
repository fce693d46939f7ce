// import-yaml of a full radio text against zr740uv-cli info on the same
// image: both as fresh processes, alternately, in the same run; the median
// of the rounds' ratios is the result (target: at most 1.5). The image has
// all 128 channels programmed, with names, tones and other options set, so
// the text is as long as a real one gets. Each import goes onto a default
// data file of its own, all written before the first round, so every round
// changes all 128 channels and writes a changed file, and no file is written
// just before a timed run.
//
//   bench_textimport [rounds]     (default 61 rounds)

#include "app/datafile.h"
#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textexport.h"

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

constexpr double Target = 1.5;

MemoryImage fullImage()
{
    MemoryImage image;
    const QStringList tones = buildToneList(Language::English);
    for (int n = 1; n <= 128; ++n) {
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 61;
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("radio.dat"));
    const QString text = dir.filePath(QStringLiteral("radio.yaml"));
    const MemoryImage image = fullImage();
    QFile file(text);
    const QByteArray yaml = textform::exportText(image);
    if (!StoreFile(image, dat).isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(yaml) != yaml.size()) {
        std::fprintf(stderr, "bench_textimport: cannot write the files\n");
        return 1;
    }
    file.close();
    // A default data file for each import (the warm-up's included).
    QStringList targets;
    for (int i = 0; i <= rounds; ++i) {
        targets << dir.filePath(QStringLiteral("target%1.dat").arg(i));
        if (!StoreFile(MemoryImage(), targets.last()).isEmpty()) {
            std::fprintf(stderr, "bench_textimport: cannot write the files\n");
            return 1;
        }
    }
    std::printf("text: %lld bytes, %lld lines\n", static_cast<long long>(yaml.size()),
                static_cast<long long>(yaml.count('\n')));

    std::vector<double> ratios, infos, imports;
    // One round of each to warm the caches.
    timeRun({QStringLiteral("info"), dat});
    timeRun({QStringLiteral("import-yaml"), text, targets[rounds]});
    for (int i = 0; i < rounds; ++i) {
        const double info = timeRun({QStringLiteral("info"), dat});
        const double import = timeRun({QStringLiteral("import-yaml"), text, targets[i]});
        if (info <= 0 || import <= 0) {
            std::fprintf(stderr, "bench_textimport: a run failed\n");
            return 1;
        }
        infos.push_back(info);
        imports.push_back(import);
        ratios.push_back(import / info);
    }
    const double ratio = median(ratios);
    std::printf("info: median %.2f ms\nimport-yaml: median %.2f ms\n", median(infos),
                median(imports));
    std::printf("ratio import-yaml / info: %.2f (target at most %.1f) %s\n", ratio, Target,
                ratio <= Target ? "met" : "NOT met");
    return 0;
}
