/*
 * Builds command icons that put off their work until they are shown. toolIcon() wraps the two
 * names and the style in an icon engine; the engine's first query resolves the theme icon, and
 * useDrawn() then decides whether answers come from that icon or from the program's own drawings.
 * Those are painted by drawGlyph() on a 24 x 24 grid that drawnPixmap() scales to the wanted size.
 * The engine keeps both the resolved icon and the drawn pixmaps, so repeated paints reuse them.
 */
#include "app/ui/toolicon.h"

#include <QHash>
#include <QIconEngine>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>

namespace zr {

namespace {

// ---- The program's own drawn icons ("zr-..."), on a 24 x 24 grid ------------

const QColor Ink(0x30, 0x36, 0x3d);
const QColor Paper(0xfb, 0xfb, 0xf8);
const QColor Folder(0xe3, 0xa8, 0x3c);
const QColor Blue(0x2f, 0x64, 0xb0);
const QColor Green(0x3a, 0x9a, 0x3e);
const QColor Orange(0xd9, 0x6b, 0x1c);

// The two outlines mirror each other about y = 12: the tip lies at y = 18 for down and at y = 6
// for up.
void arrowDisc(QPainter &p, const QColor &colour, bool down)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setBrush(Paper);
    QPolygonF arrow;
    if (down)
        arrow << QPointF(10, 6) << QPointF(14, 6) << QPointF(14, 12) << QPointF(17, 12)
              << QPointF(12, 18) << QPointF(7, 12) << QPointF(10, 12);
    else
        arrow << QPointF(10, 18) << QPointF(14, 18) << QPointF(14, 12) << QPointF(17, 12)
              << QPointF(12, 6) << QPointF(7, 12) << QPointF(10, 12);
    p.drawPolygon(arrow);
}

// A name without a branch here paints nothing, so a name added to drawnIconNames() needs its
// branch too or it shows as an empty pixmap.
void drawGlyph(QPainter &p, const QString &name)
{
    p.setPen(QPen(Ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (name == QLatin1String("zr-new")) {
        QPainterPath page;
        page.moveTo(5, 2.5);
        page.lineTo(14.5, 2.5);
        page.lineTo(19.5, 7.5);
        page.lineTo(19.5, 21.5);
        page.lineTo(5, 21.5);
        page.closeSubpath();
        p.setBrush(Paper);
        p.drawPath(page);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}});
    } else if (name == QLatin1String("zr-open")) {
        p.setBrush(Folder.darker(115));
        p.drawPolygon(
            QPolygonF{{2.5, 5.5}, {9, 5.5}, {11, 7.5}, {20.5, 7.5}, {20.5, 19.5}, {2.5, 19.5}});
        p.setBrush(Folder);
        p.drawPolygon(QPolygonF{{5, 10.5}, {22.5, 10.5}, {20.5, 19.5}, {2.5, 19.5}});
    } else if (name == QLatin1String("zr-save")) {
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(Ink);
        p.drawRect(QRectF(8, 14, 8, 6.5));
    } else if (name == QLatin1String("zr-read")) {
        arrowDisc(p, Green, true);
    } else if (name == QLatin1String("zr-write")) {
        arrowDisc(p, Orange, false);
    } else if (name == QLatin1String("zr-channels")) {
        p.setBrush(Paper);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        // The rows fall at y = 7.5, 10.7, 13.9 and 17.1, inside the frame that ends at 20.5.
        for (int row = 0; row < 4; ++row) {
            const qreal y = 7.5 + row * 3.2;
            p.drawLine(QPointF(6.5, y), QPointF(8, y));
            p.drawLine(QPointF(10, y), QPointF(17.5, y));
        }
    } else if (name == QLatin1String("zr-vfo")) {
        p.setBrush(Paper);
        p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        p.setBrush(Blue);
        p.drawEllipse(QRectF(8, 8, 8, 8));
        p.drawLine(QPointF(12, 12), QPointF(12, 5.5));
    }
}

// The prefix test settles names such as "SP_FileIcon" without searching the list.
bool isDrawn(const QString &name)
{
    return name.startsWith(QLatin1String("zr-")) && drawnIconNames().contains(name);
}

