/*
 * Checks the channel list export and import, and the splitting of pasted text, without opening a
 * window. The export tests encode a fixed sample image and compare the lines it gives. The import
 * tests pass in short lists, or a device that never ends, and look at the channels taken, the rows
 * skipped, the notes on changed names and the error that refuses a whole list. Imported channels
 * reach an image through applyCsvChannels(), so tests of parsing alone need none. A test with a
 * _data function runs once for each row of that table. Bytes, line numbers and message texts are
 * pinned, so a change of wording shows up here.
 */
#include "channels/channelcsv.h"
#include "channels/rowclipboard.h"
#include "image/codecs.h"

#include <QBuffer>
#include <QTest>

using namespace zr;

namespace {

const Language En = Language::English;

// The 21 columns in the order the export writes them. There is no line end, so each test adds its
// own. The rows in importedBytes() and badRows_data() are filled in by position: Mode, for
// example, is the 13th field, after twelve commas.
const QByteArray Header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                          "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

/// A channel as the grid would hold it after typing: new-channel texts with
/// the given changes ("" for tx makes it receive only).
ChannelTexts channel(const QString &rx, const QString &tx, const QString &decode,
                     const QString &encode, const QString &name = QString())
{
    ChannelTexts t = newChannelTexts(rx, En);
    t[ColTxFreq] = tx;
    t[ColDecode] = decode;
    // A receive-only channel has no transmit tone, so encode is dropped when tx is empty. Channel
    // 10 of the sample passes "None" here and gets an empty text.
    t[ColEncode] = tx.isEmpty() ? QString() : encode;
    t[ColName] = name;
    return t;
}

/// A few channels that use every duplex and tone form the layout has.
MemoryImage sampleImage()
{
    // Holds eight channels, a number roundTrip() relies on. The gaps after 4 and 12 are deliberate
    // input: unused channels must give no line in the export. Changing a channel here means
    // changing its line in exportLines() too.
    MemoryImage image;
    ChannelTexts t;
    EncodeChannel(image, RecordKind::Memory, 1,
                  channel("145.50000", "144.90000", "None", "88.5", "RPT1  "), En);
    t = channel("146.52000", "146.52000", "100.0", "100.0", "SIMPLE");
    t[ColBandwidth] = "Narrow";
    t[ColScanAdd] = "No";
    t[ColPower] = "Low";
    EncodeChannel(image, RecordKind::Memory, 2, t, En);
    EncodeChannel(image, RecordKind::Memory, 3, channel("446.00625", "446.00625", "D023I", "D023N"),
                  En);
    EncodeChannel(image, RecordKind::Memory, 4,
                  channel("440.00000", "145.00000", "88.5", "D754N", "X     "), En);
    // The empty transmit frequency makes this the receive-only case, exported with the duplex word
    // "off".
    EncodeChannel(image, RecordKind::Memory, 10, channel("433.50000", "", "67.0", "None"), En);
    EncodeChannel(image, RecordKind::Memory, 11,
                  channel("438.50000", "431.10000", "D025N", "D026I"), En);
    EncodeChannel(image, RecordKind::Memory, 12, channel("145.60000", "145.00000", "None", "D411N"),
                  En);
    EncodeChannel(image, RecordKind::Memory, 128, channel("150.00000", "150.00000", "71.9", "69.3"),
                  En);
    return image;
}

/// A list that never ends: `start`, then `pattern` over and over; or, with
/// `failAfter`, a read error once that many bytes have been served.
class EndlessDevice : public QIODevice
{
public:
    EndlessDevice(const QByteArray &start, const QByteArray &pattern, qint64 failAfter = -1)
        : m_start(start), m_pattern(pattern), m_failAfter(failAfter)
    {
        // Unbuffered, so that QIODevice does not read ahead on its own and served counts what the
        // importer really asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no known size and cannot seek, so the importer has to find its
    // bounds while reading.
    bool isSequential() const override { return true; }
    // Bytes handed out so far. It is also the read position, and endlessLists() compares it with
    // the most that may be read.
    qint64 served = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // The error comes on the call after the last good byte. With failAfter 1000, a first
        // request for 4096 bytes is cut to 1000 below, and the next call returns -1. A negative
        // failAfter turns the error off.
        if (m_failAfter >= 0 && served >= m_failAfter) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        if (m_failAfter >= 0)
            max = qMin(max, m_failAfter - served);
        // Before the end of the start text the byte comes from there, afterwards from the pattern.
        // With a start of 19 bytes and the pattern "7,145\n" of 6, byte 19 is pattern[0] and byte
        // 25, (25 - 19) % 6 = 0, is pattern[0] again. The pattern must not be empty, as its size
        // is the divisor.
        for (qint64 i = 0; i < max; ++i, ++served)
            data[i] = served < m_start.size()
                          ? m_start[served]
                          : m_pattern[(served - m_start.size()) % m_pattern.size()];
        return max;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_start;
    QByteArray m_pattern;
    qint64 m_failAfter;
};

// Joins eight fields into one string, so that a whole channel is compared at once and a failure
// shows the row. The order must match the texts in importForms_data(): receive, transmit, decode,
// encode, power, scan, bandwidth, name. A receive-only channel shows as "440.00000||None||...".
QString rowText(const ChannelTexts &t)
{
    QStringList cells;
    for (const int c :
         {ColRxFreq, ColTxFreq, ColDecode, ColEncode, ColPower, ColScanAdd, ColBandwidth, ColName})
        cells << t[c];
    return cells.join(QLatin1Char('|'));
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void exportLines()
    {
        const QList<QByteArray> lines = exportChannelsCsv(sampleImage()).split('\n');
        // In these lines the tone sent is rToneFreq or DtcsCode and the tone expected on receive
        // is cToneFreq or RxDtcsCode. CrossMode reads transmit->receive, and the first polarity
        // letter is the transmit one. Channel 11 sends D026I and listens for D025N, which gives
        // 026, RN, 025 and DTCS->DTCS. Tone columns that a channel does not use hold 88.5 or 023.
        // Channel 1 has the offset 145.5 - 144.9 = 0.6 with "-", while channel 4 crosses bands and
        // is written as a split with its transmit frequency.
        const QList<QByteArray> expected = {
            Header,
            "1,RPT1,145.500000,-,0.600000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
            "2,SIMPLE,146.520000,,0.000000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,NFM,5.00,S,1.0W,,"
            ",,,",
            "3,,446.006250,,0.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,6.25,,5.0W,,,,,",
            "4,X,440.000000,split,145.000000,Cross,88.5,88.5,754,NN,023,DTCS->Tone,FM,5.00,,5.0W,,,"
            ",,",
            "10,,433.500000,off,0.000000,Cross,88.5,67.0,023,NN,023,->Tone,FM,5.00,,5.0W,,,,,",
            "11,,438.500000,-,7.400000,Cross,88.5,88.5,026,RN,025,DTCS->DTCS,FM,5.00,,5.0W,,,,,",
            "12,,145.600000,-,0.600000,Cross,88.5,88.5,411,NN,023,DTCS->,FM,5.00,,5.0W,,,,,",
            "128,,150.000000,,0.000000,Cross,69.3,71.9,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
            "",
        };
        // The sizes are compared first, so that the loop cannot index past the end of the expected
        // list.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            // The last line also ends with CRLF, so splitting at LF leaves one empty piece at the
            // end. That piece has no CR and matches the "" that closes the expected list.
            if (i + 1 < lines.size()) {
                QVERIFY2(line.endsWith('\r'), "lines end with CRLF");
                line.chop(1);
            }
            QCOMPARE(line, expected[i]);
        }
    }

