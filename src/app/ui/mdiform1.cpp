/*
 * Runs the main window: named commands from the menus, toolbar and tree pass through dispatch() to
 * a table of handlers, which edit, load, save, print or transfer one shared memory image. The
 * channel and VFO windows keep edits in their own cells until SaveAll() stores them, so saving,
 * exporting, printing and writing the radio store first, and work that replaces the image
 * refreshes the windows afterwards. m_viewsPending delays building both windows until the first
 * show or the first need. m_history holds undo steps for the whole image and is emptied when a
 * different image comes in.
 */
#include "app/ui/mdiform1.h"

#include "app/backups.h"
#include "app/buildinfo.h"
#include "app/datafile.h"
#include "app/dialogfolders.h"
#include "app/inputfile.h"
#include "app/languagesetting.h"
#include "app/recentfiles.h"
#include "app/ui/channelprinter.h"
#include "app/ui/frmabout.h"
#include "app/ui/frmshortcuts.h"
#include "app/ui/frmtreeview.h"
#include "app/ui/programicon.h"
#include "app/ui/toolicon.h"
#include "channels/channelcsv.h"
#include "channels/channelimport.h"
#include "channels/channelprinttable.h"
#include "channels/ui/channelrowseditor.h"
#include "channels/ui/frmChannel.h"
#include "channels/ui/frmImportPreview.h"
#include "channels/ui/frmVFO.h"
#include "channels/ui/gridkeys.h"
#include "image/codecs.h"
#include "link/cloneengine.h"
#include "link/serial/systemserialdevices.h"
#include "link/serialports.h"
#include "link/serialtrace.h"
#include "link/ui/frmEmbMsg.h"
#include "link/ui/frmadvance.h"
#include "link/ui/frmclone.h"
#include "link/ui/frmcomport.h"
#include "settings/ui/frmKeySet.h"
#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptFeatures.h"
#include "settings/ui/frmOptSignal.h"
#include "settings/ui/frmRadio.h"
#include "signalling/ui/frm5Tone.h"
#include "signalling/ui/frmDTMF.h"
#include "signalling/ui/frmMSK.h"
#include "signalling/ui/frmStun.h"
#include "textform/textexport.h"
#include "textform/textimport.h"
#include "textform/ui/frmTextErrors.h"
#include "texts/textpairs.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstring>
#include <exception>

// Resources of a static library are registered by hand, outside any namespace.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace zr {

namespace {

const QString DataFilter = QStringLiteral("VOD Data Files (*.dat)");
/// The last device path typed into the port dialog, offered there again.
const QString RecentDevicePathKey = QStringLiteral("RecentDevicePath");
constexpr qsizetype MaxDevicePathLength = 4096;
constexpr int ReportedRows = 10;      // lines of a paste report shown
constexpr int RecentFileDelay = 2000; // ms after start before a given file joins the list

QSettings settingsStore()
{
    return openSettingsStore();
}
// A twip is 1/1440 inch, so 4000 / 1440 * 96 = 266.7, rounded to 267 pixels.
constexpr int TreeBandWidth = 267; // 4000 twips at 96 dpi
constexpr const char *MaximiseOnShow = "zrMaximiseOnShow";

/// A menu caption as a toolbar button label: "打开(&O)..." gives "打开",
/// "&Open..." gives "Open".
QString toolbarText(QString caption)
{
    // The bracketed access key goes first: with the ampersand already removed, "(O)" would no
    // longer match and would stay in the label.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    caption.remove(accessKey);
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption.remove(QLatin1Char('&')).trimmed();
}

/// The Open dialog's filter: data files, then every file (a file saved
/// without the extension is still found).
QString openFilter(Language lang)
{
    return DataFilter + QStringLiteral(";;") + Tr::AllFilesFilter.text(lang);
}

/// Commands that run an action of the current grid window and show its keys
/// without binding them (a second binding would make the key ambiguous).
bool isGridHistoryTool(const QString &tool)
{
    return tool == QLatin1String("miUndo") || tool == QLatin1String("miRedo");
}

// Tools whose tick shows a state. loadCommandLayout() makes them checkable even if the layout does
// not ask for it, since setCheck() has no effect on a plain action.
bool isCheckTool(const QString &tool)
{
    static const QStringList names{"miTreeView", "miToolBar", "miStatusBar", "miChinese",
                                   "miEnglish"};
    return names.contains(tool);
}

} // namespace

// Builds the frame and the command table, then sets the state, and calls RefreshAll() last,
// because that uses the toolbar, the bottom band, ViewFlags and LanguageCode.
MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
    // Paths in this resource resolve only from here on, so it comes before the icon and the
    // command layout are loaded.
    initShellResources();
    setObjectName(QStringLiteral("MDIForm1"));
    if (QApplication::windowIcon().isNull())
        setWindowIcon(programIcon());
    m_serialDevices = std::make_unique<SystemSerialDevices>();

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The current grid decides what Undo and Redo act on, so each change of subwindow evaluates
    // both again.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MDIForm1::updateHistoryCommands);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A visible toggle action would appear in the main window's context menu and hide the bar
    // without changing ViewFlags.
    m_toolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // Bottom panel with the progress bar across its whole width.
    m_bottomBand = new QDockWidget(this);
    m_bottomBand->setObjectName(QStringLiteral("PicCloneBand"));
    m_bottomBand->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar removes the caption strip.
    m_bottomBand->setTitleBarWidget(new QWidget(m_bottomBand));
    m_picClone = new QWidget(m_bottomBand);
    m_picClone->setObjectName(QStringLiteral("PicClone"));
    auto *panelLayout = new QVBoxLayout(m_picClone);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    m_prgClone = new QProgressBar(m_picClone);
    m_prgClone->setObjectName(QStringLiteral("PrgClone"));
    m_prgClone->setRange(0, 100);
    m_prgClone->setTextVisible(false);
    m_prgClone->setMaximumHeight(16);
    // Clicks on the bar with modifier keys held open two further dialogs, see eventFilter().
    m_prgClone->installEventFilter(this);
    panelLayout->addWidget(m_prgClone);
    m_bottomBand->setWidget(m_picClone);
    addDockWidget(Qt::BottomDockWidgetArea, m_bottomBand);

    buildCommandTable();

    // Start-up.
    setWindowTitle(Tr::Product.text(Language::English));
    {
        QString problem;
        QSettings settings = openSettingsStore(&problem);
        if (!problem.isEmpty())
            qWarning().noquote() << QStringLiteral("ZR740 UV: settings file %1; the settings are "
                                                   "neither read nor kept")
                                        .arg(problem);
        LanguageCode = readStoredLanguage(settings);
    }
    // Bit value 1 is the tree, 2 the toolbar and 4 the bottom panel, so 7 shows all three.
    ViewFlags = 7;
    OpenWindows = 1;
    SerialPortNumber = 1;
    ToneList = buildToneList(LanguageCode);
    CurrentFileName = QStringLiteral("Untitled.tw");
    m_image.resetBandLimits();
    m_image.buildDefaultImage();
    applyLanguage();
    // m_viewsPending is not set yet at this point, so without this flag RefreshAll() would build
    // and fill both grid windows here, before a start file could be read.
    m_inConstructor = true;
    RefreshAll();
    m_inConstructor = false;
    m_prgClone->setValue(0);
    // The channel grid and VFO window are loaded, and the grid shown, when
    // the window is shown (showEvent()), so that a file given at start is
    // read into the image first and the views are filled once. Whatever
    // needs them sooner loads them on the spot (loadImageViews()).
    m_viewsPending = true;
}

