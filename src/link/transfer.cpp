#include "link/transfer.h"

#include "image/memoryimage.h"

namespace zr {

namespace {

constexpr quint16 LastRow = Region::ImageSize / Region::RowSize - 4;
constexpr quint16 LastWrittenRow = LastRow - 4;
constexpr quint16 CalibrationRow = Region::Calibration / Region::RowSize;
constexpr int BlockRows = 4;

} // namespace

const TransferRequest TransferRequest::FullRead{CloneDirection::Read, 0, LastRow, true, {}};
const TransferRequest TransferRequest::FullWrite{CloneDirection::Write, 0, LastWrittenRow, true,
                                                 {}};
const TransferRequest TransferRequest::CalibrationRead{CloneDirection::Read, CalibrationRow,
                                                       CalibrationRow, false, {}};
const TransferRequest TransferRequest::CalibrationWrite{CloneDirection::Write, CalibrationRow,
                                                        CalibrationRow, false, {}};

TransferRequest TransferRequest::traced(const QString &path) const
{
    TransferRequest request = *this;
    request.TracePath = path;
    return request;
}

int TransferRequest::firstAddress() const
{
    return DataStep * Region::RowSize;
}

int TransferRequest::byteCount() const
{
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

bool TransferOutcome::writeInto(MemoryImage &image) const
{
    if (!completed() || received.isEmpty())
        return false;
    image.write(address, received);
    return true;
}

} // namespace zr
