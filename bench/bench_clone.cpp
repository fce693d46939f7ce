// Reads and writes the virtual radio at 9600 baud and reports each transfer's
// time as a ratio to the time its bytes need on the line (10 bits a byte),
// for three cables: one that hands every byte over as it arrives, one that
// hands them over 8 at a time (as USB cables do), and a one-wire cable that
// echoes what the program sends. The transfer is timed from the start (the
// wait for a quiet line before the handshake included) to the moment the end
// byte goes out, so the 200 ms pause after it is not counted. Target: at
// most 1.06.
//
// Each transfer runs N times; the best run is the one least disturbed by
// other work on the machine, the median shows the spread. A last ratio, of
// the best run to the best run of a bare loop that sends each frame and
// blocks for its answer on the same line (no engine, no send delay), shows
// how much of the rest is the line and the virtual radio rather than the
// program.
//
// Last, reads of a radio whose every block holds its own frame header in
// its data (as a channel on 145.000 / 405.000 MHz does) against reads of the
// plain image, at 8, 32 and 64-byte delivery: the ratio of their best runs
// (target: at most 1.1). Run: bench_clone [--runs N] (default 3)

#include "image/memoryimage.h"
#include "link/cloneengine.h"
#include "link/serial/serialclonehost.h"
#include "link/ui/frmClone.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

using namespace zr;

namespace {

constexpr int Baud = 9600;

struct Radio
{
    QTemporaryFile image{QDir::tempPath() + QStringLiteral("/bench_clone-XXXXXX.img")};
    QProcess process;
    QString path;

