/*
 * Runs the main window: it hosts the items lists and the preview player bar over the controls it
 * is given, turns clicks on the menu, toolbars, status-bar panels and tray icon into commands, and
 * offers services to the rest of the program. Load builds everything in a fixed sequence of steps,
 * ending by installing this window as the main-window services. Most commands go through
 * m_cMenu_Click, which tries the window's own commands first, then the tool launches, then the
 * handlers registered by key, and then refreshes the item info. Unload asks, stops, cleans up,
 * saves the window size and sets m_unloaded, which the event handlers check first. Busy guards
 * nest through a depth counter, so whenIdle runs once, when the outermost guard ends.
 */
#include "main/mainwindow/MainWindow.h"

#include "controls/gui/CommandMenuModel.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/StatusBarModel.h"
#include "controls/gui/ToolbarModel.h"
#include "controls/gui/TreeModel.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbConvert.h"
#include "main/core/mdlFileSystem.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/AudioCDTracks.h"
#include "main/lists/ListsTree.h"
#include "main/mainwindow/MainWindowItemsLists.h"
#include "main/mainwindow/MainMenus.h"
#include "main/settings/SettingsWindows.h"
#include "platform/Steps.h"
#include "platform/shell/Shell.h"
#include "platform/system/System.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QFile>

using controls::gui::cTreeViewNode;
using namespace platform::ui;

namespace {

// Key of the player toolbar's stop button; Unload and StopPreview press it through ButtonIndex.
const QString kStop = QStringLiteral("Stop");

// The command keys of the window, program, help and options commands.
const QStringList& windowKeys() {
    // runWindowCommand treats a key as its own only when it is in this list. A key added here
    // without its own branch there falls through to the "Open Default Player" code.
    static const QStringList keys{
        QStringLiteral("Transparent"), QStringLiteral("On Top"),  QStringLiteral("Minimize"),  QStringLiteral("GoSysTray"),
        QStringLiteral("Exit"),        QStringLiteral("RC Exit"), QStringLiteral("RC Open"),   QStringLiteral("Master Volume"),
        QStringLiteral("Notes"),       QStringLiteral("About"),   QStringLiteral("General"),   QStringLiteral("Events"),
        QStringLiteral("View"),        QStringLiteral("ID3 Tags"), QStringLiteral("Advanced"), QStringLiteral("HelpTopic"),
        QStringLiteral("Support"),     QStringLiteral("Open Default Player")};
    return keys;
}

// The volume controls a Linux desktop may have, each a program and its arguments, in the order
// they are tried: PulseAudio's (GTK and Qt), PipeWire's, then the desktops' own sound settings.
const QList<QStringList>& volumeControls() {
    // Built once, on the first call; the order matters because the first program that starts ends
    // the search.
    static const QList<QStringList> programs{
        {QStringLiteral("pavucontrol")},
        {QStringLiteral("pavucontrol-qt")},
        {QStringLiteral("pwvucontrol")},
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("mate-volume-control")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("sound")}};
    return programs;
}

// Starts the first volume control there is; where there is none, says so.
void startVolumeControl() {
    // Taken by value, so takeFirst does not alter the shared list. For example,
    // {"gnome-control-center", "sound"} gives the program gnome-control-center with the arguments
    // {"sound"}.
    for (QStringList arguments : volumeControls()) {
        const QString program = arguments.takeFirst();
        // The first program that starts ends the search and skips the message below.
        if (platform::shell::startProgram(program, arguments)) return;
    }
    // Reached only after every entry has failed to start.
    MsgBox(QStringLiteral("No volume control was found (pavucontrol, pwvucontrol or the desktop's sound settings)."),
           vbInformation);
}

}  // namespace

