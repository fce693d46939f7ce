/*
 * Writes one image to several radios at the same time, giving each radio a copy with its own
 * identity and its own VerifiedWrite. The lists of radios, images, states and writes run in
 * parallel, and the signal handlers find their radio by its index in them. start() prepares
 * everything before it starts the first transfer; each end comes back through radioEnded, which
 * settles the state, adds the log line and counts down to the finished signal. An object serves
 * for one batch only.
 */
#include "fleet/fleetwrite.h"

#include "compare/imagediff.h"
#include "fleet/fleetlog.h"
#include "texts/textpairs.h"

#include <QDateTime>
#include <QEventLoop>

namespace zr::fleet {

QStringList placesNotLanded(const MemoryImage &radioHolds, const MemoryImage &image, Language lang)
{
    // What the radio holds is the old side and the wanted image the new one. The range ends before
    // the calibration block, so differences there are not reported.
    const compare::ImageDiff diff =
        compare::diffImageRange(radioHolds, image, 0, Region::Calibration);
    // The channels by number first, then the other places in the comparison's order.
    QStringList places;
    for (const int channel : diff.channels())
        places << Tr::DiffChannel.text(lang).arg(channel);
    // diffPlaces names channels too, so those already listed are skipped. With channels 3 and 12
    // and a squelch setting differing, the list is "Channel 3", "Channel 12", "Optional Features:
    // Squelch Level".
    for (const QString &place : compare::diffPlaces(diff, lang)) {
        if (!places.contains(place))
            places << place;
    }
    return places;
}

QString logResult(const VerifiedWriteOutcome &outcome)
{
    if (outcome.done())
        return QStringLiteral("done");
    QString text = QStringLiteral("failed: ") + outcome.message;
    if (!outcome.writeState.isEmpty())
        text += QLatin1Char(' ') + outcome.writeState;
    return text;
}

QString logVerify(const VerifiedWriteOutcome &outcome)
{
    switch (outcome.verify) {
    case VerifiedWriteOutcome::Off:
        return QStringLiteral("off");
    case VerifiedWriteOutcome::NotReached:
        return QStringLiteral("not reached");
    case VerifiedWriteOutcome::Landed:
        return QStringLiteral("verified");
    case VerifiedWriteOutcome::NotLanded:
        return QStringLiteral("did not land: ") +
               outcome.placesNotLanded.join(QStringLiteral("; "));
    case VerifiedWriteOutcome::ReadFailed:
        // Leaves the switch for the return below, which also gives the function a result for a
        // value that no case names.
        break;
    }
    return QStringLiteral("read back failed");
}

FleetWrite::FleetWrite(const MemoryImage &image, const QList<RadioIdentity> &radios, bool verify,
                       Language lang, QObject *parent)
    : QObject(parent), m_image(image), m_radios(radios), m_states(radios.size()), m_verify(verify),
      m_lang(lang)
{
}

FleetWrite::~FleetWrite() = default;

QStringList FleetWrite::problems() const
{
    return fleetProblems(m_image, m_radios, m_lang);
}

bool FleetWrite::start()
{
    // A refusal because of problems leaves m_started false, so start() may be called again; after
    // a successful start it returns false.
    if (m_started || !problems().isEmpty())
        return false;
    m_started = true;
    // What each radio gets, as its dialog would store it (and as the log says).
    for (RadioIdentity &radio : m_radios) {
        // The normalized values replace those in m_radios, so radio() and the log show what is put
        // into the image, not what was typed.
        for (int f = 0; f < IdentityFieldCount; ++f)
            radio.values[size_t(f)] =
                normalizedValue(m_image, IdentityField(f), radio.values[size_t(f)]);
        m_images << imageFor(m_image, radio);
    }
    for (int i = 0; i < count(); ++i) {
        auto write = std::make_unique<VerifiedWrite>(m_radios[i].port, TransferRequest::FullWrite,
                                                     m_verify, m_lang);
        // The default of -1 becomes no retries. The value is read here, so setAutoRetries has no
        // effect on a batch already started.
        write->setAutoRetries(m_autoRetries >= 0 ? m_autoRetries : 0);
        const Language lang = m_lang;
        write->setPlaceNamer([lang](const MemoryImage &radioHolds, const MemoryImage &image) {
            return placesNotLanded(radioHolds, image, lang);
        });
        connect(write.get(), &VerifiedWrite::statusChanged, this,
                [this, i](const QString &text, double percent) {
                    FleetRadioState &s = m_states[i];
                    s.status = text;
                    // A negative percent carries no progress, so the last known figure stays while
                    // the status text changes.
                    if (percent >= 0)
                        s.percent = percent;
                    emit radioChanged(i);
                });
        connect(write.get(), &VerifiedWrite::verifying, this, [this, i] {
            m_states[i].stage = FleetRadioState::Verifying;
            emit radioChanged(i);
        });
        connect(write.get(), &VerifiedWrite::finished, this,
                [this, i](const VerifiedWriteOutcome &outcome) { radioEnded(i, outcome); });
        m_states[i].stage = FleetRadioState::Writing;
        m_writes.push_back(std::move(write));
    }
    // Set in full before any transfer starts: a write that ends inside its own start() already
    // counts down in radioEnded, and counting up one by one could reach zero early and emit
    // finished() too soon.
    m_running = count();
    for (int i = 0; i < count(); ++i)
        m_writes[size_t(i)]->start(m_images[i]);
    return true;
}

void FleetWrite::stop()
{
    for (const auto &write : m_writes) {
        // Writes that have ended are left alone. Before start() the list is empty and nothing
        // happens.
        if (!write->isFinished())
            write->stop();
    }
}

bool FleetWrite::run()
{
    if (!start())
        return false;
    // If every radio has already ended within start(), finished() has been emitted and would never
    // quit a loop entered now.
    if (m_running > 0) {
        QEventLoop loop;
        connect(this, &FleetWrite::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

int FleetWrite::doneCount() const
{
    int done = 0;
    for (const FleetRadioState &s : m_states)
        done += s.stage == FleetRadioState::Done;
    return done;
}

// State and log are settled before the signals, so a slot sees the final outcome. The countdown
// comes last: during radioFinished of the last radio, isFinished() is still false.
void FleetWrite::radioEnded(int index, const VerifiedWriteOutcome &outcome)
{
    FleetRadioState &s = m_states[index];
    s.outcome = outcome;
    s.stage = outcome.done() ? FleetRadioState::Done : FleetRadioState::Failed;
    if (m_log) {
        FleetLogEntry entry{QDateTime::currentDateTimeUtc(), m_radios[index], logResult(outcome),
                            logVerify(outcome)};
        // Only the first log error is kept. A line that cannot be written does not stop the batch
        // or change the radio's result.
        if (!m_log->record(entry) && m_logError.isEmpty())
            m_logError = m_log->errorString();
    }
    emit radioChanged(index);
    emit radioFinished(index);
    if (--m_running == 0)
        emit finished();
}

} // namespace zr::fleet
