#include "channels/ui/frmChannel.h"

#include "app/textpairs.h"
#include "image/codecs.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace zr {

namespace {

QStringList channelHeaders(Language lang)
{
    return {LoadText(1239, lang),           LoadText(1200, lang),           LoadText(1202, lang),
            LoadText(1211, lang),           LoadText(1212, lang),           LoadText(1213, lang),
            LoadText(1255, lang),           LoadText(1216, lang),           LoadText(1254, lang),
            Tr::PttIdHeader.text(lang),     LoadText(1247, lang),           LoadText(1646, lang),
            Tr::VoxHeader.text(lang),       Tr::CompanderHeader.text(lang), LoadText(1222, lang),
            Tr::ScramblerHeader.text(lang), LoadText(1233, lang),           LoadText(1676, lang)};
}

} // namespace

frmChannel::frmChannel(MemoryImage &image, const Language &lang, const QStringList &toneList,
                       CellCursor &cursor, QWidget *parent)
    : CellGridWindow(image, lang, toneList, cursor, true, parent)
{
    QStringList numbers;
    for (int r = 1; r <= ChannelRows; ++r)
        numbers << QString::number(r);
    CellGrid *g = addGrid(QStringLiteral("ChannelGrid"), ChannelRows, numbers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g);

    m_visible = channelColumnVisibility();
    applyVisibility(0, m_visible);
    setCurrentCell(0, {1, ColRxFreq});
    RefreshChannel();
}

frmChannel::~frmChannel() = default;

void frmChannel::relabel()
{
    setWindowTitle(Tr::ChannelWindow.text(m_lang));
    setHeaders(0, channelHeaders(m_lang));
    relabelToneBox();
}

void frmChannel::RefreshChannel()
{
    dropEditor();
    beginRefresh();
    relabel();
    {
        SuspendDrawing suspend(grid(0));
        for (int r = 1; r <= ChannelRows; ++r)
            writeRow(0, r, DecodeChannel(m_image, RecordKind::Memory, r, m_lang));
        setCurrentCell(0, {1, ColRxFreq});
    }
    endRefresh();
}

void frmChannel::SaveData()
{
    commitEditors();
    for (int r = 1; r <= ChannelRows; ++r)
        EncodeChannel(m_image, RecordKind::Memory, r, rowTexts(0, r), m_lang);
    markStored();
}

void frmChannel::CommitRxFrequency(int row, const QString &text)
{
    SuspendDrawing suspend(grid(0));
    if (text.isEmpty()) {
        writeRow(0, row, ChannelTexts{});
        return;
    }
    const QString frequency = normalizeFrequency(m_image.bandLimits(), text);
    setCellText(0, row, ColRxFreq, frequency);
    if (!cellText(0, row, ColDecode).isEmpty())
        return;
    const ChannelTexts texts = newChannelTexts(frequency, m_lang);
    for (int c = ColTxFreq; c < ColumnCount; ++c)
        setCellText(0, row, c, texts[c]);
    setCellLocked(0, row, ColPttId, false);
    setCurrentCell(0, {row, ColRxFreq});
}

void frmChannel::CommitTxFrequency(int row, const QString &text)
{
    if (text.isEmpty()) {
        setCellText(0, row, ColTxFreq, QString());
        setCellText(0, row, ColEncode, QString());
        return;
    }
    setCellText(0, row, ColTxFreq, normalizeFrequency(m_image.bandLimits(), text));
    if (cellText(0, row, ColEncode).isEmpty())
        setCellText(0, row, ColEncode, NoToneWord(m_lang));
}

void frmChannel::CommitName(int row, const QString &text)
{
    setCellText(0, row, ColName, paddedName(text));
}

void frmChannel::commitText(int, int row, int column, const QString &text)
{
    if (column == ColRxFreq)
        CommitRxFrequency(row, text);
    else if (column == ColTxFreq)
        CommitTxFrequency(row, text);
    else if (column == ColName)
        CommitName(row, text);
}

void frmChannel::closeEvent(QCloseEvent *event)
{
    SaveData();
    CellGridWindow::closeEvent(event);
}

} // namespace zr
