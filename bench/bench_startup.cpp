// Start-up to the first painted main window, against a minimal Qt Widgets
// program that shows one empty main window. Both run as fresh processes of
// this executable, alternately, in the same run; the median of the ratios of
// the rounds is the result (target: at most 1.5). A window counts as painted when the
// paint pass that drew it (and all its children) is over.
//
// For information it also gives the time until the first editor inside the
// main window (the channel grid) has been painted.
//
//   bench_startup [rounds]        run the comparison (default 21 rounds)
//   bench_startup --child app|reference
//
// Run it under the platform to measure, e.g. xvfb-run -a bench_startup.

#include "app/ui/mdiform1.h"
#include "app/ui/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr double Target = 1.5;

void report(const char *line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

/// Reports on stdout when the first paint pass of the main window, and of
/// the first editor inside it, is over; then ends the process.
class PaintWatcher : public QObject
{
    QObject *m_window;
    bool m_windowSeen = false;
    bool m_editorSeen = false;

public:
    explicit PaintWatcher(QObject *window) : m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == m_window && !m_windowSeen) {
            m_windowSeen = true;
            QTimer::singleShot(0, [] { report("painted\n"); });
            // A window without editors ends soon after its frame.
            QTimer::singleShot(500, [] { std::_Exit(0); });
        } else if (m_windowSeen && !m_editorSeen && qobject_cast<QMdiSubWindow *>(watched)) {
            m_editorSeen = true;
            QTimer::singleShot(0, [] {
                report("editor\n");
                std::_Exit(0);
            });
        }
        return false;
    }
};

int child(int argc, char *argv[], bool app)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication application(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (app) {
        zr::prepareApplication(application);
        window = std::make_unique<zr::MDIForm1>();
    } else {
        window = std::make_unique<QMainWindow>();
        window->setWindowTitle(QStringLiteral("Reference"));
    }
    PaintWatcher watcher(window.get());
    application.installEventFilter(&watcher);
    window->setGeometry(window->screen()->availableGeometry());
    window->showMaximized();
    return application.exec();
}

struct Times
{
    double frame = 0;
    std::optional<double> editor;
};

Times runOnce(const QString &self, const char *kind)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(self, {QStringLiteral("--child"), QString::fromLatin1(kind)});
    Times times;
    bool framed = false;
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line == "painted") {
                times.frame = timer.nsecsElapsed() / 1e6;
                framed = true;
            } else if (line == "editor") {
                times.editor = timer.nsecsElapsed() / 1e6;
            }
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            break;
        process.waitForReadyRead(10000);
    }
    if (!framed) {
        std::fprintf(stderr, "%s child ended without painting\n", kind);
        std::exit(2);
    }
    return times;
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
    const int rounds = argc >= 2 ? std::max(3, std::atoi(argv[1])) : 21;
    const QString self = QCoreApplication::applicationFilePath();
    runOnce(self, "reference"); // warm the file cache for both
    runOnce(self, "app");
    // Each round runs the two back to back and gives one ratio, so a busy
    // machine slows both sides of it alike.
    QList<double> reference, app, editor, ratios;
    for (int i = 0; i < rounds; ++i) {
        const double ref = runOnce(self, "reference").frame;
        const Times t = runOnce(self, "app");
        reference << ref;
        app << t.frame;
        ratios << t.frame / ref;
        if (t.editor)
            editor << *t.editor;
    }
    const double ref = median(reference);
    const double ours = median(app);
    const double ratio = median(ratios);
    std::printf("start-up to the first painted main window, median of %d rounds\n", rounds);
    std::printf("  minimal main window : %8.1f ms\n", ref);
    std::printf("  ZR740 UV main window: %8.1f ms\n", ours);
    if (!editor.isEmpty())
        std::printf("  (with its channel grid painted: %.1f ms)\n", median(editor));
    std::printf("  ratio (median of rounds): %5.2f (target <= %.1f) %s\n", ratio, Target,
                ratio <= Target ? "PASS" : "FAIL");
    return ratio <= Target ? 0 : 1;
}
