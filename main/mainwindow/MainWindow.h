// The logic of the main window (frmMain): its load and unload sequences, its size, the layout,
// the command menu and toolbars, the status bar, the tray icon, the window modes, the command
// dispatcher with the window commands and the tool launches, the command line and the notes
// summary. It works on the control models that the window's view hands it and asks the view,
// through MainWindowView, for what only a window can do. It is the main-window services of the
// other windows while it is loaded.
//
// Commands that other code provides (tool windows, the items-list and item commands, the
// preview player's buttons) are found in the command registry (main/core/CommandRegistry.h);
// until a key has its handler, its menu items and buttons are disabled.
#pragma once

#include "controls/gui/FormControls.h"
#include "controls/player/cPlayer.h"
#include "main/core/CommandRegistry.h"
#include "main/core/MainWindowServices.h"
#include "main/core/RegistryRoutines.h"
#include "main/mainwindow/MainLayout.h"
#include "main/mainwindow/MainWindowPlayer.h"
#include "main/mainwindow/MainWindowLists.h"

class ItemsLists;
class MainWindowItemsLists;
class SettingsWindows;
namespace platform {
class Steps;
}

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace controls::gui {
class CommandMenuModel;
class GridModel;
class RangeModel;
class StatusBarModel;
class ToolbarModel;
class TreeModel;
class cTreeViewNode;
}  // namespace controls::gui

// Window states as the window reports them.
enum : int32_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// What only the window's view can do for the logic.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    virtual QWidget* widget() = 0;

    // The window's state, visibility, stacking and opacity.
    virtual int32_t windowState() = 0;
    virtual void setWindowState(int32_t state) = 0;
    virtual bool isShown() = 0;
    virtual void setShown(bool shown) = 0;
    virtual void bringToFront() = 0;      // SetForegroundWindow
    virtual void makeTopmost(bool on) = 0;  // mdlOnTop.MakeTopmost
    virtual void setTranslucent(bool on) = 0;  // layered at alpha 90, or opaque
    virtual void setCaption(const QString& caption) = 0;
    // The outer size in twips.
    virtual int32_t outerWidth() = 0;
    virtual int32_t outerHeight() = 0;
    virtual void setOuterSize(int32_t width, int32_t height) = 0;
    // The hourglass pointer.
    virtual void setBusy(bool busy) = 0;
    // Closes the window through its unload (the program ends when it has unloaded).
    virtual void unload() = 0;
    // Unloads every other loaded window.
    virtual void unloadOtherWindows() = 0;

    // Layout: the bars' own heights in twips, and placing the panes.
    virtual int32_t statusBarHeight() = 0;
    virtual int32_t listToolbarHeight() = 0;
    virtual void applyLayout(const MainLayout::Panes& panes) = 0;

    // Load's look steps: the title and graph colours, the gauge's colour, the window icon, the
    // edition's view (SetAppView), the toolbars' hosts once their buttons exist.
    virtual void setAppColour(int32_t colour) = 0;
    virtual void setTextColour(int32_t colour) = 0;
    virtual void setWindowIcon() = 0;
    virtual void setAppView() = 0;
    virtual void hostToolbars() = 0;
    // Releases the hosted graph controls (unload).
    virtual void releaseControls() = 0;

    // Pops the command-menu group that holds `itemIndex` under a toolbar button, or at the
    // mouse pointer; a chosen item runs the dispatcher.
    virtual void popupUnder(controls::gui::ToolbarModel& toolbar, int32_t button, int32_t itemIndex) = 0;
    virtual void popupAtCursor(int32_t itemIndex) = 0;
    // The same at a point of the window (twips from its client area's top left corner).
    virtual void popupAt(int32_t x, int32_t y, int32_t itemIndex) = 0;

    // The tray icon.
    virtual bool trayAvailable() = 0;
    virtual void trayShowIcon(const QString& toolTip, const QString& iconFile) = 0;
    virtual void trayRemoveIcon() = 0;
    virtual void trayBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) = 0;

    // The notice over an empty items grid (picEmptyMsg).
    virtual void showEmptyListPanel(bool visible) = 0;

    // The status-bar gauge (prgStatus).
    virtual void setGaugeVisible(bool visible) = 0;
    virtual bool gaugeVisible() = 0;
    virtual void setGaugeMax(int32_t max) = 0;
    virtual void setGaugeValue(int32_t value) = 0;

    // Windows of the core that the commands open.
    virtual void showNotes() = 0;  // modeless
    virtual void showAbout() = 0;  // modal
};

