// Renders the broadcast radio, memory map, model information, option signal,
// option features, key assignment and stun windows in both languages. Every
// control must lie inside its window; with ZR_SCREENSHOT_DIR set, the
// pictures are written there (docs/screenshots, in the user guide).

#include "settings/ui/frmKeySet.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptFeatures.h"
#include "settings/ui/frmOptSignal.h"
#include "settings/ui/frmRadio.h"
#include "signalling/ui/frmStun.h"

#include "screenshots.h"
#include "settingsuitest.h"

#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

// A failed QVERIFY returns from check() but not from windows(), so the later windows are still
// tried. With an empty name the picture is taken and tested but not saved.
void check(QWidget *w, const QString &name)
{
    QVERIFY(showActive(w));
    QCoreApplication::processEvents();
    const QRect inside = w->rect();
    for (QWidget *child : w->findChildren<QWidget *>()) {
        // findChildren() descends the whole tree, but geometry() is relative to the parent, so
        // just the direct children can be compared with the window's own rectangle. Hidden ones
        // are skipped.
        if (!child->isVisible() || !child->parentWidget() || child->parentWidget() != w)
            continue;
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
    }
    const QImage image = windowPicture(w);
    QVERIFY(!image.isNull());
    if (!name.isEmpty())
        QVERIFY(saveScreenshot(image, name));
}

// A language other than Chinese gives "en"; the radio window in Chinese is saved as radio-zh.
QString suffix(Language lang)
{
    return lang == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

} // namespace

class TestSettingsScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void windows_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("en") << Language::English;
        QTest::newRow("zh") << Language::Chinese;
    }
    void windows()
    {
        QFETCH(Language, lang);
        // The windows below share this image, so it is declared first to outlive them. The three
        // four-byte writes lie back to back (0xC98 + 4 = 0xC9C, 0xC9C + 4 = 0xCA0) and come before
        // the first window is built.
        MemoryImage image;
        image.write(0xC98, QByteArray::fromHex("08800000"));
        image.write(0xC9C, QByteArray::fromHex("09150000"));
        image.write(0xCA0, QByteArray::fromHex("10170000"));
        {
            frmRadio radio(image, lang);
            QTest::keyClick(radio.findChild<QTableWidget *>(QStringLiteral("MSRadioGrid")),
                            Qt::Key_Return);
            check(&radio, QStringLiteral("radio-") + suffix(lang));
        }
        {
            frmMemoryMap map(image, lang);
            check(&map, QString()); // checked, not kept
            auto *address = map.findChild<QLineEdit *>(QStringLiteral("TxtAddr"));
            // The check above has already shown and activated the window, so the focus can move.
            // typeText() and press() name no widget, so the address field needs the focus before
            // they run.
            address->setFocus();
            QCoreApplication::processEvents();
            typeText(QStringLiteral("C48"));
            press(Qt::Key_Return);
            typeText(QStringLiteral("c8"));
            check(&map, QStringLiteral("memorymap-") + suffix(lang));
        }
        {
            frmModelInfo model(image, lang);
            check(&model, QStringLiteral("model-") + suffix(lang));
        }
        // Without a block of its own this window lives until windows() returns, while the others
        // are destroyed at the end of theirs.
        frmOptSignal panel(image, lang);
        check(&panel, QStringLiteral("optsignal-") + suffix(lang));
        {
            frmOptFeatures options(image, lang, {1, 2, 5});
            check(&options, QStringLiteral("optfeatures-") + suffix(lang));
        }
        {
            frmKeySet keys(image, lang);
            check(&keys, QString());
        }
        {
            frmStun stun(image, lang);
            check(&stun, QString());
        }
    }
};

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settingsscreenshots.moc"
