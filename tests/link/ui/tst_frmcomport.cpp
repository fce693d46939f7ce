/*
 * Checks the dialog that chooses the serial port, frmComPort, with device lists made up by the
 * test in place of the computer's own. The dialog gets a port number, a path and a recent path
 * from the caller, and the tests look at those three variables after OK and after Cancel. Inside
 * it, the numbered buttons, the device list, the path box and the "Device:" line have to agree, so
 * a click on one is followed by checks on the others. How devices receive their numbers depends on
 * the platform, hence separate tests for Windows and for systems other than Windows and macOS.
 */
#include "link/ui/frmComPort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace zr;

namespace {

/// A device list the test writes; the dialog reads it as it would the
/// system's.
class FakeDevices : public SerialDeviceSource
{
public:
    // May be changed while a dialog is open: the dialog asks devices() again and picks up the
    // difference. The object has to outlive the dialog, so tests declare it first.
    QList<SerialDeviceInfo> list;
    mutable int reads = 0;
    QList<SerialDeviceInfo> devices() const override
    {
        ++reads;
        return list;
    }
};

// Builds a USB device with a fixed maker name. The ids come in as int and are cast, because braces
// do not allow a narrowing conversion; devices without ids are written out with std::nullopt
// instead.
SerialDeviceInfo usb(const QString &device, const QString &description, int vendor, int product)
{
    return {device, description, QStringLiteral("Maker"), quint16(vendor), quint16(product)};
}

} // namespace

// The helpers find widgets by object name, so renaming a widget in the dialog breaks them at run
// time and not when compiling.
class TestFrmComPort : public QObject
{
    Q_OBJECT