void MDIForm1::finishStartup()
{
    if (!m_viewsPending)
        return;
    // Cleared before the refresh: refreshImageViews() calls back here while the flag is set, and
    // the two would recurse without end.
    m_viewsPending = false;
    refreshImageViews();
    showImageView(m_channel);
    // A frequency can be typed right away.
    if (m_channel.sub && m_channel.sub->widget())
        m_channel.sub->widget()->setFocus(Qt::OtherFocusReason);
    updateCaption();
}

// Either finishes the delayed start, which also fills both windows and shows the channel grid, or
// recreates just the window that has been closed since.
void MDIForm1::loadImageViews()
{
    if (m_viewsPending)
        finishStartup();
    else
        createImageViews();
}

void MDIForm1::showEvent(QShowEvent *event)
{
    // The grid is there from the window's first paint on: one paint pass.
    if (m_viewsPending)
        finishStartup();
    QMainWindow::showEvent(event);
}

// Callers may ask before the window was shown; the delayed load is then done here, hence the
// const_cast in a const getter. The result is null after the grid was closed, until something
// creates it again.
ImageView *MDIForm1::channelView() const
{
    if (m_viewsPending)
        const_cast<MDIForm1 *>(this)->finishStartup();
    return m_channel.view;
}

ImageView *MDIForm1::vfoView() const
{
    if (m_viewsPending)
        const_cast<MDIForm1 *>(this)->finishStartup();
    return m_vfo.view;
}

MDIForm1::~MDIForm1()
{
    // Child editors hold references into this window's state: let them go
    // while that state still exists.
    delete m_mdi;
    m_mdi = nullptr;
    if (m_translatorInstalled)
        QCoreApplication::removeTranslator(&m_qtTranslator);
}

// ---- Command table -----------------------------------------------------------

void MDIForm1::buildCommandTable()
{
    // One row per tool, in the order the names are matched. Rows of editors
    // that are not part of the program yet are marked where they belong.
    m_commands = {
        {"miNew", [this] { NewImage(); }},
        {"miOpen", [this] { OpenFile(); }},
        {"miSave",
         [this] {
             // Save asks for a name on every call. The cells are stored first, since StoreFile()
             // writes the image and knows nothing of the grids.
             SaveAll();
             SaveFileAs();
         }},
        {"miPrint", [this] { PrintChannels(); }},
        {"miExit",
         [this] {
             // Stores the cells, then leaves the same way as the window's close button, so
             // closeEvent() asks about unsaved changes. If storing throws, the command ends there
             // and the window stays open.
             SaveAll();
             close();
         }},
        {"miModel", [this] { runModelInformation(); }},
        {"miChannel",
         [this] {
             // A closed window is rebuilt before it is shown, as showImageView() does nothing for
             // an empty slot.
             loadImageViews();
             showImageView(m_channel);
         }},
        {"miVFO",
         [this] {
             loadImageViews();
             showImageView(m_vfo);
         }},
        {"miCommonSet",
         [this] {
             const QList<int> channels = programmedChannels();
             runModal<frmOptFeatures>(image(), LanguageCode, channels, this);
         }},
        {"miKeySet", [this] { runModal<frmKeySet>(image(), LanguageCode, this); }},
        {"miDTMF", [this] { runModal<frmDTMF>(image(), LanguageCode, this); }},
        {"miMSK", [this] { runModal<frmMSK>(image(), LanguageCode, this); }},
        {"mi5Tone", [this] { runModal<frm5Tone>(image(), LanguageCode, this); }},
        {"miRadio", [this] { runModal<frmRadio>(image(), LanguageCode, this); }},
        {"miMessage", [this] { runModal<frmEmbMsg>(image(), LanguageCode, this); }},
        {"miRead", [this] { ReadRadio(); }},
        {"miWrite",
         [this] {
             // The transfer sends m_image, so cells not yet stored would be missing from what the
             // radio gets.
             SaveAll();
             WriteRadio();
         }},
        {"miTreeView", [this] { toggleViewFlag(0); }},
        {"miToolBar", [this] { toggleViewFlag(1); }},
        {"miStatusBar", [this] { toggleViewFlag(2); }},
        {"miCascade", [this] { m_mdi->cascadeSubWindows(); }},
        {"miTileV", [this] { tileWindows(Qt::Vertical); }},
        {"miTileH", [this] { tileWindows(Qt::Horizontal); }},
        {"miArrange", [this] { arrangeIcons(); }},
        {"miCloseAll", [this] { closeAllWindows(); }},
        {"miAbout", [this] { runModal<frmAbout>(LanguageCode, this); }},
        {"miComPort",
         [this] {
             QSettings settings = settingsStore();
             QString recent = settings.value(RecentDevicePathKey).toString();
             // An overlong stored path counts as none. The copy in "before" is taken after this
             // check, so the settings are written only if the dialog itself changed the path, and
             // a dropped value is not overwritten with an empty one.
             if (recent.size() > MaxDevicePathLength)
                 recent.clear();
             const QString before = recent;
             runModal<frmComPort>(SerialPortNumber, SerialDevicePath, recent, serialDevices(),
                                  LanguageCode, this);
             if (recent != before)
                 settings.setValue(RecentDevicePathKey, recent);
         }},
        {"miChinese", [this] { switchLanguage(Language::Chinese); }},
        {"miEnglish", [this] { switchLanguage(Language::English); }},
        {"miSignal", [this] { showSignalPanel(); }},
        {"miStun", [this] { runModal<frmStun>(image(), LanguageCode, this); }},
        // Beyond the radio's own commands: backups, channel lists, the trace.
        {"miOpenBackup", [this] { OpenBackup(); }},
        {"miImportCsv", [this] { ImportCsv(); }},
        {"miExportCsv", [this] { ExportCsv(); }},
        {"miImportText", [this] { ImportText(); }},
        {"miExportText", [this] { ExportText(); }},
        {"miTrace", [this] { setSerialTraceOn(!serialTraceOn()); }},
        {"miUndo", [this] { runGridHistory(true); }},
        {"miRedo", [this] { runGridHistory(false); }},
        {"miShortcuts", [this] { showShortcuts(); }},
    };
}

// Numbers of the channels in use, for the optional features dialog. The grid is asked first,
// because its cells can be newer than the image. If it is gone or gives no list, a channel from 1
// to 128 counts as used when its receive frequency decodes to a text that is not empty.
QList<int> MDIForm1::programmedChannels()
{
    loadImageViews();
    if (m_channel.view) {
        if (const auto rows = m_channel.view->programmedChannels())
            return *rows;
    }
    constexpr int MemoryChannels = 128;
    QList<int> channels;
    for (int n = 1; n <= MemoryChannels; ++n)
        if (!decodeFrequency(m_image, n, Side::Rx).isEmpty())
            channels << n;
    return channels;
}

