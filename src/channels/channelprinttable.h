#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QList>
#include <QStringList>

namespace zr {

/// The printed channel list: one row per programmed memory channel, with the
/// texts the channel grid shows, under the grid's column headers.
struct ChannelPrintTable
{
    QString title;
    QStringList headers;
    QList<QStringList> rows; ///< first cell is the channel number
};

/// Decodes every programmed memory channel (in-use bit set) of `image`.
ChannelPrintTable channelPrintTable(const MemoryImage &image, Language lang);

} // namespace zr
