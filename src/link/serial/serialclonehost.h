#pragma once

// The clone host on a real serial port and real timers. Header-only because
// it needs Qt SerialPort, which the core library does not link: the transfer
// window and the command-line tool, which do, include it. No core source may.

#include "link/cloneengine.h"
#include "link/serialports.h"
#include "texts/textpairs.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <functional>

#if defined(Q_OS_UNIX)
#include <poll.h>
#endif

namespace zr {

/// Runs a CloneEngine on a QSerialPort (9600 baud, 8N1) and three QTimers,
/// without ever blocking the event loop: bytes are handed on as they come,
/// with the time they were read. The device is locked for the transfer (see
/// SerialDeviceLock). A line that hangs up or a device that vanishes ends
/// the transfer at once. What to show is left to the callbacks.
class SerialCloneHost : public CloneHost
{
public:
    /// A host for the port at `device` (a name such as "COM3" or a path).
    SerialCloneHost(const QString &device, Language lang) : m_device(device), m_lang(lang)
    {
        m_clock.start();
        for (QTimer *t : {&m_send, &m_watchdog, &m_answer}) {
            t->setSingleShot(true);
            t->setTimerType(Qt::PreciseTimer);
        }
        m_lost.setSingleShot(true);
        QObject::connect(&m_port, &QSerialPort::readyRead, [this] {
            const QByteArray bytes = m_port.readAll();
            const CloneTime at = now();
            if (onReceived)
                onReceived(bytes);
            if (m_engine)
                m_engine->bytesReceived(bytes, at);
        });
        QObject::connect(&m_port, &QSerialPort::errorOccurred,
                         [this](QSerialPort::SerialPortError error) { portError(error); });
        auto fire = [this](CloneTimer t) {
            if (m_engine)
                m_engine->timerExpired(t, now());
        };
        QObject::connect(&m_send, &QTimer::timeout, [fire] { fire(CloneTimer::Send); });
        QObject::connect(&m_watchdog, &QTimer::timeout, [fire] { fire(CloneTimer::Watchdog); });
        QObject::connect(&m_answer, &QTimer::timeout, [fire] { fire(CloneTimer::Answer); });
        QObject::connect(&m_lost, &QTimer::timeout, [this] {
            // No flushing into a dead line: close at once.
            m_port.close();
            m_lock.release();
            if (m_engine)
                m_engine->lineLost();
        });
    }
    ~SerialCloneHost() override { closePort(); }

    /// The engine fed by this host's port and timers.
    void attach(CloneEngine *engine) { m_engine = engine; }

    std::function<void(const QString &text, double percent)> onStatus;
    std::function<bool(const CloneMessage &message)> onMessage;
    std::function<void()> onClosed;
    /// Called with every frame just handed to the port (for measurements).
    std::function<void(const QByteArray &bytes)> onSent;
    /// Called with the bytes of every read from the port, before the engine
    /// sees them (for the serial trace).
    std::function<void(const QByteArray &bytes)> onReceived;
    /// Called with the engine's notes (for the serial trace).
    std::function<void(const QString &text)> onNote;

    bool openPort(QString *errorText) override
    {
        closePort();
        if (m_device.isEmpty()) {
            *errorText = Tr::PortNoDevice.text(m_lang);
            return false;
        }
        PortProblem problem = PortProblem::Other;
        QString why;
        if (!m_lock.take(serialSystemPath(m_device), &problem, &why)) {
            *errorText = portErrorText(m_device, why, problem, m_lang);
            return false;
        }
        m_port.setPortName(m_device);
        if (!m_port.open(QIODevice::ReadWrite)) {
            // The device itself opened for the lock, so a permission error
            // now is another program's lock file (on Windows: its handle).
            problem = m_port.error() == QSerialPort::PermissionError ? PortProblem::InUse
                                                                     : PortProblem::Other;
            *errorText = portErrorText(m_device, m_port.errorString(), problem, m_lang);
            m_lock.release();
            return false;
        }
        if (!m_port.setBaudRate(QSerialPort::Baud9600) || !m_port.setDataBits(QSerialPort::Data8) ||
            !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop) ||
            !m_port.setFlowControl(QSerialPort::NoFlowControl)) {
            *errorText = portErrorText(m_device, m_port.errorString(), PortProblem::Other, m_lang);
            m_port.close();
            m_lock.release();
            return false;
        }
        m_port.clear(QSerialPort::AllDirections);
        return true;
    }
    bool isPortOpen() const override { return m_port.isOpen(); }
    void sendBytes(const QByteArray &bytes) override
    {
        m_port.write(bytes);
        m_port.flush();
        if (onSent)
            onSent(bytes);
    }
    void clearInput() override
    {
        if (m_port.bytesAvailable() > 0)
            m_port.readAll();
    }
    void startTimer(CloneTimer t, qint64 microseconds) override
    {
        // Whole milliseconds, rounded: the engine checks the time on expiry
        // and asks again for what is left.
        const qint64 ms = (microseconds + 500) / 1000;
        timer(t).start(int(qBound(qint64(0), ms, qint64(24 * 3600 * 1000))));
    }
    void stopTimer(CloneTimer t) override { timer(t).stop(); }
    void showStatus(const QString &text, double percent) override
    {
        if (onStatus)
            onStatus(text, percent);
    }
    bool showMessage(const CloneMessage &message) override
    {
        return onMessage ? onMessage(message) : false;
    }
    void transferClosed() override
    {
        m_send.stop();
        m_watchdog.stop();
        m_answer.stop();
        closePort();
        if (onClosed)
            onClosed();
    }
    void note(const QString &text) override
    {
        if (onNote)
            onNote(text);
    }

private:
    CloneTime now() const { return m_clock.nsecsElapsed() / 1000; }

    void portError(QSerialPort::SerialPortError error)
    {
        if (!m_port.isOpen() || m_lost.isActive())
            return;
        bool gone = error == QSerialPort::ResourceError;
#if defined(Q_OS_UNIX)
        // A hung-up terminal keeps reporting read errors; poll tells.
        if (error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
            pollfd p{int(m_port.handle()), POLLIN, 0};
            gone = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
        }
#endif
        // Told from the event loop, not from inside the port's own read or write.
        if (gone)
            m_lost.start(0);
    }
    void closePort()
    {
        if (m_port.isOpen()) {
            // Let the last bytes (the end byte) reach the line before closing.
            m_port.flush();
            if (m_port.bytesToWrite() > 0)
                m_port.waitForBytesWritten(200);
            m_port.close();
        }
        m_lock.release();
    }
    QTimer &timer(CloneTimer t)
    {
        switch (t) {
        case CloneTimer::Send:
            return m_send;
        case CloneTimer::Watchdog:
            return m_watchdog;
        case CloneTimer::Answer:
            break;
        }
        return m_answer;
    }

    QString m_device;
    Language m_lang;
    QSerialPort m_port;
    SerialDeviceLock m_lock;
    QElapsedTimer m_clock;
    QTimer m_send;
    QTimer m_watchdog;
    QTimer m_answer;
    QTimer m_lost;
    CloneEngine *m_engine = nullptr;
};

} // namespace zr
