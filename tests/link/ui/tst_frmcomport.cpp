#include "link/ui/frmcomport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zr;

class TestFrmComPort : public QObject
{
    Q_OBJECT

    static QRadioButton *option(QWidget &d, int i)
    {
        return d.findChild<QRadioButton *>(QStringLiteral("OptComPort(%1)").arg(i));
    }

private slots:
    void opensOnCurrentPort()
    {
        int number = 1;
        QString path;
        frmComPort d(number, path, Language::English);
        QCOMPARE(d.windowTitle(), QStringLiteral("Communication Port"));
        QVERIFY(option(d, 0)->isChecked());
        QCOMPARE(option(d, 0)->text(), QStringLiteral("COM1"));
        QCOMPARE(option(d, 19)->text(), QStringLiteral("COM20"));
        QCOMPARE(d.findChild<QPushButton *>("CmdOk")->text(), QStringLiteral("&OK"));
        QVERIFY(d.findChild<QLabel *>("lblDevice")->text().startsWith("Device: "));

        frmComPort zh(number, path, Language::Chinese);
        QCOMPARE(zh.windowTitle(), QStringLiteral("通信端口"));
        QCOMPARE(option(zh, 6)->text(), QStringLiteral("通信口7"));
        QCOMPARE(zh.findChild<QPushButton *>("CmdCancel")->text(), QStringLiteral("取消(&C)"));
    }

    void okAndCancel()
    {
        int number = 1;
        QString path;
        {
            frmComPort d(number, path, Language::English);
            d.show();
            QTest::mouseClick(option(d, 6), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdCancel"), Qt::LeftButton);
        }
        QCOMPARE(number, 1);
        {
            frmComPort d(number, path, Language::English);
            d.show();
            QTest::mouseClick(option(d, 6), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(number, 7);
        QVERIFY(path.isEmpty());
        {
            frmComPort d(number, path, Language::English);
            QVERIFY(option(d, 6)->isChecked());
            d.show();
            auto *edit = d.findChild<QLineEdit *>("txtDevice");
            edit->setFocus();
            QTest::keyClicks(edit, "/dev/pts/4");
            QTest::mouseClick(d.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        }
        QCOMPARE(path, QStringLiteral("/dev/pts/4"));
    }
};

QTEST_MAIN(TestFrmComPort)
#include "tst_frmcomport.moc"