// The main window's controls that the view makes and the logic works on.
struct MainWindowControls {
    controls::gui::GridModel& cGrid1;
    controls::gui::GridModel& cGridInfo;
    controls::gui::TreeModel& cTreeView1;
    controls::gui::StatusBarModel& cStatusBar1;
    controls::gui::CommandMenuModel& m_cMenu;
    controls::gui::ToolbarModel& tlbrRecorder;
    controls::gui::ToolbarModel& tlbrTop;
    controls::gui::ToolbarModel& tlbrProjects;
    controls::gui::ToolbarModel& tlbrList;
    // The player bar's slider and graphs.
    controls::gui::RangeModel& cSlider1;
    AudioGraphControl& cAudioGraphAmp;
    AudioGraphControl& cAudioGraphFreq;
};

class MainWindow : public QObject, public MainWindowServices {
    Q_OBJECT
public:
    // `settings`: the settings dialogs that the option commands open.
    MainWindow(const MainWindowControls& controls, MainWindowView& view, SettingsWindows& settings);
    ~MainWindow() override;

    // The items lists.
    MainWindowLists& lists() { return *m_lists; }
    ItemsLists& itemsLists();

    // Labels of the window.
    controls::gui::LabelModel lblTitle;
    controls::gui::LabelModel lblListName;
    controls::gui::LabelModel lblProjects;

    // The preview player (cPlayer1) and its bar.
    cPlayer cPlayer1;
    MainWindowPlayer& player() { return *m_player; }
    // Timers: the command line once after load (200 ms), the deferred unload (100 ms), the CD
    // drive poll (5000 ms; the items lists connect its tick).
    QTimer tmrCommandLine;
    QTimer tmrUnload;
    QTimer tmrCDs;

    // Form-level state.
    bool m_bInSysTray = false;
    // The command line as one text (the arguments after the program's name joined by blanks).
    QString CommandLine;

    // Form_Load: the 20 steps. Form_Unload: the 11 steps; cancel set to 1 keeps the window.
    void Load();
    void Unload(int16_t& cancel);
    // True once the unload has run to its end: nothing of the window may be touched then.
    bool Unloaded() const { return m_unloaded; }
    // The window's outer size from the settings (load's last step).
    void RestoreWindowSize();

    // Form_Resize: lays the panes out.
    void Form_Resize();
    const MainLayout::Panes& Panes() const { return m_panes; }
    // The user's click on a node of the lists tree: the drive of a drive node takes back an
    // ejected image disc first, then the node opens.
    void cTreeView1_NodeClick(controls::gui::cTreeViewNode* node);
    // Splitter drops, X in the receiving pane's twips.
    void cTreeView1_DragDrop(int32_t x);
    void cGrid1_DragDrop(int32_t x);

    // The command dispatcher (m_cMenu_Click) and running a key through it.
    void m_cMenu_Click(int32_t index);
    void RunKey(const QString& key);
    // Whether a key of the dispatcher awaits its handler (disabled until it is registered).
    static bool AwaitsHandler(const QString& key);
    // Keys that other code provides and that still wait for their handler.
    static QStringList KeysAwaitingHandler();

    // Toolbar events (button index), status-bar panel click (panel index), tray click (1, 2).
    void tlbrRecorder_ButtonClick(int32_t button);
    void tlbrRecorder_ButtonDropDown(int32_t button);
    void tlbrTop_ButtonClick(int32_t button);
    void tlbrTop_ButtonDropDown(int32_t button);
    void tlbrProjects_ButtonClick(int32_t button);
    void tlbrList_ButtonClick(int32_t button);
    void cStatusBar1_PanelClick(int32_t panel);
    void cSysTray1_TrayClick(int32_t button);

    // Window modes.
    void SetOnTop(bool on);
    void SetTransparent(bool on);

    // The start's own command line; a line handed over by a later start (TakeCommandLine) runs
    // the same way.
    void ProcessCommandLine();
    void ProcessCommandLine(const QString& commandLine);
    // The "Notes" panel's text from the notes file.
    static QString GetNotesToStatus();