QStringList MDIForm1::commandNames() const
{
    QStringList names;
    for (const Command &c : m_commands)
        names << c.first;
    return names;
}

// Runs the first table row whose name matches; an unknown name, such as the empty one of the tree
// root, runs nothing. Ticks, history commands and title are brought up to date in either case, and
// also after a failure, because runTrapped() lets no exception out.
void MDIForm1::dispatch(const QString &tool)
{
    for (const Command &c : m_commands) {
        if (c.first == tool) {
            runTrapped(c.second);
            break;
        }
    }
    // A checkable action flips its own tick when clicked. Choosing English while English is active
    // would untick it; this puts the tick back from the real state.
    syncCheckMarks();
    updateHistoryCommands();
    updateCaption();
}

// Exceptions must not travel through Qt's event loop, which does not support them. Whatever the
// command changed before it threw stays changed.
void MDIForm1::runTrapped(const std::function<void()> &command)
{
    // A failing command ends where it failed, without a message.
    try {
        command();
    } catch (...) {
    }
}

// ---- RefreshAll / SaveAll ----------------------------------------------------

void MDIForm1::RefreshAll()
{
    // Each call replaces the actions and menus, since the layout file depends on the language.
    // QAction pointers kept from before a refresh are therefore no longer valid.
    loadCommandLayout();
    // The band "StatusBar" is always hidden: the window has none at all
    // (building one costs start-up time for nothing).
    if (QStatusBar *bar = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->hide();
    syncCheckMarks();
    // The tree and its dock are made once, on the first call, which is the one from the
    // constructor.
    if (!m_tree) {
        m_bandTree = new QDockWidget(this);
        m_bandTree->setObjectName(QStringLiteral("BandTree"));
        m_bandTree->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                QDockWidget::DockWidgetFloatable);
        m_bandTree->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        m_bandTree->toggleViewAction()->setVisible(false);
        m_tree = new frmTreeView(LanguageCode, m_bandTree);
        m_bandTree->setWidget(m_tree);
        m_bandTree->setWindowTitle(m_treeCaption);
        m_bandTree->installEventFilter(this);
        addDockWidget(Qt::LeftDockWidgetArea, m_bandTree);
        // A click stores the open editors, then opens the node's editor; a
        // failing store ends it there.
        connect(m_tree, &frmTreeView::nodeClicked, this, [this](const QString &tool) {
            // dispatch() traps its own command, so this outer trap matters for SaveAll() alone.
            runTrapped([this, tool] {
                SaveAll();
                dispatch(tool);
            });
            updateCaption();
        });
    }
    m_bandTree->setMinimumWidth(120);
    // Every refresh brings the tree back to this width, also after the user has dragged it to
    // another one.
    resizeDocks({m_bandTree}, {TreeBandWidth}, Qt::Horizontal);
    ApplyViewFlags();
    m_tree->RefreshFace();
    if (!m_inConstructor)
        refreshImageViews();
    updateCaption();
}

void MDIForm1::refreshImageViews()
{
    // finishStartup() clears the flag and calls this method again, so the views are already filled
    // when it returns; going on would decode the image a second time.
    if (m_viewsPending) {
        finishStartup();
        return;
    }
    createImageViews();
    if (m_channel.view)
        m_channel.view->RefreshChannel();
    if (m_vfo.view)
        m_vfo.view->RefreshChannel();
}

void MDIForm1::SaveAll()
{
    // Loading the views first means SaveAll() may be called at any time, even before the window
    // was shown. The channel grid stores before the VFO window, and an exception from the first
    // leaves the second unstored.
    loadImageViews();
    if (m_channel.view)
        m_channel.view->SaveData();
    if (m_vfo.view)
        m_vfo.view->SaveData();
    // The baseline stays where the last file, radio read or New left it, so
    // that stored but unsaved edits still count as modified.
}

// Carries ViewFlags over to the ticks and to the widgets themselves; syncCheckMarks() sets the
// ticks without touching the widgets.
void MDIForm1::ApplyViewFlags()
{
    setCheck(QStringLiteral("miTreeView"), ViewFlags & 1);
    setCheck(QStringLiteral("miToolBar"), ViewFlags & 2);
    setCheck(QStringLiteral("miStatusBar"), ViewFlags & 4);
    if (m_bandTree)
        m_bandTree->setVisible(ViewFlags & 1);
    m_toolBar->setVisible(ViewFlags & 2);
    m_bottomBand->setVisible(ViewFlags & 4);
}

void MDIForm1::toggleViewFlag(int bit)
{
    // The XOR flips one bit: with flags 7 and bit 1, 7 ^ 2 = 5 hides the toolbar and leaves the
    // tree (1) and the panel (4).
    ViewFlags ^= quint8(1u << bit);
    ApplyViewFlags();
}

void MDIForm1::setCheck(const QString &tool, bool on)
{
    // The layout need not contain the tool, and then there is nothing to tick. setChecked() emits
    // toggled() and not triggered(), so no command runs from here.
    if (QAction *a = m_actions.value(tool))
        a->setChecked(on);
}

void MDIForm1::syncCheckMarks()
{
    setCheck(QStringLiteral("miTreeView"), ViewFlags & 1);
    setCheck(QStringLiteral("miToolBar"), ViewFlags & 2);
    setCheck(QStringLiteral("miStatusBar"), ViewFlags & 4);
    setCheck(QStringLiteral("miChinese"), LanguageCode == Language::Chinese);
    setCheck(QStringLiteral("miEnglish"), LanguageCode == Language::English);
    setCheck(QStringLiteral("miTrace"), serialTraceOn());
}

bool MDIForm1::hasUnsavedChanges() const
{
    // Unsaved work has two stages: cells typed but not yet in the image, and image bytes changed
    // since the baseline. The slots are read directly instead of through channelView(), so a mere
    // title update does not load the views.
    const bool unstored = (m_channel.view && m_channel.view->hasUnstoredEdits()) ||
                          (m_vfo.view && m_vfo.view->hasUnstoredEdits());
    return m_image.isModified() || unstored;
}

void MDIForm1::updateCaption()
{
    // Qt replaces [*] with its modified mark, or with nothing, according to setWindowModified().
    // Both texts go in through one arg() call, so a "%2" inside a file name is not filled in.
    setWindowTitle(QStringLiteral("%1[*] - %2")
                       .arg(QFileInfo(CurrentFileName).fileName(), Tr::Product.text(LanguageCode)));
    setWindowModified(hasUnsavedChanges());
}

QAction *MDIForm1::toolAction(const QString &tool) const
{
    return m_actions.value(tool);
}

// ---- Command layout ----------------------------------------------------------

