/*
 * Builds a job window as a fixed dialog: two progress bars, a tab control with settings, events
 * and log pages, a title strip, run, abort and exit buttons and a status bar. The constructor
 * first creates the controls the logic needs and gets a ToolWindowFrame from the factory. It then
 * binds every widget to that logic's models and gives the logic callbacks for the timer, busy
 * cursor, caption, bar colour and unloading. JobFramePlaces stacks the settings rows down the
 * page, and buildOutputControls builds only the pieces whose places are set. Closing asks the
 * logic with QueryUnload, then calls Unload and the `closed` callback.
 */
#include "main/jobs/widgets/frmToolFrame.h"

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

namespace {

using formpieces::button;
using formpieces::label;
using formpieces::link;
using formpieces::list;
using formpieces::modelLabel;

// The Audio Converter's settings page, which the other job windows' pages grow from.
constexpr double kConverterBarWidth = 7335;

// A picture of the main window's menu images, 240 twips square, named `name` unless null.
void menuPicture(QWidget* page, int index, const char* name, double left, double top) {
    auto* icon = new QLabel(page);
    if (name) icon->setObjectName(QLatin1String(name));
    // QList::value returns an empty QIcon for an index out of range, which leaves the label with
    // an empty pixmap.
    icon->setPixmap(ImageListIcons(QStringLiteral("imgMenu")).value(index).pixmap(16, 16));
    Place(icon, left, top, 240, 240);
}

// The menu images' open folder (as the main window's "Open Destination Folder" shows it) and
// the parameters' picture.
constexpr int kOpenFolder = 4;
constexpr int kParameters = 36;

}  // namespace

// The caption and "Set as default" sit at `top` and the list 240 twips below it. The picture, the
// link and the list's width move with `growth`: with growth 600 the picture is at 6300, the link
// at 6600 and the list is 7455 wide.
OutputPlaces::ListRow JobFrameFileNameRow(double top, double growth) {
    return {.captionLeft = 120, .top = top, .defaultLeft = 1560, .iconLeft = 5700 + growth, .linkLeft = 6000 + growth,
            .listLeft = 120, .listTop = top + 240, .listWidth = 6855 + growth};
}

// Each row that is turned on takes the current y and pushes it down. For example, settingsTop 120
// with every row on and the sub-folder inline gives format 120, destination 840, sub-folder 1560,
// file name 1980, overwrite 2700 and bottom 3060. A row that is turned off keeps its default
// value.
OutputPlaces JobFramePlaces(const ToolFrameConfig& c) {
    // How much wider this window's bars are than the converter's. Each right-hand piece moves, and
    // each list grows, by this much. A bar 7935 wide gives dx 600.
    const double dx = c.barWidth - kConverterBarWidth;
    OutputPlaces p;
    double y = c.settingsTop;
    if (c.targetFormat) {
        p.format = {.captionLeft = 120, .top = y, .defaultLeft = 1200, .listLeft = 120, .listTop = y + 240,
                    .listWidth = 5655 + dx, .buttonLeft = 5880 + dx, .buttonTop = y + 240, .buttonWidth = 1095};
        y += 720;
    }
    p.destination = {.captionLeft = 120, .top = y, .defaultLeft = 1080, .iconLeft = 4920 + dx, .linkLeft = 5220 + dx,
                     .listLeft = 120, .listTop = y + 240, .listWidth = 6375 + dx, .buttonLeft = 6600 + dx,
                     .buttonTop = y + 240, .buttonWidth = 375};
    y += 720;
    if (c.subFolderInline) {
        // Inline: the box sits beside the check and 30 twips higher, so the row takes only 420.
        p.subFolder = {.checkLeft = 120, .top = y, .checkWidth = 2775, .boxLeft = 2940, .boxTop = y - 30, .boxWidth = 4035 + dx};
        y += 420;
    } else {
        // Stacked: the box goes 270 under the check across the full width, so the row takes 720.
        p.subFolder = {.checkLeft = 120, .top = y, .checkWidth = 2775, .boxLeft = 120, .boxTop = y + 270, .boxWidth = 6855 + dx};
        y += 720;
    }
    if (c.fileNameList) {
        p.fileName = JobFrameFileNameRow(y, dx);
        y += 720;
    }
    if (c.overwrite) {
        p.overwrite = {.left = 120, .top = y};
        y += 360;
    }
    // The y where a further row would start; the constructor keeps it in m_settingsBottom.
    p.bottom = y;
    return p;
}

