#pragma once

// Runs zr740uv-cli as a black box and reads and writes whole files, for the
// tests of the command-line tool.

#include "namedpipe.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

/// What a program wrote to the console as text: on Windows its lines end in
/// CR LF, as console programs' lines do there; here they end in LF, as on
/// the other systems.
inline QString consoleText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
#if defined(Q_OS_WIN)
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

struct CliRun
{
    int code = -1; ///< exit code; -1 when the tool crashed or did not finish
    QString out;
    QString err;
    QByteArray outBytes; ///< standard output as written, for binary output
};

/// What the tool's standard input is: these bytes, or the file `file` (such
/// as /dev/zero); nothing (at once the end) by default.
struct CliInput
{
    QByteArray bytes;
    QString file;
};

/// zr740uv-cli started in the background, for tests that run several at
/// once or send it signals.
class CliProcess
{
public:
    explicit CliProcess(const QStringList &args, const QString &workingDirectory = QString(),
                        const CliInput &input = CliInput())
    {
        if (!workingDirectory.isEmpty())
            m_process.setWorkingDirectory(workingDirectory);
        if (!input.file.isEmpty())
            m_process.setStandardInputFile(input.file);
        m_process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
        m_process.waitForStarted(5000);
        if (input.file.isEmpty()) {
            if (!input.bytes.isEmpty())
                m_process.write(input.bytes);
            m_process.closeWriteChannel();
        }
    }
    ~CliProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess &process() { return m_process; }
    /// Waits for the end; the exit code is -1 when it crashed, was killed or
    /// did not end within `ms`.
    CliRun wait(int ms = 60000)
    {
        CliRun run;
        if (!m_process.waitForFinished(ms) && m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
            return run;
        }
        run.code = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        run.outBytes = m_process.readAllStandardOutput();
        run.out = consoleText(run.outBytes);
        run.err = consoleText(m_process.readAllStandardError());
        return run;
    }

private:
    QProcess m_process;
};

/// Runs zr740uv-cli to its end (30 s at most).
inline CliRun runCli(const QStringList &args, const QString &workingDirectory = QString(),
                     const CliInput &input = CliInput())
{
    return CliProcess(args, workingDirectory, input).wait(30000);
}

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
