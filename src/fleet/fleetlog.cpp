/*
 * Appends comma-separated lines to a log file. The constructor opens the file and gives an empty
 * one its heading; record() then builds one line per entry, and both go through writeLine(), which
 * keeps the error text.
 */
#include "fleet/fleetlog.h"

#include "channels/channelcsv.h"

#include <QFileInfo>

namespace zr::fleet {

FleetLog::FleetLog(const QString &path) : m_file(path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("%1 is not a regular file").arg(path);
        return;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = m_file.errorString();
        return;
    }
    if (m_file.size() == 0) {
        QStringList heading{QStringLiteral("time"), QStringLiteral("port")};
        for (int f = 0; f < IdentityFieldCount; ++f)
            heading << QLatin1String(identityFieldKey(IdentityField(f)));
        heading << QStringLiteral("result") << QStringLiteral("verify");
        // A log without its heading is closed again, so isOpen() turns false and record() refuses;
        // m_error already holds the reason.
        if (!writeLine(heading))
            m_file.close();
    }
}

bool FleetLog::record(const FleetLogEntry &entry)
{
    if (!m_file.isOpen())
        return false;
    QStringList fields{entry.time.toUTC().toString(Qt::ISODate), entry.radio.port};
    for (const QString &value : entry.radio.values)
        fields << value;
    fields << entry.result << entry.verify;
    return writeLine(fields);
}

bool FleetLog::writeLine(const QStringList &fields)
{
    const QByteArray line =
        (joinDelimited(fields, QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
    // QFile buffers its writes, so the flush both pushes the line out and brings a failure to
    // light now.
    if (m_file.write(line) != line.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

} // namespace zr::fleet