// The members are set from the control set c. The lists helper and the player bar are then built
// over the same grids, tree and status bar.
MainWindow::MainWindow(const MainWindowControls& c, MainWindowView& view, SettingsWindows& settings)
    : cGrid1(c.cGrid1),
      cGridInfo(c.cGridInfo),
      cTreeView1(c.cTreeView1),
      cStatusBar1(c.cStatusBar1),
      m_cMenu(c.m_cMenu),
      tlbrRecorder(c.tlbrRecorder),
      tlbrTop(c.tlbrTop),
      tlbrProjects(c.tlbrProjects),
      tlbrList(c.tlbrList),
      m_view(view),
      m_settings(settings) {
    // The callback keeps the title label, the empty-list panel and the busy state in step with the
    // lists code.
    auto lists = std::make_unique<MainWindowItemsLists>(c.cGrid1, c.cGridInfo, c.cTreeView1, cPlayer1, *this,
                                                       [this] { listsChanged(); });
    // The raw pointer is taken before the move, because lists is empty afterwards. m_lists then
    // owns the helper, and m_itemsLists gives typed access to its Lists() and CDTracks().
    m_itemsLists = lists.get();
    m_lists = std::move(lists);
    // Lets the lists code drop topmost mode through this window.
    m_itemsLists->Lists().LeaveTopmost = [this] { leaveTopmost(); };
    // The items grid's right click: the items-list menu at the clicked point of the grid.
    m_itemsLists->Lists().PopupListMenu = [this](int32_t x, int32_t y) {
        // Grid-relative x and y are shifted by the grid pane's position. For example, a grid at
        // left 120, top 400 clicked at (30, 50) pops the menu at (150, 450). The menu is found
        // through its "MarkUnmark All" item.
        m_view.popupAt(m_panes.cGrid1.left + x, m_panes.cGrid1.top + y, m_cMenu.IndexForKey(QStringLiteral("MarkUnmark All")));
    };
    lblProjects.setCaption(QStringLiteral("Items Lists"));
    // Single shot at 200 ms; Load's step 19 starts it, so ProcessCommandLine runs once, after the
    // load.
    tmrCommandLine.setSingleShot(true);
    tmrCommandLine.setInterval(200);
    connect(&tmrCommandLine, &QTimer::timeout, this, [this] { ProcessCommandLine(); });
    // Clears g_bDisplayMSGWhenExit before unloading, so Unload does not ask the exit question.
    tmrUnload.setSingleShot(true);
    tmrUnload.setInterval(100);
    connect(&tmrUnload, &QTimer::timeout, this, [this] {
        tmrUnload.stop();
        ProgramOptions.g_bDisplayMSGWhenExit = false;
        m_view.unload();
    });
    // Repeats every 5000 ms while SetCDPoll has it on, letting the CD-tracks code poll the drives.
    tmrCDs.setInterval(5000);
    connect(&tmrCDs, &QTimer::timeout, this, [this] { m_itemsLists->CDTracks().tmrCDs_Timer(); });
    // The player's key callback turns a button key into its index and goes through
    // tlbrRecorder_ButtonClick. The other two callbacks click the selected tree node again and
    // refresh the item info.
    m_player = std::make_unique<MainWindowPlayer>(
        PlayerBarControls{cPlayer1, c.cGrid1, c.cTreeView1, c.cStatusBar1, c.tlbrRecorder, c.cSlider1, c.cAudioGraphAmp,
                          c.cAudioGraphFreq},
        [this](const QString& key) { tlbrRecorder_ButtonClick(tlbrRecorder.ButtonIndex(key)); },
        [this] { m_lists->NodeClick(cTreeView1.SelectedItem()); }, [this] { m_lists->GetFileInfoToGridInfo(); });
    // Everything after the program name, joined with spaces. For example, "prog -addfiles" gives
    // "-addfiles". ProcessCommandLine compares the whole line, so "-addfiles x" matches nothing.
    CommandLine = QCoreApplication::arguments().mid(1).join(u' ');
    // Keeps menu items and buttons enabled or disabled as handlers come and go.
    m_observer = commands::AddObserver([this] { RefreshCommandStates(); });
}

// Repeats Unload's cleanup, so neither the command registry nor the services keep a pointer to a
// destroyed window.
MainWindow::~MainWindow() {
    commands::RemoveObserver(m_observer);
    unregisterListCommands();
    // Clears the services only if this window is the one installed.
    if (installedMainWindowServices() == this) setMainWindowServices(nullptr);
}

ItemsLists& MainWindow::itemsLists() { return m_itemsLists->Lists(); }

// Ignored after unload, when the view may already be gone.
void MainWindow::listsChanged() {
    if (m_unloaded) return;
    const ItemsLists& l = m_itemsLists->Lists();
    lblListName.setCaption(l.ListTitle);
    m_view.showEmptyListPanel(l.EmptyListPanelVisible);
    setBusy(l.Busy);
}

// Only the outermost guard brings the depth back to zero. For example, tlbrTop_ButtonClick calling
// RunKey nests two guards, and whenIdle runs once.
MainWindow::Busy::~Busy() {
    if (--m_w.m_depth == 0 && m_w.whenIdle) m_w.whenIdle();
}

// ---- Load and unload ------------------------------------------------------------------------

