// The turn-off countdown window: stays above every window and counts down once a second.
#pragma once

#include "main/core/TurnOffWindow.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>

class QPushButton;
class QTimer;

class frmTurnOff : public QDialog {
    Q_OBJECT
public:
    explicit frmTurnOff(ProgramWindow& program);
    ~frmTurnOff() override;
    TurnOffWindow& logic() { return m_logic; }
    QTimer* Timer1() const { return m_timer; }

    void StartShutDown(int32_t seconds) { m_logic.StartShutDown(seconds); }
    void ShutDown() { m_logic.ShutDown(); }

private:
    TurnOffWindow m_logic;
    QTimer* m_timer;
};

extern platform::ui::Form<frmTurnOff> g_frmTurnOff;

// What mdlShutDown::ShutDownAfter does in the program: loads the countdown window, starts it on
// `seconds` and shows it modally; returns when it has closed.
void OpenTurnOffWindow(int32_t seconds);
// Makes mdlShutDown::ShutDownAfter open this window, which closes `program` once the system
// accepted the shutdown.
void installTurnOffWindow(ProgramWindow& program);
