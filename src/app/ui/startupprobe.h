#pragma once

#include <QObject>

class QWidget;

namespace zr {

/// For the start-up benchmark: writes "painted" on stdout once the first
/// paint pass of `window` is over and "table" once that of the first table
/// view inside it (the channel grid) is, then ends the process at once. A
/// window without a table ends half a second after its first paint.
///
/// The program installs it when the environment variable
/// ZR740UV_STARTUP_PROBE is set; the benchmark's reference program installs
/// the same probe, so both are timed alike.
class StartupProbe : public QObject
{
public:
    explicit StartupProbe(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_windowSeen = false;
    bool m_tableSeen = false;
};

/// Installs a StartupProbe on `window` when ZR740UV_STARTUP_PROBE is set.
void installStartupProbeIfAsked(QWidget *window);

} // namespace zr
