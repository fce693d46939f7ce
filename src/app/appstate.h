#pragma once

#include "texts/texts.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zr {

/// The state the main window shares with the windows it opens: the language,
/// the tone choices, which windows are loaded, the direction of the transfer
/// being run and the serial port of every transfer. The main window owns the
/// one instance for the whole run; a window is handed the values it needs
/// when it is made and follows a change through the signals (the main window
/// connects them), never by a reference to this object's members.
///
/// Each setter emits its signal only when the value really changes.
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zr::Language LanguageCode READ LanguageCode WRITE setLanguageCode NOTIFY
                   languageCodeChanged)
    Q_PROPERTY(QStringList ToneList READ ToneList WRITE setToneList NOTIFY toneListChanged)
    Q_PROPERTY(quint8 OpenWindows READ OpenWindows WRITE setOpenWindows NOTIFY openWindowsChanged)
    Q_PROPERTY(quint8 TransferDirection READ TransferDirection WRITE setTransferDirection NOTIFY
                   transferDirectionChanged)
    Q_PROPERTY(int SerialPortNumber READ SerialPortNumber WRITE setSerialPortNumber NOTIFY
                   serialPortChanged)
    Q_PROPERTY(QString SerialDevicePath READ SerialDevicePath WRITE setSerialDevicePath NOTIFY
                   serialPortChanged)

public:
    /// The values of a fresh start: English, no tones, the channel grid
    /// loaded (OpenWindows 1), reading, port 1, no device path.
    explicit AppState(QObject *parent = nullptr);

    /// The language of the whole interface.
    Language LanguageCode() const { return m_languageCode; }
    void setLanguageCode(Language lang);

    /// The CTCSS/DCS choices of the tone lists (built at start in the start
    /// language).
    QStringList ToneList() const { return m_toneList; }
    void setToneList(const QStringList &tones);

    /// Bit 0 the channel grid is loaded, bit 3 the option signal panel is
    /// loaded and shown.
    quint8 OpenWindows() const { return m_openWindows; }
    void setOpenWindows(quint8 flags);
    /// Sets (`open`) or clears the bits of `bits` in OpenWindows.
    void setOpenWindow(quint8 bits, bool open);

    /// The direction of the transfer being set up or run.
    static constexpr quint8 ReadFromRadio = 0;
    static constexpr quint8 WriteToRadio = 1;
    /// ReadFromRadio or WriteToRadio.
    quint8 TransferDirection() const { return m_transferDirection; }
    void setTransferDirection(quint8 direction);

    /// Serial port 1-20 of every transfer; not stored between runs.
    int SerialPortNumber() const { return m_serialPortNumber; }
    void setSerialPortNumber(int number);
    /// A device path chosen in the port dialog; when not empty every transfer
    /// opens it instead of the device of SerialPortNumber. Not stored.
    QString SerialDevicePath() const { return m_serialDevicePath; }
    void setSerialDevicePath(const QString &path);

signals:
    void languageCodeChanged(zr::Language lang);
    void toneListChanged(const QStringList &tones);
    void openWindowsChanged(quint8 flags);
    void transferDirectionChanged(quint8 direction);
    /// SerialPortNumber or SerialDevicePath changed.
    void serialPortChanged();

private:
    Language m_languageCode = Language::English;
    QStringList m_toneList;
    quint8 m_openWindows = 1;
    quint8 m_transferDirection = ReadFromRadio;
    int m_serialPortNumber = 1;
    QString m_serialDevicePath;
};

} // namespace zr
