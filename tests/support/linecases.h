#pragma once

// The line conditions the end-to-end link tests go through, as virtual radio
// arguments, at 9600 baud with real pacing: the gaps are the point. The
// engine's own test runs every delivery size and every stray byte on its
// virtual clock; over a pseudo-terminal each table keeps one case of each
// way the bytes come through a real port that the engine cannot see alone.

#include <QString>
#include <QStringList>

#include <QList>

#include <utility>

struct LineCase
{
    QString name;
    QStringList radioArgs;
    bool write = false;
};

/// Answers through the port byte by byte, and in 64-byte pieces with an
/// echoing cable.
inline QList<LineCase> deliveryCases(bool write)
{
    QList<LineCase> cases;
    for (const auto &[chunk, echo] : {std::pair{1, false}, std::pair{64, true}}) {
        QStringList args{QStringLiteral("--baud"), QStringLiteral("9600"),
                         QStringLiteral("--chunk"), QString::number(chunk)};
        if (echo)
            args << QStringLiteral("--echo");
        cases.append({QStringLiteral("%1, %2-byte pieces%3")
                          .arg(write ? QStringLiteral("write") : QStringLiteral("read"))
                          .arg(chunk)
                          .arg(echo ? QStringLiteral(", echo") : QString()),
                      args, write});
    }
    return cases;
}

/// Stray bytes just before a middle block's answer, in 8-byte pieces: the
/// read fails that frame and completes when started again.
inline QList<LineCase> strayCases()
{
    return {{QStringLiteral("read, stray-before middle block"),
             {QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--chunk"),
              QStringLiteral("8"), QStringLiteral("--fault"), QStringLiteral("stray-before"),
              QStringLiteral("--at-frame"), QStringLiteral("34")},
             false}};
}

/// The calibration block alone (its own read or write, frame 2), as the
/// deliveries above.
inline QList<LineCase> calibrationCases(bool write)
{
    QList<LineCase> cases = deliveryCases(write);
    for (LineCase &c : cases)
        c.name.prepend(QStringLiteral("calibration "));
    return cases;
}
