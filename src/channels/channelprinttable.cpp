/*
 * Builds the printable channel list as plain texts, ready for layout. The headers and the rows are
 * both filtered by one visibility array and walked in column order, which is what keeps each cell
 * under its header. Cell texts come from DecodeChannel, so they match the record decoding used
 * elsewhere.
 */
#include "channels/channelprinttable.h"

#include "channels/cellrules.h"
#include "channels/channelrecord.h"
#include "texts/textids.h"
#include "texts/textpairs.h"

namespace zr {

namespace {

QString header(int column, Language lang)
{
    switch (column) {
    case ColChannel:
        return LoadText(TextId::Channel, lang);
    case ColRxFreq:
        return LoadText(TextId::RxFreq, lang);
    case ColTxFreq:
        return LoadText(TextId::TxFreq, lang);
    case ColDecode:
        return LoadText(TextId::Decode, lang);
    case ColEncode:
        return LoadText(TextId::Encode, lang);
    case ColPower:
        return LoadText(TextId::TxPower, lang);
    case ColScanAdd:
        return LoadText(TextId::ScanAdd, lang);
    case ColBandwidth:
        return LoadText(TextId::WideNarrow, lang);
    case ColBcl:
        return LoadText(TextId::Bcl, lang);
    case ColPttId:
        return Tr::PttIdHeader.text(lang);
    case ColName:
        return LoadText(TextId::Name, lang);
    case ColScramblerNo:
        return LoadText(TextId::ScramblerNo, lang);
    case ColVox:
        return Tr::VoxHeader.text(lang);
    case ColCompander:
        return Tr::CompanderHeader.text(lang);
    case ColOption:
        return LoadText(TextId::Option, lang);
    case ColScrambler:
        return Tr::ScramblerHeader.text(lang);
    case ColOptSignal:
        return LoadText(TextId::OptSignal, lang);
    }
    // A column without a case above, such as the auto-response flag, gets an empty header. A
    // column newly made visible needs a case here, or it prints without a title.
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
        // An unused channel decodes to empty cells throughout. A channel in use has at least its
        // scrambler number, \"1\" to \"8\", so it is not dropped here.
        if (texts.isEmpty())
            continue;
        // The number is put in by hand because DecodeChannel leaves the channel cell empty. This
        // relies on the channel column being visible; otherwise the headers would be one short.
        QStringList row{QString::number(channel)};
        for (int column = ColChannel + 1; column < ColumnCount; ++column)
            if (visible[size_t(column)])
                row << texts[column];
        table.rows << row;
    }
    return table;
}

} // namespace zr
