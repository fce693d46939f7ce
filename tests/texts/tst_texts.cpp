/*
 * Checks that a text number gives the wording of the language asked for, and that hasText() tells
 * numbers in use from an unused one.
 */
#include "texts/texts.h"

#include <QTest>

using namespace zr;

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void lookupByLanguage()
    {
        QCOMPARE(LoadText(1102, Language::English), QStringLiteral("&OK"));
        QCOMPARE(LoadText(1102, Language::Chinese), QStringLiteral("确定(&O)"));
        // The trailing space is part of the text.
        QCOMPARE(LoadText(1337, Language::English), QStringLiteral("Radio Information "));
        QVERIFY(hasText(1125) && hasText(1150));
        QVERIFY(!hasText(1999));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