QStringList MDIForm1::layoutFolders() const
{
    // A folder set in m_layoutFolder replaces the whole search instead of being added to it.
    if (!m_layoutFolder.isEmpty())
        return {m_layoutFolder};
    // Next to the program (the build folder), then the data folder of the
    // installed program, wherever it was installed to, then the system's
    // data folders.
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList folders{program.path(), QDir::cleanPath(program.filePath(
                                            QString::fromLatin1(DataFolderFromProgram)))};
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("zr740uv"));
    // Removing duplicates keeps the order, and the order is the priority in loadCommandLayout().
    // The list has at least one entry, the program's own folder, which that method relies on when
    // it calls first().
    folders.removeDuplicates();
    return folders;
}

void MDIForm1::loadCommandLayout()
{
    const QString fileName = LanguageCode == Language::Chinese ? QStringLiteral("ZR740_C.tlb")
                                                               : QStringLiteral("ZR740_E.tlb");
    QFile builtInFile(QStringLiteral(":/layout/") + fileName);
    builtInFile.open(QIODevice::ReadOnly);
    // The first folder that has the file is the one used.
    const QStringList folders = layoutFolders();
    // If no folder has the file, this first one stays as the path and is the one the warning
    // names.
    QString path = QDir(folders.first()).filePath(fileName);
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    // The qualifier picks the free function, which the member of the same name would hide. The
    // built-in bytes go along as the fallback for a file that is absent or cannot be used.
    const LoadedLayout loaded = zr::loadCommandLayout(path, builtInFile.readAll());
    m_layoutFromFile = loaded.fromFile;
    m_layoutPath = loaded.fromFile ? path : QString();
    // Refreshes come through here again and again, so a problem is reported once for each path.
    if (!loaded.fromFile && !m_reportedLayoutProblems.contains(path)) {
        m_reportedLayoutProblems << path;
        qWarning().noquote() << QStringLiteral("ZR740 UV: layout file %1 not used (%2); using "
                                               "the built-in layout")
                                    .arg(QDir::toNativeSeparators(path), loaded.problem);
    }
    const CommandLayout &layout = loaded.layout;

    // Old actions may be running their own command right now: detach them at
    // once, delete them later.
    menuBar()->clear();
    m_toolBar->clear();
    // Taking the action off the window frees its shortcut at once. Otherwise the old and the new
    // action would share the key until the deferred deletion, and Qt treats a key with two
    // bindings as ambiguous.
    for (const QPointer<QObject> &object : std::as_const(m_layoutObjects)) {
        if (auto *action = qobject_cast<QAction *>(object.data()))
            removeAction(action);
        if (object)
            object->deleteLater();
    }
    m_layoutObjects.clear();
    m_actions.clear();

    for (const LayoutTool &tool : layout.tools) {
        auto *action = new QAction(tool.caption, this);
        action->setObjectName(tool.name);
        action->setIconText(toolbarText(tool.caption));
        action->setToolTip(tool.tip);
        action->setStatusTip(tool.tip);
        action->setIcon(toolIcon(tool.icon, tool.fallback, style()));
        if (!tool.shortcut.isEmpty() && !isGridHistoryTool(tool.name))
            action->setShortcut(QKeySequence::fromString(tool.shortcut));
        action->setCheckable(tool.check || isCheckTool(tool.name));
        const QString name = tool.name;
        // Only the name is bound. The command is looked up in the table at the click, so a layout
        // tool that the table lacks does nothing.
        connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
        // An action added to the window itself keeps its shortcut working even when neither a menu
        // nor the toolbar lists the tool.
        addAction(action);
        m_actions.insert(tool.name, action);
        m_layoutObjects << action;
    }
    for (const LayoutMenu &menuLayout : layout.menus) {
        QMenu *menu = menuBar()->addMenu(menuLayout.caption);
        menu->setObjectName(menuLayout.name);
        for (const QString &item : menuLayout.items) {
            // A "-" in the item list stands for a separator, in the toolbar list below as well.
            if (item == QLatin1String("-"))
                menu->addSeparator();
            else
                menu->addAction(m_actions.value(item));
        }
        m_layoutObjects << menu;
    }
    for (const QString &item : layout.toolbar) {
        if (item == QLatin1String("-"))
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions.value(item));
    }
    m_toolBar->setWindowTitle(layout.bandCaptions.value(QStringLiteral("ToolBar")));
    m_treeCaption = layout.bandCaptions.value(QStringLiteral("BandTree"));
    if (m_bandTree)
        m_bandTree->setWindowTitle(m_treeCaption);
    m_bottomBand->setWindowTitle(layout.bandCaptions.value(QStringLiteral("PicClone")));
    // The miRecent action is new after the rebuild and needs its submenu attached again. The
    // enabled states and key captions of Undo and Redo went with the old actions too and are set
    // anew.
    rebuildRecentMenu();
    updateHistoryCommands();
}

// ---- Language ----------------------------------------------------------------

void MDIForm1::applyLanguage()
{
    const bool chinese = LanguageCode == Language::Chinese;
    // m_translatorInstalled keeps install and remove in pairs, so a repeated call with the same
    // language changes nothing here. Once loaded, the translation is kept for later switches.
    if (chinese && !m_translatorInstalled) {
        if (m_qtTranslator.isEmpty())
            (void)m_qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        m_translatorInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
    } else if (!chinese && m_translatorInstalled) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
        m_translatorInstalled = false;
    }

    // Han characters in their simplified Chinese forms, whatever the
    // desktop's own font is.
    static const QString cjkFamily = QStringLiteral("Noto Sans CJK SC");
    QFont font = QApplication::font();
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    // Qt tries the families in order. At the end of the list the Chinese family serves only
    // characters the desktop font lacks, so Latin text keeps its look. Removing it first avoids a
    // second entry after repeated calls, and in English it leaves the list altogether.
    families.removeAll(cjkFamily);
    if (chinese)
        families << cjkFamily;
    // Setting the application font makes the widgets lay themselves out again, so an unchanged
    // list is left alone.
    if (families != font.families()) {
        font.setFamilies(families);
        QApplication::setFont(font);
    }
}

void MDIForm1::switchLanguage(Language lang)
{
    // Stored while the old language is still set and before RefreshAll() decodes the image into
    // the cells again, which would drop what was typed. This happens even if the language turns
    // out to be the same.
    SaveAll();
    if (LanguageCode == lang)
        return;
    LanguageCode = lang;
    syncCheckMarks();
    applyLanguage();
    RefreshAll();
}

// ---- Files -------------------------------------------------------------------

void MDIForm1::NewImage()
{
    if (askUser(QMessageBox::Warning, Tr::Product.text(LanguageCode),
                Tr::ClearAllData.text(LanguageCode), QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Cancel) == QMessageBox::Cancel)
        return;
    m_image.buildDefaultImage();
    // The recorded steps belong to the bytes of the previous image and must not be applied to the
    // new one.
    m_history.clear();
    RefreshAll();
}

