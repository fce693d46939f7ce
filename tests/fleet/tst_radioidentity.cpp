/*
 * Tests how per-radio values are checked, placed into a shared memory image, read from and written
 * to a list file, and counted up across a fleet. Table-driven slots take their rows from the
 * matching _data slot, and a row carries both the input and the expected outcome. The PTT ID type
 * is passed in through the image rather than as an argument, because the rules for the Bot and Eot
 * values depend on it. Error texts are compared in English, partly word for word, so rewording a
 * message in the code under test means changing it here too.
 */
#include "fleet/radioidentity.h"
#include "settings/optionalfeatures.h"
#include "signalling/dtmfblock.h"
#include "signalling/fivetoneblock.h"
#include "signalling/mskcodes.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;
using namespace zr::fleet;

// QTest keeps column values in a QVariant, so both enums must be known to the meta type system
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(zr::fleet::IdentityField)
Q_DECLARE_METATYPE(zr::PttIdType)

namespace {

// Starts from a default image and sets the single option that decides how Bot and Eot values are
// judged and stored.
MemoryImage imageWithPttIdType(PttIdType type)
{
    MemoryImage image;
    writeOptionField(image, OptionField::PttIdType, int(type));
    return image;
}

// Gives a radio at most one value of its own. With the defaults the value stays empty, which means
// the radio takes what the image holds.
RadioIdentity radio(const QString &port, IdentityField field = IdentityField::DtmfId,
                    const QString &value = QString())
{
    RadioIdentity r;
    r.port = port;
    r[field] = value;
    return r;
}

} // namespace

// The slots share no state: each builds its own images and radios, so they can run alone or in any
// order.
class TestRadioIdentity : public QObject
{
    Q_OBJECT

private slots:
    // The taken column says whether valueProblem must return an empty text. Rows come in pairs
    // around a limit, such as 8 DTMF keys taken and 9 refused.
    void fieldRules_data()
    {
        QTest::addColumn<IdentityField>("field");
        QTest::addColumn<PttIdType>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        using F = IdentityField;
        const PttIdType msk = PttIdType::Msk;
        QTest::newRow("dtmf 3 keys") << F::DtmfId << msk << "101" << true;
        QTest::newRow("dtmf 8 keys with * #") << F::DtmfId << msk << "12*#ABCD" << true;
        QTest::newRow("dtmf lower case raised") << F::DtmfId << msk << "abc" << true;
        QTest::newRow("dtmf 2 keys, the dialog puts the old back")
            << F::DtmfId << msk << "12" << false;
        QTest::newRow("dtmf 9 keys") << F::DtmfId << msk << "123456789" << false;
        // Three keys are long enough, so only the letter can be the cause: the keys end at D.
        QTest::newRow("dtmf E is no key") << F::DtmfId << msk << "12E" << false;
        QTest::newRow("5-tone 5 digits") << F::FiveToneId << msk << "1A2B3" << true;
        // Unlike the DTMF ID, a short 5-tone code is taken; the storing test below shows it filled
        // up with F.
        QTest::newRow("5-tone short code") << F::FiveToneId << msk << "12" << true;
        QTest::newRow("5-tone 6 digits") << F::FiveToneId << msk << "123456" << false;
        QTest::newRow("5-tone G") << F::FiveToneId << msk << "1G" << false;
        QTest::newRow("msk 4") << F::MskId << msk << "0a1f" << true;
        QTest::newRow("msk 5") << F::MskId << msk << "01011" << false;
        // Four characters with the space counted, so the length is right and the space itself is
        // refused.
        QTest::newRow("msk space") << F::MskId << msk << "01 1" << false;
        QTest::newRow("bot, type MSK, text") << F::Bot << msk << "TALVER" << true;
        QTest::newRow("bot, type MSK, 7") << F::Bot << msk << "TALVERS" << false;
        // Only three characters, well under the limit of six; it is refused because the last one
        // does not fit in a single byte.
        QTest::newRow("eot, type MSK, beyond one byte") << F::Eot << msk << "AB\u4E2D" << false;
        QTest::newRow("bot, type DTMF, 3") << F::Bot << PttIdType::Dtmf << "123" << true;
        QTest::newRow("bot, type DTMF, hex raised") << F::Bot << PttIdType::Dtmf << "12ab" << true;
        QTest::newRow("bot, type DTMF, 2") << F::Bot << PttIdType::Dtmf << "12" << false;
        // The same star is a valid key in a DTMF ID, but not in a Bot or Eot value of the DTMF
        // type.
        QTest::newRow("eot, type DTMF, *") << F::Eot << PttIdType::Dtmf << "12*" << false;
        QTest::newRow("eot, type 5-tone, 5") << F::Eot << PttIdType::FiveTone << "12345" << true;
        // For the 5-tone type a shorter value is not filled up as the 5-tone ID is: four digits
        // are refused.
        QTest::newRow("eot, type 5-tone, 4") << F::Eot << PttIdType::FiveTone << "1234" << false;
        QTest::newRow("message") << F::PowerOnMessage << msk << "ZR 0+1" << true;
        QTest::newRow("message lower case raised") << F::PowerOnMessage << msk << "zr01" << true;
        QTest::newRow("message underscore") << F::PowerOnMessage << msk << "ZR_01" << false;
        QTest::newRow("message 7") << F::PowerOnMessage << msk << "ZR74001" << false;
        QTest::newRow("empty keeps, never refused") << F::DtmfId << msk << "" << true;
    }
    // Builds an image with the row's type and asks valueProblem for its verdict. An empty answer
    // means the value is taken.
    void fieldRules()
    {
        QFETCH(IdentityField, field);
        QFETCH(PttIdType, type);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        const MemoryImage image = imageWithPttIdType(type);
        const QString why = valueProblem(image, field, value, Language::English);
        QCOMPARE(why.isEmpty(), taken);
        if (!taken) {
            // A refusal has to open with the caption of its field and quote the value, so that the
            // user can find the cell it speaks of.
            QVERIFY2(why.startsWith(identityFieldCaption(field, Language::English)),
                     qPrintable(why));
            QVERIFY2(why.contains(value), qPrintable(why));
            // Only the presence of a Chinese message is checked, not its wording.
            QVERIFY(!valueProblem(image, field, value, Language::Chinese).isEmpty());
        }
    }

