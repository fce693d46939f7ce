// Applying a radio text: the document read by the YAML library
// (textdocument), its keys matched with the table of fields (DocumentReader),
// the values stored in the order of the fields' rules (applyFields), the
// unmapped bits last (applyUnmapped), and what changed counted
// (countChanges). Any error leaves the image as it was.

#include "textform/textimport.h"

#include "channels/channelrecord.h"
#include "image/codecs.h"
#include "textform/fieldtable.h"
#include "textform/textdocument.h"
#include "textform/textfields.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace zr::textform {

namespace {

const QString UnmappedKey = QStringLiteral("unmapped");
const QString ChannelsKey = QStringLiteral("channels");
// Bounds both the channel numbers the reader accepts as keys and the loop in countChanges, so the
// two agree on which channels exist: 1 to 128, counted from one.
constexpr int MemoryChannels = 128;

/// Something wrong in the text, where the library saw it.
struct Problem
{
    TextMark at;
    QString message;
};

/// A value the text gives a field.
struct Assignment
{
    // Index into textFields(), the same index KeyEntry::field holds and FieldApplier uses for
    // m_byField. Assignments are made only from table entries whose field is not -1, which is why
    // the applier indexes with it unchecked.
    int field = -1;
    // Left at its default when `programmed` is set: that route makes the channel from its `rx`
    // assignment and does not read this value.
    TextValue value;
    bool raw = false;        ///< {raw: "..."}: `value` holds the hex bytes
    bool programmed = false; ///< a channel given as the map of its fields
    TextMark at;
    QString key; ///< the field's dotted key, for a message
};

/// The bits an unmapped entry gives.
struct UnmappedEntry
{
    int address = 0;
    // Same length as `mask`, at least one byte, with no bit set outside `mask` and no byte past
    // the end of the image. The reader checks all of this before it adds an entry, and
    // applyUnmapped relies on it for its indexing.
    QByteArray value;
    QByteArray mask;
    TextMark at;
    QString key;
};

// ---- The table's keys ---------------------------------------------------------------

/// Each dotted path of the table ("", "channels", "channels.12",
/// "channels.12.rx"): the field it names and the keys below it.
struct KeyEntry
{
    // Stays -1 for a path that only groups others, such as "channels". A memory channel has both a
    // field (its state) and children, and readNode tells the three kinds of node apart by exactly
    // these two members.
    int field = -1;
    // The last part of each key, in table order. It serves the list of known keys in an
    // unknown-key message, and being empty marks a plain value.
    QStringList children;
};

const QHash<QString, KeyEntry> &keyIndex()
{
    // Built once, at the first call, and shared by all readers afterwards. The table of fields
    // must therefore be complete and fixed before any text is read.
    static const QHash<QString, KeyEntry> index = [] {
        QHash<QString, KeyEntry> keys;
        keys.insert(QString(), KeyEntry());
        const std::vector<TextField> &fields = textFields();
        for (size_t i = 0; i < fields.size(); ++i) {
            QString path;
            for (const QString &key : fields[i].path()) {
                const QString child = path.isEmpty() ? key : path + QLatin1Char('.') + key;
                // Fields share their leading keys, so a prefix is added only the first time it is
                // met. The path channels, 12, rx makes "channels", "channels.12" and
                // "channels.12.rx"; a later field of channel 12 adds just its own last key, and no
                // parent lists a child twice.
                if (!keys.contains(child)) {
                    keys[path].children.append(key);
                    keys.insert(child, KeyEntry());
                }
                path = child;
            }
            // Sets only the index and keeps the children, so a path that is both a field and a
            // prefix of others works whichever the table names first.
            keys[path].field = int(i);
        }
        return keys;
    }();
    return index;
}

// Bytes of two hex digits each, apart by white space; `empty` takes a text
// of no bytes.
bool parseHexBytes(const QString &text, bool empty, QByteArray *bytes)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\v\\f\\r]+"));
    // Cleared before anything is checked. On a refusal it may still hold the bytes read before the
    // bad part, so callers use it only when the result is true.
    bytes->clear();
    const QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return empty;
    for (const QString &part : parts) {
        bool ok = false;
        const int b = part.toInt(&ok, 16);
        // The length test keeps out "5" and "0x1F", which toInt would take in base 16. The sign
        // tests are needed as well, since "+5" is two characters long and converts without error.
        if (part.size() != 2 || !ok || part[0] == u'+' || part[0] == u'-')
            return false;
        bytes->append(char(b));
    }
    return true;
}

// ---- The document against the table ----------------------------------------------------

/// Walks the document's maps along the table's keys and notes what each
/// key gives; every key it does not know and every value of the wrong kind
/// is a problem.
class DocumentReader
{
public:
    // Keeps a reference to the document, which must outlive the reader; scalarOf asks it about
    // unclosed quotes.
    DocumentReader(const TextDocument &document, Language lang) : m_document(document), m_lang(lang)
    {
    }

    // Reading goes on after a problem, so one pass gathers as many as it can. The assignments and
    // entries beside it are then a partial result, and importText discards what is made from them
    // if this list is not empty.
    QList<Problem> problems;
    QList<Assignment> assignments;
    QList<UnmappedEntry> unmapped;