QPixmap drawnPixmap(const QString &name, const QSize &size, qreal scale, QIcon::Mode mode)
{
    // The shorter side rules, so a request for 32 x 20 gives a 20 x 20 drawing; the lower bound of
    // 1 covers an empty size.
    const int side = qMax(1, qMin(size.width(), size.height()));
    // Side 24 at scale 2 makes 48 x 48 device pixels. With the ratio set, the painter still counts
    // 24 logical units, so the grid is scaled by side / 24 only.
    QPixmap pm(QSize(side, side) * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 24.0, side / 24.0);
    if (mode == QIcon::Disabled)
        p.setOpacity(0.4);
    drawGlyph(p, name);
    return pm;
}

// ---- The engine ---------------------------------------------------------------

class ToolIconEngine : public QIconEngine
{
public:
    ToolIconEngine(const QString &themeName, const QString &fallback, const QStyle *style)
        : m_themeName(themeName), m_fallback(fallback), m_style(style)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        if (useDrawn()) {
            // Size, scale and mode are all that change a drawing; the on/off state does not, so it
            // is left out of the key.
            const QString key = QStringLiteral("%1x%2@%3/%4")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(scale)
                                    .arg(int(mode));
            auto it = m_drawn.constFind(key);
            if (it == m_drawn.constEnd())
                it = m_drawn.insert(key, drawnPixmap(m_fallback, size, scale, mode));
            return *it;
        }
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (useDrawn()) {
            const int side = qMin(size.width(), size.height());
            return QSize(side, side);
        }
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (useDrawn())
            return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return useDrawn() ? m_fallback : icon().name(); }
    bool isNull() override { return !useDrawn() && icon().isNull(); }
    QString key() const override { return QStringLiteral("zr-tool-icon"); }
    // The copy takes over the resolved icon and the cached pixmaps; one made before the first
    // query resolves for itself.
    QIconEngine *clone() const override { return new ToolIconEngine(*this); }

private:
    // The theme comes first; the drawn icon only where the theme has none.
    bool useDrawn() { return isDrawn(m_fallback) && icon().isNull(); }
    // Searches on the first call and answers from m_icon afterwards.
    const QIcon &icon()
    {
        if (!m_resolved) {
            // Set before the search, so that a search that finds nothing is not repeated either.
            m_resolved = true;
            // "hicolor" is only the base every theme inherits from: it holds
            // application icons, not the action icons asked for here, so
            // without a desktop theme the search would be time lost.
            const QString theme = QIcon::themeName();
            if (!m_themeName.isEmpty() && !theme.isEmpty() && theme != QLatin1String("hicolor"))
                m_icon = QIcon::fromTheme(m_themeName);
            // A drawn fallback leaves m_icon null on purpose: useDrawn() takes the null icon as
            // the sign to draw. A style icon put here would hide the drawing.
            if (m_icon.isNull() && m_style && !isDrawn(m_fallback))
                m_icon = standardIcon(m_style, m_fallback);
        }
        return m_icon;
    }

    QString m_themeName;
    QString m_fallback;
    // Becomes null when the style is destroyed, so an icon first shown after that skips the style
    // instead of using a dangling pointer.
    QPointer<const QStyle> m_style;
    bool m_resolved = false;
    QIcon m_icon;
    QHash<QString, QPixmap> m_drawn;
};

} // namespace

QIcon standardIcon(const QStyle *style, const QString &name)
{
    if (name.isEmpty() || !style)
        return QIcon();
    bool ok = false;
    // An unknown key clears `ok`, and the value must not be cast to the enum then.
    const int value =
        QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? style->standardIcon(QStyle::StandardPixmap(value)) : QIcon();
}

QIcon toolIcon(const QString &themeName, const QString &fallback, const QStyle *style)
{
    if (themeName.isEmpty() && fallback.isEmpty())
        return QIcon();
    // The QIcon takes ownership of the engine.
    return QIcon(new ToolIconEngine(themeName, fallback, style));
}

QStringList drawnIconNames()
{
    static const QStringList names{"zr-new",   "zr-open",     "zr-save", "zr-read",
                                   "zr-write", "zr-channels", "zr-vfo"};
    return names;
}

} // namespace zr
