#include "channels/columntitles.h"

#include "texts/textpairs.h"

namespace zr {

QStringList columnTitles(RecordKind kind, Language lang)
{
    const bool vfo = kind == RecordKind::VfoA || kind == RecordKind::VfoB;
    return {LoadText(1239, lang),
            LoadText(1200, lang),
            vfo ? Tr::OffsetFreq.text(lang) : LoadText(1202, lang),
            LoadText(1211, lang),
            LoadText(1212, lang),
            LoadText(1213, lang),
            vfo ? Tr::Duplex.text(lang) : LoadText(1255, lang),
            LoadText(1216, lang),
            LoadText(1254, lang),
            Tr::PttIdHeader.text(lang),
            LoadText(1247, lang),
            LoadText(1646, lang),
            Tr::VoxHeader.text(lang),
            Tr::CompanderHeader.text(lang),
            LoadText(1222, lang),
            Tr::ScramblerHeader.text(lang),
            LoadText(1233, lang),
            LoadText(1676, lang)};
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
        break;
    }
    return QString();
}

} // namespace zr
