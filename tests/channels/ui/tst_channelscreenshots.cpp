// Renders the main window with a channel grid of several programmed
// channels, a receive-only one and one whose PTT ID is locked, in English and
// Chinese. The locked cell must show the grey lock colour on screen; with
// ZR_SCREENSHOT_DIR set the pictures are written there (channels-en.png,
// channels-zh.png, shown in the user guide). The guide's pictures come from a
// run under Xvfb with QT_QPA_PLATFORM=xcb.

#include "app/ui/MDIForm1.h"
#include "channels/ui/frmChannel.h"
#include "image/codecs.h"

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

class TestChannelScreenshots : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase()
    {
        // This has to run before MDIForm1 is constructed, so that what the window reads or writes
        // through QSettings goes to the temporary folder and not to the settings of whoever runs
        // the test.
        QStandardPaths::setTestModeEnabled(true);
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, m_settingsDir.path());
    }

    void channelGrid_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("zh") << int(Language::Chinese);
    }
    void channelGrid()
    {
        QFETCH(int, lang);
        MDIForm1 w;
        w.setLayoutFolder(QStringLiteral(ZR_SOURCE_DIR "/res"));
        // The English row dispatches nothing and relies on the language the window starts with.
        if (Language(lang) == Language::Chinese)
            w.dispatch(QStringLiteral("miChinese"));
        // Read back from the window instead of taken from the test row, so the cell texts below
        // match the language the window is really in.
        const Language l = w.state().LanguageCode();
        w.resize(1720, 640);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = dynamic_cast<frmChannel *>(w.channelView());
        QVERIFY(grid);

        struct Row
        {
            const char *rx, *tx, *decode, *encode, *name;
            int optSignal;
            bool low;
        };
        // The order matters: entry i fills grid row i + 1, and the checks below name row 4 (WX1,
        // receive only) and row 6 (RPT2, locked) by number.
        const Row rows[] = {
            {"145.5", "145.5", "88.5", "88.5", "CALL", 0, false},
            {"145.6", "145.0", "", "D023N", "RPT1", 0, false},
            {"146.0125", "146.0125", "", "", "SIMPLX", 0, true},
            {"162.55", "", "", "", "WX1", 0, false}, // receive only
            {"433.5", "433.5", "D754I", "D754I", "UHF1", 0, false},
            {"439.9", "430.5", "67", "123", "RPT2", 3, false}, // MSK: PTT ID locked
            {"446.00625", "446.00625", "", "", "PMR1", 0, true},
        };
        int r = 1;
        for (const Row &row : rows) {
            // RX goes first because it turns the free row into a channel, with TX copied from it.
            // The TX commit then replaces that copy, and the empty text for WX1 clears it.
            grid->CommitRxFrequency(r, QString::fromLatin1(row.rx));
            grid->CommitTxFrequency(r, QString::fromLatin1(row.tx));
            // An empty tone skips the call and leaves the new channel's default. The result is
            // dereferenced, so a tone added to the table must be one that yields a text.
            if (*row.decode)
                grid->setCellText(0, r, ColDecode,
                                  *committedToneText(QString::fromLatin1(row.decode), l));
            if (*row.encode)
                grid->setCellText(0, r, ColEncode,
                                  *committedToneText(QString::fromLatin1(row.encode), l));
            grid->CommitName(r, QString::fromLatin1(row.name));
            if (row.low)
                grid->setCellText(0, r, ColPower, optionList(ColPower, false, l).value(0));
            if (row.optSignal) {
                // Signal, PTT ID text and lock are each set directly here, where a user's pick of
                // MSK would bring the other two along.
                grid->setCellText(0, r, ColOptSignal,
                                  optionList(ColOptSignal, false, l).value(row.optSignal));
                grid->setCellText(0, r, ColPttId, optionList(ColPttId, false, l).value(0));
                grid->setCellLocked(0, r, ColPttId, true);
            }
            ++r;
        }
        grid->SaveData();
        grid->RefreshChannel(); // what the image now holds
        QVERIFY(grid->isCellLocked(0, 6, ColPttId));
        QCOMPARE(grid->cellText(0, 4, ColTxFreq), QString());
        // Row 9 lies below the seven programmed rows, so the highlight of the current cell covers
        // neither the sampled lock nor a channel in the picture.
        grid->setCurrentCell(0, {9, ColRxFreq});
        QTest::qWait(50);

        const QImage viewport = grid->grid(0)->viewport()->grab().toImage();
        const QRect locked = grid->cellRect(0, 6, ColPttId);
        // Samples three pixels in from the corner, past the cell's edge. The lock is painted as a
        // background in the palette's disabled text colour.
        QCOMPARE(viewport.pixelColor(locked.topLeft() + QPoint(3, 3)),
                 grid->palette().color(QPalette::Disabled, QPalette::Text));

        const QByteArray dir = qgetenv("ZR_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            const QString name =
                QStringLiteral("channels-%1.png")
                    .arg(l == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en"));
            QVERIFY(w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
        }
    }
};

QTEST_MAIN(TestChannelScreenshots)
#include "tst_channelscreenshots.moc"
