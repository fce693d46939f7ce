#include "textform/texttree.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string_view>

namespace zr::textform {

namespace {

// Appends nodes in document order and links each to the collection open at
// the time; both readers build their trees with it.
class TreeLinker
{
public:
    explicit TreeLinker(std::vector<TextNode> &nodes) : m_nodes(nodes) {}

    // Appends a node, linked to the collection open; its index.
    int add(TextNode::Kind kind, TextPosition at)
    {
        append(kind, at);
        return int(m_nodes.size()) - 1;
    }

    // Appends a node as add() does; the node.
    TextNode &append(TextNode::Kind kind, TextPosition at)
    {
        const int index = int(m_nodes.size());
        TextNode &node = m_nodes.emplace_back();
        node.kind = kind;
        node.at = at;
        if (!m_open.empty()) {
            TextNode &parent = m_nodes[size_t(m_open.back())];
            if (parent.last >= 0)
                m_nodes[size_t(parent.last)].next = index;
            else
                parent.first = index;
            parent.last = index;
        }
        return node;
    }

    void open(int index) { m_open.push_back(index); }
    void close() { m_open.pop_back(); }
    size_t depth() const { return m_open.size(); }

private:
    std::vector<TextNode> &m_nodes;
    std::vector<int> m_open;
};

TextPosition positionOf(const YAML::Mark &mark)
{
    if (mark.line < 0 || mark.column < 0)
        return {};
    return {mark.line + 1, mark.column + 1};
}

// Collects yaml-cpp's parse events of a document into nodes; with
// `discard` set it only notes that there was one.
class TreeBuilder : public YAML::EventHandler
{
public:
    TreeBuilder(std::vector<TextNode> &nodes, std::deque<std::string> &made)
        : m_linker(nodes), m_nodes(nodes), m_made(made)
    {
    }

    bool discard = false;

    void OnDocumentStart(const YAML::Mark &) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark &mark, YAML::anchor_t) override { add(TextNode::Null, mark); }
    void OnAlias(const YAML::Mark &mark, YAML::anchor_t) override { add(TextNode::Alias, mark); }
    void OnScalar(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                  const std::string &value) override
    {
        if (const int at = add(TextNode::Scalar, mark); at >= 0)
            m_nodes[size_t(at)].text = m_made.emplace_back(value);
    }
    void OnSequenceStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                         YAML::EmitterStyle::value) override
    {
        open(add(TextNode::Sequence, mark));
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark &mark, const std::string &, YAML::anchor_t,
                    YAML::EmitterStyle::value) override
    {
        open(add(TextNode::Map, mark));
    }
    void OnMapEnd() override { close(); }

private:
    int add(TextNode::Kind kind, const YAML::Mark &mark)
    {
        return discard ? -1 : m_linker.add(kind, positionOf(mark));
    }
    void open(int index)
    {
        if (!discard)
            m_linker.open(index);
    }
    void close()
    {
        if (!discard)
            m_linker.close();
    }

    TreeLinker m_linker;
    std::vector<TextNode> &m_nodes;
    std::deque<std::string> &m_made;
};

// ---- The direct reader --------------------------------------------------------------------

// What a byte is to the direct reader; one table for every byte.
enum CharClass : unsigned char {
    KeyChar = 1,          // a letter, a digit or '_'
    PlainChar = 2,        // may stand in a plain value after its first character
    PlainStart = 4,       // may start a plain value ('-' only before another PlainChar)
    TextChar = 8,         // printable ASCII: stands in a comment or quotes as it is
    QuotedChar = 16,      // a TextChar that does not end or escape a double-quoted value
    SingleQuotedChar = 32 // a TextChar that does not end a single-quoted value
};

constexpr std::array<unsigned char, 256> CharClasses = [] {
    std::array<unsigned char, 256> table{};
    // Printable ASCII without the YAML indicators, quotes and escapes: their
    // meaning in the middle of a plain value is left to the library.
    constexpr std::string_view notPlain = ":#,[]{}\"'\\`&*!|>%@?";
    for (int c = 0x20; c <= 0x7E; ++c) {
        unsigned char cls = TextChar;
        if (c != '"' && c != '\\')
            cls |= QuotedChar;
        if (c != '\'')
            cls |= SingleQuotedChar;
        const bool key =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (key)
            cls |= KeyChar;
        if (c != ' ' && notPlain.find(char(c)) == std::string_view::npos)
            cls |= PlainChar;
        if (key || c == '.' || c == '/' || c == '+' || c == '(' || c == '~')
            cls |= PlainStart;
        table[size_t(c)] = cls;
    }
    return table;
}();

