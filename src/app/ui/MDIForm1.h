#pragma once

#include "app/appstate.h"
#include "app/commandlayout.h"
#include "channels/cellrules.h"
#include "image/imagehistory.h"
#include "image/memoryimage.h"
#include "link/serialports.h"
#include "link/transfer.h"
#include "texts/texts.h"
#include "widgets/imageview.h"
#include "widgets/messageboxes.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QToolBar;

namespace zr {

class frmTreeView;
struct OpenResult;

/// The frame of the program. It owns the memory image and the application
/// state (state(): language, tone list, open windows, transfer direction,
/// serial port) for the whole run, hosts the command bar, the navigation
/// tree, the child editors and the bottom panel, and runs every command by
/// its tool name.
///
/// Its code is split by command group: MDIForm1.cpp (start-up, the command
/// table, the layout, RefreshAll/SaveAll, the seams, events),
/// MDIForm1_files.cpp (New, Open, recent files, backups, Save, whole-image
/// undo), MDIForm1_radio.cpp (radio transfers, trace, service dialogs),
/// MDIForm1_lists.cpp (printing, CSV lists, the radio as text) and
/// MDIForm1_windows.cpp (child windows, panes, grid undo, language).
///
/// How an editor plugs in (one place each, nothing else to change):
///
/// - A modal dialog: add one row to buildCommandTable(), at the place its
///   comment marks, e.g.
///       {"miDTMF", [this] { runModal<frmDTMF>(image(), languageCode(), this); }},
///   runModal() builds the dialog, hands it this window's message box
///   handler when it takes one, shows it modally over this window (through
///   the execModal() seam) and returns its result. The navigation tree reaches
///   the same row, since a tree click is SaveAll() followed by dispatch().
///   A row may throw to end its command: dispatch() swallows it silently.
/// - The channel grid and the VFO window: fill in createImageViews(), the
///   one factory of both; each window implements ImageView and is handed
///   over with adoptImageView(), e.g.
///       if (!m_channel.view) {
///           auto *grid = new frmChannel(image(), languageCode(),
///                                       state().ToneList(), m_cellCursor);
///           adoptImageView(m_channel, grid, grid);
///           connect(&m_state, &AppState::languageCodeChanged, grid,
///                   &CellGridWindow::setLanguage);
///       }
///   RefreshAll(), SaveAll(), "miChannel", "miVFO", "miCloseAll", the tree and
///   the question asked before Open then reach them through channelView() and
///   vfoView(). A window whose unstored edits change may call updateCaption().
/// - The option signal panel: showSignalPanel() keeps it in m_signalPanel,
///   which "miCloseAll" closes, and keeps OpenWindows bit 3 by its
///   shownChanged() signal.
/// - The radio transfer: runCloneTransfer() runs a TransferRequest in the
///   clone window, on the port and with the trace the user chose, and says
///   how it ended; ReadRadio() and WriteRadio() ask, set the state's
///   TransferDirection, and a complete read is applied to the image
///   (TransferOutcome::applyTo) and post-processed.
/// - The serial port: the state's SerialPortNumber (1-20), or its
///   SerialDevicePath when set, is the port every transfer uses.
/// - The two service dialogs behind Shift+Ctrl+Alt clicks on the progress
///   bar: runMemoryMap() (right button) and runCalibration() (left button).
/// - Start-up: the channel grid and VFO window are loaded when the window
///   is first shown; code that needs them earlier goes through
///   loadImageViews() (SaveAll(), RefreshAll(), channelView() and vfoView()
///   already do).
///
/// No window holds a reference to the state: dialogs take the language (a
/// value) when they open; long-lived child windows (grids, tree, option
/// signal panel) take the language and tone list as values and follow a
/// language change through the state's languageCodeChanged() signal, which
/// this window connects to their setLanguage() before it refreshes them.
///
/// The baseline of the image is taken by New, Open, a successful Save and a
/// complete radio read (and by editors that rebuild the image); SaveAll()
/// only stores.
///
/// Every message box goes through the handler of setMessageBoxes() (real
/// boxes while none is set), which the dialogs it opens are given too; every
/// file dialog, print dialog and modal window goes through a virtual seam
/// (chooseOpenFileName(), chooseSaveFileName(), choosePrinter(),
/// execModal()), so a test answers them. File dialogs go through
/// openFileDialog() and saveFileDialog(), which start in the folder last used
/// for the kind of file (a DialogFolders kind); a command that has read or
/// written the file chosen remembers its folder with rememberFolder().
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    /// Runs the whole start-up: stored language, tone list, default image,
    /// RefreshAll, progress bar at 0; the channel grid and VFO window are
    /// loaded, and the grid shown, when the window is first shown.
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // ---- Shell state --------------------------------------------------------
    /// The state shared with the windows this one opens (language, tone
    /// list, open windows, transfer direction, serial port).
    AppState &state() { return m_state; }
    const AppState &state() const { return m_state; }
    /// The name offered by the Save dialog (and shown in the caption).
    QString CurrentFileName;
    /// Bit 0 tree pane, bit 1 toolbar, bit 2 bottom panel.
    quint8 ViewFlags = 7;

