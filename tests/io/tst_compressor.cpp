/*
 * Checks the compressor's single pass and the whole encoding built from passes. One pass takes the
 * most frequent byte E out of the buffer and writes a 3-byte size f, then E, its count N in 3
 * bytes, the codes that tell where E stood, and the remaining literals; the encoding ends with one
 * byte for the number of passes. A slow reference pass kept here is the yardstick for EncodePass,
 * while spelled-out byte strings pin the stored form. Decoding is tested by round trips and by
 * damaged input, which must be refused with the buffer unchanged.
 */
#include "io/compressor.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>

using namespace zr;

namespace {

// fromHex skips characters that are not hex digits, so expected bytes can be written as spaced
// pairs.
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

// Works on a copy, so the caller's bytes stay as they were. A failure ends the program through
// qFatal, because QVERIFY returns without a value and cannot stand in a function that has to
// return one.
QByteArray encoded(QByteArray data)
{
    if (!EncodeData(data))
        qFatal("encoding failed");
    return data;
}

// The pass as it was first written, one appended byte at a time: the faster
// EncodePass must give exactly its bytes and its answer for every input.
void appendBe24(QByteArray &out, qsizetype value)
{
    // High byte first; bits above the 24th are lost, so the value must stay below 2^24.
    out.append(char((value >> 16) & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// Counts the byte values, picks E, then walks the buffer once and fills two strings, codes and
// literals, that are joined at the end. Returns false with the buffer untouched when the pass is
// refused.
bool referencePass(QByteArray &buffer)
{
    const qsizetype length = buffer.size();
    if (length >= (qsizetype(1) << 24))
        return false;
    const auto *in = reinterpret_cast<const quint8 *>(buffer.constData());

    std::array<qsizetype, 256> counts{};
    for (qsizetype i = 0; i < length; ++i)
        ++counts[in[i]];
    int eliminated = 0;
    qsizetype count = 0;
    for (int value = 0; value < 256; ++value) {
        // With >= a later value wins a tie, so the highest of equally frequent bytes becomes E. An
        // empty buffer ends with 0xFF and a count of 0.
        if (counts[size_t(value)] >= count) {
            count = counts[size_t(value)];
            eliminated = value;
        }
    }

    QByteArray codes;
    // E and the count belong to the codes, so f is 4 plus the number of code bytes.
    codes.append(char(eliminated));
    appendBe24(codes, count);
    QByteArray literals;

    int bits = 0;
    // k counts the bytes since the last code, and bits is the group of seven being built: an E at
    // k = 0 sets 0x40, one at k = 6 sets 0x01.
    int k = 0;
    qsizetype found = 0;
    qsizetype j = 0;
    // Stops at the last E rather than at the end of the buffer. The count comes from this same
    // buffer, so j cannot run past it.
    while (found < count) {
        const quint8 x = in[j];
        if (x == eliminated) {
            // Here k literals came before this E without a code of their own: 7 give 0x80, 8 give
            // 0x81 and 133 give 0xFE.
            if (k >= 7) {
                codes.append(char((k - 7) | 0x80));
                bits = 0;
                // The ++k below brings this to 0, so the next byte starts a new group.
                k = -1;
            } else {
                bits |= 1 << (6 - k);
            }
            ++found;
        } else {
            literals.append(char(x));
        }
        ++j;
        ++k;
        // Seven bytes with at least one E make a group code, whose top bit is clear. Seven
        // literals write nothing and let k go on, which makes them the start of a run.
        if (k == 7 && bits > 0) {
            codes.append(char(bits));
            bits = 0;
            k = 0;
        } else if (k == 134) {
            // The one code that holds no E: it stands for 134 literals, and counting starts again
            // after it.
            codes.append(char(0xFF));
            bits = 0;
            k = 0;
        }
    }
    // The loop may end inside a group, whose missing positions then stay 0. Ten 0xFF give 0x7F for
    // the first seven and 0x70 for the last three.
    if (bits > 0)
        codes.append(char(bits));
    // What follows the last E needs no code, because N tells a decoder when it has put back the
    // last one.
    literals.append(buffer.constData() + j, length - j);

    const qsizetype f = codes.size();
    const qsizetype t = literals.size();
    // The result has f + t + 3 bytes, so a pass may come out one byte longer than its input and
    // still be kept. From a count of 1100 on, the size no longer matters here.
    if (f + t + 1 > length - 1 && count < 1100)
        return false;
    if (f >= (qsizetype(1) << 24))
        return false;

    QByteArray out;
    appendBe24(out, f);
    out.append(codes);
    out.append(literals);
    buffer = out;
    return true;
}

/// Runs of bytes one after the other, each given as (length, value).
QByteArray runs(std::initializer_list<std::pair<int, int>> pattern)
{
    QByteArray out;
    for (const auto &[length, value] : pattern)
        out.append(length, char(value));
    return out;
}

/// `count` E, each after seven literals, so that each costs a run code of
/// its own and the pass grows the buffer by seven bytes.
QByteArray forcedPassInput(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        // The literals stay below 200, so 0xEE (238) occurs only where it is appended below.
        for (int j = 0; j < 7; ++j)
            out.append(char((i * 7 + j) % 200));
        out.append(char(0xEE));
    }
    return out;
}

/// Passes of EncodePass and of the reference side by side until either
/// refuses: same answer and same bytes at every step.
void compareWithReference(const QByteArray &input)
{
    QByteArray fast = input;
    QByteArray slow = input;
    for (int pass = 0; pass < 300; ++pass) {
        const bool fastKept = EncodePass(fast);
        const bool slowKept = referencePass(slow);
        QCOMPARE(fastKept, slowKept);
        // When both refuse, this also shows that EncodePass left its buffer alone, because the
        // reference does not touch a refused one. A failed QCOMPARE leaves only this helper, not
        // the test that called it.
        QCOMPARE(fast, slow);
        if (!fastKept)
            break;
    }
}

} // namespace

// Qt Test runs a slot whose name ends in _data before its namesake, to fill the table that QFETCH
// reads; slot names and column names must therefore match.
class TestCompressor : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("stored");
        // f is 4 + 2 = 6 and N is 0x0A. The codes are 0x7F for seven E and 0x70 for three, no
        // literals are left, and the final 01 is the pass count.
        QTest::newRow("ten 0xFF") << QByteArray(10, char(0xFF))
                                  << hex("00 00 06 FF 00 00 0A 7F 70 01");
        QTest::newRow("abc") << QByteArray("abc") << hex("61 62 63 00");
        QTest::newRow("empty") << QByteArray() << hex("00");
        // No pass pays on this noise, so the stored form is the input followed by a pass count of
        // 0.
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
        QCOMPARE(stored.size(), 34);
        QCOMPARE(quint8(stored.back()), quint8(5));
        // The first pass alone: E = 0xFF, N = 4112, 587 full groups and one of three.
        QByteArray first = plain;
        QVERIFY(EncodePass(first));
        // f is 4 + 588 = 592, the 0x250 of the header below, and N = 4112 is 0x1010.
        QCOMPARE(first.size(), 3 + 4 + 588);
        QCOMPARE(first.left(7), hex("00 02 50 FF 00 10 10"));
        QCOMPARE(first.mid(7, 587), QByteArray(587, char(0x7F)));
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
        // The step of 37 is no multiple of seven, so the gaps fall on changing positions within
        // the groups.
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
            // A small skew gives nearly uniform noise, a large one long stretches of 0xFF.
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

    // The pass compared with its first, byte-at-a-time form on inputs that
    // reach every branch: the run codes at both ends, 134-literal runs,
    // groups cut at every position, ties, refused and forced passes.
    void passMatchesReference_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << hex("00");
        QTest::newRow("one 0xFF") << hex("FF");
        QTest::newRow("two bytes") << hex("01 02");
        for (int size : {2, 5, 6, 7, 8, 13, 14, 15, 4112})
            for (int value : {0x00, 0x5A, 0xFF})
                QTest::addRow("%d x %02X", size, value) << QByteArray(size, char(value));
        // The lengths lie around the points where the code changes. After 300 E the last group
        // holds six, so the first literal fills it: of 135 literals 134 remain, and these give
        // exactly one 0xFF.
        for (int literals : {1, 6, 7, 8, 133, 134, 135, 140, 141, 142, 267, 268, 269, 400})
            QTest::addRow("%d literals between runs of E", literals)
                << runs({{300, 0xEE}, {literals, 0x11}, {300, 0xEE}, {literals, 0x22}});
        for (int e : {1, 2, 6, 7, 8, 9})
            QTest::addRow("runs of %d E among 134-literal runs", e) << runs({{134, 0x01},
                                                                             {e, 0xEE},
                                                                             {134, 0x02},
                                                                             {e, 0xEE},
                                                                             {135, 0x03},
                                                                             {e, 0xEE},
                                                                             {133, 0x04},
                                                                             {e, 0xEE}});
        QByteArray tail;
        for (int i = 0; i < 7; ++i)
            tail += runs({{i, 0x33}, {1, 0x77}});
        QTest::newRow("groups cut at every position") << tail;
        QTest::newRow("tie, highest wins") << runs({{8, 0x11}, {8, 0x22}});
        QTest::newRow("three-way tie") << runs({{5, 0x90}, {5, 0x10}, {5, 0xA0}, {5, 0x10}});
        QTest::newRow("all values once, tie of 256") << [] {
            QByteArray b;
            for (int v = 0; v < 256; ++v)
                b.append(char(v));
            return b;
        }();
        // Each 0xEE costs a code 0x80 of its own, so 8800 bytes become 8807; 1100 is the lowest
        // count for which such a pass is kept.
        QTest::newRow("1100 E, pass grows, kept") << forcedPassInput(1100);
        QTest::newRow("1099 E, pass grows, refused") << forcedPassInput(1099);
        QTest::newRow("E last, after a long run") << runs({{600, 0x01}, {1, 0x02}}) + hex("02");
        QTest::newRow("plain form of a fresh image")
            << QByteArray("TWQFEO") + QByteArray(10, char(0xFF)) + QByteArray(4096, char(0xFF));

        // Random buffers of many sizes and skews: uniform noise, a dominant
        // value, runs of random lengths.
        QRandomGenerator rng(4113);
        for (int n = 0; n < 300; ++n) {
            const int size = int(rng.bounded(0, n < 200 ? 300 : 9000));
            const int kind = n % 3;
            const int skew = int(rng.bounded(0, 256));
            QByteArray b;
            b.reserve(size);
            while (b.size() < size) {
                // In the third kind a run is cut to what is left, so that the buffer ends at
                // exactly size bytes.
                if (kind == 0)
                    b.append(char(rng.bounded(256)));
                else if (kind == 1)
                    b.append(int(rng.bounded(256)) < skew ? char(0xA5) : char(rng.bounded(256)));
                else
                    b.append(qMin(int(rng.bounded(1, 160)), size - int(b.size())),
                             char(rng.bounded(4) ? 0x00 : rng.bounded(256)));
            }
            QTest::addRow("random %d (%d bytes, kind %d)", n, size, kind) << b;
        }
    }
    void passMatchesReference()
    {
        QFETCH(QByteArray, input);
        compareWithReference(input);
        // The round trip covers what the comparison cannot: a mistake that both forms of the pass
        // share and that loses data.
        QByteArray data = encoded(input);
        QVERIFY(DecodeData(data));
        QCOMPARE(data, input);
    }

