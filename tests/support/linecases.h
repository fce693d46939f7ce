#pragma once

// The line conditions every end-to-end link test goes through, as virtual
// radio arguments: how the cable hands the answers over and the stray bytes
// around them. All at 9600 baud with real pacing: the gaps are the point.

#include <QString>
#include <QStringList>

#include <QList>

struct LineCase
{
    QString name;
    QStringList radioArgs;
    bool write = false;
};

/// Every delivery size, with and without an echoing cable, read and write.
inline QList<LineCase> deliveryCases(bool write)
{
    QList<LineCase> cases;
    for (int chunk : {1, 2, 4, 8, 64}) {
        for (bool echo : {false, true}) {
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
    }
    return cases;
}

/// Stray bytes just before or a little after the answer at the first block,
/// a middle one and the last one (for a read the calibration block), in
/// 8-byte pieces, where a premature count bites; a few with echo, and before
/// a write's handshake answer.
inline QList<LineCase> strayCases()
{
    QList<LineCase> cases;
    auto add = [&](bool write, const char *fault, int frame, const char *where, bool echo) {
        QStringList args{QStringLiteral("--baud"),     QStringLiteral("9600"),
                         QStringLiteral("--chunk"),    QStringLiteral("8"),
                         QStringLiteral("--fault"),    QString::fromLatin1(fault),
                         QStringLiteral("--at-frame"), QString::number(frame)};
        if (echo)
            args << QStringLiteral("--echo");
        cases.append({QStringLiteral("%1, %2 %3%4")
                          .arg(write ? QStringLiteral("write") : QStringLiteral("read"),
                               QString::fromLatin1(fault), QString::fromLatin1(where),
                               echo ? QStringLiteral(", echo") : QString()),
                      args, write});
    };
    for (const char *fault : {"stray-before", "stray-after"}) {
        add(false, fault, 2, "first block", false);
        add(false, fault, 34, "middle block", false);
        add(false, fault, 65, "calibration block", false);
        add(true, fault, 2, "first block", false);
        add(true, fault, 34, "middle block", false);
        add(true, fault, 64, "last block", false);
        add(false, fault, 34, "middle block", true);
        add(true, fault, 34, "middle block", true);
    }
    add(true, "stray-before", 1, "handshake", false);
    add(false, "stray-before", 1, "handshake", true);
    return cases;
}

/// For blocks that hold their own header: stray bytes right behind the
/// answer (in its last piece) and a little after it (in a later piece), at
/// the first and a middle block (frames 2 and 34: the second one meets the
/// restart the first one causes) or at the calibration block (frame 65),
/// delivered 1, 8 and 64 bytes at a time, with and without echo. Reads.
inline QList<LineCase> ownHeaderStrayCases()
{
    QList<LineCase> cases;
    for (const char *fault : {"stray-tail", "stray-after"}) {
        for (const char *frames : {"2,34", "65"}) {
            for (int chunk : {1, 8, 64}) {
                for (bool echo : {false, true}) {
                    QStringList args{QStringLiteral("--baud"),     QStringLiteral("9600"),
                                     QStringLiteral("--chunk"),    QString::number(chunk),
                                     QStringLiteral("--fault"),    QString::fromLatin1(fault),
                                     QStringLiteral("--at-frame"), QString::fromLatin1(frames)};
                    if (echo)
                        args << QStringLiteral("--echo");
                    cases.append({QStringLiteral("read, %1 at frames %2, %3-byte pieces%4")
                                      .arg(QString::fromLatin1(fault), QString::fromLatin1(frames))
                                      .arg(chunk)
                                      .arg(echo ? QStringLiteral(", echo") : QString()),
                                  args, false});
                }
            }
        }
    }
    return cases;
}

/// The calibration block alone (its own read or write, frame 2): every
/// delivery size with and without echo, and stray bytes around it.
inline QList<LineCase> calibrationCases(bool write)
{
    QList<LineCase> cases = deliveryCases(write);
    for (LineCase &c : cases)
        c.name.prepend(QStringLiteral("calibration "));
    for (const char *fault : {"stray-before", "stray-after"}) {
        for (const char *chunk : {"1", "8"})
            cases.append(
                {QStringLiteral("calibration %1, %2, %3-byte pieces")
                     .arg(write ? QStringLiteral("write") : QStringLiteral("read"),
                          QString::fromLatin1(fault), QString::fromLatin1(chunk)),
                 {QStringLiteral("--baud"), QStringLiteral("9600"), QStringLiteral("--chunk"),
                  QString::fromLatin1(chunk), QStringLiteral("--fault"), QString::fromLatin1(fault),
                  QStringLiteral("--at-frame"), QStringLiteral("2")},
                 write});
    }
    return cases;
}