    /// Where the port dialog and the transfers learn which serial devices
    /// are present; the system's by default.
    const SerialDeviceSource &serialDevices() const { return *m_serialDevices; }
    void setSerialDeviceSource(std::unique_ptr<SerialDeviceSource> source);

    MemoryImage &image() { return m_image; }
    const MemoryImage &image() const { return m_image; }
    Language languageCode() const { return m_state.LanguageCode(); }
    QMdiArea *mdiArea() const { return m_mdi; }

    /// The channel grid and VFO window, or nullptr while not loaded. Asked
    /// for before the start-up has loaded them, they are loaded at once.
    ImageView *channelView() const;
    ImageView *vfoView() const;

    // ---- Operations ---------------------------------------------------------
    /// Loads the command layout of the language and reloads every open view.
    void RefreshAll();
    /// Stores the channel grid and the VFO window into the image.
    void SaveAll();
    /// Shows or hides the tree pane, toolbar and bottom panel by ViewFlags.
    void ApplyViewFlags();
    /// Runs the command `tool`; a name without a row does nothing. A failure
    /// inside a command ends it silently.
    void dispatch(const QString &tool);
    /// Caption: file name, "[*]" marker while there are unsaved changes
    /// (hasUnsavedChanges()), and the product name.
    void updateCaption();
    /// Whether there are changes not saved to a file: the image differs from
    /// the baseline of the last Open, Save, New or radio read, or a view holds
    /// edits it has not stored into the image yet.
    bool hasUnsavedChanges() const;

    /// Opens the data file given on the command line, before the window is
    /// shown: the same checks and messages as Open (a message is shown once
    /// the window is up). Returns whether the file was opened.
    bool openStartFile(const QString &path);

    /// The memory channels in use, for the priority-channel list: the rows
    /// of the channel grid (loaded, not shown, when needed) with a receive
    /// frequency, or the stored receive frequencies when no grid answers.
    QList<int> programmedChannels();

    /// Tool names of the dispatcher, in its order of matching.
    QStringList commandNames() const;
    /// The current command bar action of `tool`, or nullptr.
    QAction *toolAction(const QString &tool) const;
    /// The navigation tree window.
    frmTreeView *treeView() const { return m_tree; }
    /// Whether the last RefreshAll used the layout file (false: built-in copy).
    bool layoutFromFile() const { return m_layoutFromFile; }
    /// The layout file the last RefreshAll read ("" when none was found).
    QString layoutPath() const { return m_layoutPath; }
    /// Folder the layout files are read from. By default the program's own
    /// folder, then the data folder of an installed program.
    void setLayoutFolder(const QString &folder) { m_layoutFolder = folder; }
    /// The folders searched for the layout files, in order.
    QStringList layoutFolders() const;

    /// Runs a modal dialog over this window: `Dlg` is built from `args`
    /// (pass `this` as its parent), takes this window's message box handler
    /// when it shows message boxes, and is shown through execModal().
    template <class Dlg, class... Args> int runModal(Args &&...args)
    {
        Dlg dialog(std::forward<Args>(args)...);
        if constexpr (requires { dialog.setMessageBoxes(m_messageBoxes); })
            dialog.setMessageBoxes(m_messageBoxes);
        return execModal(dialog);
    }

    // ---- File commands ------------------------------------------------------
    void NewImage();
    /// Asks about unsaved changes, then reads a data file into the image.
    void OpenFile();
    /// Save dialog, then StoreFile. Returns false when cancelled or failed.
    bool SaveFileAs();
    /// Writes the image to CurrentFileName; shows the error on failure.
    bool StoreFile();
    void PrintChannels();
    /// Stores the grids, then shows what a data file chosen in the Open
    /// dialog holds differently from the open image, which stays as it is.
    void CompareWithFile();
    void ReadRadio();
    void WriteRadio();
    /// Stores the grids, reads the radio into an image of its own (the
    /// open image is not touched), keeps that read as a backup and shows
    /// what writing the open image would change, the calibration block
    /// apart as not written.
    void CompareWithRadio();

