// The main window's commands. Printing, channel lists (CSV) and the radio as text.

#include "app/ui/MDIForm1.h"

#include "app/dialogfolders.h"
#include "app/ui/channelprinter.h"
#include "channels/ui/channelrowseditor.h"
#include "channels/ui/frmImportPreview.h"
#include "image/codecs.h"
#include "io/datafile.h"
#include "textform/textexport.h"
#include "textform/ui/frmTextErrors.h"
#include "texts/textpairs.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace zr {

namespace {

// Exchanges channels and whole radio settings with CSV and text files, and prints the channel
// table. Exports and printing read m_image, so SaveAll runs first to bring typed cells into it.
// Imports go the other way and change nothing until the input has been read without errors: a
// channel list passes through a preview and then into the grid or the image, a text is applied to
// a copy that replaces the image when it is sound. Each kind of file remembers its folder
// separately.
constexpr int ReportedRows = 10; // lines of a paste report shown

} // namespace

// Reads a list, lets the user place it in the preview, then applies the accepted plan. Cancelling
// the preview leaves the channels as they were, though the folder is already remembered.
void MDIForm1::ImportCsv()
{
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::ChannelLists),
                                        commandTitle(QStringLiteral("miImportCsv")),
                                        Tr::CsvFilter.text(languageCode()) + QStringLiteral(";;") +
                                            Tr::AllFilesFilter.text(languageCode()));
    if (path.isEmpty())
        return;
    InputFile file;
    if (!file.open(path, InputFile::FileOnly, languageCode())) {
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()),
             Tr::CannotOpen.text(languageCode())
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    const ChannelList list = readChannelList(file.device(), m_image.bandLimits(), languageCode());
    if (!list.error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()), list.error);
        return;
    }
    rememberFolder(QString::fromLatin1(DialogFolders::ChannelLists), path);
    // Has to come before the cast below, which looks at the channel view. A null view or one of
    // another type gives a null grid, and the import then works on the image itself.
    createImageViews();
    auto *grid = dynamic_cast<ChannelRowsEditor *>(m_channel.view);
    // Without a grid the preview reads stored channels, so typed cells must be in the image first.
    // With a grid they are read from its cells.
    if (!grid)
        SaveAll();
    // What each channel holds now: the grid's cells, or the stored channels.
    const auto current = [this, grid](int n) {
        if (grid)
            return grid->channelSummary(n);
        if (!getChannelValid(m_image, n))
            return QString();
        const QString name = decodeName(m_image, n).trimmed();
        const QString rx = decodeFrequency(m_image, n, Side::Rx);
        // A channel named "BASE" with receive text "145.500" reads "BASE 145.500", an unnamed one
        // just "145.500"; a channel that is not valid gave an empty string above.
        return name.isEmpty() ? rx : name + QLatin1Char(' ') + rx;
    };
    // Placement starts at the first selected channel, or at channel 1 without a grid.
    frmImportPreview preview(list, QDir::toNativeSeparators(path), current,
                             grid ? grid->firstSelectedChannel() : 1, languageCode(), this);
    if (execModal(preview) != QDialog::Accepted)
        return;
    if (grid) {
        // The grid takes the channels in itself, so no RefreshAll follows here; writing straight
        // to the image, as below, does need one.
        grid->importChannels(preview.plan().channels);
        showImageView(m_channel);
    } else {
        applyImportPlan(m_image, preview.plan(), languageCode());
        RefreshAll();
    }
}

void MDIForm1::reportRowsNotPasted(const QStringList &lines)
{
    // A few lines; the box must stay readable whatever was pasted.
    QString report = Tr::PasteSkipped.text(languageCode());
    // With 13 lines the first 10 are listed and the tail says 3 more; with exactly 10 there is no
    // tail.
    for (qsizetype i = 0; i < lines.size() && i < ReportedRows; ++i)
        report += QLatin1Char('\n') + lines[i];
    if (lines.size() > ReportedRows)
        report += QLatin1Char('\n') +
                  Tr::CsvMoreSkipped.text(languageCode()).arg(lines.size() - ReportedRows);
    tell(QMessageBox::Warning, Tr::Product.text(languageCode()), report);
}