    // Expects a map; importText has checked that, along with the format and the version.
    void readRoot(const YAML::Node &root)
    {
        QHash<QString, int> seen;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::optional<TextValue> key = keyOf(it->first);
            if (!key)
                continue;
            const QString name = key->word();
            const TextMark at = TextMark::of(it->first.Mark());
            // Tested before the key is looked at further, so a repeated "format" or "version" is
            // reported too, although their values are skipped here.
            if (noteTwice(seen, name, at, quoted(key->text), QString()))
                continue;
            if (name == QLatin1String("format") || name == QLatin1String("version"))
                continue;
            if (name == UnmappedKey) {
                readUnmapped(it->second, at);
                continue;
            }
            const auto entry = keyIndex().constFind(name);
            if (entry == keyIndex().constEnd()) {
                // The list offered to the user is put together by hand because "format", "version"
                // and "unmapped" are not in the table of fields; the rest are the children of the
                // empty path.
                problem(at, QString(),
                        say(Tr::TextUnknownKey)
                            .arg(quoted(key->text),
                                 (QStringList{QStringLiteral("format"), QStringLiteral("version")} +
                                  keyIndex().value(QString()).children + QStringList{UnmappedKey})
                                     .join(QStringLiteral(", "))));
                continue;
            }
            readNode(it->second, name, *entry, at);
        }
    }

    /// The value of `key` in the root map, or an invalid node.
    static YAML::Node rootValue(const YAML::Node &root, const char *key)
    {
        // Compares the raw text of each key and takes the first match, without reporting anything:
        // readRoot later walks the same keys and reports bad or repeated ones.
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it->first.IsScalar() && it->first.Scalar() == key)
                return it->second;
        }
        // An undefined node tests as false, which is how importText tells a missing key from one
        // that is present with a wrong value.
        return YAML::Node(YAML::NodeType::Undefined);
    }

    /// A scalar as YAML means it; nullopt (and a problem) for a tag that is
    /// not a core tag, a text its tag does not take, or an unclosed quote.
    std::optional<TextValue> scalarOf(const YAML::Node &node, const TextMark &fallback,
                                      const QString &key)
    {
        // A null is a legal value, not a problem: it becomes a default TextValue, and the field's
        // own store, or the hex parser, decides whether to accept it. A nullopt, by contrast,
        // means a problem has been noted and the caller should just stop.
        if (node.IsNull())
            return TextValue();
        const TextMark at = TextMark::of(node.Mark());
        // Asked before the tag is resolved, so an unclosed quote is reported as such and the text
        // it swallowed is not judged as a value.
        if (m_document.opensEndlessQuote(node.Mark())) {
            problem(at, key, say(Tr::TextOpenQuote));
            return std::nullopt;
        }
        const QString text = QString::fromStdString(node.Scalar());
        TagProblem tag;
        std::optional<TextValue> value = resolveScalar(node.Tag(), text, &tag);
        // A node without a line of its own is reported at `fallback`, the place the caller knows.
        // The message depends on whether the tag is known: either the text does not suit it, or
        // the tag itself is refused.
        if (!value)
            problem(at.line >= 0 ? at : fallback, key,
                    tag.known ? say(Tr::TextNotOfTag).arg(quoted(text), tag.tag)
                              : say(Tr::TextUnknownTag).arg(quoted(tag.tag)));
        return value;
    }

