// The preview of a channel list import, driven with the mouse and keys: the
// rows it takes with the channels they replace marked, the rows it skips,
// placement at the list's numbers or in list order from a channel, free
// channels only, a list counted from 0 offered shifted by one; OK as one
// step of Undo, Cancel changing nothing. And rows pasted from the clipboard
// in the common layout, or as grid rows with lines that are not rows. The
// lists are small fixtures written here.

#include "channelgridfixture.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmImportPreview.h"
#include "gridtesting.h"
#include "image/codecs.h"
#include "screenshots.h"
#include "widgets/palettecolours.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace zr;
using namespace gridtesting;

namespace {

const QByteArray Header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,Mode,Skip,Power\n";

// Counted from 0; rows 1 and 2 land on the programmed channels 2 and 3.
const QByteArray FromZero = Header + "0,CALL,146.520000,,,,,,,,FM,,5.0W\n"
                                     "1,RPT A,145.600000,-,0.600000,Tone,88.5,,,,FM,,5.0W\n"
                                     "2,PMR 1,446.006250,,,TSQL,,67.0,,,NFM,S,0.5W\n"
                                     "3,NOAA WX1,162.550000,off,,,,,,,FM,,\n";

// Location 4 twice, one row out of the bands, one the radio cannot hold,
// one over the programmed channel 5.
const QByteArray Troubled = Header + "4,FIRST,145.500000,,,,,,,,FM,,\n"
                                     "4,AGAIN,145.550000,,,,,,,,FM,,\n"
                                     "6,AIR,118.100000,,,,,,,,FM,,\n"
                                     "7,DV,145.700000,,,,,,,,DV,,\n"
                                     "5,OVER,433.000000,,,DTCS,,,023,NN,FM,,\n";

QStringList column(QTableWidget *table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, c)->text();
    return texts;
}

} // namespace

class TestImportPreview : public QObject, public ChannelGridFixture
{
    Q_OBJECT

    ChannelList m_list;
    std::unique_ptr<frmImportPreview> m_preview;

    void program(int n, const QString &rx, const QString &name)
    {
        ChannelGridFixture::program(n, rx, {{ColName, name}});
    }
    // Opens the preview of `csv` over the grid, as File > Import CSV does.
    void preview(const QByteArray &csv)
    {
        m_list = readChannelList(csv, m_image.bandLimits(), m_lang);
        QVERIFY(m_list.error.isEmpty());
        frmChannel *grid = m_w.get();
        m_preview = std::make_unique<frmImportPreview>(
            m_list, QStringLiteral("list.csv"), [grid](int n) { return grid->channelSummary(n); },
            grid->firstSelectedChannel(), m_lang);
        m_preview->show();
        m_preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    }
    template <class T> T *find(const char *name) const
    {
        return m_preview->findChild<T *>(QLatin1String(name));
    }
    QTableWidget *taken() const { return find<QTableWidget>("GridImport"); }
    QTableWidget *skipped() const { return find<QTableWidget>("GridSkipped"); }
    void clickOn(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // OK or Cancel; the grid takes the plan on OK, as the main window does.
    void close(const char *button)
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        if (m_preview->result() == QDialog::Accepted)
            m_w->importChannels(m_preview->plan().channels);
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        m_w->grid(0)->setFocus();
    }

private slots:
    void initTestCase() { m_tones = buildToneList(Language::English); }

    void init()
    {
        m_image = MemoryImage();
        m_lang = Language::English;
        program(2, "438.50000", "CITY  ");
        program(3, "145.50000", "HOME  ");
        program(5, "145.00000", "");
        m_image.setByte(0xC6D, 2); // the priority channel is HOME
        m_image.setByte(0xC6C, 4); // the reference names channel 5
        QVERIFY(openGrid());
        m_w->SaveData();
        m_image.takeBaseline();
    }
    void cleanup()
    {
        m_preview.reset();
        m_w.reset();
    }

