// The three programs' own command lines: --help and --version (from the one
// project version) and refused arguments, run as a user would.

#include "clirun.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Run
{
    // Stays -1 unless the program ends normally, so one that cannot start, hangs or crashes fails
    // the comparisons with 0 and 2 below.
    int code = -1;
    QString out;
    QString err;
};

/// Runs one of the programs; `display` false takes away every way to reach
/// a window system.
Run run(const QString &program, const QStringList &args, bool display = true)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // The test may itself have been started with one of these set, and the child would inherit
        // it. With all three gone, a program that opens a display before it handles --version or
        // --help cannot pass unnoticed.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZR_BIN_DIR "/") + program, args);
    Run r;
    // Also false when the program could not be started. After a timeout the kill is followed by a
    // second wait, so the child has ended before the QProcess is destroyed.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    // An exit code means something only after a normal exit; a crash is reported as -1.
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = consoleText(process.readAllStandardOutput());
    r.err = consoleText(process.readAllStandardError());
    return r;
}

} // namespace

class TestPrograms : public QObject
{
    Q_OBJECT

private slots:
    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("program") << "zr740uv";
        QTest::newRow("command-line tool") << "zr740uv-cli";
#if !defined(Q_OS_WIN)
        QTest::newRow("virtual radio") << "zr740uv-radio";
#endif
    }
    void versionAndHelp()
    {
        QFETCH(QString, program);
        // Neither needs a display.
        Run r = run(program, {"--version"}, false);
        QCOMPARE(r.code, 0);
        // The whole output is compared, so an extra line or a missing line end fails too.
        QCOMPARE(r.out, program + QStringLiteral(" " ZR_VERSION "\n"));
        for (const char *help : {"--help", "-h"}) {
            r = run(program, {QString::fromLatin1(help)}, false);
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.contains("Usage: "), qPrintable(r.out));
            QVERIFY(r.out.contains("--version"));
        }
    }

#if !defined(Q_OS_WIN)
    // Every option of the virtual radio is in its man page.
    void radioManPage()
    {
        QFile page(QStringLiteral(ZR_SOURCE_DIR "/res/man/zr740uv-radio.1.in"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Man page source may write a hyphen as \-, so \-\-help has to become --help before the
        // names can be searched for.
        const QString man = QString::fromUtf8(page.readAll()).remove(QLatin1Char('\\'));
        const Run r = run(QStringLiteral("zr740uv-radio"), {"--help"}, false);
        // Takes the long name from lines that begin with an option: "  -h, --help" gives --help.
        // The two spaces and the multiline ^ keep out options mentioned inside a description.
        static const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[a-z-]+)"),
                                               QRegularExpression::MultilineOption);
        int options = 0;
        for (const QRegularExpressionMatch &m : option.globalMatch(r.out)) {
            ++options;
            QVERIFY2(man.contains(m.captured(1)), qPrintable(m.captured(1)));
        }
        // Without a minimum, a changed help layout that matches nothing would skip the loop and
        // pass.
        QVERIFY(options >= 9);
        // These words have no leading dashes, so the pattern above cannot collect them from the
        // help; they are listed by hand.
        for (const char *kind : {"silent", "short", "extra", "model", "dead", "stray-before",
                                 "stray-after", "hangup", "keep", "busy", "busy-lockfile"})
            QVERIFY2(man.contains(QLatin1String(kind)), kind);
    }
#endif

    // The man pages name no place fixed when the program is built: a package
    // installs under another prefix than the build's (/usr, not /usr/local).
    void manPagesNameNoBuildPrefix()
    {
        for (const char *name : {"zr740uv", "zr740uv-cli", "zr740uv-radio"}) {
            QFile page(QStringLiteral(ZR_SOURCE_DIR "/res/man/%1.1.in").arg(name));
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QByteArray text = page.readAll();
            // The page is read as a template, before CMake fills it in, so an install directory
            // would still show as a placeholder such as @CMAKE_INSTALL_PREFIX@.
            QVERIFY2(!text.contains("@CMAKE_INSTALL") && !text.contains("/usr/local"), name);
        }
    }

    void refusedArguments_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("program, unknown option") << "zr740uv" << QStringList{"--bogus"};
        // Neither file is created here; the count alone has to cause the refusal.
        QTest::newRow("program, two files") << "zr740uv" << QStringList{"a.dat", "b.dat"};
#if !defined(Q_OS_WIN)
        QTest::newRow("radio, unknown option") << "zr740uv-radio" << QStringList{"--bogus"};
        QTest::newRow("radio, stray argument") << "zr740uv-radio" << QStringList{"radio.dat"};
        QTest::newRow("radio, value missing") << "zr740uv-radio" << QStringList{"--baud"};
#endif
    }
    void refusedArguments()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        // Keeps the offscreen platform, so a missing screen cannot be the reason for the failure:
        // the arguments must be.
        const Run r = run(program, args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(program + ": "), qPrintable(r.err));
        QVERIFY(r.err.contains("--help"));
    }
};

// No GUI application is needed here, as the programs run in processes of their own.
QTEST_GUILESS_MAIN(TestPrograms)
#include "tst_programs.moc"
