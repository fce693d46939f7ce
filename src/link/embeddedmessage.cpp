#include "link/embeddedmessage.h"

#include "image/bytetext.h"

namespace zr::embmsg {

// 0xC50-0xC5F: character i of the text at 0xC50 + i, 0xFF after the text.

QString readMessage(const MemoryImage &image)
{
    return decodeByteText(image.read(Region::EmbeddedMessage, MaxLength));
}

void writeMessage(MemoryImage &image, const QString &text)
{
    image.write(Region::EmbeddedMessage, encodeByteText(text, MaxLength));
}

bool isStorable(QChar c)
{
    return isByteTextChar(c);
}

} // namespace zr::embmsg
