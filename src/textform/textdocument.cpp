#include "textform/textdocument.h"

#include "textform/textimport.h"
#include "texts/hextext.h"
#include "texts/textpairs.h"

#include <string>
#include <vector>

namespace zr::textform {

namespace {

// The offset of the first byte that is not part of a UTF-8 character
// (over-long forms, surrogates and values past U+10FFFF included), or -1.
qsizetype badUtf8At(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const quint8 b = quint8(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        quint32 cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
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
        constexpr quint32 least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// Scans a text for how deeply its maps, lists and brackets nest, without
// building anything; gives the offset where they first go deeper than
// `limit`, or -1. It counts generously (each deeper indentation, each "- ",
// "? " or ": " that opens a line, each bracket that opens a flow
// collection), skipping quoted values, comments and block scalars, so a text
// it passes nests no deeper for the YAML library.
qsizetype tooDeepAt(const QByteArray &text, int limit)
{
    const char *s = text.constData();
    const qsizetype n = text.size();
    std::vector<qsizetype> indents; // of the block lines open, rising
    int flow = 0;                   // brackets open
    char quote = 0;                 // the quote a value spanning lines is in
    qsizetype blockIndent = -1;     // a block scalar's line, while in its lines
    for (qsizetype start = 0; start < n;) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = n;
        qsizetype i = start;
        while (i < end && s[i] == ' ')
            ++i;
        const qsizetype indent = i - start;
        const bool blank = i == end || s[i] == '\r' || (s[i] == '#' && !quote);
        if (blockIndent >= 0 && (blank || indent > blockIndent)) {
            start = end + 1;
            continue;
        }
        blockIndent = -1;
        if (blank && !quote) {
            start = end + 1;
            continue;
        }
        if (!quote && flow == 0) {
            while (!indents.empty() && indents.back() > indent)
                indents.pop_back();
            if (indents.empty() || indents.back() < indent)
                indents.push_back(indent);
        }
        int depth = int(indents.size());
        if (depth + flow > limit)
            return start + indent;
        bool nodeStart = !quote;
        if (!quote)
            i = start + indent;
        for (; i < end; ++i) {
            const char c = s[i];
            if (quote == '"') {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    quote = 0;
                continue;
            }
            if (quote == '\'') {
                if (c == '\'' && i + 1 < end && s[i + 1] == '\'')
                    ++i;
                else if (c == '\'')
                    quote = 0;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            const bool spaceAfter = i + 1 >= end || s[i + 1] == ' ' || s[i + 1] == '\r';
            if (c == '#' && (i == start || s[i - 1] == ' ' || s[i - 1] == '\t'))
                break;
            if (nodeStart && flow == 0 && (c == '-' || c == '?' || c == ':') && spaceAfter) {
                if (depth + 1 + flow > limit)
                    return i;
                ++depth;
                continue;
            }
            if (c == '[' || c == '{') {
                if (nodeStart || flow > 0) {
                    ++flow;
                    if (depth + flow > limit)
                        return i;
                    nodeStart = true;
                    continue;
                }
            } else if ((c == ']' || c == '}') && flow > 0) {
                --flow;
            } else if (nodeStart && (c == '"' || c == '\'')) {
                quote = c;
            } else if (nodeStart && flow == 0 && (c == '|' || c == '>')) {
                blockIndent = indent;
                break;
            } else if (nodeStart && (c == '!' || c == '&' || c == '*')) {
                // A tag, an anchor or an alias: a token up to the next space.
                while (i + 1 < end && s[i + 1] != ' ' && !(flow > 0 && s[i + 1] == ','))
                    ++i;
                continue;
            }
            nodeStart = (c == ',' && flow > 0) || (c == ':' && (spaceAfter || flow > 0));
        }
        start = end + 1;
    }
    return -1;
}

// The library's words with any control character as \xNN and format or
// line characters as \uNNNN (it names a character it stumbled on as it is,
// the end of the text among them).
QString printable(const std::string &words)
{
    QString out;
    for (const QChar c : QString::fromStdString(words)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += hexEscape(c);
        else if (c.category() == QChar::Other_Format || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

TextDocument::TextDocument(const QByteArray &input, Language lang) : m_text(input)
{
    if (input.size() > MaxTextSize) {
        fail({}, Tr::TextTooLarge.text(lang)
                     .arg(QStringLiteral("text"))
                     .arg(input.size())
                     .arg(MaxTextSize));
        return;
    }
    if (m_text.startsWith("\xEF\xBB\xBF")) {
        m_text.remove(0, 3);
        m_dropped = 3;
    }
    qsizetype bad = badUtf8At(m_text);
    if (bad < 0)
        bad = m_text.indexOf('\0');
    if (bad >= 0) {
        failAtByte(bad, Tr::TextNotUtf8.text(lang).arg(bad + 1 + m_dropped));
        return;
    }
    if (const qsizetype deep = tooDeepAt(m_text, MaxNesting); deep >= 0) {
        failAtByte(deep, Tr::TextTooDeep.text(lang).arg(MaxNesting));
        return;
    }
    load(lang);
}

void TextDocument::fail(TextMark mark, const QString &message)
{
    m_errorMark = mark;
    m_error = message;
}

void TextDocument::failAtByte(qsizetype offset, const QString &message)
{
    fail({int(m_text.left(offset).count('\n')), offset}, message);
}

void TextDocument::load(Language lang)
{
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(std::string(m_text.constData(), size_t(m_text.size())));
    } catch (const YAML::Exception &e) {
        // A tab where the line's indentation is: say so, at the tab.
        const qsizetype lineStart =
            e.mark.pos > 0 ? m_text.lastIndexOf('\n', e.mark.pos - 1) + 1 : 0;
        qsizetype i = lineStart;
        while (i < m_text.size() && m_text[i] == ' ')
            ++i;
        if (e.mark.line >= 0 && i < m_text.size() && m_text[i] == '\t')
            return fail({e.mark.line, i}, Tr::TextTabIndent.text(lang));
        TextMark mark;
        if (e.mark.line >= 0)
            mark = TextMark::of(e.mark);
        return fail(mark, Tr::TextNotYaml.text(lang).arg(printable(e.msg)));
    }
    if (documents.size() > 1) {
        // The second document starts at its marker, or where its content does.
        const YAML::Mark first = documents[0].Mark();
        qsizetype marker = first.pos >= 0 ? first.pos : 0;
        while ((marker = m_text.indexOf("---", marker)) >= 0) {
            const bool atLineStart = marker == 0 || m_text[marker - 1] == '\n';
            const char after = marker + 3 < m_text.size() ? m_text[marker + 3] : ' ';
            if (atLineStart && (after == ' ' || after == '\n' || after == '\r' || after == '\t'))
                break;
            marker += 3;
        }
        if (marker < 0 || (first.pos < 0 && marker == 0))
            marker = qMax<qsizetype>(documents[1].Mark().pos, 0);
        return failAtByte(marker, Tr::TextSecondDocument.text(lang));
    }
    if (!documents.empty())
        m_root.reset(documents.front());
}

TextPosition TextDocument::position(const TextMark &mark) const
{
    if (mark.line < 0)
        return {};
    const qsizetype offset = qBound<qsizetype>(0, qsizetype(mark.offset), m_text.size());
    const qsizetype lineStart = offset > 0 ? m_text.lastIndexOf('\n', offset - 1) + 1 : 0;
    // The library's end of the text lies one past its last byte.
    int column = 1 + int(qMax<qint64>(0, mark.offset - m_text.size()));
    for (qsizetype i = lineStart; i < offset; ++i)
        column += (quint8(m_text[i]) & 0xC0) != 0x80 ? 1 : 0;
    return {mark.line + 1, column};
}

bool TextDocument::opensEndlessQuote(const YAML::Mark &mark) const
{
    const qsizetype n = m_text.size();
    qsizetype i = mark.pos;
    // A tag or an anchor before the value.
    while (i >= 0 && i < n && (m_text[i] == '!' || m_text[i] == '&')) {
        while (i < n && m_text[i] != ' ' && m_text[i] != '\n')
            ++i;
        while (i < n && m_text[i] == ' ')
            ++i;
    }
    if (i < 0 || i >= n || (m_text[i] != '"' && m_text[i] != '\''))
        return false;
    const char quote = m_text[i];
    for (++i; i < n; ++i) {
        const char c = m_text[i];
        if (quote == '"') {
            if (c == '\\')
                ++i;
            else if (c == '"')
                return false;
        } else if (c == '\'') {
            if (i + 1 < n && m_text[i + 1] == '\'')
                ++i;
            else
                return false;
        }
    }
    return true;
}

} // namespace zr::textform
