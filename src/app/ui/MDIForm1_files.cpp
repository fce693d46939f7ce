// The main window's commands. Files: New, Open, Open Recent, backups, Save, Compare with File, and
// the whole-image steps of Edit > Undo and Redo.

#include "app/ui/MDIForm1.h"
#include "app/ui/MDIForm1_p.h"

#include "app/backups.h"
#include "app/dialogfolders.h"
#include "app/languagesetting.h"
#include "app/recentfiles.h"
#include "channels/channelcsv.h"
#include "compare/ui/frmCompare.h"
#include "io/datafile.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/filedialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTimer>

namespace zr {

namespace {

// Moves whole memory images between disk and the open m_image, and steps through the image's undo
// history. Open, Open Recent and the backup command first ask confirmDiscard, then hand a path to
// openDataFile, which replaces the image once acceptDataFile has passed the read result. Saving
// goes from SaveFileAs, which sets CurrentFileName, to StoreFile, which writes there. Image,
// baseline, history and CurrentFileName belong together: a refused file leaves all four as they
// were. Recent files and dialog folders are kept in the settings store, outside the image.
const QString DataFilter = QStringLiteral("VOD Data Files (*.dat)");
constexpr int RecentFileDelay = 2000; // ms after start before a given file joins the list

/// The Open dialog's filter: data files, then every file (a file saved
/// without the extension is still found).
QString openFilter(Language lang)
{
    // Qt separates filters with two semicolons and preselects the first, so data files stay the
    // default view. The save dialog uses DataFilter alone.
    return DataFilter + QStringLiteral(";;") + Tr::AllFilesFilter.text(lang);
}

} // namespace

void MDIForm1::NewImage()
{
    // Cancel is the preselected button, so a stray Enter keeps the image.
    if (askUser(QMessageBox::Warning, Tr::Product.text(languageCode()),
                Tr::ClearAllData.text(languageCode()), QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Cancel) == QMessageBox::Cancel)
        return;
    m_image.buildDefaultImage();
    // The recorded steps hold bytes of the image just thrown away and must not be applied to the
    // new one.
    clearImageHistory();
    RefreshAll();
}

// True means the caller may replace the image: nothing was unsaved, the user answered No, or the
// save went through. Callers ask this before showing their own file dialog.
bool MDIForm1::confirmDiscard()
{
    // A view that has not been created is null and counts as having no typed cells.
    const bool unstored = (m_channel.view && m_channel.view->hasUnstoredEdits()) ||
                          (m_vfo.view && m_vfo.view->hasUnstoredEdits());
    if (hasUnsavedChanges()) {
        const auto answer =
            askUser(QMessageBox::Warning, Tr::Product.text(languageCode()),
                    LoadText(TextId::SaveModified, languageCode()),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Anything other than Yes or No, such as closing the box, counts as Cancel.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        if (answer == QMessageBox::Yes) {
            if (unstored)
                SaveAll();
            // A cancelled or failed save keeps the image: nothing is lost.
            if (!SaveFileAs())
                return false;
        }
    }
    return true;
}

void MDIForm1::OpenFile()
{
    if (!confirmDiscard())
        return;
    const QString path =
        openFileDialog(QString::fromLatin1(DialogFolders::DataFiles),
                       commandTitle(QStringLiteral("miOpen")), openFilter(languageCode()));
    if (path.isEmpty())
        return;
    // The folder is remembered after a successful open only, so a refused file does not move the
    // next dialog's starting place.
    if (openDataFile(path, OpenFrom::Dialog))
        rememberFolder(QString::fromLatin1(DialogFolders::DataFiles), path);
}

bool MDIForm1::openStartFile(const QString &path)
{
    return openDataFile(path, OpenFrom::StartUp);
}

// Shared end of every open route; the OpenFrom value decides which messages appear, when the
// recent list is written and how much is refreshed. Returns false with image, history and
// CurrentFileName untouched if the file is refused.
bool MDIForm1::openDataFile(const QString &path, OpenFrom from)
{
    const OpenResult result =
        readDataFile(path, languageCode(), InputFile::FileOnly, looksLikeChannelList);
    if (!acceptDataFile(result, path, from))
        return false;
    m_image.replace(result.image);
    // The baseline has to follow the replacement, so that it is taken from the bytes just read.
    m_image.takeBaseline();
    clearImageHistory();
    CurrentFileName = path;
    if (from == OpenFrom::StartUp) {
        // Writing the settings waits for the disk: not before the window is
        // up (and at the latest on the way out).
        m_pendingRecentFile = path;
        // The path waits in m_pendingRecentFile, so whichever comes first, this timer or the way
        // out, can write it.
        QTimer::singleShot(RecentFileDelay, this, &MDIForm1::rememberPendingRecentFile);
    } else {
        rememberRecentFile(path);
    }
    if (from == OpenFrom::StartUp) {
        // Nothing but the image views shows the image; those that are not
        // loaded yet read it when they are.
        if (!m_viewsPending)
            refreshImageViews();
        updateCaption();
    } else {
        RefreshAll();
    }
    return true;
}

// Turns a read result into a yes or no for the caller and tells the user about a refusal. It never
// touches the image, which lets CompareWithFile use it too.
bool MDIForm1::acceptDataFile(const OpenResult &result, const QString &path, OpenFrom from)
{
    // At start-up the window is not shown yet: its message follows once it is.
    auto report = [this, from](QMessageBox::Icon icon, const QString &title, const QString &text) {
        // A zero timer fires once the event loop runs. Icon, title and text are captured by value
        // because the read result is gone by then.
        if (from == OpenFrom::StartUp)
            QTimer::singleShot(0, this, [this, icon, title, text] { tell(icon, title, text); });
        else
            tell(icon, title, text);
    };
    switch (result.status) {
    case OpenResult::Ok:
        break;
    case OpenResult::Unreadable:
    case OpenResult::NotAFile:
        // A listed file that has gone away is said so, and leaves the list;
        // so is a file named on the command line.
        if (from == OpenFrom::Recent) {
            // Being tested first, a recent entry is dropped for both statuses, whether the path
            // cannot be read or is not a file. The menu is rebuilt at once so the dead entry
            // cannot be picked again.
            QSettings settings = openSettingsStore();
            removeRecentFile(settings, path);
            rebuildRecentMenu();
            // The two-argument form of arg fills both places in one pass, so a "%2" inside the
            // path is not taken for a placeholder.
            report(QMessageBox::Warning, Tr::Product.text(languageCode()),
                   Tr::RecentUnreadable.text(languageCode())
                       .arg(QDir::toNativeSeparators(path), result.readError));
        } else if (result.status == OpenResult::NotAFile) {
            report(QMessageBox::Warning, result.title, result.message);
        } else if (from == OpenFrom::StartUp) {
            report(QMessageBox::Warning, Tr::Product.text(languageCode()),
                   Tr::StartFileUnreadable.text(languageCode())
                       .arg(QDir::toNativeSeparators(path), result.readError));
        }
        return false;
    case OpenResult::DecodeError:
    case OpenResult::BadSize:
    case OpenResult::BadTag: {
        // The file was read but its content refused. If it looks like a channel list, a second
        // line says so.
        QString text = result.message;
        if (result.channelList)
            text += QLatin1Char('\n') + Tr::OpenLooksLikeCsv.text(languageCode());
        report(QMessageBox::Critical, result.title, text);
        return false;
    }
    }
    return true;
}

void MDIForm1::CompareWithFile()
{
    // Typed cells count as the open image.
    SaveAll();
    const QString path =
        openFileDialog(QString::fromLatin1(DialogFolders::DataFiles),
                       commandTitle(QStringLiteral("miCompareFile")), openFilter(languageCode()));
    if (path.isEmpty())
        return;
    // The same checks and messages as Open; the open image stays as it is.
    const OpenResult result =
        readDataFile(path, languageCode(), InputFile::FileOnly, looksLikeChannelList);
    if (!acceptDataFile(result, path, OpenFrom::Dialog))
        return;
    rememberFolder(QString::fromLatin1(DialogFolders::DataFiles), path);
    // The file goes into an image of its own, so the comparison needs neither confirmDiscard nor a
    // change to m_image, its baseline or its history. It is a local and lasts until the modal
    // window closes.
    MemoryImage other;
    other.replace(result.image);
    const QString name = QFileInfo(path).fileName();
    frmCompare view(m_image, other, compare::DiffScope::WholeImage,
                    Tr::CompareFileIntro.text(languageCode()).arg(QDir::toNativeSeparators(path)),
                    Tr::CompareOpenImage.text(languageCode()), name, languageCode(), this);
    execModal(view);
}

void MDIForm1::OpenRecentFile(const QString &path)
{
    if (!confirmDiscard())
        return;
    openDataFile(path, OpenFrom::Recent);
}

void MDIForm1::OpenBackup()
{
    if (!confirmDiscard())
        return;
    const QString folder = backupFolder();
    // Creates the folder if it does not exist yet, so the fallback given to the dialog below is a
    // real place.
    QDir().mkpath(folder);
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::Backups),
                                        commandTitle(QStringLiteral("miOpenBackup")),
                                        openFilter(languageCode()), folder);
    if (path.isEmpty())
        return;
    // Save offers the backup's name, not its place: backups stay as read.
    if (openDataFile(path, OpenFrom::Dialog)) {
        rememberFolder(QString::fromLatin1(DialogFolders::Backups), path);
        // openDataFile has just set the full path. Cut to the bare name it becomes relative, and
        // saveFileDialog then joins it to the remembered data folder: "radio.dat" is offered as
        // that folder plus "radio.dat". The caption is updated again for the same reason.
        CurrentFileName = QFileInfo(path).fileName();
        updateCaption();
    }
}

