#pragma once

#include "link/serial/transferlauncher.h"
#include "link/transfer.h"
#include "texts/texts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

namespace zr {

class MemoryImage;

/// Whether the window's writes are read back ("VerifyAfterWrite" in the
/// settings store; off when not stored).
bool readVerifySetting(const QSettings &settings);
void storeVerifySetting(QSettings &settings, bool on);

/// How a write with its read back ended.
struct VerifiedWriteOutcome
{
    /// What the read back found.
    enum Verify : quint8 {
        Off,        ///< no read back was asked for
        NotReached, ///< the write did not complete, nothing was read back
        Landed,     ///< every written block reads back as written
        NotLanded,  ///< some blocks read back otherwise
        ReadFailed  ///< the write completed but reading it back did not
    };
    /// The write itself, as the launcher ended it.
    TransferOutcome write;
    Verify verify = Off;
    /// NotLanded: the image addresses of the 64-byte blocks that differ, and
    /// what they hold as places ("Channel 12", "DTMF: ID Code").
    QList<int> blocksNotLanded;
    QStringList placesNotLanded;
    /// Why it is not done, as the user was told: the write's message, or
    /// what the read back found or why it failed. "" when done.
    QString message;
    /// When not done and blocks went out: what the radio holds (after a
    /// write that completed but was not verified, that it holds the whole
    /// file unverified).
    QString writeState;

    /// The write completed and, when asked, every block read back as written.
    bool done() const;
};

/// One radio write, optionally read back right after it and compared block
/// by block with what was written: a write that the radio acknowledged but
/// did not keep is a failed write. Runs on two TransferLaunchers, one after
/// the other, on the same port; the status goes on in one progress figure
/// (the write its first half, the read back the second).
class VerifiedWrite : public QObject
{
    Q_OBJECT

public:
    /// Names what the radio holds differently from the image ("Channel 12"),
    /// given an image with the radio's read-back bytes put in.
    using PlaceNamer =
        std::function<QStringList(const MemoryImage &radioHolds, const MemoryImage &image)>;

    /// A write of `request` (a write request) on `device`, read back when
    /// `verify`, its messages in `lang`.
    VerifiedWrite(const QString &device, const TransferRequest &request, bool verify, Language lang,
                  QObject *parent = nullptr);
    ~VerifiedWrite() override;

    QString device() const { return m_device; }
    const TransferRequest &request() const { return m_request; }
    Language lang() const { return m_lang; }
    bool verifies() const { return m_verify; }
    /// Why the write's trace file cannot be written ("" when it can or there
    /// is none); the read back's trace goes beside it, with ".verify" added.
    QString traceError() const;
    /// As TransferLauncher's; the write's "completed" is held back when the
    /// write is read back, and the end of the read back is said instead.
    void setMessageHandler(TransferLauncher::MessageHandler handler);
    /// As TransferLauncher's, for the write and for the read back.
    void setAutoRetries(int count);
    /// Names the places that did not land; without one they are named by
    /// their addresses ("0x140-0x17F").
    void setPlaceNamer(PlaceNamer namer) { m_namer = std::move(namer); }

    /// Starts the write of `image` (a snapshot); false when the port cannot
    /// be opened (finished() follows). A VerifiedWrite runs once.
    bool start(const MemoryImage &image);
    /// Ends the transfer in progress after its frame; a stopped read back
    /// leaves the write unverified (not done).
    void stop();
    /// As TransferLauncher::requestClose for the transfer being run; a write
    /// that ends so is not read back.
    bool requestClose();
    /// The transfer being run: the write, then the read back.
    TransferLauncher *launcher() const { return m_current ? m_current.get() : m_ended.get(); }
    bool isFinished() const { return m_finished; }
    const VerifiedWriteOutcome &outcome() const { return m_outcome; }
    /// Starts and runs the event loop until it has ended.
    VerifiedWriteOutcome run(const MemoryImage &image);

    /// The blocks of `readBack` (from image address `address`) that differ
    /// from `image`, by their first address.
    static QList<int> blocksDiffering(const MemoryImage &image, int address,
                                      const QByteArray &readBack);

signals:
    /// The status line and the progress over the write and its read back
    /// (0-100; -1 when the transfer shows none).
    void statusChanged(const QString &text, double percent);
    /// The write has completed and its read back begins.
    void verifying();
    /// A frame has just been handed to the port (the write's or the read back's).
    void frameSent(const QByteArray &frame);
    /// As TransferLauncher::retrying, for the write and for the read back.
    void retrying(int attempt, int count, const QString &why);
    /// Both are over; `outcome` says how it ended.
    void finished(const VerifiedWriteOutcome &outcome);

private:
    bool relay(const CloneMessage &message);
    void writeEnded(const TransferOutcome &outcome);
    void readEnded(const TransferOutcome &outcome);
    void notVerified();
    void finish();
    std::unique_ptr<TransferLauncher> makeLauncher(const TransferRequest &request);
    void connectStatus(bool readBack);

    QString m_device;
    TransferRequest m_request;
    bool m_verify;
    Language m_lang;
    TransferLauncher::MessageHandler m_handler;
    int m_autoRetries = -1;
    PlaceNamer m_namer;
    std::unique_ptr<MemoryImage> m_image;
    std::unique_ptr<TransferLauncher> m_current;
    std::unique_ptr<TransferLauncher> m_ended; ///< kept until control has left its signal
    bool m_finished = false;
    bool m_stopped = false;
    VerifiedWriteOutcome m_outcome;
};

} // namespace zr
