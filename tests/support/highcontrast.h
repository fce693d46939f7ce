#pragma once

// The black high-contrast palette the tests draw windows in: white text on
// black, a cyan highlight and green for what is disabled. Header only.

#include <QPalette>

namespace zr::test {

inline QPalette blackHighContrast()
{
    QPalette hc;
    hc.setColor(QPalette::Window, Qt::black);
    hc.setColor(QPalette::WindowText, Qt::white);
    hc.setColor(QPalette::Base, Qt::black);
    hc.setColor(QPalette::AlternateBase, QColor(0x20, 0x20, 0x20));
    hc.setColor(QPalette::Text, Qt::white);
    hc.setColor(QPalette::Button, Qt::black);
    hc.setColor(QPalette::ButtonText, Qt::white);
    hc.setColor(QPalette::Highlight, QColor(0x1A, 0xEB, 0xFF));
    hc.setColor(QPalette::HighlightedText, Qt::black);
    hc.setColor(QPalette::ToolTipBase, Qt::black);
    hc.setColor(QPalette::ToolTipText, Qt::white);
    const QColor disabled(0x3F, 0xF2, 0x3F);
    hc.setColor(QPalette::Disabled, QPalette::Text, disabled);
    hc.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    hc.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return hc;
}

} // namespace zr::test