private:
    QString say(const TextPair &pair) const { return pair.text(m_lang); }

    void problem(const TextMark &at, const QString &key, const QString &message)
    {
        // The dotted key leads the message, as in "channels.12.rx: ...". Problems with the root's
        // own keys pass an empty key and show the message alone.
        problems.append({at, key.isEmpty() ? message : key + QStringLiteral(": ") + message});
    }

    QString kindOf(const YAML::Node &node) const
    {
        switch (node.Type()) {
        case YAML::NodeType::Map:
            return say(Tr::TextKindMap);
        case YAML::NodeType::Sequence:
            return say(Tr::TextKindList);
        case YAML::NodeType::Scalar:
            return say(Tr::TextKindValue);
        default:
            return say(Tr::TextKindNothing);
        }
    }

    // Where a value stands: a missing one (a key with nothing after it) at
    // its key.
    static TextMark markOf(const YAML::Node &value, const TextMark &keyAt)
    {
        return value.IsNull() || value.Mark().line < 0 ? keyAt : TextMark::of(value.Mark());
    }

    // A key as YAML means it (an Int in plain decimal); nullopt, with a
    // problem, for a key that is not a value.
    std::optional<TextValue> keyOf(const YAML::Node &key, const QString &parent = QString())
    {
        // Maps and lists are refused as keys, and so is a null key, because IsScalar is false for
        // it; kindOf then calls it nothing.
        if (!key.IsScalar()) {
            problem(TextMark::of(key.Mark()), parent, say(Tr::TextExpectedValue).arg(kindOf(key)));
            return std::nullopt;
        }
        return scalarOf(key, TextMark(), parent);
    }

    // A map's tag is its own business only when it is the core one.
    bool isPlainMap(const YAML::Node &map, const QString &key)
    {
        const std::string &tag = map.Tag();
        // No tag, "?" (what a plain node carries) and "!" all leave the map an ordinary one; the
        // last form is the core map tag written in full.
        if (tag.empty() || tag == "?" || tag == "!" || tag == "tag:yaml.org,2002:map")
            return true;
        TagProblem problemTag;
        // The returned value is ignored. The call is made only to have the tag's name filled into
        // problemTag for the message.
        resolveScalar(tag, QString(), &problemTag);
        problem(TextMark::of(map.Mark()), key, say(Tr::TextUnknownTag).arg(problemTag.tag));
        return false;
    }

    // Whether `path` was given before; says so when it was.
    bool noteTwice(QHash<QString, int> &seen, const QString &path, const TextMark &at,
                   const QString &shown, const QString &parent, int channel = 0)
    {
        const auto first = seen.constFind(path);
        if (first == seen.constEnd()) {
            // Only the first place is kept, so a key given three times yields two problems that
            // both point to the first line. Marks count lines from zero, hence the + 1 for the
            // number shown.
            seen.insert(path, at.line + 1);
            return false;
        }
        problem(at, parent,
                channel > 0 ? say(Tr::TextDuplicateChannel).arg(channel).arg(*first)
                            : say(Tr::TextDuplicateKey).arg(shown).arg(*first));
        return true;
    }

    // Handles three kinds of entry: a field without children is a value, a field with children is
    // a memory channel, and children without a field make a group. It and readMap call each other,
    // and the depth is bounded by the table, since readMap goes down only along paths that
    // keyIndex knows.
    void readNode(const YAML::Node &value, const QString &path, const KeyEntry &entry,
                  const TextMark &keyAt)
    {
        const TextMark at = markOf(value, keyAt);
        if (entry.field >= 0 && entry.children.isEmpty()) {
            readValue(value, entry.field, path, keyAt);
            return;
        }
        if (entry.field >= 0) {
            // A memory channel: "free", or the map of its fields.
            if (value.IsScalar()) {
                const std::optional<TextValue> v = scalarOf(value, at, path);
                if (!v)
                    return;
                // Any other scalar falls through to the test below, which refuses it because a
                // scalar is not a map. An empty value is refused there too, so "12:" with nothing
                // after it does not free the channel.
                if (v->text.compare(QLatin1String("free"), Qt::CaseInsensitive) == 0) {
                    assignments.append({entry.field, *v, false, false, at, path});
                    return;
                }
            }
            if (!value.IsMap()) {
                problem(at, path, say(Tr::TextExpectedChannel).arg(kindOf(value)));
                return;
            }
            // Noted before the channel's own keys are read, so the later stable sort keeps it
            // ahead of them wherever the ranks are equal. Even an empty map gives this assignment,
            // and makeChannel then asks for `rx` if the channel is free.
            assignments.append({entry.field, TextValue(), false, true, at, path});
        } else if (!value.IsMap()) {
            problem(at, path, say(Tr::TextExpectedMap).arg(kindOf(value)));
            return;
        }
        if (isPlainMap(value, path))
            readMap(value, path);
    }

    void readMap(const YAML::Node &map, const QString &path)
    {
        const bool channels = path == ChannelsKey;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<TextValue> key = keyOf(it->first, path);
            if (!key)
                continue;
            const TextMark at = TextMark::of(it->first.Mark());
            QString name = key->word();
            int channel = 0;
            if (channels) {
                // A channel's number, in any form YAML gives an integer (and
                // as a string of digits, which is how JSON writes a key).
                const bool digits = !name.isEmpty() && name.size() <= 9 &&
                                    std::all_of(name.begin(), name.end(),
                                                [](QChar c) { return c >= u'0' && c <= u'9'; });
                // At most nine digits reach toInt, so it cannot overflow. Anything that is not all
                // digits becomes 0 and fails the range test with the same message as a number out
                // of range.
                channel = digits ? name.toInt() : 0;
                if (channel < 1 || channel > MemoryChannels) {
                    problem(at, path, say(Tr::TextBadChannel).arg(quoted(key->text)));
                    continue;
                }
                // Writes the number back in its shortest form, the one the table's paths use. A
                // string key "007" becomes "7", finds "channels.7" and counts as a repeat of a key
                // 7.
                name = QString::number(channel);
            }
            const QString child = path + QLatin1Char('.') + name;
            const auto entry = keyIndex().constFind(child);
            if (entry == keyIndex().constEnd()) {
                problem(at, path,
                        say(Tr::TextUnknownKey)
                            .arg(quoted(key->text),
                                 keyIndex().value(path).children.join(QStringLiteral(", "))));
                continue;
            }
            // Checked after the lookup, so an unknown key is reported as unknown each time and
            // never as a duplicate. `channel` is above 0 only directly under "channels", where it
            // selects the message that names the channel.
            if (noteTwice(m_seen, child, at, quoted(key->text), path, channel))
                continue;
            readNode(it->second, child, *entry, at);
        }
    }

    void readValue(const YAML::Node &value, int field, const QString &path, const TextMark &keyAt)
    {
        const TextMark at = markOf(value, keyAt);
        // Only a map of exactly one key can be the {raw: ...} form. Any other map, or a raw whose
        // value is itself a map or a list, falls through and is refused as not being a value.
        if (value.IsMap() && value.size() == 1) {
            const auto pair = value.begin();
            const std::optional<TextValue> key = keyOf(pair->first, path);
            // keyOf has already reported the bad key; returning here avoids a second problem for
            // the same value.
            if (!key)
                return;
            if (key->word() == QLatin1String("raw") && !pair->second.IsMap() &&
                !pair->second.IsSequence()) {
                const TextMark rawAt = markOf(pair->second, at);
                // The hex text is not parsed yet, because how many bytes and which bits are
                // allowed depends on the image at the time of storing; storeRaw checks that. An
                // empty raw text therefore passes here.
                if (const std::optional<TextValue> raw = scalarOf(pair->second, rawAt, path))
                    assignments.append({field, *raw, true, false, rawAt, path});
                return;
            }
        }
        if (!value.IsNull() && !value.IsScalar()) {
            problem(at, path, say(Tr::TextExpectedValue).arg(kindOf(value)));
            return;
        }
        if (const std::optional<TextValue> v = scalarOf(value, at, path))
            assignments.append({field, *v, false, false, at, path});
    }

    // An unmapped entry's address: an integer in any form YAML gives one, or
    // a string "0x0C5" (as the program writes it) or of decimal digits (as
    // JSON writes an integer key); -1 for anything else.
    static int addressOf(const TextValue &key)
    {
        static const QRegularExpression form(
            QStringLiteral("\\A(?:0[xX]([0-9a-fA-F]{1,3})|([0-9]{1,4}))\\z"));
        // `huge` and the range are tested before the integer is narrowed to int. An address equal
        // to ImageSize is already one past the last byte and gives -1.
        if (key.type == TextValue::Int)
            return key.huge || key.integer < 0 || key.integer >= Region::ImageSize
                       ? -1
                       : int(key.integer);
        const QRegularExpressionMatch m = form.match(key.text);
        // A text may match the pattern and still be refused: only strings and integers are
        // addresses, not the other types a scalar can resolve to.
        if (key.type != TextValue::String || !m.hasMatch())
            return -1;
        // A filled first group means the hex form: "0x0C5" gives 197, and so does "197" through
        // the second group. At most three hex or four decimal digits match, so neither conversion
        // can overflow.
        const int address =
            m.captured(1).isEmpty() ? m.captured(2).toInt() : m.captured(1).toInt(nullptr, 16);
        return address < Region::ImageSize ? address : -1;
    }

    std::optional<QByteArray> hexOf(const YAML::Node &node, const TextMark &at, const QString &key)
    {
        if (!node.IsNull() && !node.IsScalar()) {
            problem(at, key, say(Tr::TextBadHexBytes).arg(kindOf(node)));
            return std::nullopt;
        }
        const std::optional<TextValue> value = scalarOf(node, at, key);
        if (!value)
            return std::nullopt;
        QByteArray bytes;
        // An empty text or a null value is refused here, unlike in storeRaw, so that every
        // unmapped entry has at least one byte.
        if (!parseHexBytes(value->text, false, &bytes)) {
            problem(at, key, say(Tr::TextBadHexBytes).arg(quoted(value->text)));
            return std::nullopt;
        }
        return bytes;
    }

    void readUnmapped(const YAML::Node &map, const TextMark &keyAt)
    {
        if (!map.IsMap()) {
            problem(markOf(map, keyAt), UnmappedKey, say(Tr::TextExpectedMap).arg(kindOf(map)));
            return;
        }
        // Keyed by the address as a number, so 0x0C5 and 197 are found to be the same entry
        // although their texts differ.
        QHash<QString, int> seen;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<TextValue> key = keyOf(it->first, UnmappedKey);
            if (!key)
                continue;
            const TextMark at = TextMark::of(it->first.Mark());
            const int address = addressOf(*key);
            if (address < 0) {
                problem(at, UnmappedKey, say(Tr::TextBadAddress).arg(quoted(key->text)));
                continue;
            }
            if (noteTwice(seen, QString::number(address), at, quoted(key->text), UnmappedKey))
                continue;
            const YAML::Node value = it->second; // a copy: the iterator gives a temporary
            UnmappedEntry entry{
                address, {}, {}, markOf(value, at), UnmappedKey + QLatin1Char('.') + key->text};
            // Two keys can only mean the value and mask form. Maps of any other size go to hexOf,
            // which refuses them because they are not scalars.
            if (value.IsMap() && value.size() == 2) {
                if (!readValueAndMask(value, entry))
                    continue;
            } else if (const std::optional<QByteArray> bytes = hexOf(value, entry.at, entry.key)) {
                entry.value = *bytes;
                // Bytes given without a mask set all eight bits of each address they cover.
                entry.mask = QByteArray(bytes->size(), char(0xFF));
            } else {
                continue;
            }
            // The sum is the address just past the entry's last byte, so an entry that ends
            // exactly at the end of the image is accepted.
            if (address + entry.value.size() > Region::ImageSize) {
                problem(entry.at, entry.key,
                        say(Tr::TextPastEnd).arg(entry.value.size()).arg(quoted(key->text)));
                continue;
            }
            unmapped.append(entry);
        }
    }

    // {value: "..", mask: ".."}; false, with a problem, when it is not one.
    bool readValueAndMask(const YAML::Node &map, UnmappedEntry &entry)
    {
        std::optional<YAML::Node> value;
        std::optional<YAML::Node> mask;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<TextValue> key = keyOf(it->first, entry.key);
            if (!key)
                return false;
            // emplace: assigning a yaml-cpp node would assign what it refers to.
            if (key->word() == QLatin1String("value"))
                value.emplace(it->second);
            else if (key->word() == QLatin1String("mask"))
                mask.emplace(it->second);
        }
        // The map has two entries, so an unknown key or a repeated one leaves `value` or `mask`
        // unset and is caught here without a test of its own.
        if (!value || !mask) {
            problem(entry.at, entry.key, say(Tr::TextBadHexBytes).arg(kindOf(map)));
            return false;
        }
        const std::optional<QByteArray> v = hexOf(*value, markOf(*value, entry.at), entry.key);
        // The mask is parsed only when the value was good, so an entry with both wrong gives one
        // problem rather than two.
        const std::optional<QByteArray> m =
            v ? hexOf(*mask, markOf(*mask, entry.at), entry.key) : std::nullopt;
        if (!v || !m)
            return false;
        if (v->size() != m->size()) {
            problem(entry.at, entry.key, say(Tr::TextMaskLength).arg(v->size()).arg(m->size()));
            return false;
        }
        for (qsizetype b = 0; b < v->size(); ++b) {
            // Finds bits set in the value that the mask does not claim. With value 81 and mask 80
            // the result is 01, so the entry is refused rather than the stray bit being dropped.
            if (quint8(v->at(b)) & ~quint8(m->at(b))) {
                problem(entry.at, entry.key,
                        say(Tr::TextValueOutsideMask)
                            .arg(hexText(quint8(v->at(b))), hexText(quint8(m->at(b)))));
                return false;
            }
        }
        entry.value = *v;
        entry.mask = *m;
        return true;
    }

    const TextDocument &m_document;
    Language m_lang;
    QHash<QString, int> m_seen; // dotted path -> line of its key + 1
};

