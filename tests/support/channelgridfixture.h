#pragma once

// The channel grid over an image of its own, as the grid tests drive it:
// the image, the window's language, tone list and cursor, and the window.

#include "channels/channelrecord.h"
#include "channels/ui/frmChannel.h"
#include "gridtesting.h"
#include "image/codecs.h"

#include <QApplication>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

struct ChannelGridFixture
{
    zr::MemoryImage m_image;
    zr::Language m_lang = zr::Language::English;
    QStringList m_tones;
    zr::CellCursor m_cursor;
    std::unique_ptr<zr::frmChannel> m_w;

    /// Programs channel n in the image from its new-channel texts with
    /// `changes` (column, text) applied; the window is not refreshed.
    void program(int n, const QString &rx, std::initializer_list<std::pair<int, QString>> changes)
    {
        zr::ChannelTexts t = zr::newChannelTexts(rx, m_lang);
        for (const auto &[c, text] : changes)
            t[c] = text;
        zr::EncodeChannel(m_image, zr::RecordKind::Memory, n, t, m_lang);
    }
    /// Makes the window over the image and shows it with the keyboard focus.
    bool openGrid()
    {
        m_w = std::make_unique<zr::frmChannel>(m_image, m_lang, m_tones, m_cursor);
        return gridtesting::showActive(*m_w);
    }
    QString cell(int row, int column) const { return m_w->cellText(0, row, column); }
    /// A key, with `modifiers`, to the widget that has the focus.
    void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    }
};