    void exportOfEmptyImageIsHeaderOnly()
    {
        QCOMPARE(exportChannelsCsv(MemoryImage()), Header + "\r\n");
    }

    // Export, then import into a fresh image: every byte the same.
    void roundTrip()
    {
        const MemoryImage original = sampleImage();
        // The import is given the band limits of the image the list came from, as it checks each
        // frequency against the limits passed in.
        const CsvImport result =
            importChannelsCsv(exportChannelsCsv(original), original.bandLimits(), En);
        QVERIFY(result.error.isEmpty());
        QVERIFY2(result.skipped.isEmpty(), qPrintable(result.report(En).join('\n')));
        QCOMPARE(result.rowCount, 8);
        MemoryImage copy;
        applyCsvChannels(copy, result.channels, En);
        // The whole image is compared, so a byte changed outside the eight channels would fail
        // too. The hex text makes the differing bytes readable.
        QCOMPARE(copy.bytes().toHex(' '), original.bytes().toHex(' '));
    }

    // The bytes one imported row gives, pinned.
    void importedBytes()
    {
        MemoryImage image;
        // A lower-case name, a short frequency and empty columns, so the bytes below also show the
        // conversion and the defaults.
        const CsvImport result =
            importChannelsCsv(Header + "\n5,rpt1,145.5,-,0.6,Tone,88.5,,,,,,FM,,S,5.0W,,,,,\n",
                              image.bandLimits(), En);
        QCOMPARE(result.channels.size(), 1);
        applyCsvChannels(image, result.channels, En);
        // Frequencies are stored as decimal digits, two to a byte: 145.50000 gives 14 55 00 00 and
        // the transmit frequency, 145.5 - 0.6 = 144.90000, gives 14 49 00 00. No receive tone is
        // ff ff, and the transmit tone 88.5 is 08 85. The address 0x40 is 4 * 16, which fits the
        // fifth record of 16 bytes.
        QCOMPARE(image.read(0x40, 16).toHex(' '),
                 QByteArray("14 55 00 00 14 49 00 00 ff ff 08 85 18 00 ff ff"));
        QCOMPARE(image.read(0x820, 8), QByteArray("RPT1  \xff\xff"));
        // 0x10 has bit 4 set, which is channel 5 when channel 1 is bit 0. The scan map stays at
        // zero because the row has S in its Skip column.
        QCOMPARE(image.byte(Region::InUseMap), 0x10);
        QCOMPARE(image.byte(Region::ScanAddMap), 0x00);
    }

    // Hand-written lists in each form other tools and spreadsheets produce.
    void importForms_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("texts"); // rx|tx|decode|encode|power|scan|bw|name

