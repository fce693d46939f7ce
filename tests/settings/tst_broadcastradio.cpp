/*
 * Checks how the broadcast radio settings and frequencies are converted between the bytes of a
 * memory image and the values and texts shown to the user. Most cases are table rows: a _data
 * method supplies the inputs and the expected result, and the method of the same name runs once
 * for each row. Frequencies take four bytes each from 0xC94 on, index 0 being the VFO and the
 * later ones the channels. The settings sit just before them in 0xC90 and 0xC91, where a write
 * must leave the bits of other owners as they were. Each case builds its own image, so the rows do
 * not depend on their order.
 */
#include "settings/broadcastradio.h"

#include <QTest>

using namespace zr;
using namespace zr::BroadcastRadio;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestBroadcastRadio : public QObject
{
    Q_OBJECT

private slots:
    void defaultImage()
    {
        MemoryImage image;
        const Settings s = readSettings(image);
        QCOMPARE(s.band, 2);
        QCOMPARE(s.step, 1);
        QCOMPARE(s.channel, 0);
        QCOMPARE(s.workMode, 0);
        QCOMPARE(bandTexts().at(s.band), QStringLiteral("76.0~108.0MHz"));
        QCOMPARE(stepTexts().at(s.step), QStringLiteral("50K"));
        QCOMPARE(ReadRadioFrequency(image, 0, s.band), QStringLiteral("87.50"));
        // Index 0 was checked above; the channels of a new image are empty and read as an empty
        // text, not as a band limit.
        for (int k = 1; k < FrequencyCount; ++k)
            QCOMPARE(ReadRadioFrequency(image, k, s.band), QString());
    }

    void commitEntry_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");
        // The entry goes down to the 0.05 MHz grid, not to the nearest point: 100.07 would become
        // 100.05 either way, but 99.999 below becomes 99.95 and not 100.00.
        QTest::newRow("grid down") << 0 << "100.07"
                                   << "100.05";
        QTest::newRow("above upper") << 0 << "120"
                                     << "108.00";
        QTest::newRow("below lower") << 0 << "50"
                                     << "87.50";
        QTest::newRow("rounds down") << 0 << "99.999"
                                     << "99.95";
        QTest::newRow("on grid") << 0 << "88"
                                 << "88.00";
        QTest::newRow("exact upper") << 0 << "108"
                                     << "108.00";
        QTest::newRow("empty stays") << 0 << ""
                                     << "";
        // A point without digits counts as zero and is raised to the lower limit, while an empty
        // entry stays empty.
        QTest::newRow("lone point") << 0 << "."
                                    << "87.50";
        // The text is cut at the second point. Merely skipping that point would give 90.15, which
        // is on the grid and would stay.
        QTest::newRow("second point ignored") << 2 << "90.1.5"
                                              << "90.10";
        // Entries are first rounded to 10 Hz, halves to the even count, and then lowered to the
        // grid. Here 9004999.5 becomes 9005000, which is 90.05 exactly; in the next row 9004998.5
        // becomes 9004998, which falls to 90.00.
        QTest::newRow("half 10 Hz up to even") << 2 << "90.049995"
                                               << "90.05";
        QTest::newRow("half 10 Hz down to even") << 2 << "90.049985"
                                                 << "90.00";
        QTest::newRow("past half up, then grid") << 2 << "90.0499851"
                                                 << "90.00";
        // Counted in units of 10 Hz this number exceeds a signed 64-bit integer, so the row shows
        // that a huge entry ends at the upper limit and does not wrap round.
        QTest::newRow("huge") << 1 << "99999999999999"
                              << "91.00";
        QTest::newRow("band 3 lower") << 3 << "64.99"
                                      << "65.00";
        QTest::newRow("band 1 inside") << 1 << "76.04"
                                       << "76.00";
    }
    void commitEntry()
    {
        QFETCH(int, band);
        QFETCH(QString, typed);
        QFETCH(QString, committed);
        QCOMPARE(BroadcastRadio::commitEntry(typed, band), committed);
    }

    void writeFrequency_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Eight decimal digits, two to a byte, count units of 10 Hz: 87.50 MHz is 08750000. An
        // empty text is stored as four FF bytes.
        QTest::newRow("vfo 87.50") << 0 << "87.50" << hex("08 75 00 00");
        QTest::newRow("channel 0 88") << 1 << "88.00" << hex("08 80 00 00");
        QTest::newRow("channel 9 108") << 10 << "108.00" << hex("10 80 00 00");
        QTest::newRow("vfo shortest 65") << 0 << "65" << hex("06 50 00 00");
        QTest::newRow("empty") << 3 << "" << hex("FF FF FF FF");
    }
    void writeFrequency()
    {
        QFETCH(int, k);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        const QByteArray before = image.bytes();
        WriteRadioFrequency(image, k, text);
        const int at = 0xC94 + 4 * k;
        QCOMPARE(image.read(at, 4), bytes);
        // Compares the rest of the 0x1000 bytes, leaving out just the four written ones. For k =
        // 10 those start at 0xC94 + 40 = 0xCBC.
        QCOMPARE(image.read(0, at) + image.read(at + 4, 0x1000 - at - 4),
                 before.left(at) + before.mid(at + 4));
    }

    void readFrequency_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << hex("10 00 50 00") << 4 << 0 << "100.05";
        // 08755500 is 87.555 MHz, which is rounded and not cut to two decimals.
        QTest::newRow("rounds to hundredths") << hex("08 75 55 00") << 1 << 0 << "87.56";
        // An erased VFO shows the lower limit of the band in its shortest form, 87.5 and not
        // 87.50. An erased channel shows nothing.
        QTest::newRow("empty vfo band 0") << hex("FF FF FF FF") << 0 << 0 << "87.5";
        QTest::newRow("empty vfo band 1") << hex("FF FF FF FF") << 0 << 1 << "76";
        QTest::newRow("empty vfo band 3") << hex("FF FF FF FF") << 0 << 3 << "65";
        QTest::newRow("empty channel") << hex("FF FF FF FF") << 2 << 0 << "";
        // A single nibble above 9 makes the whole frequency count as empty, even in the last
        // digit, which would not be shown. All zeros are valid digits and read as 0.00.
        QTest::newRow("one bad nibble") << hex("08 75 00 0A") << 2 << 0 << "";
        QTest::newRow("zero") << hex("00 00 00 00") << 2 << 0 << "0.00";
    }
    void readFrequency()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, k);
        QFETCH(int, band);
        QFETCH(QString, shown);
        MemoryImage image;
        image.write(0xC94 + 4 * k, bytes);
        QCOMPARE(ReadRadioFrequency(image, k, band), shown);
    }

    void settingsKeepForeignBits_data()
    {
        QTest::addColumn<int>("c90");
        QTest::addColumn<int>("c91");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("c90After");
        QTest::addColumn<int>("c91After");
        QTest::newRow("default unchanged") << 0x00 << 0x14 << 2 << 1 << 0x00 << 0x14;
        QTest::newRow("band 0 step 100K") << 0x05 << 0x14 << 0 << 0 << 0x05 << 0x00;
        // In 0xC91 the band takes bits 1 and 2 and the step bit 4. Band 3 with step 1 sets 0x16,
        // and 0xE9 | 0x16 is 0xFF; the other bits stay.
        QTest::newRow("foreign bits kept") << 0x09 << 0xE9 << 3 << 1 << 0x09 << 0xFF;
        // A stored channel above 9 is read as 0 and written back that way. In 0xC91, clearing 0x16
        // from 0xFF leaves 0xE9, and band 1 adds 0x02 to give 0xEB.
        QTest::newRow("channel above 9 to 0") << 0x0A << 0xFF << 1 << 0 << 0x00 << 0xEB;
        QTest::newRow("erased channel to 0") << 0xFF << 0x00 << 0 << 0 << 0x00 << 0x00;
    }
    void settingsKeepForeignBits()
    {
        QFETCH(int, c90);
        QFETCH(int, c91);
        QFETCH(int, band);
        QFETCH(int, step);
        QFETCH(int, c90After);
        QFETCH(int, c91After);
        MemoryImage image;
        image.setByte(0xC90, quint8(c90));
        image.setByte(0xC91, quint8(c91));
        // These two neighbours hold marker values, so a write that runs past 0xC91 would show.
        image.setByte(0xC92, 0x5A);
        image.setByte(0xC93, 0xA5);
        // Only band and step are replaced; the channel makes the trip through the struct, which is
        // where an invalid one turns into 0.
        Settings s = readSettings(image);
        s.band = band;
        s.step = step;
        writeSettings(image, s);
        QCOMPARE(int(image.byte(0xC90)), c90After);
        QCOMPARE(int(image.byte(0xC91)), c91After);
        QCOMPARE(int(image.byte(0xC92)), 0x5A);
        QCOMPARE(int(image.byte(0xC93)), 0xA5);
    }
};

QTEST_GUILESS_MAIN(TestBroadcastRadio)
#include "tst_broadcastradio.moc"
