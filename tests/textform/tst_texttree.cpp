// The direct reader of radio texts against the YAML library: whenever it
// takes a text, its tree is the library's node for node; it takes every text
// the program writes; and it leaves to the library every construct outside
// the common form and every text that is wrong.

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textexport.h"
#include "textform/texttree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace zr;
using namespace zr::textform;

namespace {

const Language En = Language::English;

MemoryImage imageOf(const QByteArray &bytes)
{
    MemoryImage image;
    image.replace(bytes);
    return image;
}

// Each byte is drawn on its own, so fields hold values that no editor would write and the export
// has to show them too.
MemoryImage randomImage(QRandomGenerator &random)
{
    QByteArray bytes(Region::ImageSize, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return imageOf(bytes);
}

// Programmed channels with valid texts, names of every character a name
// may hold, and a few stray bytes.
MemoryImage plausibleImage(QRandomGenerator &random)
{
    MemoryImage image;
    const QStringList tones = buildToneList(En);
    // Signs such as *, -, [, ` and { mean something to YAML at the start of a value, and spaces
    // matter at its ends, so these names put the quoting of the export to the test.
    const QString nameChars = QStringLiteral("ABCXYZ0189 )*+-;[]^_`{");
    for (int n = 1; n <= 128; ++n) {
        if (random.bounded(3) == 0)
            continue;
        // Units are 10 Hz, 100000 to the MHz. The offset is one of 200 steps of 500 units, or 5
        // kHz, so frequencies lie from 144 up to 145 MHz or from 430 up to 431 MHz.
        const qint64 units =
            (random.bounded(2) ? 14400000 : 43000000) + random.bounded(100000 / 500) * 500;
        // The remainder is padded to five digits, or small ones would change the value: 14400500
        // units give "144" and "00500", hence 144.00500, where an unpadded 500 would read as
        // 144.500.
        const QString rx = normalizeFrequency(
            image.bandLimits(), QString::number(units / 100000) + QLatin1Char('.') +
                                    QString::number(units % 100000).rightJustified(5, u'0'));
        ChannelTexts t = newChannelTexts(rx, En);
        t[ColDecode] = tones[random.bounded(int(tones.size()))];
        t[ColEncode] = tones[random.bounded(int(tones.size()))];
        QString name;
        // Zero to six characters are drawn, and the padding below fills the name to six, so an
        // empty draw becomes a name of six spaces.
        for (int i = random.bounded(7); i > 0; --i)
            name += nameChars[random.bounded(int(nameChars.size()))];
        t[ColName] = name.leftJustified(6, u' ');
        EncodeChannel(image, RecordKind::Memory, n, t, En);
    }
    // Up to seven stray bytes go in after the channels are encoded, so they can damage a channel
    // that was valid.
    for (int i = random.bounded(8); i > 0; --i)
        image.setByte(random.bounded(Region::ImageSize), quint8(random.bounded(256)));
    return image;
}

QString describe(const TextNode &n)
{
    // Indexed by the node's kind, so the words must stay in the order of that enumeration, and a
    // new kind needs a word here.
    static const char *const kinds[] = {"null", "scalar", "sequence", "map", "alias"};
    return QStringLiteral("%1 at %2:%3 '%4' first %5 last %6 next %7")
        .arg(QLatin1String(kinds[n.kind]))
        .arg(n.at.line)
        .arg(n.at.column)
        .arg(QString::fromUtf8(n.text.data(), qsizetype(n.text.size())))
        .arg(n.first)
        .arg(n.last)
        .arg(n.next);
}

// "" when the trees are the same, else the first difference.
QString difference(const TextTree &direct, const TextTree &library)
{
    // This comes first because the direct reader may take only what the library accepts: a tree
    // for a text the library refuses is itself a difference.
    if (library.failed)
        return QStringLiteral("the library refuses the text: %1:%2 %3")
            .arg(library.errorAt.line)
            .arg(library.errorAt.column)
            .arg(library.errorDetail);
    if (direct.moreDocuments != library.moreDocuments)
        return QStringLiteral("more documents differ");
    // Only the nodes both trees have are compared in the loop, so the message names the first node
    // that differs; a mere difference in length is reported after it.
    const size_t n = std::min(direct.nodes.size(), library.nodes.size());
    for (size_t i = 0; i < n; ++i) {
        if (!(direct.nodes[i] == library.nodes[i]))
            return QStringLiteral("node %1: direct %2, library %3")
                .arg(i)
                .arg(describe(direct.nodes[i]), describe(library.nodes[i]));
    }
    if (direct.nodes.size() != library.nodes.size())
        return QStringLiteral("%1 nodes, the library %2")
            .arg(direct.nodes.size())
            .arg(library.nodes.size());
    // The comparison of whole trees has the last word and catches a difference in anything the
    // steps above do not look at.
    return direct == library ? QString() : QStringLiteral("the trees differ");
}

// Reads `text` both ways: "" when the direct reader leaves it to the library
// or gives the library's tree (`taken` says which), else the difference.
QString compareReaders(const QByteArray &text, bool *taken)
{
    const std::optional<TextTree> direct = readTreeDirect(text);
    *taken = direct.has_value();
    // Leaving a text to the library counts as agreement here. A caller that needs the direct
    // reader to take the text must check `taken` as well.
    if (!direct)
        return QString();
    const QString diff = difference(*direct, readTreeWithLibrary(text));
    // The text is cut to 1000 bytes to keep the message readable, so the place of the difference
    // may lie beyond what is shown.
    return diff.isEmpty() ? diff
                          : diff + QStringLiteral(" in:\n") + QString::fromUtf8(text.left(1000));
}

} // namespace

// Fails the test when the readers differ on `text`; sets `taken`.
#define COMPARE_READERS(text, taken)                                                               \
    do {                                                                                           \
        const QString diff = compareReaders(text, &taken);                                         \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

namespace {

// Random small changes to a text, of the characters that matter to YAML.
QByteArray mutated(QByteArray text, QRandomGenerator &random)
{
    // Besides single indicators there are whole fragments, such as a new indented entry or a small
    // flow map, because one inserted sign rarely leads to another well-formed text. Some pieces
    // take several bytes in UTF-8.
    static const QList<QByteArray> pieces = {" ",
                                             "  ",
                                             "\n",
                                             ":",
                                             ": ",
                                             "#",
                                             " #",
                                             "\"",
                                             "'",
                                             "''",
                                             "{",
                                             "}",
                                             ",",
                                             ", ",
                                             "-",
                                             "- ",
                                             "~",
                                             "\\",
                                             "\\x",
                                             "\\u00",
                                             "\\n",
                                             "\t",
                                             "\r",
                                             "?",
                                             "&a ",
                                             "*a",
                                             "!",
                                             "|",
                                             ">",
                                             "[",
                                             "]",
                                             "%",
                                             "@",
                                             "`",
                                             "null",
                                             "Null",
                                             "---",
                                             "...",
                                             "中",
                                             "é",
                                             "\xC2\x85",
                                             "\xEF\xBB\xBF",
                                             "\xE2\x80\xA8",
                                             "0",
                                             "x",
                                             "a: b",
                                             "\n  ",
                                             "\n    x: 1",
                                             "\n- ",
                                             "{a: 1}",
                                             "\"\\\"\"",
                                             "'a''b'"};
    for (int i = 1 + random.bounded(3); i > 0; --i) {
        // The position may equal the size, so a piece can also be added at the very end. It counts
        // bytes, not characters, so a change can split a multi-byte character and leave broken
        // UTF-8 for both readers.
        const qsizetype at = random.bounded(int(text.size()) + 1);
        switch (random.bounded(3)) {
        case 0:
            text.insert(at, pieces[random.bounded(int(pieces.size()))]);
            break;
        case 1:
            text.remove(at, 1 + random.bounded(3));
            break;
        default:
            text.replace(at, 1, pieces[random.bounded(int(pieces.size()))]);
            break;
        }
    }
    return text;
}

} // namespace

class TestTextTree : public QObject
{
    Q_OBJECT

    QList<QByteArray> m_exports;

private slots:
    void initTestCase()
    {
        // Other tests pick exports by index, so the order matters: 0 is the default image, 1 all
        // zero bytes, 2 all 0xFF, and from 3 on random and plausible images alternate. New entries
        // belong at the end.
        QRandomGenerator random(20261222);
        m_exports << exportText(MemoryImage());
        m_exports << exportText(imageOf(QByteArray(Region::ImageSize, '\0')));
        m_exports << exportText(imageOf(QByteArray(Region::ImageSize, char(0xFF))));
        for (int i = 0; i < 30; ++i) {
            m_exports << exportText(randomImage(random));
            m_exports << exportText(plausibleImage(random));
        }
    }

    // Every text the program writes is read directly, as the library reads it.
    void exportsAreTakenAlike()
    {
        for (const QByteArray &text : std::as_const(m_exports)) {
            bool taken = false;
            // COMPARE_READERS is a macro because QVERIFY2 leaves the function it stands in:
            // expanded here, a failure ends the test itself and not just a helper.
            COMPARE_READERS(text, taken);
            // Without this check an export that the direct reader turned down would pass, since
            // the comparison accepts a text left to the library.
            QVERIFY(taken);
        }
    }

    // The seed texts of the reader's fuzz target and its regressions, and
    // each export cut after every line.
    void storedAndCutTextsAlike()
    {
        // ZR_SOURCE_DIR must be defined as a string literal by the build, because it is joined
        // with "/fuzz" at compile time.
        const QDir fuzz(QStringLiteral(ZR_SOURCE_DIR "/fuzz"));
        int files = 0;
        for (const QString &folder :
             {QStringLiteral("corpus/textform"), QStringLiteral("regressions/textform")}) {
            QDirIterator it(fuzz.filePath(folder), QDir::Files);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                bool taken = false;
                // The macro uses its text argument once, and this call relies on it: a second
                // readAll() would find the file at its end and return nothing.
                COMPARE_READERS(file.readAll(), taken);
                ++files;
            }
        }
        // A missing or empty folder yields no files and no failure in the loop, so the count makes
        // sure that stored texts were really compared.
        QVERIFY(files >= 5);
        const QByteArray &text = m_exports[1];
        int taken = 0;
        // Each line break gives two cuts, one just after it and one just before it, so the last
        // line is tried with and without its end. Only the first kind is counted in `taken`.
        for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
            bool whole = false;
            bool cut = false;
            COMPARE_READERS(text.left(at + 1), whole);
            COMPARE_READERS(text.left(at), cut);
            taken += whole ? 1 : 0;
        }
        QVERIFY(taken > 100);
    }

