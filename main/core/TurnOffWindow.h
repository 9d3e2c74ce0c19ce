// The logic of the turn-off countdown window (g_frmTurnOff): counts down once a second and at
// zero, or on "Shutdown Now", asks the system to shut down. Only when the system accepts does
// the main window close; a refusal is shown and the program keeps running.
#pragma once

#include "controls/gui/FormControls.h"
#include "main/core/MainWindowServices.h"

#include <cstdint>
#include <functional>

class TurnOffWindow {
public:
    // `program`: the main window, closed once the system accepted the shutdown.
    explicit TurnOffWindow(ProgramWindow& program);

    controls::gui::LabelModel lblStatus;
    controls::gui::LabelModel lblSecToShutDown;
    controls::gui::LabelModel lblSeconds;
    controls::gui::LabelModel lblApplInfo;

    // The seconds left.
    int32_t lNumOfSecToShutDown = 0;
    // Whether the once-a-second timer (Timer1) runs.
    bool TimerOn() const { return m_timerOn; }

    // What the view does for the logic: switch its timer, and unload the window.
    std::function<void(bool)> setTimer;
    std::function<void()> unloadWindow;

    void Load();
    void StartShutDown(int32_t seconds);
    // One tick of Timer1 (the view's timer calls it every 1000 ms).
    void Tick();
    // cmdCancel.
    void Cancel();
    // cmdTurnOffNow.
    void TurnOffNow();
    // Asks the system to shut down; closes the main window only when it accepted.
    void ShutDown();

private:
    void timer(bool on);
    ProgramWindow& m_program;
    bool m_timerOn = false;
};