    void listFromZeroOfferedShifted()
    {
        preview(FromZero);
        QCheckBox *shift = find<QCheckBox>("chkShift");
        QVERIFY(shift->isVisible() && shift->isChecked());
        QCOMPARE(column(taken(), 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(taken(), 3), (QStringList{"CALL", "RPT A", "PMR 1", "NOAA W"}));
        QCOMPARE(column(taken(), 7),
                 (QStringList{"", "", "", "name 'NOAA WX1' stored as 'NOAA W'"}));
        QCOMPARE(column(taken(), 2), (QStringList{"146.52000", "145.00000", "446.00625", ""}));
        QCOMPARE(column(taken(), 4), (QStringList{"None", "None", "67.0", "None"}));
        QCOMPARE(column(taken(), 5), (QStringList{"None", "88.5", "67.0", ""}));
        QCOMPARE(column(taken(), 6), (QStringList{"free", "replaces CITY 438.50000",
                                                  "replaces HOME 145.50000", "free"}));
        QVERIFY(taken()->item(1, 0)->font().bold() && !taken()->item(0, 0)->font().bold());
        QCOMPARE(skipped()->rowCount(), 0);
        QCOMPARE(find<QLabel>("lblSummary")->text(),
                 QStringLiteral("4 of 4 rows will be taken: 2 into free channels, 2 replacing "
                                "programmed channels (marked); 0 skipped."));

        clickOn(shift); // as written, the row at 0 is lost
        QCOMPARE(column(taken(), 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(skipped(), 0), QStringList{"2"});
        QCOMPARE(column(skipped(), 1), QStringList{"location '0' is not a channel 1-128"});
        clickOn(shift);
        close("cmdOK");
        QCOMPARE(cell(1, ColName), QStringLiteral("CALL  "));
        QCOMPARE(cell(4, ColRxFreq), QStringLiteral("162.55000"));
        QCOMPARE(cell(4, ColTxFreq), QString());
    }

    // A replaced row is tinted from the palette, its text readable on it,
    // and marked without colour (bold, "replaces ..."); a new palette
    // retints it.
    void replacedRowsFollowThePalette()
    {
        preview(FromZero);
        QTableWidgetItem *replaced = taken()->item(1, 0);
        QTableWidgetItem *free = taken()->item(0, 0);
        QVERIFY(replaced->font().bold() && !free->font().bold());
        QVERIFY(taken()->item(1, 6)->text().startsWith(QStringLiteral("replaces")));
        QVERIFY(free->background().style() == Qt::NoBrush);
        const QPalette normal = taken()->palette();
        QCOMPARE(replaced->background().color(), markedRowColour(normal));
        QVERIFY(contrastRatio(replaced->background().color(), normal.color(QPalette::Text)) >= 4.5);

        QPalette dark;
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(0x1A, 0xEB, 0xFF));
        m_preview->setPalette(dark);
        const QColor tint = replaced->background().color();
        QCOMPARE(tint, markedRowColour(taken()->palette()));
        QVERIFY(tint != normal.color(QPalette::Base) && tint.lightness() < 128);
        QVERIFY(contrastRatio(tint, Qt::white) >= 4.5);
        QVERIFY(contrastRatio(tint, Qt::black) > 1.0); // tinted, not plain black
    }

    void troubledListSkipsWithReasons()
    {
        preview(Troubled);
        QVERIFY(!find<QCheckBox>("chkShift")->isVisible());
        QCOMPARE(column(taken(), 0), (QStringList{"4", "5"}));
        QCOMPARE(column(taken(), 6), (QStringList{"free", "replaces 145.00000"}));
        QCOMPARE(column(skipped(), 0), (QStringList{"3", "4", "5"}));
        QCOMPARE(column(skipped(), 1),
                 (QStringList{"location 4 was already given on line 2",
                              "frequency 118.100000 MHz is outside the bands 134-176 / "
                              "400-480 MHz",
                              "mode 'DV' is not FM or NFM"}));
        // Free channels only: channel 5 is not replaced.
        clickOn(find<QCheckBox>("chkFreeOnly"));
        QCOMPARE(column(taken(), 0), QStringList{"4"});
        QCOMPARE(column(skipped(), 1).last(),
                 QStringLiteral("channel 5 is programmed (free channels only)"));
    }

    // In list order from the grid's selected row; free channels only steps
    // over the programmed ones; the channel is typed in the spin box.
    void inListOrderFromTheSelectedRow()
    {
        clickRowHeader(*m_w, 0, 2);
        preview(FromZero);
        QCOMPARE(find<QSpinBox>("updFrom")->value(), 2);
        clickOn(find<QRadioButton>("OptOrder"));
        QVERIFY(!find<QCheckBox>("chkShift")->isEnabled());
        QCOMPARE(column(taken(), 0), (QStringList{"2", "3", "4", "5"}));
        QCOMPARE(column(taken(), 6).count(QStringLiteral("free")), 1);
        clickOn(find<QCheckBox>("chkFreeOnly"));
        QCOMPARE(column(taken(), 0), (QStringList{"4", "6", "7", "8"}));
        QSpinBox *from = find<QSpinBox>("updFrom");
        from->setFocus();
        from->selectAll();
        type(QStringLiteral("126"));
        QCOMPARE(column(taken(), 0), (QStringList{"126", "127", "128"}));
        QCOMPARE(column(skipped(), 1), QStringList{"no free channel left from 126 on"});
        find<QSpinBox>("updFrom")->stepBy(1);
        QVERIFY(find<QRadioButton>("OptOrder")->isChecked());
        close("cmdCancel");
        QCOMPARE(cell(126, ColRxFreq), QString());
    }

    // OK is one step of Undo; the replaced priority channel is named no more;
    // Undo gives every byte back. Cancel changes nothing.
    void okIsOneStepCancelNothing()
    {
        const QByteArray before = m_image.bytes();
        preview(FromZero);
        close("cmdCancel");
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
        QVERIFY(!m_w->hasUnstoredEdits());

        preview(FromZero);
        close("cmdOK");
        m_w->SaveData();
        QCOMPARE(m_image.byte(0xC6D), quint8(0xFF)); // HOME was replaced
        QCOMPARE(m_image.byte(0xC6C), quint8(4));    // channel 5 was not touched
        QCOMPARE(recordHex(m_image, 3).left(11), QStringLiteral("44 60 06 25"));
        QTest::keyClick(m_w->grid(0), Qt::Key_Z, Qt::ControlModifier);
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
    }

    // Text with the heading of the common layout pastes through the import
    // rules from the selected row down; a row the rules refuse is reported.
    void pasteChannelList_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma") << ",";
        QTest::newRow("tab") << "\t";
    }
    void pasteChannelList()
    {
        QFETCH(QString, separator);
        QString text = QString::fromUtf8(Troubled);
        text.replace(QLatin1Char(','), separator);
        QGuiApplication::clipboard()->setText(text);
        QSignalSpy reported(m_w.get(), &frmChannel::rowsNotPasted);
        const QByteArray before = m_image.bytes();
        clickRowHeader(*m_w, 0, 20);
        QTest::keyClick(m_w->grid(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(20, ColName), QStringLiteral("FIRST "));
        QCOMPARE(cell(21, ColName), QStringLiteral("AGAIN ")); // list order: no duplicates
        QCOMPARE(cell(22, ColName), QStringLiteral("OVER  "));
        QCOMPARE(cell(22, ColDecode), QStringLiteral("D023N"));
        QCOMPARE(m_w->selectedChannels(), (QList<int>{20, 21, 22}));
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0][0].toStringList(),
                 (QStringList{"line 4: frequency 118.100000 MHz is outside the bands 134-176 "
                              "/ 400-480 MHz",
                              "line 5: mode 'DV' is not FM or NFM"}));
        QTest::keyClick(m_w->grid(0), Qt::Key_Z, Qt::ControlModifier);
        m_w->SaveData();
        QCOMPARE(m_image.bytes(), before);
    }

    // Grid rows keep their meaning; a line that is no row is reported, never
    // taken as one.
    void pasteGridRowsWithBadLines()
    {
        QGuiApplication::clipboard()->setText("CH\tRX Freq\tTX Freq\n"
                                              "1\t146.5\t146.5\n"
                                              "just a note\n"
                                              "2\t146.6 MHz\t146.6\n"
                                              "3\t146.7\n");
        QSignalSpy reported(m_w.get(), &frmChannel::rowsNotPasted);
        clickRowHeader(*m_w, 0, 30);
        QTest::keyClick(m_w->grid(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(30, ColRxFreq), QStringLiteral("146.50000"));
        QCOMPARE(cell(31, ColRxFreq), QStringLiteral("146.70000"));
        QCOMPARE(cell(32, ColRxFreq), QString());
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0][0].toStringList(),
                 (QStringList{"line 3: not a row of cells",
                              "line 4: '146.6 MHz' is not a receive frequency"}));
    }

    // At the size the preview opens with, a note on a name the radio cannot
    // hold shows whole, and so does a long reason; each is in its cell's tool
    // tip too. With ZR_SCREENSHOT_DIR set (under Xvfb at 1440 x 900 with a
    // window manager) it is written there as import-preview-notes-en.png and
    // import-preview-notes-zh.png.
    void notesShowWhole_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("zh") << int(Language::Chinese);
    }
    void notesShowWhole()
    {
        if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1440)
            QSKIP("needs a screen 1440 pixels wide, as ctest gives it "
                  "(QT_QPA_PLATFORM=offscreen:configfile=tests/support/screen-1440x900.json)");
        QFETCH(int, lang);
        m_lang = Language(lang);
        m_w->setLanguage(m_lang);
        m_w->RefreshChannel();
        preview(Header + "1,Repeater North,145.600000,-,0.600000,Tone,88.5,,,,FM,,5.0W\n"
                         "2,\xE4\xB8\xAD\xE7\xBB\xA7,145.700000,,,,,,,,FM,,5.0W\n"
                         "3,ODD,145.800000,,,,,,,,DV,,\n");
        QTableWidget *table = taken();
        const int note = table->columnCount() - 1;
        QCOMPARE(table->rowCount(), 2);
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem *item = table->item(r, note);
            QVERIFY(!item->text().isEmpty());
            QCOMPARE(item->toolTip(), item->text());
            QVERIFY2(table->fontMetrics().horizontalAdvance(item->text()) <
                         table->columnWidth(note),
                     qPrintable(item->text()));
        }
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        const QTableWidgetItem *reason = skipped()->item(0, 1);
        QCOMPARE(reason->toolTip(), reason->text());
        QVERIFY(skipped()->fontMetrics().horizontalAdvance(reason->text()) <
                skipped()->columnWidth(1));
        QVERIFY(m_preview->frameGeometry().width() <= 1440);
        QTest::qWait(100);
        QVERIFY(test::saveScreenshot(test::framedPicture(m_preview.get()),
                                     lang ? "import-preview-notes-zh" : "import-preview-notes-en"));
    }

    // With ZR_SCREENSHOT_DIR set, the preview of a list counted from 0 over
    // programmed channels is written there (import-preview-en.png, -zh.png).
    void screenshot_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("en") << int(Language::English);
        QTest::newRow("zh") << int(Language::Chinese);
    }
    void screenshot()
    {
        QFETCH(int, lang);
        m_lang = Language(lang);
        m_w->setLanguage(m_lang);
        m_w->RefreshChannel();
        preview(FromZero + "200,FAR,145.800000,,,,,,,,FM,,\n");
        m_preview->resize(940, 520);
        QCoreApplication::processEvents();
        const QImage shot = test::windowPicture(m_preview.get());
        QVERIFY(!shot.isNull());
        QVERIFY(test::saveScreenshot(shot, lang ? "import-preview-zh" : "import-preview-en"));
    }
};

QTEST_MAIN(TestImportPreview)
#include "tst_importpreview.moc"