    // The value column holds what the user types and readBack what the field's own reader returns,
    // so rows differ where storing changes the value: 1a2 comes back as 1A2FF, raised and filled
    // up to five digits.
    void eachFieldLandsWhereItsDialogStoresIt_data()
    {
        QTest::addColumn<IdentityField>("field");
        QTest::addColumn<PttIdType>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        using F = IdentityField;
        QTest::newRow("dtmf") << F::DtmfId << PttIdType::Msk << "10a*"
                              << "10A*";
        QTest::newRow("5-tone") << F::FiveToneId << PttIdType::Msk << "1a2"
                                << "1A2FF";
        QTest::newRow("msk") << F::MskId << PttIdType::Msk << "0101"
                             << "0101";
        QTest::newRow("bot msk") << F::Bot << PttIdType::Msk << "Unit1"
                                 << "Unit1";
        QTest::newRow("eot dtmf") << F::Eot << PttIdType::Dtmf << "4567"
                                  << "4567";
        QTest::newRow("bot 5-tone") << F::Bot << PttIdType::FiveTone << "abcde"
                                    << "ABCDE";
        QTest::newRow("message") << F::PowerOnMessage << PttIdType::Msk << "car 7"
                                 << "CAR 7";
    }
    // Applies one value with imageFor, reads it back with the reader of that field, then compares
    // the whole image with the original to prove that no byte outside the field has changed.
    void eachFieldLandsWhereItsDialogStoresIt()
    {
        QFETCH(IdentityField, field);
        QFETCH(PttIdType, type);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        MemoryImage image = imageWithPttIdType(type);
        // Bytes that differ from the default everywhere, so a stray write shows.
        for (int a = 0; a < 0xFC0; a += 97)
            image.setByte(a, quint8(a));
        // The loop above sets addresses 0, 97, 194 and so on to the low byte of the address, 0x23
        // at 291 for example. It may land on the byte of this option, so the type is written again
        // afterwards.
        writeOptionField(image, OptionField::PttIdType, int(type));
        const RadioIdentity r = radio(QStringLiteral("/dev/ttyUSB0"), field, value);
        const MemoryImage own = imageFor(image, r);

        using F = IdentityField;
        QString stored;
        // Addresses the field under test is allowed to change. Each case below fills it with the
        // bytes of its own field.
        QSet<int> fieldBytes;
        auto span = [&](int from, int count) {
            for (int a = from; a < from + count; ++a)
                fieldBytes.insert(a);
        };
        switch (field) {
        case F::DtmfId: {
            const dtmf::KeyCodeField &f = dtmf::codeField(dtmf::Code::Id);
            stored = dtmf::readKeys(own, f);
            // The DTMF ID lives in two places, the key codes and a separate length byte, and both
            // may change.
            span(f.codeAddress, 5);
            span(f.lengthAddress, 1);
            break;
        }
        case F::FiveToneId:
            stored = fivetone::readIdCode(own);
            span(fivetone::idCodeAddress(), 3);
            break;
        case F::MskId:
            stored = msk::readCode(own, 0);
            // The value is expected in the first code, index 0, which starts at 0xCC0.
            span(0xCC0, msk::CodeLength);
            break;
        case F::Bot:
        case F::Eot:
        case F::PowerOnMessage: {
            const OptionText text = field == F::Bot   ? OptionText::Bot
                                    : field == F::Eot ? OptionText::Eot
                                                      : OptionText::Message;
            stored = readOptionText(own, text);
            // The text is described as spans of bits, but the comparison works on bytes, so a byte
            // that holds any bit of the text counts as allowed.
            for (const BitSpan &b : optionTextBits(own, text))
                span(b.address, 1);
            break;
        }
        }
        QCOMPARE(stored, readBack);
        // The check goes one way only: a changed byte must belong to the field, while a field byte
        // may stay equal because the new value can happen to match the old one.
        for (int a = 0; a < Region::ImageSize; ++a) {
            if (own.byte(a) != image.byte(a))
                QVERIFY2(fieldBytes.contains(a), qPrintable(QString::number(a, 16)));
        }
        // A radio without its own values gets the image as it is.
        QCOMPARE(imageFor(image, radio(QStringLiteral("p"))).bytes(), image.bytes());
    }

