/*
 * Builds the main window's widgets, hands them to the MainWindow logic as its control models, and
 * answers the logic's calls on the window: layout, colours, pictures, the busy pointer, the tray,
 * the gauge and the popup menus. The constructor runs in a set order. build() makes every widget,
 * the PlayerBarView then wraps the two graphs, the logic is made over both, and connectEvents()
 * relays widget events to the logic. Load() runs last. Close, resize, show and state changes each
 * reach the logic. A deletion that arrives while a logic handler runs is held in m_deletePending
 * until the logic's whenIdle callback finishes it.
 */
#include "main/mainwindow/widgets/frmMain.h"
#include "main/mainwindow/widgets/frmMainLists.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cCommandMenu.h"
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cSysTray.h"
#include "controls/gui/widgets/cToolbar.h"
#include "controls/gui/widgets/cTreeView.h"
#include "controls/gui/widgets/cValueControls.h"
#include "controls/player/widgets/cAudioGraph.h"
#include "main/core/EditionProfile.h"
#include "main/core/VbConvert.h"
#include "main/core/widgets/frmAbout.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/mdlMouseClick.h"
#include "main/core/widgets/mdlOnTop.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "main/core/widgets/mdlTransparent.h"
#include "main/mainwindow/widgets/PlayerBarView.h"
#include "platform/system/System.h"
#include "platform/ui/Twips.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>

using namespace platform::ui;
using controls::gui::cToolbar;

// The window's single registered instance, which unload() goes through when it is this window.
platform::ui::Form<frmMain> g_frmMain;

void RegisterMainWindow(SettingsWindows& settings) {
    // The factory keeps `settings` by reference, so the settings object must outlive every window
    // the factory makes.
    g_frmMain.setFactory([&settings] { return new frmMain(settings); });
}

// Once set, this value answers trayAvailable() in place of asking cSysTray.
std::optional<bool> frmMain::s_trayAvailable;

namespace {

// A null widget is skipped; only the position and size are applied, and applyLayout sets
// visibility itself for the panes that can hide.
void place(QWidget* w, const MainLayout::Rect& r) {
    if (!w) return;
    Place(w, r.left, r.top, r.width, r.height);
}

// A strip that only shows its back colour.
QWidget* strip(QWidget* parent, const char* name) {
    // Auto-fill makes the palette's window colour or brush paint the whole strip, which
    // SetBackColour and setAppView's pictures rely on.
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    return w;
}

QFrame* frame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    return f;
}

// The icons are added in the order ImageListIcons returns them for the named list.
void fillImages(controls::gui::cImageList* list, const char* name) {
    for (const QIcon& icon : ImageListIcons(QLatin1String(name))) list->Add(icon);
}

}  // namespace

// Order matters: the widgets must exist before the player view and the logic take references to
// them, and the logic must exist before the bindings and connections that call into it.
frmMain::frmMain(SettingsWindows& settings) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    build();
    // Made before the logic, because the logic takes the view's two graph adapters by reference.
    m_playerBar = std::make_unique<PlayerBarView>(cAudioGraphAmp, cAudioGraphFreq);
    m_logic = std::make_unique<MainWindow>(
        MainWindowControls{*cGrid1, *cGridInfo, *cTreeView1, *cStatusBar1, *m_cMenu, *tlbrRecorder, *tlbrTop, *tlbrProjects,
                           *tlbrList, *cSlider1, m_playerBar->cAudioGraphAmp, m_playerBar->cAudioGraphFreq},
        *this, settings);
    // This finishes a deletion that event() held back while a handler ran. The flag is cleared
    // first, so deleteLater is asked for only once.
    m_logic->whenIdle = [this] {
        if (!m_deletePending) return;
        m_deletePending = false;
        deleteLater();
    };
    // These labels show the logic's label models; the logic changes the text through the models,
    // not through the widgets.
    controls::gui::bind(lblTitle, m_logic->lblTitle);
    controls::gui::bind(lblListName, m_logic->lblListName);
    controls::gui::bind(lblProjects, m_logic->lblProjects);
    PlayerBarView::connect(this, m_logic->player(), cSlider1, lblCurrentPositionSec, lbTotalLengthSec);
    // Each relay captures the raw logic pointer, so this call can only come after m_logic is set.
    connectEvents();
    // As designed: 13530 by 6840 twips, centred; the load gives it its stored size.
    resize(TwipsToPixels(13530), TwipsToPixels(6840));
    // Centres the window on the primary screen's free area; with no screen it stays where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    // Load runs after all bindings and connections exist, so anything it sets reaches the widgets
    // and any events it raises are handled.
    m_logic->Load();
}

