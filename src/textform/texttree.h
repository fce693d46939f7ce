#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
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
    enum Kind { Null, Scalar, Sequence, Map, Alias } kind = Null;
    TextPosition at;
    std::string text; ///< a scalar's value (UTF-8)
    int first = -1;
    int last = -1;
    int next = -1;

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

    bool operator==(const TextTree &) const = default;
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