void MainWindow::Load() {
    // Spans the whole load, so whenIdle waits until the last step is done.
    Busy busy(*this);
    const tProgramOptions& o = ProgramOptions;
    platform::Steps step;
    // 1. The settings-store object on the settings key.
    step([&] {
        // Must come before step 20, which sets Subkey, and before RestoreWindowSize, which does
        // nothing without m_reg.
        m_reg = std::make_unique<RegistryRoutines>();
        m_reg->hkey = SettingsKey::Root;
        m_reg->KeyRoot = SettingsKey::Path();
    });
    // 2 to 4. Title strip, graphs and the gauge in the program's colours.
    step([&] { m_view.setAppColour(o.g_lAppColor); });
    step([&] { m_view.setTextColour(o.g_lTextColor); });
    // 5. The tray icon.
    step([&] {
        m_view.trayShowIcon(g_sAppName + u' ' + g_sAppVersion,
                            platform::system::programFolder() + QStringLiteral("/SysIcon/systrayicon.ico"));
    });
    // 6. The window icon.
    step([&] { m_view.setWindowIcon(); });
    // The items-list commands that the lists code carries out.
    for (const QString& key : ItemsLists::CommandKeys())
        commands::Register(key, [this, key] { return m_itemsLists->Lists().RunCommand(key); });
    // 7, 8. The grids' columns.
    step([&] { m_lists->SetupItemsGrid(); });
    // The columns are set before any list is opened in step 18.
    step([&] { m_lists->SetupInfoGrid(); });
    // 9. The status bar's panels.
    step([&] { MainMenus::BuildStatusBar(cStatusBar1, GetNotesToStatus()); });
    // 10. The command menu.
    step([&] { MainMenus::BuildMenus(m_cMenu, o.g_bMenuXPStyle); });
    // 11. The edition's view.
    step([&] { m_view.setAppView(); });
    // 12 to 15. The toolbars; no toolbar picture in this edition, so no "tbbg.bmp".
    step([&] { MainMenus::BuildPlayerToolbar(tlbrRecorder); });
    // Each toolbar is built from the edition's commands; hostToolbars places them only after all
    // four exist.
    step([&] { MainMenus::BuildMainToolbar(tlbrTop); });
    step([&] { MainMenus::BuildListsToolbar(tlbrProjects); });
    step([&] { MainMenus::BuildGridToolbar(tlbrList); });
    step([&] { m_view.hostToolbars(); });
    // Runs after the menu, the toolbars and the list commands exist, so every key still waiting
    // for a handler starts disabled.
    step([&] { RefreshCommandStates(); });
    // 16. Caption and title.
    step([&] {
        // One caption serves both the window and the title label.
        const QString caption = g_sAppName + u' ' + g_sAppVersion;
        m_view.setCaption(caption);
        lblTitle.setCaption(caption);
    });
    // 17. The lists tree.
    bool listsMade = true;
    // Starts true and takes setTree's result; step 18 creates a new list only when the tree was
    // made.
    step([&] { listsMade = m_lists->setTree(); });
    // 18. The first list (a folder that took none was already reported).
    step([&] {
        // The first top-level node whose key starts with the prefix, or nullptr if there is none.
        const auto root = [&](const char* prefix) -> cTreeViewNode* {
            for (cTreeViewNode* r : cTreeView1.roots())
                if (r->Key().startsWith(QLatin1String(prefix))) return r;
            return nullptr;
        };
        // When lAppIncItemsList is 1, the first items list is opened; with no list there, "New
        // Items List" runs instead. Otherwise the first CD node is opened.
        if (lAppIncItemsList == 1) {
            cTreeViewNode* items = root("##MAINITEMS");
            if (items && !items->childList().isEmpty()) m_lists->NodeClick(items->childList().first());
            else if (listsMade) m_cMenu_Click(m_cMenu.IndexForKey(QStringLiteral("New Items List")));
        } else {
            // No fallback here: with no CD node, nothing is opened.
            cTreeViewNode* cds = root("##MAINCDS");
            if (cds && !cds->childList().isEmpty()) m_lists->NodeClick(cds->childList().first());
        }
    });
    // 19. The command line, once, a moment after the load.
    step([&] { tmrCommandLine.start(); });
    // 20. The window's size.
    step([&] { m_reg->Subkey = QStringLiteral("General"); });
    // The size is restored after the layout has content; the services are installed only once the
    // load is complete.
    step([&] { RestoreWindowSize(); });
    setMainWindowServices(this);
}

// Reads the saved size and guards against absurd values. For example, a saved width "2500" or an
// unreadable "abc" (read as 0) is below 3000 and becomes kTooSmallWidth plus the tree room; a
// height below 1000 becomes 7440.
void MainWindow::RestoreWindowSize() {
    if (!m_reg) return;
    const auto read = [&](const QString& name, int32_t def) -> int32_t {
        // Unload saves the size as REG_SZ strings, so a value may come back as a string rather
        // than an Int; both are accepted.
        const QVariant v = m_reg->GetRegistryValue(name, def);
        if (v.typeId() == QMetaType::Int) return v.toInt();
        return vbconvert::toLong(v.toString()).value_or(0);
    };
    // The tree's room is added to the default width, so showing the tree widens a first-run
    // window.
    const int32_t room = MainLayout::TreeRoom(lAppShowTree);
    const int32_t width = read(QStringLiteral("lWidth"), MainLayout::kDefaultWidth + room);
    const int32_t height = read(QStringLiteral("lHeight"), 7440);
    m_view.setOuterSize(width < 3000 ? MainLayout::kTooSmallWidth + room : width, height < 1000 ? 7440 : height);
}