// ---- Storing ------------------------------------------------------------------------

// Stores the raw bytes of an assignment; "" or why they are refused.
QString storeRaw(MemoryImage &image, const TextField &field, const QString &text, Language lang)
{
    // Asked of the image as it stands now, after the assignments of lower rank, since the bits a
    // field has may depend on what is stored. Each span pairs with one byte of the hex text, in
    // the same order.
    const QList<BitSpan> bits = field.bits(image);
    QByteArray bytes;
    // An empty text parses as no bytes, which is right only for a field that has no bits in this
    // image; for the rest the size test refuses it. The message shows the present bits as a model
    // of the expected form.
    if (!parseHexBytes(text, true, &bytes) || bytes.size() != bits.size())
        return Tr::TextBadRaw.text(lang)
            .arg(quoted(text))
            .arg(bits.size())
            .arg(rawBits(image, bits));
    // All bytes are checked before the first is written, so a refused value leaves no part of
    // itself behind.
    for (qsizetype i = 0; i < bits.size(); ++i) {
        if (quint8(bytes[i]) & ~bits[i].mask)
            return Tr::TextRawOutsideMask.text(lang).arg(hexText(quint8(bytes[i])),
                                                         hexText(bits[i].mask));
    }
    for (qsizetype i = 0; i < bits.size(); ++i) {
        const BitSpan &s = bits[i];
        // Replaces only the bits of the mask and keeps its neighbours: with AB stored, mask 0F and
        // the byte 05, the result is A5.
        image.setByte(s.address, quint8((image.byte(s.address) & ~s.mask) | quint8(bytes[i])));
    }
    return QString();
}

