#pragma once

// Where the rows of a channel list go: at the channel numbers in the list or
// in list order from a channel on, into free channels only or over programmed
// ones, and a list counted from 0 shifted by one. The plan is made before
// anything changes, so it can be shown first and then applied as one step.

#include "channels/channelcsv.h"
#include "channels/channelplacement.h"

#include <QList>

#include <functional>

namespace zr {

/// How the rows of a list are placed.
struct ImportPlacement
{
    bool inListOrder = false; ///< false: at the channel numbers in the list
    int firstChannel = 1;     ///< with `inListOrder`: the first channel to fill
    bool freeOnly = false;    ///< never replace a programmed channel
    bool shiftByOne = false;  ///< the list's numbers + 1 (a list counted from 0)
};

/// What a placed import does: the rows it takes (line, target channel,
/// texts), in list order; which of their channels are programmed now and so
/// replaced; the rows it skips with their reasons.
struct ImportPlan
{
    QList<CsvChannel> channels;
    QList<int> replaced; ///< channels (ascending) whose programmed channel a row replaces
    QList<CsvSkippedRow> skipped;
    QList<CsvRowNote> notes; ///< taken rows whose name the radio cannot hold as written
    int rowCount = 0;        ///< data rows of the list

    bool replaces(int channel) const { return replaced.contains(channel); }
    /// Where the channels are after the plan: a replaced channel is gone.
    ChannelPlacement placement() const;
};

/// Whether a list counts its channels from 0: its lowest Location is 0.
bool countsFromZero(const ChannelList &list);

/// Places the rows of `list`. `programmed(n)` tells whether channel n holds a
/// channel now. At the list's numbers a row is skipped when its Location
/// (shifted by one if asked) is no channel 1-128, when an earlier row took
/// that channel already, or, free channels only, when the channel is
/// programmed. In list order the Locations are not read: each row takes the
/// next channel from `firstChannel` on (the next free one, free channels
/// only) and is skipped when there is none left. Rows whose values cannot be
/// taken are skipped in either case. Reasons are in `lang`.
ImportPlan planImport(const ChannelList &list, const ImportPlacement &placement,
                      const std::function<bool(int channel)> &programmed, Language lang);

/// Applies a plan to an image as the grid's save would store it: each row
/// encoded into its channel, and the priority channel and channel reference
/// byte set to none where they named a replaced channel. The texts must be
/// in `lang`.
void applyImportPlan(MemoryImage &image, const ImportPlan &plan, Language lang);

} // namespace zr