    void passThatGrowsIsKeptForItsCount()
    {
        // From 1100 eliminated bytes on, a pass is kept even when it grows.
        QByteArray data = forcedPassInput(1100);
        QVERIFY(EncodePass(data));
        QCOMPARE(data.size(), 1100 * 8 + 7);
        QVERIFY(DecodePass(data));
        QCOMPARE(data, forcedPassInput(1100));
        data = forcedPassInput(1099);
        QVERIFY(!EncodePass(data));
        QCOMPARE(data, forcedPassInput(1099));
    }

    void tieGoesToHighestValue()
    {
        // 0x11 and 0x22 both occur eight times; 0x22 is eliminated.
        QByteArray data = QByteArray(8, char(0x11)) + QByteArray(8, char(0x22));
        QVERIFY(EncodePass(data));
        // Eight literals before the first 0x22 give 0x81, and the other seven 0x22 fill a group,
        // 0x7F. The 16 bytes become 17, which is the one byte of growth still accepted.
        QCOMPARE(data, hex("00 00 06 22 00 00 08 81 7F") + QByteArray(8, char(0x11)));
    }

    void runCodes_data()
    {
        QTest::addColumn<int>("literalsBefore");
        QTest::addColumn<QByteArray>("firstCode");
        QTest::newRow("7 literals then E") << 7 << hex("80");
        QTest::newRow("8 literals then E") << 8 << hex("81");
        QTest::newRow("133 literals then E") << 133 << hex("FE");
        // 0xFF restarts the count at 0, so seven E right after it form a plain group, 0x7F. With
        // 141 literals seven are left over, and the first E takes the run code 0x80.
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
        // E is at byte 3, behind the 3-byte f, and the codes start at byte 7, behind the 3-byte N.
        QCOMPARE(quint8(data[3]), quint8(0xEE));
        QCOMPARE(data.mid(7, firstCode.size()), firstCode);
        QVERIFY(DecodePass(data));
        QCOMPARE(data, plain);
    }

