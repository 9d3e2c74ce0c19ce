// The main window's view: builds the panes, the toolbars, the status bar, the command menu and
// the tray icon, places them in twips as the logic lays them out, and forwards their events to
// the logic (MainWindow). It is the example the other windows follow.
#pragma once

#include "main/mainwindow/MainWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QWidget>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QRubberBand;
class cAudioGraph;
class PlayerBarView;

namespace controls::gui {
class cCommandMenu;
class cGrid;
class cImageList;
class cReBar;
class cSlider;
class cStatusBar;
class cSysTray;
class cToolbar;
class cToolbarHost;
class cTreeView;
class XP_ProgressBar;
}  // namespace controls::gui

class frmMain : public QWidget, public MainWindowView {
    Q_OBJECT
public:
    explicit frmMain(SettingsWindows& settings);
    ~frmMain() override;
    MainWindow& logic() { return *m_logic; }

    // Tests stand in a tray (true) or take it away (false); nullopt asks the desktop.
    static std::optional<bool> s_trayAvailable;

    // The controls, by their names on the form.
    QWidget* picTitle = nullptr;
    QLabel* lblTitle = nullptr;
    controls::gui::cToolbarHost* cToolbarHost1 = nullptr;
    controls::gui::cToolbar* tlbrTop = nullptr;
    QWidget* picTitleProject = nullptr;
    QLabel* lblProjects = nullptr;
    controls::gui::cTreeView* cTreeView1 = nullptr;
    QWidget* picResizer = nullptr;
    QWidget* picTitleList = nullptr;
    QLabel* lblListName = nullptr;
    controls::gui::cGrid* cGrid1 = nullptr;
    controls::gui::cGrid* cGridInfo = nullptr;
    QWidget* picList = nullptr;
    controls::gui::cReBar* rbrList = nullptr;
    controls::gui::cToolbar* tlbrList = nullptr;
    QFrame* froControl = nullptr;
    controls::gui::cSlider* cSlider1 = nullptr;
    controls::gui::cToolbarHost* cToolbarHostRecorder = nullptr;
    controls::gui::cToolbar* tlbrRecorder = nullptr;
    cAudioGraph* cAudioGraphAmp = nullptr;
    cAudioGraph* cAudioGraphFreq = nullptr;
    QWidget* picPlayTime = nullptr;
    QLabel* lblCurrentPositionSec = nullptr;
    QLabel* lbTotalLengthSec = nullptr;
    QFrame* froTreeControl = nullptr;
    controls::gui::cToolbarHost* tlbrProjectsHost = nullptr;
    controls::gui::cToolbar* tlbrProjects = nullptr;
    controls::gui::cStatusBar* cStatusBar1 = nullptr;
    controls::gui::XP_ProgressBar* prgStatus = nullptr;
    QWidget* picEmptyMsg = nullptr;
    controls::gui::cCommandMenu* m_cMenu = nullptr;
    controls::gui::cImageList* imgMenu = nullptr;
    controls::gui::cImageList* imgGeneral = nullptr;
    controls::gui::cImageList* imgGrid = nullptr;
    controls::gui::cSysTray* cSysTray1 = nullptr;

    // MainWindowView.
    QWidget* widget() override { return this; }
    int32_t windowState() override;
    void setWindowState(int32_t state) override;
    bool isShown() override { return isVisible(); }
    void setShown(bool shown) override;
    void bringToFront() override;
    void makeTopmost(bool on) override;
    void setTranslucent(bool on) override;
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    int32_t outerWidth() override;
    int32_t outerHeight() override;
    void setOuterSize(int32_t width, int32_t height) override;
    void setBusy(bool busy) override;
    void unload() override;
    void unloadOtherWindows() override;
    int32_t statusBarHeight() override;
    int32_t listToolbarHeight() override;
    void applyLayout(const MainLayout::Panes& panes) override;
    void setAppColour(int32_t colour) override;
    void setTextColour(int32_t colour) override;
    void setWindowIcon() override;
    void setAppView() override;
    void hostToolbars() override;
    void releaseControls() override;
    void popupUnder(controls::gui::ToolbarModel& toolbar, int32_t button, int32_t itemIndex) override;
    void popupAtCursor(int32_t itemIndex) override;
    void popupAt(int32_t x, int32_t y, int32_t itemIndex) override;
    bool trayAvailable() override;
    void trayShowIcon(const QString& toolTip, const QString& iconFile) override;
    void trayRemoveIcon() override;
    void trayBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) override;
    void showEmptyListPanel(bool visible) override;
    void setGaugeVisible(bool visible) override;
    bool gaugeVisible() override;
    void setGaugeMax(int32_t max) override;
    void setGaugeValue(int32_t value) override;
    void showNotes() override;
    void showAbout() override;

    // The splitter bar dropped at a point of the screen: the pane under it takes the drop.
    void dropSplitter(const QPoint& globalPos);

signals:
    // The window has unloaded: the program ends.
    void Unloaded();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void connectEvents();

    std::unique_ptr<PlayerBarView> m_playerBar;
    std::unique_ptr<MainWindow> m_logic;
    QRubberBand* m_dragLine = nullptr;
    QSize m_outer;  // the outer size asked for, in pixels
    bool m_deletePending = false;
    bool m_busy = false;
};

extern platform::ui::Form<frmMain> g_frmMain;

// How g_frmMain is built: its option commands open `settings`.
void RegisterMainWindow(SettingsWindows& settings);