// A "No" answer sets cancel to 1 and clears g_bAppExiting, so the program carries on.
void MainWindow::Unload(int16_t& cancel) {
    Busy busy(*this);
    const tProgramOptions& o = ProgramOptions;
    platform::Steps step;
    // 1, 2. Exiting, unless the user says no.
    g_bAppExiting = true;
    if (o.g_bDisplayMSGWhenExit) {
        const int32_t answer =
            MsgBox(QStringLiteral("Are you sure you want to exit '") + g_sAppName + u' ' + g_sAppVersion + QStringLiteral("' ?"),
                   vbInformation | vbYesNo, applicationTitle());
        if (answer == vbNo) {
            cancel = 1;
            g_bAppExiting = false;
            return;
        }
    }
    // 3. Out of topmost mode; 4. the preview stopped.
    step([&] { leaveTopmost(); });
    // Stops through the Stop button's handler, like a user click, and then stops the lists code.
    step([&] { tlbrRecorder_ButtonClick(tlbrRecorder.ButtonIndex(kStop)); });
    step([&] { m_lists->Stop(); });
    // 5. Emptying the list acts only on an items list: a root's or a drive's key names no file.
    step([&] {
        if (!o.g_bClearOnExit) return;
        const cTreeViewNode* node = cTreeView1.SelectedItem();
        // Clears only the selected items list. Main roots and CD nodes are skipped, as is no
        // selection.
        if (node && !ListsTree::IsMainNode(node->Key()) && !ListsTree::IsCDNode(node->Key())) m_lists->DoClearTheList();
    });
    // 6. Every other window, the settings dialogs now for good.
    step([&] { m_view.unloadOtherWindows(); });
    // 7. The temporary waves.
    const QString folder = platform::system::programFolder();
    // The temporary files in the program folder.
    step([&] { mdlFileSystem::DeleteFile(folder + QStringLiteral("/tmpeditor.wav")); });
    step([&] { mdlFileSystem::DeleteFile(folder + QStringLiteral("/tmptts.wav")); });
    // 8. The hosted controls.
    step([&] { cPlayer1.DeInit(); });
    // Called directly, between DeInit of the player control and the view's release of the
    // controls.
    m_player->Release();
    step([&] { m_view.releaseControls(); });
    // 9, 10. The window's size, height first.
    step([&] {
        // Returns false with no settings store. Height and width are saved as strings, the form
        // RestoreWindowSize also reads.
        if (!m_reg) return false;
        m_reg->Subkey = QStringLiteral("General");
        m_reg->SetRegistryValue(QStringLiteral("lHeight"), QString::number(m_view.outerHeight()), REG_SZ);
        m_reg->SetRegistryValue(QStringLiteral("lWidth"), QString::number(m_view.outerWidth()), REG_SZ);
        return true;
    });
    // Dropped after the size is saved; nothing further in Unload uses it.
    m_reg.reset();
    // 11. The tray icon.
    step([&] { m_view.trayRemoveIcon(); });
    // With the timers stopped, no command line or CD poll arrives after unload.
    tmrCommandLine.stop();
    tmrCDs.stop();
    unregisterListCommands();
    if (installedMainWindowServices() == this) setMainWindowServices(nullptr);
    // Set last. From here the event handlers return at once, and Window, ItemsGrid and ListsTree
    // return nullptr.
    m_unloaded = true;
}

// ---- Layout ----------------------------------------------------------------------------------

void MainWindow::Form_Resize() {
    // Lays out the panes from the window size and the display options.
    if (m_unloaded) return;
    const tProgramOptions& o = ProgramOptions;
    MainLayout::Inputs in;
    in.width = m_view.outerWidth();
    in.height = m_view.outerHeight();
    in.minimized = m_view.windowState() == vbMinimized;
    in.lAppShowTree = lAppShowTree;
    in.displayTitle = o.g_bDisplayTitle;
    in.displayPlayer = o.g_bDisplayPlayer;
    in.displayAudioGraph = o.g_bDisplayAudioGraph;
    in.menuXPStyle = o.g_bMenuXPStyle;
    in.statusBarHeight = m_view.statusBarHeight();
    in.listToolbarHeight = m_view.listToolbarHeight();
    // A minimized window keeps its last panes instead of being laid out at its minimized size.
    if (in.minimized) return;
    // The previous panes go in, so a tree width set by a drag carries into the new layout.
    m_panes = MainLayout::Layout(in, m_panes);
    // The menu style follows the layout's result, not the option directly.
    m_cMenu.MenuStyle = m_panes.menuXPStyle ? 1 : 0;
    m_view.applyLayout(m_panes);
}

void MainWindow::cTreeView1_NodeClick(controls::gui::cTreeViewNode* node) {
    // A node click while a list loads does nothing: the drive is not touched either.
    if (itemsLists().IsBusy() || GaugeVisible()) return;
    // A drive's ejected tray is dealt with before the node's list opens.
    m_itemsLists->CDTracks().CloseEjectedImageTray(node);
    m_lists->NodeClick(node);
}

void MainWindow::cTreeView1_DragDrop(int32_t x) {
    // The tree width follows the drop point; Form_Resize then lays out the other panes around it.
    m_panes.cTreeView1.width = MainLayout::TreeDropWidth(m_panes, x);
    Form_Resize();
}

void MainWindow::cGrid1_DragDrop(int32_t x) {
    m_panes.cTreeView1.width = MainLayout::GridDropWidth(m_panes, x);
    Form_Resize();
}

// ---- Commands --------------------------------------------------------------------------------

bool MainWindow::AwaitsHandler(const QString& key) {
    // A key counts as provided by other code when it is in one of the three lists. It awaits a
    // handler while none is registered; keys outside the lists never await.
    const bool provided = MainMenus::ToolKeys().contains(key) || MainMenus::ListKeys().contains(key) ||
                          MainMenus::PlayerKeys().contains(key);
    return provided && !commands::IsRegistered(key);
}

