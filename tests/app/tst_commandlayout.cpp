/*
 * Tests how the JSON command layouts behind the menus and the toolbar are parsed and loaded.
 * parseCommandLayout turns bytes into a layout, or gives none and puts a reason in the error
 * string; loadCommandLayout reads a file and uses built-in bytes when that fails. The two layouts
 * in the source tree are checked for the commands, captions and shortcuts the program needs. The
 * other cases start from Minimal, a small valid layout that is read as it stands, damaged in one
 * place at a time, or handed to the loader as the built-in copy.
 */
#include "app/commandlayout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

namespace {

// A file that cannot be opened gives an empty array, which the parser turns down as invalid JSON,
// so a missing layout still fails its test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads from the source tree through a path set by the build, so the test does not depend on an
// installed copy or on the working directory.
QByteArray layoutFile(const char *name)
{
    return readFile(QStringLiteral(ZR_SOURCE_DIR "/res/") + QLatin1String(name));
}

// Every command the main window dispatches.
const QStringList AllTools{
    "miNew",     "miOpen",      "miSave",    "miPrint",    "miExit",    "miModel",     "miChannel",
    "miVFO",     "miCommonSet", "miKeySet",  "miDTMF",     "miMSK",     "mi5Tone",     "miRadio",
    "miMessage", "miRead",      "miWrite",   "miTreeView", "miToolBar", "miStatusBar", "miCascade",
    "miTileV",   "miTileH",     "miArrange", "miCloseAll", "miAbout",   "miComPort",   "miChinese",
    "miEnglish", "miSignal",    "miStun"};

// The rows of damaged_data() replace exact pieces of this text, quotes and spaces included. If a
// piece no longer matches, replace() changes nothing, the layout stays valid and that row fails,
// so edit both together.
const char *Minimal = R"({"format": "zr740-command-layout", "version": 1,
    "menus": [{"name": "miFile", "caption": "&File", "items": ["miNew", "-", "miExit"]}],
    "toolbar": ["miNew"],
    "tools": {"miNew": {"caption": "&New", "icon": "document-new", "fallback": "SP_FileIcon",
                        "shortcut": "Ctrl+N"},
              "miExit": {"caption": "E&xit", "check": true}}})";

} // namespace