/// Stores the assignments onto `work` in the fields' rank order: the model
/// and the band limits first, whose stored bytes then bound every frequency;
/// a free channel given fields is made before them from its `rx`.
class FieldApplier
{
public:
    FieldApplier(const QList<Assignment> &given, MemoryImage &work, const BandLimits &targetLimits,
                 Language lang)
        : m_given(given), m_work(work), m_lang(lang)
    {
        m_ctx.limits = targetLimits;
        m_ctx.lang = lang;
        m_byField.assign(textFields().size(), -1);
        // Lets makeChannel and checkBandOrder find what the text gives another field whatever the
        // order of storing. It holds positions in `given`, so that list must stay unchanged while
        // the applier lives.
        for (qsizetype i = 0; i < given.size(); ++i)
            m_byField[size_t(given[i].field)] = int(i);
    }

    QList<Problem> problems;

    void run()
    {
        const std::vector<TextField> &fields = textFields();
        // Positions are sorted rather than the assignments, so the indexes in m_byField stay
        // valid. The sort is stable: fields of equal rank are stored in the order of the text.
        std::vector<int> order(size_t(m_given.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return fields[size_t(m_given[a].field)].rank < fields[size_t(m_given[b].field)].rank;
        });
        m_work.bandLimits() = m_ctx.limits;
        size_t i = 0;
        bool limitsGiven = false;
        // Takes the leading run of model and band limit fields and stops at the first other one.
        // It counts on their ranks coming before all the rest: a band limit sorted later would be
        // stored by the second loop, after the limits in m_ctx were settled.
        for (; i < order.size(); ++i) {
            const Assignment &a = m_given[order[i]];
            const TextField &f = fields[size_t(a.field)];
            if (f.section() != QLatin1String("model") && f.rule != FieldRule::BandLimit)
                break;
            limitsGiven = limitsGiven || f.rule == FieldRule::BandLimit;
            apply(a);
        }
        // Limits from the text replace the caller's for everything stored afterwards. They are
        // read back from the bytes just written, and a default BandLimits stands in when those
        // bytes give none; with no limit in the text, the caller's stay in force.
        if (limitsGiven) {
            checkBandOrder();
            m_ctx.limits = m_work.storedBandLimits().value_or(BandLimits{});
            m_work.bandLimits() = m_ctx.limits;
        }
        for (; i < order.size(); ++i)
            apply(m_given[order[i]]);
    }

private:
    void apply(const Assignment &a)
    {
        // An empty `refused` means stored. A refusal is noted and the run goes on, so that later
        // fields are still checked; this works on a copy, which importText drops if there was any
        // problem.
        const TextField &f = textFields()[size_t(a.field)];
        QString refused;
        if (a.programmed)
            refused = makeChannel(f.channel);
        else if (a.raw)
            refused = storeRaw(m_work, f, a.value.text, m_lang);
        else
            refused = f.store(m_work, a.value, m_ctx);
        if (!refused.isEmpty())
            problems.append({a.at, a.key + QStringLiteral(": ") + refused});
    }

