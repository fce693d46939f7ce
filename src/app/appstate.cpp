/*
 * Holds shared values and announces their changes by signal. The setters store through assign,
 * which compares first, so a slot that writes the same value back emits nothing and cannot start a
 * loop.
 */
#include "app/appstate.h"

namespace zr {

namespace {

// Stores `value` in `member`; whether that changed it.
template <class T> bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

AppState::AppState(QObject *parent) : QObject(parent) {}

void AppState::setLanguageCode(Language lang)
{
    if (assign(m_languageCode, lang))
        emit languageCodeChanged(lang);
}

void AppState::setToneList(const QStringList &tones)
{
    if (assign(m_toneList, tones))
        emit toneListChanged(m_toneList);
}

void AppState::setOpenWindows(quint8 flags)
{
    if (assign(m_openWindows, flags))
        emit openWindowsChanged(flags);
}

void AppState::setOpenWindow(quint8 bits, bool open)
{
    // The operators promote to int, hence the casts back. With flags 1, opening bits 8 gives 9,
    // and closing 8 gives 1 again.
    setOpenWindows(open ? quint8(m_openWindows | bits) : quint8(m_openWindows & ~bits));
}

void AppState::setTransferDirection(quint8 direction)
{
    if (assign(m_transferDirection, direction))
        emit transferDirectionChanged(direction);
}

void AppState::setSerialPortNumber(int number)
{
    // Number and path share one signal, so changing both emits it twice.
    if (assign(m_serialPortNumber, number))
        emit serialPortChanged();
}

void AppState::setSerialDevicePath(const QString &path)
{
    if (assign(m_serialDevicePath, path))
        emit serialPortChanged();
}

} // namespace zr