class TestCommandLayout : public QObject
{
    Q_OBJECT
private slots:
    // The expected captions are in the language of the file, so swapping the two files would be
    // noticed.
    void shippedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fileCaption");
        QTest::addColumn<QString>("treeCaption");
        QTest::newRow("English") << "ZR740_E.tlb"
                                 << "&File"
                                 << "Navigation";
        QTest::newRow("Chinese") << "ZR740_C.tlb"
                                 << "文件(&F)"
                                 << "导航";
    }
    void shippedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, fileCaption);
        QFETCH(QString, treeCaption);
        QString error;
        // The bytes from qPrintable() live until the end of this statement, long enough for
        // layoutFile() to build its path from them.
        const auto layout = parseCommandLayout(layoutFile(qPrintable(file)), &error);
        QVERIFY2(layout, qPrintable(error));

        // menuTools() collects the tools from the menus. The check goes one way: each name in
        // AllTools must be found, while a layout may hold further tools.
        const QStringList reachable = layout->menuTools();
        for (const QString &tool : AllTools)
            QVERIFY2(reachable.contains(tool), qPrintable(tool + " is in no menu"));
        for (const char *tool :
             {"miNew", "miOpen", "miSave", "miRead", "miWrite", "miChannel", "miVFO"})
            QVERIFY2(layout->toolbar.contains(QLatin1String(tool)), tool);

        QCOMPARE(layout->menus.first().caption, fileCaption);
        QCOMPARE(layout->bandCaptions.value("BandTree"), treeCaption);
        // miView and miLanguage are names of menus, not of tools, so they are looked up in the
        // menu list.
        QStringList menuNames;
        for (const LayoutMenu &m : layout->menus)
            menuNames << m.name;
        QVERIFY(menuNames.contains("miView"));
        QVERIFY(menuNames.contains("miLanguage"));

        // One table serves both files, since the shortcuts do not change with the language.
        const QList<QPair<QString, QString>> shortcuts{{"miNew", "Ctrl+N"},
                                                       {"miOpen", "Ctrl+O"},
                                                       {"miSave", "Ctrl+S"},
                                                       {"miPrint", "Ctrl+P"},
                                                       {"miExit", "Ctrl+Q"}};
        // tool() gives a null pointer for an unknown name. These names were found in the menus
        // above, and the parser refuses a menu that names an unknown tool, so the pointer can be
        // used directly.
        for (const auto &[tool, keys] : shortcuts)
            QCOMPARE(layout->tool(tool)->shortcut, keys);
        // These entries switch something on or off or pick a language, so they must be checkable.
        for (const char *tool :
             {"miTreeView", "miToolBar", "miStatusBar", "miChinese", "miEnglish"})
            QVERIFY2(layout->tool(QLatin1String(tool))->check, tool);
        // "-" is a separator without a tool entry, so it is passed over. The buttons need a
        // fallback icon in case the named one is not found.
        for (const QString &tool : layout->toolbar)
            if (tool != "-")
                QVERIFY2(!layout->tool(tool)->fallback.isEmpty(), qPrintable(tool));
    }

    void bothLanguagesHaveTheSameCommands()
    {
        const auto en = parseCommandLayout(layoutFile("ZR740_E.tlb"));
        const auto zh = parseCommandLayout(layoutFile("ZR740_C.tlb"));
        QVERIFY(en && zh);
        // The lists are compared in order, so both languages must have the same commands in the
        // same places; just the captions may differ.
        QCOMPARE(en->menuTools(), zh->menuTools());
        QCOMPARE(en->toolbar, zh->toolbar);
        QCOMPARE(en->tool("miVFO")->caption, QStringLiteral("&VFO | Call"));
        QCOMPARE(zh->tool("miNew")->caption, QStringLiteral("新建(&N)"));
    }

    void minimalLayout()
    {
        const auto layout = parseCommandLayout(Minimal);
        QVERIFY(layout);
        QCOMPARE(layout->menus.size(), 1);
        QCOMPARE(layout->menus[0].items, QStringList({"miNew", "-", "miExit"}));
        // The item list keeps the separator, but menuTools() leaves it out.
        QCOMPARE(layout->menuTools(), QStringList({"miNew", "miExit"}));
        const LayoutTool *exit = layout->tool("miExit");
        QVERIFY(exit);
        QCOMPARE(exit->tip, QStringLiteral("Exit")); // the caption without "&"
        QVERIFY(exit->check);
        // A tool may come without an icon; the field is then empty and the layout is still valid.
        QVERIFY(exit->icon.isEmpty());
        QCOMPARE(layout->tool("miNew")->fallback, QStringLiteral("SP_FileIcon"));
        // miOpen is not in the text, and asking for it gives null rather than an empty tool.
        QVERIFY(!layout->tool("miOpen"));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const QByteArray good = Minimal;
        QTest::newRow("empty") << QByteArray() << "not valid JSON";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "not valid JSON";
        // The length is given because the data starts with a zero byte, which would otherwise end
        // the string at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3) << "not valid JSON";
        // QByteArray(good) makes a copy, since replace() works in place and good has to stay whole
        // for the rows that follow.
        QTest::newRow("other format")
            << QByteArray(good).replace("zr740-command-layout", "something-else")
            << "not a version 1";
        QTest::newRow("version 2")
            << QByteArray(good).replace("\"version\": 1", "\"version\": 2") << "not a version 1";
        QTest::newRow("no menus")
            << QByteArray(R"({"format": "zr740-command-layout", "version": 1, "menus": [],
                              "tools": {}})")
            << "no menus";
        // The separator is part of the search text, so just the menu item is renamed and the entry
        // under "tools" keeps its name.
        QTest::newRow("unknown menu tool")
            << QByteArray(good).replace("\"-\", \"miExit\"", "\"-\", \"miGone\"")
            << "unknown tool miGone";
        QTest::newRow("unknown toolbar tool")
            << QByteArray(good).replace("\"toolbar\": [\"miNew\"]", "\"toolbar\": [\"miGone\"]")
            << "unknown tool miGone";
        // Removes the key with its comma and space, so the rest is still valid JSON and the
        // missing caption is the sole defect.
        QTest::newRow("tool without caption")
            << QByteArray(good).replace("\"caption\": \"E&xit\", ", "") << "tool miExit";
        // Found by fuzzing: the entry would have had neither text nor tip.
        QTest::newRow("tool caption only an access-key mark")
            << QByteArray(good).replace("\"E&xit\"", "\"&\"") << "tool miExit has no caption";
        // Without the mark just spaces are left, which counts as no caption.
        QTest::newRow("blank tool caption")
            << QByteArray(good).replace("\"E&xit\"", "\" & \"") << "tool miExit has no caption";
        QTest::newRow("menu caption only an access-key mark")
            << QByteArray(good).replace("\"&File\"", "\"&\"") << "a menu has no name or caption";
        // A number where a name belongs is valid JSON, so the parser has to check the type of each
        // item itself.
        QTest::newRow("menu item not a name")
            << QByteArray(good).replace("\"-\", \"miExit\"", "\"-\", 7") << "not a tool name";
    }
    void damaged()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!parseCommandLayout(data, &error));
        // The reason needs to be just a part of the message, so the wording around it can change.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void loadFallsBackToTheBuiltInCopy()
    {
        QTemporaryDir dir;
        const QByteArray builtIn = Minimal;

        LoadedLayout missing = loadCommandLayout(dir.filePath("none.tlb"), builtIn);
        QVERIFY(!missing.fromFile);
        QVERIFY(!missing.problem.isEmpty());
        QCOMPARE(missing.layout.menuTools(), QStringList({"miNew", "miExit"}));

        QFile damaged(dir.filePath("damaged.tlb"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"format\": ");
        // Closing writes out the buffered bytes; until then the loader might find an empty file.
        damaged.close();
        LoadedLayout broken = loadCommandLayout(damaged.fileName(), builtIn);
        QVERIFY(!broken.fromFile);
        QVERIFY(broken.problem.contains("JSON"));
        // Minimal has one menu and the full layouts have more, so the number of menus tells which
        // source was used, here and in the last check below.
        QCOMPARE(broken.layout.menus.size(), 1);

        LoadedLayout shipped =
            loadCommandLayout(QStringLiteral(ZR_SOURCE_DIR "/res/ZR740_E.tlb"), builtIn);
        // A good file wins over the built-in copy and leaves no problem to report.
        QVERIFY(shipped.fromFile);
        QVERIFY(shipped.problem.isEmpty());
        QVERIFY(shipped.layout.menus.size() > 1);
    }
};

// Runs without a display, because parsing and loading a layout need no widgets. The include below
// adds the moc code for the class above.
QTEST_GUILESS_MAIN(TestCommandLayout)
#include "tst_commandlayout.moc"
