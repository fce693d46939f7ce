#include "link/cloneengine.h"

#include "app/textpairs.h"
#include "image/memoryimage.h"

namespace zr {

namespace {

constexpr int SendDelayMs = 1;
constexpr int AnswerTimeoutMs = 2000;
constexpr int AnswerCompleteMs = 100;
constexpr int FailNowMs = 1;
constexpr int EndPauseMs = 200;
constexpr int MaxHandshakeRetries = 2;
constexpr int BlockSize = 64;
constexpr int RowsPerBlock = 4;

} // namespace

CloneEngine::CloneEngine(CloneHost &host, const QByteArray &image, CloneDirection direction,
                         int dataStep, int exitStep, bool showProgress, Language lang)
    : m_host(host), m_image(image), m_staging(image), m_direction(direction), m_dataStep(dataStep),
      m_exitStep(exitStep), m_showProgress(showProgress), m_lang(lang)
{
    Q_ASSERT(image.size() == Region::ImageSize);
    Q_ASSERT(dataStep % RowsPerBlock == 0 && exitStep % RowsPerBlock == 0);
    Q_ASSERT(dataStep >= 0 && dataStep <= exitStep && exitStep < Region::RowCount);
    m_status = LoadText(direction == CloneDirection::Read ? 1652 : 1653, lang);
}

int CloneEngine::answerLength(int step, CloneDirection direction)
{
    if (step == HandshakeStep)
        return 8;
    if (step == EndStep)
        return 0;
    return direction == CloneDirection::Read ? 4 + BlockSize : 1;
}

QByteArray CloneEngine::frame(int step, CloneDirection direction, const QByteArray &image)
{
    if (step == HandshakeStep)
        return QByteArrayLiteral("XONLINE");
    if (step == EndStep)
        return QByteArrayLiteral("E");
    const int address = step * Region::RowSize;
    QByteArray f;
    f.append(char(direction == CloneDirection::Read ? 0x52 : 0x57));
    f.append(char(address >> 8));
    f.append(char(address & 0xFF));
    f.append(char(BlockSize));
    if (direction == CloneDirection::Write)
        f.append(image.mid(address, BlockSize));
    return f;
}

QByteArray CloneEngine::receivedBytes() const
{
    return m_staging.mid(firstAddress(), (m_exitStep - m_dataStep + RowsPerBlock) * 16);
}

bool CloneEngine::TransferDatas()
{
    if (m_closed)
        return false;
    QString error;
    if (!m_host.openPort(&error)) {
        m_host.showMessage({CloneMessage::PortError, Tr::Product.text(m_lang), error});
        return false;
    }
    m_finished = m_failed = m_done = false;
    m_complete = false;
    m_current = m_next = HandshakeStep;
    m_expected = 0;
    m_answer.clear();
    m_status = LoadText(m_direction == CloneDirection::Read ? 1652 : 1653, m_lang);
    m_host.showStatus(m_status, m_showProgress ? 0.0 : -1.0);
    m_host.startTimer(CloneTimer::Send, SendDelayMs);
    return true;
}

void CloneEngine::timerExpired(CloneTimer timer)
{
    if (m_closed)
        return;
    m_host.stopTimer(timer);
    switch (timer) {
    case CloneTimer::Send:
        sendTick();
        break;
    case CloneTimer::Watchdog:
        watchdog();
        break;
    case CloneTimer::Answer:
        // The answer began but is still short 100 ms after its first byte.
        if (!m_failed && !m_finished && m_expected > 0)
            failAnswer();
        break;
    }
}

void CloneEngine::sendTick()
{
    const QByteArray f = frame(m_current, m_direction, m_image);
    m_expected = answerLength(m_current, m_direction);
    m_host.sendBytes(f);
    m_host.clearInput();
    m_answer.clear();
    if (m_current == EndStep) {
        m_expected = 0;
        m_finished = m_done = true;
        m_complete = true;
        m_host.startTimer(CloneTimer::Watchdog, EndPauseMs);
    } else {
        m_host.startTimer(CloneTimer::Watchdog, AnswerTimeoutMs);
    }
}

void CloneEngine::bytesReceived(const QByteArray &bytes)
{
    if (m_closed || m_failed || m_finished || m_expected == 0 || bytes.isEmpty())
        return;
    if (m_answer.isEmpty()) {
        m_host.stopTimer(CloneTimer::Watchdog);
        m_host.startTimer(CloneTimer::Answer, AnswerCompleteMs);
    }
    m_answer.append(bytes);
    if (m_answer.size() < m_expected)
        return;
    m_host.stopTimer(CloneTimer::Answer);
    // A radio that says more than asked: only the last bytes count.
    const QByteArray answer = m_answer.right(m_expected);
    m_answer.clear();
    m_expected = 0;
    answerComplete(answer);
}

void CloneEngine::failAnswer()
{
    m_failed = true;
    m_expected = 0;
    m_host.startTimer(CloneTimer::Watchdog, FailNowMs);
}

void CloneEngine::answerComplete(const QByteArray &answer)
{
    if (m_current == HandshakeStep) {
        if (m_direction == CloneDirection::Write &&
            answer.left(Region::ModelTextSize) !=
                m_image.mid(Region::ModelText, Region::ModelTextSize)) {
            m_finished = m_failed = true;
            m_host.showMessage({CloneMessage::ModelError, Tr::WarningTitle.text(m_lang),
                                Tr::ModelError.text(m_lang)});
            m_host.startTimer(CloneTimer::Watchdog, FailNowMs);
            return;
        }
        m_current = m_next = m_dataStep;
    } else {
        if (m_direction == CloneDirection::Read)
            m_staging.replace(m_current * Region::RowSize, BlockSize, answer.mid(4, BlockSize));
        advance();
    }
    showProgress();
    m_host.startTimer(CloneTimer::Send, SendDelayMs);
}

void CloneEngine::advance()
{
    m_next = m_next == m_exitStep ? EndStep : m_next + RowsPerBlock;
    m_current = m_next;
}

void CloneEngine::showProgress()
{
    if (!m_showProgress)
        return;
    double percent;
    if (m_current == EndStep)
        percent = 100.0;
    else if (m_current >= m_dataStep && m_exitStep > m_dataStep)
        percent = double(m_current - m_dataStep) / double(m_exitStep - m_dataStep) * 100.0;
    else
        return;
    m_status = LoadText(m_direction == CloneDirection::Read ? 1652 : 1653, m_lang) +
               QStringLiteral("   ") + QString::number(percent, 'f', 2) + QLatin1Char('%');
    m_host.showStatus(m_status, percent);
}

void CloneEngine::watchdog()
{
    // Whatever the answer was, it is no longer awaited: late bytes that come
    // while a message is open change nothing.
    m_expected = 0;
    if (m_handshakeRetries < MaxHandshakeRetries && m_current == HandshakeStep) {
        ++m_handshakeRetries;
        if (!TransferDatas())
            requestClose();
        return;
    }
    if (m_finished) {
        if (m_done) {
            const bool read = m_direction == CloneDirection::Read;
            m_host.showMessage({CloneMessage::Completed, Tr::Product.text(m_lang),
                                LoadText(read ? 1608 : 1609, m_lang)});
        }
        m_done = true;
        requestClose();
        return;
    }
    const bool retry = m_host.showMessage(
        {CloneMessage::RetryCancel, Tr::Product.text(m_lang), LoadText(1607, m_lang)});
    if (retry) {
        if (!TransferDatas())
            requestClose();
    } else {
        requestClose();
    }
}

bool CloneEngine::requestClose()
{
    if (m_closed)
        return true;
    // Whatever ends the transfer, the radio is told so with the end byte.
    QString ignored;
    if (m_host.isPortOpen() || m_host.openPort(&ignored))
        m_host.sendBytes(frame(EndStep, m_direction, m_image));
    m_expected = 0;
    m_finished = true;
    m_host.stopTimer(CloneTimer::Send);
    m_host.stopTimer(CloneTimer::Answer);
    if (!m_done) {
        m_host.startTimer(CloneTimer::Watchdog, EndPauseMs);
        return false;
    }
    return closeNow();
}

bool CloneEngine::closeNow()
{
    m_closed = true;
    m_host.stopTimer(CloneTimer::Send);
    m_host.stopTimer(CloneTimer::Watchdog);
    m_host.stopTimer(CloneTimer::Answer);
    m_host.transferClosed();
    return true;
}

void finishRadioRead(MemoryImage &image)
{
    image.writeToneTables();
    image.takeBaseline();
    image.decodeBandLimits();
}

void applyRadioRead(MemoryImage &image, int address, const QByteArray &bytes)
{
    image.write(address, bytes);
    finishRadioRead(image);
}

void applyCalibrationRead(MemoryImage &image, int address, const QByteArray &bytes)
{
    image.write(address, bytes);
    image.takeBaseline();
}

} // namespace zr
