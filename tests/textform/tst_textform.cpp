// The text form of the image: every bit covered once, byte-exact round trips
// of random images, and stable output.

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textexport.h"
#include "textform/textfields.h"
#include "textform/textimport.h"

#include <QRandomGenerator>
#include <QSet>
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

    // Storing a field changes its own bits and nothing else, but for the
    // editors' rules that reach further: freeing a channel resets the channel
    // reference byte, an optional signal sets the PTT ID to Off, a new PTT-ID
    // type writes its default codes.
    void storingTouchesOnlyTheFieldsBits()
    {
        const std::vector<TextField> &defs = textFields();
        for (const MemoryImage &source : std::as_const(m_images)) {
            MemoryImage image = source;
            image.bandLimits() = effectiveBandLimits(source);
            StoreContext ctx;
            ctx.limits = image.bandLimits();
            for (const FieldValue &f : enumerateFields(image)) {
                if (f.field < 0)
                    continue;
                const TextField &def = defs[size_t(f.field)];
                const QString key = f.key();
                QByteArray allowed(Region::ImageSize, '\0');
                for (const BitSpan &s : f.bits)
                    allowed[s.address] = char(quint8(allowed[s.address]) | s.mask);
                if (def.channel > 0 && def.depth() == 2) {
                    // A free channel is freed whole: a dirty one's leftovers
                    // are restored by `unmapped`, which comes last.
                    const int n = def.channel;
                    allowed.replace(16 * (n - 1), 16, QByteArray(16, char(0xFF)));
                    allowed.replace(Region::ChannelNames + 8 * (n - 1), 8,
                                    QByteArray(8, char(0xFF)));
                    allowed[Region::ScanAddMap + (n - 1) / 8] = char(1 << ((n - 1) % 8));
                    allowed[Region::ChannelRefByte] = char(0xFF);
                }
                if (key.endsWith(QLatin1String(".opt_signal")))
                    allowed[f.bits[0].address] = char(quint8(allowed[f.bits[0].address]) | 0x03);
                if (key == QLatin1String("optional_features.ptt_id_type"))
                    allowed.replace(0xC80, 16, QByteArray(16, char(0xFF)));
                // A standard sets its tone table; a receive-only channel has
                // no encode tone.
                if (key == QLatin1String("five_tone.standard"))
                    allowed.replace(0xE40, 32, QByteArray(32, char(0xFF)));
                if (def.rule == FieldRule::RecordColumn && def.column == ColTxFreq)
                    for (const BitSpan &s : channelFieldBits(def.record, def.channel, ColEncode))
                        allowed[s.address] = char(quint8(allowed[s.address]) | s.mask);
                // Every entry of a list field, and the shown value of any field.
                QStringList values{f.shown};
                if (const QString hint = def.hint();
                    hint.contains(u',') && def.style == ValueStyle::Word)
                    values += hint.split(QStringLiteral(", "));
                for (const QString &value : std::as_const(values)) {
                    MemoryImage copy = image;
                    if (!def.store(copy, value, ctx).isEmpty())
                        continue;
                    for (int a = 0; a < Region::ImageSize; ++a) {
                        const quint8 changed = copy.byte(a) ^ image.byte(a);
                        if (changed & ~quint8(allowed[a]))
                            QFAIL(qPrintable(QStringLiteral("%1 = %2 changed bits %3 of 0x%4")
                                                 .arg(key, value)
                                                 .arg(int(changed), 2, 16, QLatin1Char('0'))
                                                 .arg(a, 3, 16, QLatin1Char('0'))));
                    }
                }
            }
        }
    }

    // Keys are unique in an image, and each entry's raw bytes are its bits.
    void enumeratedFields()
    {
        for (const MemoryImage &image : std::as_const(m_images)) {
            QSet<QString> keys;
            for (const FieldValue &f : enumerateFields(image)) {
                QVERIFY2(!keys.contains(f.key()), qPrintable(f.key()));
                keys.insert(f.key());
                QCOMPARE(f.raw, rawBits(image, f.bits));
                QVERIFY(!f.path.isEmpty());
            }
            // Every channel is there, free or with its 17 columns.
            for (int n = 1; n <= 128; ++n) {
                const QString channel = QStringLiteral("channels.%1").arg(n);
                QVERIFY(keys.contains(channel));
                QCOMPARE(keys.contains(channel + QStringLiteral(".rx")), getChannelValid(image, n));
            }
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

    // The sections of a text in the opposite order (the fields then come far
    // from their order of storing) give the same bytes.
    void sectionsInAnyOrder()
    {
        for (qsizetype i = 0; i < m_images.size(); i += 7) {
            const MemoryImage &image = m_images[i];
            const QList<QByteArray> lines = exportText(image).split('\n');
            // A section is a line at the margin and the indented lines after it.
            QList<QByteArray> head;
            QList<QByteArray> sections;
            for (const QByteArray &line : lines) {
                const bool margin = !line.isEmpty() && line[0] != ' ' && line[0] != '#';
                if (margin && !line.startsWith("format:") && !line.startsWith("version:"))
                    sections.append(line + '\n');
                else if (sections.isEmpty())
                    head.append(line + '\n');
                else
                    sections.last() += line + '\n';
            }
            QByteArray reversed = head.join();
            for (qsizetype s = sections.size() - 1; s >= 0; --s)
                reversed += sections[s];
            QVERIFY(sections.size() > 10);
            for (const MemoryImage &start : {MemoryImage(), m_images[(i + 1) % m_images.size()]}) {
                MemoryImage target = start;
                const TextImport result = importText(reversed, target, start.bandLimits(), En);
                QVERIFY2(result.ok(),
                         qPrintable(result.report(QStringLiteral("reversed"), En).join(u'\n')));
                QCOMPARE(target.bytes(), image.bytes());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTextForm)
#include "tst_textform.moc"
