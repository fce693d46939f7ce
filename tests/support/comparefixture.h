#pragma once

// The two images the end-to-end comparison tests put side by side: the data
// file (or open image) and a radio that differs from it in one channel and
// one setting. Header only.

#include "channels/channelrecord.h"
#include "image/memoryimage.h"

namespace comparefixture {

/// Channels 3 and 7 programmed, squelch 4 (the default), the free channels
/// as a save leaves them (so the reference byte is 0xFF), baseline taken.
inline zr::MemoryImage fileImage()
{
    using namespace zr;
    const Language en = Language::English;
    MemoryImage image;
    EncodeChannel(image, RecordKind::Memory, 3, newChannelTexts(QStringLiteral("145.50000"), en),
                  en);
    EncodeChannel(image, RecordKind::Memory, 7, newChannelTexts(QStringLiteral("439.91250"), en),
                  en);
    deleteFreeChannels(image);
    image.takeBaseline();
    return image;
}

/// fileImage() with memory channel `channel` on low power and squelch 7.
inline QByteArray radioMemory(int channel)
{
    using namespace zr;
    const Language en = Language::English;
    MemoryImage radio = fileImage();
    ChannelTexts t = DecodeChannel(radio, RecordKind::Memory, channel, en);
    t[ColPower] = QStringLiteral("Low");
    EncodeChannel(radio, RecordKind::Memory, channel, t, en);
    radio.setBits(0xC63, 0x0F, 7);
    return radio.bytes();
}

} // namespace comparefixture
