// The text form of the image: every bit covered once, byte-exact round trips
// of random images, and stable output.

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textexport.h"
#include "textform/textfields.h"
#include "textform/textimport.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zr;
using namespace zr::textform;

namespace {

const Language En = Language::English;

QByteArray randomBytes(QRandomGenerator &random)
{
    QByteArray bytes(Region::ImageSize, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A radio as people have them: programmed channels with valid texts, the
// rest free, and a few stray bytes anywhere.
MemoryImage plausibleImage(QRandomGenerator &random)
{
    MemoryImage image;
    const QStringList tones = buildToneList(En);
    for (int n = 1; n <= 128; ++n) {
        if (random.bounded(3) == 0)
            continue;
        const int band = random.bounded(2);
        const int lower = band == 0 ? 134 : 400;
        const int span = band == 0 ? 42 : 80;
        const qint64 units = qint64(lower) * 100000 + random.bounded(span * 100000 / 500) * 500;
        const QString rx = normalizeFrequency(
            image.bandLimits(), QString::number(units / 100000) + QLatin1Char('.') +
                                    QString::number(units % 100000).rightJustified(5, u'0'));
        ChannelTexts t = newChannelTexts(rx, En);
        if (random.bounded(4) == 0)
            t[ColTxFreq].clear();
        t[ColDecode] = tones[random.bounded(int(tones.size()))];
        t[ColEncode] = tones[random.bounded(int(tones.size()))];
        for (const int column :
             {ColPower, ColScanAdd, ColBandwidth, ColBcl, ColPttId, ColScramblerNo, ColVox,
              ColCompander, ColScrambler, ColOptSignal}) {
            const QStringList choices = columnChoices(column, false, En);
            t[column] = choices[random.bounded(int(choices.size()))];
        }
        if (random.bounded(2))
            t[ColName] = QStringLiteral("CH%1").arg(n).leftJustified(6, u' ');
        EncodeChannel(image, RecordKind::Memory, n, t, En);
    }
    for (int i = random.bounded(8); i > 0; --i)
        image.setByte(random.bounded(Region::ImageSize), quint8(random.bounded(256)));
    return image;
}

MemoryImage imageOf(const QByteArray &bytes)
{
    MemoryImage image;
    image.replace(bytes);
    return image;
}

} // namespace

class TestTextForm : public QObject
{
    Q_OBJECT

    QList<MemoryImage> m_images;

private slots:
    void initTestCase()
    {
        QRandomGenerator random(20261221);
        m_images << MemoryImage();
        for (int i = 0; i < 40; ++i) {
            m_images << imageOf(randomBytes(random));
            m_images << plausibleImage(random);
        }
        // Every byte 0x00 and every byte 0xFF.
        m_images << imageOf(QByteArray(Region::ImageSize, '\0'));
        m_images << imageOf(QByteArray(Region::ImageSize, char(0xFF)));
    }

    // Each of the 4096 x 8 bits belongs to exactly one field or to unmapped.
    void everyBitCoveredOnce()
    {
        for (const MemoryImage &image : std::as_const(m_images)) {
            QByteArray covered(Region::ImageSize, '\0');
            for (const FieldValue &f : enumerateFields(image)) {
                for (const BitSpan &s : f.bits) {
                    if (quint8(covered[s.address]) & s.mask)
                        QFAIL(qPrintable(QStringLiteral("%1 shares bits %2 of 0x%3")
                                             .arg(f.key())
                                             .arg(int(s.mask), 2, 16, QLatin1Char('0'))
                                             .arg(s.address, 3, 16, QLatin1Char('0'))));
                    covered[s.address] = char(quint8(covered[s.address]) | s.mask);
                }
            }
            QCOMPARE(covered, QByteArray(Region::ImageSize, char(0xFF)));
        }
    }

    // Export, then import onto the default image and onto another random
    // image: the original 4096 bytes, every time; the text is the same twice.
    void roundTripIsByteExact()
    {
        for (qsizetype i = 0; i < m_images.size(); ++i) {
            const MemoryImage &image = m_images[i];
            const QByteArray text = exportText(image);
            QCOMPARE(exportText(image), text);
            for (const MemoryImage &start : {MemoryImage(), m_images[(i + 1) % m_images.size()]}) {
                MemoryImage target = start;
                const TextImport result = importText(text, target, start.bandLimits(), En);
                if (!result.ok())
                    QFAIL(qPrintable(
                        result.report(QStringLiteral("image%1").arg(i), En).join(u'\n')));
                if (target.bytes() != image.bytes()) {
                    for (int a = 0; a < Region::ImageSize; ++a) {
                        if (target.byte(a) != image.byte(a))
                            QFAIL(
                                qPrintable(QStringLiteral("image %1: 0x%2 is %3, not %4")
                                               .arg(i)
                                               .arg(a, 3, 16, QLatin1Char('0'))
                                               .arg(int(target.byte(a)), 2, 16, QLatin1Char('0'))
                                               .arg(int(image.byte(a)), 2, 16, QLatin1Char('0'))));
                    }
                }
                QCOMPARE(exportText(target), text);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextForm)
#include "tst_textform.moc"
