#pragma once

// The clone host on a real serial port and real timers. Header-only because
// it needs Qt SerialPort, which the core library does not link: the transfer
// window and the command-line tool, which do, include it. No core source may.

#include "app/textpairs.h"
#include "link/cloneengine.h"
#include "link/serialports.h"

#include <QSerialPort>
#include <QTimer>

#include <functional>

namespace zr {

/// Runs a CloneEngine on a QSerialPort (9600 baud, 8N1) and three QTimers,
/// without ever blocking the event loop: bytes are handed on as they come.
/// What to show is left to the callbacks.
class SerialCloneHost : public CloneHost
{
public:
    /// A host for the port at `device` (a name such as "COM3" or a path).
    SerialCloneHost(const QString &device, Language lang) : m_device(device), m_lang(lang)
    {
        for (QTimer *t : {&m_send, &m_watchdog, &m_answer}) {
            t->setSingleShot(true);
            t->setTimerType(Qt::PreciseTimer);
        }
        QObject::connect(&m_port, &QSerialPort::readyRead, [this] {
            const QByteArray bytes = m_port.readAll();
            if (onReceived)
                onReceived(bytes);
            if (m_engine)
                m_engine->bytesReceived(bytes);
        });
        auto fire = [this](CloneTimer t) {
            if (m_engine)
                m_engine->timerExpired(t);
        };
        QObject::connect(&m_send, &QTimer::timeout, [fire] { fire(CloneTimer::Send); });
        QObject::connect(&m_watchdog, &QTimer::timeout, [fire] { fire(CloneTimer::Watchdog); });
        QObject::connect(&m_answer, &QTimer::timeout, [fire] { fire(CloneTimer::Answer); });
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

    bool openPort(QString *errorText) override
    {
        closePort();
        if (m_device.isEmpty()) {
            *errorText = Tr::PortNoDevice.text(m_lang);
            return false;
        }
        m_port.setPortName(m_device);
        if (!m_port.open(QIODevice::ReadWrite)) {
            *errorText = portErrorText(m_device, m_port.errorString(),
                                       m_port.error() == QSerialPort::PermissionError, m_lang);
            return false;
        }
        if (!m_port.setBaudRate(QSerialPort::Baud9600) || !m_port.setDataBits(QSerialPort::Data8) ||
            !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop) ||
            !m_port.setFlowControl(QSerialPort::NoFlowControl)) {
            *errorText = portErrorText(m_device, m_port.errorString(), false, m_lang);
            m_port.close();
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
    void startTimer(CloneTimer t, int ms) override { timer(t).start(ms); }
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

private:
    void closePort()
    {
        if (!m_port.isOpen())
            return;
        // Let the last bytes (the end byte) reach the line before closing.
        m_port.flush();
        if (m_port.bytesToWrite() > 0)
            m_port.waitForBytesWritten(200);
        m_port.close();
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
    QTimer m_send;
    QTimer m_watchdog;
    QTimer m_answer;
    CloneEngine *m_engine = nullptr;
};

} // namespace zr
