/*
 * Drives a frmOptSignal panel inside a QMdiArea and checks how image bytes 0xFB6 (normal, shown in
 * ms) and 0xFB7 (carrier) become text and go back. Panel builds the window, finds its widgets by
 * object name and mirrors shownChanged into openWindows. Each test sets its bytes before building
 * Panel, because the fields are filled from the image at that point; a later change to the image
 * is looked for only after RefreshAll. What is typed reaches the image through SaveData or when
 * the subwindow closes.
 */
#include "settings/ui/frmOptSignal.h"

#include "settingsuitest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

// The caller owns the image and declares it before the Panel, so it outlives the widgets that use
// it. The connected lambda captures `this`, so a Panel has to stay where it was constructed.
struct Panel
{
    Panel(MemoryImage &image, quint8 start = 0x01) : openWindows(start)
    {
        panel = new frmOptSignal(image, lang);
        // The main window keeps bit 3 of its OpenWindows so.
        QObject::connect(panel, &frmOptSignal::shownChanged, [this](bool shown) {
            // Only the panel's own bit changes: 0x01 becomes 0x09 on showing and 0x01 again on
            // hiding. The connection is made before sub->show(), otherwise the first showing would
            // go uncounted.
            openWindows = shown ? quint8(openWindows | frmOptSignal::OpenWindowsBit)
                                : quint8(openWindows & ~frmOptSignal::OpenWindowsBit);
        });
        // The area owns the new subwindow, which in turn owns the panel, so neither is deleted by
        // hand.
        sub = area.addSubWindow(panel);
        for (int i = 0; i < 2; ++i) {
            field[i] = panel->findChild<QLineEdit *>(QStringLiteral("TxtOPSet(%1)").arg(i));
            spinner[i] = panel->findChild<QSpinBox *>(QStringLiteral("UDOpSet(%1)").arg(i));
            label[i] = panel->findChild<QLabel *>(QStringLiteral("LblOPSet(%1)").arg(i));
            QVERIFY(field[i] && spinner[i] && label[i]);
        }
        area.resize(500, 400);
        QVERIFY(showActive(&area));
        sub->show();
    }
    // Gives field i the focus (its text all selected) and types `text`.
    void type(int i, const QString &text)
    {
        field[i]->setFocus();
        QCoreApplication::processEvents();
        // Without the selection the typed text would be added to the old one; with "550" in a
        // field limited to 4 characters, just one more would fit.
        QVERIFY(field[i]->hasSelectedText());
        typeText(text);
    }

    Language lang = Language::English;
    // Declared before area and so destroyed after it: the lambda still has a valid byte to write
    // if the panel signals while area is deleting it.
    quint8 openWindows;
    QMdiArea area;
    frmOptSignal *panel = nullptr;
    QMdiSubWindow *sub = nullptr;
    QLineEdit *field[2] = {};
    QSpinBox *spinner[2] = {};
    QLabel *label[2] = {};
};

} // namespace

class TestFrmOptSignal : public QObject
{
    Q_OBJECT

private slots:
    void shownValues_data()
    {
        QTest::addColumn<int>("normal");
        QTest::addColumn<int>("carrier");
        QTest::addColumn<QString>("normalShown");
        QTest::addColumn<QString>("carrierShown");
        // The normal byte counts steps of 10 ms above 100: 100 + 45 * 10 = 550. Carrier 0 has its
        // own text instead of a number.
        QTest::newRow("45 is 550 ms, carrier off") << 45 << 0 << "550"
                                                   << "Off";
        // The highest normal byte is 90 (1000 ms). 95 is not held to that end but replaced by the
        // default 400, while carrier 15 is still in range.
        QTest::newRow("95 taken as 400 ms") << 95 << 15 << "400"
                                            << "15";
        // 0xFF is out of range for both bytes, and each falls back to its own default.
        QTest::newRow("erased bytes") << 0xFF << 0xFF << "400"
                                      << "10";
    }
    void shownValues()
    {
        QFETCH(int, normal);
        QFETCH(int, carrier);
        QFETCH(QString, normalShown);
        QFETCH(QString, carrierShown);
        MemoryImage image;
        image.setByte(0xFB6, quint8(normal));
        image.setByte(0xFB7, quint8(carrier));
        Panel p(image);
        QCOMPARE(p.field[0]->text(), normalShown);
        QCOMPARE(p.field[1]->text(), carrierShown);
        QCOMPARE(p.panel->windowTitle(), QStringLiteral("Option Signal"));
        QCOMPARE(p.label[0]->text(), QStringLiteral("Normal"));
        QCOMPARE(p.label[1]->text(), QStringLiteral("Carrier"));
        QVERIFY(p.field[0]->isVisible() && p.field[1]->isVisible());
        QCOMPARE(p.field[0]->maxLength(), 4);
    }