    // A free channel that the text gives fields is made first, as the grid
    // makes one, with the text's receive frequency (or its bytes).
    QString makeChannel(int n)
    {
        // A channel already in use is left as it is, so a text that gives only some of its fields
        // changes just those.
        if (getChannelValid(m_work, n))
            return QString();
        // Relies on the table listing a channel's `rx` directly after its state field.
        const int rxField = channelStateField(n) + 1;
        const int given = m_byField[size_t(rxField)];
        if (given < 0)
            return Tr::TextNeedRx.text(m_lang).arg(n);
        const Assignment &rx = m_given[given];
        QByteArray bytes;
        qint64 units = 0;
        // Uses the limits in m_ctx, which are final by now because the band limits go first. A bad
        // `rx` is not reported here: FF bytes fill its place so the other fields have a channel to
        // go into, and the `rx` assignment gives the message when its own turn comes.
        if (rx.raw && parseHexBytes(rx.value.text, false, &bytes) && bytes.size() == 4)
            programChannelWithBytes(m_work, n, bytes);
        else if (!rx.raw && checkFrequency(rx.value, m_ctx, &units).isEmpty())
            programChannelAt(m_work, n, units);
        else
            programChannelWithBytes(m_work, n, QByteArray(4, char(0xFF))); // refused in its turn
        return QString();
    }

    // A band whose two limits the text's values put out of order is an
    // error, unless one of them was given as raw bytes (which an export of
    // unusable limits gives back as they were).
    void checkBandOrder()
    {
        const char *const names[4] = {"vhf_lower", "vhf_upper", "uhf_lower", "uhf_upper"};
        // Found by rule, in table order. That order must match `names` and the index
        // storedBandLimit takes: 0 and 1 are the lower and upper limit of the first band, 2 and 3
        // those of the second.
        static const std::array<int, 4> limitFields = [] {
            std::array<int, 4> indexes{};
            const std::vector<TextField> &fields = textFields();
            size_t k = 0;
            for (size_t i = 0; i < fields.size() && k < indexes.size(); ++i) {
                if (fields[i].rule == FieldRule::BandLimit)
                    indexes[k++] = int(i);
            }
            return indexes;
        }();
        for (int band = 0; band < 2; ++band) {
            const Assignment *plain = nullptr;
            bool raw = false;
            for (int i = 2 * band; i <= 2 * band + 1; ++i) {
                const int given = m_byField[size_t(limitFields[size_t(i)])];
                if (given < 0)
                    continue;
                raw = raw || m_given[given].raw;
                if (!m_given[given].raw && !plain)
                    plain = &m_given[given];
            }
            // Both limits are read from the image, so a text that gives one of them is checked
            // against the other as stored. A band the text does not mention leaves `plain` null
            // and is not judged.
            const int lo = m_work.storedBandLimit(2 * band);
            const int hi = m_work.storedBandLimit(2 * band + 1);
            // A negative value means the stored bytes give no usable limit, and then nothing is
            // compared. Equal limits are refused too: 136 and 136 would be a band without width.
            if (plain && !raw && lo >= 0 && hi >= 0 && lo >= hi)
                problems.append({plain->at, QStringLiteral("band_limits: ") +
                                                Tr::TextBandOrder.text(m_lang)
                                                    .arg(QString::fromLatin1(names[2 * band]))
                                                    .arg(lo)
                                                    .arg(QString::fromLatin1(names[2 * band + 1]))
                                                    .arg(hi)});
        }
    }

