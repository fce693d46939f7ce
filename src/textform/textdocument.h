#pragma once

// A radio text as the YAML library reads it. Only the text form's own
// sources include this header: yaml-cpp is a private library of zr_textform.

#include "texts/texts.h"

#include <QByteArray>
#include <QString>

#include <yaml-cpp/yaml.h>

namespace zr::textform {

/// A place in a radio text: line and column from 1, the column counted in
/// characters; 0 when a message concerns the whole text.
struct TextPosition
{
    int line = 0;
    int column = 0;
};

/// Where the YAML library saw something: its line from 0 and the offset of
/// its first byte in the text read (the text without a byte order mark);
/// line -1 for the whole text.
struct TextMark
{
    int line = -1;
    qint64 offset = 0;

    static TextMark of(const YAML::Mark &mark) { return {mark.line, mark.pos}; }
    bool operator<(const TextMark &other) const
    {
        return line != other.line ? line < other.line : offset < other.offset;
    }
};

/// The text's one document read by the YAML library, after the checks of the
/// whole text: at most MaxTextSize bytes, UTF-8 without a zero byte (a
/// leading byte order mark is dropped), maps and lists nested at most
/// MaxNesting deep (a bounded scan before the library builds anything), YAML,
/// and one document. When a check fails, `error` says why and where.
class TextDocument
{
public:
    /// Deeper than any radio text (channels.12.rx.raw is four levels), and far
    /// below what the library's recursion costs.
    static constexpr int MaxNesting = 32;

    TextDocument(const QByteArray &text, Language lang);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    TextMark errorMark() const { return m_errorMark; }
    /// The root of the document when ok().
    const YAML::Node &root() const { return m_root; }

    /// The line and column of a mark.
    TextPosition position(const TextMark &mark) const;
    /// Whether the scalar at `mark` opens a quote that the text never closes
    /// (the library takes the rest of the text for its value).
    bool opensEndlessQuote(const YAML::Mark &mark) const;

private:
    void fail(TextMark mark, const QString &message);
    void failAtByte(qsizetype offset, const QString &message);
    void load(Language lang);

    QByteArray m_text;
    qsizetype m_dropped = 0; ///< bytes of a byte order mark taken off the front
    YAML::Node m_root;
    QString m_error;
    TextMark m_errorMark;
};

} // namespace zr::textform
