// The command-layout parser on any bytes: it refuses with a reason or gives a
// layout every part of which the main window can build.

#include "fuzzcheck.h"

#include "app/commandlayout.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<CommandLayout> layout = parseCommandLayout(bytes, &error);
    if (!layout) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!layout->menus.isEmpty());
    for (const LayoutMenu &menu : layout->menus)
        FUZZ_CHECK(!menu.name.isEmpty() && !menu.caption.isEmpty());
    for (const QString &name : layout->menuTools() + layout->toolbar) {
        if (name == QLatin1String("-"))
            continue;
        const LayoutTool *tool = layout->tool(name);
        FUZZ_CHECK(tool);
        FUZZ_CHECK(tool->name == name);
        FUZZ_CHECK(!tool->caption.isEmpty() && !tool->tip.isEmpty());
    }
    return 0;
}
