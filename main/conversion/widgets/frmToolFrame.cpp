/*
 * Builds the shared dialog of the job windows and ties it to its ToolWindowFrame logic. The
 * constructor first makes the progress bars, tab control and status bar, then asks the factory for
 * the logic over them. Only then does it bind every control to the logic's models and route
 * clicks, tab changes and the one-second timer to the logic's handlers. It also hands the logic
 * callbacks (setTimer, setBusy, setCaption, setProgressColour, unloadWindow, logChanged,
 * focusSubFolder) through which it drives the view. After the logic's Load, the three pages are
 * laid over the tab control's client area; closing asks the logic's QueryUnload before unloading
 * and reporting the outcome.
 */
#include "main/conversion/widgets/frmToolFrame.h"

#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cStatusBar.h"
#include "controls/gui/widgets/cTabControl.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/MainWindowServices.h"
#include "main/core/widgets/FormPieces.h"
#include "main/core/widgets/mdlSetFormIcon32.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace platform::ui;
using controls::gui::bind;
using controls::gui::bindAutoSize;

namespace {

// With `bold` the label gets bold Tahoma 8.25, the frame's font in bold; otherwise it keeps the
// font that MakeLabel gives it.
QLabel* label(QWidget* parent, const QString& caption, double left, double top, bool bold = false) {
    QLabel* l = MakeLabel(parent, caption, left, top);
    if (bold) l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    return l;
}

// The label starts with the model's caption and then follows the model through bindAutoSize, so
// later caption changes resize it.
QLabel* modelLabel(QWidget* parent, const char* name, controls::gui::LabelModel& model, double left, double top) {
    QLabel* l = MakeLabel(parent, model.Caption(), left, top);
    l->setObjectName(QLatin1String(name));
    bindAutoSize(l, model);
    return l;
}

using formpieces::link;
using formpieces::list;

// The tooltip comes from the model when the button is made; bind then keeps the button in step
// with the model.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, controls::gui::ControlModel& model, bool bold = false) {
    QPushButton* b = formpieces::button(parent, name, caption, left, top, width, height, model.ToolTipText(), bold);
    bind(b, model);
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, controls::gui::CheckBoxModel& model,
                 double left, double top, double width) {
    QCheckBox* c = MakeCheckBox(parent, caption, left, top, width);
    c->setObjectName(QLatin1String(name));
    bind(c, model);
    return c;
}

}  // namespace

// The caller places the label. QList::value gives an empty icon for an index beyond the list, so a
// short imgMenu list yields an empty picture rather than a crash.
QLabel* OpenFolderIcon(QWidget* page) {
    // The menu images' open folder, as the main window's "Open Destination Folder" shows it.
    constexpr int kOpenFolder = 4;
    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("imgOpenDestFolder"));
    icon->setPixmap(ImageListIcons(QStringLiteral("imgMenu")).value(kOpenFolder).pixmap(16, 16));
    return icon;
}

// A modal dialog that is open takes precedence, so the job window stacks over the dialog that
// opened it and not behind it.
QWidget* ToolWindowOwner(OwnerWindow& main) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return main.Window();
}

// Delegates to the factory constructor, with logic that RealLogic builds over
// MakeConverterControl's control and the system's services.
frmToolFrame::frmToolFrame(const ToolFrameConfig& config, const ToolWindowServices& services)
    : frmToolFrame(config, RealLogic<ToolWindowFrame>(MakeConverterControl, services)) {}