QStringList MDIForm1::recentFiles() const
{
    return readRecentFiles(openSettingsStore());
}

// Runs the delayed write at most once per pending path; a later call finds the member empty and
// returns.
void MDIForm1::rememberPendingRecentFile()
{
    if (m_pendingRecentFile.isEmpty())
        return;
    // The member is emptied before the write starts, not after it.
    rememberRecentFile(std::exchange(m_pendingRecentFile, QString()));
}

void MDIForm1::rememberRecentFile(const QString &path)
{
    QSettings settings = openSettingsStore();
    addRecentFile(settings, path);
    rebuildRecentMenu();
}

// Builds the submenu again from the stored list, so callers change the settings first and then
// call this. Does nothing if there is no miRecent action.
void MDIForm1::rebuildRecentMenu()
{
    QAction *holder = m_actions.value(QStringLiteral("miRecent"));
    if (!holder)
        return;
    // The menu object is made once and reused; clear() below removes the entries of the previous
    // build.
    if (!m_recentMenu) {
        m_recentMenu = new QMenu(this);
        m_recentMenu->setObjectName(QStringLiteral("RecentMenu"));
    }
    holder->setMenu(m_recentMenu);
    m_recentMenu->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString name = QFileInfo(path).fileName();
        // A single ampersand would mark a shortcut key: "A&B.dat" has to be written "A&&B.dat" to
        // show as "A&B.dat".
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Numbers start at 1 and double as shortcut keys, while object names below start at 0. The
        // file name is filled in last, so a "%1" in it stays as typed.
        QAction *entry = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setObjectName(QStringLiteral("miRecent(%1)").arg(i));
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        entry->setData(path);
        // The lambdas hold their own copy of the path, since opening a file rebuilds this menu.
        connect(entry, &QAction::triggered, this, [this, path] {
            runTrapped([this, path] { OpenRecentFile(path); });
            updateCaption();
        });
    }
    if (!files.isEmpty()) {
        m_recentMenu->addSeparator();
        QAction *clear = m_recentMenu->addAction(Tr::RecentClear.text(languageCode()));
        clear->setObjectName(QStringLiteral("miRecentClear"));
        connect(clear, &QAction::triggered, this, [this] {
            QSettings settings = openSettingsStore();
            // The loop runs over a list read once beforehand, so removing entries from the
            // settings does not disturb it.
            for (const QString &path : recentFiles())
                removeRecentFile(settings, path);
            rebuildRecentMenu();
        });
    }
    // With no files the parent entry is greyed out instead of opening an empty submenu.
    holder->setEnabled(!files.isEmpty());
}

