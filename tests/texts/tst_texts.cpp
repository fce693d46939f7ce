/*
 * Checks that texts are found by number and language, and that counted messages read correctly in
 * English and Chinese. A message is built in two steps: each count gives a phrase of its own, and
 * the phrases then fill the numbered places of a sentence. The expected sentences are spelled out
 * in full, so a change of wording has to be made here too.
 */
#include "texts/textpairs.h"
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
        QCOMPARE(LoadText(1337, Language::English), QStringLiteral("Radio Information "));
        QVERIFY(hasText(1125) && hasText(1150));
        QVERIFY(!hasText(1999));
    }

    // A count names its noun in the singular only for one, in the messages
    // that count: an import, a comparison, picked rows, a fleet.
    void countsInBothLanguages()
    {
        const Language en = Language::English, zh = Language::Chinese;
        QCOMPARE(Tr::CountFields.text(en, 1), QStringLiteral("1 field"));
        // Zero takes the plural in English, so the singular must be tested as exactly one, not as
        // less than two.
        QCOMPARE(Tr::CountFields.text(en, 0), QStringLiteral("0 fields"));
        QCOMPARE(Tr::CountChannels.text(en, 2), QStringLiteral("2 channels"));
        // Passing all the arguments in one call fills the places in a single pass, so a percent
        // sign in a file name is not taken for a place.
        QCOMPARE(Tr::TextImported.text(en).arg("a.yaml", Tr::CountFields.text(en, 1),
                                               Tr::CountChannels.text(en, 1)),
                 QStringLiteral("a.yaml imported: 1 field and 1 channel changed."));
        QCOMPARE(Tr::TextImported.text(zh).arg("a.yaml", Tr::CountFields.text(zh, 1),
                                               Tr::CountChannels.text(zh, 3)),
                 QStringLiteral("已导入 a.yaml：更改了 1 个字段和 3 个信道。"));
        QCOMPARE(Tr::DiffSummary.text(en).arg(Tr::CountChannels.text(en, 0),
                                              Tr::CountOtherFields.text(en, 1),
                                              Tr::CountUnshownBytes.text(en, 1)),
                 QStringLiteral("Differences: 0 channels, 1 other field, 1 byte no editor shows."));
        QCOMPARE(Tr::DiffSummary.text(zh).arg(Tr::CountChannels.text(zh, 1),
                                              Tr::CountOtherFields.text(zh, 2),
                                              Tr::CountUnshownBytes.text(zh, 1)),
                 QStringLiteral("差异：1 个信道，2 个其他字段，1 个编辑器不显示的字节。"));
        // The phrase chosen by a count can hold more than the noun: for one it reads "replacing a
        // programmed channel", article included.
        QCOMPARE(Tr::ImportSummary.text(en).arg("1", Tr::CountRows.text(en, 1),
                                                Tr::CountIntoFree.text(en, 0),
                                                Tr::CountReplacing.text(en, 1), "0"),
                 QStringLiteral("1 of 1 row will be taken: 0 into free channels, 1 replacing a "
                                "programmed channel (marked); 0 skipped."));
        // The arguments keep their order while the Chinese sentence names the total, 3, before the
        // 2 taken, so the places must be numbered in each language's text.
        QCOMPARE(Tr::ImportSummary.text(zh).arg("2", Tr::CountRows.text(zh, 3),
                                                Tr::CountIntoFree.text(zh, 1),
                                                Tr::CountReplacing.text(zh, 1), "1"),
                 QStringLiteral("将导入 3 行中的 2 行：1 行进入空闲信道，1 行替换已编程的信道"
                                "（已标出）；跳过 1 行。"));
        QCOMPARE(Tr::SetRowsCount.text(en, 1), QStringLiteral("1 programmed row selected"));
        // The form is chosen by the total number of radios, not by how many were written. Each
        // chained arg fills the lowest place left, so the written count goes first and the total
        // second.
        QCOMPARE(Tr::FleetSummary.form(1).text(en).arg(1).arg(1),
                 QStringLiteral("1 of 1 radio written."));
        QCOMPARE(Tr::FleetSummary.form(2).text(zh).arg(0).arg(2),
                 QStringLiteral("2 台电台中已写入 0 台。"));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
