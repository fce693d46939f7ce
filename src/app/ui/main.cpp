/*
 * Starts the program in two stages: a first pass over the raw arguments answers the help and
 * version requests on stdout, and a second pass, after QApplication exists, checks what is left
 * and opens the window. The same parse() serves both, so an option added there is known to both
 * passes. A start file is handed to the window before it is shown, because showing the window
 * loads its views from the image.
 */
#include "app/buildinfo.h"
#include "app/ui/MDIForm1.h"
#include "app/ui/startup.h"
#include "app/ui/startupprobe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <cstdio>

namespace {

const char *const Help = "Usage: zr740uv [FILE.dat]\n"
                         "The programming software of the ZR740 UV handheld: reads, edits and "
                         "writes the\nradio's memory and keeps it in data files.\n\n"
                         "  FILE.dat       open this data file at start\n"
                         "  -h, --help     show this help\n"
                         "  --version      show the version\n";

struct Request
{
    bool ok = true;
    QString error;
    bool help = false;
    bool version = false;
    QStringList files;
};

Request parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    parser.addOptions({help, version});
    Request request;
    request.ok = parser.parse(arguments);
    request.error = parser.errorText();
    request.help = parser.isSet(help);
    request.version = parser.isSet(version);
    request.files = parser.positionalArguments();
    return request;
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version need no display: answer them before the window
    // system is reached.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    // Errors are not judged on this pass: options meant for Qt, such as -platform, are still in
    // the list and would count as unknown ones.
    const Request early = parse(raw);
    if (early.help) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (early.version) {
        std::printf("zr740uv %s\n", zr::ProgramVersion);
        return 0;
    }

    QApplication app(argc, argv);
    zr::prepareApplication(app);
    // The window system's own options are gone from the arguments now.
    const Request request = parse(QCoreApplication::arguments());
    // Two files, or an option parse() does not know, end with status 2 and a message on stderr;
    // "a.dat b.dat" gives two positional arguments and stops here.
    if (!request.ok || request.files.size() > 1) {
        const QString error =
            request.ok ? QStringLiteral("give at most one data file") : request.error;
        std::fprintf(stderr, "zr740uv: %s\nTry 'zr740uv --help'.\n", qPrintable(error));
        return 2;
    }

    zr::MDIForm1 window;
    zr::installStartupProbeIfAsked(&window);
    if (!request.files.isEmpty())
        window.openStartFile(request.files.first());
    // Without a window manager "maximised" means nothing: fill the screen.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
