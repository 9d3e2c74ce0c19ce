// The audio CD maker window (g_frmCDBurner, "Audio CD Burner"): the CD tool frame with the
// recorder, its speeds, the disc's size, capacity and state, the tray buttons and the data size
// bar on its settings page, over CDBurnerWindow.
#pragma once

#include "main/cd/CDBurnerWindow.h"
#include "main/jobs/widgets/frmCDToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class QLabel;

class frmCDBurner : public frmCDToolFrame {
    Q_OBJECT
public:
    // The logic over the real burning control and the system's services.
    explicit frmCDBurner(const ToolWindowServices& services);
    // `factory` makes the CDBurnerWindow.
    explicit frmCDBurner(LogicFactory factory);

    CDBurnerWindow& burnerLogic() { return static_cast<CDBurnerWindow&>(logic()); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildSettings();
};

extern platform::ui::Form<frmCDBurner> g_frmCDBurner;

// Registers the window under "Audio CD Maker".
void RegisterCDBurner(const ToolWindowServices& services);
