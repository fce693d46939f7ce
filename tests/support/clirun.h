#pragma once

// Runs zr740uv-cli as a black box and reads and writes whole files, for the
// tests of the command-line tool.

#include "namedpipe.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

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

inline CliRun runCli(const QStringList &args, const QString &workingDirectory = QString(),
                     const CliInput &input = CliInput())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!input.file.isEmpty())
        process.setStandardInputFile(input.file);
    process.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
    if (input.file.isEmpty()) {
        if (!input.bytes.isEmpty())
            process.write(input.bytes);
        process.closeWriteChannel();
    }
    CliRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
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
