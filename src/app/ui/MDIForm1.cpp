#include "app/ui/MDIForm1.h"
#include "app/ui/MDIForm1_p.h"

#include "app/languagesetting.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmTreeView.h"
#include "app/ui/programicon.h"
#include "app/ui/toolicon.h"
#include "channels/ui/frmChannel.h"
#include "image/codecs.h"
#include "link/serial/systemserialdevices.h"
#include "link/ui/frmComPort.h"
#include "link/ui/frmEmbMsg.h"
#include "settings/ui/frmKeySet.h"
#include "settings/ui/frmOptFeatures.h"
#include "settings/ui/frmRadio.h"
#include "signalling/ui/frm5Tone.h"
#include "signalling/ui/frmDTMF.h"
#include "signalling/ui/frmMSK.h"
#include "signalling/ui/frmStun.h"
#include "texts/textpairs.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// Resources of a static library are registered by hand, outside any namespace.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace zr {

namespace {

/// The last device path typed into the port dialog, offered there again.
const QString RecentDevicePathKey = QStringLiteral("RecentDevicePath");
constexpr qsizetype MaxDevicePathLength = 4096;
constexpr int TreeBandWidth = 267; // 4000 twips at 96 dpi

/// Commands that run an action of the current grid window and show its keys
/// without binding them (a second binding would make the key ambiguous).
bool isGridHistoryTool(const QString &tool)
{
    return tool == QLatin1String("miUndo") || tool == QLatin1String("miRedo");
}

bool isCheckTool(const QString &tool)
{
    static const QStringList names{"miTreeView", "miToolBar", "miStatusBar", "miChinese",
                                   "miEnglish"};
    return names.contains(tool);
}

} // namespace