// The gate before opening another file or quitting. It returns true when nothing is unsaved, when
// the user picked No, or when Yes ended in a written file. On false the caller must stop and leave
// everything as it is.
bool MDIForm1::confirmDiscard()
{
    const bool unstored = (m_channel.view && m_channel.view->hasUnstoredEdits()) ||
                          (m_vfo.view && m_vfo.view->hasUnstoredEdits());
    if (hasUnsavedChanges()) {
        const auto answer = askUser(
            QMessageBox::Warning, Tr::Product.text(LanguageCode), LoadText(1110, LanguageCode),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Any answer other than Yes or No, such as closing the box, counts as Cancel.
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
        openFileDialog(QString::fromLatin1(DialogFolders::DataFiles), openFilter(LanguageCode));
    if (path.isEmpty())
        return;
    openDataFile(path, OpenFrom::Dialog);
}

bool MDIForm1::openStartFile(const QString &path)
{
    return openDataFile(path, OpenFrom::StartUp);
}

// Reads the file completely before it touches the document: on each failure the image, the history
// and the file name stay as they were. The origin in "from" decides how a failure is told, when
// the recent list is written and how much is refreshed.
bool MDIForm1::openDataFile(const QString &path, OpenFrom from)
{
    const OpenResult result = readDataFile(path, LanguageCode);
    // At start-up the window is not shown yet: its message follows once it is.
    auto report = [this, from](QMessageBox::Icon icon, const QString &title, const QString &text) {
        // Icon and texts are captured by value, since the timer fires from the event loop after
        // this method has returned.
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
            QSettings settings = settingsStore();
            removeRecentFile(settings, path);
            rebuildRecentMenu();
            report(QMessageBox::Warning, Tr::Product.text(LanguageCode),
                   Tr::RecentUnreadable.text(LanguageCode)
                       .arg(QDir::toNativeSeparators(path), result.readError));
        } else if (result.status == OpenResult::NotAFile) {
            report(QMessageBox::Warning, result.title, result.message);
        } else if (from == OpenFrom::StartUp) {
            report(QMessageBox::Warning, Tr::Product.text(LanguageCode),
                   Tr::StartFileUnreadable.text(LanguageCode)
                       .arg(QDir::toNativeSeparators(path), result.readError));
        }
        return false;
    case OpenResult::DecodeError:
    case OpenResult::BadSize:
    case OpenResult::BadTag: {
        QString text = result.message;
        // If the content was recognised as a channel list, the message gets one more line that
        // says so.
        if (result.channelList)
            text += QLatin1Char('\n') + Tr::OpenLooksLikeCsv.text(LanguageCode);
        report(QMessageBox::Critical, result.title, text);
        return false;
    }
    }
    m_image.replace(result.image);
    // Taken from the new bytes, so that a file just opened counts as unmodified.
    m_image.takeBaseline();
    m_history.clear();
    CurrentFileName = path;
    if (from == OpenFrom::StartUp) {
        // Writing the settings waits for the disk: not before the window is
        // up (and at the latest on the way out).
        m_pendingRecentFile = path;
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
    // The folder need not exist before the first backup, so it is created to give the dialog a
    // place to start.
    const QString folder = backupFolder();
    QDir().mkpath(folder);
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::Backups),
                                        openFilter(LanguageCode), folder);
    if (path.isEmpty())
        return;
    // Save offers the backup's name, not its place: backups stay as read.
    if (openDataFile(path, OpenFrom::Dialog)) {
        CurrentFileName = QFileInfo(path).fileName();
        updateCaption();
    }
}

bool MDIForm1::serialTraceOn() const
{
    // Read from the settings on each call, with no copy kept in the window, so the tick and the
    // next transfer go by the same stored value.
    return readSerialTraceSetting(settingsStore());
}

void MDIForm1::setSerialTraceOn(bool on)
{
    QSettings settings = settingsStore();
    storeSerialTraceSetting(settings, on);
    setCheck(QStringLiteral("miTrace"), on);
}

QStringList MDIForm1::recentFiles() const
{
    return readRecentFiles(settingsStore());
}

void MDIForm1::rememberPendingRecentFile()
{
    if (m_pendingRecentFile.isEmpty())
        return;
    // exchange() empties the member before the list is written. Of the start timer and
    // closeEvent(), the first to come records the file and the other finds nothing to do.
    rememberRecentFile(std::exchange(m_pendingRecentFile, QString()));
}

void MDIForm1::rememberRecentFile(const QString &path)
{
    QSettings settings = settingsStore();
    addRecentFile(settings, path);
    rebuildRecentMenu();
}

void MDIForm1::rebuildRecentMenu()
{
    // The submenu outlives layout rebuilds: it is created once and hung on the current miRecent
    // action, while its entries are made anew from the settings. A layout without that tool has no
    // recent list.
    QAction *holder = m_actions.value(QStringLiteral("miRecent"));
    if (!holder)
        return;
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
        // A single ampersand would be taken as an access key, so "A&B.dat" as the first file
        // becomes "&1 A&&B.dat". The name is the last argument put into the text, so percent signs
        // in it are not expanded.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setObjectName(QStringLiteral("miRecent(%1)").arg(i));
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        entry->setData(path);
        // The path is copied into the handler, because opening a file rebuilds this menu and with
        // it the entry that was clicked.
        connect(entry, &QAction::triggered, this, [this, path] {
            runTrapped([this, path] { OpenRecentFile(path); });
            updateCaption();
        });
    }
    if (!files.isEmpty()) {
        m_recentMenu->addSeparator();
        QAction *clear = m_recentMenu->addAction(Tr::RecentClear.text(LanguageCode));
        clear->setObjectName(QStringLiteral("miRecentClear"));
        connect(clear, &QAction::triggered, this, [this] {
            QSettings settings = settingsStore();
            // recentFiles() returns a list of its own, so entries can be removed from the settings
            // while the loop runs.
            for (const QString &path : recentFiles())
                removeRecentFile(settings, path);
            rebuildRecentMenu();
        });
    }
    // With no files the whole submenu is greyed out instead of opening empty.
    holder->setEnabled(!files.isEmpty());
}

// Reads a channel list and applies it in one of two ways: into the grid's cells, which reach the
// image at the next SaveAll(), or, if the view takes no rows, straight into the image. A read
// error or a declined preview ends the command before either.
void MDIForm1::ImportCsv()
{
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::ChannelLists),
                                        Tr::CsvFilter.text(LanguageCode));
    if (path.isEmpty())
        return;
    InputFile file;
    if (!file.open(path, InputFile::FileOnly, LanguageCode)) {
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode),
             Tr::CannotOpen.text(LanguageCode)
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    const ChannelList list = readChannelList(file.device(), m_image.bandLimits(), LanguageCode);
    if (!list.error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), list.error);
        return;
    }
    createImageViews();
    // The slot knows only the general view type; the cast finds out whether this view can take
    // rows. If it cannot, the cells are stored first, so that the summaries below and the import
    // work on what the user typed.
    auto *grid = dynamic_cast<ChannelRowsEditor *>(m_channel.view);
    if (!grid)
        SaveAll();
    // What each channel holds now: the grid's cells, or the stored channels.
    const auto current = [this, grid](int n) {
        if (grid)
            return grid->channelSummary(n);
        // An unused channel gives an empty summary. A used one gives its name, a space and the
        // receive frequency, or the frequency alone when the name is blank.
        if (!getChannelValid(m_image, n))
            return QString();
        const QString name = decodeName(m_image, n).trimmed();
        const QString rx = decodeFrequency(m_image, n, Side::Rx);
        return name.isEmpty() ? rx : name + QLatin1Char(' ') + rx;
    };
    frmImportPreview preview(list, QDir::toNativeSeparators(path), current,
                             grid ? grid->firstSelectedChannel() : 1, LanguageCode, this);
    if (execModal(preview) != QDialog::Accepted)
        return;
    if (grid) {
        grid->importChannels(preview.plan().channels);
        showImageView(m_channel);
    } else {
        applyImportPlan(m_image, preview.plan(), LanguageCode);
        RefreshAll();
    }
}