    void passOneByteLongerIsAccepted()
    {
        // Seven 0x00 become header, one code 0x7F and no literal: 8 bytes for 7.
        QByteArray data(7, char(0x00));
        // f is 5, so f + 0 + 1 = 6 is not above 7 - 1 and the pass is kept. With six bytes the
        // same 6 is above 6 - 1.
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
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one pass, header cut short") << hex("00 00 06 FF 00 00 01");
        // f counts E and N too, so 4 leaves no room for a code although N asks for one E.
        QTest::newRow("one pass, no codes for N") << hex("00 00 04 FF 00 00 01 01");
        QTest::newRow("f below the header") << hex("00 00 03 FF 00 00 01 7F 01");
        QTest::newRow("f zero") << hex("00 00 00 FF 00 00 01 7F 01");
        QTest::newRow("f past the end") << hex("00 00 FF FF 00 00 01 40 01");
        QTest::newRow("f at the 24-bit limit") << hex("FF FF FF FF 00 00 01 40 01");
        QTest::newRow("N zero") << hex("00 00 04 FF 00 00 00 61 01");
        QTest::newRow("N beyond the codes") << hex("00 00 05 FF 00 00 10 7F 01");
        QTest::newRow("N beyond the size limit") << hex("00 00 05 FF FF FF FF 7F 01");
        QTest::newRow("N one over the size limit") << hex("00 00 05 FF 10 00 01 7F 01");
        // 0x80 wants seven literals before its E, and only two are there.
        QTest::newRow("run past the literals") << hex("00 00 05 FF 00 00 01 80 61 62 01");
        QTest::newRow("long run past the literals") << hex("00 00 06 FF 00 00 01 FF 40 61 01");
        QTest::newRow("group past the literals") << hex("00 00 05 FF 00 00 01 20 01");
        // Seven literals are present, so the code itself is the only thing to refuse: a pass
        // writes a group only when it has a bit set.
        QTest::newRow("code 0x00") << hex("00 00 05 FF 00 00 01 00 61 62 63 64 65 66 67 01");
        QTest::newRow("codes left over") << hex("00 00 06 FF 00 00 01 40 40 01");
        QTest::newRow("truncated by one byte") << hex("00 00 06 FF 00 00 0A 7F 01");
        // The first pass decodes to ten 0xFF, from which the second reads a size f of 0xFFFFFF and
        // fails. The buffer must then still hold the stored form, not the half-decoded one.
        QTest::newRow("one pass too many") << hex("00 00 06 FF 00 00 0A 7F 70 02");
        QTest::newRow("255 passes of noise") << randomBytes(300, 3) + hex("FF");
    }
    void hostileInputFails()
    {
        QFETCH(QByteArray, stored);
        QByteArray data = stored;
        QVERIFY(!DecodeData(data));
        QCOMPARE(data, stored);
    }