    const QList<Assignment> &m_given;
    MemoryImage &m_work;
    Language m_lang;
    StoreContext m_ctx;
    std::vector<int> m_byField; // field -> its assignment, or -1
};

// The key of the field present in `image` that owns bit `mask` of `address`.
QString ownerOf(const MemoryImage &image, int address, quint8 mask)
{
    for (const TextField &f : textFields()) {
        if (!f.present(image))
            continue;
        for (const BitSpan &s : f.bits(image)) {
            if (s.address == address && (s.mask & mask))
                return f.path().join(QLatin1Char('.'));
        }
    }
    return QString();
}

// The unmapped bits, last; they must leave every field's bits as the fields
// left them.
QList<Problem> applyUnmapped(const QList<UnmappedEntry> &entries, MemoryImage &work, Language lang)
{
    QList<Problem> problems;
    // The image as the fields left it, kept to tell which bits the unmapped entries really change.
    const MemoryImage fieldsDone = work;
    for (const UnmappedEntry &e : entries) {
        for (qsizetype i = 0; i < e.value.size(); ++i) {
            const int a = e.address + int(i);
            const quint8 mask = quint8(e.mask[i]);
            // Entries are written in the order of the text, each only within its mask.
            work.setByte(a, quint8((work.byte(a) & ~mask) | (quint8(e.value[i]) & mask)));
        }
    }
    if (work.bytes() == fieldsDone.bytes())
        return problems;
    // Taken from the final image, with all entries written, because which fields are present can
    // depend on its bytes.
    const QByteArray covered = coverageMap(work);
    for (const UnmappedEntry &e : entries) {
        for (qsizetype i = 0; i < e.value.size(); ++i) {
            const int a = e.address + int(i);
            // A clash needs all three: a bit the entry claims, a field owns, and whose value
            // changed. If a field owns F0 and the byte goes from 5A to 5B, only bit 01 differs and
            // nothing is wrong; from 5A to 7A the result is 20. Repeating a field's own bits
            // unchanged is therefore allowed.
            const quint8 clash =
                quint8(e.mask[i]) & quint8(covered[a]) & (work.byte(a) ^ fieldsDone.byte(a));
            if (clash) {
                problems.append(
                    {e.at, e.key + QStringLiteral(": ") +
                               Tr::TextUnmappedConflict.text(lang).arg(
                                   hexText(clash), addressKey(a), ownerOf(work, a, clash))});
                // One problem for each entry is enough; its other bytes are not looked at.
                break;
            }
        }
    }
    return problems;
}

// ---- What changed ----------------------------------------------------------------------

// The bytes of the memory channels: records, names and the two maps.
bool isChannelByte(int address)
{
    // Two half-open ranges: everything below VfoA, and from InUseMap up to but not including
    // ModelText.
    return address < Region::VfoA || (address >= Region::InUseMap && address < Region::ModelText);
}

// Memory channels whose record, name or map bits changed; the other fields
// whose bits changed; and one for each row with other changed bits
// (unmapped ones).
void countChanges(const MemoryImage &before, const MemoryImage &after, TextImport &result)
{
    QByteArray differs(Region::ImageSize, '\0');
    // One XOR for each address, so a set bit means that bit changed; all the counts below work on
    // this.
    for (int i = 0; i < Region::ImageSize; ++i)
        differs[i] = char(before.byte(i) ^ after.byte(i));
    auto changed = [&](const BitSpan &s) { return (quint8(differs[s.address]) & s.mask) != 0; };

    for (int n = 1; n <= MemoryChannels; ++n) {
        // However many of its bits differ, in the maps, the record or the name, a channel adds one
        // to the count.
        bool channel = changed(channelMapBit(Region::InUseMap, n).span()) ||
                       changed(channelMapBit(Region::ScanAddMap, n).span());
        for (const BitSpan &s : byteRange(recordAddress(RecordKind::Memory, n), Region::RowSize))
            channel = channel || changed(s);
        for (const BitSpan &s : byteRange(nameSlotAddress(n), NameSlotSize))
            channel = channel || changed(s);
        result.changedChannels += channel ? 1 : 0;
    }
    // Collects the changed bits already credited to a field, so that the pass over the rows counts
    // only what is left.
    QByteArray counted(Region::ImageSize, '\0');
    for (const TextField &f : textFields()) {
        if (f.channel > 0)
            continue;
        QList<BitSpan> bits;
        // Bits are taken from both images because a field may be present in only one of them, or
        // lie elsewhere after the change. Either way it counts once.
        if (f.present(before))
            bits += f.bits(before);
        if (f.present(after))
            bits += f.bits(after);
        bool field = false;
        for (const BitSpan &s : bits) {
            if (!isChannelByte(s.address) && changed(s)) {
                field = true;
                counted[s.address] = char(quint8(counted[s.address]) | s.mask);
            }
        }
        result.changedFields += field ? 1 : 0;
    }
    for (int row = 0; row < Region::RowCount; ++row) {
        bool rest = false;
        for (int i = 0; i < Region::RowSize && !rest; ++i) {
            const int a = row * Region::RowSize + i;
            // What differs, less what a field accounted for: 0F changed and 0C counted leaves 03,
            // so the row adds one. Channel bytes are left out, as they went into changedChannels.
            rest = !isChannelByte(a) && (quint8(differs[a]) & ~quint8(counted[a]));
        }
        result.changedFields += rest ? 1 : 0;
    }
}

} // namespace

