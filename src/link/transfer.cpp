/*
 * Defines the ranges of image rows a transfer can cover, checks and measures them, and puts the
 * bytes of a completed read into an image. A request describes the work beforehand; an outcome
 * carries the result, and its two apply methods differ in whether the steps after a read may alter
 * what the radio sent.
 */
#include "link/transfer.h"

#include "image/memoryimage.h"

namespace zr {

namespace {

constexpr int BlockRows = 4;
// A block is named by its first row, so the last one starts BlockRows before the end of the image.
constexpr quint16 LastRow = Region::ImageSize / Region::RowSize - BlockRows;
constexpr quint16 CalibrationRow = Region::Calibration / Region::RowSize;
constexpr quint16 LastWrittenRow = CalibrationRow - BlockRows;

} // namespace

const TransferRequest TransferRequest::FullRead{CloneDirection::Read, 0, LastRow, true, {}};
const TransferRequest TransferRequest::FullWrite{
    CloneDirection::Write, 0, LastWrittenRow, true, {}};
const TransferRequest TransferRequest::CalibrationRead{
    CloneDirection::Read, CalibrationRow, CalibrationRow, false, {}};
const TransferRequest TransferRequest::CalibrationWrite{
    CloneDirection::Write, CalibrationRow, CalibrationRow, false, {}};

TransferRequest TransferRequest::traced(const QString &path) const
{
    TransferRequest request = *this;
    request.TracePath = path;
    return request;
}

bool TransferRequest::isValid() const
{
    // ExitStep's upper bound covers DataStep too, through the order test.
    return DataStep % BlockRows == 0 && ExitStep % BlockRows == 0 && DataStep <= ExitStep &&
           ExitStep <= LastRow;
}

int TransferRequest::firstAddress() const
{
    return DataStep * Region::RowSize;
}

int TransferRequest::byteCount() const
{
    // ExitStep is the first row of the last block, hence the added BlockRows: a calibration
    // request, with both steps equal, still counts one block of 64 bytes.
    return (ExitStep - DataStep + BlockRows) * Region::RowSize;
}

QString TransferRequest::traceNote(const QString &device) const
{
    return QStringLiteral("%1 of rows %2-%3 on %4")
        .arg(isRead() ? QStringLiteral("read") : QStringLiteral("write"))
        .arg(DataStep)
        .arg(ExitStep)
        .arg(device);
}

bool TransferOutcome::applyTo(MemoryImage &image) const
{
    // A completed write brings no bytes, so it ends here as well.
    if (!completed() || received.isEmpty())
        return false;
    if (address == 0 && received.size() == Region::ImageSize)
        applyRadioRead(image, address, received);
    else
        applyCalibrationRead(image, address, received);
    return true;
}

bool TransferOutcome::applyAsHeldTo(MemoryImage &image) const
{
    if (!completed() || received.isEmpty())
        return false;
    // The bytes go in first, so that the band limits and the baseline reflect what was just read.
    image.write(address, received);
    image.decodeBandLimits();
    image.takeBaseline();
    return true;
}

} // namespace zr
