#include "app/appstate.h"

namespace zr {

AppState::AppState(QObject *parent) : QObject(parent) {}

void AppState::setLanguageCode(Language lang)
{
    if (m_languageCode == lang)
        return;
    m_languageCode = lang;
    emit languageCodeChanged(lang);
}

void AppState::setToneList(const QStringList &tones)
{
    if (m_toneList == tones)
        return;
    m_toneList = tones;
    emit toneListChanged(m_toneList);
}

void AppState::setOpenWindows(quint8 flags)
{
    if (m_openWindows == flags)
        return;
    m_openWindows = flags;
    emit openWindowsChanged(flags);
}

void AppState::setOpenWindow(quint8 bits, bool open)
{
    setOpenWindows(open ? quint8(m_openWindows | bits) : quint8(m_openWindows & ~bits));
}

void AppState::setTransferDirection(quint8 direction)
{
    if (m_transferDirection == direction)
        return;
    m_transferDirection = direction;
    emit transferDirectionChanged(direction);
}

void AppState::setSerialPortNumber(int number)
{
    if (m_serialPortNumber == number)
        return;
    m_serialPortNumber = number;
    emit serialPortChanged();
}

void AppState::setSerialDevicePath(const QString &path)
{
    if (m_serialDevicePath == path)
        return;
    m_serialDevicePath = path;
    emit serialPortChanged();
}

} // namespace zr