// Takes one whole-image step back or forward. Returns true only if the step was applied; with
// nothing to undo or redo it leaves before storing typed cells.
bool MDIForm1::runImageStep(bool undo)
{
    if (undo ? !m_history.canUndo() : !m_history.canRedo())
        return false;
    // Typed cells are stored first: a step whose bytes they changed no
    // longer applies, and any other edit stays.
    SaveAll();
    // Read before the step, because a step moves the history on and a refusal clears it, and the
    // message below still needs the label.
    const QString label = undo ? m_history.undoLabel() : m_history.redoLabel();
    const bool done = undo ? m_history.undo(m_image) : m_history.redo(m_image);
    if (!done) {
        // A refused step means the bytes no longer match what was recorded, so the whole history
        // goes, not just this step.
        clearImageHistory();
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()),
             Tr::UndoImageRefused.text(languageCode()).arg(label));
    }
    // The grids' own steps before and after this one stay undoable.
    refreshImageViews(true);
    updateHistoryCommands();
    updateCaption();
    return done;
}

// False covers both a cancelled dialog and a failed write; confirmDiscard relies on that to keep
// the image.
bool MDIForm1::SaveFileAs()
{
    const QString path =
        saveFileDialog(QString::fromLatin1(DialogFolders::DataFiles),
                       commandTitle(QStringLiteral("miSave")), CurrentFileName, DataFilter);
    if (path.isEmpty())
        return false;
    CurrentFileName = path;
    return StoreFile();
}