    // Each construct of the common form, and what lies just outside it.
    void constructs_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("direct");
        // `direct` says whether the direct reader must take the text itself. A row with false does
        // not mean that the text is wrong, only that the library has to decide.
        const auto row = [](const char *name, const QByteArray &text, bool direct) {
            QTest::newRow(name) << text << direct;
        };
        // The rows from here to the blank line are taken directly, and the ones after it are left
        // to the library. A construct newly supported by the direct reader has to move from the
        // second group to the first.
        row("plain values", "a: 1\nb: 439.91250\nc: Send 1750Hz Signal\nd: -6.4db\n", true);
        row("plain with inner spaces", "a: x  y   z   \n", true);
        row("plain of many signs", "a: 76.0~108.0MHz\nb: QT/DQT\nc: (x)+y=z;^$<\n", true);
        row("no final line break", "a: 1\nb: x", true);
        row("nested maps", "a:\n  b:\n    c: 1\n    d: 2\n  e: 3\nf: 4\n", true);
        row("uneven indents", "a:\n     b: 1\n     c:\n      d: 2\ne: 3\n", true);
        row("comments", "# top\na: 1  # after\nb:  # opens\n  # inside\n  c: 2 #x\n# end\n", true);
        row("blank lines", "\n\na: 1\n\n   \nb:\n\n  c: 2\n\n", true);
        row("document start", "---\na: 1\n", true);
        row("document start with comment", "# c\n--- # c\na: 1\n", true);
        row("double-quoted", "a: \"\"\nb: \"CH1   \"\nc: \"  x # y: z\"\nd: \"'\"\n", true);
        row("double-quoted escapes", "a: \"\\\\ \\\" \\/ \\n \\t \\r \\0\"\n", true);
        row("hex escapes", "a: \"\\x41\\x7f\\x80\\xFF\\u00e9\\u4E2D\\uFFFD\"\n", true);
        row("single-quoted", "a: ''\nb: 'it''s \\n'\nc: '\"'\n", true);
        row("non-ASCII in quotes", "a: \"中文 é\"\nb: '中'  # 中\n", true);
        row("flow maps", "a: {raw: \"14 5A\"}\nb: {value: \"00\", mask: \"C0\"}  # x\n", true);
        row("flow map spacing", "a: {  raw:   \"1\"  ,   mask: '2'  }\nb: {}\n", true);
        row("flow plain values", "a: {raw: 14 5A 00, b: x}\n", true);
        // The key `mask` follows two characters of three bytes each, so columns counted in bytes
        // and in characters part ways here.
        row("flow after non-ASCII", "a: {value: \"中文\", mask: \"x\"}\n", true);
        row("keys of digits", "1: free\n0x0C5: \"FF\"\n128: 1\nZVEI1: 2\n", true);
        // A repeated key is no reason to turn a text down: the tree has to match the library's, as
        // for any other text that is taken.
        row("duplicate keys", "a: 1\na: 2\n", true);
        row("words YAML 1.1 reads as booleans", "a: yes\nb: Off\nc: on\nd: n\n", true);
        // Quotes make the difference: these are ordinary texts and are taken, while the bare words
        // null, NULL and ~ further down go to the library.
        row("quoted null", "a: \"null\"\nb: '~'\n", true);