void MDIForm1::reportRowsNotPasted(const QStringList &lines)
{
    // A few lines; the box must stay readable whatever was pasted.
    QString report = Tr::PasteSkipped.text(LanguageCode);
    // With thirteen lines, ten are listed and the closing line below counts the other three.
    for (qsizetype i = 0; i < lines.size() && i < ReportedRows; ++i)
        report += QLatin1Char('\n') + lines[i];
    if (lines.size() > ReportedRows)
        report += QLatin1Char('\n') +
                  Tr::CsvMoreSkipped.text(LanguageCode).arg(lines.size() - ReportedRows);
    tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), report);
}

void MDIForm1::ExportCsv()
{
    SaveAll();
    // completeBaseName() cuts only the last suffix, so "club.2.dat" proposes "club.2.csv".
    const QString name = QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".csv");
    QString path = saveFileDialog(QString::fromLatin1(DialogFolders::ChannelLists), name,
                                  Tr::CsvFilter.text(LanguageCode));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets one: "list" becomes "list.csv", while "list.txt" stays as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const QString error = writeWholeFile(path, exportChannelsCsv(m_image));
    if (!error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), error);
}

void MDIForm1::ExportText()
{
    // The text is made from m_image alone, so cells still being held by the grids have to be
    // stored first.
    SaveAll();
    const QString name = QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".yaml");
    QString path = saveFileDialog(QString::fromLatin1(DialogFolders::RadioTexts), name,
                                  Tr::TextFilter.text(LanguageCode));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".yaml");
    const QString error = writeWholeFile(path, textform::exportText(m_image));
    if (!error.isEmpty())
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), error);
}

void MDIForm1::ImportText()
{
    const QString path = openFileDialog(QString::fromLatin1(DialogFolders::RadioTexts),
                                        Tr::TextFilter.text(LanguageCode));
    if (path.isEmpty())
        return;
    const textform::TextFile file = textform::readTextFile(path, LanguageCode);
    if (!file.error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), file.error);
        return;
    }
    // Typed cells reach the image first, so the text applies on top of them
    // and the refresh below loses nothing.
    SaveAll();
    // The import works on a copy, so a text with errors leaves the image as it is, and an accepted
    // one arrives in a single replace().
    MemoryImage work = m_image;
    // The window's band limits stay as they are, as after Open.
    const textform::TextImport result =
        textform::importText(file.bytes, work, m_image.bandLimits(), LanguageCode);
    const QString name = QFileInfo(path).fileName();
    if (!result.ok()) {
        frmTextErrors errors(path, result, LanguageCode, this);
        execModal(errors);
        return;
    }
    // Taken after SaveAll(), so the undo step holds the imported changes and not the cells typed
    // before them.
    const QByteArray before = m_image.bytes();
    m_image.replace(work.bytes());
    m_history.record(Tr::TextUndoLabel.text(LanguageCode).arg(name), before, m_image.bytes());
    // Language and layout have not changed, so the views alone are refreshed and the menus stay.
    refreshImageViews();
    updateHistoryCommands();
    updateCaption();
    tell(QMessageBox::Information, Tr::Product.text(LanguageCode),
         Tr::TextImported.text(LanguageCode)
             .arg(name)
             .arg(result.changedFields)
             .arg(result.changedChannels));
}

bool MDIForm1::UndoImageStep()
{
    return runImageStep(true);
}

bool MDIForm1::RedoImageStep()
{
    return runImageStep(false);
}

// Shared by undo and redo of whole-image steps. It returns false if there is no such step or if
// the step no longer fits the image.
bool MDIForm1::runImageStep(bool undo)
{
    if (undo ? !m_history.canUndo() : !m_history.canRedo())
        return false;
    // Typed cells are stored first: a step whose bytes they changed no
    // longer applies, and any other edit stays.
    SaveAll();
    // Read before the step is taken, because afterwards the history would name a different one.
    const QString label = undo ? m_history.undoLabel() : m_history.redoLabel();
    const bool done = undo ? m_history.undo(m_image) : m_history.redo(m_image);
    if (!done) {
        // A refused step means the image has moved on from the recorded bytes, so the remaining
        // steps are dropped with it.
        m_history.clear();
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode),
             Tr::UndoImageRefused.text(LanguageCode).arg(label));
    }
    refreshImageViews();
    updateHistoryCommands();
    updateCaption();
    return done;
}

// Always asks for the name and proposes the current one. False means cancelled or not written,
// which confirmDiscard() takes as the reason to keep the image.
bool MDIForm1::SaveFileAs()
{
    const QString path =
        saveFileDialog(QString::fromLatin1(DialogFolders::DataFiles), CurrentFileName, DataFilter);
    if (path.isEmpty())
        return false;
    CurrentFileName = path;
    return StoreFile();
}

bool MDIForm1::StoreFile()
{
    // Here too the qualifier is needed to reach the free function instead of this method.
    const QString error = zr::StoreFile(m_image, CurrentFileName);
    if (!error.isEmpty()) {
        tell(QMessageBox::Warning, Tr::Product.text(LanguageCode), error);
        updateCaption();
        return false;
    }
    // The baseline moves only after a successful write, so a failed one leaves the changes marked
    // as unsaved.
    m_image.takeBaseline();
    rememberRecentFile(CurrentFileName);
    updateCaption();
    return true;
}

void MDIForm1::PrintChannels()
{
    // The table is built from m_image, so typed cells are stored first, even if the print dialog
    // is then cancelled.
    SaveAll();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Tr::Product.text(LanguageCode));
    if (!choosePrinter(printer))
        return;
    printChannelTable(channelPrintTable(m_image, LanguageCode), printer, LanguageCode);
}

// ---- Radio -------------------------------------------------------------------

