#pragma once

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>
#include <QtGlobal>

namespace zr {

/// The language of the whole interface; its value is the stored "Language"
/// setting and the offset of the Chinese texts (n + 1000) in the text table.
enum class Language : quint8 { English = 0, Chinese = 1 };

/// A text given in both languages at the place where it is used.
struct TextPair
{
    const char *en;
    const char *zh;

    QString text(Language lang) const
    {
        return QString::fromUtf8(lang == Language::Chinese ? zh : en);
    }
    /// True when `s` is this pair's text in `lang` (stored texts are compared
    /// in the language they were shown in).
    bool is(const QString &s, Language lang) const
    {
        return QAnyStringView::compare(s, QUtf8StringView(lang == Language::Chinese ? zh : en)) ==
               0;
    }
};

/// A text that names a count, in its singular and plural forms ("1 field",
/// "2 fields"); Chinese has one form, written in both.
struct CountText
{
    TextPair one;
    TextPair many;

    /// The form for `n`, its placeholders still open.
    const TextPair &form(qint64 n) const { return n == 1 ? one : many; }
    /// The form for `n` with `n` put in for %1.
    QString text(Language lang, qint64 n) const { return form(n).text(lang).arg(n); }
};

/// The text with English number `number` (1000-1707) in `lang`: entry
/// number + 1000 for Chinese. A number missing from the table is a fault of
/// the build and aborts.
QString LoadText(int number, Language lang);

/// Whether the table has an entry for `number` in both languages.
bool hasText(int number);

} // namespace zr
