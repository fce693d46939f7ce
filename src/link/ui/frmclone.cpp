/*
 * Runs a clone transfer in a frameless modal window by joining a CloneEngine, which runs the
 * transfer, to a SerialCloneHost on the named port. The host's callbacks bring back statuses,
 * messages, frames and the end, which become the painted status, message boxes, an optional trace
 * and the dialog's result. TransferDirection, DataStep, ExitStep, ShowPrg and TracePath are read
 * in TransferDatas, so they must be set before it is called.
 */
#include "link/ui/frmclone.h"

#include "image/memoryimage.h"
#include "link/serial/serialclonehost.h"
#include "link/serialtrace.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zr {

// One function shared by all windows of this class, returned by reference so that it can be
// replaced. While it is empty, and the window has none of its own, the real message box is shown.
frmClone::MessageBoxFn &frmClone::messageBox()
{
    static MessageBoxFn fn;
    return fn;
}

frmClone::frmClone(const MemoryImage &image, Language lang, const QString &port, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_image(image), m_lang(lang),
      m_portName(port)
{
    setObjectName(QStringLiteral("frmClone"));
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblStatus"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(14.25);
    m_label->setFont(font);
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 20);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgTransfer"));
    // Hundredths of a percent, so 12.5 % is drawn as 1250.
    m_progress->setRange(0, 10000);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(160);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_progress);
}

frmClone::~frmClone() = default;

bool frmClone::TransferDatas()
{
    m_closed = false;
    m_host = std::make_unique<SerialCloneHost>(m_portName, m_lang);
    m_engine = std::make_unique<CloneEngine>(*m_host, m_image.bytes(), TransferDirection, DataStep,
                                             ExitStep, ShowPrg, m_lang);
    // The engine needs the host when it is built, so the host learns of its engine only
    // afterwards, in this second step.
    m_host->attach(m_engine.get());
    // A new status is painted once the next frame has gone out: the window
    // then repaints while the radio answers, not in the 1 ms before the frame.
    m_host->onStatus = [this](const QString &text, double percent) {
        m_pendingText = text;
        m_pendingPercent = percent;
        m_statusPending = true;
    };
    m_host->onMessage = [this](const CloneMessage &m) {
        showStatus();
        return showMessage(m);
    };
    m_host->onSent = [this](const QByteArray &frame) {
        // The frame goes into the trace before the repaint and the signal, so their work does not
        // delay its entry.
        if (m_trace)
            m_trace->sent(frame);
        showStatus();
        emit frameSent(frame);
    };
    // Dropped first, so a run without a TracePath does not write to the trace of an earlier one.
    // The two handlers set below exist only along with a trace and need no null check, unlike
    // onSent.
    m_trace.reset();
    if (!TracePath.isEmpty()) {
        m_trace = std::make_unique<SerialTrace>(TracePath);
        // With a read, DataStep 0, ExitStep 64 and a port named ttyUSB0, the note is "read of rows
        // 0-64 on ttyUSB0".
        m_trace->note(QStringLiteral("%1 of rows %2-%3 on %4")
                          .arg(TransferDirection == CloneDirection::Read ? QStringLiteral("read")
                                                                         : QStringLiteral("write"))
                          .arg(DataStep)
                          .arg(ExitStep)
                          .arg(m_portName));
        m_host->onReceived = [this](const QByteArray &bytes) { m_trace->received(bytes); };
        m_host->onNote = [this](const QString &text) { m_trace->note(text); };
    }
    m_host->onClosed = [this] {
        showStatus();
        // Set before done, so that a close event or reject from here on goes through instead of
        // becoming another request to the engine.
        m_closed = true;
        done(m_engine->isComplete() ? QDialog::Accepted : QDialog::Rejected);
    };
    // Called after the callbacks are in place, because the engine may report a status or a message
    // while it starts.
    const bool started = m_engine->TransferDatas();
    if (started) {
        adjustSize();
        if (parentWidget())
            move(parentWidget()->window()->frameGeometry().center() - rect().center());
    }
    return started;
}

void frmClone::showStatus()
{
    if (!m_statusPending)
        return;
    m_statusPending = false;
    m_label->setText(m_pendingText);
    // A negative percentage means there is no progress to show: the bar is hidden and keeps its
    // last value.
    m_progress->setVisible(m_pendingPercent >= 0);
    if (m_pendingPercent >= 0)
        m_progress->setValue(int(m_pendingPercent * 100 + 0.5));
}

bool frmClone::isComplete() const
{
    return m_engine && m_engine->isComplete();
}

int frmClone::firstAddress() const
{
    // DataStep counts rows, so 3 gives an address three row sizes from the start.
    return DataStep * Region::RowSize;
}

QByteArray frmClone::receivedBytes() const
{
    return m_engine ? m_engine->receivedBytes() : QByteArray();
}

// True only when the user picks Retry; the kinds that offer just OK give false.
bool frmClone::showMessage(const CloneMessage &m)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (m.kind) {
    case CloneMessage::Completed:
        break;
    case CloneMessage::RetryCancel:
        icon = QMessageBox::Critical;
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    case CloneMessage::ModelError:
    case CloneMessage::Disconnected:
    case CloneMessage::NoisyLine:
        icon = QMessageBox::Critical;
        break;
    case CloneMessage::PortError:
    case CloneMessage::WriteState:
        icon = QMessageBox::Warning;
        break;
    }
    QWidget *parent = isVisible() ? this : parentWidget();
    // The window's own function comes before the shared one.
    const MessageBoxFn &box = m_messageBox ? m_messageBox : messageBox();
    if (!box)
        return showMessageBox(parent, icon, m.title, m.text, buttons, QMessageBox::NoButton,
                              m_lang) == QMessageBox::Retry;
    return box(parent, icon, m.title, m.text, buttons) == QMessageBox::Retry;
}

// Before the first TransferDatas there is no engine and the window simply closes. During a
// transfer the event is refused, and the window closes later through onClosed.
void frmClone::closeEvent(QCloseEvent *event)
{
    if (m_closed || !m_engine) {
        event->accept();
        return;
    }
    event->ignore();
    m_engine->requestClose();
}

// Escape comes here directly, so it has to follow the same rule as closeEvent.
void frmClone::reject()
{
    if (m_closed || !m_engine)
        QDialog::reject();
    else
        m_engine->requestClose();
}

} // namespace zr
