#pragma once

#include "link/cloneengine.h"

#include <QByteArray>
#include <QString>

namespace zr {

class MemoryImage;

/// What one radio transfer is to do: its direction, its first and last
/// 64-byte block (as image rows, multiples of 4), whether its status shows a
/// percentage, and the serial trace it writes. The four transfers the program
/// makes are the named constants; a trace is added with traced().
struct TransferRequest
{
    /// From the radio into the image, or the image to the radio.
    CloneDirection TransferDirection = CloneDirection::Read;
    /// Image row of the first block.
    quint16 DataStep = 0;
    /// Image row of the last block (not below DataStep).
    quint16 ExitStep = 252;
    /// Whether the status text carries a percentage.
    bool ShowPrg = true;
    /// When not empty, every byte of the transfer is logged to this file (a
    /// serial trace, replaced if it exists).
    QString TracePath;

    /// The whole memory from the radio, 0x000-0xFFF.
    static const TransferRequest FullRead;
    /// The image to the radio but for the calibration block, 0x000-0xFBF.
    static const TransferRequest FullWrite;
    /// The calibration block 0xFC0-0xFFF alone, from the radio.
    static const TransferRequest CalibrationRead;
    /// The calibration block alone, to the radio.
    static const TransferRequest CalibrationWrite;

    /// The same transfer with its serial trace written to `path` ("" for none).
    TransferRequest traced(const QString &path) const;

    bool isRead() const { return TransferDirection == CloneDirection::Read; }
    /// Whether the rows are whole blocks inside the image, in order.
    bool isValid() const;
    /// Image address of the first byte of the range.
    int firstAddress() const;
    /// Bytes in the range (64 per block).
    int byteCount() const;
    /// The trace's first note: "read of rows 0-252 on /dev/ttyUSB0".
    QString traceNote(const QString &device) const;

    bool operator==(const TransferRequest &) const = default;
};

/// How a radio transfer ended.
struct TransferOutcome
{
    enum Result : quint8 {
        Completed, ///< every block went across and the end byte was sent
        Failed,    ///< the port did not open, the radio did not answer, the model differed, ...
        Cancelled  ///< stopped on request (the window closed, Ctrl+C) before it completed
    };
    Result result = Failed;
    /// Whether the port opened, so the radio may have seen the transfer.
    bool started = false;
    /// Whether write blocks went out: when the write did not complete, the
    /// radio then holds part of the new data.
    bool wroteBlocks = false;
    /// Why it failed, as the user was told: the port's error, no answer,
    /// another model, the cable gone. "" for a completed transfer.
    QString message;
    /// After a write that did not complete: what the radio holds, as the
    /// user was told ("" when nothing was said, as after a model error).
    QString writeState;
    /// A completed read: image address of the first byte received, and the
    /// bytes of the whole range. Empty otherwise.
    int address = 0;
    QByteArray received;

    bool completed() const { return result == Completed; }
    /// Puts a completed read's bytes into `image` (the open image, or a
    /// staging image of the caller's) with the steps that follow a read: a
    /// read of the whole memory then gets the system's tone tables, its
    /// baseline and its band limits (applyRadioRead), any other read its
    /// baseline (applyCalibrationRead). Returns true; anything but a
    /// completed read changes nothing and returns false.
    bool applyTo(MemoryImage &image) const;
    /// Puts a completed read's bytes into `image` as the radio holds them,
    /// tone tables included (what a write would overwrite), then reads the
    /// band limits and takes the baseline. Returns false and changes nothing
    /// for anything but a completed read.
    bool applyAsHeldTo(MemoryImage &image) const;
};

} // namespace zr
