#pragma once

#include <QWidget>

namespace zr {

/// A progress bar that a screen reader hears in tenths. It shows every value
/// it is given, as the toolkit's bar does, but tells assistive tools of a
/// new value only when the value is in another tenth of the range than the
/// one they last heard of: at the start, at each further 10 % and at the
/// end, so a transfer of 64 blocks is read out at most eleven times instead
/// of 64. Asked, it reads its current value.
class SteppedProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit SteppedProgressBar(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    /// Shows `value` (held to the range); true when assistive tools were
    /// told of it (never while the bar is hidden).
    bool setValue(int value);
    /// The value as a percentage of the range, "40%".
    QString percentText() const;
    /// Whether the bar draws its percentage.
    void setTextVisible(bool visible);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int tenth(int value) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    int m_heardTenth = -1;
    bool m_textVisible = false;
};

} // namespace zr