    // Checks the messages for a whole list: bad values, missing ports, repeated ports and the
    // number of radios.
    void fleetProblemsNameTheRadio()
    {
        const MemoryImage image;
        QList<RadioIdentity> radios{radio("A", IdentityField::DtmfId, "101"),
                                    radio("B", IdentityField::DtmfId, "12"), radio(""),
                                    radio("A", IdentityField::MskId, "0103")};
        radios[1].line = 3;
        const QStringList problems = fleetProblems(image, radios, Language::English);
        QCOMPARE(problems, (QStringList{"line 3 (B): DTMF ID 12: 3 to 8 keys of 0-9, A-D, *, #",
                                        "radio 3 (no port): no port",
                                        "radio 4 (A): the port is already given for radio 1 (A)"}));
        // An empty list is a problem in itself, reported once.
        QCOMPARE(fleetProblems(image, {}, Language::English).size(), 1);
        QVERIFY(fleetProblems(image, {radios[0]}, Language::English).isEmpty());
        // A port's control characters are shown escaped, never as themselves.
        const QString escape = QStringLiteral("\x1b[2J\x1b[31mp");
        // Both radios have the same port, so only the second is reported, and its message names
        // the first. The doubled backslashes stand for the visible characters \x1b in the message.
        QCOMPARE(fleetProblems(image, {radio(escape), radio(escape)}, Language::English),
                 QStringList{"radio 2 (\\x1b[2J\\x1b[31mp): the port is already given for "
                             "radio 1 (\\x1b[2J\\x1b[31mp)"});
        QList<RadioIdentity> many;
        // The loop runs up to and including the limit, giving one radio too many. The ports all
        // differ, so the count is the only problem left, and removing one radio clears it.
        for (int i = 0; i <= FleetRadioLimit; ++i)
            many << radio(QString::number(i));
        QCOMPARE(fleetProblems(image, many, Language::English).size(), 1);
        many.removeLast();
        QVERIFY(fleetProblems(image, many, Language::English).isEmpty());
    }