frmMain::~frmMain() {
    // The logic goes first, while the widgets it refers to still exist; Qt deletes the child
    // widgets only after this body.
    m_logic.reset();
    // The tray object was made with no parent, so no widget deletes it.
    delete cSysTray1;
}

// Widgets made later sit above earlier siblings; applyLayout raises the gauge and the empty-list
// panel explicitly anyway.
void frmMain::build() {
    imgMenu = new controls::gui::cImageList(this);
    fillImages(imgMenu, "imgMenu");
    imgGeneral = new controls::gui::cImageList(this);
    fillImages(imgGeneral, "imgGeneral");
    imgGrid = new controls::gui::cImageList(this);
    fillImages(imgGrid, "imgGrid");

    picTitle = strip(this, "picTitle");
    lblTitle = new QLabel(picTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    Place(lblTitle, 120, 60, 6000, 255);

    cToolbarHost1 = new controls::gui::cToolbarHost(this);
    cToolbarHost1->setObjectName(QStringLiteral("cToolbarHost1"));
    tlbrTop = new cToolbar;
    tlbrTop->setObjectName(QStringLiteral("tlbrTop"));
    tlbrTop->SetImageList(imgMenu);
    // The toolbar is made without a parent and handed to its host.
    cToolbarHost1->Capture(tlbrTop);

    picTitleProject = strip(this, "picTitleProject");
    lblProjects = new QLabel(picTitleProject);
    lblProjects->setObjectName(QStringLiteral("lblProjects"));
    Place(lblProjects, 60, 30, 2400, 195);

    cTreeView1 = new controls::gui::cTreeView(this);
    cTreeView1->setObjectName(QStringLiteral("cTreeView1"));
    cTreeView1->setImageList(imgMenu);

    picResizer = strip(this, "picResizer");
    picResizer->setCursor(Qt::SplitHCursor);
    picResizer->installEventFilter(this);

    picTitleList = strip(this, "picTitleList");
    lblListName = new QLabel(picTitleList);
    lblListName->setObjectName(QStringLiteral("lblListName"));
    lblListName->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    Place(lblListName, 60, 30, 6000, 195);

    cGrid1 = new controls::gui::cGrid(this);
    cGrid1->setObjectName(QStringLiteral("cGrid1"));
    cGrid1->setImageList(imgGrid);
    cGridInfo = new controls::gui::cGrid(this);
    cGridInfo->setObjectName(QStringLiteral("cGridInfo"));
    // The values take the room the names leave: beside the scroll bar of rows that do not all fit,
    // the grid's fixed width would cut them.
    cGridInfo->setFitLastColumn(true);

    picList = strip(this, "picList");
    rbrList = new controls::gui::cReBar(picList);
    rbrList->setObjectName(QStringLiteral("rbrList"));
    rbrList->BandStyle = 1;
    rbrList->CreateRebar(picList);
    tlbrList = new cToolbar;
    tlbrList->setObjectName(QStringLiteral("tlbrList"));
    tlbrList->SetImageList(imgMenu);
    // A single band that holds the list toolbar; BandChildResize then sizes that band's child.
    rbrList->AddBandByHwnd(tlbrList, QString(), false, false, QStringLiteral("Toolbar1"));
    rbrList->BandChildResize(0);

    // The player bar's frame holds the slider, the recorder toolbar, both graphs and the time
    // strip; applyLayout can hide it as one.
    froControl = frame(this, "froControl");
    cSlider1 = new controls::gui::cSlider(froControl);
    cSlider1->setObjectName(QStringLiteral("cSlider1"));
    cToolbarHostRecorder = new controls::gui::cToolbarHost(froControl);
    cToolbarHostRecorder->setObjectName(QStringLiteral("cToolbarHostRecorder"));
    tlbrRecorder = new cToolbar;
    tlbrRecorder->setObjectName(QStringLiteral("tlbrRecorder"));
    tlbrRecorder->SetImageList(imgGeneral);
    cToolbarHostRecorder->Capture(tlbrRecorder);
    cAudioGraphAmp = new cAudioGraph(froControl);
    cAudioGraphAmp->setObjectName(QStringLiteral("cAudioGraphAmp"));
    cAudioGraphAmp->setGraphStyle(cAudioGraph::kAmplitude);
    cAudioGraphFreq = new cAudioGraph(froControl);
    cAudioGraphFreq->setObjectName(QStringLiteral("cAudioGraphFreq"));
    cAudioGraphFreq->setGraphStyle(cAudioGraph::kFrequency);
    picPlayTime = strip(froControl, "picPlayTime");
    // The position is right-aligned so it ends at the slash; the length to the right of the slash
    // keeps the default alignment.
    lblCurrentPositionSec = MakeLabel(picPlayTime, QStringLiteral("0:00:00"), 0, 30, 780, 195);
    lblCurrentPositionSec->setObjectName(QStringLiteral("lblCurrentPositionSec"));
    lblCurrentPositionSec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* slash = MakeLabel(picPlayTime, QStringLiteral("/"), 840, 30, 120, 195);
    slash->setAlignment(Qt::AlignCenter);
    lbTotalLengthSec = MakeLabel(picPlayTime, QStringLiteral("0:00:00"), 1000, 30, 780, 195);
    lbTotalLengthSec->setObjectName(QStringLiteral("lbTotalLengthSec"));

    froTreeControl = frame(this, "froTreeControl");
    tlbrProjectsHost = new controls::gui::cToolbarHost(froTreeControl);
    tlbrProjectsHost->setObjectName(QStringLiteral("tlbrProjectsHost"));
    Place(tlbrProjectsHost, 0, 0, 2535, 500);
    tlbrProjects = new cToolbar;
    tlbrProjects->setObjectName(QStringLiteral("tlbrProjects"));
    tlbrProjects->SetImageList(imgMenu);
    tlbrProjectsHost->Capture(tlbrProjects);

    cStatusBar1 = new controls::gui::cStatusBar(this);
    cStatusBar1->setObjectName(QStringLiteral("cStatusBar1"));
    cStatusBar1->setImageList(imgMenu);
    prgStatus = new controls::gui::XP_ProgressBar(this);
    prgStatus->setObjectName(QStringLiteral("prgStatus"));
    prgStatus->hide();

    // The empty-list panel stays hidden until the logic calls showEmptyListPanel.
    picEmptyMsg = strip(this, "picEmptyMsg");
    auto* empty = MakeLabel(picEmptyMsg, QStringLiteral("Empty list."), 0, 120, 3615, 255);
    empty->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    empty->setAlignment(Qt::AlignCenter);
    auto* addOrDrag = MakeLabel(picEmptyMsg, QStringLiteral("Add or Drag and Drop audio files to here."), 0, 480, 3615, 255);
    addOrDrag->setObjectName(QStringLiteral("lblAddorDrag"));
    addOrDrag->setAlignment(Qt::AlignCenter);
    picEmptyMsg->hide();

    m_cMenu = new controls::gui::cCommandMenu(this);
    m_cMenu->sethWndOwner(this);
    m_cMenu->setImageList(imgMenu);
    // The tray has no parent; the destructor deletes it.
    cSysTray1 = new controls::gui::cSysTray;
}

void frmMain::connectEvents() {
    MainWindow* l = m_logic.get();
    connect(m_cMenu, &controls::gui::cCommandMenu::Click, this, [l](int32_t index) { l->m_cMenu_Click(index); });
    connect(tlbrRecorder, &cToolbar::ButtonClick, this, [l](int32_t b) { l->tlbrRecorder_ButtonClick(b); });
    connect(tlbrRecorder, &cToolbar::DropDownPress, this, [l](int32_t b) { l->tlbrRecorder_ButtonDropDown(b); });
    connect(tlbrTop, &cToolbar::ButtonClick, this, [l](int32_t b) { l->tlbrTop_ButtonClick(b); });
    connect(tlbrTop, &cToolbar::DropDownPress, this, [l](int32_t b) { l->tlbrTop_ButtonDropDown(b); });
    connect(tlbrProjects, &cToolbar::ButtonClick, this, [l](int32_t b) { l->tlbrProjects_ButtonClick(b); });
    connect(tlbrList, &cToolbar::ButtonClick, this, [l](int32_t b) { l->tlbrList_ButtonClick(b); });
    connect(cStatusBar1, &controls::gui::cStatusBar::PanelClick, this, [l](int32_t p) { l->cStatusBar1_PanelClick(p); });
    connect(cSysTray1, &controls::gui::cSysTray::TrayClick, this, [l](int32_t b) { l->cSysTray1_TrayClick(b); });
    ConnectListEvents(*this);
    // Only the tree's node click checks for unload and runs under a Busy guard for the click's
    // length; the other relays call the logic directly.
    connect(cTreeView1, &controls::gui::cTreeView::NodeClick, this, [l](controls::gui::cTreeViewNode* node) {
        if (l->Unloaded()) return;
        MainWindow::Busy busy(*l);
        l->cTreeView1_NodeClick(node);
    });
}

// ---- Window ----------------------------------------------------------------------------------

int32_t frmMain::windowState() {
    // Minimised is checked first, so a window that is both maximised and minimised reports
    // minimised.
    if (isMinimized()) return vbMinimized;
    if (isMaximized()) return vbMaximized;
    return vbNormal;
}

void frmMain::setWindowState(int32_t state) {
    // Both state flags are cleared and other flags such as full screen are kept, so any value
    // other than minimised or maximised gives a normal window.
    Qt::WindowStates s = QWidget::windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized) s |= Qt::WindowMinimized;
    else if (state == vbMaximized) s |= Qt::WindowMaximized;
    QWidget::setWindowState(s);
}

