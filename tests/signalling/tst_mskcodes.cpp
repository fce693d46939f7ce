/*
 * Checks how MSK codes are packed into the memory image: writeCode puts code n in four bytes at
 * 0xCC0 + 4 * n, one ASCII byte per character with 0xFF as filler, and readCode turns them back
 * into text.
 */
#include "signalling/mskcodes.h"

#include <QTest>

using namespace zr;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestMskCodes : public QObject
{
    Q_OBJECT

private slots:
    void storeAndRead_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("own 12AB") << 0 << "12AB" << 0xCC0 << hex("31 32 41 42");
        QTest::newRow("entry 1 7") << 1 << "7" << 0xCC4 << hex("37 FF FF FF");
        QTest::newRow("entry 9 empty") << 9 << "" << 0xCE4 << hex("FF FF FF FF");
        QTest::newRow("entry 9 F00D") << 9 << "F00D" << 0xCE4 << hex("46 30 30 44");
    }
    void storeAndRead()
    {
        QFETCH(int, n);
        QFETCH(QString, code);
        QFETCH(int, address);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        // Zeroing the area first makes the 0xFF filler show up as a real write; the comparisons on
        // both sides of the slot catch a write that strays.
        image.fill(0xCC0, 0x30, 0x00);
        const QByteArray before = image.bytes();
        msk::writeCode(image, n, code);
        QCOMPARE(image.read(address, 4), bytes);
        QCOMPARE(image.bytes().left(address), before.left(address));
        QCOMPARE(image.bytes().mid(address + 4), before.mid(address + 4));
        QCOMPARE(msk::readCode(image, n), code);
    }

    void embeddedFillerSkipped()
    {
        MemoryImage image;
        // Filler is skipped wherever it stands and does not end the code, so FF 41 FF 42 reads as
        // "AB" and writing that back closes the gaps.
        image.write(0xCC8, hex("FF 41 FF 42"));
        QCOMPARE(msk::readCode(image, 2), QString("AB"));
        msk::writeCode(image, 2, msk::readCode(image, 2));
        QCOMPARE(image.read(0xCC8, 4), hex("41 42 FF FF"));
    }
};

QTEST_GUILESS_MAIN(TestMskCodes)
#include "tst_mskcodes.moc"
