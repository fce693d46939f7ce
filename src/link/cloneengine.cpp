#include "link/cloneengine.h"

#include "base/check.h"
#include "image/memoryimage.h"
#include "texts/textids.h"
#include "texts/textpairs.h"

namespace zr {

namespace {

constexpr CloneTime Ms = 1000;
constexpr CloneTime SendDelay = 1 * Ms;
constexpr CloneTime AnswerTimeout = 2000 * Ms;
constexpr CloneTime AnswerComplete = 100 * Ms; ///< from an answer's first byte to its last
constexpr CloneTime FailNow = 1 * Ms;
constexpr CloneTime EndPause = 200 * Ms;
constexpr CloneTime ByteTime = CloneEngine::wireTime(1);
/// The settle on a line that delivers byte after byte.
constexpr CloneTime ShortSettle = 2 * ByteTime;
/// No settle is longer than an answer may take.
constexpr CloneTime LongestSettle = AnswerComplete;
/// Before the handshake the line must have been quiet this long (longer than
/// the pauses of USB cables, which hand bytes over every 16 ms at most) ...
constexpr CloneTime DrainQuiet = 20 * Ms;
/// ... and a line that is still not quiet after this long never will be.
constexpr CloneTime DrainLimit = 1000 * Ms;
/// More than this many bytes for one answer: whatever it is, it is not the radio.
constexpr int MaxAnswerBytes = 1024;
constexpr int MaxHandshakeRetries = 2;
constexpr int BlockSize = 64;
constexpr int RowsPerBlock = 4;

} // namespace

CloneEngine::CloneEngine(CloneHost &host, const QByteArray &image, CloneDirection direction,
                         int dataStep, int exitStep, bool showProgress, Language lang)
    : m_host(host), m_image(image), m_staging(image), m_direction(direction), m_dataStep(dataStep),
      m_exitStep(exitStep), m_showProgress(showProgress), m_lang(lang)
{
    ZR_CHECK(image.size() == Region::ImageSize, "clone engine: an image of %lld bytes",
             static_cast<long long>(image.size()));
    ZR_CHECK(dataStep % RowsPerBlock == 0 && exitStep % RowsPerBlock == 0 && dataStep >= 0 &&
                 dataStep <= exitStep && exitStep < Region::RowCount,
             "clone engine: rows %d to %d are not whole blocks of the image", dataStep, exitStep);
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
    m_started = true;
    m_modelError = false;
    m_finished = m_failed = m_done = false;
    m_complete = false;
    m_current = m_next = HandshakeStep;
    m_expected = 0;
    m_heldBlock = -1;
    m_heldExtra = 0;
    m_host.showStatus(
        LoadText(m_direction == CloneDirection::Read ? TextId::NowReading : TextId::NowWriting,
                 m_lang),
        m_showProgress ? 0.0 : -1.0);
    // The handshake waits for a quiet line: bytes of an earlier session may
    // still be on their way, and would be taken for the answer.
    m_draining = true;
    m_drainLastAt = -1;
    m_drainLimitAt = -1;
    m_drained = 0;
    m_host.startTimer(CloneTimer::Send, DrainQuiet);
    return true;
}

void CloneEngine::timerExpired(CloneTimer timer, CloneTime at)
{
    if (m_closed)
        return;
    m_host.stopTimer(timer);
    switch (timer) {
    case CloneTimer::Send:
        if (m_draining)
            drainTick(at);
        else
            sendTick(at);
        break;
    case CloneTimer::Watchdog:
        watchdog();
        break;
    case CloneTimer::Answer:
        if (!m_failed && !m_finished && m_expected > 0 && !m_rx.isEmpty())
            evaluate(at);
        break;
    }
}

void CloneEngine::drainTick(CloneTime at)
{
    // The first tick comes DrainQuiet after the port opened.
    if (m_drainLimitAt < 0)
        m_drainLimitAt = at - DrainQuiet + DrainLimit;
    if (m_drainLastAt < 0 || at - m_drainLastAt >= DrainQuiet) {
        m_draining = false;
        if (m_drained > 0)
            m_host.note(
                QStringLiteral("%1 bytes on the line before the handshake dropped").arg(m_drained));
        sendTick(at);
        return;
    }
    if (at >= m_drainLimitAt) {
        m_draining = false;
        m_host.note(QStringLiteral("the line did not fall quiet (%1 bytes)").arg(m_drained));
        m_failed = true;
        m_giveUp = true;
        m_host.showMessage(
            {CloneMessage::NoisyLine, Tr::Product.text(m_lang), Tr::LineNotQuiet.text(m_lang)});
        requestClose();
        return;
    }
    m_host.startTimer(CloneTimer::Send, m_drainLastAt + DrainQuiet - at);
}

void CloneEngine::sendTick(CloneTime at)
{
    m_frame = frame(m_current, m_direction, m_image);
    m_expected = answerLength(m_current, m_direction);
    m_host.sendBytes(m_frame);
    m_host.clearInput();
    if (m_direction == CloneDirection::Write && m_current != HandshakeStep && m_current != EndStep)
        ++m_blocksSent;
    if (m_current == EndStep) {
        m_expected = 0;
        m_finished = m_done = true;
        m_complete = true;
        m_host.startTimer(CloneTimer::Watchdog, EndPause);
        return;
    }
    m_leftAt = at + wireTime(int(m_frame.size()));
    // Whether an echo is looked for: always for the handshake, which tells
    // whether the cable echoes; for the other frames when it did.
    m_echoOpen = m_current == HandshakeStep || m_lineEchoes;
    m_echoMatched = 0;
    m_echoLate.clear();
    m_echoLateAt.clear();
    m_rx.clear();
    m_rxAt.clear();
    m_frameGap = 0;
    m_early = 0;
    m_host.startTimer(CloneTimer::Watchdog, AnswerTimeout);
}

void CloneEngine::bytesReceived(const QByteArray &bytes, CloneTime at)
{
    if (m_closed || bytes.isEmpty())
        return;
    if (m_draining) {
        m_drainLastAt = at;
        m_drained += int(bytes.size());
        return;
    }
    if (m_failed || m_finished)
        return;
    if (m_expected == 0) {
        // Between an answer taken and the next frame: still that answer's.
        if (m_heldBlock >= 0)
            m_heldExtra += int(bytes.size());
    } else {
        const bool hadAnswer = !m_rx.isEmpty();
        for (const char c : bytes)
            takeByte(c, at);
        if (m_rx.size() > MaxAnswerBytes) {
            failAnswer(QStringLiteral("%1 bytes for one answer").arg(m_rx.size()), true);
            return;
        }
        if (!hadAnswer && !m_rx.isEmpty())
            m_host.stopTimer(CloneTimer::Watchdog);
    }
    if (m_heldExtra > 0) {
        const int block = m_heldBlock;
        m_heldBlock = -1;
        failAnswer(QStringLiteral("%1 failed: %2 more than its answer after it, before the next "
                                  "frame could have left")
                       .arg(frameName(block))
                       .arg(m_heldExtra == 1 ? QStringLiteral("1 byte")
                                             : QStringLiteral("%1 bytes").arg(m_heldExtra)),
                   true);
        return;
    }
    if (m_expected > 0 && !m_rx.isEmpty())
        evaluate(at);
}

void CloneEngine::takeByte(char byte, CloneTime at)
{
    if (m_echoOpen) {
        if (m_echoMatched < m_frame.size() && byte == m_frame.at(m_echoMatched)) {
            ++m_echoMatched;
            if (at >= m_leftAt) {
                m_echoLate.append(byte);
                m_echoLateAt.append(at);
            }
            if (m_echoMatched == m_frame.size())
                m_echoOpen = false;
            return;
        }
        // A stray byte may come before the echo; anything else ends it.
        if (m_echoMatched == 0 && at < m_leftAt) {
            takeEarly(at);
            return;
        }
        m_echoOpen = false;
        // Not the echo after all: what came once the frame had left may be the answer.
        for (qsizetype i = 0; i < m_echoLate.size(); ++i)
            takeCandidate(m_echoLate.at(i), m_echoLateAt.at(i));
        m_echoMatched = 0;
    }
    if (at < m_leftAt) {
        takeEarly(at);
        return;
    }
    takeCandidate(byte, at);
}

void CloneEngine::takeEarly(CloneTime at)
{
    Q_UNUSED(at);
    // Before this frame can have left, a byte is no answer to it; after a
    // read block's answer it is one byte too many for that answer.
    if (m_heldBlock >= 0)
        ++m_heldExtra;
    else
        ++m_early;
}

void CloneEngine::takeCandidate(char byte, CloneTime at)
{
    // This frame's own count has begun: the one before is closed.
    m_heldBlock = -1;
    if (!m_rxAt.isEmpty())
        m_frameGap = qMax(m_frameGap, at - m_rxAt.last());
    m_rx.append(byte);
    m_rxAt.append(at);
}

bool CloneEngine::isReadBlock() const
{
    return m_direction == CloneDirection::Read && m_current != HandshakeStep &&
           m_current != EndStep;
}

CloneTime CloneEngine::settleTime() const
{
    // A one-byte answer cannot come in pieces.
    if (m_expected == 1)
        return ShortSettle;
    return qBound(ShortSettle, 2 * qMax(m_pieceGap, m_frameGap), LongestSettle);
}

int CloneEngine::modelTextAt(int offset) const
{
    // 1: the model text starts at `offset`; 0: it may, the rest has not come
    // yet; -1: it does not.
    const QByteArray model = m_image.mid(Region::ModelText, Region::ModelTextSize);
    const QByteArray seen = m_rx.mid(offset, model.size());
    if (!model.startsWith(seen))
        return -1;
    return seen.size() == model.size() ? 1 : 0;
}

CloneEngine::Located CloneEngine::locate(bool settled, bool timeUp, int *offset) const
{
    const int n = int(m_rx.size());
    const int last = n - m_expected;
    if (m_current != HandshakeStep || m_direction != CloneDirection::Write) {
        // A read's handshake answer and a write block's acknowledgement are not
        // examined: once the line has settled, the last bytes count.
        if (!settled)
            return Located::Wait;
        *offset = last;
        return Located::Found;
    }
    // A write's handshake answer is found by the image's model text, wherever
    // stray bytes put it; the model text is looked for before anything else.
    QList<int> complete;
    bool incomplete = false;
    for (int k = 0; k < n; ++k) {
        const int match = modelTextAt(k);
        if (match < 0)
            continue;
        if (match > 0 && k + m_expected <= n)
            complete.append(k);
        else
            incomplete = true;
    }
    if (!settled) {
        if (complete.size() == 1 && !incomplete) {
            *offset = complete.first();
            return Located::Found;
        }
        return Located::Wait;
    }
    if (complete.contains(last)) {
        *offset = last;
        return Located::Found;
    }
    if (incomplete && !timeUp)
        return Located::Wait; // the answer that text starts is still coming
    if (complete.size() == 1) {
        *offset = complete.first();
        return Located::Found;
    }
    if (complete.size() > 1)
        return Located::Fail;
    // No model text: another model answers, or the answer is still to come
    // behind stray bytes. Only when the time for it is up do the last bytes
    // count (and show the radio's other model).
    if (!timeUp)
        return Located::Wait;
    *offset = last;
    return Located::Found;
}

void CloneEngine::evaluate(CloneTime at)
{
    if (isReadBlock()) {
        evaluateBlock(at);
        return;
    }
    const CloneTime deadline = m_rxAt.first() + AnswerComplete;
    if (m_rx.size() < m_expected) {
        // The answer began but is still short 100 ms after its first byte.
        if (at >= deadline)
            failAnswer(QStringLiteral("%1 failed: short answer, %2 of %3 bytes")
                           .arg(frameName(m_current))
                           .arg(m_rx.size())
                           .arg(m_expected));
        else
            m_host.startTimer(CloneTimer::Answer, deadline - at);
        return;
    }
    int offset = 0;
    if (locate(false, false, &offset) == Located::Found) {
        accept(offset, at);
        return;
    }
    const CloneTime settledAt = m_rxAt.last() + settleTime();
    if (at < settledAt) {
        // Bytes that never stop are no answer either.
        if (at >= deadline + LongestSettle) {
            failAnswer(
                QStringLiteral("%1 failed: the line does not settle").arg(frameName(m_current)),
                true);
            return;
        }
        m_host.startTimer(CloneTimer::Answer, settledAt - at);
        return;
    }
    switch (locate(true, at >= deadline, &offset)) {
    case Located::Found:
        accept(offset, at);
        return;
    case Located::Fail:
        failAnswer(QStringLiteral("%1 failed: the model text comes more than once in %2 bytes")
                       .arg(frameName(m_current))
                       .arg(m_rx.size()),
                   true);
        return;
    case Located::Wait:
        if (at >= deadline)
            failAnswer(QStringLiteral("%1 failed: short answer after its model text")
                           .arg(frameName(m_current)));
        else
            m_host.startTimer(CloneTimer::Answer, deadline - at);
        return;
    }
}

void CloneEngine::evaluateBlock(CloneTime at)
{
    const int n = int(m_rx.size());
    if (n > m_expected) {
        failAnswer(QStringLiteral("%1 failed: %2 bytes for one answer of %3, more than one "
                                  "placement")
                       .arg(frameName(m_current))
                       .arg(n)
                       .arg(m_expected),
                   true);
        return;
    }
    const CloneTime deadline = m_rxAt.first() + AnswerComplete;
    if (n < m_expected) {
        // The answer began but is still short 100 ms after its first byte.
        if (at >= deadline)
            failAnswer(QStringLiteral("%1 failed: short answer, %2 of %3 bytes")
                           .arg(frameName(m_current))
                           .arg(n)
                           .arg(m_expected));
        else
            m_host.startTimer(CloneTimer::Answer, deadline - at);
        return;
    }
    // Exactly one answer. Nothing follows the last block to close its count:
    // it waits for the line to settle.
    if (m_current == m_exitStep) {
        const CloneTime settledAt = m_rxAt.last() + settleTime();
        if (at < settledAt) {
            m_host.startTimer(CloneTimer::Answer, settledAt - at);
            return;
        }
    }
    accept(0, at);
}

void CloneEngine::accept(int offset, CloneTime at)
{
    m_host.stopTimer(CloneTimer::Answer);
    CloneTime gap = 0;
    for (int i = offset + 1; i < offset + m_expected; ++i)
        gap = qMax(gap, m_rxAt.at(i) - m_rxAt.at(i - 1));
    // The longest pause inside the answer, slowly forgotten.
    m_pieceGap = qMax(gap, m_pieceGap * 3 / 4);
    if (m_current == HandshakeStep)
        m_lineEchoes = m_echoMatched == m_frame.size();
    const int after = int(m_rx.size()) - offset - m_expected;
    if (offset > 0 || after > 0 || m_early > 0)
        m_host.note(QStringLiteral("answer located: %1 bytes before it, %2 after it, %3 before "
                                   "the frame had left")
                        .arg(offset)
                        .arg(after)
                        .arg(m_early));
    const QByteArray answer = m_rx.mid(offset, m_expected);
    // Until the next frame can have left, what comes is more of this answer.
    m_heldBlock = isReadBlock() && m_current != m_exitStep ? m_current : -1;
    m_heldExtra = 0;
    // The next frame goes out 1 ms after the answer's last byte came; a
    // settle that took longer is waited for no more.
    const CloneTime sendIn = qMax(CloneTime(0), m_rxAt.last() + SendDelay - at);
    m_rx.clear();
    m_rxAt.clear();
    m_expected = 0;
    answerComplete(answer, sendIn);
}

void CloneEngine::failAnswer(const QString &why, bool noisy)
{
    m_host.note(why);
    m_host.stopTimer(CloneTimer::Answer);
    m_failed = true;
    m_noisy = noisy;
    m_expected = 0;
    m_heldBlock = -1;
    m_heldExtra = 0;
    m_host.startTimer(CloneTimer::Watchdog, FailNow);
}

QString CloneEngine::frameName(int step) const
{
    if (step == HandshakeStep)
        return QStringLiteral("handshake");
    if (step == EndStep)
        return QStringLiteral("end");
    return QStringLiteral("block 0x") +
           QStringLiteral("%1").arg(step * Region::RowSize, 3, 16, QLatin1Char('0')).toUpper();
}

void CloneEngine::answerComplete(const QByteArray &answer, CloneTime sendIn)
{
    if (m_current == HandshakeStep) {
        if (m_direction == CloneDirection::Write &&
            answer.left(Region::ModelTextSize) !=
                m_image.mid(Region::ModelText, Region::ModelTextSize)) {
            m_finished = m_failed = true;
            m_modelError = true;
            m_host.showMessage({CloneMessage::ModelError, Tr::WarningTitle.text(m_lang),
                                Tr::ModelError.text(m_lang)});
            m_host.startTimer(CloneTimer::Watchdog, FailNow);
            return;
        }
        m_current = m_next = m_dataStep;
    } else {
        if (m_direction == CloneDirection::Read)
            m_staging.replace(m_current * Region::RowSize, BlockSize, answer.mid(4, BlockSize));
        advance();
    }
    showProgress();
    // Once every block has gone across only the end byte is left: a stop then
    // is too late to matter, and the transfer completes.
    if (m_stopRequested && m_current != EndStep) {
        requestClose();
        return;
    }
    m_host.startTimer(CloneTimer::Send, sendIn);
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
    const QString status =
        LoadText(m_direction == CloneDirection::Read ? TextId::NowReading : TextId::NowWriting,
                 m_lang) +
        QStringLiteral("   ") + QString::number(percent, 'f', 2) + QLatin1Char('%');
    m_host.showStatus(status, percent);
}

void CloneEngine::watchdog()
{
    // Whatever the answer was, it is no longer awaited: late bytes that come
    // while a message is open change nothing.
    m_expected = 0;
    m_host.stopTimer(CloneTimer::Answer);
    if (!m_giveUp && !m_stopRequested && m_handshakeRetries < MaxHandshakeRetries &&
        m_current == HandshakeStep) {
        ++m_handshakeRetries;
        if (!TransferDatas())
            requestClose();
        return;
    }
    if (m_finished) {
        if (m_done)
            showCompleted();
        m_done = true;
        requestClose();
        return;
    }
    if (m_stopRequested) {
        requestClose();
        return;
    }
    const bool retry = m_host.showMessage({CloneMessage::RetryCancel, Tr::Product.text(m_lang),
                                           LoadText(TextId::CheckConnection, m_lang), m_noisy});
    m_noisy = false;
    if (retry) {
        if (!TransferDatas())
            requestClose();
    } else {
        m_giveUp = true;
        requestClose();
    }
}

void CloneEngine::showCompleted()
{
    if (m_completionShown)
        return;
    m_completionShown = true;
    const bool read = m_direction == CloneDirection::Read;
    m_host.showMessage(
        {CloneMessage::Completed, Tr::Product.text(m_lang),
         LoadText(read ? TextId::ReadingCompleted : TextId::WritingCompleted, m_lang)});
}

void CloneEngine::lineLost()
{
    if (m_closed)
        return;
    m_host.note(QStringLiteral("the line was lost"));
    m_lineLost = true;
    m_giveUp = true;
    m_draining = false;
    m_failed = m_finished = true;
    m_expected = 0;
    m_host.stopTimer(CloneTimer::Send);
    m_host.stopTimer(CloneTimer::Watchdog);
    m_host.stopTimer(CloneTimer::Answer);
    m_host.showMessage(
        {CloneMessage::Disconnected, Tr::Product.text(m_lang), Tr::CableDisconnected.text(m_lang)});
    closeNow();
}

void CloneEngine::requestStop()
{
    if (m_closed || m_stopRequested)
        return;
    m_stopRequested = true;
    m_host.note(QStringLiteral("stop requested"));
    // An answer on its way is taken first; then the end byte goes out.
    if (!m_draining && !m_failed && !m_finished && m_expected > 0)
        return;
    requestClose();
}

bool CloneEngine::requestClose()
{
    if (m_closed)
        return true;
    // Asked again while the pause after the end byte runs: that pause ends it.
    if (m_closing && !m_done)
        return false;
    m_closing = true;
    // Every block has gone across and only the end byte is left: this end
    // byte is the transfer's own, and it completes.
    if (m_current == EndStep && !m_finished && !m_failed)
        m_complete = m_done = true;
    // Whatever ends the transfer, the radio is told so with the end byte.
    QString ignored;
    if (!m_lineLost && (m_host.isPortOpen() || m_host.openPort(&ignored)))
        m_host.sendBytes(frame(EndStep, m_direction, m_image));
    // A transfer that is closing is not started again by a handshake retry.
    m_giveUp = true;
    m_draining = false;
    m_expected = 0;
    m_finished = true;
    m_host.stopTimer(CloneTimer::Send);
    m_host.stopTimer(CloneTimer::Answer);
    if (!m_done) {
        m_host.startTimer(CloneTimer::Watchdog, EndPause);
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
    // A complete transfer says so, also when it is closed in the pause after
    // the end byte.
    if (m_complete)
        showCompleted();
    // A write that did not complete says what it left in the radio; after a
    // model error before any block that is already said.
    if (m_direction == CloneDirection::Write && m_started && !m_complete &&
        !(m_modelError && m_blocksSent == 0)) {
        const TextPair &state = m_blocksSent > 0 ? Tr::PartlyWritten : Tr::NothingWritten;
        m_host.showMessage(
            {CloneMessage::WriteState, Tr::Product.text(m_lang), state.text(m_lang)});
    }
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