QStringList MainWindow::KeysAwaitingHandler() {
    // Ordered as tool keys, then list keys, then player keys; a key found in two lists appears
    // twice.
    QStringList out;
    for (const QStringList* keys : {&MainMenus::ToolKeys(), &MainMenus::ListKeys(), &MainMenus::PlayerKeys()})
        for (const QString& k : *keys)
            if (AwaitsHandler(k)) out << k;
    return out;
}

void MainWindow::RefreshCommandStates() {
    if (m_unloaded) return;
    // Menu indices run from 1 to Count. Only leaf items with a key are touched, so groups stay
    // enabled.
    for (int32_t i = 1; i <= m_cMenu.Count(); ++i) {
        const QString key = m_cMenu.ItemKey(i);
        if (!key.isEmpty() && m_cMenu.ChildrenOf(i).isEmpty()) m_cMenu.setItemEnabled(i, !AwaitsHandler(key));
    }
    for (controls::gui::ToolbarModel* bar : {&tlbrRecorder, &tlbrTop, &tlbrProjects, &tlbrList}) {
        // Toolbar buttons count from 0; buttons without a key are left alone.
        for (int32_t b = 0; b < bar->ButtonCount(); ++b) {
            QString key = bar->ButtonKey(b);
            if (key.isEmpty()) continue;
            // The main toolbar's "Add" button runs "Add Files", as tlbrTop_ButtonClick does, so
            // its state follows that command.
            if (bar == &tlbrTop && key == QLatin1String("Add")) key = QStringLiteral("Add Files");
            bar->setButtonEnabled(b, !AwaitsHandler(key));
        }
    }
}

void MainWindow::RunKey(const QString& key) { m_cMenu_Click(m_cMenu.IndexForKey(key)); }

void MainWindow::m_cMenu_Click(int32_t index) {
    // The player control stops even for index 0, which runs no command.
    if (m_unloaded) return;
    Busy busy(*this);
    // 2. Only the player control stops; its bar is left as it is.
    if (cPlayer1.IsPlaying()) cPlayer1.Stop();
    // 3.
    if (index == 0) return;
    // 4. A key that cannot be read matches no command.
    QString key;
    try {
        // An unreadable key stays empty.
        key = m_cMenu.ItemKey(index);
    } catch (const platform::StepError&) {
    }
    // A key whose handler has not been registered ends here, as one the edition leaves out.
    if (AwaitsHandler(key)) return;
    // 5.
    bool ranToEnd = true;
    bool known = false;
    // Window commands first. Then a tool key is launched; any other key runs its registered
    // handler if there is one.
    ranToEnd = runWindowCommand(key, index, known);
    if (!known) {
        if (MainMenus::ToolKeys().contains(key)) {
            ranToEnd = launch(key);
        } else if (const commands::Handler handler = commands::Find(key)) {
            ranToEnd = handler();
        }
    }
    // 6. The closing refresh, unless the command ended early or the window has gone.
    if (m_unloaded || !ranToEnd) return;
    // Skipped after a command that hid the window, exited, or returned false.
    platform::RunSteps([&] { m_lists->GetFileInfoToGridInfo(); });
}

bool MainWindow::runWindowCommand(const QString& key, int32_t index, bool& known) {
    // For a key outside windowKeys, known is false and the result is true, so m_cMenu_Click goes
    // on to tools and handlers.
    known = windowKeys().contains(key);
    if (!known) return true;
    platform::Steps step;
    if (key == QLatin1String("Transparent") || key == QLatin1String("On Top")) {
        bool checked = false;  // a mark that cannot be read counts as unchecked
        // The current mark decides the toggle. "Transparent" uses the clicked index; "On Top"
        // looks up its own item's index.
        step.assign(checked, [&] { return m_cMenu.Checked(index); });
        if (key == QLatin1String("Transparent")) {
            step([&] { SetTransparent(!checked); });
            step([&] { m_cMenu.setChecked(index, !checked); });
        } else {
            step([&] { m_cMenu.setChecked(m_cMenu.IndexForKey(QStringLiteral("On Top")), !checked); });
            step([&] { SetOnTop(!checked); });
        }
        return true;
    }
    if (key == QLatin1String("Minimize")) {
        m_view.setWindowState(vbMinimized);
        return true;
    }
    if (key == QLatin1String("GoSysTray")) {
        // Minimizing comes first. With no tray the window stays minimized on the task bar, and the
        // result is false, so no refresh follows.
        m_view.setWindowState(vbMinimized);
        // Without a tray there would be no way back to a hidden window.
        if (!m_view.trayAvailable()) return false;
        m_view.setShown(false);
        setRCOpenCaption(QStringLiteral("Show"));
        m_bInSysTray = true;
        return false;
    }
    if (key == QLatin1String("Exit") || key == QLatin1String("RC Exit")) {
        // Returns false: the window is going, so no refresh follows.
        m_view.unload();
        return false;
    }
    if (key == QLatin1String("RC Open")) {
        // Behaves as a left click on the tray icon.
        cSysTray1_TrayClick(1);
        return true;
    }
    if (key == QLatin1String("Master Volume")) {
        step([&] { leaveTopmost(); });
        step([&] { startVolumeControl(); });
        return true;
    }
    if (key == QLatin1String("Notes")) {
        step([&] { leaveTopmost(); });
        step([&] { m_view.showNotes(); });
        return true;
    }
    if (key == QLatin1String("About")) {
        step([&] { leaveTopmost(); });
        step([&] { m_view.showAbout(); });
        return true;
    }
    if (key == QLatin1String("General") || key == QLatin1String("Events") || key == QLatin1String("View") ||
        key == QLatin1String("ID3 Tags") || key == QLatin1String("Advanced")) {
        step([&] { leaveTopmost(); });
        step([&] { m_settings.ShowOptionsPage(key); });
        return true;
    }
    if (key == QLatin1String("HelpTopic")) {
        // The help is a web page, which the desktop opens in its browser.
        mdlFunctions::ShellOpen(0, platform::system::programFolder() + QStringLiteral("/Help.html"));
        return true;
    }
    if (key == QLatin1String("Support")) {
        mdlFunctions::ShellOpen(0, g_sSupportURL);
        return true;
    }
    // "Open Default Player".
    step([&] { leaveTopmost(); });
    step([&] {
        const int32_t file = cGrid1.ColumnIndex(QStringLiteral("COL_FILE"));
        mdlFunctions::ShellOpen(0, cGrid1.Cell(cGrid1.SelectedRow(), file).Text());
    });
    return true;
}

