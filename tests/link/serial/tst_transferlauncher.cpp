// The transfer launcher against virtual radios on pseudo-terminals: several
// transfers at once on different ports, a read into a staging image, a port
// held by another program or by another launcher, answers in pieces, stray
// bytes and echoes, failures, cancel, and the serial trace of each.

#include "image/memoryimage.h"
#include "linecases.h"
#include "link/serial/transferlauncher.h"
#include "radioprocess.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace zr;

namespace {

constexpr int TimeoutMs = 60000;

const QString ReadingCompleted = QStringLiteral("Reading completed!");
const QString WritingCompleted = QStringLiteral("Writing completed!");
const QString PartlyWritten = QStringLiteral(
    "The radio now holds part of the new data and must be written again before it is used.");
const QString NothingWritten = QStringLiteral("Nothing was written to the radio.");
const QString NoAnswer =
    QStringLiteral("No answer from the radio: check the cable and that the radio is switched on.");
const QString LineNoisy = QStringLiteral(
    "The line is noisy: more bytes came than the radio's answers hold, so none of them was kept. "
    "Check the cable and keep it away from sources of interference.");

/// A radio memory of its own for the `n`-th radio of a test, so that bytes
/// that reached the wrong launcher would show.
QByteArray ownMemory(int n)
{
    QByteArray m = testRadioMemory();
    for (int i = 0x10; i < 0xC40; i += 16)
        m[i] = char(0x80 + n);
    for (int i = 0xFC0; i < 0x1000; i += 2)
        m[i] = char(n);
    return m;
}

/// An image to write that differs from every radio memory.
MemoryImage writtenImage(int n)
{
    MemoryImage image;
    for (int row = 0; row < 0x80; ++row)
        image.setByte(row * 16 + 3, quint8(0x30 + n));
    image.setByte(0xFC5, 0x77); // the calibration block, which a full write leaves alone
    return image;
}

/// One launcher with what its transfer showed.
struct Run
{
    std::unique_ptr<RadioProcess> radio;
    std::unique_ptr<TransferLauncher> launcher;
    QStringList messages;
    QList<QByteArray> frames;
    int finishedSignals = 0;

