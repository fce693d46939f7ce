/*
 * Checks the dialog that edits a text of sixteen bytes at 0xC50 of a memory image, where 0xFF is
 * filler. The tests prepare an image, open the dialog on it, act on the real line edit and button,
 * and compare the text or the image bytes. The text reaches the image through the Close button,
 * while closing the window itself discards it. The dialog works on the caller's image, which
 * therefore has to outlive it.
 */
#include "image/memoryimage.h"
#include "link/ui/frmEmbMsg.h"

#include "dialogtest.h"

#include <QFontInfo>

#include <memory>

using namespace zr;
using namespace zrtest;

class TestFrmEmbMsg : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmEmbMsg> open(MemoryImage &image, Language lang = Language::English)
    {
        auto dlg = std::make_unique<frmEmbMsg>(image, lang);
        // Focus and key handling need an active window. A failure here is just a warning, so it
        // can explain a later mismatch in a test that types.
        if (!showActive(dlg.get()))
            qWarning("dialog did not become active");
        return dlg;
    }
    static QLineEdit *text(QWidget *dlg) { return child<QLineEdit>(dlg, "txtMsg"); }
    // Presses the button, which accepts and stores. It is not the same as QWidget::close(), which
    // closeBoxStoresNothing() uses.
    static void close(QWidget *dlg) { click(child<QPushButton>(dlg, "cmdClose")); }

private slots:
    void showsWithFillerSkipped()
    {
        MemoryImage image;
        image.write(0xC50, hex("48 49 FF 4A"));
        auto dlg = open(image);
        QCOMPARE(dlg->windowTitle(), QString("Radio Information "));
        QCOMPARE(child<QPushButton>(dlg.get(), "cmdClose")->text(), QString("&Close"));
        QCOMPARE(text(dlg.get())->text(), QString("HIJ"));
        close(dlg.get());
        // Close writes the text back packed: 48 49 FF 4A was read as "HIJ" and returns as 48 49
        // 4A, with thirteen filler bytes up to sixteen.
        QCOMPARE(image.read(0xC50, 16), hex("48 49 4A FF FF FF FF FF FF FF FF FF FF FF FF FF"));
    }

    void store_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("HI") << "HI" << hex("48 49 FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        QTest::newRow("no single-byte code dropped")
            << QString::fromUtf8("A中B") << hex("41 42 FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        // Seventeen characters are typed; the G finds the field full and is not taken.
        QTest::newRow("seventeenth refused")
            << "0123456789ABCDEFG" << QByteArray("0123456789ABCDEF");
    }
    void store()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        MemoryImage image;
        // These are the bytes just before and just after the field, 0xC50 to 0xC5F. With values
        // other than filler, a store that ran over either edge would show in the comparison.
        image.setByte(0xC4F, 0x12);
        image.setByte(0xC60, 0x34);
        QByteArray expected = image.bytes();
        // Sixteen bytes replace sixteen, so later offsets do not shift and the whole image can be
        // compared.
        expected.replace(0xC50, 16, bytes);
        auto dlg = open(image);
        typeInto(text(dlg.get()), typed);
        close(dlg.get());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(differences(image.bytes(), expected), QStringList());
    }

    void emptyTextStoresFiller()
    {
        MemoryImage image;
        image.write(0xC50, QByteArray("ABCDEFGHIJKLMNOP"));
        auto dlg = open(image);
        typeInto(text(dlg.get()), "x"); // focus selected everything
        QTest::keyClick(text(dlg.get()), Qt::Key_Backspace);
        close(dlg.get());
        QCOMPARE(image.read(0xC50, 16), QByteArray(16, char(0xFF)));
    }

    void fullTextTakesKeysOnlyOverSelection()
    {
        MemoryImage image;
        image.write(0xC50, QByteArray("ABCDEFGHIJKLMNOP"));
        auto dlg = open(image);
        QLineEdit *e = text(dlg.get());
        focus(e);
        // Moves the cursor to the end and drops the selection made on focus. With everything still
        // selected, Q would replace the text instead of being refused.
        e->end(false);
        QTest::keyClicks(e, "Q");
        QCOMPARE(e->text(), QString("ABCDEFGHIJKLMNOP"));
        e->setSelection(0, 2);
        QTest::keyClicks(e, "Z");
        QCOMPARE(e->text(), QString("ZCDEFGHIJKLMNOP"));
        // Escape brings back the text as loaded and leaves the dialog open, where a plain QDialog
        // would be rejected. Return likewise moves the focus to the button without pressing it.
        QTest::keyClick(e, Qt::Key_Escape);
        QCOMPARE(e->text(), QString("ABCDEFGHIJKLMNOP"));
        QVERIFY(dlg->isVisible());
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(child<QPushButton>(dlg.get(), "cmdClose")->hasFocus());
    }

    void closeBoxStoresNothing()
    {
        MemoryImage image;
        const QByteArray before = image.bytes();
        auto dlg = open(image);
        typeInto(text(dlg.get()), "HELLO");
        dlg->close();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(image.bytes(), before);
    }

    void getdatasReloads()
    {
        MemoryImage image;
        auto dlg = open(image);
        image.write(0xC50, QByteArray("NEW"));
        dlg->Getdatas();
        QCOMPARE(text(dlg.get())->text(), QString("NEW"));
    }

    void chinese()
    {
        MemoryImage image;
        auto dlg = open(image, Language::Chinese);
        QCOMPARE(dlg->windowTitle(), QString("本机信息"));
        QCOMPARE(child<QPushButton>(dlg.get(), "cmdClose")->text(), QString("关闭(&C)"));
        // QFontInfo tells which font was really matched, not the one asked for, so a CJK font must
        // be installed for this to pass.
        QVERIFY(QFontInfo(text(dlg.get())->font()).family().contains("CJK"));
    }
};

QTEST_MAIN(TestFrmEmbMsg)
#include "tst_frmembmsg.moc"
