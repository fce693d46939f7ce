/*
 * Exercises the compressor at two levels: EncodePass() and DecodePass() handle a single pass,
 * while EncodeData() and DecodeData() repeat passes and keep their number in the last stored byte.
 * A pass picks one value E and writes a header, then codes that tell where E stood, then the other
 * bytes as literals. Small inputs are checked against exact bytes, larger ones by encoding and
 * decoding them again. The calls work in place, so tests keep a copy to show that a failed call
 * changed nothing. Random data comes from fixed seeds and repeats from run to run.
 */
#include "app/compressor.h"

#include <QRandomGenerator>
#include <QTest>

using namespace zr;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

// Takes its argument by value because EncodeData() works in place. A failure ends the program
// through qFatal(), since QVERIFY is made for void test functions and this one returns a value.
QByteArray encoded(QByteArray data)
{
    if (!EncodeData(data))
        qFatal("encoding failed");
    return data;
}

} // namespace

class TestCompressor : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("stored");
        // The first three bytes are a big-endian length f = 6, counted from E to the end of the
        // codes: one byte for E, three for N and two codes. N = 10 is how often E occurs. Code
        // 0x7F stands for seven E and 0x70 for three more, there are no literals, and the final 01
        // is the pass count.
        QTest::newRow("ten 0xFF") << QByteArray(10, char(0xFF))
                                  << hex("00 00 06 FF 00 00 0A 7F 70 01");
        // With no repeats a pass would only add bytes, so the data is stored as it is with a pass
        // count of 0.
        QTest::newRow("abc") << QByteArray("abc") << hex("61 62 63 00");
        QTest::newRow("empty") << QByteArray() << hex("00");
        const QByteArray noise = randomBytes(4112, 7401);
        QTest::newRow("4112 random") << noise << noise + hex("00");
    }
    void workedExamples()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, stored);
        QCOMPARE(encoded(plain), stored);
        QByteArray back = stored;
        QVERIFY(DecodeData(back));
        QCOMPARE(back, plain);
    }

    void allFfNeedsFivePasses()
    {
        const QByteArray plain(4112, char(0xFF));
        const QByteArray stored = encoded(plain);
        // The 34 bytes include the pass count at the end, which is 5.
        QCOMPARE(stored.size(), 34);
        QCOMPARE(quint8(stored.back()), quint8(5));
        // The first pass alone: E = 0xFF, N = 4112, 587 full groups and one of three.
        QByteArray first = plain;
        QVERIFY(EncodePass(first));
        QCOMPARE(first.size(), 3 + 4 + 588);
        // f = 0x250 = 592 is 4 bytes for E and N plus 588 codes, and N = 0x1010 = 4112.
        QCOMPARE(first.left(7), hex("00 02 50 FF 00 10 10"));
        QCOMPARE(first.mid(7, 587), QByteArray(587, char(0x7F)));
        // A code with its top bit clear describes seven bytes, the first in bit 6, with a set bit
        // for E. The last three bytes set bits 6, 5 and 4, which gives 0x70.
        QCOMPARE(quint8(first.back()), quint8(0x70));
        QByteArray back = stored;
        QVERIFY(DecodeData(back));
        QCOMPARE(back, plain);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("one byte") << hex("42");
        QTest::newRow("one 0xFF") << hex("FF");
        QByteArray distinct;
        for (int v = 0; v < 256; ++v)
            distinct.append(char(v));
        QTest::newRow("no repeats") << distinct;
        QTest::newRow("4112 x 0xFF") << QByteArray(4112, char(0xFF));
        QTest::newRow("4112 x 0x00") << QByteArray(4112, char(0x00));
        // Every 37th byte gets a value of its own, leaving runs of 36 bytes of 0xFF between lone
        // literals.
        QByteArray sparse(4112, char(0xFF));
        for (int i = 0; i < sparse.size(); i += 37)
            sparse[i] = char(i);
        QTest::newRow("sparse") << sparse;
        QByteArray ramps;
        for (int i = 0; i < 5000; ++i)
            ramps.append(char((i / 3) % 11));
        QTest::newRow("ramps") << ramps;
        // Skewed random data of many sizes exercises every code kind.
        QRandomGenerator rng(17);
        for (int n = 0; n < 40; ++n) {
            const int size = int(rng.bounded(1, 6000));
            const int skew = int(rng.bounded(1, 256));
            QByteArray b(size, Qt::Uninitialized);
            // The first draw yields 0xFF with a chance of skew in 256; otherwise a second draw
            // picks the value. A small skew gives near noise, a large one long runs of 0xFF.
            for (char &c : b)
                c = int(rng.bounded(256)) < skew ? char(0xFF) : char(rng.bounded(256));
            QTest::addRow("random %d (%d bytes)", n, size) << b;
        }
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        QByteArray data = encoded(plain);
        QVERIFY(DecodeData(data));
        QCOMPARE(data, plain);
    }

    void tieGoesToHighestValue()
    {
        // 0x11 and 0x22 both occur eight times; 0x22 is eliminated.
        QByteArray data = QByteArray(8, char(0x11)) + QByteArray(8, char(0x22));
        QVERIFY(EncodePass(data));
        // Code 0x81 covers the eight literals and the first 0x22, and 0x7F the other seven. The
        // result is 7 + 2 + 8 = 17 bytes for 16, which is kept because one byte of growth is
        // allowed.
        QCOMPARE(data, hex("00 00 06 22 00 00 08 81 7F") + QByteArray(8, char(0x11)));
    }

    void runCodes_data()
    {
        QTest::addColumn<int>("literalsBefore");
        QTest::addColumn<QByteArray>("firstCode");
        // From 7 literals up, a single code 0x80 + (n - 7) stands for n literals and the E after
        // them: 8 gives 0x81 and 133 gives 0xFE. 0xFF means 134 literals with no E, and counting
        // starts afresh, so 141 becomes 0xFF and then 0x80 for the remaining 7 and the E.
        QTest::newRow("7 literals then E") << 7 << hex("80");
        QTest::newRow("8 literals then E") << 8 << hex("81");
        QTest::newRow("133 literals then E") << 133 << hex("FE");
        QTest::newRow("134 literals, counting restarts") << 134 << hex("FF 7F");
        QTest::newRow("141 literals") << 141 << hex("FF 80");
    }
    void runCodes()
    {
        // Distinct literals (never 0xEE) followed by a block of E = 0xEE large
        // enough that the pass is kept.
        QFETCH(int, literalsBefore);
        QFETCH(QByteArray, firstCode);
        QByteArray plain;
        for (int i = 0; i < literalsBefore; ++i)
            plain.append(char(i % 200));
        plain.append(QByteArray(300, char(0xEE)));
        QByteArray data = plain;
        QVERIFY(EncodePass(data));
        // Byte 3 holds E, and the codes start at byte 7, after the 3-byte length, E and the 3-byte
        // N.
        QCOMPARE(quint8(data[3]), quint8(0xEE));
        QCOMPARE(data.mid(7, firstCode.size()), firstCode);
        QVERIFY(DecodePass(data));
        QCOMPARE(data, plain);
    }

    void passOneByteLongerIsAccepted()
    {
        // Seven 0x00 become header, one code 0x7F and no literal: 8 bytes for 7.
        QByteArray data(7, char(0x00));
        QVERIFY(EncodePass(data));
        QCOMPARE(data, hex("00 00 05 00 00 00 07 7F"));
        QVERIFY(DecodePass(data));
        QCOMPARE(data, QByteArray(7, char(0x00)));
        // Six would give 8 bytes for 6: two longer, rejected and unchanged.
        data = QByteArray(6, char(0x00));
        QVERIFY(!EncodePass(data));
        QCOMPARE(data, QByteArray(6, char(0x00)));
    }

    void tooManyPassesFail()
    {
        // The pass-count byte cannot record more passes than the limit; the
        // buffer is then left as it was instead of storing a wrong count.
        const QByteArray plain(4112, char(0xFF));
        QByteArray data = plain;
        QVERIFY(!EncodeData(data, 4));
        QCOMPARE(data, plain);
        QVERIFY(EncodeData(data, 5));
        QCOMPARE(data.size(), 34);
    }

    void hostileInputFails_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Even unpacked data ends in a pass count, so an empty buffer has nothing to read it from.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one pass, header cut short") << hex("00 00 06 FF 00 00 01");
        QTest::newRow("one pass, no codes for N") << hex("00 00 04 FF 00 00 01 01");
        // f counts E and the three bytes of N, so anything below 4 would end inside the header.
        QTest::newRow("f below the header") << hex("00 00 03 FF 00 00 01 7F 01");
        QTest::newRow("f zero") << hex("00 00 00 FF 00 00 01 7F 01");
        QTest::newRow("f past the end") << hex("00 00 FF FF 00 00 01 40 01");
        QTest::newRow("f at the 24-bit limit") << hex("FF FF FF FF 00 00 01 40 01");
        QTest::newRow("N zero") << hex("00 00 04 FF 00 00 00 61 01");
        QTest::newRow("N beyond the codes") << hex("00 00 05 FF 00 00 10 7F 01");
        QTest::newRow("N beyond the size limit") << hex("00 00 05 FF FF FF FF 7F 01");
        QTest::newRow("N one over the size limit") << hex("00 00 05 FF 10 00 01 7F 01");
        // Code 0x80 needs seven literals but two are left. In the next rows 0xFF needs 134 and
        // finds one, and 0x20 starts with a literal when there is none.
        QTest::newRow("run past the literals") << hex("00 00 05 FF 00 00 01 80 61 62 01");
        QTest::newRow("long run past the literals") << hex("00 00 06 FF 00 00 01 FF 40 61 01");
        QTest::newRow("group past the literals") << hex("00 00 05 FF 00 00 01 20 01");
        // All seven literals are present, but the code accounts for no E, so N = 1 is not reached.
        QTest::newRow("code 0x00") << hex("00 00 05 FF 00 00 01 00 61 62 63 64 65 66 67 01");
        // The first 0x40 already supplies the one E that N promises, so a second code has no
        // place.
        QTest::newRow("codes left over") << hex("00 00 06 FF 00 00 01 40 40 01");
        QTest::newRow("truncated by one byte") << hex("00 00 06 FF 00 00 0A 7F 01");
        // The first decoded pass yields ten 0xFF. Read as another pass they give f = 0xFFFFFF, far
        // past the end.
        QTest::newRow("one pass too many") << hex("00 00 06 FF 00 00 0A 7F 70 02");
        QTest::newRow("255 passes of noise") << randomBytes(300, 3) + hex("FF");
    }
    void hostileInputFails()
    {
        QFETCH(QByteArray, stored);
        QByteArray data = stored;
        QVERIFY(!DecodeData(data));
        // The buffer must be intact even when an earlier pass decoded well, as in the row with one
        // pass too many.
        QCOMPARE(data, stored);
    }

    void sizeLimitIsInclusive()
    {
        QByteArray data(MaxDecodedSize, char(0xFF));
        QVERIFY(EncodePass(data));
        QVERIFY(DecodePass(data));
        QCOMPARE(data.size(), MaxDecodedSize);

        data = QByteArray(MaxDecodedSize + 1, char(0xFF));
        // The limit belongs to decoding: EncodePass() still accepts one byte more, and
        // DecodePass() then refuses the result.
        QVERIFY(EncodePass(data));
        const QByteArray pass = data;
        QVERIFY(!DecodePass(data));
        QCOMPARE(data, pass);
    }

    void decodeWorkIsBounded()
    {
        // Passes over skewed data that keep paying off, each near the size
        // limit: the decode stops once all passes together would produce more
        // than MaxDecodeWork bytes.
        QByteArray data(MaxDecodedSize, Qt::Uninitialized);
        QRandomGenerator rng(8);
        for (char &c : data)
            c = rng.bounded(2) ? char(0xFF) : char(rng.bounded(256));
        QList<QByteArray> chain{data};
        qsizetype produced = 0;
        // Each round adds the size that undoing the new pass would produce, so the loop ends with
        // the first chain whose total exceeds MaxDecodeWork.
        while (produced <= MaxDecodeWork) {
            produced += chain.last().size();
            QByteArray next = chain.last();
            QVERIFY(EncodePass(next));
            chain << next;
        }
        // chain[k] holds k passes; decoding them produces chain[k-1] ... chain[0].
        const int over = int(chain.size()) - 1;
        QVERIFY(over > 2);
        // The pass count is appended by hand because EncodeData() decides for itself how many
        // passes to make. One pass fewer stays within the limit, since the loop would otherwise
        // have stopped a round earlier.
        QByteArray within = chain[over - 1] + char(over - 1);
        QVERIFY(DecodeData(within));
        QCOMPARE(within, data);
        QByteArray beyond = chain[over] + char(over);
        QVERIFY(!DecodeData(beyond));
    }

    void mutatedEncodingsNeverCrash()
    {
        QRandomGenerator rng(740);
        QList<QByteArray> seeds;
        seeds << encoded(QByteArray(10, char(0xFF))) << encoded(QByteArray(4112, char(0xFF)));
        for (int n = 0; n < 6; ++n) {
            QByteArray b(int(rng.bounded(100, 4200)), Qt::Uninitialized);
            for (char &c : b)
                c = rng.bounded(4) ? char(0xFF) : char(rng.bounded(256));
            seeds << encoded(b);
        }
        int refused = 0;
        for (int i = 0; i < 5000; ++i) {
            QByteArray data = seeds[int(rng.bounded(qsizetype(seeds.size())))];
            switch (rng.bounded(4)) {
            case 0: // flip a few bytes
                for (int m = int(rng.bounded(1, 5)); m > 0; --m)
                    data[rng.bounded(data.size())] = char(rng.bounded(256));
                break;
            case 1: // cut off the end (the pass count byte stays last)
                data.remove(rng.bounded(data.size()), 1);
                break;
            case 2: // insert a byte
                data.insert(rng.bounded(data.size()), char(rng.bounded(256)));
                break;
            default: // another pass count
                data[data.size() - 1] = char(rng.bounded(256));
                break;
            }
            const QByteArray before = data;
            // A changed encoding may still be valid and decode to other data, so only the size
            // limit is checked here. A refused one must leave the buffer as it was.
            if (DecodeData(data))
                QVERIFY(data.size() <= MaxDecodedSize);
            else {
                ++refused;
                QCOMPARE(data, before);
            }
        }
        // Without a single refusal the loop would not have tested the failure path at all.
        QVERIFY(refused > 0);
    }
};

QTEST_GUILESS_MAIN(TestCompressor)
#include "tst_compressor.moc"