// A plain value's first byte is taken as any other of its bytes.
static_assert([] {
    for (const unsigned char cls : CharClasses) {
        if ((cls & PlainStart) && !(cls & PlainChar))
            return false;
    }
    return (CharClasses['-'] & PlainChar) != 0;
}());

bool inClass(char c, CharClass cls)
{
    return CharClasses[static_cast<unsigned char>(c)] & cls;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// What a plain value may start with: a letter, a digit or one of . / + ( ~,
// or '-' before another character of a value.
bool startsPlain(const char *p, const char *end)
{
    if (inClass(*p, PlainStart))
        return true;
    return *p == '-' && p + 1 < end && inClass(p[1], PlainChar);
}

// The words YAML reads as nothing, in any case (the library takes some of
// them as a null node).
inline bool isNullWord(const char *p, size_t size)
{
    if (size == 1)
        return *p == '~';
    if (size != 4)
        return false;
    return (p[0] | 0x20) == 'n' && (p[1] | 0x20) == 'u' && (p[2] | 0x20) == 'l' &&
           (p[3] | 0x20) == 'l';
}

// The first byte from `p` on that is not a space; the line break that ends
// every line the direct reader reads stops it.
const char *skipSpaces(const char *p)
{
    while (*p == ' ')
        ++p;
    return p;
}

// The first byte from `p` on that is not of the class `cls`; no class holds
// the line break.
const char *skipClass(const char *p, CharClass cls)
{
    while (inClass(*p, cls))
        ++p;
    return p;
}

void appendUtf8(std::string &out, unsigned cp)
{
    if (cp <= 0x7F) {
        out += char(cp);
    } else if (cp <= 0x7FF) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Reads the common form line by line; every method returns false on
// anything it does not take, and the reader is then thrown away. The text
// ends in a line break, so every line does: it ends every scan of a line.
class DirectReader
{
public:
    DirectReader(const char *begin, const char *end, std::vector<TextNode> &nodes,
                 std::deque<std::string> &made)
        : m_begin(begin), m_end(end), m_linker(nodes), m_made(made)
    {
    }

    bool read()
    {
        bool content = false;
        bool documentStart = false;
        for (const char *p = m_begin; p < m_end; ++m_line) {
            const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(m_end - p)));
            if (!eol)
                eol = m_end;
            m_lineStart = p;
            m_eol = eol;
            const char *q = skipSpaces(p);
            const int indent = int(q - p);
            p = eol < m_end ? eol + 1 : m_end;
            if (q == eol)
                continue; // blank
            if (*q == '#') {
                // A comment line deeper than the map it stands in could be read
                // as part of the value above it.
                if (!m_pending && !m_levels.empty() && indent > m_levels.back().indent)
                    return false;
                if (!comment(q))
                    return false;
                continue;
            }
            if (!content && !documentStart && indent == 0 && eol - q >= 3 &&
                std::memcmp(q, "---", 3) == 0 && (eol - q == 3 || q[3] == ' ')) {
                documentStart = true;
                if (!restOfLine(q + 3))
                    return false;
                continue;
            }
            content = true;
            if (!keyLine(q, indent))
                return false;
        }
        if (!content || m_pending)
            return false;
        return true;
    }

private:
    struct Level
    {
        int indent;
        int map;
    };

    TextPosition position(const char *p) const { return {m_line + 1, int(p - m_lineStart) + 1}; }

    // A new scalar node at `p` holding the `size` bytes of the text from
    // `text` on.
    void addScalar(const char *p, const char *text, size_t size)
    {
        m_linker.append(TextNode::Scalar, position(p)).text = std::string_view(text, size);
    }

    // A comment from its '#' to the end of the line: any text, but no
    // control character and nothing YAML might take as a line break.
    bool comment(const char *p) const
    {
        for (p = skipClass(p, TextChar); p < m_eol; p = skipClass(p + 1, TextChar)) {
            if (!textByte(p))
                return false;
        }
        return true;
    }

    // Whether the byte at `p` may stand in a comment or a quoted value.
    bool textByte(const char *p) const
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c < 0x80)
            return true;
        // C1 controls (NEL among them), the line and paragraph separators and
        // a byte order mark.
        if (c == 0xC2 && p + 1 < m_eol && static_cast<unsigned char>(p[1]) < 0xA0)
            return false;
        if (c == 0xE2 && p + 2 < m_eol && static_cast<unsigned char>(p[1]) == 0x80 &&
            (static_cast<unsigned char>(p[2]) == 0xA8 || static_cast<unsigned char>(p[2]) == 0xA9))
            return false;
        if (c == 0xEF && p + 2 < m_eol && static_cast<unsigned char>(p[1]) == 0xBB &&
            static_cast<unsigned char>(p[2]) == 0xBF)
            return false;
        return true;
    }

    // What may follow a value: spaces, then the end of the line or a comment
    // after at least one space.
    bool restOfLine(const char *p) const
    {
        const char *q = skipSpaces(p);
        if (q == m_eol)
            return true;
        return *q == '#' && q > p && comment(q);
    }

    bool keyLine(const char *p, int indent)
    {
        if (m_pending) {
            // The first key of the map the key above opened.
            const int outer = m_levels.empty() ? -1 : m_levels.back().indent;
            if (m_levels.empty() ? indent != 0 : indent <= outer)
                return false;
            if (m_levels.size() >= MaxDepth)
                return false;
            const int map = m_linker.add(TextNode::Map, position(p));
            m_linker.open(map);
            m_levels.push_back({indent, map});
            m_pending = false;
        } else if (indent != m_levels.back().indent) {
            // Back to an outer map (the root's indent is 0, so it stays).
            while (indent < m_levels.back().indent) {
                m_levels.pop_back();
                m_linker.close();
            }
            if (indent != m_levels.back().indent)
                return false;
        }
        const char *q = skipClass(p, KeyChar);
        if (q == p || q - p > MaxKeyLength || *q != ':' || (q[1] != ' ' && q[1] != '\n'))
            return false;
        if (isNullWord(p, size_t(q - p)))
            return false;
        addScalar(p, p, size_t(q - p));
        q = skipSpaces(q + 1);
        if (q == m_eol || *q == '#') {
            // A map follows on the next lines.
            if (q < m_eol && !comment(q))
                return false;
            m_pending = true;
            return true;
        }
        const char *after = nullptr;
        if (*q == '{')
            after = flowMap(q);
        else
            after = scalar(q, false);
        return after && restOfLine(after);
    }

    // A value on one line in block context (`inFlow` false) or in a flow
    // mapping; where it ends, or null.
    const char *scalar(const char *p, bool inFlow)
    {
        if (*p == '"' || *p == '\'') {
            TextNode &node = m_linker.append(TextNode::Scalar, position(p));
            std::string text;
            const char *end = *p == '"' ? doubleQuoted(p, text) : singleQuoted(p, text);
            if (!end)
                return nullptr;
            // Without an escape the value is the text between the quotes (an
            // escape always stands for fewer bytes than it takes).
            if (text.size() == size_t(end - p - 2))
                node.text = std::string_view(p + 1, text.size());
            else
                node.text = m_made.emplace_back(std::move(text));
            return end;
        }
        const char *end = plain(p, inFlow);
        if (end)
            addScalar(p, p, size_t(end - p));
        return end;
    }

    // Where a plain value from `p` ends (without its trailing spaces), or
    // null when it is not one.
    const char *plain(const char *p, bool inFlow) const
    {
        // Every byte that may start a plain value may also stand in one (see
        // CharClasses), so the loop below takes the first byte as any other.
        if (!startsPlain(p, m_eol))
            return nullptr;
        const char *q = p;
        const char *last = p; // one past the last character that is not a space
        while (true) {
            const char c = *q;
            if (inClass(c, PlainChar)) {
                last = ++q;
                continue;
            }
            if (c == ' ') {
                ++q;
                continue;
            }
            if (q == m_eol || (inFlow && (c == ',' || c == '}')) || (c == '#' && q[-1] == ' '))
                break;
            return nullptr;
        }
        if (isNullWord(p, size_t(last - p)))
            return nullptr;
        return last;
    }

    const char *singleQuoted(const char *p, std::string &text) const
    {
        const char *run = p + 1; // what is taken as it is from here on
        for (const char *q = skipClass(p + 1, SingleQuotedChar); q < m_eol;
             q = skipClass(q + 1, SingleQuotedChar)) {
            if (*q == '\'') {
                text.append(run, size_t(q - run));
                if (q + 1 < m_eol && q[1] == '\'') {
                    run = ++q; // the second quote stands for one
                    continue;
                }
                return q + 1;
            }
            if (!textByte(q))
                return nullptr;
        }
        return nullptr;
    }

    // The escape whose letter is at `q` appended to `text`; its last
    // character, or null when it is not one the direct reader takes.
    const char *escape(const char *q, std::string &text) const
    {
        if (q == m_eol)
            return nullptr;
        switch (*q) {
        case '\\':
        case '"':
        case '/':
            text += *q;
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '0':
            text += '\0';
            break;
        case 'x':
        case 'u': {
            const int digits = *q == 'x' ? 2 : 4;
            if (m_eol - q <= digits)
                return nullptr;
            unsigned cp = 0;
            for (int i = 1; i <= digits; ++i) {
                if (!isHex(q[i]))
                    return nullptr;
                cp = cp << 4 | unsigned(hexValue(q[i]));
            }
            if (cp >= 0xD800 && cp <= 0xDFFF)
                return nullptr;
            appendUtf8(text, cp);
            q += digits;
            break;
        }
        default:
            return nullptr;
        }
        return q;
    }

    const char *doubleQuoted(const char *p, std::string &text) const
    {
        const char *run = p + 1; // what is taken as it is from here on
        for (const char *q = skipClass(p + 1, QuotedChar); q < m_eol;
             q = skipClass(q + 1, QuotedChar)) {
            if (*q == '"') {
                text.append(run, size_t(q - run));
                return q + 1;
            }
            if (*q != '\\') {
                if (!textByte(q))
                    return nullptr;
                continue;
            }
            text.append(run, size_t(q - run));
            if (!(q = escape(q + 1, text)))
                return nullptr;
            run = q + 1;
        }
        return nullptr;
    }

    // {key: value, ...} on one line, each value a scalar.
    const char *flowMap(const char *p)
    {
        const int map = m_linker.add(TextNode::Map, position(p));
        m_linker.open(map);
        const char *q = skipSpaces(p + 1);
        if (q < m_eol && *q == '}') {
            m_linker.close();
            return q + 1;
        }
        while (true) {
            const char *key = q;
            q = skipClass(q, KeyChar);
            if (q == key || q - key > MaxKeyLength || *q != ':' || q[1] != ' ')
                return nullptr;
            if (isNullWord(key, size_t(q - key)))
                return nullptr;
            addScalar(key, key, size_t(q - key));
            q = skipSpaces(q + 1);
            if (q == m_eol || !(q = scalar(q, true)))
                return nullptr;
            q = skipSpaces(q);
            if (q == m_eol)
                return nullptr;
            if (*q == '}') {
                m_linker.close();
                return q + 1;
            }
            if (*q != ',')
                return nullptr;
            q = skipSpaces(q + 1);
        }
    }

    static constexpr size_t MaxDepth = 64;
    static constexpr int MaxKeyLength = 64;

    const char *m_begin;
    const char *m_end;
    TreeLinker m_linker;
    std::deque<std::string> &m_made; // texts of values with escapes undone
    std::vector<Level> m_levels;
    bool m_pending = true; // the root map's first key comes next
    int m_line = 0;        // from 0
    const char *m_lineStart = nullptr;
    const char *m_eol = nullptr;
};

} // namespace