// The timer is made in the initialiser list, parented to the dialog, so the callbacks wired below
// can capture it.
frmToolFrame::frmToolFrame(const ToolFrameConfig& config, LogicFactory factory) : m_timer(new QTimer(this)) {
    setWindowTitle(config.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing it unloads it: the next opening loads it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizes are in twips, and FixedSingle keeps the user from resizing the window.
    SetFormSize(this, config.widthTwips, config.heightTwips, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    // Both bars sit at left 360 and span barWidth; the total bar is at top 960 and the current one
    // 720 twips lower.
    m_total = new controls::gui::XP_ProgressBar(this);
    m_total->setObjectName(QStringLiteral("prgTotal"));
    m_total->Move(360, 960, config.barWidth, 255);
    m_current = new controls::gui::XP_ProgressBar(this);
    m_current->setObjectName(QStringLiteral("prgCurrnet"));
    m_current->Move(360, 1680, config.barWidth, 255);
    m_tabs = new controls::gui::cTabControl(this);
    m_tabs->setObjectName(QStringLiteral("cTabControl1"));
    m_tabs->Move(360, config.tabTop, config.barWidth, config.tabHeight);
    m_images = new controls::gui::cImageList(this);
    // Every imgMenu icon is added in order, so an image index the logic gives a tab is the same
    // index into the menu images.
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    m_tabs->setImageList(m_images);
    m_status = new controls::gui::cStatusBar(this);
    m_status->setObjectName(QStringLiteral("cStatusBar1"));

    // The factory needs the tab control, the status bar and both bars (total first, then current)
    // to exist already. Every bind below refers to the logic's models, so this call must come
    // before them.
    m_logic = factory(config, *m_tabs, *m_status, *m_total, *m_current, this);
    ToolWindowFrame& l = *m_logic;
    l.window = this;

    formpieces::titleStrip(this, l.picTitle, l.lblTitle, 360, 120, config.barWidth + 60, 375, 120, 60);
    bind(static_cast<QWidget*>(this), l.Form);
    l.lblTitle.setForeColor(0xFFFFFF);

    QLabel* files = modelLabel(this, "lblFilesToConvert", l.lblFilesToConvert, 360, 720);
    if (config.filesLabelBold) files->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    // The time-left label sits 1095 twips left of the bar width; with barWidth 7335 that is left
    // 6240.
    if (config.timeLeft) modelLabel(this, "lblTimeLeft", l.lblTimeLeft, config.barWidth - 1095, 720);
    modelLabel(this, "lblCurrentTrack", l.lblCurrentTrack, 360, 1440);

    const double buttonsTop = config.buttonsTop;
    QPushButton* run = button(this, "cmdConvert", config.runCaption, 360, buttonsTop, 1695, 375, l.cmdConvert, true);
    // As the default button, the run button also answers the Enter key.
    run->setDefault(true);
    formpieces::etchedLine(this, 2160, buttonsTop, 375);
    QPushButton* abort = button(this, "cmdAbort", QStringLiteral("Abort"), 2280, buttonsTop, 1695, 375, l.cmdAbort);
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"), config.exitLeft, buttonsTop, 1215, 375, l.cmdExit);
    connect(run, &QPushButton::clicked, this, [this] { m_logic->cmdConvert_Click(); });
    connect(abort, &QPushButton::clicked, this, [this] { m_logic->cmdAbort_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { m_logic->cmdExit_Click(); });

    // The three pages over the tab control's client area, in the window's coordinates.
    static const char* const names[] = {"TabSettings", "TabEvents", "TabLog"};
    controls::gui::PictureBoxModel* models[] = {&l.TabSettings, &l.TabEvents, &l.TabLog};
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = new QWidget(this);
        m_pages[i]->setObjectName(QLatin1String(names[i]));
        m_pages[i]->setAutoFillBackground(true);
        bind(m_pages[i], *models[i]);
    }
    // Without standardSettingsPage the Settings page stays empty for the window to fill, and
    // settingsBottom stays 0.
    if (config.standardSettingsPage) buildSettingsPage(m_pages[0]);
    buildEventsPage(m_pages[1]);
    auto* txtLog = new QPlainTextEdit(m_pages[2]);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setFrameShape(QFrame::NoFrame);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bind(txtLog, l.txtLog);
    // After each log change the log scrolls to its last line.
    l.logChanged = [txtLog] { txtLog->verticalScrollBar()->setValue(txtLog->verticalScrollBar()->maximum()); };

    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this](int32_t) { m_logic->TabClick(); });
    // The timer only runs between the logic's setTimer(true) and setTimer(false) calls.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { m_logic->Timer1_Timer(); });
    l.setTimer = [this](bool on) { on ? m_timer->start() : m_timer->stop(); };
    l.setBusy = [this](bool on) { on ? setCursor(Qt::WaitCursor) : unsetCursor(); };
    l.setCaption = [this](const QString& text) { setWindowTitle(text); };
    l.setProgressColour = [this](int32_t colour) {
        m_current->setColour(colour);
        m_total->setColour(colour);
    };
    // This goes through closeEvent, so the logic's QueryUnload can still keep the window open.
    l.unloadWindow = [this] { close(); };

    mdlSetFormIcon32::SetFormIcon(this, config.iconResource, true);
    // Load runs only after every binding and callback is in place, so what it sets reaches the
    // controls.
    l.Load();

    // Pages: left ClientLeft - 50, width ClientWidth + 50; the log box 100 twips inside.
    const int32_t left = m_tabs->ClientLeft() - 50, top = m_tabs->ClientTop(), width = m_tabs->ClientWidth() + 50,
                  height = m_tabs->ClientHeight();
    // Pages reach 50 twips further left and 50 wider than the client area; with ClientLeft 120 and
    // ClientWidth 7000, a page spans 70 to 7120. Raising them puts them above the tab control and
    // the other widgets made before them.
    for (QWidget* page : m_pages) Place(page, left, top, width, height);
    // The log box is 100 twips inside the page on each side, so it is 200 narrower and 200
    // shorter.
    Place(txtLog, 100, 100, width - 200, height - 200);
    for (QWidget* page : m_pages) page->raise();
}