void MDIForm1::ExportCsv()
{
    SaveAll();
    // Only the last suffix is dropped: "radio.v2.dat" suggests "radio.v2.csv". The folder is cut
    // off as well, so saveFileDialog uses the one remembered for channel lists.
    const QString name = QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".csv");
    QString path = saveFileDialog(QString::fromLatin1(DialogFolders::ChannelLists),
                                  commandTitle(QStringLiteral("miExportCsv")), name,
                                  Tr::CsvFilter.text(languageCode()));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // writeWholeFile returns the error text, and an empty one means success; the folder is
    // remembered only then.
    const QString error = writeWholeFile(path, exportChannelsCsv(m_image));
    if (!error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()), error);
    else
        rememberFolder(QString::fromLatin1(DialogFolders::ChannelLists), path);
}

// Works as ExportCsv does, but writes the image as text and keeps a folder of its own.
void MDIForm1::ExportText()
{
    SaveAll();
    const QString name = QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".yaml");
    QString path = saveFileDialog(QString::fromLatin1(DialogFolders::RadioTexts),
                                  commandTitle(QStringLiteral("miExportText")), name,
                                  Tr::TextFilter.text(languageCode()));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".yaml");
    const QString error = writeWholeFile(path, textform::exportText(m_image));
    if (!error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()), error);
    else
        rememberFolder(QString::fromLatin1(DialogFolders::RadioTexts), path);
}

// Applies a text to the radio image as a single undoable step. If the text has errors they are
// listed in a window and m_image keeps its bytes, apart from typed cells stored beforehand.
void MDIForm1::ImportText()
{
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::RadioTexts),
                                        commandTitle(QStringLiteral("miImportText")),
                                        Tr::TextFilter.text(languageCode()) + QStringLiteral(";;") +
                                            Tr::AllFilesFilter.text(languageCode()));
    if (path.isEmpty())
        return;
    const textform::TextFile file = textform::readTextFile(path, languageCode());
    if (!file.error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()), file.error);
        return;
    }
    // Read: a text with errors is mended in the same folder.
    rememberFolder(QString::fromLatin1(DialogFolders::RadioTexts), path);
    // Typed cells reach the image first, so the text applies on top of them
    // and the refresh below loses nothing.
    SaveAll();
    // The import writes into this copy, so a text that fails halfway cannot leave m_image partly
    // changed.
    MemoryImage work = m_image;
    // The window's band limits stay as they are, as after Open.
    const textform::TextImport result =
        textform::importText(file.bytes, work, m_image.bandLimits(), languageCode());
    const QString name = QFileInfo(path).fileName();
    if (!result.ok()) {
        frmTextErrors errors(path, result, languageCode(), this);
        execModal(errors);
        return;
    }
    // Taken after SaveAll, so undoing the import brings back the typed cells too and not an older
    // state.
    const QByteArray before = m_image.bytes();
    m_image.replace(work.bytes());
    // A text that changes no byte records no step, so Undo has no empty entry. The bytes are
    // compared after replace, on m_image itself, because that is what the step must match.
    if (m_image.bytes() != before) {
        m_history.record(Tr::TextUndoLabel.text(languageCode()).arg(name), before, m_image.bytes());
        noteHistoryStep(HistoryOwner::Image);
    }
    // What was typed into the grids before stays undoable, after the import.
    refreshImageViews(true);
    updateHistoryCommands();
    updateCaption();
    tell(QMessageBox::Information, Tr::Product.text(languageCode()),
         Tr::TextImported.text(languageCode())
             .arg(name, Tr::CountFields.text(languageCode(), result.changedFields),
                  Tr::CountChannels.text(languageCode(), result.changedChannels)));
}

void MDIForm1::PrintChannels()
{
    SaveAll();
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so landscape is the starting choice and the user can still
    // change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Tr::Product.text(languageCode()));
    if (!choosePrinter(printer))
        return;
    printChannelTable(channelPrintTable(m_image, languageCode()), printer, languageCode());
}

// The dialog writes the user's choices into the caller's printer. False means it was cancelled,
// and nothing is printed.
bool MDIForm1::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, this);
    // setOptions replaces the whole set, so options not named here, such as printing a selection,
    // are off.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zr
