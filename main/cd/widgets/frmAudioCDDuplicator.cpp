/*
 * Builds the duplicator window over AudioCDDuplicatorWindow. The factory makes a RipperControl and
 * gives the window both the adapter and its ripper, plus a burning control. The constructor wires
 * a three-second state timer that the logic switches through setStateTimer, then lays out the
 * settings page in twips.
 */
#include "main/cd/widgets/frmAudioCDDuplicator.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/cd/RipperControl.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace platform::ui;
using formpieces::label;
using formpieces::modelLabel;

platform::ui::Form<frmAudioCDDuplicator> g_frmAudioCDDuplicator;

namespace {

// `r` is taken before the adapter is moved, so it refers to the ripper the adapter owns and the
// window then holds. An empty `burner` falls back to MakeAudioBurnerControl.
frmToolFrame::LogicFactory duplicatorFactory(std::function<std::unique_ptr<AudioBurnerControl>()> burner,
                                             std::function<FrameServices(QWidget*)> services) {
    return [burner, services](const ToolFrameConfig& c, controls::gui::TabModel& t, controls::gui::StatusBarModel& s,
                              controls::gui::RangeModel& a, controls::gui::RangeModel& b,
                              QWidget* owner) -> std::unique_ptr<ToolWindowFrame> {
        auto ripper = std::make_unique<RipperControl>();
        cAudioCDRipper& r = ripper->control();
        return std::make_unique<AudioCDDuplicatorWindow>(c, t, s, a, b, std::move(ripper), r,
                                                         burner ? burner() : MakeAudioBurnerControl(),
                                                         services(owner));
    };
}

}  // namespace

// Passes an empty burner, so the real burning control is made.
frmAudioCDDuplicator::frmAudioCDDuplicator(const ToolWindowServices& services)
    : frmAudioCDDuplicator({}, [services](QWidget* owner) { return SystemFrameServices(owner, services); }) {}

frmAudioCDDuplicator::frmAudioCDDuplicator(std::function<std::unique_ptr<AudioBurnerControl>()> burner,
                                           std::function<FrameServices(QWidget*)> services)
    : frmCDToolFrame(DuplicatorConfig(), duplicatorFactory(std::move(burner), std::move(services))),
      m_state(new QTimer(this)) {
    AudioCDDuplicatorWindow& l = duplicatorLogic();
    m_state->setInterval(3000);
    connect(m_state, &QTimer::timeout, this, [this] { duplicatorLogic().tmrState_Timer(); });
    // The hook is set before StateTimerOn is read. From here on the logic switches the timer
    // itself; the next line starts it if the logic asked for it during its construction, before
    // the hook existed.
    l.setStateTimer = [this](bool on) { on ? m_state->start() : m_state->stop(); };
    if (l.StateTimerOn()) m_state->start();
    buildSettings();
}

void frmAudioCDDuplicator::buildSettings() {
    AudioCDDuplicatorWindow& l = duplicatorLogic();
    QWidget* page = settingsPage();
    // Each tray button is 975 by 345 twips. At click time it calls the given member function on
    // the logic.
    const auto tray = [&](const char* name, const QString& caption, double left, double top, controls::gui::ControlModel& m,
                          void (AudioCDDuplicatorWindow::*handler)()) {
        QPushButton* b = formpieces::button(page, name, caption, left, top, 975, 345, m);
        connect(b, &QPushButton::clicked, this, [this, handler] { (duplicatorLogic().*handler)(); });
    };
    label(page, "lblSource", QStringLiteral("Source Audio CD:"), 240, 240, true);
    // The source drive list is bound to cboDevices; the destination recorder list further down is
    // bound to cboDrv.
    formpieces::list(page, l.cboDevices, "cboDevices", 240, 480, 4800);
    tray("cmdOpenCD", QStringLiteral("Open"), 5160, 465, l.cmdOpenCD, &AudioCDDuplicatorWindow::cmdOpenCD_Click);
    tray("cmdCloseCD", QStringLiteral("Close"), 6180, 465, l.cmdCloseCD, &AudioCDDuplicatorWindow::cmdCloseCD_Click);
    modelLabel(page, l.lblCDStatus, "lblCDStatus", 240, 900);

    label(page, "lblDestination", QStringLiteral("Destination Audio CD:"), 240, 1440, true);
    formpieces::list(page, l.cboDrv, "cboDrv", 240, 1680, 4800);
    tray("cmdOpenDestCD", QStringLiteral("Open CD"), 5160, 1665, l.cmdOpenDestCD, &AudioCDDuplicatorWindow::cmdOpenDestCD_Click);
    tray("cmdClose", QStringLiteral("Close CD"), 6180, 1665, l.cmdClose, &AudioCDDuplicatorWindow::cmdClose_Click);
    label(page, "lblSpeeds", QStringLiteral("Speeds:"), 240, 2160);
    formpieces::list(page, l.cboSpeed, "cboSpeed", 960, 2100, 2295);

    label(page, "lblDiskSizeCaption", QStringLiteral("Disk Size"), 240, 2640);
    // The disk size, capacity and state labels show the models held by l.recorders.
    modelLabel(page, l.recorders.lblDiskSize, "lblDiskSize", 1800, 2640);
    label(page, "lblDiskCapacityCaption", QStringLiteral("Disk Capacity"), 240, 2940);
    modelLabel(page, l.recorders.lblDiskCapacity, "lblDiskCapacity", 1800, 2940);
    // The state line is kept but not shown: the blank-disc check that counts comes at the burn.
    QLabel* stateCaption = label(page, "lblStateCaption", QStringLiteral("Disk State"), 240, 3240);
    stateCaption->hide();
    // lblState is still built and bound even though its caption is hidden.
    modelLabel(page, l.recorders.lblState, "lblState", 1800, 3240);
}

// The window is registered with the services it will be built with.
void RegisterAudioCDDuplicator(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio CD Duplicator"), g_frmAudioCDDuplicator, services);
}
