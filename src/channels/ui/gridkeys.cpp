/*
 * Holds the table of grid keys and answers two questions from it: which shortcuts a named window
 * action has, and how an entry's keys read in a given language. Both work on the same entries, so
 * changing an action's `keys` changes its shortcuts and, unless the entry has its own wording, the
 * text shown for them. Entries without an action name only describe keys; no shortcut can be
 * looked up for them.
 */
#include "channels/ui/gridkeys.h"

#include <QStringList>

#include <cstring>

namespace zr {

namespace {

// For entries that leave their wording to keysText(), which then builds it from `keys`.
constexpr TextPair NoText{"", ""};

} // namespace

QString GridKeyBinding::keysText(Language lang) const
{
    // A wording given in the table wins over the key list. It is not derived from `keys`, so the
    // two must be changed together, as in the Ctrl+Return entry.
    if (!keyText.text(lang).isEmpty())
        return keyText.text(lang);
    QStringList texts;
    // NativeText follows the platform's way of writing keys. With names such as Ctrl+Y and
    // Ctrl+Shift+Z, the list joins to "Ctrl+Y, Ctrl+Shift+Z", or with the Chinese enumeration
    // comma in Chinese.
    for (const QKeySequence &key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(lang == Language::Chinese ? QStringLiteral("、") : QStringLiteral(", "));
}

// The table is built on the first call and lives until the program ends, so the reference can be
// kept. Standard keys such as QKeySequence::Undo are resolved at that moment from the platform's
// bindings, so the first call belongs after the application object has been created.
const QList<GridKeyBinding> &gridKeyBindings()
{
    // Entries are filled by position, in the order the struct declares its fields. A standard key
    // contributes just the platform's primary binding; an action that needs several keys lists
    // them itself, as actRedo does. Where `action` is nullptr, adding a key here binds nothing:
    // the code that reads the key has to handle it too.
    static const QList<GridKeyBinding> table{
        // Read by the grid and its cell editors.
        {nullptr,
         {QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Left),
          QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown),
          QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End), QKeySequence(Qt::Key_Tab),
          QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
         {"Arrows, Page Up/Down, Home, End, Tab, Shift+Tab",
          "方向键、Page Up/Down、Home、End、Tab、Shift+Tab"},
         {"Move the cursor from cell to cell", "在单元格之间移动光标"},
         false},
        // Both keys are "回车" in the toolkit's Chinese: named apart here.
        {nullptr,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         {"Return, Enter", "回车键、小键盘 Enter 键"},
         {"Open the cell's editor; in an editor, take the value and move on to the next cell",
          "打开单元格编辑框；在编辑框中确认输入并移到下一个单元格"},
         false},
        {nullptr,
         {},
         {"0-9 and . (frequency cells), letters and digits (name cells)",
          "0-9 和 .（频率单元格），字母和数字（名称单元格）"},
         {"Start typing a new value into the cell", "直接开始输入单元格的新值"},
         false},
        {nullptr,
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)},
         NoText,
         {"Open the grid's menu at the current cell", "在当前单元格处打开表格的菜单"},
         false},
        {nullptr,
         {QKeySequence(Qt::Key_Escape)},
         NoText,
         {"In an editor, take the typed value back", "在编辑框中撤回输入的值"},
         false},
        {nullptr,
         {QKeySequence(Qt::SHIFT | Qt::Key_Up), QKeySequence(Qt::SHIFT | Qt::Key_Down)},
         NoText,
         {"Pick more rows (also Shift+click and Ctrl+click on the row numbers)",
          "选择多行（也可在行号上 Shift+单击 或 Ctrl+单击）"},
         true},
        // Window actions.
        {"actUndo",
         {QKeySequence::Undo},
         NoText,
         {"Undo the last change, in either window or by an imported text",
          "撤销上一次修改（任一窗口中的修改或导入的文本）"},
         false},
        {"actRedo",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         NoText,
         {"Redo the change last undone", "重做上一次撤销的修改"},
         false},
        {"actCut",
         {QKeySequence::Cut},
         NoText,
         {"Cut the selected rows to the clipboard", "把选中的行剪切到剪贴板"},
         true},
        {"actCopy",
         {QKeySequence::Copy},
         NoText,
         {"Copy the selected rows as tab-separated text", "把选中的行复制为制表符分隔的文本"},
         true},
        {"actPaste",
         {QKeySequence::Paste},
         NoText,
         {"Paste rows from the clipboard, from the first selected row down",
          "从第一个选中的行开始粘贴剪贴板中的行"},
         true},
        {"actDelete",
         {QKeySequence::Delete},
         NoText,
         {"Free the selected rows", "清空选中的行"},
         true},
        {"actInsert",
         {QKeySequence(Qt::Key_Insert)},
         NoText,
         {"Insert a free row; the channels below move down to the next free row",
          "插入空行，下面的信道下移到下一个空行"},
         true},
        {"actMoveUp",
         {QKeySequence(Qt::ALT | Qt::Key_Up)},
         NoText,
         {"Move the selected rows up one row", "把选中的行上移一行"},
         true},
        {"actMoveDown",
         {QKeySequence(Qt::ALT | Qt::Key_Down)},
         NoText,
         {"Move the selected rows down one row", "把选中的行下移一行"},
         true},
        {"actFillDown",
         {QKeySequence(Qt::CTRL | Qt::Key_D)},
         NoText,
         {"Fill down the first selected row's cell (one row: the cell above; in an editor: "
          "its value)",
          "向下填充第一个选中行的单元格（只选一行时：上方的单元格；在编辑框中：它的值）"},
         true},
        {nullptr,
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         {"Ctrl+Return, Ctrl+Enter", "Ctrl+回车键、Ctrl+小键盘 Enter 键"},
         {"In an editor or on a cell: give its value to every selected programmed row",
          "在编辑框中或单元格上：把它的值设给每个选中的已编程行"},
         true},
        {"actFind",
         {QKeySequence::Find},
         NoText,
         {"Find a frequency or a name (in the find box: Enter next, Esc close)",
          "查找频率或名称（在查找框中：Enter 下一个，Esc 关闭）"},
         false},
        {"actFindNext",
         {QKeySequence(Qt::Key_F3)},
         NoText,
         {"Find the next row with it", "查找下一个"},
         false},
        {"actFindPrevious",
         {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
         NoText,
         {"Find the previous row with it", "查找上一个"},
         false},
    };
    return table;
}

// Returns a copy of the keys of the first entry with this name, so a second entry for the same
// action would not be found. `action` must not be null, because it goes to strcmp(); the null
// names in the table are skipped before the comparison.
QList<QKeySequence> gridShortcuts(const char *action)
{
    for (const GridKeyBinding &b : gridKeyBindings())
        if (b.action && std::strcmp(b.action, action) == 0)
            return b.keys;
    return {};
}

} // namespace zr
