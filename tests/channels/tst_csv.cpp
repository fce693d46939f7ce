#include "channels/channelcsv.h"
#include "image/codecs.h"

#include <QTest>

using namespace zr;

namespace {

const Language En = Language::English;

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
    t[ColEncode] = tx.isEmpty() ? QString() : encode;
    t[ColName] = name;
    return t;
}

/// A few channels that use every duplex and tone form the layout has.
MemoryImage sampleImage()
{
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
    EncodeChannel(image, RecordKind::Memory, 10, channel("433.50000", "", "67.0", "None"), En);
    EncodeChannel(image, RecordKind::Memory, 11,
                  channel("438.50000", "431.10000", "D025N", "D026I"), En);
    EncodeChannel(image, RecordKind::Memory, 12, channel("145.60000", "145.00000", "None", "D411N"),
                  En);
    EncodeChannel(image, RecordKind::Memory, 128, channel("150.00000", "150.00000", "71.9", "69.3"),
                  En);
    return image;
}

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
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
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
        const CsvImport result =
            importChannelsCsv(exportChannelsCsv(original), original.bandLimits(), En);
        QVERIFY(result.error.isEmpty());
        QVERIFY2(result.skipped.isEmpty(), qPrintable(result.report(En).join('\n')));
        QCOMPARE(result.rowCount, 8);
        MemoryImage copy;
        applyCsvChannels(copy, result.channels, En);
        QCOMPARE(copy.bytes().toHex(' '), original.bytes().toHex(' '));
    }

    // The bytes one imported row gives, pinned.
    void importedBytes()
    {
        MemoryImage image;
        const CsvImport result =
            importChannelsCsv(Header + "\n5,rpt1,145.5,-,0.6,Tone,88.5,,,,,,FM,,S,5.0W,,,,,\n",
                              image.bandLimits(), En);
        QCOMPARE(result.channels.size(), 1);
        applyCsvChannels(image, result.channels, En);
        QCOMPARE(image.read(0x40, 16).toHex(' '),
                 QByteArray("14 55 00 00 14 49 00 00 ff ff 08 85 18 00 ff ff"));
        QCOMPARE(image.read(0x820, 8), QByteArray("RPT1  \xff\xff"));
        QCOMPARE(image.byte(Region::InUseMap), 0x10);
        QCOMPARE(image.byte(Region::ScanAddMap), 0x00);
    }

    // Hand-written lists in each form other tools and spreadsheets produce.
    void importForms_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("texts"); // rx|tx|decode|encode|power|scan|bw|name

        QTest::newRow("full row") << Header + "\n7,Home,145.500000,+,0.600000,TSQL,88.5,123.0,023,"
                                              "NN,023,Tone->Tone,NFM,5.00,,1.0W,,,,,\n"
                                  << 7 << "145.50000|146.10000|123.0|123.0|Low|Yes|Narrow|HOME  ";
        QTest::newRow("comments, BOM, CRLF, blank lines")
            << QByteArray("\xEF\xBB\xBF# exported by hand\r\n\r\n") + Header +
                   "\r\n# a comment between rows\r\n\r\n3,,433.5,,,,,,,,,,FM,,,,,,,,\r\n"
            << 3 << "433.50000|433.50000|None|None|High|Yes|Wide|";
        QTest::newRow("quoted fields")
            << QByteArray("Location,\"Name\",Frequency,Comment\n"
                          "\"9\",\"a,b\"\"c\",\"145.0125\",\"two\nlines\"\n")
            << 9 << "145.01250|145.01250|None|None|High|Yes|Wide|ABC   ";
        QTest::newRow("any order, unknown columns, case")
            << QByteArray("power,Color,frequency,LOCATION,tone,rtonefreq,Extra\n"
                          "Low,red,446.1,12,Tone,100,x\n")
            << 12 << "446.10000|446.10000|None|100.0|Low|Yes|Wide|";
        QTest::newRow("only Location and Frequency")
            << QByteArray("Location,Frequency\n128,150\n") << 128
            << "150.00000|150.00000|None|None|High|Yes|Wide|";
        QTest::newRow("semicolons, decimal comma")
            << QByteArray("Location;Name;Frequency;Duplex;Offset;Power\n"
                          "2;Rep;145,6;-;0,6;4W\n")
            << 2 << "145.60000|145.00000|None|None|High|Yes|Wide|REP   ";
        QTest::newRow("split to the other band")
            << QByteArray("Location,Frequency,Duplex,Offset\n1,440,split,145.2\n") << 1
            << "440.00000|145.20000|None|None|High|Yes|Wide|";
        QTest::newRow("receive only drops the transmit tone")
            << QByteArray(
                   "Location,Frequency,Duplex,Offset,Tone,rToneFreq\n1,440,off,0,Tone,88.5\n")
            << 1 << "440.00000||None||High|Yes|Wide|";
        QTest::newRow("DTCS both ways, polarity, short code")
            << QByteArray("Location,Frequency,Tone,DtcsCode,DtcsPolarity\n4,145,DTCS,23,RN\n") << 4
            << "145.00000|145.00000|D023N|D023I|High|Yes|Wide|";
        QTest::newRow("DTCS without polarity")
            << QByteArray("Location,Frequency,Tone,DtcsCode\n4,145,DTCS,754\n") << 4
            << "145.00000|145.00000|D754N|D754N|High|Yes|Wide|";
        QTest::newRow("Cross Tone->DTCS")
            << QByteArray("Location,Frequency,Tone,rToneFreq,RxDtcsCode,DtcsPolarity,CrossMode\n"
                          "5,145,Cross,71.9,606,NR,Tone->DTCS\n")
            << 5 << "145.00000|145.00000|D606I|71.9|High|Yes|Wide|";
        QTest::newRow("Cross Tone->")
            << QByteArray("Location,Frequency,Tone,rToneFreq,CrossMode\n5,145,Cross,71.9,Tone->\n")
            << 5 << "145.00000|145.00000|None|71.9|High|Yes|Wide|";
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
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("reason");

        QTest::newRow("below the bands")
            << QByteArray("5,,100,,,,,,,")
            << "frequency 100 MHz is outside the bands 134-176 / 400-480 MHz";
        QTest::newRow("between the bands")
            << QByteArray("5,,200.5,,,,,,,") << "frequency 200.5 MHz is outside the bands";
        QTest::newRow("upper edge")
            << QByteArray("5,,176.0,,,,,,,") << "frequency 176.0 MHz is outside";
        QTest::newRow("transmit outside")
            << QByteArray("5,,175,+,5,,,,,") << "transmit frequency 180.000000 MHz is outside";
        QTest::newRow("split outside")
            << QByteArray("5,,440,split,300,,,,,") << "transmit frequency 300.000000 MHz";
        QTest::newRow("no frequency") << QByteArray("5,,,,,,,,,") << "no receive frequency";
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
    }

    void badRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, reason);
        const QByteArray csv = Header + "\n1,,145,,,,,,,\n" + row + "\n3,,146,,,,,,,\n";
        const CsvImport result = importChannelsCsv(csv, BandLimits(), En);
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

    void bandLimitsOfTheImage()
    {
        BandLimits limits;
        limits.lower[0] = 136;
        limits.upper[0] = 174;
        const CsvImport result =
            importChannelsCsv("Location,Frequency\n1,135\n2,174.5\n3,136\n", limits, En);
        QCOMPARE(result.channels.size(), 1);
        QCOMPARE(result.channels[0].location, 3);
        QCOMPARE(result.skipped.size(), 2);
    }

    void unusableLists_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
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
        QCOMPARE(rows[2].fields, QStringList({""}));
        QCOMPARE(rows[2].line, 5);
        QCOMPARE(rows[3].fields, QStringList({"last"}));
        QCOMPARE(rows[3].line, 6);
        QCOMPARE(joinDelimited({"a", "b\tc", "d\"e", "f\ng"}, QLatin1Char('\t')),
                 QStringLiteral("a\t\"b\tc\"\t\"d\"\"e\"\t\"f\ng\""));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
