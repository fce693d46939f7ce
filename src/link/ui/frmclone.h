#pragma once

#include "link/cloneengine.h"
#include "texts/texts.h"

#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace zr {

class MemoryImage;
class SerialCloneHost;
class SerialTrace;

/// The modal transfer window: runs one read or write of 64-byte blocks over
/// the serial port, shows the status text and a progress bar, and closes when
/// the transfer is over. A read never touches the image: the caller commits
/// receivedBytes() when isComplete().
class frmClone : public QDialog
{
    Q_OBJECT

public:
    /// How a message box is shown; tests replace it to answer without exec().
    using MessageBoxFn = std::function<QMessageBox::StandardButton(
        QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)>;
    /// The message box every transfer window uses; while it is empty (the
    /// default) a real one, with buttons in the window's language.
    static MessageBoxFn &messageBox();
    /// The message box of this window only (the caller's own seam).
    void setMessageBox(MessageBoxFn fn) { m_messageBox = std::move(fn); }

    frmClone(const MemoryImage &image, Language lang, const QString &port,
             QWidget *parent = nullptr);
    ~frmClone() override;

    CloneDirection TransferDirection = CloneDirection::Read;
    quint16 DataStep = 0;
    quint16 ExitStep = 252;
    bool ShowPrg = true;
    /// When not empty, every byte of the transfer is logged to this file
    /// (a serial trace, replaced if it exists).
    QString TracePath;

    /// Opens the port and starts the transfer; false (after the port's error
    /// has been shown) when the port cannot be opened.
    bool TransferDatas();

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

    const MemoryImage &m_image;
    Language m_lang;
    QString m_portName;
    QLabel *m_label;
    QProgressBar *m_progress;
    std::unique_ptr<SerialTrace> m_trace; ///< outlives the host that feeds it
    std::unique_ptr<SerialCloneHost> m_host;
    std::unique_ptr<CloneEngine> m_engine;
    bool m_closed = false;
    MessageBoxFn m_messageBox;
    QString m_pendingText;
    double m_pendingPercent = -1;
    bool m_statusPending = false;
};

} // namespace zr
