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
    /// Replaces the rows of the channels' locations by their texts.
    virtual void importChannels(const QList<CsvChannel> &channels) = 0;
};

} // namespace zr