    void typedEntry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // Typed values, unlike stored ones, are held to the nearest end: 1234 becomes 1000, and
        // (1000 - 100) / 10 = 90.
        QTest::newRow("1234 held to 1000") << 0 << "1234"
                                           << "1000" << 90;
        QTest::newRow("550 is 45") << 0 << "550"
                                   << "550" << 45;
        QTest::newRow("20 held to 100") << 0 << "20"
                                        << "100" << 0;
        // Refused characters are skipped and the rest kept, so 2, 5 and 0 make 250, stored as (250
        // - 100) / 10 = 15.
        QTest::newRow("letters refused") << 0 << "2x5-0"
                                         << "250" << 15;
        QTest::newRow("carrier 16 held to 15") << 1 << "16"
                                               << "15" << 15;
        QTest::newRow("carrier 0 is Off") << 1 << "0"
                                          << "Off" << 0;
        QTest::newRow("carrier 7") << 1 << "7"
                                   << "7" << 7;
    }
    void typedEntry()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        MemoryImage image;
        image.setByte(0xFB6, 45);
        image.setByte(0xFB7, 3);
        Panel p(image);
        p.type(index, typed);
        press(Qt::Key_Return); // Enter moves on, which leaves the field
        QVERIFY(!p.field[index]->hasFocus());
        QCOMPARE(p.field[index]->text(), shown);
        // Leaving the field has only corrected its text as far as checked here; SaveData is called
        // before the byte is compared.
        p.panel->SaveData();
        QCOMPARE(int(image.byte(0xFB6 + index)), stored);
    }

    void escapeRestores()
    {
        MemoryImage image;
        image.setByte(0xFB7, 0);
        Panel p(image);
        // Escape comes before the field is left, so 12 is dropped and the text for byte 0 returns.
        p.type(1, QStringLiteral("12"));
        press(Qt::Key_Escape);
        QCOMPARE(p.field[1]->text(), QStringLiteral("Off"));
    }

    void spinnerSteps()
    {
        MemoryImage image;
        image.setByte(0xFB6, 45);
        image.setByte(0xFB7, 1);
        Panel p(image);
        // One step is 50 ms, five units of the stored byte: 550 goes to 600.
        QTest::keyClick(p.spinner[0], Qt::Key_Up);
        QCOMPARE(p.field[0]->text(), QStringLiteral("600"));
        QTest::keyClick(p.spinner[1], Qt::Key_Down);
        QCOMPARE(p.field[1]->text(), QStringLiteral("Off"));
        QTest::keyClick(p.spinner[1], Qt::Key_Down); // stays at the lower end
        QCOMPARE(p.field[1]->text(), QStringLiteral("Off"));
    }

    // Closing hides the panel, clears bit 3 and stores, an entry still being
    // typed included; showing it again sets the bit.
    void closeStoresAndHides()
    {
        MemoryImage image;
        // A copy of the whole image, so that the comparison after closing also catches a write to
        // any byte other than the two expected.
        const QByteArray before = image.bytes();
        Panel p(image, 0x01);
        QCOMPARE(int(p.openWindows), 0x09);
        p.type(0, QStringLiteral("700"));
        // No Enter is pressed first: closing itself has to take the 700, stored as (700 - 100) /
        // 10 = 60.
        p.sub->close();
        QVERIFY(p.sub->isHidden());
        QCOMPARE(p.area.subWindowList().size(), 1); // kept, not unloaded
        QCOMPARE(int(p.openWindows), 0x01);
        QByteArray expected = before;
        expected[0xFB6] = char(60);
        expected[0xFB7] = char(10); // the erased byte read as 10, stored as shown
        QCOMPARE(image.bytes(), expected);

        // Changed while the panel is hidden; RefreshAll after the showing brings the 4 into the
        // field.
        image.setByte(0xFB7, 4);
        p.panel->setLanguage(Language::Chinese);
        p.sub->show();
        p.panel->RefreshAll();
        QCOMPARE(int(p.openWindows), 0x09);
        QCOMPARE(p.field[1]->text(), QStringLiteral("4"));
        QCOMPARE(p.panel->windowTitle(), QStringLiteral("可选信令"));
        QCOMPARE(p.label[0]->text(), QStringLiteral("常规"));
        p.type(1, QStringLiteral("0"));
        press(Qt::Key_Return);
        QCOMPARE(p.field[1]->text(), QStringLiteral("关"));
    }

    // A panel left open while the image is replaced (New, Open, a radio read)
    // does not put its old values back when it closes; what was typed into
    // it is still stored.
    void closeKeepsValuesChangedElsewhere()
    {
        MemoryImage image;
        image.setByte(0xFB6, 45);
        image.setByte(0xFB7, 4);
        Panel p(image);
        const QString shownBefore = p.field[0]->text();
        image.buildDefaultImage(); // the image replaced under the open panel
        image.setByte(0xFB6, 30);
        image.setByte(0xFB7, 7);
        // Only the carrier is typed into. The normal field still holds 550 from the old image and
        // would put 45 over the new 30 if closing stored every field.
        p.type(1, QStringLiteral("5"));
        p.sub->close();
        QCOMPARE(int(image.byte(0xFB6)), 30);
        QCOMPARE(int(image.byte(0xFB7)), 5);

        // Closed and shown again, it shows and keeps the image's values.
        p.sub->show();
        p.panel->RefreshAll();
        // The refreshed field now stands for byte 30, that is 400 instead of 550.
        QVERIFY(p.field[0]->text() != shownBefore);
        // Changed once more under the open panel, this time with nothing typed: closing must not
        // write the shown 400 back as 30.
        image.setByte(0xFB6, 20);
        p.sub->close();
        QCOMPARE(int(image.byte(0xFB6)), 20);
    }
};

// The .moc include has to follow because a Q_OBJECT class defined in a .cpp file needs its moc
// code compiled into the same file.
QTEST_MAIN(TestFrmOptSignal)
#include "tst_frmoptsignal.moc"