// ---- Toolbars, panels and tray ---------------------------------------------------------------

void MainWindow::popupGroup(controls::gui::ToolbarModel& bar, int32_t button, const QString& memberKey) {
    // Pops the menu group under the button; the group is found through the index of one of its
    // items.
    m_view.popupUnder(bar, button, m_cMenu.IndexForKey(memberKey));
}

void MainWindow::tlbrRecorder_ButtonClick(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    const QString key = tlbrRecorder.ButtonKey(button);
    // Player keys run their registered handler, if any; "Tools" pops its group; the featured
    // tool's button runs as a menu command.
    if (MainMenus::PlayerKeys().contains(key)) {
        if (const commands::Handler handler = commands::Find(key)) handler();
    } else if (key == QLatin1String("Tools")) {
        popupGroup(tlbrRecorder, button, QStringLiteral("Notes"));
    } else if (!key.isEmpty() && MainMenus::Featured(g_sAppInc).key == key) {
        RunKey(key);
    }
}

void MainWindow::tlbrRecorder_ButtonDropDown(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    const QString key = tlbrRecorder.ButtonKey(button);
    // "Play" drops down the group containing "Open Default Player".
    if (key == QLatin1String("Play")) popupGroup(tlbrRecorder, button, QStringLiteral("Open Default Player"));
    else if (key == QLatin1String("Tools")) popupGroup(tlbrRecorder, button, QStringLiteral("Notes"));
}

void MainWindow::tlbrTop_ButtonClick(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    const QString key = tlbrTop.ButtonKey(button);
    // Every button that is neither "Add" nor the featured tool opens its drop-down group on a
    // plain click; buttons outside that table do nothing.
    if (key == QLatin1String("Add")) RunKey(QStringLiteral("Add Files"));
    else if (!key.isEmpty() && MainMenus::Featured(g_sAppInc).key == key) RunKey(key);
    else tlbrTop_ButtonDropDown(button);
}

void MainWindow::tlbrTop_ButtonDropDown(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    // Pairs each button key with one item of the group it pops. For example, "Mode" pops the group
    // holding "Transparent".
    static const QList<std::pair<QString, QString>> groups{
        {QStringLiteral("Items List"), QStringLiteral("Save As")}, {QStringLiteral("Tools"), QStringLiteral("Notes")},
        {QStringLiteral("Options"), QStringLiteral("ID3 Tags")},   {QStringLiteral("Mode"), QStringLiteral("Transparent")},
        {QStringLiteral("Help"), QStringLiteral("About")}};
    const QString key = tlbrTop.ButtonKey(button);
    for (const auto& [button_key, member] : groups)
        if (key == button_key) popupGroup(tlbrTop, button, member);
}

void MainWindow::tlbrProjects_ButtonClick(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    // Topmost mode ends before the command, so a dialog it opens is not behind the window. The
    // button key is used directly as the command key.
    SetOnTop(false);
    RunKey(tlbrProjects.ButtonKey(button));
}

void MainWindow::tlbrList_ButtonClick(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    // As for the lists toolbar: out of topmost mode, then the button key runs as a command.
    SetOnTop(false);
    RunKey(tlbrList.ButtonKey(button));
}

void MainWindow::cStatusBar1_PanelClick(int32_t panel) {
    if (m_unloaded) return;
    Busy busy(*this);
    QString key;
    try {
        // An unreadable panel key ends the click.
        key = cStatusBar1.PanelKey(panel);
    } catch (const platform::StepError&) {
        return;
    }
    // Panels without a key run nothing; a panel whose key is a command key runs that command as a
    // menu item would.
    if (key.isEmpty()) return;
    m_cMenu_Click(m_cMenu.IndexForKey(key));
}

