// Decoding speed of the byte-elimination compressor on inputs of up to 1 MiB:
// valid encodings of large buffers, and hostile inputs that must be refused.
// Each decode is set against a plain copy-and-count pass over as many bytes
// as the decode produces (or reads, when it refuses the input), measured in
// the same run. Target: well under 10 ms per decode. Build with
// -DCMAKE_BUILD_TYPE=Release for times that mean something.

#include "io/compressor.h"
#include "io/datafile.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace zr;

namespace {

using Clock = std::chrono::steady_clock;

/// Mean time of one call of `work`, in milliseconds, over enough calls to
/// fill about a fifth of a second (at least three).
double millisecondsPerCall(const std::function<void()> &work)
{
    work(); // warm up
    int calls = 0;
    const auto start = Clock::now();
    auto now = start;
    while (calls < 3 || now - start < std::chrono::milliseconds(200)) {
        work();
        ++calls;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::milli>(now - start).count() / calls;
}

volatile qsizetype g_sink;

/// The reference: copy `size` bytes once and count one value in them.
double referenceMilliseconds(const QByteArray &input, qsizetype size)
{
    QByteArray bytes = input.leftJustified(size, char(0x55), true);
    std::vector<char> copy(static_cast<size_t>(size));
    return millisecondsPerCall([&] {
        std::memcpy(copy.data(), bytes.constData(), copy.size());
        g_sink = std::count(copy.begin(), copy.end(), char(0xFF));
    });
}

QByteArray randomBytes(qsizetype size, quint32 seed, int ffPercent)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = int(rng.bounded(100)) < ffPercent ? char(0xFF) : char(rng.bounded(256));
    return out;
}

/// The encoded form of `plain`. Some large buffers never stop paying off
/// within 255 passes (EncodeData refuses them); they get their first twenty
/// passes, which is as valid an encoding to the decoder.
QByteArray encoded(QByteArray plain)
{
    if (EncodeData(plain))
        return plain;
    int passes = 0;
    while (passes < 20 && EncodePass(plain))
        ++passes;
    plain.append(char(passes));
    return plain;
}

struct Case
{
    const char *name;
    QByteArray input;
};

} // namespace

int main()
{
    constexpr qsizetype MiB = 1 << 20;
    std::vector<Case> cases;

    QByteArray image(4096, char(0xFF));
    image.replace(0xC40, 6, "ZR740D");
    QByteArray plain = QByteArray(DataFileTag) + QByteArray(10, char(0xFF)) + image;
    cases.push_back({"data file, mostly 0xFF", encoded(plain)});
    cases.push_back({"1 MiB of 0xFF", encoded(QByteArray(MiB, char(0xFF)))});
    cases.push_back({"1 MiB, 90% 0xFF", encoded(randomBytes(MiB, 1, 90))});
    // Twenty passes of ~1 MiB: more work than a decode may do, refused.
    cases.push_back({"1 MiB, 50% 0xFF (work bound)", encoded(randomBytes(MiB, 2, 50))});
    cases.push_back(
        {"data file of noise", encoded(QByteArray(DataFileTag) + randomBytes(4106, 3, 0))});
    QByteArray ramp(MiB, Qt::Uninitialized);
    for (qsizetype i = 0; i < ramp.size(); ++i)
        ramp[i] = char((i / 5) % 7);
    cases.push_back({"1 MiB, 7 values in runs", encoded(ramp)});

    // Hostile: noise with 255 passes, and a first pass that expands to the
    // size limit followed by a pass count that asks for more.
    cases.push_back({"hostile: 1 MiB noise, 255 passes", randomBytes(MiB, 4, 0) + char(0xFF)});
    QByteArray bomb(MaxDecodedSize, char(0xFF));
    EncodePass(bomb);
    cases.push_back({"hostile: bomb to 1 MiB, 255 passes", bomb + char(0xFF)});
    QByteArray chain = encoded(randomBytes(MiB, 5, 60));
    chain[chain.size() - 1] = char(0xFF);
    cases.push_back({"hostile: valid passes, then 255", chain});
    // A valid encoding the encoder itself would not stop at: 255 passes
    // over data that keeps paying off, each pass near 1 MiB.
    QByteArray longChain = randomBytes(MiB / 2, 7, 50);
    int chainPasses = 0;
    while (chainPasses < 255 && EncodePass(longChain))
        ++chainPasses;
    cases.push_back({"hostile: 255 passes of ~1 MiB", longChain + char(chainPasses)});
    QByteArray flipped = encoded(randomBytes(MiB, 6, 90));
    flipped[flipped.size() / 2] = char(~flipped[flipped.size() / 2]);
    cases.push_back({"hostile: one byte flipped", flipped});

    std::printf("%-36s %9s %6s %9s %10s %10s %8s\n", "input", "bytes", "passes", "decoded",
                "decode ms", "ref ms", "ratio");
    double worst = 0;
    for (const Case &c : cases) {
        QByteArray probe = c.input;
        const bool ok = DecodeData(probe);
        const double decode = millisecondsPerCall([&] {
            QByteArray data = c.input;
            DecodeData(data);
            g_sink = data.size();
        });
        // Against the bytes a decode produces, or reads when it refuses.
        const double reference = referenceMilliseconds(c.input, ok ? probe.size() : c.input.size());
        worst = std::max(worst, decode);
        std::printf("%-36s %9lld %6d %9s %10.3f %10.3f %8.1f\n", c.name,
                    static_cast<long long>(c.input.size()), int(quint8(c.input.back())),
                    ok ? qPrintable(QString::number(probe.size())) : "refused", decode, reference,
                    decode / reference);
    }
    std::printf("\nslowest decode: %.3f ms (target: well under 10 ms)\n", worst);
    return 0;
}
