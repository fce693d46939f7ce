/*
 * Checks the stun dialog against the one image byte it edits, 0xC62. Bit 7 (0x80) belongs to the
 * Rx box and bit 6 (0x40) to the Tx box, while the other six bits must survive. Dialogs that need
 * interaction are opened with show() rather than exec(), so the test keeps control, sends the keys
 * and clicks itself and then reads the dialog's result and the image. OK stores both boxes; Cancel
 * and Esc store nothing.
 */
#include "signalling/ui/frmStun.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace zr;

class TestFrmStun : public QObject
{
    Q_OBJECT

    static QCheckBox *box(QDialog &d, const char *name)
    {
        return d.findChild<QCheckBox *>(QString::fromLatin1(name));
    }
    static QPushButton *button(QDialog &d, const char *name)
    {
        return d.findChild<QPushButton *>(QString::fromLatin1(name));
    }

private slots:
    void captions()
    {
        MemoryImage image;
        frmStun en(image, Language::English);
        QCOMPARE(en.windowTitle(), QStringLiteral("DisStun"));
        QCOMPARE(box(en, "chkTxStun")->text(), QStringLiteral("Tx Stun"));
        QCOMPARE(button(en, "Command1(1)")->text(), QStringLiteral("&Cancel"));
        // The two hints are tested as one mask, so either of them being set is a failure.
        QVERIFY(
            !(en.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        frmStun zh(image, Language::Chinese);
        QCOMPARE(zh.windowTitle(), QStringLiteral("解除遥毙"));
        QCOMPARE(box(zh, "chkRxStun")->text(), QStringLiteral("遥毙接收"));
        QCOMPARE(button(zh, "Command1(0)")->text(), QStringLiteral("确定(&O)"));
    }

    void okStoresBoth_data()
    {
        // QFETCH must name the same type as the column, so bytes travel as int and are narrowed to
        // quint8 where they are used.
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("txShown");
        QTest::addColumn<bool>("rxShown");
        QTest::addColumn<bool>("toggleTx");
        QTest::addColumn<bool>("toggleRx");
        QTest::addColumn<int>("after");
        // 0xDC is 1101 1100; clearing bits 7 and 6 leaves 0001 1100, which is 0x1C.
        QTest::newRow("clear both") << 0xDC << true << true << true << true << 0x1C;
        QTest::newRow("set Rx only") << 0x1C << false << false << false << true << 0x9C;
        // All six other bits are set here, so losing any of them would show: 0x3F with 0x40 added
        // is 0x7F.
        QTest::newRow("set Tx, other bits kept") << 0x3F << false << false << true << false << 0x7F;
        QTest::newRow("unchanged") << 0x80 << false << true << false << false << 0x80;
    }
    void okStoresBoth()
    {
        QFETCH(int, before);
        QFETCH(bool, txShown);
        QFETCH(bool, rxShown);
        QFETCH(bool, toggleTx);
        QFETCH(bool, toggleRx);
        QFETCH(int, after);
        MemoryImage image;
        image.setByte(0xC62, quint8(before));
        // Taken after the byte is seeded, so that isModified() below measures only what the dialog
        // changed.
        image.takeBaseline();
        frmStun dialog(image, Language::English);
        dialog.show();
        QCOMPARE(box(dialog, "chkTxStun")->isChecked(), txShown);
        QCOMPARE(box(dialog, "chkRxStun")->isChecked(), rxShown);
        if (toggleTx)
            QTest::keyClick(box(dialog, "chkTxStun"), Qt::Key_Space);
        if (toggleRx)
            QTest::keyClick(box(dialog, "chkRxStun"), Qt::Key_Space);
        QTest::mouseClick(button(dialog, "Command1(0)"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.byte(0xC62), quint8(after));
        // With this byte put back the image must equal its baseline again, which shows that OK
        // changed no other byte.
        image.setByte(0xC62, quint8(before));
        QVERIFY(!image.isModified());
    }

    void enterMovesFocus()
    {
        MemoryImage image;
        frmStun dialog(image, Language::English);
        dialog.show();
        // QApplication::focusWidget() reports focus in the active window, so the focus check needs
        // activation first.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        box(dialog, "chkTxStun")->setFocus();
        // Enter in a QDialog normally presses the default button. Here it must move to the next
        // box and leave the dialog open.
        QTest::keyClick(box(dialog, "chkTxStun"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(dialog, "chkRxStun"));
        QVERIFY(dialog.isVisible());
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
        frmStun dialog(image, Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Both boxes are toggled first, so there is something to discard.
        QTest::keyClick(box(dialog, "chkTxStun"), Qt::Key_Space);
        QTest::keyClick(box(dialog, "chkRxStun"), Qt::Key_Space);
        if (esc)
            QTest::keyClick(box(dialog, "chkTxStun"), Qt::Key_Escape);
        else
            QTest::mouseClick(button(dialog, "Command1(1)"), Qt::LeftButton);
        // Rejected is 0, which is also the result of a dialog that has not finished, so the
        // visibility check is what shows that it closed.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!image.isModified());
    }
};

QTEST_MAIN(TestFrmStun)
#include "tst_frmstun.moc"
