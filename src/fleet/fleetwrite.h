#pragma once

#include "fleet/radioidentity.h"
#include "link/serial/verifiedwrite.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace zr::fleet {

class FleetLog;

/// Where one radio of a fleet write stands.
struct FleetRadioState
{
    enum Stage { Waiting, Writing, Verifying, Done, Failed };
    Stage stage = Waiting;
    QString status;               ///< the last status line
    double percent = 0;           ///< over the write and its read back, 0-100
    VerifiedWriteOutcome outcome; ///< final once the stage is Done or Failed
};

/// What `placesNotLanded` names after a read back: each place where the
/// radio holds otherwise than `image` in the written range, as a comparison
/// of the two images names it ("Channel 12", "DTMF: ID Code").
QStringList placesNotLanded(const MemoryImage &radioHolds, const MemoryImage &image, Language lang);

/// The log's result and verify columns for a radio that has ended.
QString logResult(const VerifiedWriteOutcome &outcome);
QString logVerify(const VerifiedWriteOutcome &outcome);

/// One image written to several radios at once, each on its own port with
/// its own identity, each optionally read back: a VerifiedWrite per radio,
/// all started together. A radio that fails ends on its own; the others go
/// on. Every radio's line goes to the log as it ends.
class FleetWrite : public QObject
{
    Q_OBJECT

public:
    FleetWrite(const MemoryImage &image, const QList<RadioIdentity> &radios, bool verify,
               Language lang, QObject *parent = nullptr);
    ~FleetWrite() override;

    /// Every reason the fleet cannot be written (fleetProblems); start()
    /// refuses to touch any radio while there is one.
    QStringList problems() const;
    /// Where each radio's line goes; not owned, may be null.
    void setLog(FleetLog *log) { m_log = log; }
    /// Restarts after no answer, without asking, for every radio (as the
    /// command line's --retries); by default a radio that does not answer fails.
    void setAutoRetries(int count) { m_autoRetries = count; }

    /// Starts every radio; false (nothing started) while problems() is not empty.
    bool start();
    /// Stops every radio still running after its current frame.
    void stop();
    /// Starts and runs the event loop until every radio has ended; false
    /// when it could not start.
    bool run();

    int count() const { return int(m_radios.size()); }
    const RadioIdentity &radio(int index) const { return m_radios[index]; }
    const FleetRadioState &state(int index) const { return m_states[index]; }
    /// The image radio `index` gets: the fleet's with its identity set.
    const MemoryImage &imageOf(int index) const { return m_images[index]; }
    /// Whether start() has started the radios.
    bool isStarted() const { return m_started; }
    /// Whether every radio has ended, and how many are done.
    bool isFinished() const { return m_running == 0 && m_started; }
    int doneCount() const;
    /// Why a line could not be added to the log ("" when all were).
    QString logError() const { return m_logError; }

signals:
    void radioChanged(int index);
    void radioFinished(int index);
    void finished();

private:
    void radioEnded(int index, const VerifiedWriteOutcome &outcome);

    MemoryImage m_image;
    QList<RadioIdentity> m_radios;
    QList<MemoryImage> m_images;
    QList<FleetRadioState> m_states;
    std::vector<std::unique_ptr<VerifiedWrite>> m_writes;
    bool m_verify;
    Language m_lang;
    FleetLog *m_log = nullptr;
    int m_autoRetries = -1;
    int m_running = 0;
    bool m_started = false;
    QString m_logError;
};

} // namespace zr::fleet
