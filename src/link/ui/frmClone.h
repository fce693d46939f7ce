#pragma once

#include "link/serial/verifiedwrite.h"
#include "link/transfer.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace zr {

class MemoryImage;
class SteppedProgressBar;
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
    /// Reads a write back right after it and compares every written block
    /// (a VerifiedWrite, its read back in the same progress bar): a block the
    /// radio did not keep fails the write, `namer` naming what did not land.
    /// Off unless set before TransferDatas(); a read is not read back.
    void setReadBack(VerifiedWrite::PlaceNamer namer);
    /// Opens the port and starts the transfer; false (after the port's error
    /// has been shown) when the port cannot be opened.
    bool TransferDatas();

    /// How the transfer ended (a write read back: the write's own end);
    /// final once the window has closed.
    const TransferOutcome &outcome() const;
    /// A write read back: how the write and its read back ended.
    const VerifiedWriteOutcome &verifiedOutcome() const;
    /// Whether the transfer completed (a write read back: and every block landed).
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
    void requestClose();
    template <class Transfer> void watch(Transfer *transfer);

    const MemoryImage &m_image;
    TransferRequest m_request;
    Language m_lang;
    QString m_port;
    QLabel *m_statusLabel;
    SteppedProgressBar *m_progress;
    std::unique_ptr<TransferLauncher> m_launcher;
    VerifiedWrite::PlaceNamer m_readBackNamer;
    bool m_readBack = false;
    std::unique_ptr<VerifiedWrite> m_verified;
    MessageBoxHandler m_messageBoxes;
    QString m_pendingText;
    double m_pendingPercent = -1;
    bool m_statusPending = false;
};

} // namespace zr
