#include "channels/ui/frmVFO.h"

#include "image/codecs.h"
#include "texts/textids.h"
#include "texts/textpairs.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zr {

namespace {

QStringList vfoHeaders(Language lang, bool callGrid)
{
    return {LoadText(TextId::Channel, lang),
            LoadText(TextId::RxFreq, lang),
            callGrid ? LoadText(TextId::TxFreq, lang) : Tr::OffsetFreq.text(lang),
            LoadText(TextId::Decode, lang),
            LoadText(TextId::Encode, lang),
            LoadText(TextId::TxPower, lang),
            callGrid ? LoadText(TextId::ScanAdd, lang) : Tr::Duplex.text(lang),
            LoadText(TextId::WideNarrow, lang),
            LoadText(TextId::Bcl, lang),
            Tr::PttIdHeader.text(lang),
            LoadText(TextId::Name, lang),
            LoadText(TextId::ScramblerNo, lang),
            Tr::VoxHeader.text(lang),
            Tr::CompanderHeader.text(lang),
            LoadText(TextId::Option, lang),
            Tr::ScramblerHeader.text(lang),
            LoadText(TextId::OptSignal, lang),
            LoadText(TextId::AutoResponse, lang)};
}

QStringList vfoRowLabels(Language lang)
{
    const QString vfo = Tr::VfoWord.text(lang);
    return {vfo + QStringLiteral("-A"), vfo + QStringLiteral("-B")};
}

} // namespace

frmVFO::frmVFO(MemoryImage &image, const Language &lang, const QStringList &toneList,
               CellCursor &cursor, QWidget *parent)
    : CellGridWindow(image, lang, toneList, cursor, false, parent)
{
    CellGrid *vfo = addGrid(QStringLiteral("GridCH(0)"), 2, vfoRowLabels(m_lang));
    CellGrid *call = addGrid(QStringLiteral("GridCH(1)"), 1, {Tr::CallRow.text(m_lang)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vfo);
    layout->addWidget(call);
    layout->addWidget(findBar());
    layout->addStretch(1);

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

void frmVFO::relabel()
{
    setWindowTitle(Tr::VfoWord.text(m_lang) + Tr::VfoCaptionTail.text(m_lang));
    setHeaders(VfoGrid, vfoHeaders(m_lang, false));
    setHeaders(CallGrid, vfoHeaders(m_lang, true));
    setRowLabels(VfoGrid, vfoRowLabels(m_lang));
    setRowLabels(CallGrid, {Tr::CallRow.text(m_lang)});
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
    commitEditors();
    EncodeChannel(m_image, RecordKind::VfoA, 0, rowTexts(VfoGrid, 1), m_lang);
    EncodeChannel(m_image, RecordKind::VfoB, 0, rowTexts(VfoGrid, 2), m_lang);
    EncodeChannel(m_image, RecordKind::Call, 0, rowTexts(CallGrid, 1), m_lang);
    markStored();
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
    SaveData();
    CellGridWindow::closeEvent(event);
}

} // namespace zr
