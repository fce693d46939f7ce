#pragma once

#include "link/transfer.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

namespace zr {

class MemoryImage;
class TransferLauncher;

/// The modal transfer window: runs one read or write of 64-byte blocks (a
/// TransferRequest) through a TransferLauncher on the serial port, shows the
/// status text and a progress bar, and closes when the transfer is over. A
/// read never touches the image: the caller applies outcome() when it
/// completed.
class frmClone : public QDialog
{
    Q_OBJECT

public:
    /// A transfer of `request` on `port` with `image` (what a write sends).
    frmClone(const MemoryImage &image, const TransferRequest &request, Language lang,
             const QString &port, QWidget *parent = nullptr);
    ~frmClone() override;

    /// How this window shows its message boxes (real ones while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }

    const TransferRequest &request() const { return m_request; }
    /// Opens the port and starts the transfer; false (after the port's error
    /// has been shown) when the port cannot be opened.
    bool TransferDatas();

    /// How the transfer ended; final once the window has closed.
    const TransferOutcome &outcome() const;
    bool isComplete() const;
    int firstAddress() const;
    QByteArray receivedBytes() const;

signals:
    /// A frame has just been handed to the port.
    void frameSent(const QByteArray &frame);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool showMessage(const CloneMessage &message);
    void showStatus();

    bool isRunning() const;

    const MemoryImage &m_image;
    TransferRequest m_request;
    Language m_lang;
    QString m_port;
    QLabel *m_label;
    QProgressBar *m_progress;
    std::unique_ptr<TransferLauncher> m_launcher;
    MessageBoxHandler m_messageBoxes;
    QString m_pendingText;
    double m_pendingPercent = -1;
    bool m_statusPending = false;
};

} // namespace zr