void MainWindow::setRCOpenCaption(const QString& caption) {
    // The tray item says what a click will do: "Show" while the window is hidden, "Hide" while it
    // is shown.
    platform::RunSteps([&] { m_cMenu.setCaption(m_cMenu.IndexForKey(QStringLiteral("RC Open")), caption); });
}

void MainWindow::showFromTray() {
    m_view.setShown(true);
    m_view.setWindowState(vbNormal);
    setRCOpenCaption(QStringLiteral("Hide"));
    m_bInSysTray = false;
}

// Button 1 toggles the tray state. Minimized and in the tray: it is shown. No tray: nothing
// happens. Normal: minimized and hidden. Minimized but not in the tray: hidden. Any other state:
// nothing. Button 2 pops the "RC Open" group at the cursor.
void MainWindow::cSysTray1_TrayClick(int32_t button) {
    if (m_unloaded) return;
    Busy busy(*this);
    if (button == 1) {
        const int32_t state = m_view.windowState();
        if (state == vbMinimized && m_bInSysTray) {
            showFromTray();
        } else if (!m_view.trayAvailable()) {
            // No tray to come back from: the window is never hidden.
        } else if (state == vbNormal) {
            m_view.setWindowState(vbMinimized);
            m_view.setShown(false);
            setRCOpenCaption(QStringLiteral("Show"));
            m_bInSysTray = true;
        } else if (state == vbMinimized) {
            m_view.setShown(false);
            setRCOpenCaption(QStringLiteral("Show"));
            m_bInSysTray = true;
        }
    } else if (button == 2) {
        // Brought to front first, so the popup menu belongs to a foreground window.
        m_view.bringToFront();
        m_view.popupAtCursor(m_cMenu.IndexForKey(QStringLiteral("RC Open")));
    }
}

void MainWindow::SetOnTop(bool on) {
    platform::Steps step;
    // The window, the toolbar button and the menu mark are always set together.
    step([&] { m_view.makeTopmost(on); });
    step([&] { tlbrTop.setButtonChecked(QStringLiteral("On Top"), on); });
    step([&] { m_cMenu.setChecked(m_cMenu.IndexForKey(QStringLiteral("On Top")), on); });
}

void MainWindow::SetTransparent(bool on) {
    platform::Steps step;
    // As with SetOnTop: the view, the button and the menu mark move together.
    step([&] { m_view.setTranslucent(on); });
    step([&] { tlbrTop.setButtonChecked(QStringLiteral("Transparent"), on); });
    step([&] { m_cMenu.setChecked(m_cMenu.IndexForKey(QStringLiteral("Transparent")), on); });
}

// ---- Command line and notes -----------------------------------------------------------------

void MainWindow::ProcessCommandLine() { ProcessCommandLine(CommandLine); }

void MainWindow::ProcessCommandLine(const QString& commandLine) {
    if (m_unloaded) return;
    Busy busy(*this);
    // Compared whole and without case, so "-AddFiles" runs "Add Files"; any other line does
    // nothing.
    const QString line = commandLine.toLower();
    if (line == QLatin1String("-addfiles")) RunKey(QStringLiteral("Add Files"));
    else if (line == QLatin1String("-addaudiocd")) platform::RunSteps([&] { m_lists->SelectFirstAudioCD(); });
}

// Builds the Notes panel text. CR-LF pairs become spaces. Up to 36 characters are shown whole; a
// 40-character note shows its first 35 characters and "...". A file holding only one CR-LF counts
// as empty.
QString MainWindow::GetNotesToStatus() {
    const QString empty = QStringLiteral("Notes [ Empty ]");
    const QString file = platform::system::programFolder() + QStringLiteral("/Notes");
    if (!QFile::exists(file)) return empty;
    QString text = mdlFunctions::ReadTextFile(file);
    if (text.isEmpty() || text == QLatin1String("\r\n")) return empty;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (text.size() <= 36) return QStringLiteral("Notes [ ") + text + QStringLiteral(" ]");
    return QStringLiteral("Notes [ ") + text.left(35) + QStringLiteral("... ]");
}

// ---- Services --------------------------------------------------------------------------------

QWidget* MainWindow::Window() { return m_unloaded ? nullptr : m_view.widget(); }

void MainWindow::SetPanelText(const QString& key, const QString& text) {
    // Status-bar calls go through RunSteps, in the same way the other panel services below do.
    platform::RunSteps([&] { cStatusBar1.setPanelText(key, text); });
}

QString MainWindow::PanelText(const QString& key) {
    QString text;
    // text starts empty and takes the panel's text when it can be read.
    platform::Steps().assign(text, [&] { return cStatusBar1.PanelText(key); });
    return text;
}

void MainWindow::SetPanelIcon(const QString& key, int32_t icon) {
    platform::RunSteps([&] { cStatusBar1.setPanelIcon(key, icon); });
}

void MainWindow::ShowGauge(bool visible) { m_view.setGaugeVisible(visible); }
bool MainWindow::GaugeVisible() { return m_view.gaugeVisible(); }
void MainWindow::SetGaugeMax(int32_t max) { m_view.setGaugeMax(max); }
void MainWindow::SetGaugeValue(int32_t value) { m_view.setGaugeValue(value); }

void MainWindow::SetCDPoll(bool on) {
    // Polls the drives every 5 seconds while on.
    if (on) tmrCDs.start();
    else tmrCDs.stop();
}

