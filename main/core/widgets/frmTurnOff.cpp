/*
 * Builds the turn-off countdown dialog and wires TurnOffWindow to it. A one-second QTimer drives
 * Tick. The logic starts and stops the timer and unloads the window through callbacks, and the two
 * buttons call Cancel and TurnOffNow. installTurnOffWindow gives the global form its factory and
 * makes OpenTurnOffWindow the opener that mdlShutDown uses.
 */
#include "main/core/widgets/frmTurnOff.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/mdlShutDown.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

using namespace platform::ui;

platform::ui::Form<frmTurnOff> g_frmTurnOff;

// The timer is parented to the dialog, so it is deleted with the dialog.
frmTurnOff::frmTurnOff(ProgramWindow& program) : m_logic(program), m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Turn Off Computer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormSize(this, 5235, 1560, FormBorder::FixedSingle);
    setFont(FormFont(QStringLiteral("Tahoma"), 8.25));

    auto* image = new QLabel(this);
    Place(image, 240, 120, 480, 480);
    // The theme's picture at its larger size, brought down to the image's 32 pixels.
    const QPixmap picture = QIcon::fromTheme(QStringLiteral("system-shutdown"), style()->standardIcon(QStyle::SP_MessageBoxWarning))
                                .pixmap(48, 48);
    // A null pixmap leaves the label empty. Otherwise the 48-pixel picture is scaled to the
    // label's size with its aspect ratio kept.
    if (!picture.isNull()) image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* lblStatus = MakeLabel(this, QString(), 1200, 240);
    auto* lblSecToShutDown = MakeLabel(this, QString(), 3120, 240, 555, 195);
    lblSecToShutDown->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblSecToShutDown->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    auto* lblSeconds = MakeLabel(this, QString(), 3720, 240);
    auto* cmdCancel = MakeButton(this, QStringLiteral("Cancel"), 1560, 840, 1695, 375);
    cmdCancel->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* cmdTurnOffNow = MakeButton(this, QStringLiteral("Shutdown Now"), 3360, 840, 1695, 375);
    cmdTurnOffNow->setObjectName(QStringLiteral("cmdTurnOffNow"));
    lblSecToShutDown->setObjectName(QStringLiteral("lblSecToShutDown"));
    auto* lblApplInfo = MakeLabel(this, QString(), 120, 1320);
    lblApplInfo->setFont(FormFont(QStringLiteral("Tahoma"), 6.75));

    controls::gui::bindAutoSize(lblStatus, m_logic.lblStatus);
    controls::gui::bind(lblSecToShutDown, m_logic.lblSecToShutDown);
    controls::gui::bindAutoSize(lblSeconds, m_logic.lblSeconds);
    controls::gui::bindAutoSize(lblApplInfo, m_logic.lblApplInfo);

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { m_logic.Tick(); });
    // The logic switches the countdown on and off through this callback, without holding the
    // timer.
    m_logic.setTimer = [this](bool on) { on ? m_timer->start() : m_timer->stop(); };
    // The logic closes the window through the global form.
    m_logic.unloadWindow = [] { g_frmTurnOff.Unload(); };
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_logic.Cancel(); });
    connect(cmdTurnOffNow, &QPushButton::clicked, this, [this] { m_logic.TurnOffNow(); });
    // Load runs after every callback is set, so whatever it starts can already use the timer and
    // the unload.
    m_logic.Load();
}

frmTurnOff::~frmTurnOff() {
    // Stopped first, so no timeout reaches Tick while the children are being deleted.
    m_timer->stop();
    platform::ui::DeleteChildViews(this);
}

void OpenTurnOffWindow(int32_t seconds) {
    // StartShutDown runs before the window is shown, so the countdown can finish and unload the
    // window first.
    frmTurnOff* w = g_frmTurnOff.Load();
    w->StartShutDown(seconds);
    // The countdown may already have ended the window (a countdown of 0).
    if (g_frmTurnOff.get() == w) g_frmTurnOff.Show(vbModal);
}

void installTurnOffWindow(ProgramWindow& program) {
    // The factory captures `program` by reference, so `program` must outlive every window the
    // factory makes.
    g_frmTurnOff.setFactory([&program] { return new frmTurnOff(program); });
    // From here on, mdlShutDown opens its countdown through OpenTurnOffWindow.
    mdlShutDown::setTurnOffWindowOpener(&OpenTurnOffWindow);
}
