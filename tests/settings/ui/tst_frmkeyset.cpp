/*
 * Drives the key assignment dialog through its widgets and checks byte 0xC69 of the image it
 * edits. Controls are looked up by object name, so renaming one in the dialog breaks these tests.
 * A test prepares the image first, builds the dialog on it, picks entries with keys, closes it and
 * then reads the image. The press list occupies bits 0-1 of the byte and the hold list bits 4-5.
 */
#include "settings/ui/frmKeySet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zr;

class TestFrmKeySet : public QObject
{
    Q_OBJECT

    static QComboBox *list(QDialog &d, const char *name)
    {
        return d.findChild<QComboBox *>(QString::fromLatin1(name));
    }
    // Home selects entry 0 through a key event, so the dialog sees the change as it would from a
    // user.
    static void pickFirst(QComboBox *combo) { QTest::keyClick(combo, Qt::Key_Home); }

private slots:
    void newImageShows_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("pressCaption");
        QTest::newRow("English") << 0 << "Key Assignment"
                                 << "Send 1750Hz Signal"
                                 << "Monitor Momentary"
                                 << "PF Press";
        QTest::newRow("Chinese") << 1 << "键设定"
                                 << "发送1750Hz信号"
                                 << "瞬时监听"
                                 << "短按设定";
    }
    void newImageShows()
    {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QString, press);
        QFETCH(QString, hold);
        QFETCH(QString, pressCaption);
        MemoryImage image;
        // The column holds a plain int, which the cast turns into the language: 0 is English, 1
        // Chinese.
        frmKeySet dialog(image, Language(lang));
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(list(dialog, "cboAssign")->currentText(), press);
        QCOMPARE(list(dialog, "cboAssign2")->currentText(), hold);
        QCOMPARE(list(dialog, "cboAssign2")->count(), 4);
        QVERIFY(!list(dialog, "cboAssign")->isEditable());
        QCOMPARE(dialog.findChild<QLabel *>("lblKey")->text(), pressCaption);
        QVERIFY(dialog.findChild<QPushButton *>("cmdOK")->isDefault());
    }

    // Only bits 0-1 and 4-5 change, whatever the other bits hold.
    void okStoresOnlyKeyBits_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // Both lists go to entry 0, so the result is before & 0xCC: 0x3A & 0xCC = 0x08.
        QTest::newRow("new image") << 0x3A << 0x08;
        QTest::newRow("all ones") << 0xFF << 0xCC;
        QTest::newRow("other bits only") << 0xCC << 0xCC;
    }
    void okStoresOnlyKeyBits()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        MemoryImage image;
        image.setByte(0xC69, quint8(before));
        // The baseline has to be taken after the byte is set, so that isModified() below measures
        // against this state and not against a new image.
        image.takeBaseline();
        frmKeySet dialog(image, Language::English);
        dialog.show();
        pickFirst(list(dialog, "cboAssign"));
        pickFirst(list(dialog, "cboAssign2"));
        QCOMPARE(list(dialog, "cboAssign")->currentText(), QStringLiteral("OptionalSign Call"));
        QTest::mouseClick(dialog.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.byte(0xC69), quint8(after));
        // Putting the one expected change back must leave the image equal to its baseline, which
        // shows that OK wrote no other byte.
        image.setByte(0xC69, quint8(before));
        QVERIFY(!image.isModified());
    }

    void pickedFunctionsStore()
    {
        MemoryImage image;
        frmKeySet dialog(image, Language::English);
        // A new image holds 0x3A: press entry 2, hold entry 3. Up moves the press list to 1 and
        // the keys below put the hold list on 1, so the byte becomes (0x3A & 0xCC) | 0x11 = 0x19.
        QTest::keyClick(list(dialog, "cboAssign"), Qt::Key_Up); // Emergency Alarm
        QTest::keyClick(list(dialog, "cboAssign2"), Qt::Key_Home);
        QTest::keyClick(list(dialog, "cboAssign2"), Qt::Key_Down); // Emergency Alarm
        QTest::mouseClick(dialog.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
        QCOMPARE(image.byte(0xC69), quint8(0x19));
    }

    void cancelAndEscWriteNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscWriteNothing()
    {
        QFETCH(bool, esc);
        MemoryImage image;
        frmKeySet dialog(image, Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        pickFirst(list(dialog, "cboAssign"));
        pickFirst(list(dialog, "cboAssign2"));
        // A closed list does not use Escape, so the key travels up to the dialog, which rejects.
        if (esc)
            QTest::keyClick(list(dialog, "cboAssign"), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!image.isModified());
    }
};

QTEST_MAIN(TestFrmKeySet)
#include "tst_frmkeyset.moc"