    // ---- Recent files, backups and channel lists ------------------------------
    /// Open Recent: the Open question, then `path`; a file that cannot be
    /// read is named in a message and taken out of the list.
    void OpenRecentFile(const QString &path);
    /// The Open question, then the Open dialog in the backups folder.
    void OpenBackup();
    /// Reads a channel list (CSV) and shows what taking it would do (rows
    /// taken, channels replaced, rows skipped, where they go); on OK the
    /// rows go into the channel grid as one step of Undo.
    void ImportCsv();
    /// Stores the grids, then writes the programmed channels as a channel list.
    void ExportCsv();
    /// Stores the grids, then writes the whole image as a radio text.
    void ExportText();
    /// Reads a radio text and applies it to the image as one step of the
    /// image history (the grids are stored first and refreshed after); says
    /// how many fields and channels changed, or lists the errors and changes
    /// nothing.
    void ImportText();
    /// Takes back the last step of the open image's one history, in the
    /// order the user made them: an edit in the channel grid or the VFO
    /// window (its window is brought to the front), or a whole-image step
    /// (an imported text, in every view). Edit > Undo and the grids' Ctrl+Z
    /// both run it. A whole-image step that no longer applies is refused
    /// with a message, and the whole-image steps are forgotten.
    void Undo();
    /// Makes the step last taken back again.
    void Redo();
    /// The whole-image steps; emptied whenever the image is replaced as a
    /// whole (New, Open, a radio read, new band limits).
    const ImageHistory &imageHistory() const { return m_history; }

    /// The data files Open Recent offers, newest first.
    QStringList recentFiles() const;
    /// Whether every radio transfer writes a serial trace into traceFolder()
    /// (the check item "miTrace", kept in the settings store).
    bool serialTraceOn() const;
    void setSerialTraceOn(bool on);
    /// Whether every write is read back and compared (the check item
    /// "miVerify", kept in the settings store; off at first).
    bool verifyAfterWriteOn() const;
    void setVerifyAfterWriteOn(bool on);
    /// The trace file of the last transfer ("" when none was written).
    QString lastTracePath() const { return m_lastTrace; }

    /// How this window, and the dialogs it opens, show their message boxes
    /// (real ones while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }

protected:
    // ---- Seams: every file dialog and modal window goes through these, so
    // tests answer them without a running dialog (message boxes go through
    // setMessageBoxes()). ------------------------------------------------------
    /// The Open dialog titled `title`, showing `folder` first ("" for the
    /// working folder); "" when cancelled.
    virtual QString chooseOpenFileName(const QString &title, const QString &folder,
                                       const QString &filter);
    /// The Save dialog titled `title`, preset to `path` (a name, or a name in
    /// a folder); "" when cancelled.
    virtual QString chooseSaveFileName(const QString &title, const QString &path,
                                       const QString &filter);
    /// The print dialog on `printer`; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer);
    /// Shows `dialog` modally and returns its result.
    virtual int execModal(QDialog &dialog);

    /// A question through the message box handler; afterwards the keyboard focus is back on
    /// the control that had it.
    QMessageBox::StandardButton askUser(QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton);
    /// The Open dialog for a kind of file (a DialogFolders kind), in the
    /// folder last used for it (else `fallbackFolder`).
    QString openFileDialog(const QString &kind, const QString &title, const QString &filter,
                           const QString &fallbackFolder = QString());
    /// The Save dialog for a kind of file, preset to `name` in the folder
    /// last used for it (a `name` with a folder of its own keeps it).
    QString saveFileDialog(const QString &kind, const QString &title, const QString &name,
                           const QString &filter);
    /// A file dialog's title: the caption of the command `tool` opens it for,
    /// as the toolbar shows it ("Import CSV").
    QString commandTitle(const QString &tool) const;
    /// Remembers the folder of `path` for the next dialog of `kind`: called
    /// once the file chosen was read or written, so a failed open or save
    /// leaves the folder as it was.
    void rememberFolder(const QString &kind, const QString &path);