// `y` runs down the page, and each optional block adds its height. With every option on and the
// sub-folder box below its check box, the page ends at settingsTop + 720·4 + 360, which is
// settingsTop + 3240.
void frmToolFrame::buildSettingsPage(QWidget* page) {
    ToolWindowFrame& l = *m_logic;
    const ToolFrameConfig& c = l.config();
    double y = c.settingsTop;
    // A wider window widens the boxes and moves what stands at their right.
    const double dx = settingsGrowth();
    if (c.targetFormat) {
        label(page, QStringLiteral("Audio Format:"), 120, y);
        link(page, l.lblSetAsDefaultFormat, "lblSetAsDefaultFormat", 1200, y);
        list(page, l.cboTargetFormat, "cboTargetFormat", 120, y + 240, 5655 + dx);
        QPushButton* edit = button(page, "cmdEditTargetFormat", QStringLiteral("Edit"), 5880 + dx, y + 240, 1095, 315,
                                   l.cmdEditTargetFormat, true);
        connect(edit, &QPushButton::clicked, this, [this] { m_logic->cmdEditTargetFormat_Click(); });
        y += 720;
    }
    label(page, QStringLiteral("Destination:"), 120, y);
    link(page, l.lblSetAsDefaultDestination, "lblSetAsDefaultDestination", 1080, y);
    // The icon stands 15 twips above the row, so its 240-twip height lines up with the link's
    // text.
    Place(OpenFolderIcon(page), 4920 + dx, y - 15, 240, 240);
    link(page, l.lblOpenDestinationDestinationFolder, "lblOpenDestinationDestinationFolder", 5220 + dx, y);
    list(page, l.txtToPath, "txtToPath", 120, y + 240, 6375 + dx);
    QPushButton* select = button(page, "cmdSelectPath", QStringLiteral("..."), 6600 + dx, y + 240, 375, 315, l.cmdSelectPath);
    connect(select, &QPushButton::clicked, this, [this] { m_logic->cmdSelectPath_Click(); });
    y += 720;
    check(page, "chkCreateSubFolder", QStringLiteral("Under a new directory name:"), l.chkCreateSubFolder, 120, y, 2775);
    auto* sub = new QLineEdit(page);
    sub->setObjectName(QStringLiteral("txtUndeForlder"));
    // Inline, the box shares the check box's row and the next row is 420 lower. Otherwise it sits
    // on its own line below, and the next row is 720 lower.
    if (c.subFolderInline) Place(sub, 2940, y - 30, 4035 + dx, 315);
    else Place(sub, 120, y + 270, 6855 + dx, 315);
    bind(sub, l.txtUndeForlder);
    // The logic can move focus to the sub-folder box through this callback.
    l.focusSubFolder = [sub] { sub->setFocus(); };
    y += c.subFolderInline ? 420 : 720;
    if (c.fileNameList) {
        label(page, QStringLiteral("File Name Format:"), 120, y);
        link(page, l.lblSetAsDefaultFileName, "lblSetAsDefaultFileName", 1560, y);
        auto* paramIcon = new QLabel(page);
        paramIcon->setPixmap(ImageListIcons(QStringLiteral("imgMenu")).value(36).pixmap(16, 16));
        Place(paramIcon, 5700 + dx, y - 15, 240, 240);
        link(page, l.lblParameters, "lblParameters", 6000 + dx, y);
        list(page, l.cboFileName, "cboFileName", 120, y + 240, 6855 + dx);
        y += 720;
    }
    if (c.overwrite) {
        check(page, "chkOverWrite", QStringLiteral("Overwrite existing files"), l.chkOverWrite, 120, y, 3015);
        y += 360;
    }
    // Windows read this through settingsBottom() to place their own controls below the frame's.
    m_settingsBottom = y;
}

// Four check boxes, 300 twips apart from top 480, with captions from the config except "Turn off
// computer".
void frmToolFrame::buildEventsPage(QWidget* page) {
    ToolWindowFrame& l = *m_logic;
    const ToolFrameConfig& c = l.config();
    label(page, QStringLiteral("Events When Done:"), 120, 120, true);
    check(page, "chkPlaySound", c.playSoundCaption, l.chkPlaySound, 360, 480, 4215);
    check(page, "chkOpenDestFolder", c.openFolderCaption, l.chkOpenDestFolder, 360, 780, 4215);
    check(page, "chkTurnOffComputer", QStringLiteral("Turn off computer"), l.chkTurnOffComputer, 360, 1080, 4215);
    check(page, "chkNoticeApp", c.noticeCaption, l.chkNoticeApp, 360, 1380, 4215);
    link(page, l.lblEventsSettings, "lblEventsSettings", 120, 1860);
}

// Member destructors run before QDialog's, so the direct child widgets are deleted here while
// m_logic, whose models they are bound to, still exists. The timer is no widget and is left to the
// base.
frmToolFrame::~frmToolFrame() {
    m_timer->stop();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Keeps the status bar across the full width, docked to the bottom edge after every resize.
void frmToolFrame::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Docked at the bottom.
    m_status->setGeometry(0, height() - m_status->height(), width(), m_status->height());
}

// The logic is unloaded only after QueryUnload agrees. `closed`, when set, gets the outcome last;
// WA_DeleteOnClose then deletes the accepted window.
void frmToolFrame::closeEvent(QCloseEvent* e) {
    // A running job keeps the window open; "Abort" stops it first.
    if (!m_logic->QueryUnload()) {
        e->ignore();
        return;
    }
    m_timer->stop();
    m_logic->Unload();
    e->accept();
    if (closed) closed(m_logic->Outcome());
}

// Escape closes the window as its close box does.
void frmToolFrame::reject() { close(); }
