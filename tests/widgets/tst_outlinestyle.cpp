// Text fields, spin boxes, editable lists and check boxes keep a visible
// frame in a black high-contrast palette, where plain Fusion draws their
// frames black on black; in the usual palette the style draws exactly as
// Fusion does.

#include "widgets/outlinestyle.h"
#include "widgets/palettecolours.h"

#include "highcontrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <functional>
#include <memory>

using namespace zr;

namespace {

using Make = std::function<QWidget *()>;

// Where the frame is: the left edge, half way down, or the box of a check
// box or radio button.
QRect frameArea(QWidget *w)
{
    QStyleOptionButton option;
    option.initFrom(w);
    option.rect = w->rect();
    if (qobject_cast<QCheckBox *>(w))
        return w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w);
    if (qobject_cast<QRadioButton *>(w))
        return w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, w);
    return {0, w->height() / 4, 3, w->height() / 2};
}

/// The highest contrast of any pixel in the frame's area against the
/// window colour.
double frameContrast(QWidget *w)
{
    const QImage picture = w->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QRect area = frameArea(w);
    const QColor window = w->palette().color(QPalette::Window);
    double best = 1;
    for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y) {
        for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x)
            best = std::max(best, contrastRatio(picture.pixelColor(x, y), window));
    }
    return best;
}

std::unique_ptr<QWidget> shown(const Make &make, QStyle *style, const QPalette &palette)
{
    std::unique_ptr<QWidget> w(make());
    w->setStyle(style);
    w->setPalette(palette);
    w->resize(120, w->sizeHint().height());
    w->ensurePolished();
    return w;
}

} // namespace

class TestOutlineStyle : public QObject
{
    Q_OBJECT

    std::unique_ptr<QStyle> m_fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
    std::unique_ptr<QStyle> m_outline{
        new OutlineStyle(QStyleFactory::create(QStringLiteral("Fusion")))};

private slots:
    void controls_data()
    {
        QTest::addColumn<Make>("make");
        QTest::newRow("empty text field") << Make([] { return new QLineEdit; });
        QTest::newRow("unchecked check box") << Make([] { return new QCheckBox; });
        QTest::newRow("radio button") << Make([] { return new QRadioButton; });
        QTest::newRow("spin box") << Make([] { return new QSpinBox; });
        QTest::newRow("editable list") << Make([] {
            auto *box = new QComboBox;
            box->setEditable(true);
            return box;
        });
    }
    void controls()
    {
        QFETCH(Make, make);
        const QPalette hc = zr::test::blackHighContrast();
        QVERIFY(fusionFramesVanish(hc));
        // The fault this style is for: Fusion's frame is not there at all.
        QCOMPARE(frameContrast(shown(make, m_fusion.get(), hc).get()), 1.0);
        // The frame stands out at 3:1 at least, as controls' edges should.
        const double contrast = frameContrast(shown(make, m_outline.get(), hc).get());
        QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));

        // The usual palette: the same pixels as Fusion's.
        const QPalette usual = m_fusion->standardPalette();
        QVERIFY(!fusionFramesVanish(usual));
        QCOMPARE(shown(make, m_outline.get(), usual)->grab().toImage(),
                 shown(make, m_fusion.get(), usual)->grab().toImage());
    }

    // Only Fusion is put on the style; another one stays as it is.
    void onlyFusionIsWrapped()
    {
        QApplication::setStyle(QStringLiteral("Windows"));
        keepFramesVisible();
        QVERIFY(!dynamic_cast<OutlineStyle *>(QApplication::style()));
        QApplication::setStyle(QStringLiteral("Fusion"));
        keepFramesVisible();
        QVERIFY(dynamic_cast<OutlineStyle *>(QApplication::style()));
    }
};

QTEST_MAIN(TestOutlineStyle)
#include "tst_outlinestyle.moc"
