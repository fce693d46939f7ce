/*
 * Logs the bytes of a transfer as timed lines of hex and text, finds a free file name for such a
 * log, and keeps the on/off setting. Bytes sent and received both pass through entry, which
 * formats a block, and then write, which appends and flushes it. All elapsed times count from the
 * one start time taken in the constructor. If the file did not open, later notes and entries are
 * dropped silently.
 */
#include "link/serialtrace.h"

#include "texts/hextext.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zr {

namespace {

constexpr int BytesPerLine = 16;
// Two digits a byte and a space between bytes: 16 * 3 - 1 = 47. Short lines are padded to this so
// the text column lines up.
constexpr int HexWidth = BytesPerLine * 3 - 1;

} // namespace

SerialTrace::SerialTrace(const QString &path, Clock clock)
    : m_file(path),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    m_start = m_clock();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    note(QStringLiteral("serial trace started %1")
             .arg(m_start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
}

void SerialTrace::note(const QString &text)
{
    write(QStringLiteral("# ") + text);
}

void SerialTrace::entry(const char *direction, const QByteArray &bytes)
{
    if (!isOpen() || bytes.isEmpty())
        return;
    // Read once, so the time of day and the elapsed seconds of an entry agree.
    const QDateTime now = m_clock();
    const double seconds = double(m_start.msecsTo(now)) / 1000.0;
    const QString stamp = now.toString(QStringLiteral("HH:mm:ss.zzz")) +
                          QStringLiteral(" %1 ").arg(seconds, 8, 'f', 3) +
                          QString::fromLatin1(direction);
    // Lines after the first carry blanks of the stamp's width: a block of 20 bytes gives a stamped
    // line at offset 0 and a blank-led one at offset 16.
    const QString blank(stamp.size(), QLatin1Char(' '));
    QString text;
    for (qsizetype at = 0; at < bytes.size(); at += BytesPerLine) {
        const QByteArray chunk = bytes.mid(at, BytesPerLine);
        QString shown;
        // Bytes from 0x80 up become dots whether char is signed or not: as negatives they fail the
        // first test, as positives the second.
        for (const char c : chunk)
            shown += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QLatin1Char('.');
        text += (at == 0 ? stamp : blank) + QStringLiteral(" %1: ").arg(at, 5) +
                hexBytes(chunk).leftJustified(HexWidth) + QStringLiteral("   ") + shown;
        // No break after the last line, because write adds it.
        if (at + BytesPerLine < bytes.size())
            text += QLatin1Char('\n');
    }
    write(text);
}

void SerialTrace::write(const QString &line)
{
    if (!isOpen())
        return;
    m_file.write(line.toUtf8() + '\n');
    m_file.flush();
}

QString traceFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/traces");
}

QString traceFileName(const QDateTime &when)
{
    return QStringLiteral("trace-") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
           QStringLiteral(".txt");
}

QString newTraceFile(const QDateTime &when, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    const QDir dir(folder);
    // The extension comes off so that a counter can go before it.
    const QString base = QFileInfo(traceFileName(when)).completeBaseName();
    QString path = dir.filePath(base + QStringLiteral(".txt"));
    // Counting starts at 2: if the plain name and "-2" exist, "-3" is returned. The file itself is
    // not created here.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.txt").arg(base).arg(n));
    return path;
}

bool readSerialTraceSetting(const QSettings &settings)
{
    // A missing value reads as an empty string and so means off.
    return settings.value(QStringLiteral("SerialTrace")).toString() == QLatin1String("1");
}

void storeSerialTraceSetting(QSettings &settings, bool on)
{
    settings.setValue(QStringLiteral("SerialTrace"),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zr
