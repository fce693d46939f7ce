#pragma once

// Runs zr740uv-cli as a black box and reads and writes whole files, for the
// tests of the command-line tool.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun
{
    int code = -1; ///< exit code; -1 when the tool crashed or did not finish
    QString out;
    QString err;
};

/// zr740uv-cli started in the background, for tests that run several at
/// once or send it signals.
class CliProcess
{
public:
    explicit CliProcess(const QStringList &args, const QString &workingDirectory = QString())
    {
        if (!workingDirectory.isEmpty())
            m_process.setWorkingDirectory(workingDirectory);
        m_process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
        m_process.waitForStarted(5000);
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
        run.out = QString::fromUtf8(m_process.readAllStandardOutput());
        run.err = QString::fromUtf8(m_process.readAllStandardError());
        return run;
    }

private:
    QProcess m_process;
};

/// Runs zr740uv-cli to its end (30 s at most).
inline CliRun runCli(const QStringList &args, const QString &workingDirectory = QString())
{
    return CliProcess(args, workingDirectory).wait(30000);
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
