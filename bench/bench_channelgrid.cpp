// How much a full RefreshChannel of 128 programmed channels costs against
// the least any refill of the same grid can cost: writing the same 128 x 17
// texts straight into its items. Both run side by side in one process, on
// one shown window, alternating between two images so that every pass
// changes every cell. Prints the ratio (target: at most 2).

#include "channels/ui/frmChannel.h"
#include "image/codecs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zr;

namespace {

// 128 programmed channels, different in every field that has a choice.
MemoryImage programmedImage(int variant)
{
    const Language en = Language::English;
    const QStringList tones = buildToneList(en);
    MemoryImage image;
    for (int n = 1; n <= 128; ++n) {
        const int k = n + variant * 7;
        const double mhz = (k % 2 ? 136.0 : 430.0) + (k % 40) * 0.0125;
        ChannelTexts t = newChannelTexts(QString::number(mhz, 'f', 5), en);
        t[ColTxFreq] = n % 9 == 0 ? QString() : QString::number(mhz + 0.6, 'f', 5);
        t[ColDecode] = tones[(k * 3) % tones.size()];
        t[ColEncode] = t[ColTxFreq].isEmpty() ? QString() : tones[(k * 5) % tones.size()];
        t[ColPower] = optionList(ColPower, false, en)[k % 2];
        t[ColScanAdd] = optionList(ColScanAdd, false, en)[(k / 2) % 2];
        t[ColBcl] = optionList(ColBcl, false, en)[k % 3];
        t[ColPttId] = optionList(ColPttId, false, en)[k % 4];
        t[ColName] = QStringLiteral("CH%1").arg(k, 3, 10, QLatin1Char('0')).leftJustified(6);
        t[ColScramblerNo] = QString::number(k % 8 + 1);
        t[ColOptSignal] = optionList(ColOptSignal, false, en)[(k / 3) % 4];
        EncodeChannel(image, RecordKind::Memory, n, t, en);
    }
    return image;
}

using Texts = std::vector<std::array<QString, ColumnCount>>;

Texts decodedTexts(const MemoryImage &image)
{
    Texts texts(128);
    for (int n = 1; n <= 128; ++n) {
        const ChannelTexts t = DecodeChannel(image, RecordKind::Memory, n, Language::English);
        for (int c = ColRxFreq; c < ColumnCount; ++c)
            texts[size_t(n - 1)][size_t(c)] = t[c];
    }
    return texts;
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

    const MemoryImage images[2] = {programmedImage(0), programmedImage(1)};
    const Texts texts[2] = {decodedTexts(images[0]), decodedTexts(images[1])};

    MemoryImage image = images[0];
    Language lang = Language::English;
    const QStringList tones = buildToneList(lang);
    CellCursor cursor;
    frmChannel window(image, lang, tones, cursor);
    window.resize(1400, 900);
    window.show();
    QTableWidget *grid = window.grid(0);
    QApplication::processEvents();

    constexpr int Rounds = 300;
    std::vector<double> refresh, refill, refreshPainted, refillPainted;
    QElapsedTimer timer;
    // Puts the other image's texts into the grid, untimed.
    auto showOther = [&](int which) {
        image.replace(images[1 - which].bytes());
        window.RefreshChannel();
        QApplication::processEvents();
    };
    for (int round = 0; round < Rounds; ++round) {
        const int which = round % 2;
        const bool paint = round % 4 >= 2;

        showOther(which);
        image.replace(images[which].bytes());
        timer.start();
        window.RefreshChannel();
        if (paint)
            grid->viewport()->repaint();
        (paint ? refreshPainted : refresh).push_back(double(timer.nsecsElapsed()));

        showOther(which);
        const Texts &t = texts[which];
        timer.start();
        for (int r = 0; r < 128; ++r)
            for (int c = ColRxFreq; c < ColumnCount; ++c)
                grid->item(r, c)->setText(t[size_t(r)][size_t(c)]);
        if (paint)
            grid->viewport()->repaint();
        (paint ? refillPainted : refill).push_back(double(timer.nsecsElapsed()));
    }

    // Holding an arrow key: the same walk down and up the grid, one key event
    // and one repaint per step, in the channel grid and in a plain table of
    // the same texts.
    QTableWidget plain(128, ColumnCount);
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            plain.setItem(r, c, new QTableWidgetItem(grid->item(r, c)->text()));
    plain.resize(window.size());
    plain.show();
    QApplication::processEvents();
    auto walk = [](QTableWidget *table) {
        table->setFocus();
        table->setCurrentCell(0, ColPower);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (int pass = 0; pass < 4; ++pass) {
            const Qt::Key key = pass % 2 ? Qt::Key_Up : Qt::Key_Down;
            for (int step = 0; step < 127; ++step) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(table, &press);
                table->viewport()->repaint();
            }
        }
        return double(t.nsecsElapsed()) / (4 * 127) / 1e3;
    };
    std::vector<double> keysGrid, keysPlain;
    for (int i = 0; i < 5; ++i) {
        keysGrid.push_back(walk(grid));
        keysPlain.push_back(walk(&plain));
    }

    const double a = median(refresh) / 1e3, b = median(refill) / 1e3;
    const double ap = median(refreshPainted) / 1e3, bp = median(refillPainted) / 1e3;
    std::printf("RefreshChannel, 128 programmed channels: %8.1f us (median of %d)\n", a,
                int(refresh.size()));
    std::printf("bare refill, same 128 x 17 texts:        %8.1f us\n", b);
    std::printf("ratio (target <= 2): %.2f\n", a / b);
    std::printf("with the repaint that follows: %.1f us / %.1f us, ratio %.2f\n", ap, bp, ap / bp);
    const double kg = median(keysGrid), kp = median(keysPlain);
    std::printf("arrow key with repaint: %.1f us per step, plain table %.1f us, ratio %.2f\n", kg,
                kp, kg / kp);
    return a / b <= 2.0 ? 0 : 1;
}