    // ---- Extension points filled in by the editors' own work ---------------
    /// Creates the channel grid and VFO window, hidden, if not loaded.
    virtual void createImageViews();
    /// Loads them if they are not loaded yet, finishing the start-up (the
    /// grid shown) if that has not happened.
    void loadImageViews();
    /// Creates the option signal panel if not loaded, runs its RefreshAll,
    /// shows it and brings it to the front.
    virtual void showSignalPanel();
    /// Runs `request` in the clone window on the chosen port, with a serial
    /// trace when the user wants one; touches no image (a read's bytes are
    /// in the outcome).
    virtual TransferOutcome runCloneTransfer(const TransferRequest &request);
    /// "Program Several Radios": the open image to a fleet of radios.
    virtual void runFleet();
    /// Memory map editor (right button) and calibration dialog (left button).
    virtual void runMemoryMap();
    virtual void runCalibration();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    /// No context menu of bands: the panes follow ViewFlags only.
    QMenu *createPopupMenu() override { return nullptr; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    /// A loaded child window that shows image data.
    struct ImageViewSlot
    {
        QPointer<QMdiSubWindow> sub;
        ImageView *view = nullptr;
    };
    /// Puts `window` into the MDI area, hidden, and keeps it in `slot` until
    /// it is destroyed. The channel grid's slot also sets OpenWindows bit 0.
    void adoptImageView(ImageViewSlot &slot, QWidget *window, ImageView *view);
    /// Shows the slot's window and brings it in front of the other children.
    void showImageView(ImageViewSlot &slot);

    ImageViewSlot m_channel;
    ImageViewSlot m_vfo;
    QPointer<QWidget> m_signalPanel;
    /// The last entered cell of the channel and VFO grids, shared by both.
    CellCursor m_cellCursor;

private:
    using Command = std::pair<QString, std::function<void()>>;
    void buildCommandTable();
    void finishStartup();
    /// Reloads the channel grid and the VFO window from the image; with
    /// `keepHistory` their undo histories stay (the image changed by a
    /// whole-image step).
    void refreshImageViews(bool keepHistory = false);
    void loadCommandLayout();
    void applyLanguage();
    void switchLanguage(Language lang);
    void closeAllWindows();
    void runModelInformation();
    void tileWindows(Qt::Orientation orientation);
    void arrangeIcons();
    void toggleViewFlag(int bit);
    void setCheck(const QString &tool, bool on);
    void syncCheckMarks();
    void runTrapped(const std::function<void()> &command);
    void tell(QMessageBox::Icon icon, const QString &title, const QString &text);
    bool confirmDiscard();
    enum class OpenFrom { Dialog, Recent, StartUp };
    bool openDataFile(const QString &path, OpenFrom from);
    /// Whether a data file read for Open (or a comparison) can be taken;
    /// otherwise says why, as Open does, and returns false.
    bool acceptDataFile(const OpenResult &result, const QString &path, OpenFrom from);
    /// Whose step an entry of the open image's history is.
    enum class HistoryOwner { ChannelGrid, VfoGrid, Image };
    void runHistory(bool undo);
    /// Whether the entry on top of the undo (redo) list can be run; entries
    /// whose step is gone are dropped on the way.
    bool canRunHistory(bool undo);
    /// A new step of `owner` was made: it goes on top, nothing is redone.
    void noteHistoryStep(HistoryOwner owner);
    /// `owner`'s steps are gone (its window refreshed or closed).
    void forgetHistory(HistoryOwner owner);
    /// Forgets the whole-image steps (the image was replaced as a whole).
    void clearImageHistory();
    void updateHistoryCommands();
    void showShortcuts();
    void rememberRecentFile(const QString &path);
    void rememberPendingRecentFile();
    void rebuildRecentMenu();
    /// Reads the whole radio into `target`, the open image or a staging one:
    /// the read in the clone window, then, once it is complete, the steps
    /// that follow a read. Returns whether it completed; after a failed or
    /// cancelled read `target` is unchanged.
    bool readRadioInto(MemoryImage &target);
    /// Keeps a complete read's `image` as a backup; a warning when it cannot.
    void saveReadBackup(const MemoryImage &image);
    /// Asks whether to go on with the transfer the numbered text `what`
    /// names; true for OK.
    bool confirmRadioTransfer(int what);
    bool runImageStep(bool undo);
    /// The lines of a paste the channel grid did not take, in a message.
    void reportRowsNotPasted(const QStringList &lines);

    AppState m_state;
    MemoryImage m_image;
    ImageHistory m_history;
    /// The open image's history: whose step each entry is, oldest first.
    std::vector<HistoryOwner> m_undoOrder;
    std::vector<HistoryOwner> m_redoOrder;
    QList<Command> m_commands;
    QHash<QString, QAction *> m_actions;
    QList<QPointer<QObject>> m_layoutObjects;
    QString m_layoutFolder;
    QString m_layoutPath;
    bool m_layoutFromFile = false;
    QString m_treeCaption;
    bool m_inConstructor = false;
    bool m_viewsPending = false;
    QStringList m_reportedLayoutProblems;
    QTranslator m_qtTranslator;
    bool m_translatorInstalled = false;

    QMdiArea *m_mdi = nullptr;
    QToolBar *m_toolBar = nullptr;
    QDockWidget *m_treeDock = nullptr;
    frmTreeView *m_tree = nullptr;
    QDockWidget *m_progressDock = nullptr;
    QWidget *m_progressPanel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPointer<QMenu> m_recentMenu;
    QString m_lastTrace;
    QString m_pendingRecentFile;
    std::unique_ptr<SerialDeviceSource> m_serialDevices;
    MessageBoxHandler m_messageBoxes;
};

} // namespace zr
