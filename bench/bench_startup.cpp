// Start-up to the first painted main window, against a minimal Qt Widgets
// program that shows one empty main window. Both run as fresh processes of
// this executable, alternately, in the same run; the ratio of the medians is
// the result (target: at most 1.5).
//
//   bench_startup [rounds]        run the comparison (default 15 rounds)
//   bench_startup --child app|reference
//
// Run it under the platform to measure, e.g. xvfb-run -a bench_startup.

#include "app/ui/mdiform1.h"
#include "app/ui/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr double Target = 1.5;

/// Reports the first paint of the watched window on stdout and ends.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

int child(int argc, char *argv[], bool app)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication application(argc, argv);
    FirstPaint watcher;
    std::unique_ptr<QMainWindow> window;
    if (app) {
        zr::prepareApplication(application);
        window = std::make_unique<zr::MDIForm1>();
    } else {
        window = std::make_unique<QMainWindow>();
        window->setWindowTitle(QStringLiteral("Reference"));
    }
    window->installEventFilter(&watcher);
    window->setGeometry(window->screen()->availableGeometry());
    window->showMaximized();
    return application.exec();
}

double runOnce(const QString &self, const char *kind)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(self, {QStringLiteral("--child"), QString::fromLatin1(kind)});
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        if (process.canReadLine() && process.readLine().startsWith("painted"))
            break;
        if (!process.waitForReadyRead(10000) && process.state() == QProcess::NotRunning &&
            !process.canReadLine()) {
            std::fprintf(stderr, "%s child ended without painting\n", kind);
            std::exit(2);
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(5000);
    return ms;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, qstrcmp(argv[2], "app") == 0);

    QCoreApplication core(argc, argv);
    const int rounds = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    runOnce(self, "reference"); // warm the file cache for both
    runOnce(self, "app");
    QList<double> reference, app;
    for (int i = 0; i < rounds; ++i) {
        reference << runOnce(self, "reference");
        app << runOnce(self, "app");
    }
    const double ref = median(reference);
    const double ours = median(app);
    const double ratio = ours / ref;
    std::printf("start-up to first paint, median of %d rounds\n", rounds);
    std::printf("  minimal main window : %8.1f ms\n", ref);
    std::printf("  ZR740 UV main window: %8.1f ms\n", ours);
    std::printf("  ratio               : %8.2f (target <= %.1f) %s\n", ratio, Target,
                ratio <= Target ? "PASS" : "FAIL");
    return ratio <= Target ? 0 : 1;
}
