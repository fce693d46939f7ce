// How long the memory map takes to open, against a reference measured in the
// same run: a table widget filled with one item per byte, the plain way of
// building such a table. Prints both times and their ratio.

#include "settings/memorymap.h"
#include "settings/ui/frmMemoryMap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>

using namespace zr;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoryImage image;
    constexpr int Rounds = 50;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rounds; ++i) {
        QTableWidget table(MemoryMap::Rows, MemoryMap::Columns);
        for (int r = 0; r < MemoryMap::Rows; ++r)
            for (int c = 0; c < MemoryMap::Columns; ++c)
                table.setItem(r, c,
                              new QTableWidgetItem(MemoryMap::cellText(image.byte(r * 16 + c))));
    }
    const double reference = double(timer.nsecsElapsed()) / Rounds / 1e6;

    timer.restart();
    for (int i = 0; i < Rounds; ++i)
        frmMemoryMap dialog(image, Language::English);
    const double dialog = double(timer.nsecsElapsed()) / Rounds / 1e6;

    std::printf("reference table fill  %8.3f ms\n", reference);
    std::printf("frmMemoryMap opening  %8.3f ms\n", dialog);
    std::printf("ratio                 %8.3f (below 1 is faster than the reference)\n",
                dialog / reference);
    return 0;
}