        row("empty text", "", false);
        row("only comments", "# a\n\n", false);
        row("empty value", "a:\nb: 1\n", false);
        row("empty value at the end", "a: 1\nb:\n", false);
        row("null word", "a: null\n", false);
        row("null word in case", "a: NULL\n", false);
        row("tilde", "a: ~\n", false);
        row("null key", "null: 1\n", false);
        row("anchor", "a: &x 1\nb: *x\n", false);
        row("tag", "a: !!str 1\n", false);
        row("literal block", "a: |\n  x\n", false);
        row("folded block", "a: >\n  x\n", false);
        row("complex key", "? a\n: 1\n", false);
        row("flow sequence", "a: [1, 2]\n", false);
        row("block sequence", "a:\n  - 1\n", false);
        row("block sequence at the key's indent", "a:\n- 1\n", false);
        // A plain value may go on in a deeper line, so it is not complete until the next line has
        // been seen. This row and the next leave such a continuation to the library.
        row("multi-line plain", "a: x\n  y\n", false);
        row("multi-line plain after blank", "a: x\n\n  y\n", false);
        row("deeper comment after plain", "a: x\n  # y\nb: 1\n", false);
        row("multi-line double-quoted", "a: \"x\n  y\"\n", false);
        row("multi-line single-quoted", "a: 'x\n  y'\n", false);
        row("multi-line flow map", "a: {raw: \"1\",\n  mask: \"2\"}\n", false);
        row("nested flow map", "a: {b: {c: 1}}\n", false);
        row("flow map trailing comma", "a: {b: 1,}\n", false);
        row("flow map key without value", "a: {b}\n", false);
        row("flow map as key", "{a: 1}: 2\n", false);
        row("tab indent", "a:\n\tb: 1\n", false);
        row("tab after value", "a: 1\t\n", false);
        row("carriage return", "a: 1\r\nb: 2\r\n", false);
        // The literal is split after the mark because a hex escape takes as many hex digits as
        // follow: joined together, "\xBFa" would swallow the key's letter.
        row("byte order mark",
            "\xEF\xBB\xBF"
            "a: 1\n",
            false);
        row("byte order mark in a comment", "a: 1 # \xEF\xBB\xBF\n", false);
        row("next line in quotes", "a: \"\xC2\x85\"\n", false);
        row("directive", "%YAML 1.1\n---\na: 1\n", false);
        row("two documents", "a: 1\n---\nb: 2\n", false);
        row("document end", "a: 1\n...\n", false);
        row("document start with content", "--- a\n", false);
        row("root indented", "  a: 1\n  b: 2\n", false);
        // The last line is indented by two, which fits neither open map: the outer one stands at 0
        // and the inner one at 4.
        row("bad dedent", "a:\n    b: 1\n  c: 2\n", false);
        row("deeper key after value", "a: 1\n  b: 2\n", false);
        row("key without colon", "a 1\n", false);
        row("space before colon", "a : 1\n", false);
        row("colon without space", "a:1\n", false);
        row("quoted key", "\"a\": 1\n", false);
        row("colon in value", "a: b: c\n", false);
        row("comment without space", "a: 1#x\n", false);
        row("quoted then more", "a: \"x\" y\n", false);
        row("quoted then colon", "a: \"x\": y\n", false);
        row("unknown escape", "a: \"\\q\"\n", false);
        row("short hex escape", "a: \"\\x4\"\n", false);
        // D800 is one half of a surrogate pair and no character by itself, unlike the code points
        // in the hex escapes row that is taken.
        row("surrogate escape", "a: \"\\uD800\"\n", false);
        row("long escape", "a: \"\\U0001F600\"\n", false);
        row("escaped line break", "a: \"x\\\n  y\"\n", false);
        row("unclosed quote", "a: \"x\n", false);
        row("indicator value", "a: @x\n", false);
        row("sequence entry as value", "a: - 1\n", false);
        row("alias as value", "a: *x\n", false);
        row(
            "very deep",
            QByteArray("a:\n") +
                [] {
                    // Line i is indented by i spaces, so each "a:" opens a map inside the one
                    // before. With the root and the map of "b: 1" that makes 82 levels:
                    // well-formed, but deeper than the direct reader has to go.
                    QByteArray deep;
                    for (int i = 1; i <= 80; ++i)
                        deep += QByteArray(i, ' ') + "a:\n";
                    return deep + QByteArray(81, ' ') + "b: 1\n";
                }(),
            false);
    }

    void constructs()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, direct);
        bool taken = false;
        COMPARE_READERS(text, taken);
        // The comparison above also passes when nothing was taken, so this line holds the reader
        // to the row's column: neither less nor more than the common form.
        QCOMPARE(taken, direct);
        // Whoever reads it, the result is the library's.
        const TextTree tree = readTree(text);
        // For a row left to the library the comparison above did not call it at all. Here
        // readTree, which serves both cases, must give an equal tree, refused texts included.
        const TextTree library = readTreeWithLibrary(text);
        QVERIFY(tree == library);
    }

    // Every character in every place of the common form, and every text with
    // it cut short: the reader's classes of characters are the library's.
    void everyCharacterInEveryPlaceAlike()
    {
        QList<QByteArray> characters;
        // The count starts at 1, so the zero byte is left out; the rest of ASCII, control
        // characters and delete included, is tried.
        for (int c = 1; c < 0x80; ++c)
            characters << QByteArray(1, char(c));
        // Beyond ASCII a sample has to do: both ends of the control range 0x80 to 0x9F, the first
        // character after it, the Unicode line separators, the byte order mark and some ordinary
        // characters.
        for (const char32_t c :
             {0x80, 0x85, 0x9F, 0xA0, 0xE9, 0xFF, 0x2028, 0x2029, 0xFEFF, 0x4E2D, 0xFFFD})
            characters << QString::fromUcs4(&c, 1).toUtf8();
        // '@' stands for the character.
        const QList<QByteArray> places = {
            "a: x@y\n",     "a: @\n",          "a: @x\n",      "a: -@\n",           "a: x @\n",
            "a: x @ y\n",   "@: 1\n",          "a@: 1\n",      "@a: 1\n",           "a:@\n",
            "a: 1@\n",      "a: \"@\"\n",      "a: \"x@y\"\n", "a: \"\\@\"\n",      "a: '@'\n",
            "a: 'x@y'\n",   "a: 1 # @\n",      "# @\na: 1\n",  "a: # @\n  b: 1\n",  "a: {b: @}\n",
            "a: {b: x@}\n", "a: {b: \"@\"}\n", "a: {b@: 1}\n", "a: {b: 1@ c: 2}\n", "a:\n  b: @\n",
            "a:\n@ b: 1\n", "---@\na: 1\n"};
        int taken = 0;
        for (const QByteArray &place : places) {
            for (const QByteArray &c : std::as_const(characters)) {
                QByteArray text = place;
                // Each place holds one '@'. What comes out can be a different construct: with a
                // comma, "a: {b: 1@ c: 2}" becomes a flow map of two entries, and with a letter it
                // stays a single one.
                text.replace('@', c);
                bool whole = false;
                bool cut = false;
                COMPARE_READERS(text, whole);
                // Each place ends in a line break, so the cut removes just that and the last line
                // ends with the text.
                COMPARE_READERS(text.chopped(1), cut);
                taken += whole ? 1 : 0;
            }
        }
        // 138 characters in 27 places make 3726 whole texts. The bound makes sure that a good part
        // of them was compared and not merely passed on to the library.
        QVERIFY(taken > 1000);
    }

    // A hand-edited text of every construct, cut after every byte.
    void everyPrefixAlike()
    {
        // Some lines are there for their traps: the comment at indent two does not close the map
        // of channel 2, so `deeper` still belongs to it, and ~x is a plain text although a lone ~
        // would be null.
        const QByteArray text = "# a radio text, edited\n"
                                "--- # the document\n"
                                "format: zr740-radio-text\n"
                                "version: 1\n"
                                "\n"
                                "channels:  # all of them\n"
                                "  1: free\n"
                                "  2:\n"
                                "    rx: 144.01250   # MHz\n"
                                "    name: \"CH 2\\t\\\\ \\\"x\\\" \\x41\\u00e9\"\n"
                                "    tone: 'it''s'\n"
                                "    raw: {raw: \"14 5A\",  mask: 'F0'}  # bytes\n"
                                "    flow: {a: x y, b: -1}\n"
                                "    empty: {}\n"
                                "\n"
                                "  # between channels\n"
                                "    deeper: 1\n"
                                "other: -6.4db\n"
                                "uneven:\n"
                                "     a: Send 1750Hz Signal\n"
                                "     b: \"中文\"  # 中文\n"
                                "     c:\n"
                                "      d: ~x\n";
        // The full text must be taken directly, or the prefixes would test constructs that the
        // reader leaves alone anyway.
        QVERIFY(readTreeDirect(text));
        int taken = 0;
        // Sizes run from the empty text to the full one and count bytes, so some cuts fall inside
        // the characters of 中文 and end in incomplete UTF-8.
        for (qsizetype size = 0; size <= text.size(); ++size) {
            bool one = false;
            COMPARE_READERS(text.left(size), one);
            taken += one ? 1 : 0;
        }
        QVERIFY(taken > text.size() / 4);
    }

    // Texts changed at random, a few characters at a time.
    void mutatedTextsAlike()
    {
        QRandomGenerator random(20261223);
        // The first seed is the head of an export, the second joins the two ends of another, and
        // the third is so short that a change nearly hits the syntax itself. The cuts are made by
        // size and may fall inside a line.
        const QList<QByteArray> seeds = {
            m_exports[0].left(3000), m_exports[3].mid(0, 1500) + m_exports[3].right(1500),
            "a: 1\nb:\n  c: \"x\"  # y\n  d: {raw: \"1 2\", mask: 'F'}\ne: v w\n"};
        int taken = 0;
        int runs = 0;
        for (const QByteArray &seed : seeds) {
            for (int i = 0; i < 3000; ++i, ++runs) {
                bool one = false;
                // The macro evaluates its text once, so one changed text is drawn per run and the
                // sequence follows from the seed alone.
                COMPARE_READERS(mutated(seed, random), one);
                taken += one ? 1 : 0;
            }
        }
        qInfo("%d of %d changed texts read directly", taken, runs);
        QVERIFY(taken > runs / 10);
        // At least one text must have been left to the library, which shows that the changes do
        // lead out of the common form.
        QVERIFY(taken < runs);
    }
};

// This main sets up a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestTextTree)
#include "tst_texttree.moc"