// While a modal dialog is open, it becomes the owner so the job window shows over it; otherwise
// the main window is the owner.
QWidget* ToolWindowOwner(OwnerWindow& main) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return main.Window();
}

frmToolFrame::frmToolFrame(const ToolFrameConfig& config, const ToolWindowServices& services)
    : frmToolFrame(config, RealLogic<ToolWindowFrame>(MakeConverterControl, services)) {}

frmToolFrame::frmToolFrame(const ToolFrameConfig& config, LogicFactory factory)
    : frmToolFrame(config, std::move(factory), FramePlaces{JobFramePlaces(config)}) {}

frmToolFrame::frmToolFrame(const ToolFrameConfig& config, LogicFactory factory, const FramePlaces& places)
    : m_timer(new QTimer(this)) {
    setWindowTitle(config.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing it unloads it: the next opening loads it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window keeps the config's twip size and a single border that cannot be resized.
    SetFormSize(this, config.widthTwips, config.heightTwips, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    // The bars sit 240 twips under their labels (720 and 1440), each config.barWidth wide.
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
    for (const QIcon& icon : ImageListIcons(QStringLiteral("imgMenu"))) m_images->Add(icon);
    m_tabs->setImageList(m_images);
    m_status = new controls::gui::cStatusBar(this);
    m_status->setObjectName(QStringLiteral("cStatusBar1"));

    // The factory is handed the tab control, the status bar and both bars, so these must exist
    // before this call. Every bind below refers to the models of the logic it returns.
    m_logic = factory(config, *m_tabs, *m_status, *m_total, *m_current, this);
    ToolWindowFrame& l = *m_logic;
    l.window = this;

    formpieces::titleStrip(this, l.picTitle, l.lblTitle, 360, 120, config.barWidth + 60, 375, 120, 60);
    bind(static_cast<QWidget*>(this), l.Form);
    l.lblTitle.setForeColor(0xFFFFFF);

    modelLabel(this, l.lblFilesToConvert, "lblFilesToConvert", 360, 720, config.filesLabelBold);
    // The time-left label ends at the bar's right edge: a 7335-wide bar puts it at 6240.
    if (config.timeLeft) modelLabel(this, l.lblTimeLeft, "lblTimeLeft", config.barWidth - 1095, 720);
    modelLabel(this, l.lblCurrentTrack, "lblCurrentTrack", 360, 1440);

    const double buttonsTop = config.buttonsTop;
    QPushButton* run = button(this, "cmdConvert", config.runCaption, 360, buttonsTop, 1695, 375, l.cmdConvert, true);
    // Makes Enter run the job.
    run->setDefault(true);
    formpieces::etchedLine(this, 2160, buttonsTop, 375);
    QPushButton* abort = button(this, "cmdAbort", QStringLiteral("Abort"), 2280, buttonsTop, 1695, 375, l.cmdAbort);
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"), config.exitLeft, buttonsTop, 1215, 375, l.cmdExit);
    // Each click goes to the logic's handler through m_logic, which the window owns for its whole
    // life.
    connect(run, &QPushButton::clicked, this, [this] { m_logic->cmdConvert_Click(); });
    connect(abort, &QPushButton::clicked, this, [this] { m_logic->cmdAbort_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { m_logic->cmdExit_Click(); });

    // The three pages over the tab control's client area, in the window's coordinates.
    static const char* const names[] = {"TabSettings", "TabEvents", "TabLog"};
    controls::gui::PictureBoxModel* models[] = {&l.TabSettings, &l.TabEvents, &l.TabLog};
    // The pages are children of the window, not of the tab control. They get their places only
    // after Load.
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = new QWidget(this);
        m_pages[i]->setObjectName(QLatin1String(names[i]));
        m_pages[i]->setAutoFillBackground(true);
        bind(m_pages[i], *models[i]);
    }
    // Without the standard page, the settings page stays empty for the window to fill, and
    // m_settingsBottom keeps its first value.
    if (config.standardSettingsPage) {
        buildOutputControls(places.output);
        m_settingsBottom = places.output.bottom;
    }
    buildEventsPage(m_pages[1], places.eventsLinkTop);
    auto* txtLog = new QPlainTextEdit(m_pages[2]);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setFrameShape(QFrame::NoFrame);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bind(txtLog, l.txtLog);
    // Each time the log changes, it scrolls to its last line.
    l.logChanged = [txtLog] { txtLog->verticalScrollBar()->setValue(txtLog->verticalScrollBar()->maximum()); };

    connect(m_tabs, &controls::gui::cTabControl::TabClick, this, [this](int32_t) { m_logic->TabClick(); });
    // A one-second tick; the logic starts and stops it through setTimer.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { m_logic->Timer1_Timer(); });
    l.setTimer = [this](bool on) { on ? m_timer->start() : m_timer->stop(); };
    l.setBusy = [this](bool on) { on ? setCursor(Qt::WaitCursor) : unsetCursor(); };
    l.setCaption = [this](const QString& text) { setWindowTitle(text); };
    l.setProgressColour = [this](int32_t colour) {
        m_current->setColour(colour);
        m_total->setColour(colour);
    };
    // Unloading goes through close(), so closeEvent's QueryUnload check still applies.
    l.unloadWindow = [this] { close(); };

    mdlSetFormIcon32::SetFormIcon(this, config.iconResource, true);
    // Load runs only after every binding and callback is set, because it may fill the bound models
    // and call the callbacks.
    l.Load();

    // Pages: left ClientLeft - 50, width ClientWidth + 50; the log box 100 twips inside.
    const int32_t left = m_tabs->ClientLeft() - 50, top = m_tabs->ClientTop(), width = m_tabs->ClientWidth() + 50,
                  height = m_tabs->ClientHeight();
    // Each page reaches 50 twips left of the client area and is 50 wider. A client area at 100
    // that is 7000 wide gives pages at 50 that are 7050 wide.
    for (QWidget* page : m_pages) Place(page, left, top, width, height);
    // The log box keeps a 100-twip margin on every side, hence width and height minus 200.
    Place(txtLog, 100, 100, width - 200, height - 200);
    // The pages were made after the tab control in the same parent; raising them puts them above
    // it.
    for (QWidget* page : m_pages) page->raise();
}

// The same growth JobFramePlaces uses, for windows that lay out their own settings rows.
double frmToolFrame::settingsGrowth() const { return m_logic->config().barWidth - kConverterBarWidth; }

void frmToolFrame::buildOutputControls(const OutputPlaces& p) {
    ToolWindowFrame& l = *m_logic;
    QWidget* page = settingsPage();
    // A place equal to kNone means that piece is left out. A row can therefore lose its caption,
    // link or list one by one.
    const auto at = [](double left) { return left != OutputPlaces::kNone; };

    const OutputPlaces::ListRow& f = p.format;
    if (at(f.captionLeft)) label(page, "Label5", QStringLiteral("Audio Format:"), f.captionLeft, f.top);
    if (at(f.defaultLeft)) link(page, l.lblSetAsDefaultFormat, "lblSetAsDefaultFormat", f.defaultLeft, f.top);
    if (at(f.listLeft)) list(page, l.cboTargetFormat, "cboTargetFormat", f.listLeft, f.listTop, f.listWidth);
    if (at(f.buttonLeft)) {
        // The buttons on this page are 315 twips tall, the height of the list they stand beside.
        QPushButton* edit = button(page, "cmdEditTargetFormat", QStringLiteral("Edit"), f.buttonLeft, f.buttonTop,
                                   f.buttonWidth, 315, l.cmdEditTargetFormat, true);
        connect(edit, &QPushButton::clicked, this, [this] { m_logic->cmdEditTargetFormat_Click(); });
    }

    const OutputPlaces::ListRow& d = p.destination;
    if (at(d.captionLeft)) label(page, "Label4", QStringLiteral("Destination:"), d.captionLeft, d.top);
    if (at(d.defaultLeft)) link(page, l.lblSetAsDefaultDestination, "lblSetAsDefaultDestination", d.defaultLeft, d.top);
    if (at(d.iconLeft)) menuPicture(page, kOpenFolder, "imgOpenDestFolder", d.iconLeft, d.top - 15);
    if (at(d.linkLeft))
        link(page, l.lblOpenDestinationDestinationFolder, "lblOpenDestinationDestinationFolder", d.linkLeft, d.top);
    if (at(d.listLeft)) list(page, l.txtToPath, "txtToPath", d.listLeft, d.listTop, d.listWidth);
    if (at(d.buttonLeft)) {
        QPushButton* select = button(page, "cmdSelectPath", QStringLiteral("..."), d.buttonLeft, d.buttonTop,
                                     d.buttonWidth, 315, l.cmdSelectPath);
        connect(select, &QPushButton::clicked, this, [this] { m_logic->cmdSelectPath_Click(); });
    }

    const OutputPlaces::SubFolderRow& s = p.subFolder;
    // The check and its name box always come together. focusSubFolder lets the logic put the
    // cursor in the box.
    if (at(s.checkLeft)) {
        formpieces::checkBox(page, l.chkCreateSubFolder, "chkCreateSubFolder", QStringLiteral("Under a new directory name:"),
                             s.checkLeft, s.top, s.checkWidth);
        auto* sub = new QLineEdit(page);
        sub->setObjectName(QStringLiteral("txtUndeForlder"));
        Place(sub, s.boxLeft, s.boxTop, s.boxWidth, 315);
        bind(sub, l.txtUndeForlder);
        l.focusSubFolder = [sub] { sub->setFocus(); };
    }

    const auto overwrite = [&] {
        if (at(p.overwrite.left))
            formpieces::checkBox(page, l.chkOverWrite, "chkOverWrite", QStringLiteral("Overwrite existing files"),
                                 p.overwrite.left, p.overwrite.top, 3015);
    };
    // Down the page, so that Tab goes down it too.
    const bool overwriteFirst = p.overwrite.top < p.fileName.top;
    if (overwriteFirst) overwrite();
    const OutputPlaces::ListRow& n = p.fileName;
    if (at(n.captionLeft)) label(page, "Label21", QStringLiteral("File Name Format:"), n.captionLeft, n.top);
    if (at(n.defaultLeft)) link(page, l.lblSetAsDefaultFileName, "lblSetAsDefaultFileName", n.defaultLeft, n.top);
    if (at(n.iconLeft)) menuPicture(page, kParameters, nullptr, n.iconLeft, n.top - 15);
    if (at(n.linkLeft)) link(page, l.lblParameters, "lblParameters", n.linkLeft, n.top);
    if (at(n.listLeft)) list(page, l.cboFileName, "cboFileName", n.listLeft, n.listTop, n.listWidth);
    if (!overwriteFirst) overwrite();
}

// Four boxes, 300 twips apart, from 480 down to 1380. The link goes at linkTop, which the CD frame
// moves down to make room for its disc box at 1680.
void frmToolFrame::buildEventsPage(QWidget* page, double linkTop) {
    ToolWindowFrame& l = *m_logic;
    const ToolFrameConfig& c = l.config();
    label(page, nullptr, QStringLiteral("Events When Done:"), 120, 120, true);
    formpieces::checkBox(page, l.chkPlaySound, "chkPlaySound", c.playSoundCaption, 360, 480, 4215);
    formpieces::checkBox(page, l.chkOpenDestFolder, "chkOpenDestFolder", c.openFolderCaption, 360, 780, 4215);
    formpieces::checkBox(page, l.chkTurnOffComputer, "chkTurnOffComputer", QStringLiteral("Turn off computer"), 360, 1080, 4215);
    formpieces::checkBox(page, l.chkNoticeApp, "chkNoticeApp", c.noticeCaption, 360, 1380, 4215);
    link(page, l.lblEventsSettings, "lblEventsSettings", 120, linkTop);
}

// Stopping the timer first keeps Timer1_Timer from running during teardown. The children are
// deleted here, before the members such as the logic are destroyed; QDialog's own destructor runs
// only after those members are gone.
frmToolFrame::~frmToolFrame() {
    m_timer->stop();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The status bar is placed by hand on every resize, across the full width at the bottom.
void frmToolFrame::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Docked at the bottom.
    m_status->setGeometry(0, height() - m_status->height(), width(), m_status->height());
}

// With WA_DeleteOnClose set, an accepted close also deletes the window. That is why `closed` gets
// the Outcome here, while m_logic still exists.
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