void frmMain::setShown(bool shown) {
    setVisible(shown);
    // Relaying out happens only when the window is shown.
    if (shown) m_logic->Form_Resize();
}

void frmMain::bringToFront() {
    raise();
    activateWindow();
}

void frmMain::makeTopmost(bool on) {
    // Changing the flag re-creates the window; nothing changes when it already is so.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    // Visibility is read before the change so that a window that was hidden stays hidden
    // afterwards.
    const bool shown = isVisible();
    mdlOnTop::MakeTopmost(this, on);
    if (!shown) hide();
}

void frmMain::setTranslucent(bool on) {
    if (on) mdlTransparent::SetTranslucent(this, 90);
    else mdlTransparent::ClearTranslucent(this);
}

// The frame geometry includes the title bar and borders, so these give the outer size in twips.
int32_t frmMain::outerWidth() { return PixelsToTwips(frameGeometry().width()); }
int32_t frmMain::outerHeight() { return PixelsToTwips(frameGeometry().height()); }

void frmMain::setOuterSize(int32_t width, int32_t height) {
    // The requested outer size is stored so that showEvent can correct it. Before the window is
    // shown the frame may measure zero, so this first resize can take the whole outer size as the
    // client size.
    m_outer = QSize(TwipsToPixels(width), TwipsToPixels(height));
    const QSize frame = frameGeometry().size() - size();
    resize(m_outer - frame);
}

