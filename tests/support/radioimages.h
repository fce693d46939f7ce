/*
 * Builds memory images for tests that want many different inputs: one of wholly random bytes, one
 * of plausible channel records with a little damage. Both draw on the caller's QRandomGenerator,
 * so a generator with a fixed seed gives the same image again. The plausible one passes its texts
 * through the channel encoder instead of placing bytes itself, so a record has the layout that
 * encoder writes.
 */
#pragma once

// Images the text-form tests read and write: bytes at random, and radios as
// people have them. Header only.

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "image/memoryimage.h"

#include <QRandomGenerator>

namespace radioimages {

inline zr::MemoryImage imageOf(const QByteArray &bytes)
{
    zr::MemoryImage image;
    image.replace(bytes);
    return image;
}

/// 4096 bytes at random.
inline zr::MemoryImage randomImage(QRandomGenerator &random)
{
    QByteArray bytes(zr::Region::ImageSize, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return imageOf(bytes);
}

/// Programmed channels with valid texts in both bands (some receive-only,
/// some named), the rest free, and a few stray bytes anywhere.
inline zr::MemoryImage plausibleImage(QRandomGenerator &random)
{
    using namespace zr;
    const Language en = Language::English;
    MemoryImage image;
    const QStringList tones = buildToneList(en);
    for (int n = 1; n <= 128; ++n) {
        if (random.bounded(3) == 0)
            continue;
        const int band = random.bounded(2);
        const int lower = band == 0 ? 134 : 400;
        const int span = band == 0 ? 42 : 80;
        const int step = random.bounded(2) ? 500 : 625;
        // Counts in units of 10 Hz, so that 5 kHz (500) and 6.25 kHz (625) are whole numbers. In
        // the lower band at 5 kHz, step 2225 gives 13400000 + 1112500 = 14512500, or 145.12500
        // MHz. The upper edge itself is not drawn.
        const qint64 units = qint64(lower) * 100000 + random.bounded(span * 100000 / step) * step;
        // The padding keeps 14500500 as 145.00500; without it the text would be 145.500.
        const QString rx = normalizeFrequency(
            image.bandLimits(), QString::number(units / 100000) + QLatin1Char('.') +
                                    QString::number(units % 100000).rightJustified(5, u'0'));
        ChannelTexts t = newChannelTexts(rx, en);
        if (random.bounded(4) == 0)
            t[ColTxFreq].clear();
        t[ColDecode] = tones[random.bounded(int(tones.size()))];
        t[ColEncode] = tones[random.bounded(int(tones.size()))];
        for (const int column :
             {ColPower, ColScanAdd, ColBandwidth, ColBcl, ColPttId, ColScramblerNo, ColVox,
              ColCompander, ColScrambler, ColOptSignal}) {
            const QStringList choices = columnChoices(column, false, en);
            t[column] = choices[random.bounded(int(choices.size()))];
        }
        if (random.bounded(2))
            t[ColName] = QStringLiteral("CH%1").arg(n).leftJustified(6, u' ');
        EncodeChannel(image, RecordKind::Memory, n, t, en);
    }
    // Zero to seven bytes, which may also land inside a channel written above.
    for (int i = random.bounded(8); i > 0; --i)
        image.setByte(random.bounded(Region::ImageSize), quint8(random.bounded(256)));
    return image;
}

} // namespace radioimages
