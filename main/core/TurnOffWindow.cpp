/*
 * Runs the shutdown countdown. StartShutDown shows the seconds, starts the view's timer and takes
 * the first tick at once. Each Tick shows the count left and lowers it, and the tick that finds 0
 * stops the timer and calls ShutDown. Cancel and TurnOffNow stop the timer first.
 */
#include "main/core/TurnOffWindow.h"

#include "main/core/EditionProfile.h"
#include "main/core/mdlShutDown.h"
#include "platform/ui/MsgBox.h"

TurnOffWindow::TurnOffWindow(ProgramWindow& program) : m_program(program) {
    lblStatus.setCaption(QStringLiteral("Computer will shutdown in"));
    lblSeconds.setCaption(QStringLiteral("Seconds"));
}

void TurnOffWindow::Load() { lblApplInfo.setCaption(g_sAppName + u' ' + g_sAppVersion); }

void TurnOffWindow::timer(bool on) {
    // The timer state is kept even when no view has set setTimer.
    m_timerOn = on;
    if (setTimer) setTimer(on);
}

void TurnOffWindow::StartShutDown(int32_t seconds) {
    lNumOfSecToShutDown = seconds;
    lblSecToShutDown.setCaption(QString::number(seconds));
    timer(true);
    // For example, starting with 3 shows 3 and leaves 2; the timer ticks then show 2, 1 and 0, and
    // the tick that shows 0 shuts down, about 3 seconds after the start.
    Tick();
}

void TurnOffWindow::Tick() {
    lblSecToShutDown.setCaption(QString::number(lNumOfSecToShutDown));
    if (lNumOfSecToShutDown > 0) {
        --lNumOfSecToShutDown;
        return;
    }
    timer(false);
    ShutDown();
}

void TurnOffWindow::Cancel() {
    timer(false);
    if (unloadWindow) unloadWindow();
}

void TurnOffWindow::TurnOffNow() {
    timer(false);
    lNumOfSecToShutDown = 0;
    lblSecToShutDown.setCaption(QStringLiteral("0"));
    ShutDown();
}

void TurnOffWindow::ShutDown() {
    const bool accepted = mdlShutDown::ShutdownSystem(mdlShutDown::EWX_SHUTDOWN);
    if (!accepted) {
        // The computer stays on: say why, and let the program carry on.
        platform::ui::MsgBox(mdlShutDown::LastError().Description, platform::ui::vbExclamation);
    }
    // The countdown window unloads whether or not the shutdown was accepted. Only an accepted one
    // also closes the main window.
    if (unloadWindow) unloadWindow();
    if (accepted) m_program.Unload();
}
