/*
 * Reports start-up progress on stdout from inside the event loop: an application-wide event filter
 * spots the first paint of the window and then of a table viewport, and zero-delay timers print a
 * line for each.
 */
#include "app/ui/startupprobe.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace zr {

namespace {

void report(const char *line)
{
    std::fputs(line, stdout);
    // Flushed at once, because std::_Exit need not write out buffered text.
    std::fflush(stdout);
}

} // namespace

StartupProbe::StartupProbe(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // Each report waits for the end of the paint pass it belongs to.
    if (watched == m_window && !m_windowSeen) {
        m_windowSeen = true;
        QTimer::singleShot(0, [] { report("painted\n"); });
        // Covers a window without a table; when a table paints sooner, its handler ends the
        // process before this timer fires.
        QTimer::singleShot(500, [] { std::_Exit(0); });
    } else if (m_windowSeen && !m_tableSeen && watched->parent() &&
               qobject_cast<QTableView *>(watched->parent()) &&
               static_cast<QTableView *>(watched->parent())->viewport() == watched) {
        m_tableSeen = true;
        QTimer::singleShot(0, [] {
            report("table\n");
            std::_Exit(0);
        });
    }
    return false;
}

void installStartupProbeIfAsked(QWidget *window)
{
    if (qEnvironmentVariableIsSet("ZR740UV_STARTUP_PROBE"))
        new StartupProbe(window);
}

} // namespace zr
