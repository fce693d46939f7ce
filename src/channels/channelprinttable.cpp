#include "channels/channelprinttable.h"

#include "channels/cellrules.h"
#include "channels/channelrecord.h"
#include "texts/textpairs.h"

namespace zr {

namespace {

QString header(int column, Language lang)
{
    switch (column) {
    case ColChannel:
        return LoadText(1239, lang);
    case ColRxFreq:
        return LoadText(1200, lang);
    case ColTxFreq:
        return LoadText(1202, lang);
    case ColDecode:
        return LoadText(1211, lang);
    case ColEncode:
        return LoadText(1212, lang);
    case ColPower:
        return LoadText(1213, lang);
    case ColScanAdd:
        return LoadText(1255, lang);
    case ColBandwidth:
        return LoadText(1216, lang);
    case ColBcl:
        return LoadText(1254, lang);
    case ColPttId:
        return Tr::PttIdHeader.text(lang);
    case ColName:
        return LoadText(1247, lang);
    case ColScramblerNo:
        return LoadText(1646, lang);
    case ColVox:
        return Tr::VoxHeader.text(lang);
    case ColCompander:
        return Tr::CompanderHeader.text(lang);
    case ColOption:
        return LoadText(1222, lang);
    case ColScrambler:
        return Tr::ScramblerHeader.text(lang);
    case ColOptSignal:
        return LoadText(1233, lang);
    }
    return QString();
}

} // namespace

ChannelPrintTable channelPrintTable(const MemoryImage &image, Language lang)
{
    ChannelPrintTable table;
    table.title = Tr::Product.text(lang) + QStringLiteral(" - ") + Tr::PrintTitle.text(lang);
    // The columns the channel grid shows, in its order; its hidden columns
    // (VOX, the second view of byte 0xC, the auto-response flag) are left out.
    const std::array<bool, ColumnCount> visible = channelColumnVisibility();
    for (int column = 0; column < ColumnCount; ++column)
        if (visible[size_t(column)])
            table.headers << header(column, lang);
    for (int channel = 1; channel <= 128; ++channel) {
        const ChannelTexts texts = DecodeChannel(image, RecordKind::Memory, channel, lang);
        if (texts.isEmpty())
            continue;
        QStringList row{QString::number(channel)};
        for (int column = ColChannel + 1; column < ColumnCount; ++column)
            if (visible[size_t(column)])
                row << texts[column];
        table.rows << row;
    }
    return table;
}

} // namespace zr