void MDIForm1::ReadRadio()
{
    if (askUser(QMessageBox::Question, Tr::Product.text(LanguageCode),
                LoadText(1633, LanguageCode) + QLatin1Char('\n') + LoadText(1602, LanguageCode),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
        return;
    // Set before the call, because runCloneTransfer() takes the direction from this member and not
    // from an argument.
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
    // Comes after finishRadioRead(), so the backup holds the finished image and not the bytes as
    // they were received.
    saveReadBackup();
}

void MDIForm1::saveReadBackup()
{
    const BackupResult backup = saveBackup(m_image, QDateTime::currentDateTime());
    // A failed backup is only reported; the data just read stays in the window.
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
    // Nothing follows the transfer as it does after a read, since runCloneTransfer() puts bytes
    // into the image only when reading.
    runCloneTransfer(0, 248, true);
}

// ---- Windows -----------------------------------------------------------------

void MDIForm1::adoptImageView(ImageViewSlot &slot, QWidget *window, ImageView *view)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    // Closing the subwindow deletes it together with the editor inside, which is why the slot's
    // view pointer has to be cleared below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    slot.sub = sub;
    slot.view = view;
    // The handler keeps a reference to the slot, so a slot passed in must outlive its window;
    // m_channel and m_vfo are members and do.
    connect(window, &QObject::destroyed, this, [this, &slot] {
        slot.view = nullptr;
        updateHistoryCommands();
    });
    // Bit 0 records that the channel window exists. closeAllWindows() tests it before it stores
    // the grid.
    if (&slot == &m_channel)
        OpenWindows |= 1;
    watchHistory(view);
}

void MDIForm1::showImageView(ImageViewSlot &slot)
{
    if (!slot.sub)
        return;
    // The channel and VFO windows open maximised; later the user decides.
    if (slot.sub->property(MaximiseOnShow).toBool()) {
        // Cleared at the first show, so a size the user picks later is kept. A window that
        // createImageViews() builds anew gets the property again and opens maximised once more.
        slot.sub->setProperty(MaximiseOnShow, false);
        slot.sub->showMaximized();
    }
    slot.sub->show();
    slot.sub->widget()->show();
    m_mdi->setActiveSubWindow(slot.sub);
    slot.sub->raise();
}

void MDIForm1::closeAllWindows()
{
    m_viewsPending = false; // nothing to load and show any more
    // Cells are stored before the windows go, because closing deletes the grids together with
    // their contents.
    if ((OpenWindows & 1) && m_channel.view)
        m_channel.view->SaveData();
    if (m_vfo.view)
        m_vfo.view->SaveData();
    for (QMdiSubWindow *sub : {m_channel.sub.data(), m_vfo.sub.data()})
        if (sub)
            sub->close();
    if (m_signalPanel) {
        // The frame around the panel is closed, which takes the panel along; the panel is closed
        // directly only if it has no such frame.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_signalPanel->parentWidget()))
            sub->close();
        else
            m_signalPanel->close();
    }
    OpenWindows = 0;
}

void MDIForm1::tileWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    // Hidden and minimised windows take no share of the area. Stacking order lists the topmost
    // window last, so it lands at the right or bottom edge.
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = windows[i];
        // A maximised window has to be restored first, or it would not take its share of the area
        // as a normal window.
        if (sub->isMaximized())
            sub->showNormal();
        if (orientation == Qt::Vertical) {
            const int w = area.width() / n;
            // The last window takes the remainder of the integer division: three windows in 1000
            // pixels get 333, 333 and 334, so no strip is left over. The rows below are shared out
            // in the same way.
            sub->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / n;
            sub->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        }
    }
}

void MDIForm1::arrangeIcons()
{
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    // QRect::bottom() is the last row inside the area, so one more is its lower edge. Each icon is
    // placed upwards from y.
    int y = area.bottom() + 1;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible() || !sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // Starts a new row above once the next icon would not fit. In an area 400 wide, icons of
        // 160 by 30 sit at x = 0 and 160; the third would end at 320 + 160 = 480, so it goes to x
        // = 0, 30 pixels higher. The test x > 0 keeps an icon wider than the area from leaving an
        // empty row.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        if (x == 0)
            y = (y > area.bottom() ? area.bottom() + 1 : y);
        sub->move(x, y - size.height());
        x += size.width();
    }
}

// ---- Seams -------------------------------------------------------------------

QMessageBox::StandardButton MDIForm1::ask(QMessageBox::Icon icon, const QString &title,
                                          const QString &text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    // Shows the box and does nothing else. The code here calls askUser() instead, which also
    // restores the focus.
    return showMessageBox(this, icon, title, text, buttons, defaultButton, LanguageCode);
}