QStringList TextImport::report(const QString &fileName, Language lang) const
{
    QStringList lines;
    for (const TextError &e : errors) {
        // Positions shown to the user start at 1, so a line of 0 or less means the error has no
        // place in the text and only the file is named.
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
        lines << Tr::TextMoreErrors.text(lang, moreErrors);
    return lines;
}

TextImport importText(const QByteArray &text, MemoryImage &image, const BandLimits &targetLimits,
                      Language lang)
{
    TextImport result;
    const TextDocument document(text, lang);
    QList<Problem> problems;
    // The exit for every failure: it turns the problems gathered so far into reported errors.
    // `image` has not been written at any point where it is called.
    auto finish = [&] {
        // The problems come from reading, storing and the unmapped bits in turn; sorting puts them
        // in the order of the text. Being stable, it keeps those at the same place in the order
        // they were found.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem &a, const Problem &b) { return a.at < b.at; });
        for (const Problem &p : problems) {
            if (result.errors.size() == MaxReportedErrors)
                break;
            const TextPosition at = document.position(p.at);
            result.errors.append({at.line, at.column, p.message});
        }
        // Counts the problems that did not fit under MaxReportedErrors, which report() turns into
        // a closing line.
        result.moreErrors = int(problems.size() - result.errors.size());
        return result;
    };
    if (!document.ok()) {
        problems.append({document.errorMark(), document.error()});
        return finish();
    }

    // The first keys say what the text is.
    const YAML::Node &root = document.root();
    // Made before the format is checked because scalarOf is needed for that. On the early returns
    // below only the local `problems` is reported, so anything the reader noted about these two
    // values is dropped in favour of the one message.
    DocumentReader reader(document, lang);
    const QString notFormat =
        Tr::TextNotFormat.text(lang).arg(QString::fromLatin1(FormatName)).arg(FormatVersion);
    if (!root.IsMap()) {
        problems.append({TextMark(), notFormat});
        return finish();
    }
    const YAML::Node format = DocumentReader::rootValue(root, "format");
    const YAML::Node version = DocumentReader::rootValue(root, "version");
    const std::optional<TextValue> formatValue =
        format && format.IsScalar() ? reader.scalarOf(format, TextMark(), QString()) : std::nullopt;
    if (!formatValue || formatValue->text != QLatin1String(FormatName)) {
        problems.append({format ? TextMark::of(format.Mark()) : TextMark(), notFormat});
        return finish();
    }
    const std::optional<TextValue> versionValue =
        version && version.IsScalar() ? reader.scalarOf(version, TextMark(), QString())
                                      : std::nullopt;
    // Compared through word(), which gives an integer in plain decimal, so the way the number is
    // written in the text does not matter.
    if (!versionValue || versionValue->word() != QString::number(FormatVersion)) {
        problems.append({version ? TextMark::of(version.Mark()) : TextMark(),
                         Tr::TextBadVersion.text(lang)
                             .arg(versionValue ? quoted(versionValue->text) : QString())
                             .arg(FormatVersion)});
        return finish();
    }

    reader.readRoot(root);
    // All storing is done on this copy. It goes ahead even when the reader found problems, so that
    // one import reports errors of form and refused values together.
    MemoryImage work = image;
    FieldApplier applier(reader.assignments, work, targetLimits, lang);
    applier.run();
    problems = reader.problems + applier.problems;
    problems += applyUnmapped(reader.unmapped, work, lang);
    if (!problems.isEmpty())
        return finish();
    if (work.bytes() != image.bytes())
        countChanges(image, work, result);
    // The only write to the caller's image. Just the bytes are passed on; the band limits the
    // applier set on `work` are not handed over with them.
    image.replace(work.bytes());
    return result;
}

TextFile readTextFile(const QString &path, Language lang, InputFile::Source source)
{
    TextFile result;
    // The special name stands for standard input only if the caller allows that source; otherwise
    // it is an ordinary path.
    const bool standardInput =
        source == InputFile::FileOrStandardInput && path == QLatin1String(StandardStreamName);
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    BoundedRead read = readBoundedFile(path, MaxTextSize, source, lang);
    if (!read.ok()) {
        result.error = Tr::TextCannotRead.text(lang).arg(name, read.error);
    } else if (read.tooLarge) {
        // A negative size means the total is not known, and the message then says only that it is
        // more than the limit.
        const QString size =
            read.size >= 0 ? QString::number(read.size) : QStringLiteral(">%1").arg(MaxTextSize);
        result.error = Tr::TextTooLarge.text(lang).arg(name, size).arg(MaxTextSize);
    } else {
        // Bytes are set only when the whole input was read within the limit. In the other two
        // cases `error` is filled and the bytes stay empty, so no caller gets a text cut short.
        result.bytes = std::move(read.bytes);
    }
    return result;
}

} // namespace zr::textform
