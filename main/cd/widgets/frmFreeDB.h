// The CD database lookup window "FreeDB" (g_frmFreeDB): the title strip, the status line, a
// coloured progress bar and "Abort", over its logic (FreeDBWindow). A small modal window that
// hides once the lookup has connected and unloads when the lookup ends.
#pragma once

#include "main/cd/FreeDBWindow.h"
#include "main/jobs/ToolWindowServices.h"
#include "platform/ui/widgets/Forms.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace controls::gui {
class XP_ProgressBar;
}

class frmFreeDB : public QDialog {
    Q_OBJECT
public:
    explicit frmFreeDB(DiscListing& disc);
    ~frmFreeDB() override;
    FreeDBWindow& logic() { return m_logic; }

    QLabel* lblCurrentTrack;
    controls::gui::XP_ProgressBar* prgCurrnet;
    QPushButton* cmdAbort;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    FreeDBWindow m_logic;
};

extern platform::ui::Form<frmFreeDB> g_frmFreeDB;

// Registers the window for the "FreeDB" command (the program does this once at start): it looks
// up for the open disc listing of `services` and shows over its owner.
void RegisterFreeDBWindow(const ToolWindowServices& services);
