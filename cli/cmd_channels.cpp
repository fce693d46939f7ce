// Commands on the memory channels: channels.

#include "command.h"

#include "channels/channelrecord.h"

namespace zr::cli {

namespace {

constexpr int MemoryChannelCount = 128;

// The channel number is printed first on its line because unprogrammed channels are left out: if
// only channels 1 and 5 are programmed, the second line starts with 5.
int channels(const Args &args)
{
    Language lang = Language::English;
    // An unknown language ends the command before the data file is touched.
    if (!parseLanguage(args, lang))
        return ExitUsage;
    MemoryImage image;
    if (const int code = loadDataFile(args.positional[0], image))
        return code;
    // Frequencies are shown against the limits the file itself records.
    image.decodeBandLimits();
    // Memory channels count from 1, so the loop includes 128 and the counter is printed unchanged.
    for (int channel = 1; channel <= MemoryChannelCount; ++channel) {
        const ChannelTexts texts = DecodeChannel(image, RecordKind::Memory, channel, lang);
        if (texts.isEmpty())
            continue;
        QStringList line{QString::number(channel)};
        for (int column = ColRxFreq; column < ColumnCount; ++column)
            line << texts[column];
        out() << line.join(QLatin1Char('\t')) << '\n';
    }
    return ExitOk;
}

} // namespace

QList<Command> channelCommands()
{
    // The 1 is the count of positional arguments, which lets the handler index positional[0]
    // without checking.
    return {
        {QStringLiteral("channels"),
         QStringLiteral("FILE.dat"),
         QStringLiteral("list the programmed memory channels, one tab-separated line each"),
         {languageOption()},
         1,
         channels},
    };
}

} // namespace zr::cli
