/*
 * Steps a whole number with two small arrow buttons. Clicks and range changes all go through
 * setValue, which clamps, stores and signals.
 */
#include "widgets/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zr {

UpDown::UpDown(QWidget *parent) : QWidget(parent), m_up(new QToolButton), m_down(new QToolButton)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // The arrows take no focus, so clicking them leaves it in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
    // Clamps the held value again: from 0, setRange(1, 20) moves it to 1 and emits valueChanged.
    // `min` must not exceed `max`.
    setValue(m_value);
}

void UpDown::setValue(int value)
{
    const int v = qBound(m_min, value, m_max);
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(v);
}

} // namespace zr