void frmMain::setBusy(bool busy) {
    // The guard keeps the override cursor stack balanced: repeated calls with the same value push
    // or pop nothing, so each wait cursor set is restored exactly once.
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void frmMain::unload() {
    // When this is the registered instance, the registry unloads it; any other instance simply
    // closes.
    if (g_frmMain.get() == this) g_frmMain.Unload();
    else close();
}

void frmMain::unloadOtherWindows() { FormRegistry::UnloadAll(this); }

// ---- Layout ----------------------------------------------------------------------------------

int32_t frmMain::statusBarHeight() { return PixelsToTwips(cStatusBar1->height()); }
// The list toolbar's height comes from its size hint, not its current geometry.
int32_t frmMain::listToolbarHeight() { return PixelsToTwips(tlbrList->sizeHint().height()); }

void frmMain::applyLayout(const MainLayout::Panes& p) {
    place(picTitle, p.picTitle);
    picTitle->setVisible(p.picTitle.visible);
    place(cToolbarHost1, p.cToolbarHost1);
    place(picTitleProject, p.picTitleProject);
    place(cTreeView1, p.cTreeView1);
    cTreeView1->setVisible(p.cTreeView1.visible);
    place(picResizer, p.picResizer);
    picResizer->setVisible(p.picResizer.visible);
    place(picTitleList, p.picTitleList);
    // The list-name label is stretched to the strip's right edge and keeps its left offset and
    // height.
    lblListName->resize(picTitleList->width() - lblListName->x(), lblListName->height());
    place(cGrid1, p.cGrid1);
    place(cGridInfo, p.cGridInfo);
    place(picList, p.picList);
    place(froControl, p.froControl);
    froControl->setVisible(p.froControl.visible);
    place(froTreeControl, p.froTreeControl);
    place(picEmptyMsg, p.picEmptyMsg);
    place(cSlider1, p.cSlider1);
    place(cToolbarHostRecorder, p.cToolbarHostRecorder);
    place(cAudioGraphAmp, p.cAudioGraphAmp);
    cAudioGraphAmp->setVisible(p.cAudioGraphAmp.visible);
    place(cAudioGraphFreq, p.cAudioGraphFreq);
    cAudioGraphFreq->setVisible(p.cAudioGraphFreq.visible);
    place(picPlayTime, p.picPlayTime);
    // The status bar is docked to the bottom edge, the gauge in its right end.
    cStatusBar1->setGeometry(0, height() - cStatusBar1->height(), width(), cStatusBar1->height());
    prgStatus->setGeometry(width() - 160, cStatusBar1->y() + 3, 150, cStatusBar1->height() - 6);
    // Raising keeps the gauge above the status bar and the empty-list panel above the grid under
    // it.
    prgStatus->raise();
    picEmptyMsg->raise();
}

void frmMain::setAppColour(int32_t colour) {
    controls::gui::SetBackColour(picTitle, colour);
    cAudioGraphAmp->setBackColour(colour);
    cAudioGraphFreq->setBackColour(colour);
    prgStatus->setColour(colour);
}

void frmMain::setTextColour(int32_t colour) {
    // The title colour goes through the logic's label model, not the label widget.
    m_logic->lblTitle.setForeColor(colour);
    cAudioGraphAmp->setForeColour(colour);
    cAudioGraphFreq->setForeColour(colour);
}

void frmMain::setWindowIcon() { mdlSetFormIcon32::SetFormIcon(this, QStringLiteral("AAA"), true); }

void frmMain::setAppView() {
    // The back colour is applied only when the stored text converts to a number; an empty or
    // unconvertible value leaves every colour as it is.
    if (!g_sViewBackColor.isEmpty()) {
        if (const auto colour = vbconvert::toLong(g_sViewBackColor)) {
            for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(cSlider1), static_cast<QWidget*>(froControl),
                               static_cast<QWidget*>(cToolbarHostRecorder), static_cast<QWidget*>(cToolbarHost1),
                               static_cast<QWidget*>(tlbrProjectsHost), picResizer, static_cast<QWidget*>(froTreeControl),
                               static_cast<QWidget*>(cStatusBar1), picPlayTime, static_cast<QWidget*>(cGridInfo)})
                controls::gui::SetBackColour(w, *colour);
            // These controls get the colour a second time through their own setters, as well as
            // through the shared SetBackColour.
            cToolbarHost1->setBackColour(*colour);
            cToolbarHostRecorder->setBackColour(*colour);
            tlbrProjectsHost->setBackColour(*colour);
            cSlider1->setBackColour(*colour);
            cStatusBar1->setBackColour(*colour);
        }
    }
    const QString view = platform::system::programFolder() + QStringLiteral("/View/");
    // A missing name or an image that cannot be loaded leaves the widget unchanged; a loaded image
    // becomes the window brush and fills the background.
    const auto picture = [&](QWidget* w, const QString& name) {
        if (name.isEmpty()) return;
        const QPixmap pix(view + name);
        if (pix.isNull()) return;
        QPalette p = w->palette();
        p.setBrush(QPalette::Window, QBrush(pix));
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    picture(this, g_sViewPicture);
    picture(picResizer, g_sViewPicture);
    // The toolbar picture goes to the information grid, which draws it itself.
    if (!g_sViewToolbarPicture.isEmpty()) cGridInfo->setBackgroundPicture(view + g_sViewToolbarPicture);
    picture(picTitle, g_sViewTitlePicture);
}

