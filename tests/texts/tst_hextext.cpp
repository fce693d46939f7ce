/*
 * Checks the writing of numbers, bytes and escapes as upper-case hex, and the reading of single
 * hex digits in either letter case.
 */
#include "texts/hextext.h"

#include <QTest>

using namespace zr;

class TestHexText : public QObject
{
    Q_OBJECT

private slots:
    void written()
    {
        QCOMPARE(hexText(0x0A), QStringLiteral("0A"));
        QCOMPARE(hexText(0xFF), QStringLiteral("FF"));
        QCOMPARE(hexText(0x7, 1), QStringLiteral("7"));
        QCOMPARE(hexText(0xC48, 3), QStringLiteral("C48"));
        // The second argument is a least width, filled with zeros on the left; without it the
        // width is two.
        QCOMPARE(hexText(0x2A, 4), QStringLiteral("002A"));
        QCOMPARE(hexText(0x1FF), QStringLiteral("1FF")); // never cut short
        // The explicit length keeps the zero byte in the array, as a plain C string would end
        // there.
        QCOMPARE(hexBytes(QByteArray("\x54\x57\x00\xff", 4)), QStringLiteral("54 57 00 FF"));
        QCOMPARE(hexBytes(QByteArray()), QString());
        QCOMPARE(hexEscape(QChar(0x1B)), QStringLiteral("\\x1B"));
        QCOMPARE(hexEscape(QChar(0x00)), QStringLiteral("\\x00"));
        QCOMPARE(hexEscape(QChar(0x2028)), QStringLiteral("\\x2028"));
    }

    void digitsRead()
    {
        const QString digits = QStringLiteral("0123456789ABCDEF");
        // Each digit's index in the string is its value, so 'A' and 'a' at index 10 must both give
        // 10.
        for (int v = 0; v < 16; ++v) {
            QCOMPARE(hexDigitValue(digits[v]), v);
            QCOMPARE(hexDigitValue(digits[v].toLower()), v);
        }
        // Neighbours of the ranges, and digits of other scripts.
        for (const char16_t u :
             {u'/', u':', u'@', u'G', u'`', u'g', u' ', u'\u0663', u'\uFF13', u'\uFF21', u'\u00B2'})
            QCOMPARE(hexDigitValue(QChar(u)), -1);
    }
};

QTEST_GUILESS_MAIN(TestHexText)
#include "tst_hextext.moc"
