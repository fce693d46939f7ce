#pragma once

#include "channels/channelrecord.h"
#include "texts/texts.h"

#include <QStringList>

namespace zr {

/// The column headers of the grid that shows records of `kind`, indexed by
/// Column (index 0 is the row-number column "CH"): the channel grid for
/// memory channels, the VFO grid for VFO A and B (column 2 the offset,
/// column 6 the duplex shift), the call-channel grid for the call channel.
QStringList columnTitles(RecordKind kind, Language lang);
/// The row label of VFO A ("VFO-A"), VFO B ("VFO-B") or the call channel
/// ("Call") in the VFO window; "" for a memory channel.
QString recordRowTitle(RecordKind kind, Language lang);

} // namespace zr