void frmMain::hostToolbars() {
    // The hosts took their toolbars when they were made; the buttons now give the bars their size.
    tlbrTop->adjustSize();
    tlbrRecorder->adjustSize();
    tlbrProjects->adjustSize();
    tlbrList->adjustSize();
}

void frmMain::releaseControls() {
    // The graphs are de-initialised here, apart from widget destruction.
    cAudioGraphAmp->DeInit();
    cAudioGraphFreq->DeInit();
}

void frmMain::popupUnder(controls::gui::ToolbarModel& toolbar, int32_t button, int32_t itemIndex) {
    // Only a real cToolbar knows where its drop-down sits; another ToolbarModel, or an item index
    // of 0, shows no menu.
    auto* bar = dynamic_cast<cToolbar*>(&toolbar);
    if (!bar || itemIndex == 0) return;
    int32_t x = 0;
    int32_t y = 0;
    bar->GetDropDownPosition(button, x, y);
    m_cMenu->ShowPopupMenu(x, y, 0, 0, 0, 0, true, itemIndex);
}

void frmMain::popupAtCursor(int32_t itemIndex) {
    if (itemIndex == 0) return;
    int32_t x = 0;
    int32_t y = 0;
    // The menu opens at the pointer's position, read when the call is made.
    mdlMouseClick::GetCursorPosition(x, y);
    m_cMenu->ShowPopupAtCursor(x, y, itemIndex, true);
}