    void sizeLimitIsInclusive()
    {
        QByteArray data(MaxDecodedSize, char(0xFF));
        QVERIFY(EncodePass(data));
        QVERIFY(DecodePass(data));
        QCOMPARE(data.size(), MaxDecodedSize);

        data = QByteArray(MaxDecodedSize + 1, char(0xFF));
        // The limit belongs to decoding: EncodePass accepts one byte more, and only the way back
        // is refused.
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
        while (produced <= MaxDecodeWork) {
            produced += chain.last().size();
            QByteArray next = chain.last();
            QVERIFY(EncodePass(next));
            chain << next;
        }
        // chain[k] holds k passes; decoding them produces chain[k-1] ... chain[0].
        const int over = int(chain.size()) - 1;
        // With more than two, chain[over - 1] holds at least two passes, so the limit is tested on
        // a sum and not on a single result.
        QVERIFY(over > 2);
        // Decoding this produces chain[over - 2] down to chain[0], a sum the loop still found
        // within MaxDecodeWork. One more pass adds chain[over - 1] and goes beyond it.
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
            // A changed buffer may still decode, and then the size limit has to hold; a refused
            // one must be left as it was.
            if (DecodeData(data))
                QVERIFY(data.size() <= MaxDecodedSize);
            else {
                ++refused;
                QCOMPARE(data, before);
            }
        }
        // Without a single refusal the comparison above would not have been reached and the test
        // would prove little.
        QVERIFY(refused > 0);
    }
};

QTEST_GUILESS_MAIN(TestCompressor)
#include "tst_compressor.moc"
