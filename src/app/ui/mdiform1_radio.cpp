// The main window's commands. Radio transfers: Read, Write, the serial trace, the model information
// and the two service dialogs.

#include "app/ui/mdiform1.h"

#include "app/backups.h"
#include "app/languagesetting.h"
#include "link/serialtrace.h"
#include "link/ui/frmadvance.h"
#include "link/ui/frmclone.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "texts/textpairs.h"
#include <QDateTime>
#include <QSettings>

namespace zr {

// Reads the stored setting on each call, so a change made through setSerialTraceOn counts from the
// next transfer without any copy to keep in step.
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

void MDIForm1::ReadRadio()
{
    if (askUser(QMessageBox::Question, Tr::Product.text(LanguageCode),
                LoadText(1633, LanguageCode) + QLatin1Char('\n') + LoadText(1602, LanguageCode),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
        return;
    TransferDirection = 0;
    const TransferOutcome outcome = runCloneTransfer(0, 252, true);
    if (outcome == TransferOutcome::NotStarted)
        return;
    // Only a complete read replaces the image (runCloneTransfer commits it)
    // and is post-processed. After a failed or cancelled one the image, its
    // baseline, the band limits and the views (with their unstored edits)
    // stay as they were.
    if (outcome != TransferOutcome::Completed)
        return;
    finishRadioRead(m_image);
    m_history.clear();
    RefreshAll();
    saveReadBackup();
}

void MDIForm1::saveReadBackup()
{
    const BackupResult backup = saveBackup(m_image, QDateTime::currentDateTime());
    if (!backup.error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode),
             Tr::BackupFailed.text(LanguageCode).arg(backup.error));
}

void MDIForm1::WriteRadio()
{
    if (askUser(QMessageBox::Question, Tr::Product.text(LanguageCode),
                LoadText(1603, LanguageCode) + QLatin1Char('\n') + LoadText(1602, LanguageCode),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
        return;
    TransferDirection = 1;
    runCloneTransfer(0, 248, true);
}

// Confirmed new band limits rebuild the image; every view reloads and the
// document starts again as "Untitled".
void MDIForm1::runModelInformation()
{
    frmModelInfo dialog(m_image, LanguageCode, this);
    dialog.setConfirm([this](QWidget *, const QString &text, const QString &title) {
        return askUser(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                       QMessageBox::Ok) == QMessageBox::Ok;
    });
    connect(&dialog, &frmModelInfo::imageReset, this, [this] {
        m_history.clear();
        RefreshAll();
        CurrentFileName = QStringLiteral("Untitled");
    });
    execModal(dialog);
}

MDIForm1::TransferOutcome MDIForm1::runCloneTransfer(int dataStep, int exitStep, bool showPrg)
{
    frmClone clone(m_image, LanguageCode,
                   transferPort(SerialPortNumber, SerialDevicePath, serialDevices().devices()),
                   this);
    clone.setMessageBox([this](QWidget *, QMessageBox::Icon icon, const QString &title,
                               const QString &text, QMessageBox::StandardButtons buttons) {
        return askUser(icon, title, text, buttons, QMessageBox::NoButton);
    });
    const bool read = TransferDirection == 0;
    clone.TransferDirection = read ? CloneDirection::Read : CloneDirection::Write;
    clone.DataStep = quint16(dataStep);
    clone.ExitStep = quint16(exitStep);
    clone.ShowPrg = showPrg;
    m_lastTrace = serialTraceOn() ? newTraceFile(QDateTime::currentDateTime()) : QString();
    clone.TracePath = m_lastTrace;
    if (!clone.TransferDatas())
        return TransferOutcome::NotStarted;
    execModal(clone);
    if (!clone.isComplete())
        return TransferOutcome::Failed;
    // The read went into the window's staging copy; now that it is whole it
    // replaces the image.
    if (read)
        m_image.write(clone.firstAddress(), clone.receivedBytes());
    return TransferOutcome::Completed;
}

void MDIForm1::runMemoryMap()
{
    runModal<frmMemoryMap>(m_image, LanguageCode, this);
    updateCaption();
}

void MDIForm1::runCalibration()
{
    runModal<frmAdvance>(
        m_image, LanguageCode,
        transferPort(SerialPortNumber, SerialDevicePath, serialDevices().devices()),
        serialTraceOn(), this);
    // Its Close stores values and its read takes the baseline.
    updateCaption();
}

// Takes ownership of the source; the one held before is released.
void MDIForm1::setSerialDeviceSource(std::unique_ptr<SerialDeviceSource> source)
{
    m_serialDevices = std::move(source);
}

} // namespace zr
