// Start-up of the program with a data file of 128 programmed channels, to
// the end of the paint pass that first draws its channel grid, against a
// minimal Qt Widgets program with a menu bar, a toolbar and a 128-row table
// of text (rows as dense as the grid's, so both draw as many cells): the
// table makes the reference pay the font set-up and text drawing every real
// window pays. Both run as fresh processes, alternately,
// in the same run, each with a throw-away settings folder; the median of
// the rounds' ratios is the result (target: at most 1.1).
//
// The program is timed as it is started by a user: the real executable
// (from the build folder by default, or an installed one), which reports its
// paints through its start-up probe (ZR740UV_STARTUP_PROBE). The reference
// is this executable, with the same probe.
//
//   bench_startup [--program PATH] [rounds]   run the comparison (default 21)
//   bench_startup --reference                  the reference program
//
// Run it under the platform to measure, e.g. xvfb-run -a bench_startup.

#include "app/ui/startupprobe.h"
#include "channels/channelcsv.h"
#include "io/datafile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr double Target = 1.1;
constexpr int Rows = 128;

/// The texts of one programmed channel row, as the channel grid shows them.
QStringList rowTexts(int row)
{
    const QString rx = QString::number(145.0 + row * 0.0125, 'f', 5);
    return {rx,
            rx,
            QStringLiteral("88.5"),
            QStringLiteral("D023N"),
            "High",
            "Yes",
            "Wide",
            "Off",
            "Off",
            QStringLiteral("CH%1").arg(row + 1).leftJustified(6),
            "1",
            "Off",
            "Off",
            "Scramble"};
}

int reference(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    for (const char *title : {"&File", "&Program", "&Edit", "&View", "&Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 6; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i + 1));
    }
    QToolBar *toolBar = window.addToolBar(QStringLiteral("Toolbar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (auto icon : {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
                      QStyle::SP_ArrowDown, QStyle::SP_ArrowUp}) {
        toolBar->addAction(window.style()->standardIcon(icon), QStringLiteral("Tool"));
    }
    const int columns = int(rowTexts(0).size());
    auto *table = new QTableWidget(Rows, columns, &window);
    // Rows as dense as the channel grid's, so that both draw as many cells.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    for (int r = 0; r < Rows; ++r) {
        const QStringList texts = rowTexts(r);
        for (int c = 0; c < columns; ++c)
            table->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    window.setCentralWidget(table);
    new zr::StartupProbe(&window);
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}

/// A data file with all 128 channels programmed.
bool writeFilledFile(const QString &path)
{
    QByteArray csv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n";
    for (int r = 0; r < Rows; ++r)
        csv += QStringLiteral("%1,CH%1,%2,,,Tone,88.5\n")
                   .arg(r + 1)
                   .arg(145.0 + r * 0.0125, 0, 'f', 5)
                   .toLatin1();
    zr::MemoryImage image;
    const zr::CsvImport list =
        zr::importChannelsCsv(csv, image.bandLimits(), zr::Language::English);
    if (list.channels.size() != Rows)
        return false;
    zr::applyCsvChannels(image, list.channels, zr::Language::English);
    return zr::StoreFile(image, path).isEmpty();
}

struct Times
{
    double frame = 0;
    std::optional<double> table;
};

Times runOnce(const QString &program, const QStringList &args, const QString &home)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZR740UV_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    Times times;
    bool framed = false;
    for (;;) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line == "painted") {
                times.frame = timer.nsecsElapsed() / 1e6;
                framed = true;
            } else if (line == "table") {
                times.table = timer.nsecsElapsed() / 1e6;
            }
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            break;
        process.waitForReadyRead(10000);
    }
    if (!framed || !times.table) {
        std::fprintf(stderr, "%s ended without painting its table\n", qPrintable(program));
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
    if (argc >= 2 && qstrcmp(argv[1], "--reference") == 0)
        return reference(argc, argv);

    QCoreApplication core(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString program = QStringLiteral(ZR_BIN_DIR "/zr740uv");
    if (args.size() >= 2 && args[0] == QLatin1String("--program")) {
        program = args[1];
        args = args.mid(2);
    }
    const int rounds = args.isEmpty() ? 21 : std::max(3, args[0].toInt());
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("filled.dat"));
    if (!home.isValid() || !writeFilledFile(file)) {
        std::fprintf(stderr, "cannot write the data file\n");
        return 2;
    }
    const QStringList appArgs{file};
    const QStringList refArgs{QStringLiteral("--reference")};
    runOnce(self, refArgs, home.path()); // warm the file cache for both
    runOnce(program, appArgs, home.path());
    // Each round runs the two back to back and gives one ratio, so a busy
    // machine slows both sides of it alike.
    QList<double> refFrame, refTable, appFrame, appTable, ratios;
    for (int i = 0; i < rounds; ++i) {
        const Times ref = runOnce(self, refArgs, home.path());
        const Times app = runOnce(program, appArgs, home.path());
        refFrame << ref.frame;
        refTable << *ref.table;
        appFrame << app.frame;
        appTable << *app.table;
        ratios << *app.table / *ref.table;
    }
    const double ratio = median(ratios);
    std::printf("start-up to the painted table, median of %d rounds (%s)\n", rounds,
                qPrintable(program));
    std::printf("  reference (menus, toolbar, 128-row table): frame %7.1f ms, table %7.1f ms\n",
                median(refFrame), median(refTable));
    std::printf("  ZR740 UV with 128 channels:                 frame %7.1f ms, grid  %7.1f ms\n",
                median(appFrame), median(appTable));
    std::printf("  ratio grid / table (median of rounds): %5.2f (target <= %.1f) %s\n", ratio,
                Target, ratio <= Target ? "PASS" : "FAIL");
    return ratio <= Target ? 0 : 1;
}