void MainWindow::ListsFolderChanged() {
    platform::Steps step;
    // The first ##MAINITEMS root found is used; any others are not looked at.
    step([&] { m_lists->setTree(); });
    // The new folder's first list is opened, not only selected: the grid must not keep the old
    // list's rows, which the next save would write into the new list's file.
    step([&] {
        for (cTreeViewNode* root : cTreeView1.roots()) {
            if (!root->Key().startsWith(QLatin1String("##MAINITEMS"))) continue;
            // With no list in the new folder the grid is emptied all the same.
            if (root->childList().isEmpty()) {
                m_lists->NodeClick(root);
                return;
            }
            cTreeViewNode* first = root->childList().first();
            // Selected first, so the tree's highlight matches the list that opens.
            first->setSelected(true);
            m_lists->NodeClick(first);
            return;
        }
    });
}

void MainWindow::SetGridLook(bool hotTrack, bool gridLines) {
    // Hot tracking and grid lines are set on the items grid only.
    cGrid1.setHotTrack(hotTrack);
    cGrid1.setGridLines(gridLines);
}

// Colour changes are passed straight to the view, as step 2 of Load does.
void MainWindow::SetAppColour(int32_t colour) { m_view.setAppColour(colour); }
void MainWindow::SetTextColour(int32_t colour) { m_view.setTextColour(colour); }

void MainWindow::Show() {
    // Laid out right after showing, so the panes match the real window size.
    m_view.setShown(true);
    Form_Resize();
}

void MainWindow::StartInTray() {
    // "Show" is set before the window is hidden; it changes back to "Hide" when there is no tray.
    setRCOpenCaption(QStringLiteral("Show"));
    m_view.setShown(true);
    m_view.setWindowState(vbMinimized);
    if (!m_view.trayAvailable()) {
        // Without a tray the window stays on the task bar, and the tray item says so.
        setRCOpenCaption(QStringLiteral("Hide"));
        return;
    }
    m_view.setShown(false);
    m_bInSysTray = true;
}

void MainWindow::TakeCommandLine(const QString& commandLine) {
    // A second start with "-st" changes nothing; any other line first brings the window back from
    // the tray or out of minimized.
    if (m_unloaded || commandLine == QLatin1String("-st")) return;
    if (m_bInSysTray)
        showFromTray();
    else if (m_view.windowState() == vbMinimized)
        m_view.setWindowState(vbNormal);
    m_view.bringToFront();
    ProcessCommandLine(commandLine);
}

void MainWindow::Unload() { m_view.unload(); }

// nullptr after unload, so callers cannot reach the controls of a closed window.
controls::gui::GridModel* MainWindow::ItemsGrid() { return m_unloaded ? nullptr : &cGrid1; }
// Same rule as ItemsGrid: no tree after unload.
controls::gui::TreeModel* MainWindow::ListsTree() { return m_unloaded ? nullptr : &cTreeView1; }
// Forwarded to the lists code, which owns the current list's file.
void MainWindow::SaveCurrentList() { m_lists->SaveGridToFile(); }
void MainWindow::ReopenCurrentList() { m_lists->ReopenCurrentList(); }
void MainWindow::RefreshListSummary() { m_lists->DisplayGridInfoStatusBar(); }
void MainWindow::RefreshItemInfo() { m_lists->GetFileInfoToGridInfo(); }
void MainWindow::AddFilesToCurrentList(const QStringList& files, bool save) {
    // Files are added to the open list; save is passed through to the lists code.
    m_itemsLists->Lists().AddFilesToList(files, save);
}
void MainWindow::SetListTitle(const QString& text) {
    // listsChanged then copies the new title into the label.
    m_itemsLists->Lists().ListTitle = text;
    listsChanged();
}
void MainWindow::ShowEmptyListPanel(bool visible) { m_itemsLists->Lists().ShowEmptyListPanel(visible); }
// Disc naming works through this window's services.
DiscListing::Identity MainWindow::OpenDisc() { return DiscNames::Identify(*this); }
void MainWindow::NameTrack(int32_t row, const QString& name, const QString& artist, const QString& album) {
    DiscNames::NameTrack(*this, row, name, artist, album);
}
void MainWindow::NameDisc(const QString& text) { DiscNames::NameDisc(*this, text); }

// Unregisters only what is registered, so running it from both Unload and the destructor
// unregisters no key twice.
void MainWindow::unregisterListCommands() {
    for (const QString& key : ItemsLists::CommandKeys())
        if (commands::IsRegistered(key)) commands::Unregister(key);
}
// Same path as a click on the Stop button.
void MainWindow::StopPreview() { tlbrRecorder_ButtonClick(tlbrRecorder.ButtonIndex(kStop)); }
// Forwarded to the player bar, which tracks the playing row.
void MainWindow::SetRowUnBold() { m_player->SetRowUnBold(); }
void MainWindow::ShowSelectedItemLength() { m_player->ShowSelectedItemLength(); }

void MainWindow::ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) {
    // Shown through the view's tray icon.
    m_view.trayBalloon(text, title, icon, timeoutSeconds);
}