bool MDIForm1::StoreFile()
{
    // The zr:: prefix is needed: inside the class the plain name finds this method and hides the
    // free function. An empty string means the write succeeded.
    const QString error = zr::StoreFile(m_image, CurrentFileName);
    if (!error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(languageCode()), error);
        updateCaption();
        return false;
    }
    // Taken after a successful write only, so a failed save does not make the image count as
    // stored.
    m_image.takeBaseline();
    rememberRecentFile(CurrentFileName);
    rememberFolder(QString::fromLatin1(DialogFolders::DataFiles), CurrentFileName);
    updateCaption();
    return true;
}

QString MDIForm1::chooseOpenFileName(const QString &title, const QString &folder,
                                     const QString &filter)
{
    return chooseFileToOpen(this, title, folder, filter);
}

QString MDIForm1::chooseSaveFileName(const QString &title, const QString &path,
                                     const QString &filter)
{
    return chooseFileToSave(this, title, path, filter);
}

// Dialog titles come from the text of the matching command; an unknown tool gives an empty title.
QString MDIForm1::commandTitle(const QString &tool) const
{
    const QAction *action = toolAction(tool);
    return action ? toolbarText(action->text()) : QString();
}

// Each kind of file has its own remembered folder; fallbackFolder is handed on for when a kind has
// none.
QString MDIForm1::openFileDialog(const QString &kind, const QString &title, const QString &filter,
                                 const QString &fallbackFolder)
{
    const QSettings settings = openSettingsStore();
    return chooseOpenFileName(title, DialogFolders::last(settings, kind, fallbackFolder), filter);
}

QString MDIForm1::saveFileDialog(const QString &kind, const QString &title, const QString &name,
                                 const QString &filter)
{
    QSettings settings = openSettingsStore();
    QString preset = name;
    const QString folder = DialogFolders::last(settings, kind);
    // A name with a full path is offered as it is. A bare one such as "radio.csv" is placed in the
    // last folder of its kind, if there is one.
    if (QFileInfo(name).isRelative() && !folder.isEmpty())
        preset = QDir(folder).filePath(name);
    return chooseSaveFileName(title, preset, filter);
}

void MDIForm1::rememberFolder(const QString &kind, const QString &path)
{
    QSettings settings = openSettingsStore();
    DialogFolders::remember(settings, kind, path);
}

} // namespace zr