    explicit Radio(const QStringList &args, const QByteArray &memory = QByteArray())
    {
        QStringList all = args;
        if (!memory.isEmpty() && image.open()) {
            image.write(memory);
            image.flush();
            all << QStringLiteral("--image") << image.fileName();
        }
        process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-radio"),
                      QStringList{QStringLiteral("--baud"), QString::number(Baud)} + all);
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

double wireMs(qint64 bytes)
{
    return double(bytes) * 10.0 * 1000.0 / Baud;
}

struct Timing
{
    double ms = 0;    ///< start to end byte
    qint64 bytes = 0; ///< on the line both ways up to the end byte
    bool complete = false;
};

// One transfer through the engine on the serial host, the code the
// transfer window and the command-line tool run.
Timing engineTransfer(const QString &port, CloneDirection direction)
{
    const MemoryImage image;
    SerialCloneHost host(port, Language::English);
    const int exitStep = direction == CloneDirection::Read ? 252 : 248;
    CloneEngine engine(host, image.bytes(), direction, 0, exitStep, true, Language::English);
    host.attach(&engine);
    QEventLoop loop;
    QElapsedTimer clock;
    Timing t;
    bool ended = false;
    host.onSent = [&](const QByteArray &frame) {
        if (ended)
            return;
        t.bytes += frame.size();
        if (frame == "E") {
            t.ms = clock.nsecsElapsed() / 1e6;
            ended = true;
        } else {
            const int step = frame.at(0) == 'X'
                                 ? CloneEngine::HandshakeStep
                                 : (quint8(frame.at(1)) << 8 | quint8(frame.at(2))) / 16;
            t.bytes += CloneEngine::answerLength(step, direction);
        }
    };
    host.onMessage = [](const CloneMessage &) { return false; };
    host.onClosed = [&] { loop.quit(); };
    clock.start();
    if (!engine.TransferDatas())
        return t;
    loop.exec();
    t.complete = engine.isComplete();
    return t;
}

// The same frames with blocking waits and no engine: what the line and the
// radio allow at best (an echo comes back in front of each answer).
Timing bareTransfer(const QString &port, CloneDirection direction, bool echo)
{
    const MemoryImage image;
    QSerialPort serial(port);
    Timing t;
    if (!serial.open(QIODevice::ReadWrite))
        return t;
    serial.setBaudRate(Baud);
    QList<int> steps{CloneEngine::HandshakeStep};
    const int exitStep = direction == CloneDirection::Read ? 252 : 248;
    for (int row = 0; row <= exitStep; row += 4)
        steps.append(row);
    QElapsedTimer clock;
    clock.start();
    for (int step : steps) {
        const QByteArray frame = CloneEngine::frame(step, direction, image.bytes());
        const int expect = CloneEngine::answerLength(step, direction);
        const int back = expect + (echo ? int(frame.size()) : 0);
        serial.write(frame);
        serial.flush();
        QByteArray answer;
        while (answer.size() < back && serial.waitForReadyRead(2000))
            answer += serial.readAll();
        if (answer.size() < back)
            return t;
        t.bytes += frame.size() + expect;
    }
    serial.write("E");
    serial.flush();
    t.ms = clock.nsecsElapsed() / 1e6;
    t.bytes += 1;
    t.complete = true;
    serial.waitForBytesWritten(100);
    return t;
}

// A read through the transfer window, timed to its end byte.
Timing windowRead(const QString &port)
{
    const MemoryImage image;
    frmClone clone(image, TransferRequest::FullRead, Language::English, port);
    clone.setMessageBoxes([](const MessageBoxRequest &) { return QMessageBox::Ok; });
    QElapsedTimer clock;
    Timing t;
    QObject::connect(&clone, &frmClone::frameSent, [&](const QByteArray &frame) {
        if (frame == "E" && t.ms == 0)
            t.ms = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    if (!clone.TransferDatas())
        return t;
    clone.exec();
    t.bytes = 7 + 8 + 64 * (4 + 68) + 1;
    t.complete = clone.isComplete();
    return t;
}

// The default image with every 64-byte block holding its own frame header
// (address and length 0x40) in its data, at offsets 0, 1, 2, 5, 30, 60 and
// 61 in turn (the model text kept).
QByteArray memoryWithOwnHeaders()
{
    static const int offsets[] = {0, 1, 2, 5, 30, 60, 61};
    QByteArray m = MemoryImage().bytes();
    for (int block = 0; block < 64; ++block) {
        const int address = block * 64;
        int at = offsets[block % 7];
        if (address == 0xC40 && at < 6)
            at = 30;
        m[address + at] = char(address >> 8);
        m[address + at + 1] = char(address & 0xFF);
        m[address + at + 2] = char(0x40);
    }
    return m;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says so each time a window opens; keep the table clean.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    int runs = 3;
    const QStringList args = app.arguments();
    const qsizetype r = args.indexOf(QStringLiteral("--runs"));
    if (r > 0 && r + 1 < args.size())
        runs = std::max(1, args.at(r + 1).toInt());

    std::printf("%d baud, %d runs each\n\n", Baud, runs);
    std::printf("%-30s %6s %9s %9s %9s %9s %9s %9s\n", "transfer", "bytes", "wire ms", "best ms",
                "best/wire", "med ms", "med/wire", "vs bare");

    bool ok = true;
    auto report = [&](const QString &name, auto measure, auto bare) {
        QList<double> took, bareMs;
        qint64 bytes = 0;
        for (int i = 0; i < runs; ++i) {
            const Timing t = measure();
            const Timing b = bare();
            if (!t.complete || !b.complete) {
                std::printf("%-30s failed\n", qPrintable(name));
                ok = false;
                return;
            }
            took.append(t.ms);
            bareMs.append(b.ms);
            bytes = t.bytes;
        }
        const double wire = wireMs(bytes);
        const double best = *std::min_element(took.begin(), took.end());
        const double bestBare = *std::min_element(bareMs.begin(), bareMs.end());
        std::printf("%-30s %6lld %9.1f %9.1f %9.4f %9.1f %9.4f %9.4f%s\n", qPrintable(name), bytes,
                    wire, best, best / wire, median(took), median(took) / wire, best / bestBare,
                    best / wire <= 1.06 ? "" : "   above target 1.06");
        std::fflush(stdout);
    };

    const struct
    {
        const char *name;
        QStringList args;
        bool echo;
        bool window;
    } cables[] = {
        {"byte by byte", {}, false, true},
        {"8-byte pieces", {QStringLiteral("--chunk"), QStringLiteral("8")}, false, false},
        {"echo", {QStringLiteral("--echo")}, true, false},
    };
    for (const auto &cable : cables) {
        Radio radio(cable.args);
        if (radio.path.isEmpty()) {
            std::fprintf(stderr, "bench_clone: the virtual radio did not start\n");
            return 1;
        }
        const QString suffix = QStringLiteral(", %1").arg(QLatin1String(cable.name));
        report(
            QStringLiteral("read (engine)") + suffix,
            [&] { return engineTransfer(radio.path, CloneDirection::Read); },
            [&] { return bareTransfer(radio.path, CloneDirection::Read, cable.echo); });
        report(
            QStringLiteral("write (engine)") + suffix,
            [&] { return engineTransfer(radio.path, CloneDirection::Write); },
            [&] { return bareTransfer(radio.path, CloneDirection::Write, cable.echo); });
        if (cable.window)
            report(
                QStringLiteral("read (frmClone)") + suffix, [&] { return windowRead(radio.path); },
                [&] { return bareTransfer(radio.path, CloneDirection::Read, cable.echo); });
    }

    std::printf("\n%-30s %9s %9s %9s\n", "read, own headers", "plain ms", "own ms", "own/plain");
    for (int chunk : {8, 32, 64}) {
        const QStringList args{QStringLiteral("--chunk"), QString::number(chunk)};
        Radio plain(args);
        Radio own(args, memoryWithOwnHeaders());
        if (plain.path.isEmpty() || own.path.isEmpty()) {
            std::fprintf(stderr, "bench_clone: the virtual radio did not start\n");
            return 1;
        }
        QList<double> plainMs, ownMs;
        for (int i = 0; i < runs; ++i) {
            const Timing a = engineTransfer(plain.path, CloneDirection::Read);
            const Timing b = engineTransfer(own.path, CloneDirection::Read);
            if (!a.complete || !b.complete) {
                std::printf("%d-byte pieces: failed\n", chunk);
                ok = false;
                break;
            }
            plainMs.append(a.ms);
            ownMs.append(b.ms);
        }
        if (plainMs.isEmpty() || ownMs.size() != plainMs.size())
            continue;
        const double bestPlain = *std::min_element(plainMs.begin(), plainMs.end());
        const double bestOwn = *std::min_element(ownMs.begin(), ownMs.end());
        std::printf("%-30s %9.1f %9.1f %9.4f%s\n",
                    qPrintable(QStringLiteral("%1-byte pieces").arg(chunk)), bestPlain, bestOwn,
                    bestOwn / bestPlain, bestOwn / bestPlain <= 1.1 ? "" : "   above target 1.1");
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
