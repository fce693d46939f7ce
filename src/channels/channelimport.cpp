/*
 * Decides which memory channel each row of a channel list goes to, then writes the result into an
 * image. planImport changes no image; it gathers the taken, skipped and replaced channels in an
 * ImportPlan. applyImportPlan carries that plan out later, so the image must still have the
 * occupancy that `programmed` reported when the plan was made.
 */
#include "channels/channelimport.h"

#include "texts/textpairs.h"

#include <QHash>

#include <algorithm>

namespace zr {

namespace {

constexpr int FirstChannel = 1;
constexpr int LastChannel = 128;

} // namespace

ChannelPlacement ImportPlan::placement() const
{
    ChannelPlacement p = identityPlacement();
    for (const int n : replaced)
        p[n - 1] = 0;
    return p;
}

bool countsFromZero(const ChannelList &list)
{
    // Stays unset for an empty list or one without a single readable Location; an unset optional
    // does not equal 0, so the answer is then false.
    std::optional<int> lowest;
    for (const ListRow &r : list.rows) {
        if (r.location && (!lowest || *r.location < *lowest))
            lowest = r.location;
    }
    return lowest == 0;
}

ImportPlan planImport(const ChannelList &list, const ImportPlacement &placement,
                      const std::function<bool(int channel)> &programmed, Language lang)
{
    ImportPlan plan;
    plan.rowCount = int(list.rows.size());
    QHash<int, int> lineOfChannel;
    // The upper bound is 129, not 128, so a start past the last channel skips the rows instead of
    // putting one on channel 128.
    int next = std::clamp(placement.firstChannel, FirstChannel, LastChannel + 1);
    auto skip = [&](const ListRow &r, const QString &reason) {
        plan.skipped << CsvSkippedRow{r.line, reason};
    };
    for (const ListRow &r : list.rows) {
        int channel = 0;
        if (!placement.inListOrder) {
            // The Location first: it is what a row of this list is about.
            const int shift = placement.shiftByOne ? 1 : 0;
            if (!r.location || *r.location + shift < FirstChannel ||
                *r.location + shift > LastChannel) {
                skip(r, Tr::CsvBadLocation.text(lang).arg(quotedField(r.locationText)));
                continue;
            }
            channel = *r.location + shift;
            // Only taken rows enter this map, so a row skipped for its values leaves its channel
            // open to a later row with the same Location.
            if (lineOfChannel.contains(channel)) {
                skip(r, Tr::CsvDuplicateLocation.text(lang)
                            .arg(*r.location)
                            .arg(lineOfChannel.value(channel)));
                continue;
            }
            if (!r.reason.isEmpty()) {
                skip(r, r.reason);
                continue;
            }
            if (placement.freeOnly && programmed(channel)) {
                skip(r, Tr::CsvChannelProgrammed.text(lang).arg(channel));
                continue;
            }
        } else {
            if (!r.reason.isEmpty()) {
                skip(r, r.reason);
                continue;
            }
            // `next` carries over between rows: starting at 5 with 5 and 6 programmed, this row
            // gets 7 and the next row's search begins at 8.
            while (placement.freeOnly && next <= LastChannel && programmed(next))
                ++next;
            if (next > LastChannel) {
                skip(r, placement.freeOnly ? Tr::CsvNoFreeChannel.text(lang).arg(std::clamp(
                                                 placement.firstChannel, FirstChannel, LastChannel))
                                           : Tr::CsvPastLastChannel.text(lang));
                continue;
            }
            channel = next++;
        }
        lineOfChannel.insert(channel, r.line);
        plan.channels << CsvChannel{r.line, channel, r.texts};
        if (!r.note.isEmpty())
            plan.notes << CsvRowNote{r.line, r.note};
        if (programmed(channel))
            plan.replaced << channel;
    }
    // At the list's own numbers the rows may come in any order, so the ascending order has to be
    // made here.
    std::sort(plan.replaced.begin(), plan.replaced.end());
    return plan;
}

void applyImportPlan(MemoryImage &image, const ImportPlan &plan, Language lang)
{
    const ChannelPlacement placement = plan.placement();
    // With channel 5 replaced, a pointer byte of 4 finds no row and becomes 0xFF; otherwise it
    // stays 4.
    for (const ChannelPointer p : kChannelPointers)
        setPointerByte(image, p, followedPointer(pointerByte(image, p), placement));
    applyCsvChannels(image, plan.channels, lang);
}

} // namespace zr