void frmMain::popupAt(int32_t x, int32_t y, int32_t itemIndex) {
    if (itemIndex == 0) return;
    // The same point is passed for both position pairs of ShowPopupMenu.
    m_cMenu->ShowPopupMenu(x, y, x, y, 0, 0, true, itemIndex);
}

// ---- Tray and gauge --------------------------------------------------------------------------

bool frmMain::trayAvailable() { return s_trayAvailable.value_or(controls::gui::cSysTray::TrayAvailable()); }

void frmMain::trayShowIcon(const QString& toolTip, const QString& iconFile) {
    // The icon is shown first, then given its tooltip and icon file.
    cSysTray1->ShowIcon();
    cSysTray1->setToolTip(toolTip);
    cSysTray1->setIconFile(iconFile);
}

void frmMain::trayRemoveIcon() { cSysTray1->RemoveIcon(); }

void frmMain::trayBalloon(const QString& text, const QString& title, int32_t icon, int32_t timeoutSeconds) {
    cSysTray1->ShowBalloon(text, title, icon, timeoutSeconds);
}

void frmMain::showEmptyListPanel(bool visible) { picEmptyMsg->setVisible(visible); }
void frmMain::setGaugeVisible(bool visible) { prgStatus->setVisible(visible); }
bool frmMain::gaugeVisible() { return prgStatus->isVisible(); }
void frmMain::setGaugeMax(int32_t max) { prgStatus->setMax(max); }
void frmMain::setGaugeValue(int32_t value) { prgStatus->setValue(value); }

void frmMain::showNotes() {
    // The factory is replaced on every call and captures this window, so notes windows it makes
    // refer to this window's logic.
    g_frmNotes.setFactory([this] { return new frmNotes(*m_logic); });
    g_frmNotes.Show(vbModeless);
}
void frmMain::showAbout() { g_frmAbout.Show(vbModal); }

// ---- Events ----------------------------------------------------------------------------------

