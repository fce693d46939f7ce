/*
 * Builds one HTML string from the channel table and lets a QTextDocument lay it out and print it
 * across pages, with a single sentence in place of the table when there are no rows.
 */
#include "app/ui/channelprinter.h"

#include "texts/textpairs.h"

#include <QPrinter>
#include <QTextDocument>

namespace zr {

void printChannelTable(const ChannelPrintTable &table, QPrinter &printer, Language lang)
{
    QString html;
    // Title, headers and cells are escaped before they enter the markup, so a name such as A<B
    // prints as typed instead of opening a tag.
    html += QStringLiteral("<html><body><h2>%1</h2>").arg(table.title.toHtmlEscaped());
    if (table.rows.isEmpty()) {
        html += QStringLiteral("<p>%1</p>").arg(Tr::PrintNoChannels.text(lang).toHtmlEscaped());
    } else {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                               "width=\"100%\"><thead><tr>");
        for (const QString &h : table.headers)
            html += QStringLiteral("<th bgcolor=\"#dde3ea\">%1</th>").arg(h.toHtmlEscaped());
        html += QStringLiteral("</tr></thead><tbody>");
        for (const QStringList &row : table.rows) {
            html += QStringLiteral("<tr>");
            for (const QString &cell : row)
                html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</tbody></table>");
    }
    html += QStringLiteral("</body></html>");

    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSizeF(8);
    // The default family stays first in the list, so the CJK font is a fallback for the glyphs it
    // lacks.
    if (lang == Language::Chinese)
        font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
    doc.setDefaultFont(font);
    doc.setHtml(html);
    doc.print(&printer);
}

} // namespace zr
