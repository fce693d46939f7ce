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

#include "radioimages.h"

using namespace zr;
using namespace zr::textform;
using namespace radioimages;

namespace {

const Language En = Language::English;

QByteArray randomBytes(QRandomGenerator &random)
{
    return randomImage(random).bytes();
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

    // Whatever the band-limit bytes hold, the text gives the image back:
    // limits out of order or past the hardware range, a lower limit of 0,
    // a digit above 9; with a programmed channel whose frequency is written
    // as its bytes, which must stay programmed.
    void oddBandLimitsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("limits"); // the 8 bytes at 0xC48
        QTest::addColumn<bool>("usable");
        QTest::newRow("UHF upper below its lower")
            << QByteArray::fromHex("1340176040000400") << false;
        QTest::newRow("VHF lower 0") << QByteArray::fromHex("0000176040004800") << true;
        QTest::newRow("VHF lower 844") << QByteArray::fromHex("8440176040004800") << false;
        QTest::newRow("reversed inside the ranges")
            << QByteArray::fromHex("1750140040004800") << false;
        QTest::newRow("a digit above 9") << QByteArray::fromHex("13A0176040004800") << false;
        QTest::newRow("a low nibble set") << QByteArray::fromHex("1345176040004800") << true;
        QTest::newRow("all 0xFF") << QByteArray(8, char(0xFF)) << false;
        QTest::newRow("all 0x00") << QByteArray(8, '\0') << false;
    }
    void oddBandLimitsRoundTrip()
    {
        QFETCH(QByteArray, limits);
        QFETCH(bool, usable);
        MemoryImage image;
        programChannel(image, 1, QStringLiteral("145.12500"));
        programChannel(image, 2, QStringLiteral("435.00000"));
        programChannel(image, 3, QStringLiteral("145.00000"));
        image.write(0x000, QByteArray::fromHex("00000000"));
        image.write(0x020, QByteArray::fromHex("145A0000")); // a broken digit: written raw
        image.write(Region::BandLimitBytes, limits);
        QCOMPARE(image.storedBandLimits().has_value(), usable);
        const QByteArray text = exportText(image);
        // Unusable limits are written as their bytes, and say what is used.
        QCOMPARE(text.contains("with these limits the program uses 134-176 / 400-480 MHz"),
                 !usable);
        QRandomGenerator random(7);
        for (const MemoryImage &start : {MemoryImage(), imageOf(randomBytes(random))}) {
            MemoryImage target = start;
            const TextImport result = importText(text, target, start.bandLimits(), En);
            QVERIFY2(result.ok(), qPrintable(result.report(QStringLiteral("t"), En).join(u'\n')));
            QCOMPARE(target.bytes(), image.bytes());
            QVERIFY(getChannelValid(target, 1) && getChannelValid(target, 3));
        }
    }

    // The unmapped bits of the default image, as the export writes them: a
    // run of bytes within a row, on across a single byte the fields cover
    // whole, as value and mask where fields own some bits of its bytes.
    void unmappedRunsOfTheDefaultImage()
    {
        const QList<QByteArray> lines = exportText(MemoryImage()).split('\n');
        const qsizetype start = lines.indexOf("unmapped:");
        QVERIFY(start > 0);
        const QList<QByteArray> unmapped = lines.mid(start + 1);
        QCOMPARE(unmapped.count(QByteArray()), 1); // the text's last line break
        QCOMPARE(unmapped.size(), 61 + 1);
        for (const char *line :
             {"  \"0xC0E\": {value: \"7F FF\", mask: \"7F FF\"}  # VFO A record",
              "  \"0xC46\": \"FF FF\"  # model row",
              "  \"0xC65\": {value: \"00\", mask: \"F0\"}  # settings block",
              "  \"0xC69\": {value: \"00 00 00 00\", mask: \"C4 07 FF FF\"}  # settings block",
              "  \"0xC6F\": \"FF\"  # settings block",
              "  \"0xC91\": {value: \"00 FF FF\", mask: \"E8 FF FF\"}  # broadcast radio",
              "  \"0xCFC\": {value: \"00 00 7F FF\", mask: \"C0 00 7F FF\"}  # call channel record",
              "  \"0xD06\": {value: \"FF 00 FF FF FF FF FF FF FF FF\", mask: \"FF 00 FF FF FF FF "
              "FF "
              "FF FF FF\"}  # DTMF block",
              "  \"0xD45\": \"FF FF FF\"  # DTMF block",
              "  \"0xE28\": \"28 AE 46 AE 21 AE 46 AE\"  # 5-tone block",
              "  \"0xFB0\": \"07 34 07 43 07 54\"  # DCS table",
              "  \"0xFB8\": \"FF FF FF FF FF FF FF FF\"  # DCS table",
              "  \"0xFF0\": \"FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\"  # calibration "
              "block"})
            QVERIFY2(unmapped.contains(QByteArray(line)), line);
    }

    // Words a YAML reader takes for a boolean or for nothing are quoted,
    // whatever the field: also the off words of number fields.
    void exportQuotesAmbiguousWords()
    {
        MemoryImage image;
        image.setByte(Region::OptSignal + 1, 0); // the carrier time: Off
        image.setByte(Region::FiveTone + 7, 0);  // the 5-tone auto reset timer: Off
        const QByteArray text = exportText(image);
        QVERIFY(text.contains("\n  carrier: \"Off\"  # Off, 1-15\n"));
        QVERIFY(text.contains("\n  auto_reset_timer: \"Off\"  # Off, 1-255 s\n"));
        QVERIFY(text.contains("\n  priority: \"None\"  # None, 1-128\n"));
        QVERIFY(text.contains("\n    opt_signal: \"None\"  # None, DTMF, 5-Tone, MSK\n"));
        QVERIFY(text.contains("\n    decode: \"None\"  # None, 67.0-254.1, D023N ... D754I\n"));
        for (const QByteArray &line : text.split('\n')) {
            const QByteArray value = line.mid(line.indexOf(": ") + 2).split(' ').value(0);
            for (const char *word : {"Off", "On", "Yes", "No", "None", "true", "false", "null"})
                QVERIFY2(value != word, line.constData());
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
