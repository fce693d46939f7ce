/*
 * Builds the header row of a channel or VFO grid and the labels of the three single-record rows,
 * by looking each text up in the requested language. Both functions depend on nothing but their
 * arguments, so a language change means calling them again.
 */
#include "channels/columntitles.h"

#include "texts/textids.h"
#include "texts/textpairs.h"

namespace zr {

QStringList columnTitles(RecordKind kind, Language lang)
{
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    // The order is the contract: entry n must be the title of Column value n, 18 in all. Only
    // columns 2 and 6 change for the VFOs.
    return {LoadText(TextId::Channel, lang),
            LoadText(TextId::RxFreq, lang),
            vfo ? Tr::OffsetFreq.text(lang) : LoadText(TextId::TxFreq, lang),
            LoadText(TextId::Decode, lang),
            LoadText(TextId::Encode, lang),
            LoadText(TextId::TxPower, lang),
            vfo ? Tr::Duplex.text(lang) : LoadText(TextId::ScanAdd, lang),
            LoadText(TextId::WideNarrow, lang),
            LoadText(TextId::Bcl, lang),
            Tr::PttIdHeader.text(lang),
            LoadText(TextId::Name, lang),
            LoadText(TextId::ScramblerNo, lang),
            Tr::VoxHeader.text(lang),
            Tr::CompanderHeader.text(lang),
            LoadText(TextId::Option, lang),
            Tr::ScramblerHeader.text(lang),
            LoadText(TextId::OptSignal, lang),
            LoadText(TextId::AutoResponse, lang)};
}

QString recordRowTitle(RecordKind kind, Language lang)
{
    switch (kind) {
    case RecordKind::VfoA:
        return Tr::VfoWord.text(lang) + QStringLiteral("-A");
    case RecordKind::VfoB:
        return Tr::VfoWord.text(lang) + QStringLiteral("-B");
    case RecordKind::Call:
        return Tr::CallRow.text(lang);
    case RecordKind::Memory:
        // Memory rows have no fixed label here and fall through to the empty string.
        break;
    }
    return QString();
}

} // namespace zr
