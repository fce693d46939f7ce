/*
 * Shows three fixed records of the memory image in two grids, VFO A and B in the first and the
 * call channel in the second. RefreshChannel() decodes the records into cell texts, the Commit
 * methods normalize what is typed into a cell, and storeInto() encodes the texts back. Edits thus
 * stay in the cells until SaveData() runs, which closing the window also does.
 */
#include "channels/ui/frmVFO.h"

#include "channels/columntitles.h"
#include "image/codecs.h"
#include "texts/textpairs.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zr {

frmVFO::frmVFO(MemoryImage &image, Language lang, const QStringList &toneList, CellCursor &cursor,
               QWidget *parent)
    : CellGridWindow(image, lang, toneList, cursor, false, parent)
{
    CellGrid *vfo = addGrid(QStringLiteral("GridCH(0)"), 2,
                            QStringList{recordRowTitle(RecordKind::VfoA, m_lang),
                                        recordRowTitle(RecordKind::VfoB, m_lang)});
    CellGrid *call =
        addGrid(QStringLiteral("GridCH(1)"), 1, {recordRowTitle(RecordKind::Call, m_lang)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vfo);
    layout->addWidget(call);
    layout->addWidget(findBar());
    layout->addStretch(1);

    // One visibility set serves both grids, so the order counts: the name is hidden in both, while
    // the duplex column is switched off only after the VFO grid has its copy of the settings
    // applied.
    auto visible = channelColumnVisibility();
    visible[ColName] = false;
    applyVisibility(VfoGrid, visible);
    visible[ColDuplex] = false;
    applyVisibility(CallGrid, visible);
    vfo->setFitHeight(true);
    call->setFitHeight(true);
    setCurrentCell(VfoGrid, {1, ColRxFreq});
    setCurrentCell(CallGrid, {1, ColRxFreq});
    RefreshChannel();
}

frmVFO::~frmVFO() = default;

// Runs on every refresh, so titles, row labels and accessible names follow the current m_lang.
void frmVFO::relabel()
{
    setWindowTitle(Tr::VfoWord.text(m_lang) + Tr::VfoCaptionTail.text(m_lang));
    setHeaders(VfoGrid, columnTitles(RecordKind::VfoA, m_lang));
    setHeaders(CallGrid, columnTitles(RecordKind::Call, m_lang));
    grid(VfoGrid)->setAccessibleName(Tr::AccVfoTable.text(m_lang));
    grid(CallGrid)->setAccessibleName(Tr::AccCallTable.text(m_lang));
    setRowLabels(VfoGrid, QStringList{recordRowTitle(RecordKind::VfoA, m_lang),
                                      recordRowTitle(RecordKind::VfoB, m_lang)});
    setRowLabels(CallGrid, {recordRowTitle(RecordKind::Call, m_lang)});
    relabelToneBox();
    relabelUndoActions();
    relabelFind();
}

void frmVFO::RefreshChannel()
{
    dropEditor();
    beginRefresh();
    relabel();
    {
        // The braces end each grid's SuspendDrawing before the next grid is written. Grid rows
        // count from 1, so VFO A is row 1 and VFO B row 2; storeInto() must use the same rows.
        SuspendDrawing suspend(grid(VfoGrid));
        writeRow(VfoGrid, 1, DecodeChannel(m_image, RecordKind::VfoA, 0, m_lang), {ColName});
        writeRow(VfoGrid, 2, DecodeChannel(m_image, RecordKind::VfoB, 0, m_lang), {ColName});
        setCurrentCell(VfoGrid, {1, ColRxFreq});
    }
    {
        SuspendDrawing suspend(grid(CallGrid));
        writeRow(CallGrid, 1, DecodeChannel(m_image, RecordKind::Call, 0, m_lang),
                 {ColDuplex, ColName});
        setCurrentCell(CallGrid, {1, ColRxFreq});
    }
    endRefresh();
}

void frmVFO::SaveData()
{
    // Must come first: storeInto() reads cell texts only, so a value still in an open editor would
    // be left out.
    commitEditors();
    storeInto(m_image);
    markStored();
}

// Writes to the image it is given, which need not be m_image, and does not commit an open editor.
void frmVFO::storeInto(MemoryImage &image) const
{
    EncodeChannel(image, RecordKind::VfoA, 0, rowTexts(VfoGrid, 1), m_lang);
    EncodeChannel(image, RecordKind::VfoB, 0, rowTexts(VfoGrid, 2), m_lang);
    EncodeChannel(image, RecordKind::Call, 0, rowTexts(CallGrid, 1), m_lang);
}

void frmVFO::CommitRxFrequency(int gridIndex, int row, const QString &text)
{
    if (text.isEmpty())
        return;
    setCellText(gridIndex, row, ColRxFreq, normalizeFrequency(m_image.bandLimits(), text));
}

void frmVFO::CommitTxFrequency(int gridIndex, int row, const QString &text)
{
    if (text.isEmpty())
        return;
    // In the VFO grid the text is an offset, normalized against the receive frequency in the same
    // row; row 1 passes index 0 and row 2 index 1. The call grid holds a full transmit frequency
    // instead.
    const QString value = gridIndex == VfoGrid
                              ? normalizeOffset(m_image.bandLimits(), text, row == 1 ? 0 : 1,
                                                cellText(gridIndex, row, ColRxFreq))
                              : normalizeFrequency(m_image.bandLimits(), text);
    setCellText(gridIndex, row, ColTxFreq, value);
}

void frmVFO::CommitName(int gridIndex, int row, const QString &text)
{
    setCellText(gridIndex, row, ColName, paddedName(text));
}

void frmVFO::commitText(int gridIndex, int row, int column, const QString &text)
{
    if (column == ColRxFreq)
        CommitRxFrequency(gridIndex, row, text);
    else if (column == ColTxFreq)
        CommitTxFrequency(gridIndex, row, text);
    else if (column == ColName)
        CommitName(gridIndex, row, text);
}

void frmVFO::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the event, while the grids still hold their texts.
    SaveData();
    CellGridWindow::closeEvent(event);
}

} // namespace zr