        // With TSQL, cToneFreq serves for both directions: 123.0 appears twice and the 88.5 in
        // rToneFreq is ignored. The offset is added to the receive frequency, 145.5 + 0.6 = 146.1.
        QTest::newRow("full row") << Header + "\n7,Home,145.500000,+,0.600000,TSQL,88.5,123.0,023,"
                                              "NN,023,Tone->Tone,NFM,5.00,,1.0W,,,,,\n"
                                  << 7 << "145.50000|146.10000|123.0|123.0|Low|Yes|Narrow|HOME  ";
        // The byte order mark stands before a comment, not before the header, and must not hide
        // the comment character. The empty name stays an empty text and is not padded to six
        // spaces.
        QTest::newRow("comments, BOM, CRLF, blank lines")
            << QByteArray("\xEF\xBB\xBF# exported by hand\r\n\r\n") + Header +
                   "\r\n# a comment between rows\r\n\r\n3,,433.5,,,,,,,,,,FM,,,,,,,,\r\n"
            << 3 << "433.50000|433.50000|None|None|High|Yes|Wide|";
        // The doubled quote stands for one quote, so the name read is a,b"c, of which the comma
        // and the quote are then dropped. The line break inside the comment must not end the row.
        QTest::newRow("quoted fields")
            << QByteArray("Location,\"Name\",Frequency,Comment\n"
                          "\"9\",\"a,b\"\"c\",\"145.0125\",\"two\nlines\"\n")
            << 9 << "145.01250|145.01250|None|None|High|Yes|Wide|ABC   ";
        // Columns are found by their header name without regard to case, so their order is free
        // and unknown ones are passed over. Tone sets the transmit tone alone, hence None for
        // decode.
        QTest::newRow("any order, unknown columns, case")
            << QByteArray("power,Color,frequency,LOCATION,tone,rtonefreq,Extra\n"
                          "Low,red,446.1,12,Tone,100,x\n")
            << 12 << "446.10000|446.10000|None|100.0|Low|Yes|Wide|";
        QTest::newRow("only Location and Frequency")
            << QByteArray("Location,Frequency\n128,150\n") << 128
            << "150.00000|150.00000|None|None|High|Yes|Wide|";
        // With semicolons between the fields, the comma can serve as the decimal sign: 145,6 less
        // 0,6 gives 145.00000. Together with the 2.5W row further down, 4W shows that a power in
        // watts is sorted into High or Low.
        QTest::newRow("semicolons, decimal comma")
            << QByteArray("Location;Name;Frequency;Duplex;Offset;Power\n"
                          "2;Rep;145,6;-;0,6;4W\n")
            << 2 << "145.60000|145.00000|None|None|High|Yes|Wide|REP   ";
        // For a split the Offset column holds the transmit frequency itself, not a difference.
        QTest::newRow("split to the other band")
            << QByteArray("Location,Frequency,Duplex,Offset\n1,440,split,145.2\n") << 1
            << "440.00000|145.20000|None|None|High|Yes|Wide|";
        QTest::newRow("receive only drops the transmit tone")
            << QByteArray(
                   "Location,Frequency,Duplex,Offset,Tone,rToneFreq\n1,440,off,0,Tone,88.5\n")
            << 1 << "440.00000||None||High|Yes|Wide|";
        // The code 23 is filled up to 023. The polarity RN means reversed on transmit and normal
        // on receive, so encode becomes D023I and decode D023N.
        QTest::newRow("DTCS both ways, polarity, short code")
            << QByteArray("Location,Frequency,Tone,DtcsCode,DtcsPolarity\n4,145,DTCS,23,RN\n") << 4
            << "145.00000|145.00000|D023N|D023I|High|Yes|Wide|";
        QTest::newRow("DTCS without polarity")
            << QByteArray("Location,Frequency,Tone,DtcsCode\n4,145,DTCS,754\n") << 4
            << "145.00000|145.00000|D754N|D754N|High|Yes|Wide|";
        // The part before the arrow is sent and takes rToneFreq, the part after it is received and
        // takes RxDtcsCode. The second polarity letter, R, belongs to receive and gives D606I.
        QTest::newRow("Cross Tone->DTCS")
            << QByteArray("Location,Frequency,Tone,rToneFreq,RxDtcsCode,DtcsPolarity,CrossMode\n"
                          "5,145,Cross,71.9,606,NR,Tone->DTCS\n")
            << 5 << "145.00000|145.00000|D606I|71.9|High|Yes|Wide|";
        QTest::newRow("Cross Tone->")
            << QByteArray("Location,Frequency,Tone,rToneFreq,CrossMode\n5,145,Cross,71.9,Tone->\n")
            << 5 << "145.00000|145.00000|None|71.9|High|Yes|Wide|";
        // Nothing before the arrow means no transmit tone. The receive code comes from RxDtcsCode,
        // so the 023 in DtcsCode must not turn up in the result.
        QTest::newRow("Cross ->DTCS")
            << QByteArray("Location,Frequency,Tone,DtcsCode,RxDtcsCode,CrossMode\n"
                          "5,145,Cross,023,025,->DTCS\n")
            << 5 << "145.00000|145.00000|D025N|None|High|Yes|Wide|";
        QTest::newRow("Cross Tone->Tone")
            << QByteArray("Location,Frequency,Tone,rToneFreq,cToneFreq,CrossMode\n"
                          "5,145,Cross,67,254.1,Tone->Tone\n")
            << 5 << "145.00000|145.00000|254.1|67.0|High|Yes|Wide|";
        QTest::newRow("power words, skip, NFM")
            << QByteArray("Location,Frequency,Power,Skip,Mode\n6,145,high,S,NFM\n") << 6
            << "145.00000|145.00000|None|None|High|No|Narrow|";
        QTest::newRow("power below 3 W is low")
            << QByteArray("Location,Frequency,Power\n6,145,2.5W\n") << 6
            << "145.00000|145.00000|None|None|Low|Yes|Wide|";
        // 145.0037 is nearer to 145.005 than to 145.000 and is moved there. The name keeps its
        // first six characters in capitals. Neither change makes the row a skipped one.
        QTest::newRow("frequency onto the raster, long name cut")
            << QByteArray("Location,Frequency,Name\n8,145.0037,abcdefgh\n") << 8
            << "145.00500|145.00500|None|None|High|Yes|Wide|ABCDEF";
    }

