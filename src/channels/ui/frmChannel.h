#pragma once

#include "channels/ui/cellgridwindow.h"

namespace zr {

/// The channel window: all 128 memory channels in one grid, `ChannelGrid`,
/// row r holding channel r. The cells hold the truth between a refresh and
/// the next `SaveData`.
class frmChannel : public CellGridWindow
{
    Q_OBJECT

public:
    frmChannel(MemoryImage &image, const Language &lang, const QStringList &toneList,
               CellCursor &cursor, QWidget *parent = nullptr);
    ~frmChannel() override;

    /// Re-labels the window and decodes all 128 channels into the grid.
    void RefreshChannel() override;
    /// Commits an open editor and encodes all 128 rows into the image.
    void SaveData() override;

    /// A typed receive frequency: empty clears the row, on an empty row it
    /// creates a channel with the new-channel texts.
    void CommitRxFrequency(int row, const QString &text);
    /// A typed transmit frequency: empty makes the channel receive-only.
    void CommitTxFrequency(int row, const QString &text);
    /// A typed name, padded to six characters.
    void CommitName(int row, const QString &text);

    /// Which columns are shown; the VFO window starts from the same table.
    const std::array<bool, ColumnCount> &ColumnVisibility() const { return m_visible; }

    static constexpr int ChannelRows = 128;

protected:
    void commitText(int gridIndex, int row, int column, const QString &text) override;
    bool escapeClosesTextBox() const override { return true; }
    bool isVfoGrid(int) const override { return false; }
    void closeEvent(QCloseEvent *event) override;

private:
    void relabel();

    std::array<bool, ColumnCount> m_visible;
};

} // namespace zr
