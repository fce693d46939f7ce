#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>

class QSettings;

namespace zr {

/// A log of every byte sent to and received from the radio, for bug reports.
/// Each block is one entry: local time with milliseconds, seconds since the
/// log was opened, the direction ("TX" sent, "RX" received), the offset in
/// the block, sixteen bytes in hex and the same bytes as text:
///
///     09:30:12.345    0.000 TX     0: 58 4F 4E 4C 49 4E 45   XONLINE
///     09:30:12.421    0.076 RX     0: 5A 52 37 34 30 44 00 00   ZR740D..
///
/// Lines starting with "#" are notes. Every entry is flushed at once, so the
/// log is complete up to the moment a transfer hung or the program ended.
class SerialTrace
{
public:
    /// The clock of the entries; the wall clock unless a test gives its own.
    using Clock = std::function<QDateTime()>;

    /// Creates or replaces the log at `path`.
    explicit SerialTrace(const QString &path, Clock clock = {});

    bool isOpen() const { return m_file.isOpen(); }
    /// Why the log could not be opened or written.
    QString errorString() const { return m_file.errorString(); }
    QString fileName() const { return m_file.fileName(); }

    /// A line "# text".
    void note(const QString &text);
    void sent(const QByteArray &bytes) { entry("TX", bytes); }
    void received(const QByteArray &bytes) { entry("RX", bytes); }

private:
    void entry(const char *direction, const QByteArray &bytes);
    void write(const QString &line);

    QFile m_file;
    Clock m_clock;
    QDateTime m_start;
};

/// Where the program keeps its serial traces: "traces" under the user's data
/// location, beside the backups.
QString traceFolder();
/// A trace's file name for a transfer started at `when`:
/// "trace-2026-12-21_09-30-12.txt".
QString traceFileName(const QDateTime &when);
/// A path for the trace of a transfer started at `when`, in `folder` (created
/// when missing): the name of traceFileName, with "-2", "-3" ... when taken.
/// "" when the folder cannot be created.
QString newTraceFile(const QDateTime &when, const QString &folder = traceFolder());

/// Whether the program traces every transfer: the stored value "SerialTrace"
/// is "1".
bool readSerialTraceSetting(const QSettings &settings);
/// Stores the choice as "1" or "0".
void storeSerialTraceSetting(QSettings &settings, bool on);

} // namespace zr
