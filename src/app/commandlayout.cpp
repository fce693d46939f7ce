/*
 * Turns the JSON text of a command layout into tools, menus, toolbar and band captions.
 * loadCommandLayout reads a file with a size limit, passes its bytes to parseCommandLayout and, if
 * either step fails, parses the built-in copy instead. The parser builds a local layout and
 * returns it only after its checks have passed, so a caller gets a whole layout or none. The first
 * problem found ends the parse and supplies the error text.
 */
#include "app/commandlayout.h"

#include "base/check.h"
#include "io/inputfile.h"
#include "texts/textpairs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zr {

// The pointer leads into the hash itself, so it holds only until tools is changed or the layout is
// destroyed.
const LayoutTool *CommandLayout::tool(const QString &name) const
{
    auto it = tools.constFind(name);
    return it == tools.constEnd() ? nullptr : &it.value();
}

// A tool listed in two menus appears twice in the result; only separators are dropped.
QStringList CommandLayout::menuTools() const
{
    QStringList names;
    for (const LayoutMenu &menu : menus)
        for (const QString &item : menu.items)
            if (item != QLatin1String("-"))
                names << item;
    return names;
}

namespace {

// The constant false lets a caller report and return in one statement; error may be null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A caption of "&" alone, or of blanks, would be an entry without a text.
bool hasVisibleText(const QString &caption)
{
    // remove() edits in place, hence the copy. "& &" leaves one blank, which trims to nothing.
    return !QString(caption).remove(QLatin1Char('&')).trimmed().isEmpty();
}

// Appends to out as it goes, so a failure can leave it partly filled; the parser then drops the
// whole layout. A "-" passes as an ordinary entry here.
bool readNames(const QJsonValue &value, const QString &where, QStringList &out, QString *error)
{
    if (!value.isArray())
        return fail(error, where + QStringLiteral(" is not a list"));
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString() || v.toString().isEmpty())
            return fail(error, where + QStringLiteral(" holds an entry that is not a tool name"));
        out << v.toString();
    }
    return true;
}

} // namespace

std::optional<CommandLayout> parseCommandLayout(const QByteArray &data, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (doc.isNull()) {
        fail(error, QStringLiteral("not valid JSON (%1 at byte %2)")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
        return std::nullopt;
    }
    // A top-level array gives an empty object, which the format test below refuses.
    const QJsonObject root = doc.object();
    // toInt does not convert strings, so a version written as "1" reads as 0 and is refused.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(CommandLayoutFormat) ||
        root.value(QLatin1String("version")).toInt() != 1) {
        fail(error, QStringLiteral("not a version 1 command layout"));
        return std::nullopt;
    }

    CommandLayout layout;
    const QJsonObject tools = root.value(QLatin1String("tools")).toObject();
    for (auto it = tools.begin(); it != tools.end(); ++it) {
        // An entry that is not an object reads as an empty one and is refused for its lack of a
        // caption.
        const QJsonObject t = it.value().toObject();
        LayoutTool tool;
        tool.name = it.key();
        tool.caption = t.value(QLatin1String("caption")).toString();
        if (!hasVisibleText(tool.caption)) {
            fail(error, QStringLiteral("tool %1 has no caption").arg(tool.name));
            return std::nullopt;
        }
        tool.tip = t.value(QLatin1String("tip")).toString();
        // Without a tip, the caption "&New" gives the tip "New".
        if (tool.tip.isEmpty())
            tool.tip = QString(tool.caption).remove(QLatin1Char('&'));
        tool.icon = t.value(QLatin1String("icon")).toString();
        tool.fallback = t.value(QLatin1String("fallback")).toString();
        tool.shortcut = t.value(QLatin1String("shortcut")).toString();
        tool.check = t.value(QLatin1String("check")).toBool();
        layout.tools.insert(tool.name, tool);
    }

    const QJsonValue menus = root.value(QLatin1String("menus"));
    if (!menus.isArray() || menus.toArray().isEmpty()) {
        fail(error, QStringLiteral("no menus"));
        return std::nullopt;
    }
    for (const QJsonValue &m : menus.toArray()) {
        const QJsonObject o = m.toObject();
        LayoutMenu menu;
        menu.name = o.value(QLatin1String("name")).toString();
        menu.caption = o.value(QLatin1String("caption")).toString();
        if (menu.name.isEmpty() || !hasVisibleText(menu.caption)) {
            fail(error, QStringLiteral("a menu has no name or caption"));
            return std::nullopt;
        }
        if (!readNames(o.value(QLatin1String("items")), menu.name, menu.items, error))
            return std::nullopt;
        layout.menus << menu;
    }
    // The toolbar may be absent, but one that is present must be a list of names.
    if (root.contains(QLatin1String("toolbar")) &&
        !readNames(root.value(QLatin1String("toolbar")), QStringLiteral("toolbar"), layout.toolbar,
                   error))
        return std::nullopt;

    // Runs after the tools, menus and toolbar are all read, because it compares them. menuTools
    // has already left out separators, but the toolbar still holds its own.
    for (const QString &name : layout.menuTools() + layout.toolbar) {
        if (name != QLatin1String("-") && !layout.tools.contains(name)) {
            fail(error, QStringLiteral("unknown tool %1").arg(name));
            return std::nullopt;
        }
    }

    const QJsonObject bands = root.value(QLatin1String("bands")).toObject();
    for (auto it = bands.begin(); it != bands.end(); ++it)
        layout.bandCaptions.insert(it.key(), it.value().toString());
    return layout;
}

LoadedLayout loadCommandLayout(const QString &path, const QByteArray &builtIn)
{
    LoadedLayout loaded;
    const BoundedRead read = readBoundedFile(path, LayoutFileLimit);
    QString why = read.error;
    if (read.ok() && read.tooLarge) {
        // Size is tested before parsing, so an oversized file is reported as such and not by
        // whatever the parser would find in it.
        why = Tr::InputTooLarge.text(Language::English).arg(LayoutFileLimit);
    } else if (read.ok()) {
        if (auto layout = parseCommandLayout(read.bytes, &why)) {
            loaded.layout = *layout;
            loaded.fromFile = true;
            return loaded;
        }
    }
    // Still holds the read error, or the reason the parser put there; the built-in parse reports
    // into its own string so as not to overwrite it.
    loaded.problem = why;
    QString builtInError;
    auto layout = parseCommandLayout(builtIn, &builtInError);
    ZR_CHECK(layout, "the built-in command layout: %s", qPrintable(builtInError));
    loaded.layout = *layout;
    return loaded;
}

} // namespace zr