QMessageBox::StandardButton MDIForm1::askUser(QMessageBox::Icon icon, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    // A guarded pointer, as the box runs its own event loop, in which the focused widget may be
    // deleted.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QMessageBox::StandardButton answer = ask(icon, title, text, buttons, defaultButton);
    // The box was answered here, so this window is the one to go on in.
    if (focus && focus->isVisible() && focus->window() == window()) {
        activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

void MDIForm1::tell(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    askUser(icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QString MDIForm1::chooseOpenFileName(const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(this, QString(), folder, filter);
}

QString MDIForm1::chooseSaveFileName(const QString &path, const QString &filter)
{
    return QFileDialog::getSaveFileName(this, QString(), path, filter);
}

QString MDIForm1::openFileDialog(const QString &kind, const QString &filter,
                                 const QString &fallbackFolder)
{
    QSettings settings = settingsStore();
    const QString path =
        chooseOpenFileName(DialogFolders::last(settings, kind, fallbackFolder), filter);
    DialogFolders::remember(settings, kind, path);
    return path;
}

QString MDIForm1::saveFileDialog(const QString &kind, const QString &name, const QString &filter)
{
    QSettings settings = settingsStore();
    QString preset = name;
    const QString folder = DialogFolders::last(settings, kind);
    // A bare name is placed in the last folder of this kind, while a full path is kept.
    // "Untitled.tw" with "radios" as the last folder is offered as "radios/Untitled.tw"; the name
    // of a file opened through the dialog already has its folder.
    if (QFileInfo(name).isRelative() && !folder.isEmpty())
        preset = QDir(folder).filePath(name);
    const QString path = chooseSaveFileName(preset, filter);
    DialogFolders::remember(settings, kind, path);
    return path;
}

bool MDIForm1::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

int MDIForm1::execModal(QDialog &dialog)
{
    return dialog.exec();
}

// ---- Extension points --------------------------------------------------------

void MDIForm1::createImageViews()
{
    // Both windows are maximised children, created hidden; the channel grid
    // first, since the VFO window takes its column table.
    auto adopt = [this](ImageViewSlot &slot, CellGridWindow *window) {
        // The same object goes in twice, once as the widget to host and once as the view to
        // refresh and store.
        adoptImageView(slot, window, window);
        slot.sub->setProperty(MaximiseOnShow, true);
        connect(window, &CellGridWindow::cellsEdited, this, &MDIForm1::updateCaption);
    };
    // A window is created only if its slot is empty, so a call with both present changes nothing,
    // and a call after one was closed brings back just that one.
    if (!m_channel.view) {
        auto *grid = new frmChannel(m_image, languageRef(), ToneList, m_cellCursor);
        adopt(m_channel, grid);
        connect(grid, &frmChannel::rowsNotPasted, this, &MDIForm1::reportRowsNotPasted);
    }
    if (!m_vfo.view)
        adopt(m_vfo, new frmVFO(m_image, languageRef(), ToneList, m_cellCursor));
}

void MDIForm1::showSignalPanel()
{
    // A panel that still exists is shown again instead of adding a second one.
    auto *panel = qobject_cast<frmOptSignal *>(m_signalPanel.data());
    if (!panel) {
        panel = new frmOptSignal(m_image, languageRef(), OpenWindows);
        m_signalPanel = panel;
        QMdiSubWindow *sub = m_mdi->addSubWindow(panel);
        sub->resize(260, 150);
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(panel->parentWidget());
    sub->show();
    panel->RefreshAll();
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

// Confirmed new band limits rebuild the image; every view reloads and the
// document starts again as "Untitled".
void MDIForm1::runModelInformation()
{
    frmModelInfo dialog(m_image, LanguageCode, this);
    dialog.setConfirm([this](QWidget *, const QString &text, const QString &title) {
        // The dialog's question takes the same path as this window's own and so gets the same
        // focus handling; true means OK.
        return askUser(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                       QMessageBox::Ok) == QMessageBox::Ok;
    });
    connect(&dialog, &frmModelInfo::imageReset, this, [this] {
        m_history.clear();
        RefreshAll();
        // The title still shows the former name here; dispatch() updates it when the command is
        // over.
        CurrentFileName = QStringLiteral("Untitled");
    });
    execModal(dialog);
}

// Runs one transfer in a modal dialog. NotStarted means TransferDatas() declined and the dialog
// was not run. Failed means it ended incomplete, a cancel included. Completed means all of it went
// through and, for a read, is now in the image.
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
    // Each traced transfer gets a path of its own; with tracing off the path is empty.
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
    // The port is worked out at each call from the current settings and device list, as for a
    // transfer, so a port chosen in between is used at once.
    runModal<frmAdvance>(
        m_image, LanguageCode,
        transferPort(SerialPortNumber, SerialDevicePath, serialDevices().devices()),
        serialTraceOn(), this);
    // Its Close stores values and its read takes the baseline.
    updateCaption();
}

// ---- Grid history and keys ------------------------------------------------------

ImageView *MDIForm1::currentGridView() const
{
    // m_mdi is null once the destructor has deleted it. The result is also null when the signal
    // panel or no window is current, and Undo and Redo then work on the image history alone.
    const QMdiSubWindow *current = m_mdi ? m_mdi->currentSubWindow() : nullptr;
    if (!current)
        return nullptr;
    if (current == m_channel.sub)
        return m_channel.view;
    if (current == m_vfo.sub)
        return m_vfo.view;
    return nullptr;
}

void MDIForm1::runGridHistory(bool undo)
{
    // The grid's own history holds only what was typed since the views were
    // last refreshed, so it is newer than any whole-image step.
    ImageView *view = currentGridView();
    // With no grid, or a grid whose action is missing or disabled, the command falls through to
    // the whole-image step.
    QAction *action = view ? (undo ? view->undoAction() : view->redoAction()) : nullptr;
    if (action && action->isEnabled())
        action->trigger();
    else
        runImageStep(undo);
    updateHistoryCommands();
    updateCaption();
}

void MDIForm1::watchHistory(ImageView *view)
{
    // The grid's actions can change state without a command passing through dispatch(), so the
    // menu follows their changed() signal. A view may offer no such action, hence the null check.
    for (QAction *action : {view->undoAction(), view->redoAction()})
        if (action)
            connect(action, &QAction::changed, this, &MDIForm1::updateHistoryCommands);
    updateHistoryCommands();
}

// Enables Undo and Redo when the current grid or the image history has a step, the same two
// sources that runGridHistory() tries in turn.
void MDIForm1::updateHistoryCommands()
{
    ImageView *view = currentGridView();
    const std::pair<const char *, QAction *> commands[] = {
        {"miUndo", view ? view->undoAction() : nullptr},
        {"miRedo", view ? view->redoAction() : nullptr}};
    for (const auto &[tool, target] : commands) {
        QAction *item = m_actions.value(QString::fromLatin1(tool));
        if (!item)
            continue;
        const bool undo = std::strcmp(tool, "miUndo") == 0;
        const bool imageStep = undo ? m_history.canUndo() : m_history.canRedo();
        item->setEnabled((target && target->isEnabled()) || imageStep);
        // The grid's keys are shown beside the caption, but bound only by the
        // grid, so that each key has one binding.
        QString caption = item->text().section(QLatin1Char('\t'), 0, 0);
        const QList<QKeySequence> keys =
            gridShortcuts(std::strcmp(tool, "miUndo") == 0 ? "actUndo" : "actRedo");
        // Anything after the tab was cut from the caption above, so repeated calls replace the key
        // text instead of adding a second one.
        if (!keys.isEmpty())
            caption += QLatin1Char('\t') + keys.first().toString(QKeySequence::NativeText);
        if (item->text() != caption)
            item->setText(caption);
    }
}

void MDIForm1::showShortcuts()
{
    // The command bar's own keys, as the current layout binds them.
    QList<std::pair<QString, QString>> commandKeys;
    // Lists only actions that sit in a menu and have a key bound. Undo and Redo carry their keys
    // as caption text and not as shortcuts, so this loop passes them by.
    for (const QAction *top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (const QAction *a : top->menu()->actions()) {
            if (a->isSeparator() || a->shortcut().isEmpty())
                continue;
            commandKeys.append(
                {a->shortcut().toString(QKeySequence::NativeText), toolbarText(a->text())});
        }
    }
    runModal<frmShortcuts>(LanguageCode, commandKeys, this);
}

void MDIForm1::setSerialDeviceSource(std::unique_ptr<SerialDeviceSource> source)
{
    // Takes ownership and destroys the former source; port lookups from now on use the new one.
    m_serialDevices = std::move(source);
}

// ---- Events ------------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are not thrown away unasked: Yes saves (a cancelled or
    // failed save keeps the program open), No quits, Cancel stays.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    rememberPendingRecentFile();
    QSettings settings = settingsStore();
    storeLanguage(settings, LanguageCode);
    // The language is stored only on an accepted close, and sync() writes it out before the event
    // is answered.
    settings.sync();
    event->accept();
}

// Watches two widgets: the tree dock, for a close by its own button, and the progress bar, for
// clicks with modifiers. Neither event is swallowed; both go on to the base class.
bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bandTree && event->type() == QEvent::Close) {
        // ~1u cut to eight bits is 0xFE, so flags 7 become 6: the tree bit goes, the toolbar and
        // panel bits stay. Without this the next miTreeView command would try to hide a dock that
        // is already closed.
        ViewFlags &= quint8(~1u);
        setCheck(QStringLiteral("miTreeView"), false);
    } else if (watched == m_prgClone && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Shift, Ctrl and Alt must all be down. Masking first ignores other flags, such as the one
        // for the keypad. The right button then opens the memory map and the left one the
        // calibration.
        if ((mouse->modifiers() & all) == all) {
            if (mouse->button() == Qt::RightButton)
                runTrapped([this] { runMemoryMap(); });
            else if (mouse->button() == Qt::LeftButton)
                runTrapped([this] { runCalibration(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zr