QString toolbarText(QString caption)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    caption.remove(accessKey);
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption.remove(QLatin1Char('&')).trimmed();
}

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent)
{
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
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MDIForm1::updateHistoryCommands);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // Bottom panel with the progress bar across its whole width.
    m_progressDock = new QDockWidget(this);
    m_progressDock->setObjectName(QStringLiteral("PicCloneBand"));
    m_progressDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_progressDock->setTitleBarWidget(new QWidget(m_progressDock));
    m_progressPanel = new QWidget(m_progressDock);
    m_progressPanel->setObjectName(QStringLiteral("PicClone"));
    auto *panelLayout = new QVBoxLayout(m_progressPanel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    m_progressBar = new QProgressBar(m_progressPanel);
    m_progressBar->setObjectName(QStringLiteral("PrgClone"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(16);
    m_progressBar->installEventFilter(this);
    panelLayout->addWidget(m_progressBar);
    m_progressDock->setWidget(m_progressPanel);
    addDockWidget(Qt::BottomDockWidgetArea, m_progressDock);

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
        m_state.setLanguageCode(readStoredLanguage(settings));
    }
    ViewFlags = 7;
    m_state.setOpenWindows(1);
    m_state.setSerialPortNumber(1);
    m_state.setToneList(buildToneList(languageCode()));
    CurrentFileName = QStringLiteral("Untitled.tw");
    m_image.resetBandLimits();
    m_image.buildDefaultImage();
    applyLanguage();
    m_inConstructor = true;
    RefreshAll();
    m_inConstructor = false;
    m_progressBar->setValue(0);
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
    m_viewsPending = false;
    refreshImageViews();
    showImageView(m_channel);
    // A frequency can be typed right away.
    if (m_channel.sub && m_channel.sub->widget())
        m_channel.sub->widget()->setFocus(Qt::OtherFocusReason);
    updateCaption();
}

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

void MDIForm1::buildCommandTable()
{
    // One row per tool, in the order the names are matched. Rows of editors
    // that are not part of the program yet are marked where they belong.
    m_commands = {
        {"miNew", [this] { NewImage(); }},
        {"miOpen", [this] { OpenFile(); }},
        {"miSave",
         [this] {
             SaveAll();
             SaveFileAs();
         }},
        {"miPrint", [this] { PrintChannels(); }},
        {"miExit",
         [this] {
             SaveAll();
             close();
         }},
        {"miModel", [this] { runModelInformation(); }},
        {"miChannel",
         [this] {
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
             runModal<frmOptFeatures>(image(), languageCode(), channels, this);
         }},
        {"miKeySet", [this] { runModal<frmKeySet>(image(), languageCode(), this); }},
        {"miDTMF", [this] { runModal<frmDTMF>(image(), languageCode(), this); }},
        {"miMSK", [this] { runModal<frmMSK>(image(), languageCode(), this); }},
        {"mi5Tone", [this] { runModal<frm5Tone>(image(), languageCode(), this); }},
        {"miRadio", [this] { runModal<frmRadio>(image(), languageCode(), this); }},
        {"miMessage", [this] { runModal<frmEmbMsg>(image(), languageCode(), this); }},
        {"miRead", [this] { ReadRadio(); }},
        {"miWrite",
         [this] {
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
        {"miAbout", [this] { runModal<frmAbout>(languageCode(), this); }},
        {"miComPort",
         [this] {
             QSettings settings = openSettingsStore();
             QString recent = settings.value(RecentDevicePathKey).toString();
             if (recent.size() > MaxDevicePathLength)
                 recent.clear();
             const QString before = recent;
             int number = m_state.SerialPortNumber();
             QString path = m_state.SerialDevicePath();
             runModal<frmComPort>(number, path, recent, serialDevices(), languageCode(), this);
             m_state.setSerialPortNumber(number);
             m_state.setSerialDevicePath(path);
             if (recent != before)
                 settings.setValue(RecentDevicePathKey, recent);
         }},
        {"miChinese", [this] { switchLanguage(Language::Chinese); }},
        {"miEnglish", [this] { switchLanguage(Language::English); }},
        {"miSignal", [this] { showSignalPanel(); }},
        {"miStun", [this] { runModal<frmStun>(image(), languageCode(), this); }},
        // Beyond the radio's own commands: backups, channel lists, the trace.
        {"miOpenBackup", [this] { OpenBackup(); }},
        {"miImportCsv", [this] { ImportCsv(); }},
        {"miExportCsv", [this] { ExportCsv(); }},
        {"miImportText", [this] { ImportText(); }},
        {"miExportText", [this] { ExportText(); }},
        {"miCompareFile", [this] { CompareWithFile(); }},
        {"miCompareRadio", [this] { CompareWithRadio(); }},
        {"miTrace", [this] { setSerialTraceOn(!serialTraceOn()); }},
        {"miVerify", [this] { setVerifyAfterWriteOn(!verifyAfterWriteOn()); }},
        {"miFleet",
         [this] {
             SaveAll();
             runFleet();
         }},
        {"miUndo", [this] { Undo(); }},
        {"miRedo", [this] { Redo(); }},
        {"miShortcuts", [this] { showShortcuts(); }},
    };
}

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

void MDIForm1::dispatch(const QString &tool)
{
    for (const Command &c : m_commands) {
        if (c.first == tool) {
            runTrapped(c.second);
            break;
        }
    }
    syncCheckMarks();
    updateHistoryCommands();
    updateCaption();
}

void MDIForm1::runTrapped(const std::function<void()> &command)
{
    // A failing command ends where it failed, without a message.
    try {
        command();
    } catch (...) {
    }
}

void MDIForm1::RefreshAll()
{
    loadCommandLayout();
    // The band "StatusBar" is always hidden: the window has none at all
    // (building one costs start-up time for nothing).
    if (QStatusBar *bar = findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->hide();
    syncCheckMarks();
    if (!m_tree) {
        m_treeDock = new QDockWidget(this);
        m_treeDock->setObjectName(QStringLiteral("BandTree"));
        m_treeDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                QDockWidget::DockWidgetFloatable);
        m_treeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        m_treeDock->toggleViewAction()->setVisible(false);
        m_tree = new frmTreeView(languageCode(), m_treeDock);
        connect(&m_state, &AppState::languageCodeChanged, m_tree, &frmTreeView::setLanguage);
        m_treeDock->setWidget(m_tree);
        m_treeDock->setWindowTitle(m_treeCaption);
        m_treeDock->installEventFilter(this);
        addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);
        // A click stores the open editors, then opens the node's editor; a
        // failing store ends it there.
        connect(m_tree, &frmTreeView::nodeClicked, this, [this](const QString &tool) {
            runTrapped([this, tool] {
                SaveAll();
                dispatch(tool);
            });
            updateCaption();
        });
    }
    m_treeDock->setMinimumWidth(120);
    resizeDocks({m_treeDock}, {TreeBandWidth}, Qt::Horizontal);
    ApplyViewFlags();
    m_tree->RefreshFace();
    if (!m_inConstructor)
        refreshImageViews();
    updateCaption();
}

void MDIForm1::refreshImageViews(bool keepHistory)
{
    if (m_viewsPending) {
        finishStartup();
        return;
    }
    createImageViews();
    for (const ImageViewSlot *slot : {&m_channel, &m_vfo}) {
        if (!slot->view)
            continue;
        if (auto *grid = dynamic_cast<CellGridWindow *>(slot->view); grid && keepHistory)
            grid->RefreshKeepingHistory();
        else
            slot->view->RefreshChannel();
    }
}

void MDIForm1::SaveAll()
{
    loadImageViews();
    if (m_channel.view)
        m_channel.view->SaveData();
    if (m_vfo.view)
        m_vfo.view->SaveData();
    // The baseline stays where the last file, radio read or New left it, so
    // that stored but unsaved edits still count as modified.
}

bool MDIForm1::hasUnsavedChanges() const
{
    // What a save would write against the bytes of the file (the baseline):
    // the views' unstored cells stored into a copy, and on both sides the
    // free channels as the save leaves them, so that the stale bytes a save
    // clears from free channels are no change of the user's. An edit undone
    // or typed back is none either.
    MemoryImage stored = m_image;
    for (const ImageViewSlot *slot : {&m_channel, &m_vfo}) {
        if (!slot->view || !slot->view->hasUnstoredEdits())
            continue;
        const auto *grid = dynamic_cast<const CellGridWindow *>(slot->view);
        if (!grid)
            return true;
        grid->storeInto(stored);
    }
    MemoryImage file = m_image;
    file.replace(m_image.baseline());
    deleteFreeChannels(stored);
    deleteFreeChannels(file);
    return stored.bytes() != file.bytes();
}

void MDIForm1::updateCaption()
{
    setWindowTitle(
        QStringLiteral("%1[*] - %2")
            .arg(QFileInfo(CurrentFileName).fileName(), Tr::Product.text(languageCode())));
    setWindowModified(hasUnsavedChanges());
}

QAction *MDIForm1::toolAction(const QString &tool) const
{
    return m_actions.value(tool);
}

QStringList MDIForm1::layoutFolders() const
{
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
    folders.removeDuplicates();
    return folders;
}

void MDIForm1::loadCommandLayout()
{
    const QString fileName = languageCode() == Language::Chinese ? QStringLiteral("ZR740_C.tlb")
                                                                 : QStringLiteral("ZR740_E.tlb");
    QFile builtInFile(QStringLiteral(":/layout/") + fileName);
    builtInFile.open(QIODevice::ReadOnly);
    // The first folder that has the file is the one used.
    const QStringList folders = layoutFolders();
    QString path = QDir(folders.first()).filePath(fileName);
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    const LoadedLayout loaded = zr::loadCommandLayout(path, builtInFile.readAll());
    m_layoutFromFile = loaded.fromFile;
    m_layoutPath = loaded.fromFile ? path : QString();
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
        connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
        addAction(action);
        m_actions.insert(tool.name, action);
        m_layoutObjects << action;
    }
    for (const LayoutMenu &menuLayout : layout.menus) {
        QMenu *menu = menuBar()->addMenu(menuLayout.caption);
        menu->setObjectName(menuLayout.name);
        for (const QString &item : menuLayout.items) {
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
    if (m_treeDock)
        m_treeDock->setWindowTitle(m_treeCaption);
    m_progressDock->setWindowTitle(layout.bandCaptions.value(QStringLiteral("PicClone")));
    m_progressBar->setAccessibleName(m_progressDock->windowTitle());
    rebuildRecentMenu();
    updateHistoryCommands();
}

QMessageBox::StandardButton MDIForm1::askUser(QMessageBox::Icon icon, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    // The box gives the focus back to the control that had it.
    return showMessageBox(m_messageBoxes, {this, icon, title, text, buttons, defaultButton},
                          languageCode());
}

void MDIForm1::tell(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    askUser(icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

int MDIForm1::execModal(QDialog &dialog)
{
    return dialog.exec();
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are not thrown away unasked: Yes saves (a cancelled or
    // failed save keeps the program open), No quits, Cancel stays.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    rememberPendingRecentFile();
    QSettings settings = openSettingsStore();
    storeLanguage(settings, languageCode());
    settings.sync();
    event->accept();
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_treeDock && event->type() == QEvent::Close) {
        ViewFlags &= quint8(~1u);
        setCheck(QStringLiteral("miTreeView"), false);
    } else if (watched == m_progressBar && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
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
