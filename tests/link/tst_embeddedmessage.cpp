/*
 * Checks reading and writing of a text message kept in 16 bytes at 0xC50 of a memory image. QTest
 * calls each `_data` slot first and then runs the slot of the same name once per row. Reading and
 * writing are tested apart, since reading drops 0xFF bytes and writing pads with them, and
 * `storable` covers which characters may go in.
 */
#include "link/embeddedmessage.h"

#include <QTest>

using namespace zr;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestEmbeddedMessage : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // 0xFF does not end the text: the 4A after it is still read, giving "HIJ" rather than
        // "HI".
        QTest::newRow("filler skipped")
            << hex("48 49 FF 4A FF FF FF FF FF FF FF FF FF FF FF FF") << "HIJ";
        QTest::newRow("empty") << QByteArray(16, char(0xFF)) << "";
        QTest::newRow("full") << QByteArray("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP";
        // Bytes map one to one to Latin-1 characters, so E9 becomes é and FE becomes þ. The final
        // 00 stays in the text as a character; only FF is dropped.
        QTest::newRow("latin-1") << hex("E9 20 FE FF FF FF FF FF FF FF FF FF FF FF FF 00")
                                 << QString::fromUtf8("é þ") + QChar(0);
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        MemoryImage image;
        image.write(0xC50, bytes);
        QCOMPARE(embmsg::readMessage(image), text);
    }

    void write_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("HI") << "HI" << hex("48 49 FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        QTest::newRow("empty") << "" << QByteArray(16, char(0xFF));
        QTest::newRow("sixteen") << "0123456789ABCDEF" << QByteArray("0123456789ABCDEF");
    }
    void write()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        // Guard bytes on both sides of the field, which spans 0xC50 to 0xC5F. A write that starts
        // early or pads too far would change one of them.
        image.setByte(0xC4F, 0x12);
        image.setByte(0xC60, 0x34);
        embmsg::writeMessage(image, text);
        QCOMPARE(image.read(0xC50, 16), bytes);
        QCOMPARE(int(image.byte(0xC4F)), 0x12);
        QCOMPARE(int(image.byte(0xC60)), 0x34);
    }

    void storable()
    {
        QVERIFY(embmsg::isStorable(u'A'));
        QVERIFY(embmsg::isStorable(QChar(0xFE)));
        QVERIFY(!embmsg::isStorable(QChar(0xFF))); // would read back as nothing
        QVERIFY(!embmsg::isStorable(QChar(0x4E2D)));
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedMessage)
#include "tst_embeddedmessage.moc"
