// The channel grid's list operations on a full grid against the least any
// refill of the same grid can cost (writing the same 128 x 17 texts straight
// into its items): sorting all 128 programmed channels, and taking a list of
// 128 rows that replaces every channel. Every pass changes every row. Both
// run side by side in one process, on one shown window. Prints the ratios
// (target: at most 2 each).

#include "channels/channelimport.h"
#include "channels/ui/frmChannel.h"
#include "image/codecs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace zr;

namespace {

const Language En = Language::English;
constexpr int Channels = 128;

// Channel n with its own value in every field that has a choice; `variant`
// gives a second set.
ChannelTexts channelTexts(int n, int variant, const QStringList &tones)
{
    const int k = n + variant * 7;
    const double mhz = 136.0 + n * 0.3 + variant * 0.0125; // rising with n
    ChannelTexts t = newChannelTexts(QString::number(mhz, 'f', 5), En);
    t[ColTxFreq] = n % 9 == 0 ? QString() : QString::number(mhz + 0.6, 'f', 5);
    t[ColDecode] = tones[(k * 3) % tones.size()];
    t[ColEncode] = t[ColTxFreq].isEmpty() ? QString() : tones[(k * 5) % tones.size()];
    t[ColPower] = optionList(ColPower, false, En)[k % 2];
    t[ColScanAdd] = optionList(ColScanAdd, false, En)[(k / 2) % 2];
    t[ColBcl] = optionList(ColBcl, false, En)[k % 3];
    t[ColName] = QStringLiteral("CH%1").arg(k, 3, 10, QLatin1Char('0')).leftJustified(6);
    t[ColScramblerNo] = QString::number(k % 8 + 1);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList tones = buildToneList(En);
    MemoryImage programmed;
    for (int n = 1; n <= Channels; ++n)
        EncodeChannel(programmed, RecordKind::Memory, n, channelTexts(n, 0, tones), En);
    // A list of 128 rows, one for every channel, each different from it.
    ImportPlan list;
    for (int n = 1; n <= Channels; ++n)
        list.channels << CsvChannel{n + 1, n, channelTexts(n, 1, tones)};

    MemoryImage image = programmed;
    Language lang = En;
    CellCursor cursor;
    frmChannel window(image, lang, tones, cursor);
    window.resize(1400, 900);
    window.show();
    QTableWidget *grid = window.grid(0);
    QApplication::processEvents();

    // The texts a pass leaves in the grid, for the bare refill.
    auto textsNow = [&] {
        std::vector<QStringList> texts;
        for (int r = 1; r <= Channels; ++r) {
            QStringList row;
            for (int c = ColRxFreq; c < ColumnCount; ++c)
                row << window.cellText(0, r, c);
            texts.push_back(row);
        }
        return texts;
    };
    auto refill = [&](const std::vector<QStringList> &texts) {
        for (int r = 0; r < Channels; ++r)
            for (int c = ColRxFreq; c < ColumnCount; ++c)
                grid->item(r, c)->setText(texts[size_t(r)][c - 1]);
    };

    struct Case
    {
        const char *what;
        std::function<void()> run;
        std::vector<double> op = {}, bare = {}, opPainted = {}, barePainted = {};
    };
    Case cases[] = {
        {"sort 128 channels", [&] { window.SortRows(SortKey::RxFrequency, false); }},
        {"take a list of 128 rows", [&] { window.importChannels(list.channels); }},
    };

    constexpr int Rounds = 200;
    QElapsedTimer timer;
    for (Case &c : cases) {
        // The result of the operation, for the bare refill.
        window.RefreshChannel();
        c.run();
        const std::vector<QStringList> result = textsNow();
        for (int round = 0; round < Rounds; ++round) {
            const bool paint = round % 2;
            window.RefreshChannel(); // untimed: the channels in rising order again
            QApplication::processEvents();
            timer.start();
            c.run();
            if (paint)
                grid->viewport()->repaint();
            (paint ? c.opPainted : c.op).push_back(double(timer.nsecsElapsed()));

            window.RefreshChannel();
            QApplication::processEvents();
            timer.start();
            refill(result);
            if (paint)
                grid->viewport()->repaint();
            (paint ? c.barePainted : c.bare).push_back(double(timer.nsecsElapsed()));
        }
    }

    bool met = true;
    for (const Case &c : cases) {
        const double a = median(c.op) / 1e3, b = median(c.bare) / 1e3;
        const double ap = median(c.opPainted) / 1e3, bp = median(c.barePainted) / 1e3;
        std::printf("%-24s %8.1f us, bare refill of the same texts %8.1f us, ratio %.2f "
                    "(target <= 2)\n",
                    c.what, a, b, a / b);
        std::printf("%-24s with the repaint that follows: %.1f us / %.1f us, ratio %.2f\n", "", ap,
                    bp, ap / bp);
        met = met && a / b <= 2.0;
    }
    return met ? 0 : 1;
}
