// Renders the DTMF and 5-tone dialogs in both languages. The pictures are
// checked for being drawn at all; with ZR_SCREENSHOT_DIR set they are also
// saved there (docs/screenshots holds the ones shown in the user guide).

#include "image/memoryimage.h"
#include "signalling/ui/frm5Tone.h"
#include "signalling/ui/frmDTMF.h"

#include "dialogtest.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <memory>

using namespace zr;
using namespace zrtest;

class TestSignallingScreens : public QObject
{
    Q_OBJECT

private slots:
    void render_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("dtmf-en") << "dtmf-en" << false;
        QTest::newRow("dtmf-zh") << "dtmf-zh" << true;
        QTest::newRow("5tone-en") << "5tone-en" << false;
        QTest::newRow("5tone-zh") << "5tone-zh" << true;
    }
    void render()
    {
        QFETCH(QString, name);
        QFETCH(bool, chinese);
        MemoryImage image;
        const Language lang = chinese ? Language::Chinese : Language::English;
        std::unique_ptr<QDialog> dlg;
        if (name.startsWith("dtmf"))
            dlg = std::make_unique<frmDTMF>(image, lang);
        else
            dlg = std::make_unique<frm5Tone>(image, lang);
        QVERIFY(showActive(dlg.get()));
        const QImage shot = dlg->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() > 200 && shot.height() > 150);
        const QString dir = qEnvironmentVariable("ZR_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(dir + "/" + name + ".png"));
        }
    }
};

QTEST_MAIN(TestSignallingScreens)
#include "tst_signallingscreens.moc"
