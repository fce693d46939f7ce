#pragma once

#include <QWidget>

class QToolButton;

namespace zr {

/// A pair of arrow buttons that step a whole number within a range, beside
/// the text field that shows it (the field does its own formatting).
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    int value() const { return m_value; }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setRange(int min, int max);
    /// Sets the value, kept inside the range; emits valueChanged when it changes.
    void setValue(int value);

    void stepUp() { setValue(m_value + 1); }
    void stepDown() { setValue(m_value - 1); }

signals:
    void valueChanged(int value);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;
};

} // namespace zr
