#pragma once

#include "channels/ui/cellgridwindow.h"

namespace zr {

/// The VFO window: VFO A and VFO B in `GridCH(0)`, the call channel in
/// `GridCH(1)`. Its rows always exist; column 2 of the VFO grid is the
/// repeater offset and column 6 its duplex direction.
class frmVFO : public CellGridWindow
{
    Q_OBJECT

public:
    static constexpr int VfoGrid = 0;
    static constexpr int CallGrid = 1;

    frmVFO(MemoryImage &image, Language lang, const QStringList &toneList, CellCursor &cursor,
           QWidget *parent = nullptr);
    ~frmVFO() override;

    /// Re-labels the window and decodes VFO A, VFO B and the call channel.
    void RefreshChannel() override;
    /// Commits an open editor and encodes the three records.
    void SaveData() override;
    void storeInto(MemoryImage &image) const override;

    /// A typed receive frequency; an empty text changes nothing.
    void CommitRxFrequency(int gridIndex, int row, const QString &text);
    /// A typed offset (VFO grid) or transmit frequency (call grid); an empty
    /// text changes nothing.
    void CommitTxFrequency(int gridIndex, int row, const QString &text);
    /// A typed name; column 10 is hidden here, so only callers reach it.
    void CommitName(int gridIndex, int row, const QString &text);

protected:
    void commitText(int gridIndex, int row, int column, const QString &text) override;
    bool escapeClosesTextBox() const override { return false; }
    bool isVfoGrid(int gridIndex) const override { return gridIndex == VfoGrid; }
    void closeEvent(QCloseEvent *event) override;

private:
    void relabel();
};

} // namespace zr