    static QRadioButton *option(QWidget &d, int i)
    {
        // The index starts at 0 and the port numbers at 1: option(d, 6) is COM7, and choosing it
        // yields the number 7.
        return d.findChild<QRadioButton *>(QStringLiteral("OptComPort(%1)").arg(i));
    }
    static QTreeWidget *list(QWidget &d) { return d.findChild<QTreeWidget *>("lstDevices"); }
    static QStringList row(QWidget &d, int r)
    {
        QStringList texts;
        const QTreeWidgetItem *item = list(d)->topLevelItem(r);
        // A row that does not exist gives an empty list, so a comparison fails instead of reading
        // through a null item.
        for (int c = 0; item && c < list(d)->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    // Needs an existing row in a dialog already shown, so that the list has its layout. The
    // rectangle is in viewport coordinates, which is why the click goes to the viewport and not to
    // the list itself.
    static void clickRow(QWidget &d, int r)
    {
        QTreeWidget *l = list(d);
        const QRect rect = l->visualItemRect(l->topLevelItem(r));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // An empty list for tests that do not depend on devices. As a member it outlives the dialogs
    // that use it.
    FakeDevices m_none;

private slots:
    void opensOnCurrentPort()
    {
        int number = 1;
        QString path;
        QString recent;
        frmComPort d(number, path, recent, m_none, Language::English);
        QCOMPARE(d.windowTitle(), QStringLiteral("Communication Port"));
        QVERIFY(option(d, 0)->isChecked());
        QCOMPARE(option(d, 0)->text(), QStringLiteral("COM1"));
        QCOMPARE(option(d, 19)->text(), QStringLiteral("COM20"));
        QCOMPARE(d.findChild<QPushButton *>("CmdOk")->text(), QStringLiteral("&OK"));
        // Only the prefix is compared, since the device that COM1 stands for differs between
        // platforms.
        QVERIFY(d.findChild<QLabel *>("lblDevice")->text().startsWith("Device: "));
        QCOMPARE(list(d)->topLevelItemCount(), 0);
        // The dialog is never shown here, so isVisible() would be false for any child. isHidden()
        // tells whether the hint itself was switched off.
        QVERIFY(!d.findChild<QLabel *>("lblNoDevices")->isHidden());

        frmComPort zh(number, path, recent, m_none, Language::Chinese);
        QCOMPARE(zh.windowTitle(), QStringLiteral("通信端口"));
        QCOMPARE(option(zh, 6)->text(), QStringLiteral("通信口7"));
        QCOMPARE(zh.findChild<QPushButton *>("CmdCancel")->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(list(zh)->headerItem()->text(0), QStringLiteral("端口"));
    }

    void okAndCancel()
    {
        // The dialog works on these variables directly. Each block below destroys its dialog
        // before the values are checked or handed to the next one.
        int number = 1;
        QString path;
        QString recent;
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            d.show();
            QTest::mouseClick(option(d, 6), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdCancel"), Qt::LeftButton);
        }
        // COM7 was clicked, but Cancel leaves the caller's number as it was.
        QCOMPARE(number, 1);
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            d.show();
            QTest::mouseClick(option(d, 6), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(number, 7);
        // Choosing a number leaves both paths empty; the recent path records typed devices alone.
        QVERIFY(path.isEmpty());
        QVERIFY(recent.isEmpty());
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            // A new dialog opens on the number stored by the previous one: 7 checks the button
            // with index 6.
            QVERIFY(option(d, 6)->isChecked());
            d.show();
            auto *edit = d.findChild<QLineEdit *>("txtDevice");
            edit->setFocus();
            QTest::keyClicks(edit, "/dev/pts/4");
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(path, QStringLiteral("/dev/pts/4"));
        QCOMPARE(recent, QStringLiteral("/dev/pts/4")); // offered next time
    }

    // After a start the path is empty and the number is COM1; the last typed
    // path is only offered, and counts once chosen and confirmed.
    void recentPathIsOfferedNotTaken()
    {
        int number = 1;
        QString path;
        QString recent = QStringLiteral("/dev/pts/9");
        // Points into the dialog of the current block and dangles once that block ends, so each
        // block that needs it looks the box up again.
        auto *box = static_cast<QComboBox *>(nullptr);
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            d.show();
            box = d.findChild<QComboBox *>("cboDevice");
            // The box holds one entry but shows none of it. OK without touching the box must
            // therefore leave the path empty.
            QCOMPARE(box->currentText(), QString());
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->itemText(0), QStringLiteral("/dev/pts/9"));
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(path, QString());
        QCOMPARE(number, 1);
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            d.show();
            box = d.findChild<QComboBox *>("cboDevice");
            box->setFocus();
            // Nothing is selected at first, so one Down moves to the first entry, the recent path.
            QTest::keyClick(box, Qt::Key_Down); // picks the offered path
            QCOMPARE(box->currentText(), QStringLiteral("/dev/pts/9"));
            QTest::mouseClick(d.findChild<QPushButton *>("CmdCancel"), Qt::LeftButton);
        }
        // The path was picked but not confirmed, so the caller's path stays empty.
        QCOMPARE(path, QString());
        {
            frmComPort d(number, path, recent, m_none, Language::English);
            d.show();
            box = d.findChild<QComboBox *>("cboDevice");
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(path, QStringLiteral("/dev/pts/9"));
    }

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    void listsDevicesWithTheirNumbers()
    {
        FakeDevices devices;
        // Deliberately not in the order expected from the dialog: the likely cable stands third
        // here and must become row 0, with the remaining devices keeping their order behind it.
        devices.list = {
            usb("/dev/ttyUSB0", "Arduino Uno", 0x2341, 0x0043),
            {"/dev/ttyS0", "", "", std::nullopt, std::nullopt},
            usb("/dev/ttyUSB1", "USB Serial", 0x1a86, 0x7523),
            {"/dev/ttyAMA0", "", "", std::nullopt, std::nullopt},
        };
        int number = 1;
        QString path;
        QString recent;
        frmComPort d(number, path, recent, devices, Language::English);
        d.show();
        // The one likely cable comes first, so COM1 stands for it.
        QCOMPARE(list(d)->topLevelItemCount(), 4);
        // The columns are number, device, description, maker, ids as four hex digits each, and the
        // remark.
        QCOMPARE(row(d, 0), QStringList({"COM1", "/dev/ttyUSB1", "USB Serial", "Maker", "1a86:7523",
                                         "likely programming cable"}));
        QCOMPARE(row(d, 1).mid(0, 2), QStringList({"COM2", "/dev/ttyUSB0"}));
        QCOMPARE(row(d, 1).at(5), QString());
        QCOMPARE(row(d, 2).mid(0, 2), QStringList({"COM3", "/dev/ttyS0"}));
        // A device without a number still gets a row, with the first column empty.
        QCOMPARE(row(d, 3).mid(0, 2), QStringList({"", "/dev/ttyAMA0"}));
        QVERIFY(option(d, 0)->isChecked());
        QCOMPARE(d.findChild<QLabel *>("lblDevice")->text(),
                 QStringLiteral("Device: /dev/ttyUSB1"));
        QVERIFY(option(d, 0)->toolTip().contains("/dev/ttyUSB1 (USB Serial)"));
        // Bold marks numbers that have a device: COM3 stands for /dev/ttyS0, while nothing is
        // listed for COM4.
        QVERIFY(option(d, 2)->font().bold());
        QVERIFY(!option(d, 3)->font().bold());
        QVERIFY(d.findChild<QLabel *>("lblNoDevices")->isHidden());

        // A click on a device picks its number; one without a number goes
        // into the path box.
        clickRow(d, 2);
        QVERIFY(option(d, 2)->isChecked());
        clickRow(d, 3);
        QCOMPARE(d.findChild<QLineEdit *>("txtDevice")->text(), QStringLiteral("/dev/ttyAMA0"));
        // Filling the path box does not uncheck the number; COM3 remains chosen underneath the
        // path.
        QVERIFY(option(d, 2)->isChecked());
        clickRow(d, 0);
        QVERIFY(option(d, 0)->isChecked());
        // Choosing a numbered device empties the path box. Otherwise OK would return /dev/ttyAMA0
        // although COM1 is checked.
        QCOMPARE(d.findChild<QLineEdit *>("txtDevice")->text(), QString());
        QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        QCOMPARE(number, 1);
        QCOMPARE(path, QString());
    }

    // The line under the numbers names the device a transfer would open: a
    // typed path when there is one, and says when a number's device is not
    // on this computer.
    void deviceLineSaysWhatIsOpened()
    {
        FakeDevices devices;
        devices.list = {{ "/dev/ttyS0", "", "", std::nullopt, std::nullopt }};
        int number = 1;
        QString path;
        QString recent;
        frmComPort d(number, path, recent, devices, Language::English);
        d.show();
        auto *device = d.findChild<QLabel *>("lblDevice");
        QCOMPARE(device->text(), QStringLiteral("Device: /dev/ttyS0"));
        QTest::mouseClick(option(d, 1), Qt::LeftButton);
        // Only /dev/ttyS0 exists, so COM2 has no listed device; the line still names the one that
        // would be tried and adds that it is absent.
        QCOMPARE(device->text(),
                 QStringLiteral("Device: /dev/ttyS1 (no such device on this computer)"));
        auto *edit = d.findChild<QLineEdit *>("txtDevice");
        edit->setFocus();
        QTest::keyClicks(edit, "/dev/pts/4");
        QCOMPARE(device->text(),
                 QStringLiteral("Device: /dev/pts/4 (the path typed below, instead of COM2)"));
        // With the path gone, the line returns to COM2, which stayed chosen while the path was in
        // the box.
        edit->clear();
        QCOMPARE(device->text(),
                 QStringLiteral("Device: /dev/ttyS1 (no such device on this computer)"));

        // `number` is still 1 because the first dialog was not confirmed, so COM2 has to be
        // clicked here as well.
        frmComPort zh(number, path, recent, devices, Language::Chinese);
        QTest::mouseClick(option(zh, 1), Qt::LeftButton);
        QCOMPARE(zh.findChild<QLabel *>("lblDevice")->text(),
                 QStringLiteral("设备： /dev/ttyS1（本机没有此设备）"));
    }

    void cablePluggedInWhileOpenAppears()
    {
        FakeDevices devices;
        devices.list = {{ "/dev/ttyS0", "", "", std::nullopt, std::nullopt }};
        int number = 1;
        QString path;
        QString recent;
        frmComPort d(number, path, recent, devices, Language::English);
        d.show();
        QCOMPARE(list(d)->topLevelItemCount(), 1);
        QCOMPARE(d.findChild<QLabel *>("lblDevice")->text(), QStringLiteral("Device: /dev/ttyS0"));
        devices.list.append(usb("/dev/ttyUSB0", "USB-Serial Controller", 0x067b, 0x2303));
        // The source sends no signal, so the dialog has to ask again by itself. The macro keeps
        // the event loop running for up to 3 seconds until the second row is there.
        QTRY_COMPARE_WITH_TIMEOUT(list(d)->topLevelItemCount(), 2, 3000);
        QCOMPARE(row(d, 0).mid(0, 2), QStringList({"COM1", "/dev/ttyUSB0"}));
        // The choice stays COM1, which now stands for the cable.
        QVERIFY(option(d, 0)->isChecked());
        // Compared without a further wait: once the new row is listed, the line must already name
        // the cable.
        QCOMPARE(d.findChild<QLabel *>("lblDevice")->text(),
                 QStringLiteral("Device: /dev/ttyUSB0"));
        // Removes the cable, which is last in the test's list although the dialog shows it first.
        devices.list.removeLast();
        QTRY_COMPARE_WITH_TIMEOUT(list(d)->topLevelItemCount(), 1, 3000);
    }
#elif defined(Q_OS_WIN)
    void listsDevicesWithTheirNumbers()
    {
        // On Windows the numbers are the system's own: COM3 is number 3,
        // whatever else is plugged in; one beyond COM20 has no number.
        FakeDevices devices;
        // Given out of order; the rows must come out by number as 1, 3, 12 and 25. Unlike on the
        // other systems, a likely cable is not moved ahead of COM1.
        devices.list = {
            usb("COM12", "USB Serial Port", 0x0403, 0x6001),
            {"COM1", "Communications Port", "", std::nullopt, std::nullopt},
            usb("COM3", "USB-SERIAL CH340", 0x1a86, 0x7523),
            usb("COM25", "Arduino Uno", 0x2341, 0x0043),
        };
        int number = 1;
        QString path;
        QString recent;
        frmComPort d(number, path, recent, devices, Language::English);
        d.show();
        QCOMPARE(list(d)->topLevelItemCount(), 4);
        QCOMPARE(row(d, 0), QStringList({"COM1", "COM1", "Communications Port", "", "", ""}));
        QCOMPARE(row(d, 1), QStringList({"COM3", "COM3", "USB-SERIAL CH340", "Maker", "1a86:7523",
                                         "likely programming cable"}));
        QCOMPARE(row(d, 2).mid(0, 2), QStringList({"COM12", "COM12"}));
        QCOMPARE(row(d, 2).at(5), QStringLiteral("likely programming cable"));
        // The buttons end at COM20, so COM25 is listed with an empty number and can be chosen
        // through the path box alone.
        QCOMPARE(row(d, 3).mid(0, 2), QStringList({"", "COM25"}));
        QCOMPARE(row(d, 3).at(5), QString());
        QVERIFY(option(d, 0)->isChecked());
        QCOMPARE(d.findChild<QLabel *>("lblDevice")->text(), QStringLiteral("Device: COM1"));
        QVERIFY(option(d, 2)->font().bold());
        // Button index 11 is COM12, and index 2 above is COM3. COM2 has no device and stays plain.
        QVERIFY(option(d, 11)->font().bold());
        QVERIFY(!option(d, 1)->font().bold());

        // A click on a device picks its number; one without a number goes
        // into the path box.
        clickRow(d, 1);
        QVERIFY(option(d, 2)->isChecked());
        clickRow(d, 3);
        QCOMPARE(d.findChild<QLineEdit *>("txtDevice")->text(), QStringLiteral("COM25"));
        clickRow(d, 2);
        QVERIFY(option(d, 11)->isChecked());
        // Row 2 is COM12, which has a number, so the COM25 from the click before must leave the
        // path box.
        QCOMPARE(d.findChild<QLineEdit *>("txtDevice")->text(), QString());
        QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        // Index 11 plus 1: the caller receives the system's own number, not the row in the list.
        QCOMPARE(number, 12);
        QCOMPARE(path, QString());
    }
#endif
};

// Runs the slots compiled for this platform. On macOS neither platform branch is built, which
// leaves the three tests above them.
QTEST_MAIN(TestFrmComPort)
#include "tst_frmcomport.moc"
