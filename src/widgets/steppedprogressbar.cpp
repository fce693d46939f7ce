/*
 * Draws a progress bar through the widget style and reports its value to assistive tools. Each
 * setValue() repaints on a change, then compares the value's tenth with m_heardTenth, the last one
 * reported, and sends an event only when they differ. Questions from assistive tools are answered
 * by AccessibleSteppedBar, which barFactory creates and which reads the live widget. setRange()
 * forgets the last tenth, so the next setValue() on a visible bar reports.
 */
#include "widgets/steppedprogressbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionProgressBar>

namespace zr {

namespace {

class AccessibleSteppedBar : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleSteppedBar(SteppedProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must name the base class: with two bases, a plain this would be the wrong
        // address for a caller expecting a value interface.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return bar()->percentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QVariant currentValue() const override { return bar()->value(); }
    // Progress is display only, in line with the readOnly state, so a value sent by an assistive
    // tool is dropped.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    SteppedProgressBar *bar() const { return static_cast<SteppedProgressBar *>(widget()); }
};

QAccessibleInterface *barFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("zr::SteppedProgressBar"))
        return new AccessibleSteppedBar(static_cast<SteppedProgressBar *>(object));
    return nullptr;
}

} // namespace

SteppedProgressBar::SteppedProgressBar(QWidget *parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(barFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SteppedProgressBar::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum shrinks the range to one value: setRange(5, 3) gives 5 to 5,
    // which counts as 100%.
    m_maximum = qMax(minimum, maximum);
    m_value = qBound(m_minimum, m_value, m_maximum);
    m_heardTenth = -1;
    update();
}

int SteppedProgressBar::tenth(int value) const
{
    const int span = m_maximum - m_minimum;
    // Rounds down, so for 0 to 64 the value 6 is tenth 0 (60 / 64), 7 is tenth 1 (70 / 64) and
    // only 64 is tenth 10. An empty range counts as complete, and the 64-bit product leaves room
    // for large spans.
    return span == 0 ? 10 : int(qint64(value - m_minimum) * 10 / span);
}

bool SteppedProgressBar::setValue(int value)
{
    value = qBound(m_minimum, value, m_maximum);
    if (value != m_value) {
        m_value = value;
        update();
    }
    // A hidden bar leaves m_heardTenth alone, so the first call after it is shown can still
    // report.
    if (!isVisible() || tenth(value) == m_heardTenth)
        return false;
    m_heardTenth = tenth(value);
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
    return true;
}

QString SteppedProgressBar::percentText() const
{
    const int span = m_maximum - m_minimum;
    const int percent = span == 0 ? 100 : int(qint64(m_value - m_minimum) * 100 / span);
    return QStringLiteral("%1%").arg(percent);
}

void SteppedProgressBar::setTextVisible(bool visible)
{
    m_textVisible = visible;
    update();
}

QSize SteppedProgressBar::sizeHint() const
{
    QStyleOptionProgressBar opt;
    opt.initFrom(this);
    const QFontMetrics fm = fontMetrics();
    const int chunk = style()->pixelMetric(QStyle::PM_ProgressBarChunkWidth, &opt, this);
    const QSize size(chunk * 7 + fm.horizontalAdvance(QLatin1Char('0')) * 4, fm.height() + 8);
    return style()->sizeFromContents(QStyle::CT_ProgressBar, &opt, size, this);
}

QSize SteppedProgressBar::minimumSizeHint() const
{
    return {sizeHint().width() / 2, sizeHint().height()};
}

void SteppedProgressBar::paintEvent(QPaintEvent *)
{
    QStyleOptionProgressBar opt;
    opt.initFrom(this);
    opt.minimum = m_minimum;
    opt.maximum = m_maximum;
    opt.progress = m_value;
    opt.textVisible = m_textVisible;
    opt.text = percentText();
    opt.textAlignment = Qt::AlignCenter;
    opt.state |= QStyle::State_Horizontal;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_ProgressBar, &opt, &painter, this);
}

} // namespace zr
