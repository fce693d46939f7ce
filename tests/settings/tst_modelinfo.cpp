/*
 * Checks the rules for the band limit boxes and the conversion between the limits and their texts.
 * A limit is validated together with the three other boxes: it must lie within the edges of its
 * band, and the lower limit must be below the upper one in both bands. An entry that fails is
 * replaced, as a rule by the text the box held when it got the focus. The rows of validateLimit()
 * start from the default limits and change one box.
 */
#include "settings/modelinfo.h"

#include <QTest>

using namespace zr;
using namespace zr::ModelInfo;

class TestModelInfo : public QObject
{
    Q_OBJECT

private slots:
    void validateLimit_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("focusText");
        QTest::addColumn<QString>("result");
        QTest::newRow("A lower below edge") << int(ALower) << "100"
                                            << "134"
                                            << "134";
        QTest::newRow("A lower above A upper") << int(ALower) << "200"
                                               << "134"
                                               << "134";
        QTest::newRow("A lower inside") << int(ALower) << "150"
                                        << "134"
                                        << "150";
        // The lower box of band A is the exception: left empty, it takes the band edge 134 and not
        // the focus text 140. The empty upper boxes of both bands go back to their focus text.
        QTest::newRow("A lower empty") << int(ALower) << ""
                                       << "140"
                                       << "134";
        QTest::newRow("A upper above edge") << int(AUpper) << "500"
                                            << "176"
                                            << "176";
        QTest::newRow("A upper below lower") << int(AUpper) << "120"
                                             << "176"
                                             << "176";
        QTest::newRow("A upper empty") << int(AUpper) << ""
                                       << "170"
                                       << "170";
        // Equal limits are refused too, so a band can't shrink to a single value.
        QTest::newRow("A upper equal lower") << int(AUpper) << "134"
                                             << "176"
                                             << "176";
        QTest::newRow("B upper above edge") << int(BUpper) << "500"
                                            << "480"
                                            << "480";
        QTest::newRow("B lower below edge") << int(BLower) << "45"
                                            << "400"
                                            << "400";
        // The focus text 410 differs from the band edge, so the result shows that the fallback is
        // the former entry and not the edge 400.
        QTest::newRow("B lower above upper") << int(BLower) << "490"
                                             << "410"
                                             << "410";
        QTest::newRow("B lower inside") << int(BLower) << "430"
                                        << "400"
                                        << "430";
        QTest::newRow("B upper empty") << int(BUpper) << ""
                                       << "470"
                                       << "470";
    }
    void validateLimit()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, focusText);
        QFETCH(QString, result);
        LimitTexts texts = textsFromLimits(BandLimits{});
        // The box number is the index into the texts. The other three keep their defaults, so the
        // typed text alone decides the outcome.
        texts[size_t(box)] = typed;
        QCOMPARE(ValidateLimit(box, texts, focusText), result);
    }

    // The band check looks at the other band too: a box of band A falls back
    // when band B is inconsistent at that moment.
    void otherBandChecked()
    {
        LimitTexts texts = {QStringLiteral("140"), QStringLiteral("170"), QStringLiteral("480"),
                            QStringLiteral("480")};
        // 140 to 170 is a valid range in itself; 480 against 480 in band B is not, and so the
        // entry 140 gives way to 134.
        QCOMPARE(ValidateLimit(ALower, texts, QStringLiteral("134")), QStringLiteral("134"));
    }

    void textsRoundTrip()
    {
        // Four different values, none of them repeated, so that limits swapped between bands or
        // ends would show in the comparison.
        BandLimits limits;
        limits.lower[0] = 136;
        limits.upper[0] = 174;
        limits.lower[1] = 420;
        limits.upper[1] = 450;
        const LimitTexts texts = textsFromLimits(limits);
        // The first and last text fix the order of the array, which the round trip alone would
        // not: two conversions sharing the same wrong order would still agree.
        QCOMPARE(texts[0], QStringLiteral("136"));
        QCOMPARE(texts[3], QStringLiteral("450"));
        QCOMPARE(limitsFromTexts(texts), limits);
    }
};

QTEST_GUILESS_MAIN(TestModelInfo)
#include "tst_modelinfo.moc"
