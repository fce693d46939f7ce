// The hand-read number forms of radio text values against the line-anchored
// patterns they replaced: on a table of odd texts and on many random ones
// made of the characters that matter, both take the same texts and read the
// same values.

#include "textform/textnumbers.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace zr::textform;

namespace {

// The patterns the fields were checked with before, as they read the parts.
std::optional<int> patternWhole(const QString &text)
{
    // [0-9] keeps digits of other scripts out, and nine of them fit an int, as 999999999 is below
    // 2147483647. In these patterns $ also matches before one final line break, so "1\n" passes
    // and "1\n\n" does not.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

std::optional<std::pair<qint64, QString>> patternDecimal(const QString &text)
{
    // One to six whole digits, then a point only together with at least one fraction digit:
    // "145.12500" gives 145 and "12500", while "1.", ".5" and "1000000.5" do not match.
    static const QRegularExpression number(QStringLiteral("^([0-9]{1,6})(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The fraction stays text because its leading zeros count: "00625" and "625" are different
    // fractions. Without a fraction the second capture is empty, which a matched fraction cannot
    // be.
    return std::pair{m.captured(1).toLongLong(), m.captured(2)};
}

std::optional<int> patternDcs(const QString &text)
{
    // Any three digits pass, not only octal ones, so "D999I" is taken. The last letter is required
    // but not captured: "D023N" and "D023I" both give 23, read as a decimal number.
    static const QRegularExpression dcs(QStringLiteral("^D([0-9]{3})[NI]$"));
    const QRegularExpressionMatch m = dcs.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// Entries sit on both sides of the limits: nine and ten digits, six and seven before the point,
// one line break and two. The escaped bytes at the end are UTF-8 digits outside ASCII, which the
// patterns refuse.
const char *const OddTexts[] = {"",
                                "0",
                                "1",
                                "12",
                                "123456",
                                "1234567",
                                "123456789",
                                "1234567890",
                                "0000000001",
                                "00",
                                "-1",
                                "+1",
                                " 1",
                                "1 ",
                                "1\n",
                                "1\n\n",
                                "\n1",
                                "1\r\n",
                                "1\r",
                                "\n",
                                ".",
                                "1.",
                                ".5",
                                "1.5",
                                "145.12500",
                                "145.125000000000",
                                "999999.9",
                                "1000000.5",
                                "1.5.5",
                                "1..5",
                                "1.5\n",
                                "1.\n",
                                "1,5",
                                "1e3",
                                "0x10",
                                "D023N",
                                "D023I",
                                "D023n",
                                "d023N",
                                "D777N",
                                "D778I",
                                "D999I",
                                "D23N",
                                "D0234N",
                                "D023N\n",
                                "D023N\n\n",
                                "D023X",
                                "DO23N",
                                " D023N",
                                "D023N ",
                                "D\n",
                                "D 023N",
                                "D02.N",
                                "88.5",
                                "254.1",
                                "67.0",
                                "3200.0",
                                "0.00625",
                                "430.00000\n",
                                "\xef\xbc\x91",
                                "1\xd9\xa3",
                                "\xd9\xa1.5"};

QStringList randomTexts()
{
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(740);
    const QString alphabet = QStringLiteral("0123456789.DNI \n\r-+x") + QChar(0x0661);
    QStringList texts;
    for (int i = 0; i < 20000; ++i) {
        QString t;
        // Lengths run from 0 to 11, so the empty text and numbers beyond the nine-digit limit can
        // both occur.
        const int length = int(random.bounded(12));
        for (int k = 0; k < length; ++k) {
            // Digits most of the time, so that long numbers and codes occur.
            t += random.bounded(3) ? QChar(u'0' + random.bounded(10))
                                   : alphabet[random.bounded(int(alphabet.size()))];
        }
        // Pure chance would seldom build a code, so a quarter of the texts are bent into one:
        // "0457" is cut to "045" and becomes "D045N". The letters x and n give the same shape with
        // an ending the pattern refuses.
        if (random.bounded(4) == 0) {
            // A code's shape: D, three characters, a polarity, sometimes a line end.
            t = t.left(3).prepend(u'D') + QStringLiteral("NIxn")[random.bounded(4)];
            if (random.bounded(3) == 0)
                t += alphabet[random.bounded(int(alphabet.size()))];
        }
        texts << t;
    }
    return texts;
}

} // namespace

class TestTextNumbers : public QObject
{
    Q_OBJECT

private:
    static void compareOn(const QString &text)
    {
        // Percent encoding keeps line breaks, spaces and non-ASCII digits visible in the failure
        // message.
        const QByteArray shown = text.toUtf8().toPercentEncoding();
        QVERIFY2(parseWholeNumber(text) == patternWhole(text), shown.constData());
        const std::optional<DecimalParts> parts = parseDecimal(text);
        const auto expected = patternDecimal(text);
        QVERIFY2(parts.has_value() == expected.has_value(), shown.constData());
        // The check above has already returned if only one side has a value, so expected can be
        // dereferenced here.
        if (parts) {
            QCOMPARE(parts->whole, expected->first);
            QCOMPARE(parts->fraction.toString(), expected->second);
        }
        QVERIFY2(parseDcsCode(text) == patternDcs(text), shown.constData());
    }

private slots:
    void oddTexts()
    {
        for (const char *text : OddTexts) {
            compareOn(QString::fromUtf8(text));
            // A failed QVERIFY2 returns from compareOn only, so the loop has to ask for the
            // failure and stop by itself.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void randomTextsAgree()
    {
        int decimals = 0;
        int codes = 0;
        for (const QString &text : randomTexts()) {
            compareOn(text);
            if (QTest::currentTestFailed())
                return;
            decimals += parseDecimal(text) ? 1 : 0;
            codes += parseDcsCode(text) ? 1 : 0;
        }
        // The random texts reach both sides of each form.
        QVERIFY(decimals > 1000);
        // Two readers that refuse everything would agree as well; these lower bounds show that
        // accepted values were compared too.
        QVERIFY(codes > 20);
    }
};

QTEST_APPLESS_MAIN(TestTextNumbers)
#include "tst_textnumbers.moc"
