#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zr {

/// One command of the command bar, known by its tool name ("miNew").
struct LayoutTool
{
    QString name;
    QString caption;    ///< menu text, with "&" before the access key
    QString tip;        ///< tool tip and status tip; the caption without "&" when absent
    QString icon;       ///< icon name of the desktop theme ("document-new"), may be empty
    QString fallback;   ///< built-in icon used when the theme has none ("SP_FileIcon")
    QString shortcut;   ///< key sequence in portable text form ("Ctrl+N"), may be empty
    bool check = false; ///< a check item (view flags, language)
};

/// One top-level menu (a popup band such as "miView"); items are tool names,
/// "-" is a separator.
struct LayoutMenu
{
    QString name;
    QString caption;
    QStringList items;
};

/// The whole arrangement of the command bar in one language, as read from a
/// layout file "ZR740_E.tlb" or "ZR740_C.tlb".
///
/// The file is UTF-8 JSON:
///
///     {
///       "format": "zr740-command-layout", "version": 1,
///       "bands": { "ToolBar": "Toolbar", "BandTree": "Navigation" },
///       "menus": [ { "name": "miFile", "caption": "&File",
///                    "items": [ "miNew", "miOpen", "-", "miExit" ] } ],
///       "toolbar": [ "miNew", "miOpen", "-", "miRead" ],
///       "tools": { "miNew": { "caption": "&New", "tip": "Clear all data",
///                             "icon": "document-new", "fallback": "SP_FileIcon",
///                             "shortcut": "Ctrl+N", "check": false } }
///     }
///
/// "bands" gives the captions of the docked bands. Every name in "menus" and
/// "toolbar" must be a key of "tools"; only "caption" is required for a tool.
struct CommandLayout
{
    QHash<QString, LayoutTool> tools;
    QList<LayoutMenu> menus;
    QStringList toolbar;
    QHash<QString, QString> bandCaptions;

    /// The tool named `name`, or nullptr.
    const LayoutTool *tool(const QString &name) const;
    /// Every tool name reachable from a menu, in menu order.
    QStringList menuTools() const;
};

/// The format tag a layout file must carry.
constexpr const char *CommandLayoutFormat = "zr740-command-layout";

/// Parses a layout file's bytes. On failure returns nothing and puts a short
/// reason into `error` (when given): damaged JSON, a wrong format tag or
/// version, no menus, or a menu or toolbar entry naming an unknown tool.
std::optional<CommandLayout> parseCommandLayout(const QByteArray &data, QString *error = nullptr);

/// Where a layout came from.
struct LoadedLayout
{
    CommandLayout layout;
    bool fromFile = false; ///< false: the built-in copy was used
    QString problem;       ///< why the file was not used ("" when it was)
};

/// Reads the layout file `path`; when it is missing, damaged, larger than
/// LayoutFileLimit or not a regular file (a pipe is never waited on), parses
/// `builtIn` instead (which must be valid) and says why in `problem`.
LoadedLayout loadCommandLayout(const QString &path, const QByteArray &builtIn);

} // namespace zr