    // Expected radios are written as one text each, with the port and the six values joined by
    // bars, so an empty value shows as two bars in a row.
    void identityFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("radios"); // port|dtmf|5tone|msk|bot|eot|message
        // Also covers CRLF line ends and the spaces around 102, which are dropped.
        QTest::newRow("all columns")
            << QByteArray("port,dtmf_id,fivetone_id,msk_id,bot,eot,power_on_message\r\n"
                          "/dev/ttyUSB0,101,12345,0101,A1,E1,CAR 1\r\n"
                          "/dev/ttyUSB1, 102 ,,0102,,,\r\n")
            << QString()
            << QStringList{"/dev/ttyUSB0|101|12345|0101|A1|E1|CAR 1", "/dev/ttyUSB1|102||0102|||"};
        // The comma inside quotes stays part of the cell. The reader takes 01,0 as it stands,
        // since judging values is left to valueProblem and fleetProblems.
        QTest::newRow("some columns, any order, BOM, comments, quotes, blank lines")
            << QByteArray("\xEF\xBB\xBF# fleet of the depot\n\nMSK_ID,Port\n\"01,0\",COM3\n"
                          "\n0104,\"COM4\"\n")
            << QString() << QStringList{"COM3|||01,0|||", "COM4|||0104|||"};
        QTest::newRow("a port starting with #, a quote inside a cell")
            << QByteArray("port,dtmf_id\n\"#1\",101\np2 5\" x,102\n") << QString()
            << QStringList{"#1|101|||||", "p2 5\" x|102|||||"};
        QTest::newRow("CR-only line ends")
            << QByteArray("port,dtmf_id\rCOM1,101\r# note\rCOM2,102\r") << QString()
            << QStringList{"COM1|101|||||", "COM2|102|||||"};
        QTest::newRow("quote never closed")
            << QByteArray("port\nCOM1\n\"COM2\nCOM3\n")
            << "line 3: a quoted cell opens here and is never closed" << QStringList{};
        QTest::newRow("heading only") << QByteArray("port\n") << QString() << QStringList{};
        QTest::newRow("short row keeps the rest")
            << QByteArray("port,dtmf_id,msk_id\nCOM1\n") << QString() << QStringList{"COM1||||||"};
        QTest::newRow("empty file")
            << QByteArray() << "the file holds no header line" << QStringList{};
        QTest::newRow("no port column")
            << QByteArray("dtmf_id\n101\n") << "line 1: the header line has no port column"
            << QStringList{};
        QTest::newRow("unknown column, a typo")
            << QByteArray("port,dtmf-id\nCOM1,101\n")
            << "line 1: the heading names an unknown column dtmf-id (known: port, dtmf_id, "
               "fivetone_id, msk_id, bot, eot, power_on_message)"
            << QStringList{};
        // Headings are compared without regard to case, so bot and BOT are the same column.
        QTest::newRow("column twice")
            << QByteArray("port,bot,BOT\n") << "line 1: the heading names the column bot twice"
            << QStringList{};
        QTest::newRow("row wider than the heading")
            << QByteArray("port,dtmf_id\nCOM1,101\n# note\nCOM2,102,103\n")
            << "line 4: 3 cells, but the heading names 2 columns" << QStringList{};
        QByteArray many("port\n");
        for (int i = 0; i <= FleetRadioLimit; ++i)
            many += "COM" + QByteArray::number(i) + "\n";
        QTest::newRow("too many radios")
            << many << "line 258: 257 radios: at most 256 can be programmed at once."
            << QStringList{};
        // The heading comes on top of a full limit of bytes, which puts the file five bytes over.
        QTest::newRow("too large") << QByteArray("port\n") + QByteArray(IdentityFileLimit, 'x')
                                   << "the file is larger than 256 KB" << QStringList{};
    }
    // Compares the error and the radios for each row; a file with an error must yield no radios at
    // all. Good lists are also saved and read again.
    void identityFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QFETCH(QStringList, radios);
        const IdentityList list = readIdentityList(file, Language::English);
        QCOMPARE(list.error, error);
        QStringList got;
        for (const RadioIdentity &r : list.radios) {
            QStringList parts{r.port};
            for (const QString &v : r.values)
                parts << v;
            got << parts.join('|');
        }
        QCOMPARE(got, radios);
        if (list.ok() && !list.radios.isEmpty()) {
            // What the dialog saves reads back the same (lines aside).
            IdentityList again = readIdentityList(identityListText(list.radios), Language::English);
            QVERIFY(again.ok());
            // Line numbers tell where a row stood in its file. Comments and blank lines shift them
            // in the original, so they are cleared on both sides before comparing.
            for (RadioIdentity &r : again.radios)
                r.line = 0;
            QList<RadioIdentity> expected = list.radios;
            for (RadioIdentity &r : expected)
                r.line = 0;
            QCOMPARE(again.radios, expected);
        }
    }

    void identityFileFromDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("fleet.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("port,dtmf_id\nCOM1,101\n");
        // Closing flushes the text to disk; without it the read below could find an empty file.
        f.close();
        const IdentityList list = readIdentityFile(path, Language::English);
        QVERIFY(list.ok());
        QCOMPARE(list.radios.size(), 1);
        QCOMPARE(list.radios[0].line, 2);
        QVERIFY(!readIdentityFile(dir.filePath("missing.csv"), Language::English).ok());
        QVERIFY(!readIdentityFile(dir.path(), Language::English).ok()); // a folder
    }

    // The number at the end of the start value is counted up and the text before it kept. The
    // digits keep their width until they need more: R09 is followed by R10, and 99 by 100.
    void fillByStep_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("error");
        QTest::newRow("101 on") << "101" << 1 << QStringList{"101", "102", "103", "104"}
                                << QString();
        QTest::newRow("width kept")
            << "R07" << 1 << QStringList{"R07", "R08", "R09", "R10"} << QString();
        QTest::newRow("grows past its width")
            << "98" << 1 << QStringList{"98", "99", "100", "101"} << QString();
        QTest::newRow("step 2, leading zero")
            << "0101" << 2 << QStringList{"0101", "0103", "0105", "0107"} << QString();
        QTest::newRow("no digits at the end") << "ABC" << 1 << QStringList{"x", "x", "x", "x"}
                                              << "The start value ABC does not end in a number.";
        QTest::newRow("step 0") << "101" << 0 << QStringList{"x", "x", "x", "x"}
                                << "The step must be 1 or more.";
        // Nineteen nines exceed 9223372036854775807, the largest signed 64-bit number, and get the
        // same message as a start without digits.
        QTest::newRow("digits beyond a 64-bit count")
            << QString(19, '9') << 1 << QStringList{"x", "x", "x", "x"}
            << QStringLiteral("The start value %1 does not end in a number.").arg(QString(19, '9'));
    }
    // The four radios start with the value x, so a refused fill shows that it has left them all
    // alone.
    void fillByStep()
    {
        QFETCH(QString, start);
        QFETCH(int, step);
        QFETCH(QStringList, values);
        QFETCH(QString, error);
        QList<RadioIdentity> radios(4, radio("p", IdentityField::MskId, "x"));
        // The full name is needed: inside the class, fillByStep alone would find this slot and not
        // the function under test.
        QCOMPARE(
            zr::fleet::fillByStep(radios, IdentityField::MskId, start, step, Language::English),
            error);
        QStringList got;
        for (const RadioIdentity &r : radios)
            got << r[IdentityField::MskId];
        QCOMPARE(got, values);
    }
};

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestRadioIdentity)
#include "tst_radioidentity.moc"