    Run(const QByteArray &memory, const QStringList &radioArgs, const TransferRequest &request)
        : radio(std::make_unique<RadioProcess>(memory, radioArgs))
    {
        launcher = std::make_unique<TransferLauncher>(radio->path(), request, Language::English);
        hook();
    }
    // A launcher on a port of its own choosing (another launcher's radio).
    Run(const QString &port, const TransferRequest &request)
        : launcher(std::make_unique<TransferLauncher>(port, request, Language::English))
    {
        hook();
    }
    void hook()
    {
        launcher->setMessageHandler([this](const CloneMessage &m) {
            messages.append(m.text);
            return false;
        });
        QObject::connect(launcher.get(), &TransferLauncher::frameSent,
                         [this](const QByteArray &frame) { frames.append(frame); });
        QObject::connect(launcher.get(), &TransferLauncher::finished,
                         [this](const TransferOutcome &) { ++finishedSignals; });
    }
};

/// Waits for all of `runs`, at most TimeoutMs: after that each is stopped.
void waitForAll(const std::vector<Run *> &runs)
{
    QList<TransferLauncher *> launchers;
    for (Run *r : runs)
        launchers.append(r->launcher.get());
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&launchers] {
        for (TransferLauncher *l : launchers)
            l->requestClose();
    });
    guard.start(TimeoutMs);
    TransferLauncher::waitForAll(launchers);
    // The last finished() signals are on their way.
    QCoreApplication::processEvents();
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestTransferLauncher : public QObject
{
    Q_OBJECT

private slots:
    void requests()
    {
        QCOMPARE(TransferRequest::FullRead.firstAddress(), 0);
        QCOMPARE(TransferRequest::FullRead.byteCount(), 4096);
        QCOMPARE(TransferRequest::FullWrite.byteCount(), 0xFC0);
        QCOMPARE(TransferRequest::CalibrationRead.firstAddress(), 0xFC0);
        QCOMPARE(TransferRequest::CalibrationWrite.byteCount(), 64);
        QVERIFY(TransferRequest::FullRead.isRead() && !TransferRequest::FullWrite.isRead());
        QVERIFY(!TransferRequest::CalibrationRead.ShowPrg && TransferRequest::FullWrite.ShowPrg);
        for (const TransferRequest *r :
             {&TransferRequest::FullRead, &TransferRequest::FullWrite,
              &TransferRequest::CalibrationRead, &TransferRequest::CalibrationWrite})
            QVERIFY(r->isValid());
        TransferRequest r = TransferRequest::FullRead;
        r.DataStep = 2; // not a whole block
        QVERIFY(!r.isValid());
        r.DataStep = 8;
        r.ExitStep = 4; // backwards
        QVERIFY(!r.isValid());
        r.ExitStep = 256; // beyond the image
        QVERIFY(!r.isValid());
        const TransferRequest traced = TransferRequest::FullWrite.traced("/tmp/t.txt");
        QCOMPARE(traced.TracePath, QStringLiteral("/tmp/t.txt"));
        QCOMPARE(traced.traced(QString()), TransferRequest::FullWrite);
        QCOMPARE(TransferRequest::CalibrationWrite.traceNote("/dev/pts/3"),
                 QStringLiteral("write of rows 252-252 on /dev/pts/3"));
    }

    // Reads and writes of several radios at once, each launcher on its own
    // port, each radio under one of the delivery conditions of a real cable
    // (answers byte by byte or in 64-byte pieces with an echo, at the gaps
    // of 9600 baud; stray bytes before an answer): every one completes with
    // its own radio's bytes, and each write lands in its own radio only.
    void severalAtOnce()
    {
        QList<LineCase> lines{{QStringLiteral("unpaced"), {}, false}};
        lines += deliveryCases(false) + strayCases();
        const TransferRequest kinds[] = {TransferRequest::FullRead, TransferRequest::FullWrite,
                                         TransferRequest::CalibrationRead,
                                         TransferRequest::CalibrationWrite};
        const int count = int(lines.size());
        std::vector<std::unique_ptr<Run>> runs;
        std::vector<MemoryImage> images;
        std::vector<Run *> all;
        for (int n = 0; n < count; ++n) {
            images.push_back(writtenImage(n));
            runs.push_back(std::make_unique<Run>(ownMemory(n), lines[n].radioArgs, kinds[n % 4]));
            QVERIFY2(runs.back()->radio->isRunning(), qPrintable(lines[n].name));
            all.push_back(runs.back().get());
        }
        for (int n = 0; n < count; ++n) {
            // Stray bytes at a read's answer fail its frame; the read starts again.
            runs[n]->launcher->setAutoRetries(2);
            QVERIFY2(runs[n]->launcher->start(images[n]), qPrintable(lines[n].name));
            QVERIFY(runs[n]->launcher->isRunning());
        }
        waitForAll(all);

        for (int n = 0; n < count; ++n) {
            Run &r = *runs[n];
            const TransferRequest &kind = kinds[n % 4];
            const TransferOutcome &o = r.launcher->outcome();
            const QString what = QStringLiteral("%1 (%2): %3")
                                     .arg(lines[n].name, kind.traceNote(r.launcher->device()),
                                          r.messages.join(" | "));
            const char *name = qPrintable(what);
            QVERIFY2(r.launcher->isFinished() && o.completed(), name);
            QVERIFY2(r.finishedSignals == 1, name);
            QVERIFY2(o.message.isEmpty(), name);
            QVERIFY2(r.frames.last() == "E", name);
            const QByteArray own = ownMemory(n);
            const QByteArray after = r.radio->stop();
            if (kind.isRead()) {
                QVERIFY2(r.messages == QStringList{ReadingCompleted}, name);
                QVERIFY2(o.address == kind.firstAddress(), name);
                QVERIFY2(o.received == own.mid(o.address), name);
                QVERIFY2(after == own, name);
            } else {
                QVERIFY2(r.messages == QStringList{WritingCompleted}, name);
                QVERIFY2(o.received.isEmpty(), name);
                const int from = kind.firstAddress();
                const int size = kind.byteCount();
                QVERIFY2(after.mid(from, size) == images[n].bytes().mid(from, size), name);
                QVERIFY2(after.left(from) == own.left(from), name);
                QVERIFY2(after.mid(from + size) == own.mid(from + size), name);
            }
        }
    }

    // A read into a staging image: the image the transfer started from, the
    // open one, keeps its bytes, its unsaved edits, its baseline and its
    // band limits; the staging image gets what a read of the radio gives.
    void readIntoStagingImage()
    {
        const QByteArray memory = testRadioMemory();
        Run r(memory, {"--baud", "9600", "--chunk", "8"}, TransferRequest::FullRead);
        QVERIFY(r.radio->isRunning());
        MemoryImage open;
        open.setByte(0x100, 0x12); // an unsaved edit
        open.bandLimits().lower[0] = 140;
        const QByteArray bytes = open.bytes();
        const QByteArray baseline = open.baseline();

        MemoryImage staging;
        staging.setByte(0x200, 0x34);
        const TransferOutcome o = r.launcher->run(open);
        QVERIFY2(o.completed(), qPrintable(r.messages.join(" | ")));
        QVERIFY(o.applyTo(staging));

        QCOMPARE(open.bytes(), bytes);
        QCOMPARE(open.baseline(), baseline);
        QVERIFY(open.isModified());
        QCOMPARE(open.bandLimits().lower[0], 140);
        QCOMPARE(staging.bytes(), expectedAfterRead(memory));
        QVERIFY(!staging.isModified());
        QCOMPARE(staging.bandLimits().lower[0], 136);
        QCOMPARE(staging.bandLimits().upper[1], 470);
    }

    // The calibration block read into a staging image: only that block
    // changes there, and its baseline is taken.
    void calibrationIntoStagingImage()
    {
        const QByteArray memory = ownMemory(3);
        Run r(memory, {}, TransferRequest::CalibrationRead);
        QVERIFY(r.radio->isRunning());
        MemoryImage staging;
        staging.setByte(0x200, 0x34);
        const QByteArray before = staging.bytes();
        const TransferOutcome o = r.launcher->run(MemoryImage());
        QVERIFY(o.applyTo(staging));
        QCOMPARE(staging.read(0xFC0, 64), memory.mid(0xFC0));
        QCOMPARE(staging.bytes().left(0xFC0), before.left(0xFC0));
        QCOMPARE(staging.baseline().mid(0xFC0), memory.mid(0xFC0));
    }

    // One port held by another program, one held by another launcher: those
    // two are refused at once with the port's message and leave nothing
    // running; the transfer that holds its port completes undisturbed.
    void busyPortDoesNotDisturbTheOther()
    {
        const QByteArray memory = ownMemory(1);
        Run good(memory, {"--baud", "9600", "--chunk", "4"}, TransferRequest::FullRead);
        Run busy(testRadioMemory(), {"--fault", "busy"}, TransferRequest::FullWrite);
        QVERIFY(good.radio->isRunning() && busy.radio->isRunning());
        const MemoryImage image;
        QVERIFY(good.launcher->start(image));

        QVERIFY(!busy.launcher->start(image));
        Run second(good.radio->path(), TransferRequest::FullWrite);
        QVERIFY(!second.launcher->start(image));
        for (Run *refused : {&busy, &second}) {
            const TransferOutcome &o = refused->launcher->outcome();
            const QString port = refused->launcher->device();
            QVERIFY(refused->launcher->isFinished() && !refused->launcher->isRunning());
            QCOMPARE(o.result, TransferOutcome::Failed);
            QVERIFY(!o.started && !o.wroteBlocks);
            QCOMPARE(o.message, QStringLiteral("%1 is in use by another program. Close that "
                                               "program, then try again.")
                                    .arg(port));
            QCOMPARE(refused->messages, QStringList{o.message});
            QVERIFY(refused->frames.isEmpty());
        }
        waitForAll({&good, &busy, &second});
        QCOMPARE(busy.finishedSignals, 1);
        QCOMPARE(second.finishedSignals, 1);
        QVERIFY2(good.launcher->outcome().completed(), qPrintable(good.messages.join(" | ")));
        QCOMPARE(good.launcher->outcome().received, memory);
        QCOMPARE(good.messages, QStringList{ReadingCompleted});
        // Nothing of the refused write reached the radio.
        QCOMPARE(good.radio->stop(), memory);
    }

    // How a transfer that does not complete ends, as its outcome says: all
    // at once, each radio failing its own way, beside a read that completes
    // undisturbed.
    void failures()
    {
        struct Case
        {
            const char *name;
            bool write;
            QStringList radioArgs;
            QString message;
            bool wroteBlocks;
            QString writeState;
        };
        const QString lost = "Transfer stopped: the radio's cable was disconnected.";
        const std::vector<Case> cases{
            {"read: silent at block 3",
             false,
             {"--fault", "silent", "--at-frame", "5"},
             NoAnswer,
             false,
             {}},
            {"read: hang-up at block 6",
             false,
             {"--fault", "hangup", "--at-frame", "8"},
             lost,
             false,
             {}},
            {"write: another model", true, {"--model", "QQ123X"}, "Model error!", false, {}},
            {"write: dead at block 5",
             true,
             {"--fault", "dead", "--at-frame", "7"},
             NoAnswer,
             true,
             PartlyWritten},
            {"write: dead from the handshake",
             true,
             {"--fault", "dead", "--at-frame", "1"},
             NoAnswer,
             false,
             NothingWritten},
            {"write: hang-up at block 6",
             true,
             {"--fault", "hangup", "--at-frame", "8"},
             lost,
             true,
             PartlyWritten},
        };
        std::vector<std::unique_ptr<Run>> runs;
        std::vector<Run *> all;
        const MemoryImage image = writtenImage(0);
        for (const Case &c : cases) {
            runs.push_back(std::make_unique<Run>(testRadioMemory(), c.radioArgs,
                                                 c.write ? TransferRequest::FullWrite
                                                         : TransferRequest::FullRead));
            all.push_back(runs.back().get());
        }
        Run good(ownMemory(5), {"--baud", "9600", "--chunk", "16"}, TransferRequest::FullRead);
        all.push_back(&good);
        for (Run *r : all)
            QVERIFY(r->radio->isRunning() && r->launcher->start(image));
        waitForAll(all);

        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            const TransferOutcome &o = runs[i]->launcher->outcome();
            QVERIFY2(o.result == TransferOutcome::Failed, c.name);
            QVERIFY2(o.started, c.name);
            QVERIFY2(o.message == c.message, qPrintable(QString(c.name) + ": " + o.message));
            QVERIFY2(o.wroteBlocks == c.wroteBlocks, c.name);
            QVERIFY2(o.writeState == c.writeState,
                     qPrintable(QString(c.name) + ": " + o.writeState));
            QVERIFY2(o.received.isEmpty(), c.name);
            MemoryImage staging;
            const QByteArray before = staging.bytes();
            QVERIFY2(!o.applyTo(staging), c.name);
            QVERIFY2(staging.bytes() == before, c.name);
        }
        QVERIFY(good.launcher->outcome().completed());
        QCOMPARE(good.launcher->outcome().received, ownMemory(5));
    }

    // Retry/Cancel answered without asking: a restart that helps completes
    // the read; when every restart is used up the read fails saying so, and
    // the handler is never asked.
    void autoRetries()
    {
        struct Case
        {
            const char *name;
            int retries;
            QStringList radioArgs;
            int restarts;
            bool completes;
            QString why = NoAnswer;
        };
        // A frame that failed on more bytes than its answer fails "noisy".
        const std::vector<Case> cases{
            {"one silence, one restart", 2, {"--fault", "silent", "--at-frame", "32"}, 1, true},
            {"dead, two restarts", 2, {"--fault", "dead", "--at-frame", "10"}, 2, false},
            {"dead, no restarts", 0, {"--fault", "dead", "--at-frame", "10"}, 0, false},
            {"a noise byte, one restart",
             2,
             {"--fault", "noise", "--at-frame", "12"},
             1,
             true,
             LineNoisy},
            {"a noise byte in two answers, one restart",
             1,
             {"--fault", "noise", "--at-frame", "12,20"},
             1,
             false,
             LineNoisy},
        };
        const QByteArray memory = testRadioMemory();
        std::vector<std::unique_ptr<Run>> runs;
        std::vector<Run *> all;
        std::vector<QList<std::pair<int, int>>> said(cases.size());
        std::vector<QStringList> whys(cases.size());
        for (size_t i = 0; i < cases.size(); ++i) {
            runs.push_back(
                std::make_unique<Run>(memory, cases[i].radioArgs, TransferRequest::FullRead));
            Run &r = *runs.back();
            QVERIFY(r.radio->isRunning());
            r.launcher->setAutoRetries(cases[i].retries);
            connect(r.launcher.get(), &TransferLauncher::retrying,
                    [&said, &whys, i](int attempt, int count, const QString &why) {
                        said[i].append({attempt, count});
                        whys[i].append(why);
                    });
            all.push_back(&r);
        }
        for (Run *r : all)
            QVERIFY(r->launcher->start(MemoryImage()));
        waitForAll(all);

        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            const Run &r = *runs[i];
            const TransferOutcome &o = r.launcher->outcome();
            QVERIFY2(said[i].size() == c.restarts, c.name);
            for (int k = 0; k < said[i].size(); ++k) {
                QVERIFY2(said[i][k] == std::make_pair(k + 1, c.retries), c.name);
                QVERIFY2(whys[i][k] == c.why, c.name);
            }
            QVERIFY2(o.completed() == c.completes, c.name);
            if (c.completes) {
                QVERIFY2(o.received == memory, c.name);
                QVERIFY2(r.messages == QStringList{ReadingCompleted}, c.name);
            } else {
                QVERIFY2(o.message == c.why + QStringLiteral(" Restarts used: %1.").arg(c.retries),
                         qPrintable(o.message));
                QVERIFY2(r.messages.isEmpty(), c.name);
            }
        }
    }

    // Stopped in the middle (Ctrl+C, the window closed): the frame in
    // progress is answered, the end byte goes out, no question is asked,
    // and nothing is offered as read. The transfer beside them goes on.
    void cancel()
    {
        struct Case
        {
            const char *name;
            bool write;
            bool close;
        };
        const std::vector<Case> cases{{"read, stop", false, false},
                                      {"read, close", false, true},
                                      {"write, stop", true, false},
                                      {"write, close", true, true}};
        const QStringList paced{"--baud", "9600", "--chunk", "8"};
        constexpr int StopAfter = 12;
        std::vector<std::unique_ptr<Run>> runs;
        std::vector<Run *> all;
        const MemoryImage image = writtenImage(2);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            runs.push_back(std::make_unique<Run>(ownMemory(int(i)), paced,
                                                 c.write ? TransferRequest::FullWrite
                                                         : TransferRequest::FullRead));
            Run *r = runs.back().get();
            connect(r->launcher.get(), &TransferLauncher::frameSent, [r, c](const QByteArray &) {
                if (r->frames.size() != StopAfter)
                    return;
                if (c.close)
                    r->launcher->requestClose();
                else
                    r->launcher->stop();
            });
            all.push_back(r);
        }
        Run beside(ownMemory(9), paced, TransferRequest::FullRead);
        all.push_back(&beside);
        for (Run *r : all)
            QVERIFY(r->radio->isRunning() && r->launcher->start(image));
        waitForAll(all);

        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            Run &r = *runs[i];
            const TransferOutcome &o = r.launcher->outcome();
            QVERIFY2(o.result == TransferOutcome::Cancelled, c.name);
            QVERIFY2(o.received.isEmpty(), c.name);
            QVERIFY2(r.frames.last() == "E", c.name);
            // At most the frame in flight went out after the stop, then the end byte.
            QVERIFY2(r.frames.size() <= StopAfter + 2, c.name);
            QVERIFY2(r.messages == (c.write ? QStringList{PartlyWritten} : QStringList{}),
                     qPrintable(QString(c.name) + ": " + r.messages.join(" | ")));
            QVERIFY2(o.wroteBlocks == c.write, c.name);
            const QByteArray own = ownMemory(int(i));
            const QByteArray after = r.radio->stop();
            QVERIFY2(c.write ? after.mid(0xFC0) == own.mid(0xFC0) : after == own, c.name);
        }
        QVERIFY(beside.launcher->outcome().completed());
        QCOMPARE(beside.launcher->outcome().received, ownMemory(9));
    }

    // finished() comes from the event loop: its slot may delete the launcher.
    void deletedWhenFinished()
    {
        for (const QStringList &args : {QStringList{}, QStringList{"--fault", "hangup"}}) {
            RadioProcess radio(testRadioMemory(), args);
            QVERIFY(radio.isRunning());
            QPointer<TransferLauncher> launcher =
                new TransferLauncher(radio.path(), TransferRequest::FullRead, Language::English);
            bool completed = false;
            QEventLoop loop;
            connect(launcher.data(), &TransferLauncher::finished, [&](const TransferOutcome &o) {
                completed = o.completed();
                delete launcher.data();
                loop.quit();
            });
            QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
            QVERIFY(launcher->start(MemoryImage()));
            loop.exec();
            QVERIFY(launcher.isNull());
            QCOMPARE(completed, args.isEmpty());
        }
    }

    // Each launcher writes its own trace, the two at once do not mix, and a
    // trace that cannot be written is said before the transfer.
    void traces()
    {
        QTemporaryDir dir;
        Run a(ownMemory(1), {}, TransferRequest::FullRead.traced(dir.filePath("a.txt")));
        Run b(ownMemory(2), {}, TransferRequest::CalibrationWrite.traced(dir.filePath("b.txt")));
        QVERIFY(a.radio->isRunning() && b.radio->isRunning());
        QCOMPARE(a.launcher->traceError(), QString());
        QVERIFY(a.launcher->start(MemoryImage()));
        QVERIFY(b.launcher->start(writtenImage(2)));
        waitForAll({&a, &b});
        QVERIFY(a.launcher->outcome().completed() && b.launcher->outcome().completed());
        const QString ta = readText(dir.filePath("a.txt"));
        const QString tb = readText(dir.filePath("b.txt"));
        QVERIFY(ta.contains(QStringLiteral("# read of rows 0-252 on %1").arg(a.radio->path())));
        QVERIFY(tb.contains(QStringLiteral("# write of rows 252-252 on %1").arg(b.radio->path())));
        // A whole path: /dev/pts/1 is not named by /dev/pts/13.
        auto names = [](const QString &trace, const QString &path) {
            return trace.contains(
                QRegularExpression(QRegularExpression::escape(path) + QStringLiteral("(?![0-9])")));
        };
        QVERIFY(!names(ta, b.radio->path()) && !names(tb, a.radio->path()));
        QVERIFY(ta.contains(" TX     0: 52 0F C0 40 ")); // the read of the calibration block
        QVERIFY(!tb.contains(" TX     0: 52 "));
        QVERIFY(tb.contains(" TX     0: 57 0F C0 40 "));

        TransferLauncher unwritable("/dev/null",
                                    TransferRequest::FullRead.traced(dir.filePath("no/such/t.txt")),
                                    Language::English);
        QVERIFY(!unwritable.traceError().isEmpty());
        QCOMPARE(TransferLauncher("/dev/null", TransferRequest::FullRead, Language::English)
                     .traceError(),
                 QString());
    }
};

QTEST_MAIN(TestTransferLauncher)
#include "tst_transferlauncher.moc"
