#include "link/embeddedmessage.h"

#include "image/fields.h"

namespace zr::embmsg {

namespace {

// 0xC50-0xC5F: character i of the text at 0xC50 + i, 0xFF after the text.
constexpr ByteText kMessage{Region::EmbeddedMessage, MaxLength, ByteText::Read::SkipFiller,
                            ByteText::Write::Exact};

} // namespace

QString readMessage(const MemoryImage &image)
{
    return kMessage.read(image);
}

void writeMessage(MemoryImage &image, const QString &text)
{
    kMessage.write(image, text);
}

bool isStorable(QChar c)
{
    return isByteTextChar(c);
}

} // namespace zr::embmsg
