// Renders the broadcast radio, memory map, model information, option signal,
// option features, key assignment and stun windows in both languages. Every
// control must lie inside its window; with ZR_SCREENSHOT_DIR set, the
// pictures are written there (docs/screenshots in the README).

#include "settings/ui/frmKeySet.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptFeatures.h"
#include "settings/ui/frmOptSignal.h"
#include "settings/ui/frmRadio.h"
#include "signalling/ui/frmStun.h"

#include "settingsuitest.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTest>

using namespace zr;
using namespace zr::test;

namespace {

// The window as it looks on screen, with a title line above its client area
// (the offscreen platform draws no frame).
QImage picture(QWidget *w)
{
    const QPixmap client = w->grab();
    const int title = 24;
    QImage image(client.width(), client.height() + title, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.fillRect(0, 0, image.width(), title, QColor(0x3A, 0x5F, 0x8F));
    p.setPen(Qt::white);
    QFont f = w->font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(8, 0, image.width() - 16, title), Qt::AlignVCenter | Qt::AlignLeft,
               w->windowTitle());
    p.drawPixmap(0, title, client);
    return image;
}

void check(QWidget *w, const QString &name)
{
    QVERIFY(showActive(w));
    QCoreApplication::processEvents();
    const QRect inside = w->rect();
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (!child->isVisible() || !child->parentWidget() || child->parentWidget() != w)
            continue;
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
    }
    const QImage image = picture(w);
    QVERIFY(!image.isNull());
    const QByteArray dir = qgetenv("ZR_SCREENSHOT_DIR");
    if (!dir.isEmpty() && !name.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QVERIFY(
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png"))));
    }
}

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
        quint8 openWindows = 1;
        frmOptSignal panel(image, lang, openWindows);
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
