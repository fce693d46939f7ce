// A radio text as a whole: what is not UTF-8, not complete YAML, nested too
// deeply or more than one document is refused with a message that says so,
// where it is, a column counting characters; messages show control and
// direction characters escaped; and what only looks deep (brackets in quotes,
// comments or inside a value) is read.

#include "textform/textimport.h"

#include <QTest>

using namespace zr;
using namespace zr::textform;

namespace {

const Language En = Language::English;
const QByteArray Header = "format: zr740-radio-text\nversion: 1\n";

// The report of importing `text` onto the default image, which must stay as
// it was when the text is refused.
QStringList reportOf(const QByteArray &text)
{
    // Each call starts from a fresh default image, so the rows cannot affect one another. A
    // refused text that changed the image comes back as a report of its own, which the caller's
    // QCOMPARE then shows as a mismatch.
    MemoryImage image;
    const TextImport result = importText(text, image, image.bandLimits(), En);
    if (!result.ok() && image.bytes() != MemoryImage().bytes())
        return {QStringLiteral("a refused text changed the image")};
    return result.report(QStringLiteral("t"), En);
}

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Lines of keys, each indented one more space than the one above.
QByteArray staircase(int depth)
{
    QByteArray out;
    for (int i = 0; i < depth; ++i)
        out += QByteArray(i, ' ') + "a:\n";
    return out + QByteArray(depth, ' ') + "b: 1\n";
}

} // namespace

class TestTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("report");
        const QString deep =
            QStringLiteral("nested too deeply: more than 32 levels of maps, lists or brackets");
        // 36 + 3 + 1048516 bytes stay below the size limit of 1048576, so it is the nesting check
        // that has to refuse this. The top-level map is level 1, so bracket 32 opens level 33, at
        // column 3 + 32 = 35.
        QTest::newRow("a megabyte of brackets")
            << Header + "x: " + repeated("[", 1024 * 1024 - 60) << QStringList{"t:3:35: " + deep};
        // Brace n stands at column 4n, which puts the 32nd at column 128.
        QTest::newRow("braces") << Header + "x: " + repeated("{a: ", 40)
                                << QStringList{"t:3:128: " + deep};
        // Dash n stands at column 2n - 1, which puts the 32nd at column 63.
        QTest::newRow("sequence entries") << Header + "x:\n" + repeated("- ", 40) + "1\n"
                                          << QStringList{"t:4:63: " + deep};
        QTest::newRow("indentation") << Header + staircase(40) << QStringList{"t:35:33: " + deep};
        QTest::newRow("tab in the indentation")
            << Header + "model:\n\ttext: \"ZR740E\"\n"
            << QStringList{"t:4:1: a tab in the indentation: YAML indents with spaces only"};
        QTest::newRow("tab after spaces")
            << Header + "dtmf:\n  digit_time: 60\n  \tid_code: \"123\"\n"
            << QStringList{"t:5:3: a tab in the indentation: YAML indents with spaces only"};
        // The line end after AB matters: here the message names the key and points at the opening
        // quote. The row further down that stops right after AB gets a "not YAML" message at the
        // end of the text instead.
        QTest::newRow("quote open at the end")
            << Header + "model:\n  text: \"AB\n"
            << QStringList{"t:4:9: model.text: the quoted value is not closed before the end of "
                           "the text"};
        QTest::newRow("single quote open at the end")
            << Header + "embedded_message:\n  text: 'it''s\n\n"
            << QStringList{"t:4:9: embedded_message.text: the quoted value is not closed before "
                           "the end of the text"};
        QTest::newRow("quote open at the last byte")
            << Header + "model:\n  text: \"AB"
            << QStringList{"t:4:12: not YAML: illegal EOF in scalar"};
        QTest::newRow("two documents")
            << Header + "stun:\n  tx_stun: \"On\"\n---\nstun:\n  rx_stun: \"On\"\n"
            << QStringList{"t:5:1: a second document starts here; a radio text is one document"};
        QTest::newRow("two documents, the first marked")
            << "---\n" + Header + "---\n"
            << QStringList{"t:4:1: a second document starts here; a radio text is one document"};
        QTest::newRow("a document after its end")
            << Header + "...\nstun: {}\n"
            << QStringList{"t:4:1: a second document starts here; a radio text is one document"};
        QTest::newRow("value missing after its key")
            << Header + "dtmf:\n  digit_time:\n  qt_delay: 100\n"
            << QStringList{"t:4:3: dtmf.digit_time: a value is needed here"};
        QTest::newRow("a map missing after its key")
            << Header + "dtmf:\n\nstun: {}\n"
            << QStringList{"t:3:1: dtmf: expected a map of keys, found nothing"};
        // Columns count characters: é is two bytes.
        QTest::newRow("column after a character of two bytes")
            << Header + "model: {text: \"é\", x: 1}\n"
            << QStringList{"t:3:15: model.text: 'é' holds 'é', which is not allowed here (ASCII)",
                           "t:3:20: model: 'x' is not a key here (expected text)"};
        QTest::newRow("column after a character of three bytes")
            << Header + "# 中\nembedded_message: {\"中\": 1}\n"
            << QStringList{"t:4:20: embedded_message: '中' is not a key here (expected text)"};
        // The doubled backslashes put YAML escapes into the text, so the parser makes the real
        // characters. The message must escape them again, and it names the first one that is not
        // allowed.
        QTest::newRow("direction and line characters escaped")
            << Header + "embedded_message:\n  text: \"A\\u202EB\\u2028C\\x01\"\n"
            << QStringList{"t:4:9: embedded_message.text: 'A\\u202eB\\u2028C\\x01' holds "
                           "'\\u202e', which is not allowed here (single-byte)"};
        QTest::newRow("a control character escaped in a key")
            << Header + "\"mo\\tdel\": 1\n"
            << QStringList{"t:3:1: 'mo\\x09del' is not a key here (expected format, version, "
                           "model, band_limits, channels, vfos, optional_features, "
                           "key_assignment, option_signal, broadcast_radio, dtmf, five_tone, "
                           "msk, stun, embedded_message, calibration, unmapped)"};
        // The zero is added as a QByteArray because a string literal would end there. It is byte
        // 36 + 7 + 10 + 1 = 54.
        QTest::newRow("zero byte") << Header + "model:\n  text: \"A" + QByteArray(1, '\0') + "B\"\n"
                                   << QStringList{"t:4:11: not UTF-8 text (byte 54)"};
        // 36 + 2 + 1048576 + 1 = 1048615 bytes. The size concerns the text as a whole, so the
        // message gives no line or column.
        QTest::newRow("too large")
            << Header + "# " + QByteArray(MaxTextSize, 'x') + "\n"
            << QStringList{"t: text is too large for a radio text (1048615 bytes; at most "
                           "1048576)"};
    }
    void refused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, report);
        QCOMPARE(reportOf(text), report);
    }

    // Bytes that are not UTF-8 are named by their place, over-long forms,
    // surrogates and values past U+10FFFF among them; a byte order mark at
    // the start is dropped (and counted).
    void notUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("byte");
        // Header and "stun:" take 41 bytes, so the bytes under test begin at number 42, column 6.
        // A bad sequence is reported at its first byte even when a later one shows the fault, as
        // in "cut short", where the line end comes in place of the third byte.
        QTest::newRow("lone continuation byte") << QByteArray("\x80") << 6 << 42;
        QTest::newRow("over-long slash, 2 bytes") << QByteArray("\xC0\xAF") << 6 << 42;
        QTest::newRow("over-long, 2 bytes") << QByteArray("\xC1\xBF") << 6 << 42;
        QTest::newRow("over-long, 3 bytes") << QByteArray("\xE0\x80\xAF") << 6 << 42;
        QTest::newRow("over-long, 4 bytes") << QByteArray("\xF0\x80\x80\xAF") << 6 << 42;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 6 << 42;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 6 << 42;
        QTest::newRow("cut short") << QByteArray("\xE4\xB8") << 6 << 42;
        // The good character before the bad byte counts as one column but three bytes: 6 + 1 and
        // 42 + 3.
        QTest::newRow("after a good one") << QByteArray("\xE4\xB8\xAD\xFF") << 7 << 45;
    }
    void notUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(int, byte);
        const QString place = QStringLiteral("t:3:%1: not UTF-8 text (byte %2)");
        QCOMPARE(reportOf(Header + "stun:" + bytes + "\n"),
                 QStringList{place.arg(column).arg(byte)});
        QCOMPARE(reportOf("\xEF\xBB\xBF" + Header + "stun:" + bytes + "\n"),
                 QStringList{place.arg(column).arg(byte + 3)});
    }

    // What only looks deep or open is read: brackets and quotes in quoted
    // values, comments and the middle of a plain value; the shortest and the
    // longest characters UTF-8 has; a byte order mark; a document marker.
    void read_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray brackets = repeated("[{", 40);
        // The comments hold 80 opening brackets, far more than 32 levels if they were counted. The
        // quoted values hold shorter runs.
        QTest::newRow("brackets in quotes")
            << Header + "# " + brackets + "\nembedded_message: {text: \"" + brackets.left(16) +
                   "\"}\nmodel: {text: '[[[[[['}  # " + brackets + "\n";
        QTest::newRow("brackets in a plain value")
            << Header + "channels:\n  1:\n    rx: 145.00000\n    name: A[[[[[\n  2:\n"
                        "    rx: 145.00000\n    name: B{{{{{\n";
        // The apostrophe and the double quote stand in a comment after the plain value, so neither
        // may count as a quote left open.
        QTest::newRow("quotes in a plain value")
            << Header + "key_assignment:\n  pf_press: OptionalSign Call  # it's \"x\n";
        QTest::newRow("a literal block") << Header + "embedded_message:\n  text: |-\n    [[[\"'\n";
        QTest::newRow("deep enough")
            << Header + "calibration:\n  wide:\n    disc_input: {raw: \"00\"}\n";
        // U+007F is the last one-byte character and U+10FFFF the last character of all, with
        // U+1F600 between them. In a comment they meet no field's rule about allowed characters.
        QTest::newRow("characters of one and four bytes")
            << Header + "# \x7F \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\nstun: {}\n";
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + Header;
        QTest::newRow("document marker and end") << "%YAML 1.2\n---\n" + Header + "...\n";
    }
    void read()
    {
        QFETCH(QByteArray, text);
        // An empty report means the text was accepted; what it stored is not compared here.
        QCOMPARE(reportOf(text), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestTextDocument)
#include "tst_textdocument.moc"