std::optional<TextTree> readTreeDirect(const QByteArray &text)
{
    // The reader's scans stop at a line break: a last line without one is
    // given one (the tree is the same).
    QByteArray ended;
    if (!text.endsWith('\n'))
        ended = text + '\n';
    TextTree tree;
    tree.source = ended.isNull() ? text : ended;
    const QByteArray &lines = tree.source;
    tree.nodes.reserve(size_t(text.size() / 8)); // an export holds a node in about 10 bytes
    DirectReader reader(lines.constData(), lines.constData() + lines.size(), tree.nodes, tree.made);
    if (!reader.read())
        return std::nullopt;
    return tree;
}

namespace {

// The library's words with any control character as \xNN (it names a
// character it stumbled on as it is, the end of the text among them).
QString printableDetail(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") +
                   QStringLiteral("%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

} // namespace

TextTree readTreeWithLibrary(const QByteArray &text)
{
    TextTree tree;
    tree.nodes.reserve(size_t(text.size() / 10));
    try {
        std::istringstream stream(std::string(text.constData(), size_t(text.size())));
        YAML::Parser parser(stream);
        TreeBuilder first(tree.nodes, tree.made);
        parser.HandleNextDocument(first);
        std::vector<TextNode> ignored;
        std::deque<std::string> ignoredTexts;
        TreeBuilder rest(ignored, ignoredTexts);
        rest.discard = true;
        tree.moreDocuments = parser.HandleNextDocument(rest);
    } catch (const YAML::Exception &e) {
        tree = TextTree();
        tree.failed = true;
        tree.errorAt = {e.mark.line + 1, e.mark.column + 1};
        tree.errorDetail = printableDetail(QString::fromStdString(e.msg));
    } catch (const std::exception &e) {
        tree = TextTree();
        tree.failed = true;
        tree.errorDetail = printableDetail(QString::fromLocal8Bit(e.what()));
    }
    return tree;
}

TextTree readTree(const QByteArray &text)
{
    if (std::optional<TextTree> tree = readTreeDirect(text))
        return std::move(*tree);
    return readTreeWithLibrary(text);
}

} // namespace zr::textform
