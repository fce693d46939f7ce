#include "textform/textimport.h"

#include "base/check.h"
#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/textfields.h"
#include "textform/texttree.h"
#include "texts/textpairs.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zr::textform {

namespace {

// ---- The document's keys, as a tree of the fields' paths ----------------------------

struct KeyNode
{
    int field = -1; // the field the key itself names
    int parent = -1;
    int firstChild = -1; // children in document order, linked by nextSibling
    int lastChild = -1;
    int nextSibling = -1;
    int firstField = -1;          // the field of the first child, when it names one
    const QString *key = nullptr; // the table's own (ASCII, as every key of it)
};

// A text of the document (UTF-8) as a string.
QString utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Whether a key of the table (ASCII) is the document's key `name` (UTF-8).
bool sameAsciiKey(const QString &key, std::string_view name)
{
    if (size_t(key.size()) != name.size())
        return false;
    const char16_t *k = reinterpret_cast<const char16_t *>(key.constData());
    for (size_t i = 0; i < name.size(); ++i) {
        if (k[i] != char16_t(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// The keys of every field's path, as a tree; a child is found by its
// parent and name in one open-addressed table.
class KeyTree
{
public:
    explicit KeyTree(const std::vector<TextField> &defs)
    {
        m_nodes.reserve(defs.size() / 4 + 512);
        m_nodes.push_back({});
        // Every field adds at most one node of its own; the maps above them
        // are a few hundred more.
        size_t count = 64;
        while (count < (defs.size() + 512) * 2)
            count *= 2;
        m_slots.assign(count, -1);
        m_borrowed.push_back(-1);
        // The fields of one map share its keys, so the fields come in runs
        // under one node. A run with the same keys and behaviours as an
        // earlier run of its length, under a node with no children yet,
        // makes no nodes of its own: its node borrows the first such run's
        // children (the 128 memory channels' columns are one set of nodes).
        const QStringList *parents = nullptr;
        int parent = 0;
        std::unordered_map<size_t, size_t> lastRun; // length -> its first field
        for (size_t i = 0; i < defs.size();) {
            const TextField &def = defs[i];
            if (def.parents != parents) {
                parents = def.parents;
                parent = 0;
                for (const QString &key : *parents)
                    parent = childOrNew(parent, key);
            }
            size_t end = i + 1;
            while (end < defs.size() && defs[end].parents == parents)
                ++end;
            const size_t width = end - i;
            bool borrowed = false;
            if (const auto earlier = lastRun.find(width);
                width > 1 && (m_width == 0 || m_width == width) && earlier != lastRun.end() &&
                m_nodes[size_t(parent)].firstChild < 0 && m_borrowed[size_t(parent)] < 0 &&
                sameKeys(defs, earlier->second, i, width)) {
                if (const int lender = lenderOf(defs, earlier->second, width); lender >= 0) {
                    m_width = width;
                    m_borrowed[size_t(parent)] = int(m_borrowers.size());
                    m_borrowers.push_back(
                        {parent, lender, int(i) - m_nodes[size_t(lender)].firstField});
                    borrowed = true;
                }
            }
            if (!borrowed) {
                if (m_nodes[size_t(parent)].firstField < 0)
                    m_nodes[size_t(parent)].firstField = int(i);
                for (size_t k = i; k < end; ++k)
                    m_nodes[size_t(childOrNew(parent, defs[k].key))].field = int(k);
            }
            lastRun[width] = i;
            i = end;
        }
        m_real = m_nodes.size();
        // A lent child stays a leaf: the nodes made on the spot have none.
        for (const Borrower &b : m_borrowers) {
            for (int c = m_nodes[size_t(b.lender)].firstChild; c >= 0;
                 c = m_nodes[size_t(c)].nextSibling)
                ZR_CHECK(m_nodes[size_t(c)].firstChild < 0, "key tree: a lent key has keys");
        }
    }

    /// Node `index`; a borrowed one is made on the spot.
    KeyNode operator[](size_t index) const
    {
        if (index < m_real)
            return m_nodes[index];
        const Borrower &b = m_borrowers[(index - m_real) / m_width];
        const KeyNode &lent =
            m_nodes[size_t(m_nodes[size_t(b.lender)].firstChild) + (index - m_real) % m_width];
        KeyNode node;
        node.field = lent.field + b.fieldOffset;
        node.parent = b.node;
        node.key = lent.key;
        return node;
    }
    size_t size() const { return m_real + m_borrowers.size() * m_width; }

    /// The child `name` of node `parent`, or -1.
    int child(int parent, std::string_view name) const
    {
        if (size_t(parent) >= m_real)
            return -1;
        if (const int b = m_borrowed[size_t(parent)]; b >= 0) {
            const int lender = m_borrowers[size_t(b)].lender;
            const int lent = child(lender, name);
            if (lent < 0)
                return -1;
            return int(m_real + size_t(b) * m_width +
                       size_t(lent - m_nodes[size_t(lender)].firstChild));
        }
        size_t h = seed(parent);
        for (const char c : name)
            h = step(h, char16_t(static_cast<unsigned char>(c)));
        for (size_t slot = finish(h) & (m_slots.size() - 1);; slot = next(slot)) {
            const int index = m_slots[slot];
            if (index < 0)
                return -1;
            const KeyNode &n = m_nodes[size_t(index)];
            if (n.parent == parent && sameAsciiKey(*n.key, name))
                return index;
        }
    }

    bool hasChildren(int node) const
    {
        if (size_t(node) >= m_real)
            return false;
        return m_nodes[size_t(node)].firstChild >= 0 || m_borrowed[size_t(node)] >= 0;
    }

    /// The keys of a node's children, in document order.
    QStringList childKeys(int node) const
    {
        if (size_t(node) >= m_real)
            return {};
        if (const int b = m_borrowed[size_t(node)]; b >= 0)
            node = m_borrowers[size_t(b)].lender;
        QStringList keys;
        for (int c = m_nodes[size_t(node)].firstChild; c >= 0; c = m_nodes[size_t(c)].nextSibling)
            keys << *m_nodes[size_t(c)].key;
        return keys;
    }

private:
    struct Borrower
    {
        int node;        // the node whose children are borrowed
        int lender;      // the node that has them
        int fieldOffset; // from a lent child's field to the borrowed one's
    };

    // FNV-1a over the parent and the key's characters.
    static size_t seed(int parent) { return 14695981039346656037ull ^ size_t(parent); }
    static size_t step(size_t h, char16_t c) { return (h ^ c) * 1099511628211ull; }
    static size_t finish(size_t h) { return h ^ (h >> 29); }
    size_t next(size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }

    // The node that holds the run of `width` fields from `first` as all its
    // children, one after another (or borrows them from one that does), or -1.
    int lenderOf(const std::vector<TextField> &defs, size_t first, size_t width) const
    {
        int node = 0;
        for (const QString &key : *defs[first].parents) {
            node = childOf(node, key);
            if (node < 0)
                return -1;
        }
        if (const int b = m_borrowed[size_t(node)]; b >= 0)
            return m_borrowers[size_t(b)].lender;
        const KeyNode &p = m_nodes[size_t(node)];
        if (p.firstField != int(first))
            return -1;
        size_t k = 0;
        for (int c = p.firstChild; c >= 0; c = m_nodes[size_t(c)].nextSibling, ++k) {
            if (k >= width || c != p.firstChild + int(k) ||
                m_nodes[size_t(c)].field != int(first + k))
                return -1;
        }
        return k == width ? node : -1;
    }

    // Whether fields [second, second + count) have the keys of the same
    // number of fields from `first`.
    static bool sameKeys(const std::vector<TextField> &defs, size_t first, size_t second,
                         size_t count)
    {
        if (second - first < count)
            return false;
        for (size_t k = 0; k < count; ++k) {
            if (defs[first + k].key != defs[second + k].key ||
                defs[first + k].ops != defs[second + k].ops)
                return false;
        }
        return true;
    }

    // The slot of the real child `key` of `parent`, or of the free slot
    // where it would go.
    size_t slotOf(int parent, const QString &key) const
    {
        size_t h = seed(parent);
        for (const QChar c : key)
            h = step(h, c.unicode());
        for (size_t slot = finish(h) & (m_slots.size() - 1);; slot = next(slot)) {
            const int index = m_slots[slot];
            if (index < 0)
                return slot;
            const KeyNode &n = m_nodes[size_t(index)];
            if (n.parent == parent && *n.key == key)
                return slot;
        }
    }

    // The real child `key` of `parent`, or -1.
    int childOf(int parent, const QString &key) const { return m_slots[slotOf(parent, key)]; }

    // The child `key` of `parent`, made when it is not there yet.
    int childOrNew(int parent, const QString &key)
    {
        const size_t slot = slotOf(parent, key);
        if (m_slots[slot] >= 0)
            return m_slots[slot];
        const int index = int(m_nodes.size());
        m_slots[slot] = index;
        KeyNode &node = m_nodes.emplace_back();
        node.parent = parent;
        node.key = &key;
        m_borrowed.push_back(-1);
        KeyNode &p = m_nodes[size_t(parent)];
        if (p.lastChild >= 0)
            m_nodes[size_t(p.lastChild)].nextSibling = index;
        else
            p.firstChild = index;
        p.lastChild = index;
        return index;
    }

    std::vector<KeyNode> m_nodes; // the real ones
    size_t m_real = 0;
    std::vector<int> m_slots;    // real node index or -1; at most half full
    std::vector<int> m_borrowed; // by real node: index into m_borrowers, or -1
    std::vector<Borrower> m_borrowers;
    size_t m_width = 0; // the children each borrower borrows
};

const KeyTree &keyTree()
{
    // Made once and kept to the end of the process.
    static const KeyTree &tree = *new KeyTree(textFields());
    return tree;
}

// The dotted key of a node of the tree ("channels.12.rx").
QString keyPath(int node)
{
    const KeyTree &tree = keyTree();
    QStringList keys;
    for (int at = node; at > 0; at = tree[size_t(at)].parent)
        keys.prepend(*tree[size_t(at)].key);
    return keys.join(QLatin1Char('.'));
}

const QString UnmappedKey = QStringLiteral("unmapped");
const QString ChannelsKey = QStringLiteral("channels");
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");

// ---- The document as YAML reads it -------------------------------------------------------

using Position = TextPosition;
using Node = TextNode;

// ---- What the document asks for ----------------------------------------------------------

struct Assignment
{
    int field = -1;
    int valueNode = -1; // the scalar node of the value; -1: the empty value
    bool raw = false;
    bool programmed = false; // a channel given as the map of its fields
    Position at;
    int keyNode = 0; // where in the key tree, for messages
};

struct UnmappedEntry
{
    int address = 0;
    QByteArray value;
    QByteArray mask;
    Position at;
    int keyNode = -1; // the node of its key, for messages
};

// ASCII white space, as a regular expression's \\s takes it.
bool isBlank(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads bytes of two hex digits each, apart by white space, with white space
// around them; `empty` takes a text of no bytes. False on anything else.
template <typename View> bool parseHexBytes(View text, bool empty, QByteArray *bytes)
{
    auto at = [&text](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<View, std::string_view>)
            return static_cast<unsigned char>(text[size_t(i)]);
        else
            return text[i].unicode();
    };
    bytes->clear();
    qsizetype i = 0;
    const qsizetype n = qsizetype(text.size());
    while (i < n && isBlank(at(i)))
        ++i;
    if (i == n)
        return empty;
    // Each byte takes two digits and a blank after all but the last.
    QByteArray out((n - i + 1) / 3 + 1, Qt::Uninitialized);
    qsizetype count = 0;
    while (true) {
        const int high = i + 1 < n ? hexDigit(at(i)) : -1;
        const int low = high >= 0 ? hexDigit(at(i + 1)) : -1;
        if (low < 0)
            return false;
        out[count++] = char(high << 4 | low);
        i += 2;
        const qsizetype gap = i;
        while (i < n && isBlank(at(i)))
            ++i;
        if (i == n) {
            out.truncate(count);
            *bytes = std::move(out);
            return true;
        }
        if (i == gap)
            return false;
    }
}

// The address of an unmapped key "0x0C5" (one to three hex digits, and
// perhaps a line break at the very end, as a regular expression's "$" lets
// through), or -1.
int addressOf(std::string_view key)
{
    size_t n = key.size();
    if (n > 0 && key[n - 1] == '\n')
        --n;
    if (n < 3 || n > 5 || key[0] != '0' || (key[1] != 'x' && key[1] != 'X'))
        return -1;
    int address = 0;
    for (size_t i = 2; i < n; ++i) {
        const int digit = hexDigit(char16_t(static_cast<unsigned char>(key[i])));
        if (digit < 0)
            return -1;
        address = address << 4 | digit;
    }
    return address;
}

class Reader
{
public:
    Reader(const std::vector<Node> &nodes, Language lang) : m_nodes(nodes), m_lang(lang) {}

    QList<TextError> errors;
    int errorCount = 0;
    QList<Assignment> assignments;
    QList<UnmappedEntry> unmapped;
    std::vector<int> channelRx = std::vector<int>(129, -1); // channel -> its rx assignment

    void error(const Position &at, const QString &key, const QString &message)
    {
        ++errorCount;
        errors.append(
            {at.line, at.column, key.isEmpty() ? message : key + QStringLiteral(": ") + message});
    }

    QString say(const TextPair &pair) const { return pair.text(m_lang); }

    const Node &node(int index) const { return m_nodes[size_t(index)]; }

    // The key and value nodes of a map, in document order.
    class Pairs
    {
    public:
        struct Iterator
        {
            const std::vector<Node> *nodes;
            int key;

            std::pair<int, int> operator*() const { return {key, (*nodes)[size_t(key)].next}; }
            Iterator &operator++()
            {
                key = (*nodes)[size_t((*nodes)[size_t(key)].next)].next;
                settle();
                return *this;
            }
            bool operator!=(const Iterator &other) const { return key != other.key; }
            // A key without a value ends the pairs.
            void settle()
            {
                if (key >= 0 && (*nodes)[size_t(key)].next < 0)
                    key = -1;
            }
        };

        Pairs(const std::vector<Node> &nodes, int map) : m_nodes(nodes), m_map(map) {}
        Iterator begin() const
        {
            Iterator it{&m_nodes, m_nodes[size_t(m_map)].first};
            it.settle();
            return it;
        }
        Iterator end() const { return {&m_nodes, -1}; }

    private:
        const std::vector<Node> &m_nodes;
        int m_map;
    };

    Pairs pairs(int map) const { return Pairs(m_nodes, map); }

    int pairCount(int map) const
    {
        int count = 0;
        for ([[maybe_unused]] const auto &pair : pairs(map))
            ++count;
        return count;
    }

    // The value of `key` in map `map`, or -1.
    int find(int map, const char *key) const
    {
        for (const auto &[k, v] : pairs(map)) {
            if (node(k).kind == Node::Scalar && node(k).text == key)
                return v;
        }
        return -1;
    }

    QString kindOf(const Node &n) const
    {
        switch (n.kind) {
        case Node::Map:
            return say(Tr::TextKindMap);
        case Node::Sequence:
            return say(Tr::TextKindList);
        case Node::Scalar:
            return say(Tr::TextKindValue);
        case Node::Alias:
            return QStringLiteral("*alias");
        case Node::Null:
            break;
        }
        return say(Tr::TextKindNothing);
    }

    void readRoot(int root)
    {
        const KeyTree &tree = keyTree();
        std::unordered_map<std::string_view, int> seen;
        for (const auto &[keyIndex, value] : pairs(root)) {
            const Node &keyNode = node(keyIndex);
            if (!isKey(keyNode))
                continue;
            const std::string_view key = keyNode.text;
            if (const auto first = seen.find(key); first != seen.end()) {
                error(keyNode.at, QString(),
                      say(Tr::TextDuplicateKey).arg(quoted(utf8Text(key))).arg(first->second));
                continue;
            }
            seen.emplace(key, keyNode.at.line);
            if (key == "format" || key == "version")
                continue;
            if (key == "unmapped") {
                readUnmapped(value);
                continue;
            }
            const int child = tree.child(0, key);
            if (child < 0) {
                error(keyNode.at, QString(),
                      say(Tr::TextUnknownKey)
                          .arg(quoted(utf8Text(key)), (QStringList{FormatKey, VersionKey} +
                                                       tree.childKeys(0) + QStringList{UnmappedKey})
                                                          .join(QStringLiteral(", "))));
                continue;
            }
            readNode(value, child, keyNode.at);
        }
    }

private:
    // Whether a key is a plain value; says so when it is not.
    bool isKey(const Node &key)
    {
        if (key.kind != Node::Scalar) {
            error(key.at, QString(), say(Tr::TextExpectedValue).arg(kindOf(key)));
            return false;
        }
        return true;
    }

    Position at(const Node &n, const Position &fallback) const
    {
        return n.at.line > 0 ? n.at : fallback;
    }

    void readNode(int valueIndex, int keyIndex, const Position &keyAt)
    {
        const KeyNode &key = keyTree()[size_t(keyIndex)];
        const Node &value = node(valueIndex);
        const Position where = at(value, keyAt);
        if (key.field >= 0 && !keyTree().hasChildren(keyIndex)) {
            readValue(valueIndex, key.field, keyIndex, where);
            return;
        }
        if (key.field >= 0) {
            // A memory channel: "free", or the map of its fields.
            if (value.kind == Node::Scalar && value.text == "free") {
                assignments.append({key.field, valueIndex, false, false, where, keyIndex});
                return;
            }
            if (value.kind != Node::Map) {
                error(where, keyPath(keyIndex), say(Tr::TextExpectedChannel).arg(kindOf(value)));
                return;
            }
            assignments.append({key.field, -1, false, true, where, keyIndex});
        } else if (value.kind != Node::Map) {
            error(where, keyPath(keyIndex), say(Tr::TextExpectedMap).arg(kindOf(value)));
            return;
        }
        readMap(valueIndex, keyIndex);
    }

    void readMap(int mapIndex, int keyIndex)
    {
        const KeyNode &key = keyTree()[size_t(keyIndex)];
        const bool channels = key.parent == 0 && *key.key == ChannelsKey;
        for (const auto &[keyAt, valueAt] : pairs(mapIndex)) {
            const Node &keyNode = node(keyAt);
            if (!isKey(keyNode))
                continue;
            std::string_view name = keyNode.text;
            char number[4];
            if (channels) {
                int n = 0;
                if (name.size() <= 3 && !name.empty() &&
                    std::all_of(name.begin(), name.end(),
                                [](char c) { return c >= '0' && c <= '9'; })) {
                    for (const char c : name)
                        n = n * 10 + (c - '0');
                }
                if (n < 1 || n > 128) {
                    error(keyNode.at, keyPath(keyIndex),
                          say(Tr::TextBadChannel).arg(quoted(utf8Text(keyNode.text))));
                    continue;
                }
                // The number without leading zeros, as the table names it.
                char *end = number + sizeof number;
                char *p = end;
                for (int rest = n; rest > 0; rest /= 10)
                    *--p = char('0' + rest % 10);
                name = std::string_view(p, size_t(end - p));
            }
            const int found = keyTree().child(keyIndex, name);
            if (found < 0) {
                error(keyNode.at, keyPath(keyIndex),
                      say(Tr::TextUnknownKey)
                          .arg(quoted(QString::fromUtf8(name.data(), qsizetype(name.size()))),
                               channels
                                   ? QStringLiteral("1-128")
                                   : keyTree().childKeys(keyIndex).join(QStringLiteral(", "))));
                continue;
            }
            // Each key of the tree is read at most once (a repeated one is
            // refused here and at the root), so its first line is kept by node
            // (plus one: 0 is "not seen").
            int &seenAt = m_seenLine[size_t(found)];
            if (seenAt > 0) {
                const int first = seenAt - 1;
                error(keyNode.at, keyPath(keyIndex),
                      channels
                          ? say(Tr::TextDuplicateChannel)
                                .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))
                                .arg(first)
                          : say(Tr::TextDuplicateKey)
                                .arg(quoted(QString::fromUtf8(name.data(), qsizetype(name.size()))))
                                .arg(first));
                continue;
            }
            seenAt = keyNode.at.line + 1;
            readNode(valueAt, found, keyNode.at);
        }
    }

    void readValue(int valueIndex, int def, int keyIndex, const Position &where)
    {
        const Node &value = node(valueIndex);
        Assignment a{def, -1, false, false, where, keyIndex};
        const int raw =
            value.kind == Node::Map && pairCount(valueIndex) == 1 ? find(valueIndex, "raw") : -1;
        if (value.kind == Node::Null) {
            // "tx:" with nothing after it is the empty value.
        } else if (value.kind == Node::Scalar) {
            a.valueNode = valueIndex;
        } else if (raw >= 0 && node(raw).kind == Node::Scalar) {
            a.raw = true;
            a.valueNode = raw;
            a.at = at(node(raw), where);
        } else {
            error(where, keyPath(keyIndex), say(Tr::TextExpectedValue).arg(kindOf(value)));
            return;
        }
        const TextField &s = textFields()[size_t(def)];
        if (s.channel > 0 && s.depth() == 3 && s.key == QLatin1String("rx"))
            channelRx[size_t(s.channel)] = int(assignments.size());
        assignments.append(std::move(a));
    }

    // Hex bytes "FF 00 1A"; empty on a text that is not one.
    static QByteArray hexBytes(std::string_view text, bool *ok)
    {
        QByteArray bytes;
        *ok = parseHexBytes(text, false, &bytes);
        return bytes;
    }

public:
    // The key of an unmapped entry, as the document writes it.
    QString unmappedKey(int keyNode) const
    {
        return UnmappedKey + QLatin1Char('.') + utf8Text(node(keyNode).text);
    }

private:
    void readUnmapped(int mapIndex)
    {
        const Node &map = node(mapIndex);
        if (map.kind != Node::Map) {
            error(map.at, UnmappedKey, say(Tr::TextExpectedMap).arg(kindOf(map)));
            return;
        }
        std::bitset<Region::ImageSize> seen;    // the addresses given
        std::vector<std::pair<int, int>> first; // address, line of its key
        for (const auto &[keyIndex, valueIndex] : pairs(mapIndex)) {
            const Node &keyNode = node(keyIndex);
            if (!isKey(keyNode))
                continue;
            auto keyText = [&keyNode] { return utf8Text(keyNode.text); };
            const int a = addressOf(keyNode.text);
            if (a < 0) {
                error(keyNode.at, UnmappedKey, say(Tr::TextBadAddress).arg(quoted(keyText())));
                continue;
            }
            if (seen[size_t(a)]) {
                const auto earlier = std::find_if(first.begin(), first.end(),
                                                  [a](const auto &e) { return e.first == a; });
                error(keyNode.at, UnmappedKey,
                      say(Tr::TextDuplicateKey).arg(quoted(keyText())).arg(earlier->second));
                continue;
            }
            seen[size_t(a)] = true;
            first.emplace_back(a, keyNode.at.line);
            const Node &value = node(valueIndex);
            const Position valueAt = at(value, keyNode.at);
            // The entry's key, for a message.
            auto key = [this, index = keyIndex] { return unmappedKey(index); };
            UnmappedEntry entry{a, {}, {}, valueAt, keyIndex};
            bool ok = false;
            const int valueKey = value.kind == Node::Map && pairCount(valueIndex) == 2
                                     ? find(valueIndex, "value")
                                     : -1;
            const int maskKey = valueKey >= 0 ? find(valueIndex, "mask") : -1;
            if (value.kind == Node::Scalar) {
                entry.value = hexBytes(value.text, &ok);
                if (!ok) {
                    error(valueAt, key(),
                          say(Tr::TextBadHexBytes).arg(quoted(utf8Text(value.text))));
                    continue;
                }
                entry.mask = QByteArray(entry.value.size(), char(0xFF));
            } else if (valueKey >= 0 && maskKey >= 0 && node(valueKey).kind == Node::Scalar &&
                       node(maskKey).kind == Node::Scalar) {
                bool maskOk = false;
                const std::string_view v = node(valueKey).text;
                const std::string_view mask = node(maskKey).text;
                entry.value = hexBytes(v, &ok);
                entry.mask = hexBytes(mask, &maskOk);
                if (!ok || !maskOk) {
                    error(at(node(ok ? maskKey : valueKey), valueAt), key(),
                          say(Tr::TextBadHexBytes).arg(quoted(utf8Text(ok ? mask : v))));
                    continue;
                }
                if (entry.value.size() != entry.mask.size()) {
                    error(valueAt, key(),
                          say(Tr::TextMaskLength).arg(entry.value.size()).arg(entry.mask.size()));
                    continue;
                }
                bool inside = true;
                for (qsizetype b = 0; b < entry.value.size() && inside; ++b) {
                    if (quint8(entry.value[b]) & ~quint8(entry.mask[b])) {
                        error(
                            valueAt, key(),
                            say(Tr::TextValueOutsideMask)
                                .arg(QString::fromLatin1(entry.value.mid(b, 1).toHex().toUpper()),
                                     QString::fromLatin1(entry.mask.mid(b, 1).toHex().toUpper())));
                        inside = false;
                    }
                }
                if (!inside)
                    continue;
            } else {
                error(valueAt, key(), say(Tr::TextBadHexBytes).arg(kindOf(value)));
                continue;
            }
            if (a + entry.value.size() > Region::ImageSize) {
                error(valueAt, key(),
                      say(Tr::TextPastEnd).arg(entry.value.size()).arg(quoted(keyText())));
                continue;
            }
            unmapped.append(std::move(entry));
        }
    }

    const std::vector<Node> &m_nodes;
    Language m_lang;
    std::vector<int> m_seenLine = std::vector<int>(keyTree().size(), 0); // key node -> line + 1
    QString m_value; // the last value given as text

    // A value of the document (UTF-8) as text. Most are ASCII: those are
    // made in one buffer, which grows only for a longer value (or when a
    // copy of the last one is still held).
    QString textOf(std::string_view value)
    {
        for (const char c : value) {
            if (c & 0x80)
                return utf8Text(value);
        }
        m_value.resize(qsizetype(value.size()));
        char16_t *out = reinterpret_cast<char16_t *>(m_value.data());
        for (const char c : value)
            *out++ = char16_t(c);
        return m_value;
    }

public:
    // The value an assignment gives, as text.
    QString valueOf(const Assignment &a)
    {
        if (a.programmed)
            return QStringLiteral("programmed");
        return a.valueNode < 0 ? QString() : textOf(node(a.valueNode).text);
    }

private:
};

// ---- Checks of the whole text ----------------------------------------------------------

// The offset of the first byte that is not part of a UTF-8 character, or -1.
qsizetype badUtf8At(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    const char *data = bytes.constData();
    for (qsizetype i = 0; i < n;) {
        // Eight ASCII bytes at a time.
        if (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const quint8 b = quint8(bytes[i]);
        int length = 0;
        quint32 cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
        } else {
            return i;
        }
        if (i + length > n)
            return i;
        for (int k = 1; k < length; ++k) {
            const quint8 c = quint8(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return i;
            cp = cp << 6 | (c & 0x3F);
        }
        const quint32 least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

QString hex(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Stores the raw bytes of an assignment; "" or why they are refused.
QString storeRaw(MemoryImage &image, const TextField &def, const QString &text, Language lang)
{
    const QList<BitSpan> bits = def.bits(image);
    QByteArray bytes;
    if (!parseHexBytes(QStringView(text), true, &bytes) || bytes.size() != bits.size())
        return Tr::TextBadRaw.text(lang)
            .arg(quoted(text))
            .arg(bits.size())
            .arg(rawBits(image, bits));
    for (qsizetype i = 0; i < bits.size(); ++i) {
        if (quint8(bytes[i]) & ~bits[i].mask)
            return Tr::TextRawOutsideMask.text(lang).arg(hex(quint8(bytes[i])), hex(bits[i].mask));
    }
    for (qsizetype i = 0; i < bits.size(); ++i) {
        const BitSpan &s = bits[i];
        image.setByte(s.address, quint8((image.byte(s.address) & ~s.mask) | quint8(bytes[i])));
    }
    return QString();
}

// The key of the field present in `image` that owns bit `mask` of `address`.
QString ownerOf(const MemoryImage &image, int address, quint8 mask)
{
    for (const TextField &def : textFields()) {
        if (!def.present(image))
            continue;
        for (const BitSpan &s : def.bits(image)) {
            if (s.address == address && (s.mask & mask))
                return def.path().join(QLatin1Char('.'));
        }
    }
    return QString();
}

bool isChannelByte(int address)
{
    return address < Region::VfoA || (address >= Region::InUseMap && address < Region::ModelText);
}

void countChanges(const MemoryImage &before, const MemoryImage &after, TextImport &result)
{
    if (before.bytes() == after.bytes())
        return;
    const bool channelsOnly = [&] {
        for (int i = 0; i < Region::ImageSize; ++i) {
            if (!isChannelByte(i) && before.bytes()[i] != after.bytes()[i])
                return false;
        }
        return true;
    }();
    QByteArray differs(Region::ImageSize, Qt::Uninitialized);
    const char *b = before.bytes().constData();
    const char *a = after.bytes().constData();
    for (int i = 0; i < Region::ImageSize; ++i)
        differs[i] = char(b[i] ^ a[i]);

    for (int n = 1; n <= 128; ++n) {
        const int record = recordAddress(RecordKind::Memory, n);
        const int name = nameSlotAddress(n);
        const BitField inUse = channelMapBit(Region::InUseMap, n);
        const BitField scanAdd = channelMapBit(Region::ScanAddMap, n);
        bool changed = (quint8(differs[inUse.address]) & inUse.mask) ||
                       (quint8(differs[scanAdd.address]) & scanAdd.mask);
        for (int i = 0; i < Region::RowSize && !changed; ++i)
            changed = differs[record + i] != 0;
        for (int i = 0; i < NameSlotSize && !changed; ++i)
            changed = differs[name + i] != 0;
        result.changedChannels += changed ? 1 : 0;
    }
    if (channelsOnly)
        return; // no field outside the channels changed

    QByteArray counted(Region::ImageSize, '\0');
    for (const TextField &def : textFields()) {
        if (def.channel > 0)
            continue;
        QList<BitSpan> bits;
        if (def.present(before))
            bits += def.bits(before);
        if (def.present(after))
            bits += def.bits(after);
        bool changed = false;
        for (const BitSpan &s : bits) {
            if (isChannelByte(s.address))
                continue;
            if (quint8(differs[s.address]) & s.mask) {
                changed = true;
                counted[s.address] = char(quint8(counted[s.address]) | s.mask);
            }
        }
        result.changedFields += changed ? 1 : 0;
    }
    // What is left changed unmapped bits: one per row.
    for (int row = 0; row < Region::RowCount; ++row) {
        bool changed = false;
        for (int i = 0; i < Region::RowSize && !changed; ++i) {
            const int a = row * Region::RowSize + i;
            changed = !isChannelByte(a) && (quint8(differs[a]) & ~quint8(counted[a]));
        }
        result.changedFields += changed ? 1 : 0;
    }
}

} // namespace

QStringList TextImport::report(const QString &fileName, Language lang) const
{
    QStringList lines;
    for (const TextError &e : errors) {
        if (e.line > 0)
            lines << QStringLiteral("%1:%2:%3: %4")
                         .arg(fileName)
                         .arg(e.line)
                         .arg(e.column)
                         .arg(e.message);
        else
            lines << QStringLiteral("%1: %2").arg(fileName, e.message);
    }
    if (moreErrors > 0)
        lines << Tr::TextMoreErrors.text(lang).arg(moreErrors);
    return lines;
}

TextImport importText(const QByteArray &input, MemoryImage &image, const BandLimits &targetLimits,
                      Language lang)
{
    TextImport result;
    auto fail = [&](int line, int column, const QString &message) {
        result.errors.append({line, column, message});
        return result;
    };
    if (input.size() > MaxTextSize)
        return fail(0, 0,
                    Tr::TextTooLarge.text(lang)
                        .arg(QStringLiteral("text"))
                        .arg(input.size())
                        .arg(MaxTextSize));
    QByteArray text = input;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // A byte that cannot be text is named by its line and column too.
    auto failAtByte = [&](qsizetype offset) {
        const qsizetype lineStart = text.lastIndexOf('\n', offset) + 1;
        return fail(int(text.left(offset).count('\n')) + 1, int(offset - lineStart) + 1,
                    Tr::TextNotUtf8.text(lang).arg(offset + 1 + (input.size() - text.size())));
    };
    if (const qsizetype bad = badUtf8At(text); bad >= 0)
        return failAtByte(bad);
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
        return failAtByte(zero);

    const TextTree tree = readTree(text);
    if (tree.failed)
        return fail(tree.errorAt.line, tree.errorAt.column,
                    Tr::TextNotYaml.text(lang).arg(tree.errorDetail));
    const bool moreDocuments = tree.moreDocuments;
    const QString notFormat =
        Tr::TextNotFormat.text(lang).arg(QString::fromLatin1(FormatName)).arg(FormatVersion);
    if (tree.nodes.empty() || tree.nodes[0].kind != Node::Map || moreDocuments)
        return fail(0, 0, notFormat);

    Reader reader(tree.nodes, lang);
    reader.assignments.reserve(qsizetype(tree.nodes.size() / 2));
    const int format = reader.find(0, "format");
    const int version = reader.find(0, "version");
    if (format < 0 || reader.node(format).kind != Node::Scalar ||
        reader.node(format).text != FormatName) {
        const Position at = format >= 0 ? reader.node(format).at : Position{};
        return fail(at.line, at.column, notFormat);
    }
    if (version < 0 || reader.node(version).kind != Node::Scalar ||
        reader.node(version).text != std::to_string(FormatVersion)) {
        const Position at = version >= 0 ? reader.node(version).at : Position{};
        return fail(at.line, at.column,
                    Tr::TextBadVersion.text(lang)
                        .arg(version >= 0 ? quoted(utf8Text(reader.node(version).text)) : QString())
                        .arg(FormatVersion));
    }
    reader.readRoot(0);

    // Apply in the fields' order: band limits first, each channel's state
    // before its columns, a rule's inputs before the rule.
    // Sorted by rank and, within a rank, in document order.
    const std::vector<TextField> &defs = textFields();
    const Assignment *given = reader.assignments.constData();
    auto rankOf = [&](int index) { return defs[size_t(given[index].field)].rank; };
    std::vector<int> order(size_t(reader.assignments.size())); // indexes of the assignments
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // A text mostly gives its fields in rank order (one the program wrote
    // differs only where a rule's input comes after it): an insertion sort,
    // which gives up to a stable sort after a few moves an entry.
    const size_t budget = 8 * order.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < order.size() && moves <= budget; ++i) {
        const int index = order[i];
        const int rank = rankOf(index);
        size_t j = i;
        for (; j > 0 && rankOf(order[j - 1]) > rank && moves <= budget; --j, ++moves)
            order[j] = order[j - 1];
        order[j] = index;
    }
    if (moves > budget)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return rankOf(a) < rankOf(b); });
    MemoryImage work = image;
    work.bandLimits() = targetLimits;
    StoreContext ctx;
    ctx.limits = targetLimits;
    ctx.lang = lang;
    const QString bandLimitsKey = QStringLiteral("band_limits");
    bool limitsDone = false;
    const Assignment *plainLimit = nullptr;
    bool limitsGiven = false;
    for (size_t i = 0; i <= order.size(); ++i) {
        const Assignment *a =
            i < order.size() ? &std::as_const(reader.assignments)[qsizetype(order[i])] : nullptr;
        const TextField *def = a ? &defs[size_t(a->field)] : nullptr;
        if (!limitsDone &&
            (!a || (def->section() != bandLimitsKey && def->section() != QLatin1String("model")))) {
            limitsDone = true;
            if (limitsGiven) {
                const std::optional<BandLimits> stored = work.storedBandLimits();
                if (!stored && plainLimit) {
                    const char *const names[4] = {"vhf_lower", "vhf_upper", "uhf_lower",
                                                  "uhf_upper"};
                    for (int band = 0; band < 2; ++band) {
                        const int lo = work.storedBandLimit(2 * band);
                        const int hi = work.storedBandLimit(2 * band + 1);
                        if (lo >= 0 && hi >= 0 && lo >= hi)
                            reader.error(plainLimit->at, bandLimitsKey,
                                         Tr::TextBandOrder.text(lang)
                                             .arg(QString::fromLatin1(names[2 * band]))
                                             .arg(lo)
                                             .arg(QString::fromLatin1(names[2 * band + 1]))
                                             .arg(hi));
                    }
                }
                ctx.limits = stored.value_or(BandLimits{});
            }
            work.bandLimits() = ctx.limits;
        }
        if (!a)
            break;
        if (def->section() == bandLimitsKey) {
            limitsGiven = true;
            if (!a->raw && !plainLimit)
                plainLimit = a;
        }
        QString refused;
        if (def->channel > 0 && def->depth() == 2 && a->programmed) {
            // A free channel that the text gives fields is made first, as the
            // grid makes one, with the text's receive frequency.
            if (!getChannelValid(work, def->channel)) {
                const int rx = reader.channelRx[size_t(def->channel)];
                if (rx < 0) {
                    refused = Tr::TextNeedRx.text(lang).arg(def->channel);
                } else {
                    qint64 units = 0;
                    const Assignment &rxAssignment = reader.assignments[rx];
                    if (rxAssignment.raw ||
                        !checkFrequency(reader.valueOf(rxAssignment), ctx, nullptr, &units)
                             .isEmpty())
                        programChannel(
                            work, def->channel,
                            normalizeFrequency(ctx.limits, QString::number(ctx.limits.lower[0])));
                    else
                        programChannel(work, def->channel, units);
                }
            }
        } else if (a->raw) {
            refused = storeRaw(work, *def, reader.valueOf(*a), lang);
        } else {
            refused = def->store(work, reader.valueOf(*a), ctx);
        }
        if (!refused.isEmpty())
            reader.error(a->at, keyPath(a->keyNode), refused);
    }

    // The unmapped bits, last; they must leave every field's bits as the
    // fields left them.
    const MemoryImage fieldsDone = work;
    for (const UnmappedEntry &e : reader.unmapped) {
        for (qsizetype i = 0; i < e.value.size(); ++i) {
            const int a = e.address + int(i);
            const quint8 mask = quint8(e.mask[i]);
            work.setByte(a, quint8((work.byte(a) & ~mask) | (quint8(e.value[i]) & mask)));
        }
    }
    // A clash needs an unmapped bit that changed what the fields left.
    if (!reader.unmapped.isEmpty() && work.bytes() != fieldsDone.bytes()) {
        const QByteArray covered = coverageMap(work);
        for (const UnmappedEntry &e : reader.unmapped) {
            for (qsizetype i = 0; i < e.value.size(); ++i) {
                const int a = e.address + int(i);
                const quint8 clash =
                    quint8(e.mask[i]) & quint8(covered[a]) & (work.byte(a) ^ fieldsDone.byte(a));
                if (clash) {
                    reader.error(e.at, reader.unmappedKey(e.keyNode),
                                 Tr::TextUnmappedConflict.text(lang).arg(hex(clash), addressKey(a),
                                                                         ownerOf(work, a, clash)));
                    break;
                }
            }
        }
    }

    if (reader.errorCount > 0) {
        QList<TextError> errors = reader.errors;
        std::stable_sort(errors.begin(), errors.end(), [](const TextError &a, const TextError &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        result.errors = errors.mid(0, MaxReportedErrors);
        result.moreErrors = int(errors.size()) - int(result.errors.size());
        return result;
    }
    countChanges(image, work, result);
    image.replace(work.bytes());
    return result;
}

TextFile readTextFile(const QString &path, Language lang, InputFile::Source source)
{
    TextFile result;
    const bool standardInput =
        source == InputFile::FileOrStandardInput && path == QLatin1String(StandardStreamName);
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    BoundedRead read = readBoundedFile(path, MaxTextSize, source, lang);
    if (!read.ok()) {
        result.error = Tr::TextCannotRead.text(lang).arg(name, read.error);
    } else if (read.tooLarge) {
        const QString size =
            read.size >= 0 ? QString::number(read.size) : QStringLiteral(">%1").arg(MaxTextSize);
        result.error = Tr::TextTooLarge.text(lang).arg(name, size).arg(MaxTextSize);
    } else {
        result.bytes = std::move(read.bytes);
    }
    return result;
}

} // namespace zr::textform
