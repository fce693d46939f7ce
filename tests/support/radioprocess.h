#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A zr740uv-radio started for one test: it holds `memory` (written to a raw
/// image file for it), answers unpaced unless asked otherwise, and saves what
/// it was written when stopped.
class RadioProcess
{
public:
    explicit RadioProcess(const QByteArray &memory, const QStringList &extraArgs = {});
    ~RadioProcess();

    /// Whether the radio is up and its terminal path known.
    bool isRunning() const { return !m_path.isEmpty(); }
    /// The pseudo-terminal to open as the serial port.
    QString path() const { return m_path; }
    /// Stops the radio and returns the memory it held at the end.
    QByteArray stop();
    /// Waits up to `ms` for the radio to end by itself (after a hang-up).
    bool waitForExit(int ms);
    /// What the radio said on stderr.
    QString errors() const { return m_errors; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_path;
    QString m_errors;
};

/// A radio memory that differs from the default image in every block (the
/// tone tables included), with the model text "ZR740D" and the band limits
/// 136-174 / 400-470 MHz.
QByteArray testRadioMemory();

/// `memory` with every 64-byte block holding its own frame header (its
/// address and the length 0x40, as a channel on 145.000 / 405.000 MHz holds
/// 00 00 40) in its data, at `offsets` in turn, block by block (the model
/// text at 0xC40 kept).
QByteArray withOwnHeaders(QByteArray memory, const QList<int> &offsets);

/// The offsets of a header inside a block the link tests go through.
inline const QList<int> OwnHeaderOffsets{0, 1, 2, 5, 30, 60, 61};

/// A memory to write that differs from testRadioMemory() in every block of
/// the written range (a byte of each record set to its row).
QByteArray imageToWrite();

/// What the image holds after a full read of `radio`: the radio's bytes with
/// the system's tone tables written over 0xEA0-0xF03 and 0xF10-0xFB5.
QByteArray expectedAfterRead(const QByteArray &radio);