    void importForms()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, location);
        QFETCH(QString, texts);
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        QVERIFY(result.error.isEmpty());
        QVERIFY2(result.skipped.isEmpty(), qPrintable(result.report(En).join('\n')));
        QCOMPARE(result.channels.size(), 1);
        QCOMPARE(result.channels[0].location, location);
        QCOMPARE(rowText(result.channels[0].texts), texts);
        // Fields the layout lacks take the new-channel texts.
        const ChannelTexts fresh = newChannelTexts(QStringLiteral("1"), En);
        for (const int c :
             {ColBcl, ColPttId, ColScramblerNo, ColVox, ColCompander, ColScrambler, ColOptSignal})
            QCOMPARE(result.channels[0].texts[c], fresh[c]);
    }

    void importInChinese()
    {
        // The words in the list are the same in both languages, while the texts made from them
        // follow the language passed in: no tone, low power, no scan and narrow come out in
        // Chinese.
        const CsvImport result =
            importChannelsCsv("Location,Frequency,Power,Mode,Skip\n1,145,1W,NFM,S\n", BandLimits(),
                              Language::Chinese);
        QCOMPARE(result.channels.size(), 1);
        QCOMPARE(rowText(result.channels[0].texts),
                 QStringLiteral("145.00000|145.00000|无|无|低|否|窄带|"));
    }

    // A bad row is skipped whole and named in the report; the good rows around it are taken.
    void badRows_data()
    {
        // These rows follow the 21-column header but may stop early, and the fields left off count
        // as empty. The reason may be just the beginning of the message, since badRows() compares
        // with startsWith().
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("reason");

        QTest::newRow("below the bands")
            << QByteArray("5,,100,,,,,,,")
            << "frequency 100 MHz is outside the bands 134-176 / 400-480 MHz";
        QTest::newRow("between the bands")
            << QByteArray("5,,200.5,,,,,,,") << "frequency 200.5 MHz is outside the bands";
        // The upper limit itself is outside the band. The lower one is inside, as
        // bandLimitsOfTheImage() shows with 136.
        QTest::newRow("upper edge")
            << QByteArray("5,,176.0,,,,,,,") << "frequency 176.0 MHz is outside";
        // The receive frequency is inside the band, so it is the sum, 175 + 5 = 180, that is
        // refused. A computed frequency is printed with six decimals, while a frequency from the
        // list is quoted as it was typed.
        QTest::newRow("transmit outside")
            << QByteArray("5,,175,+,5,,,,,") << "transmit frequency 180.000000 MHz is outside";
        QTest::newRow("split outside")
            << QByteArray("5,,440,split,300,,,,,") << "transmit frequency 300.000000 MHz";
        QTest::newRow("no frequency") << QByteArray("5,,,,,,,,,") << "no receive frequency";
        // Zero counts as a missing frequency, not as one outside the bands.
        QTest::newRow("zero frequency") << QByteArray("5,,0,,,,,,,") << "no receive frequency";
        QTest::newRow("frequency text")
            << QByteArray("5,,abc,,,,,,,") << "Frequency 'abc' is not a number";
        QTest::newRow("offset text")
            << QByteArray("5,,145,+,x,,,,,") << "Offset 'x' is not a number";
        QTest::newRow("location 0")
            << QByteArray("0,,145,,,,,,,") << "location '0' is not a channel 1-128";
        QTest::newRow("location 129") << QByteArray("129,,145,,,,,,,") << "location '129'";
        QTest::newRow("location text") << QByteArray("x,,145,,,,,,,") << "location 'x'";
        QTest::newRow("duplicate location")
            << QByteArray("1,,145,,,,,,,") << "location 1 was already given on line 2";
        QTest::newRow("duplex") << QByteArray("5,,145,x,,,,,,") << "duplex 'x'";
        QTest::newRow("tone too high")
            << QByteArray("5,,145,,,Tone,300,,,") << "tone '300' is not a CTCSS tone";
        QTest::newRow("tone too low") << QByteArray("5,,145,,,TSQL,,60,,") << "tone '60'";
        QTest::newRow("tone missing") << QByteArray("5,,145,,,Tone,,,,") << "tone ''";
        // 8 and 9 are not octal digits. The next case has four digits, whereas a code of two
        // digits is accepted and filled up, as importForms_data() shows.
        QTest::newRow("DTCS not octal")
            << QByteArray("5,,145,,,DTCS,,,089,") << "DTCS code '089' is not three octal digits";
        QTest::newRow("DTCS too long") << QByteArray("5,,145,,,DTCS,,,0231,") << "DTCS code '0231'";
        QTest::newRow("polarity") << QByteArray("5,,145,,,DTCS,,,023,NX") << "DTCS polarity 'NX'";
        QTest::newRow("reverse tone squelch")
            << QByteArray("5,,145,,,TSQL-R,,,,") << "tone mode 'TSQL-R' cannot be stored";
        QTest::newRow("cross mode")
            << QByteArray("5,,145,,,Cross,,,,,,Tone->Tone->") << "cross mode 'Tone->Tone->'";
        QTest::newRow("AM") << QByteArray("5,,145,,,,,,,,,,AM") << "mode 'AM' is not FM or NFM";
        QTest::newRow("power word") << QByteArray("5,,145,,,,,,,,,,FM,,,Mid") << "power 'Mid'";
        // Numbers beyond any radio frequency are refused before any arithmetic.
        QTest::newRow("split to 1e14 MHz")
            << QByteArray("5,,146.52,split,1e14")
            << "Offset '1e14' is beyond any radio frequency (10 GHz)";
        QTest::newRow("plus a huge offset")
            << QByteArray("5,,146.52,+,9.3e13") << "Offset '9.3e13' is beyond";
        // Subtracting a negative offset would add it, so the size of the number has to be checked
        // without regard to its sign.
        QTest::newRow("minus a huge negative offset")
            << QByteArray("5,,146.52,-,-1e300") << "Offset '-1e300' is beyond";
        // 1e400 does not fit in a double, yet the message must call it too large and not say that
        // it is no number. The text nan further down is the opposite case.
        QTest::newRow("offset too large for a double")
            << QByteArray("5,,146.52,+,1e400") << "Offset '1e400' is beyond";
        QTest::newRow("offset just above 10 GHz")
            << QByteArray("5,,146.52,+,10000.001") << "Offset '10000.001' is beyond";
        // Exactly 10 GHz passes the check on size and is then refused by the band check: 146.52 -
        // 10000 = -9853.48. With the case above, this pins the bound from both sides.
        QTest::newRow("offset 10 GHz")
            << QByteArray("5,,146.52,-,10000") << "transmit frequency -9853.480000 MHz is outside";
        QTest::newRow("frequency 1e14")
            << QByteArray("5,,1e14") << "Frequency '1e14' is beyond any radio frequency";
        QTest::newRow("infinite frequency") << QByteArray("5,,inf") << "Frequency 'inf' is beyond";
        QTest::newRow("minus infinite frequency")
            << QByteArray("5,,-inf") << "Frequency '-inf' is beyond";
        QTest::newRow("frequency not a number")
            << QByteArray("5,,nan") << "Frequency 'nan' is not a number";
        QTest::newRow("huge tone")
            << QByteArray("5,,145,,,Tone,1e300") << "tone '1e300' is not a CTCSS tone";
        QTest::newRow("infinite tone") << QByteArray("5,,145,,,TSQL,,-inf") << "tone '-inf'";
        // The length is given because the text holds a NUL, at which the constructor would
        // otherwise stop. The location must not be read as 3, and the NUL is shown as \x00.
        QTest::newRow("location with a NUL byte")
            << QByteArray("3\0,,145", 7) << "location '3\\x00' is not a channel 1-128";
        QTest::newRow("location with trailing garbage") << QByteArray("3x,,145") << "location '3x'";
        QTest::newRow("location with a decimal point")
            << QByteArray("3.0,,145") << "location '3.0'";
        QTest::newRow("location with a sign") << QByteArray("+3,,145") << "location '+3'";
    }

    void badRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, reason);
        const QByteArray csv = Header + "\n1,,145,,,,,,,\n" + row + "\n3,,146,,,,,,,\n";
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        // A bad row is no error of the list: error stays empty, rowCount still counts the row, and
        // the channels on both sides of it are taken.
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.rowCount, 3);
        QCOMPARE(result.channels.size(), 2);
        QCOMPARE(result.channels[0].location, 1);
        QCOMPARE(result.channels[1].location, 3);
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(result.skipped[0].line, 3);
        QVERIFY2(result.skipped[0].reason.startsWith(reason), qPrintable(result.skipped[0].reason));
        QVERIFY(result.report(En)[0].startsWith(QStringLiteral("line 3: ") + reason));
    }

    // The row that once crashed the program: the offset became a frequency
    // beyond a 64-bit integer, and the text of its message recursed without end.
    void splitToAnAbsurdFrequency()
    {
        // 1e14 MHz is 1e20 Hz, while a signed 64-bit integer ends near 9.2e18. Both languages are
        // run because each has its own message text.
        for (const Language lang : {Language::English, Language::Chinese}) {
            const CsvImport result = importChannelsCsv(
                "Location,Frequency,Duplex,Offset\n1,146.52,split,1e14\n", BandLimits(), lang);
            QVERIFY(result.error.isEmpty());
            QVERIFY(result.channels.isEmpty());
            QCOMPARE(result.skipped.size(), 1);
            QCOMPARE(result.skipped[0].line, 2);
            QCOMPARE(result.skipped[0].reason,
                     lang == En
                         ? QStringLiteral("Offset '1e14' is beyond any radio frequency (10 GHz)")
                         : QStringLiteral("Offset '1e14' 超出任何无线电频率（10 GHz）"));
        }
    }

    // A message quotes a field shortened and with its control characters shown.
    void quotedFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("quoted");
        // Forty characters is the longest field quoted in full. With one more, the first forty are
        // kept and "..." is added.
        const QString forty = QString(40, QLatin1Char('x'));
        QTest::newRow("plain") << "AM"
                               << "AM";
        QTest::newRow("forty characters") << forty << forty;
        QTest::newRow("forty-one characters") << forty + "y" << forty + "...";
        QTest::newRow("a megabyte")
            << QString(1 << 20, QLatin1Char('z')) << QString(40, QLatin1Char('z')) + "...";
        QTest::newRow("NUL") << QString::fromLatin1("3\0", 2) << "3\\x00";
        // The escape byte alone is replaced. The rest of the sequence is plain text and stays,
        // which is harmless once the byte that starts it is gone.
        QTest::newRow("escape sequence") << "\x1b[2J\x1b[31mred"
                                         << "\\x1b[2J\\x1b[31mred";
        QTest::newRow("tab, CR, LF") << "a\tb\rc\nd"
                                     << "a\\x09b\\x0dc\\x0ad";
        QTest::newRow("DEL and C1") << QString::fromUtf8("a\x7f\xc2\x85"
                                                         "b")
                                    << "a\\x7f\\x85b";
        QTest::newRow("direction override") << QString::fromUtf8("abc\u202Edef") << "abc\\u202edef";
        QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << "a\\u2028b";
        QTest::newRow("CJK kept") << QStringLiteral("中文名") << QStringLiteral("中文名");
        // A character outside the basic plane counts once and is never cut in half.
        const QString clef = QString::fromUtf8("\U0001D11E");
        // 39 letters and one clef are forty characters but 41 UTF-16 units, as the clef takes two.
        // The cut must fall after the first clef, so counting units would split the pair.
        QTest::newRow("pair at the cut") << QString(39, QLatin1Char('x')) + clef + clef
                                         << QString(39, QLatin1Char('x')) + clef + "...";
        // Half of a surrogate pair is no character by itself, so it is shown by its number.
        QTest::newRow("lone half") << QString(QChar(0xD800)) << "\\ud800";
    }
    void quotedFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, quoted);
        QCOMPARE(quotedField(field), quoted);
    }

    // A long field makes a short reason, not a message as long as the field.
    void longFieldInAReason()
    {
        // 60000 bytes stay under the bound of 64 KiB for a row, so the row is refused for its mode
        // and not for its length.
        const QByteArray mode(60000, 'Q');
        const CsvImport result = importChannelsCsv(
            "Location,Frequency,Mode\n1,145,\"" + mode + "\"\n", BandLimits(), En);
        QCOMPARE(result.skipped.size(), 1);
        QCOMPARE(
            result.skipped[0].reason,
            QStringLiteral("mode '%1...' is not FM or NFM").arg(QString(40, QLatin1Char('Q'))));
    }

    void controlCharactersNeverEchoed()
    {
        // An array and not a pointer, so that sizeof gives the full length in spite of the NUL
        // inside. The 1 subtracted below leaves out the terminator of the literal.
        static const char list[] =
            "Location,Frequency,Tone\n\x07\x1b]0;x\x07,145,\n2,145,\x1b[1m\0\n";
        const CsvImport result =
            importChannelsCsv(QByteArray(list, sizeof(list) - 1), BandLimits(), En);
        QCOMPARE(result.skipped.size(), 2);
        for (const QString &line : result.report(En)) {
            // Looks at the finished report lines, so a control character that got in by another
            // way than the quoted field would also be found. The exact texts are checked after the
            // loop.
            for (const QChar c : line)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7F, qPrintable(line));
        }
        QCOMPARE(result.skipped[0].reason,
                 QStringLiteral("location '\\x07\\x1b]0;x\\x07' is not a channel 1-128"));
        QCOMPARE(result.skipped[1].reason,
                 QStringLiteral("tone mode '\\x1b[1m\\x00' cannot be stored"));
    }

    // A name is taken as the radio can hold it, and the report says so per row.
    void namesChanged_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The space counts as one of the six characters, so "MVHF K01" keeps its space and loses
        // "01".
        QTest::newRow("cut to six") << QByteArray("MVHF K01") << "MVHF K"
                                    << "name 'MVHF K01' stored as 'MVHF K'"
                                    << "名称 'MVHF K01' 存为 'MVHF K'";
        // Leaving out the dot and the slash gives ABC. The stored text is padded to six
        // characters, but the note quotes it without the padding.
        QTest::newRow("characters left out") << QByteArray("A.B/C") << "ABC   "
                                             << "name 'A.B/C' stored as 'ABC'"
                                             << "名称 'A.B/C' 存为 'ABC'";
        // With no usable character left, the name is stored as an empty text, not as six spaces,
        // and the note has a wording of its own.
        QTest::newRow("CJK becomes empty")
            << QByteArray("中文台") << ""
            << "name '中文台' has no character the radio can show; stored without a name"
            << "名称 '中文台' 没有电台能显示的字符，存为无名称";
        QTest::newRow("a long name is quoted short")
            << QByteArray(100, 'n') << "NNNNNN"
            << QStringLiteral("name '%1...' stored as 'NNNNNN'").arg(QString(40, 'n'))
            << QStringLiteral("名称 '%1...' 存为 'NNNNNN'").arg(QString(40, 'n'));
        // Changing to capitals and padding do not count as a change, so no note is expected. An
        // empty text in the last two columns stands for that.
        QTest::newRow("small letters are no change") << QByteArray("home") << "HOME  "
                                                     << ""
                                                     << "";
        QTest::newRow("six characters") << QByteArray("RPT 12") << "RPT 12"
                                        << ""
                                        << "";
        QTest::newRow("no name") << QByteArray("") << ""
                                 << ""
                                 << "";
    }
    void namesChanged()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, stored);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        for (const Language lang : {Language::English, Language::Chinese}) {
            const CsvImport result = importChannelsCsv(
                "Location,Name,Frequency\n4,\"" + name + "\",145\n", BandLimits(), lang);
            QVERIFY(result.skipped.isEmpty());
            QCOMPARE(result.channels.size(), 1);
            // The stored name must be the same in both languages. Just the note differs.
            QCOMPARE(result.channels[0].texts[ColName], stored);
            const QString note = lang == En ? english : chinese;
            if (note.isEmpty()) {
                QVERIFY(result.notes.isEmpty());
                continue;
            }
            QCOMPARE(result.notes.size(), 1);
            QCOMPARE(result.notes[0].line, 2);
            QCOMPARE(result.notes[0].text, note);
            QCOMPARE(result.noteReport(lang),
                     QStringList{
                         (lang == En ? QStringLiteral("line 2: ") : QStringLiteral("第 2 行：")) +
                         note});
        }
    }

    // A record, the list and its row count each have a bound; beyond it the
    // import stops with nothing taken.
    void bounds_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        const QByteArray head = "Location,Frequency,Comment\n1,145,ok\n";
        QTest::newRow("quote never closed")
            << head + "2,146,\"" + QByteArray(70000, 'x') + "\n3,147,\n"
            << "line 3: a row of more than 64 KiB (a quote that is never closed?); nothing was "
               "imported";
        // This quote is closed, but its 70000 line breaks belong to one field and count towards
        // the 64 KiB, or 65536 bytes, of a row.
        QTest::newRow("line breaks inside the quote count")
            << head + "2,146,\"" + QByteArray(70000, '\n') + "\""
            << "line 3: a row of more than 64 KiB";
        QTest::newRow("a long header") << QByteArray("# list\n") + QByteArray(70000, ',') + "\n"
                                       << "line 2: a row of more";
        QTest::newRow("NUL bytes without end of line")
            << head + QByteArray(100000, '\0') << "line 3: a row of more";
        QByteArray rows = "Location,Frequency\n";
        // The <= is intended: counting from 0 it gives one row more than the limit. All of them
        // use location 1, which shows that skipped duplicates count as rows.
        for (int i = 0; i <= CsvRowLimit; ++i)
            rows += "1,145\n";
        QTest::newRow("10001 rows")
            << rows
            << "the list has more than 10000 rows, a channel list a few hundred at most; "
               "nothing was imported";
        QTest::newRow("more than 16 MiB of blank lines")
            << head + QByteArray(int(CsvSizeLimit), '\n')
            << "the list is larger than 16 MiB; nothing was imported";
        // This is one comment line of 16 MiB, far above the bound for a row. It is refused for the
        // size of the list, so a comment is not measured as a row.
        QTest::newRow("more than 16 MiB of comments")
            << head + QByteArray("#").repeated(int(CsvSizeLimit)) << "the list is larger than";
    }
    void bounds()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
        // The list begins with a good row in the cases built on head, and even that one must not
        // be handed out when a bound is broken.
        QVERIFY(result.channels.isEmpty());
        QVERIFY(result.skipped.isEmpty());
        QVERIFY(result.notes.isEmpty());
    }

    void withinTheBounds()
    {
        // A quoted field of just under 64 KiB, with line breaks, is one row.
        QByteArray csv =
            "Location,Frequency,Comment\n1,145,\"" + QByteArray(65000, '\n') + "\"\n2,146,\n";
        CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.channels.size(), 2);
        QCOMPARE(result.channels[1].line, 65003);

        // 10000 rows, and many megabytes of blank lines and comments.
        csv = "Location,Frequency\n";
        // i % 128 + 1 runs through 2 to 128 and then 1, so the first 128 rows give each location
        // once. The other 9872 rows are duplicates, which are skipped but still counted in
        // rowCount.
        for (int i = 1; i <= CsvRowLimit; ++i)
            csv += QByteArray::number(i % 128 + 1) + ",145\n";
        // 8 MiB of line breaks is half of what a list may hold, and blank lines are not counted as
        // rows.
        csv += QByteArray(8 << 20, '\n') + "# end\n";
        result = importChannelsCsv(csv, BandLimits(), En);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.rowCount, CsvRowLimit);
        QCOMPARE(result.channels.size(), 128);
        QCOMPARE(result.skipped.size(), CsvRowLimit - 128);
    }

    // An endless stream is read only up to the bound it breaks.
    void endlessLists_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QString>("error");
        // The most bytes the importer may have taken from the device when it gives up. A row of
        // zeros is allowed twice the record limit, which leaves room for reading in blocks.
        QTest::addColumn<qint64>("mostRead");
        const QByteArray head = "Location,Frequency\n";
        QTest::newRow("zeros") << QByteArray() << QByteArray(1, '\0')
                               << "line 1: a row of more than 64 KiB" << qint64(2 * CsvRecordLimit);
        QTest::newRow("zeros after the header")
            << head << QByteArray(1, '\0') << "line 2: a row of more" << qint64(2 * CsvRecordLimit);
        // One byte past the limit is enough to know that the list is too large, so no more than
        // that may be read.
        QTest::newRow("blank lines")
            << head << QByteArray("\r\n") << "the list is larger than 16 MiB" << CsvSizeLimit + 1;
        // 10000 rows of 6 bytes are 60000 bytes after the header, so 200000 leaves room for blocks
        // but shows that reading stops soon after the row limit. The location repeats, so nearly
        // all the rows are duplicates and still count.
        QTest::newRow("rows") << head << QByteArray("7,145\n")
                              << "the list has more than 10000 rows" << qint64(200000);
    }
    void endlessLists()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, pattern);
        QFETCH(QString, error);
        QFETCH(qint64, mostRead);
        EndlessDevice device(start, pattern);
        // An importer that first collected the whole device would not return from this call.
        const CsvImport result = importChannelsCsv(device, BandLimits(), En);
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
        QVERIFY(result.channels.isEmpty());
        QVERIFY2(device.served <= mostRead, qPrintable(QString::number(device.served)));
    }

    void readError()
    {
        // The device fails after 1000 bytes, by which time it has served the header and many
        // complete rows. They are dropped all the same, and the error text of the device goes into
        // the message.
        EndlessDevice device("Location,Frequency\n", "1,145\n", 1000);
        const CsvImport result = importChannelsCsv(device, BandLimits(), En);
        QCOMPARE(
            result.error,
            QStringLiteral("the list cannot be read (Input/output error); nothing was imported"));
        QVERIFY(result.channels.isEmpty());
    }

    // Each record is decoded by itself: UTF-8, or Latin-1 when it is not.
    void encodingPerRecord()
    {
        // \xE9 alone is not valid UTF-8, so the first row is read as Latin-1 and gives an accented
        // e. The next row is valid UTF-8 and must not be affected by it. The byte order mark must
        // not become part of the name Location.
        const CsvImport result = importChannelsCsv(
            "\xEF\xBB\xBFLocation,Name,Frequency\n1,caf\xE9,145\n2,\xE4\xB8\xAD,146\n",
            BandLimits(), En);
        QCOMPARE(result.channels.size(), 2);
        QCOMPARE(result.noteReport(En),
                 QStringList({QString::fromUtf8("line 2: name 'caf\xC3\xA9' stored as 'CAF'"),
                              QString::fromUtf8("line 3: name '\xE4\xB8\xAD' has no character the "
                                                "radio can show; stored without a name")}));
    }

    // Pasted text is split only as far as the grid has rows.
    void pasteTakesAtMostTheGrid()
    {
        // A heading, a blank line and 1000 rows that begin with a channel number. The heading, the
        // blank line and the number column must all be gone from the result, so the first cell is
        // a frequency.
        QString text = QStringLiteral("Ch\tRX Freq\n\n");
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("%1\t%2\n").arg(i + 1).arg(145.0 + i * 0.0125, 0, 'f', 4);
        const QList<QStringList> rows = clipboardRows(text, En).rows;
        QCOMPARE(rows.size(), MaxPastedRows);
        QCOMPARE(rows.first().first(), QStringLiteral("145.0000"));
        // 145 + 127 * 0.0125 = 146.5875, so this is the 128th row, the last one taken.
        QCOMPARE(rows.last().first(), QStringLiteral("146.5875"));
    }

    void bandLimitsOfTheImage()
    {
        BandLimits limits;
        // Narrower than the default 134-176, under which all three rows would pass. With these
        // limits 135 and 174.5 fall outside, and 136 is in because the lower limit belongs to the
        // band.
        limits.lower[0] = 136;
        limits.upper[0] = 174;
        const CsvImport result =
            importChannelsCsv("Location,Frequency\n1,135\n2,174.5\n3,136\n", limits, En);
        QCOMPARE(result.channels.size(), 1);
        QCOMPARE(result.channels[0].location, 3);
        QCOMPARE(result.skipped.size(), 2);
    }

    // A quote opens a quoted field only at the start of a field, as the
    // common CSV readers do; a line ends with LF, CR LF or a lone CR. Each
    // case gives the lines of the rows taken, in order.
    void quotesAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("a quote inside a field")
            << QByteArray("Location,Frequency,Comment\n1,145,mag mount 5\" whip\n2,146,\n"
                          "3,147,\n4,148,\n")
            << QList<int>{2, 3, 4, 5};
        // The quote in AB"C is an ordinary character, so the semicolon after it still separates.
        // In the next row the quote opens the field, and its semicolon belongs to the name.
        QTest::newRow("a quote inside a name, semicolons")
            << QByteArray("Location;Name;Frequency\n1;AB\"C;145\n2;\"D;E\";146\n")
            << QList<int>{2, 3};
        // A quote that ends an unquoted field must not open one that swallows the next line. Two
        // quotes alone are an empty field.
        QTest::newRow("a field that ends in a quote")
            << QByteArray("Location,Comment,Frequency\n1,12\",145\n2,\"\",146\n")
            << QList<int>{2, 3};
        QTest::newRow("CR-only line ends")
            << QByteArray("Location,Frequency\r1,145\r2,146\r3,147") << QList<int>{2, 3, 4};
        QTest::newRow("a lone CR in a quoted field")
            << QByteArray("Location,Frequency,Comment\r1,145,\"a\rb\"\r2,146,x\r")
            << QList<int>{2, 4};
        QTest::newRow("LF, CR LF and CR mixed, comments")
            << QByteArray("# by hand\rLocation,Frequency\r\n1,145\n# between\r\n2,146\r"
                          "\r3,147\r\n")
            << QList<int>{3, 5, 7};
    }
    void quotesAndLineEnds()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QList<int>, lines);
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY2(result.skipped.isEmpty(), qPrintable(result.report(En).join('\n')));
        QList<int> taken;
        for (const CsvChannel &c : result.channels)
            taken << c.line;
        QCOMPARE(taken, lines);
        // Blank lines and comments are not counted as rows, so the count equals the number of rows
        // taken.
        QCOMPARE(result.rowCount, lines.size());
    }

    void unusableLists_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        // The open field takes in the rest of the list but stays under 64 KiB, so it gets this
        // message and not the one for a row that is too long. The line named is the one where the
        // quote opens.
        QTest::newRow("quoted field never closed")
            << QByteArray("Location,Frequency,Comment\n1,145,ok\n2,146,\"open\n3,147,\n")
            << "line 3: a quoted field opens here and is never closed; nothing was imported";
        QTest::newRow("quoted field never closed, CR line ends")
            << QByteArray("Location,Frequency,Comment\r1,145,\"open\r2,146,\r")
            << "line 2: a quoted field opens here and is never closed; nothing was imported";
        // A list without rows is an error, not an import of zero channels.
        QTest::newRow("no rows") << QByteArray("Location,Frequency\n\n# none\n")
                                 << "the list has no channel rows after its header line";
        QTest::newRow("empty") << QByteArray() << "the file holds no header line";
        QTest::newRow("only comments")
            << QByteArray("# nothing\n\n") << "the file holds no header line";
        QTest::newRow("no Location")
            << QByteArray("Name,Frequency\nA,145\n") << "the header line has no Location column";
        QTest::newRow("no Frequency")
            << QByteArray("Location,Name\n1,A\n") << "the header line has no Frequency column";
    }

    void unusableLists()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
        // Compared in full, unlike in bounds(), so these messages are pinned to the last word.
        QCOMPARE(result.error, error);
        QVERIFY(result.channels.isEmpty());
    }

    void delimited()
    {
        const QList<DelimitedRow> rows = splitDelimited(
            QStringLiteral("a\t\"b\tc\"\t\"d\"\"e\"\r\n#x\t\"y\nz\t\"two\nlines\"\n\nlast"),
            QLatin1Char('\t'), QLatin1Char('#'));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].fields, QStringList({"a", "b\tc", "d\"e"}));
        QCOMPARE(rows[0].line, 1);
        QCOMPARE(rows[1].fields, QStringList({"z", "two\nlines"}));
        QCOMPARE(rows[1].line, 3);
        // The splitter returns a blank line as a row with one empty field. Dropping it is left to
        // the caller.
        QCOMPARE(rows[2].fields, QStringList({""}));
        QCOMPARE(rows[2].line, 5);
        QCOMPARE(rows[3].fields, QStringList({"last"}));
        QCOMPARE(rows[3].line, 6);
        // A field is put in quotes when it holds the separator, a quote or a line break, and a
        // quote inside is doubled.
        QCOMPARE(joinDelimited({"a", "b\tc", "d\"e", "f\ng"}, QLatin1Char('\t')),
                 QStringLiteral("a\t\"b\tc\"\t\"d\"\"e\"\t\"f\ng\""));

        // A quote inside a field is the field's; a lone CR ends a line; a
        // quoted field still open at the end is named by its first line.
        int unclosed = -1;
        const QList<DelimitedRow> strays =
            splitDelimited(QStringLiteral("5\" whip,x\r\"a\"b,\"c\r\nd\"\r\n\"open,e\nf"),
                           QLatin1Char(','), QChar(), &unclosed);
        QCOMPARE(strays.size(), 3);
        QCOMPARE(strays[0].fields, QStringList({"5\" whip", "x"}));
        QCOMPARE(strays[1].fields, QStringList({"ab", "c\r\nd"}));
        QCOMPARE(strays[1].line, 2);
        // The open field takes the separator and the line break with it up to the end of the text,
        // and the row is still returned.
        QCOMPARE(strays[2].fields, QStringList({"open,e\nf"}));
        QCOMPARE(strays[2].line, 4);
        QCOMPARE(unclosed, 4);
        splitDelimited(QStringLiteral("a,\"b\"\"\""), QLatin1Char(','), QChar(), &unclosed);
        // The value was 4 from the call before, so the function must write 0 itself when no field
        // is left open.
        QCOMPARE(unclosed, 0);
        // The first field of a line that starts with the comment character
        // is quoted, so that it is read back.
        QCOMPARE(joinDelimited({"#1", "a#"}, QLatin1Char(','), QLatin1Char('#')),
                 QStringLiteral("\"#1\",a#"));
        // The quoted "#1" is read as a row, and the line that begins with a bare # is dropped as a
        // comment, which leaves one row.
        QCOMPARE(
            splitDelimited(QStringLiteral("\"#1\",a#\n#2,b"), QLatin1Char(','), QLatin1Char('#'))
                .size(),
            1);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