    // MainWindowServices.
    QWidget* Window() override;
    void SetPanelText(const QString& key, const QString& text) override;
    QString PanelText(const QString& key) override;
    void SetPanelIcon(const QString& key, int32_t icon) override;
    QString NotesToStatus() override { return GetNotesToStatus(); }
    void ShowGauge(bool visible) override;
    bool GaugeVisible() override;
    void SetGaugeMax(int32_t max) override;
    void SetGaugeValue(int32_t value) override;
    void SetCDPoll(bool on) override;
    bool CDPoll() override { return tmrCDs.isActive(); }
    void ListsFolderChanged() override;
    void Relayout() override { Form_Resize(); }
    void SetGridLook(bool hotTrack, bool gridLines) override;
    void SetAppColour(int32_t colour) override;
    void SetTextColour(int32_t colour) override;
    void Show() override;
    void StartInTray() override;
    void TakeCommandLine(const QString& commandLine) override;
    void Unload() override;
    controls::gui::GridModel* ItemsGrid() override;
    controls::gui::TreeModel* ListsTree() override;
    void SaveCurrentList() override;
    void ReopenCurrentList() override;
    void RefreshListSummary() override;
    void RefreshItemInfo() override;
    void AddFilesToCurrentList(const QStringList& files, bool save) override;
    void SetListTitle(const QString& text) override;
    void ShowEmptyListPanel(bool visible) override;
    Identity OpenDisc() override;
    void NameTrack(int32_t row, const QString& name, const QString& artist, const QString& album) override;
    void NameDisc(const QString& text) override;
    void StopPreview() override;
    void SetRowUnBold() override;
    void ShowSelectedItemLength() override;
    void RunCommand(const QString& key) override { RunKey(key); }
    void ShowBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) override;

    // Runs while a handler of the window is on the stack: the window must not be destroyed
    // before the outermost one has returned (an exit chosen inside a modal window).
    class Busy {
    public:
        explicit Busy(MainWindow& w) : m_w(w) { ++m_w.m_depth; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        MainWindow& m_w;
    };
    bool InHandler() const { return m_depth > 0; }
    // Runs once no handler of the window is on the stack any more.
    std::function<void()> whenIdle;

    // The menu items and buttons of the keys that await a handler, disabled; the others enabled.
    void RefreshCommandStates();

private:
    // The commands of each part; true when the command ran to its end.
    bool runWindowCommand(const QString& key, int32_t index, bool& known);
    bool launch(const QString& key);
    bool launchListTool(const QString& key);
    bool launchRipper(const commands::ToolWindow& tool);
    bool launchAnalyser(const commands::ToolWindow& tool);
    bool launchSimple(const QString& key, const commands::ToolWindow& tool);
    // The job of a list tool from the selected node and the items grid: the marked rows (or every
    // row with its mark), the totals and the standard texts.
    commands::ToolJob toolJob(const QString& key, const controls::gui::cTreeViewNode* node, bool markedOnly);
    // The text of a column of the items grid's selected row; "" when it cannot be read.
    QString selectedCell(const QString& column);
    bool openWithoutCDPoll(const commands::ToolWindow& tool, const commands::ToolJob& job,
                           const controls::gui::cTreeViewNode* node);
    bool openFirstUnderSelectedRoot();
    void leaveTopmost() { m_view.makeTopmost(false); }
    void popupGroup(controls::gui::ToolbarModel& bar, int32_t button, const QString& memberKey);
    void setRCOpenCaption(const QString& caption);
    // Shows the window hidden in the tray in its normal state.
    void showFromTray();
    void setBusy(bool busy) { m_view.setBusy(busy); }
    void listsChanged();
    void unregisterListCommands();

    controls::gui::GridModel& cGrid1;
    controls::gui::GridModel& cGridInfo;
    controls::gui::TreeModel& cTreeView1;
    controls::gui::StatusBarModel& cStatusBar1;
    controls::gui::CommandMenuModel& m_cMenu;
    controls::gui::ToolbarModel& tlbrRecorder;
    controls::gui::ToolbarModel& tlbrTop;
    controls::gui::ToolbarModel& tlbrProjects;
    controls::gui::ToolbarModel& tlbrList;
    MainWindowView& m_view;
    SettingsWindows& m_settings;
    std::unique_ptr<MainWindowLists> m_lists;
    MainWindowItemsLists* m_itemsLists = nullptr;
    std::unique_ptr<MainWindowPlayer> m_player;
    std::unique_ptr<RegistryRoutines> m_reg;
    MainLayout::Panes m_panes = MainLayout::Designed();
    int32_t m_observer = 0;
    int m_depth = 0;
    bool m_unloaded = false;
};
