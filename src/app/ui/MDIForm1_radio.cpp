// The main window's commands. Radio transfers: Read, Write, Compare with Radio, the serial trace,
// the model information and the two service dialogs.

#include "app/ui/MDIForm1.h"
#include "app/ui/MDIForm1_p.h"

#include "app/backups.h"
#include "app/dialogfolders.h"
#include "app/languagesetting.h"
#include "compare/ui/frmCompare.h"
#include "fleet/fleetwrite.h"
#include "fleet/ui/frmFleet.h"
#include "link/serial/verifiedwrite.h"
#include "link/serialtrace.h"
#include "link/ui/frmAdvance.h"
#include "link/ui/frmClone.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include <QDateTime>
#include <QSettings>

namespace zr {

// Reads the settings store on each call instead of a cached member, so a switch made by
// setSerialTraceOn counts from the next transfer on.
bool MDIForm1::serialTraceOn() const
{
    return readSerialTraceSetting(openSettingsStore());
}

void MDIForm1::setSerialTraceOn(bool on)
{
    QSettings settings = openSettingsStore();
    storeSerialTraceSetting(settings, on);
    setCheck(QStringLiteral("miTrace"), on);
}

// The box shows two lines: the text for the id in `what`, then the question whether to go on. OK
// is the default button; any other answer counts as a refusal.
bool MDIForm1::confirmRadioTransfer(int what)
{
    return askUser(QMessageBox::Question, Tr::Product.text(languageCode()),
                   LoadText(what, languageCode()) + QLatin1Char('\n') +
                       LoadText(TextId::ContinueQuestion, languageCode()),
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool MDIForm1::verifyAfterWriteOn() const
{
    return readVerifySetting(openSettingsStore());
}

void MDIForm1::setVerifyAfterWriteOn(bool on)
{
    QSettings settings = openSettingsStore();
    storeVerifySetting(settings, on);
    setCheck(QStringLiteral("miVerify"), on);
}

void MDIForm1::ReadRadio()
{
    // Asked first, so a refusal leaves the transfer direction as it was as well as the image.
    if (!confirmRadioTransfer(TextId::ReadFromRadio))
        return;
    m_state.setTransferDirection(AppState::ReadFromRadio);
    // Only a complete read replaces the image. After a failed or cancelled
    // one the image, its baseline, the band limits and the views (with their
    // unstored edits) stay as they were.
    if (!readRadioInto(m_image))
        return;
    // The image's undo steps belong to the contents just replaced. They go before the views
    // reload, so no step can be run against the new image.
    clearImageHistory();
    RefreshAll();
    saveReadBackup(m_image);
}

// Runs the transfer with its dialog and applies the outcome to `target`. False means nothing was
// taken over, and ReadRadio relies on that to stop before it clears the history.
bool MDIForm1::readRadioInto(MemoryImage &target)
{
    return runCloneTransfer(TransferRequest::FullRead).applyTo(target);
}

// A backup that cannot be written is reported to the user and nothing more: the image that was
// read stays in use.
void MDIForm1::saveReadBackup(const MemoryImage &image)
{
    const BackupResult backup = saveBackup(image, QDateTime::currentDateTime());
    if (!backup.error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()),
             Tr::BackupFailed.text(languageCode()).arg(backup.error));
}

void MDIForm1::WriteRadio()
{
    if (!confirmRadioTransfer(TextId::WriteToRadio))
        return;
    m_state.setTransferDirection(AppState::WriteToRadio);
    runCloneTransfer(TransferRequest::FullWrite);
}

// Reads into local images, so the radio's contents never replace m_image. The outcome goes to the
// comparison as `radio` and to the backup as `opened`.
void MDIForm1::CompareWithRadio()
{
    // What Write would send: the grids stored first, as Write does.
    SaveAll();
    // The radio as it holds it, its tone tables too: a write would send the
    // image's over them.
    const TransferOutcome read = runCloneTransfer(TransferRequest::FullRead);
    MemoryImage radio;
    // A read that did not complete ends the command here, before a backup is saved or the
    // comparison opens.
    if (!read.applyAsHeldTo(radio))
        return;
    // A read is kept as a backup, this one too, as Read keeps it.
    MemoryImage opened;
    // The same outcome is applied a second time, now in the way ReadRadio does it, so one transfer
    // serves both the comparison and the backup.
    read.applyTo(opened);
    saveReadBackup(opened);
    frmCompare view(radio, m_image, compare::DiffScope::WriteRange,
                    Tr::CompareRadioIntro.text(languageCode()),
                    Tr::CompareRadio.text(languageCode()),
                    Tr::CompareOpenImage.text(languageCode()), languageCode(), this);
    execModal(view);
}

// Confirmed new band limits rebuild the image; every view reloads and the
// document starts again as "Untitled".
void MDIForm1::runModelInformation()
{
    frmModelInfo dialog(m_image, languageCode(), this);
    dialog.setMessageBoxes([this](const MessageBoxRequest &box) {
        return askUser(box.icon, box.title, box.text, box.buttons, box.defaultButton);
    });
    // This runs only when the dialog reports a reset, so closing it without one leaves the
    // history, the views and the file name alone.
    connect(&dialog, &frmModelInfo::imageReset, this, [this] {
        clearImageHistory();
        RefreshAll();
        CurrentFileName = QStringLiteral("Untitled");
    });
    execModal(dialog);
}

// The one path for full reads, full writes and the read for comparison. The dialog is set up
// completely before TransferDatas is called, and it is shown only if that returns true. The
// outcome is returned in both cases, so a caller has to check it before using the data.
TransferOutcome MDIForm1::runCloneTransfer(const TransferRequest &request)
{
    // With tracing off the name is empty, so m_lastTrace never goes on naming the trace of an
    // earlier transfer.
    m_lastTrace = serialTraceOn() ? newTraceFile(QDateTime::currentDateTime()) : QString();
    frmClone clone(m_image, request.traced(m_lastTrace), languageCode(),
                   transferPort(m_state.SerialPortNumber(), m_state.SerialDevicePath(),
                                serialDevices().devices()),
                   this);
    clone.setMessageBoxes([this](const MessageBoxRequest &box) {
        return askUser(box.icon, box.title, box.text, box.buttons, box.defaultButton);
    });
    // Reading back makes sense after a write only, and only if the user has switched it on. The
    // language is captured by value, so the check reports in the language in force when the
    // transfer began.
    if (!request.isRead() && verifyAfterWriteOn()) {
        const Language lang = languageCode();
        clone.setReadBack([lang](const MemoryImage &radioHolds, const MemoryImage &image) {
            return fleet::placesNotLanded(radioHolds, image, lang);
        });
    }
    if (clone.TransferDatas())
        execModal(clone);
    return clone.outcome();
}

void MDIForm1::runFleet()
{
    fleet::frmFleet dialog(m_image, languageCode(),
                           transferPort(m_state.SerialPortNumber(), m_state.SerialDevicePath(),
                                        serialDevices().devices()),
                           this);
    dialog.setMessageBoxes([this](const MessageBoxRequest &box) {
        return askUser(box.icon, box.title, box.text, box.buttons, box.defaultButton);
    });
    dialog.setVerifies(verifyAfterWriteOn());
    // The device path is left empty here, unlike for the dialog's own port above, so the state's
    // path cannot stand in for the number asked for. The device list is fetched anew on each call.
    dialog.deviceForNumber = [this](int number) {
        return transferPort(number, QString(), serialDevices().devices());
    };
    const QString lists = QString::fromLatin1(DialogFolders::RadioLists);
    // The three choosers read the language when they are called, and share one folder key. The
    // fileUsed callback below records a used file's folder under that same key, so the next
    // chooser can start from it.
    dialog.chooseListToLoad = [this, lists] {
        return openFileDialog(lists, toolbarText(Tr::FleetLoadList.text(languageCode())),
                              Tr::FleetListFilter.text(languageCode()));
    };
    dialog.chooseListToSave = [this, lists] {
        return saveFileDialog(lists, toolbarText(Tr::FleetSaveList.text(languageCode())),
                              QStringLiteral("radios.csv"),
                              Tr::FleetListFilter.text(languageCode()));
    };
    dialog.chooseLogFile = [this, lists] {
        return saveFileDialog(lists, Tr::FleetLogCaption.text(languageCode()),
                              QStringLiteral("fleet-log.csv"),
                              Tr::FleetLogFilter.text(languageCode()));
    };
    dialog.fileUsed = [this, lists](const QString &path) { rememberFolder(lists, path); };
    execModal(dialog);
}

void MDIForm1::runMemoryMap()
{
    runModal<frmMemoryMap>(m_image, languageCode(), this);
    updateCaption();
}

void MDIForm1::runCalibration()
{
    runModal<frmAdvance>(m_image, languageCode(),
                         transferPort(m_state.SerialPortNumber(), m_state.SerialDevicePath(),
                                      serialDevices().devices()),
                         serialTraceOn(), this);
    // Its Close stores values and its read takes the baseline.
    updateCaption();
}

// Takes over ownership. The source held before is destroyed by the assignment, so nothing may keep
// a pointer to it across this call.
void MDIForm1::setSerialDeviceSource(std::unique_ptr<SerialDeviceSource> source)
{
    m_serialDevices = std::move(source);
}

} // namespace zr
