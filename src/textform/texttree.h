#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::textform {

/// A place in a radio text: line and column from 1, or 0 when not known.
struct TextPosition
{
    int line = 0;
    int column = 0;

    bool operator==(const TextPosition &) const = default;
};

/// One node of a radio text as YAML reads it: a value, a map (its children
/// alternate key and value) or something a radio text has no use for.
/// Children are linked from the first through `next`.
struct TextNode
{
    enum Kind { Null, Scalar, Sequence, Map, Alias };
    /// A scalar's value (UTF-8), kept by the tree that holds the node.
    std::string_view text;
    TextPosition at;
    int first = -1;
    int last = -1;
    int next = -1;
    Kind kind = Null;

    bool operator==(const TextNode &) const = default;
};

/// The first document of a radio text as nodes (the root first, in document
/// order), or where and why the text is not YAML.
struct TextTree
{
    std::vector<TextNode> nodes;
    bool moreDocuments = false; ///< the text holds a second document
    bool failed = false;        ///< not YAML: nodes is empty
    TextPosition errorAt;       ///< where the YAML library stopped, when failed
    QString errorDetail;        ///< the library's own words, when failed
    /// What the nodes' texts point into: the text read, and the texts the
    /// reader made (escapes undone, the library's values). Moving a tree
    /// keeps them where they are; a tree is not copied.
    QByteArray source;
    std::deque<std::string> made;

    TextTree() = default;
    TextTree(TextTree &&) = default;
    TextTree &operator=(TextTree &&) = default;
    TextTree(const TextTree &) = delete;
    TextTree &operator=(const TextTree &) = delete;

    /// The same nodes, texts and outcome (wherever the texts are kept).
    bool operator==(const TextTree &other) const
    {
        return nodes == other.nodes && moreDocuments == other.moreDocuments &&
               failed == other.failed && errorAt == other.errorAt &&
               errorDetail == other.errorDetail;
    }
};

/// Reads a radio text (UTF-8, without a byte order mark, with no zero byte)
/// into its tree. The form the program writes, and most hand edits of it,
/// are read directly (readTreeDirect); anything else by the YAML library.
/// Either way the tree is the YAML library's.
TextTree readTree(const QByteArray &text);

/// The tree as the YAML library reads it.
TextTree readTreeWithLibrary(const QByteArray &text);

/// The tree of a text in the common form: one block mapping by indentation,
/// keys of letters, digits and '_', values on one line (plain, single- or
/// double-quoted, or a one-line flow mapping of such values), comments,
/// blank lines and a leading "---". Nothing when the text holds anything
/// else or anything wrong: then only the YAML library decides.
std::optional<TextTree> readTreeDirect(const QByteArray &text);

} // namespace zr::textform
