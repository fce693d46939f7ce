#include "app/ui/toolicon.h"

#include <QIconEngine>
#include <QMetaEnum>
#include <QPointer>
#include <QStyle>

namespace zr {

namespace {

class ToolIconEngine : public QIconEngine
{
public:
    ToolIconEngine(const QString &themeName, const QString &fallback, const QStyle *style)
        : m_themeName(themeName), m_fallback(fallback), m_style(style)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("zr-tool-icon"); }
    QIconEngine *clone() const override { return new ToolIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (!m_resolved) {
            m_resolved = true;
            // "hicolor" is only the base every theme inherits from: it holds
            // application icons, not the action icons asked for here, so
            // without a desktop theme the search would be time lost.
            const QString theme = QIcon::themeName();
            if (!m_themeName.isEmpty() && !theme.isEmpty() && theme != QLatin1String("hicolor"))
                m_icon = QIcon::fromTheme(m_themeName);
            if (m_icon.isNull() && m_style)
                m_icon = standardIcon(m_style, m_fallback);
        }
        return m_icon;
    }

    QString m_themeName;
    QString m_fallback;
    QPointer<const QStyle> m_style;
    bool m_resolved = false;
    QIcon m_icon;
};

} // namespace

QIcon standardIcon(const QStyle *style, const QString &name)
{
    if (name.isEmpty() || !style)
        return QIcon();
    bool ok = false;
    const int value =
        QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? style->standardIcon(QStyle::StandardPixmap(value)) : QIcon();
}

QIcon toolIcon(const QString &themeName, const QString &fallback, const QStyle *style)
{
    if (themeName.isEmpty() && fallback.isEmpty())
        return QIcon();
    return QIcon(new ToolIconEngine(themeName, fallback, style));
}

} // namespace zr