bool frmMain::event(QEvent* e) {
    // An exit chosen while a command of the window runs (inside a modal window) closes the
    // window at once, but the window lives on until that command has returned.
    if (e->type() == QEvent::DeferredDelete && m_logic && m_logic->InHandler()) {
        // Returning true swallows the deletion; whenIdle asks for it again once the handler has
        // returned.
        m_deletePending = true;
        return true;
    }
    return QWidget::event(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Once the logic has unloaded, any close is accepted without asking it again.
    if (m_logic->Unloaded()) {
        e->accept();
        return;
    }
    if (e->spontaneous()) {
        // The close box: unloaded as the program unloads it, once this event is over.
        e->ignore();
        // Queued, so unload() runs after this event returns and the close then comes back as a
        // non-spontaneous one.
        QMetaObject::invokeMethod(this, [this] { unload(); }, Qt::QueuedConnection);
        return;
    }
    int16_t cancel = 0;
    // The logic may veto the close by setting cancel to a nonzero value.
    m_logic->Unload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    e->accept();
    // Unloaded is emitted only for an accepted close that the logic has approved.
    emit Unloaded();
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Every resize relays out the panes through the logic.
    m_logic->Form_Resize();
}

void frmMain::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Minimise, maximise and restore also relay out, since they may not raise a resize event.
    if (e->type() == QEvent::WindowStateChange) m_logic->Form_Resize();
}

void frmMain::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The frame is known once the window is on screen: the outer size is what was asked for.
    if (m_outer.isValid()) {
        const QSize frame = frameGeometry().size() - size();
        // A frame with zero width or height means the window manager has not framed the window
        // yet, so no correction is made. For example, an 800x600 outer size with a 16x39 frame
        // gives a 784x561 client area.
        if (!frame.isEmpty() && size() != m_outer - frame) resize(m_outer - frame);
    }
    m_logic->Form_Resize();
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    // Only the splitter strip is filtered; all other objects get the default handling.
    if (watched != picResizer) return QWidget::eventFilter(watched, e);
    auto* me = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() != Qt::LeftButton) break;
        if (!m_dragLine) m_dragLine = new QRubberBand(QRubberBand::Line, this);
        // The drag line starts at the pointer's x and runs from the strip's top to the status
        // bar's top, in window coordinates.
        m_dragLine->setGeometry(QRect(mapFromGlobal(me->globalPosition().toPoint()).x(), picResizer->y(), picResizer->width(),
                                      cStatusBar1->y() - picResizer->y()));
        m_dragLine->show();
        return true;
    case QEvent::MouseMove:
        // The line follows only the pointer's x; moves outside a drag are still consumed.
        if (m_dragLine && m_dragLine->isVisible())
            m_dragLine->move(mapFromGlobal(me->globalPosition().toPoint()).x(), m_dragLine->y());
        return true;
    case QEvent::MouseButtonRelease:
        // Other buttons fall through to default handling; a left release hides the line and hands
        // the drop point on.
        if (me->button() != Qt::LeftButton) break;
        if (m_dragLine) m_dragLine->hide();
        dropSplitter(me->globalPosition().toPoint());
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

// Walks from the widget under the drop point up through its parents. The first listed pane decides
// the outcome: an "others" pane ends the walk with no drop, and unlisted widgets such as inner
// viewports pass the decision to their parent. A point outside every child does nothing.
void frmMain::dropSplitter(const QPoint& globalPos) {
    // The panes whose drop sets the tree's width, each with its rule; any other control takes
    // no drop.
    const QList<QWidget*> treeRule{cTreeView1, lblProjects, picTitleProject, tlbrProjectsHost};
    const QList<QWidget*> gridRule{cGrid1, cSlider1, cToolbarHostRecorder, froControl, lblListName, picList, picTitleList};
    const QList<QWidget*> others{tlbrRecorder, tlbrList, tlbrProjects, cGridInfo, picPlayTime, cAudioGraphAmp, cAudioGraphFreq,
                                 cStatusBar1, picEmptyMsg, picResizer, cToolbarHost1, picTitle};
    QWidget* w = childAt(mapFromGlobal(globalPos));
    for (; w && w != this; w = w->parentWidget()) {
        if (others.contains(w)) return;
        const bool tree = treeRule.contains(w);
        if (!tree && !gridRule.contains(w)) continue;
        // The drop x is measured within the pane that matched, not within the window, and
        // converted to twips for the logic.
        const int32_t x = PixelsToTwips(w->mapFromGlobal(globalPos).x());
        MainWindow::Busy busy(*m_logic);
        if (tree) m_logic->cTreeView1_DragDrop(x);
        else m_logic->cGrid1_DragDrop(x);
        return;
    }
}
