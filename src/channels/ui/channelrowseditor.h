#pragma once

#include "channels/channelcsv.h"

#include <QList>

namespace zr {

/// What the channel grid offers the main window beyond ImageView: rows taken
/// in from a channel list, as if typed into the grid (so they can be undone
/// and reach the image with the next save).
class ChannelRowsEditor
{
public:
    virtual ~ChannelRowsEditor() = default;
    /// Replaces the rows of the channels' locations by their texts; a
    /// programmed channel replaced so is named by neither channel-number byte
    /// afterwards.
    virtual void importChannels(const QList<CsvChannel> &channels) = 0;
    /// What channel n holds now, as the import preview names it ("CITY
    /// 438.50000"), or "" when it is free.
    virtual QString channelSummary(int channel) const = 0;
    /// The first selected row (or the cursor's row): where a list taken in
    /// list order starts.
    virtual int firstSelectedChannel() const = 0;
};

} // namespace zr
