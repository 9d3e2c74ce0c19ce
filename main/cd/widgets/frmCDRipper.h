// The CD ripper window: the CD tool frame's view with the drive row ("Audio CD:", the disc check,
// the drive list and "Open") on top of its settings page and the shared output controls below.
#pragma once

#include "main/cd/CDRipperWindow.h"
#include "main/jobs/widgets/frmCDToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmCDRipper : public frmCDToolFrame {
    Q_OBJECT
public:
    // The ripper over the system's services.
    explicit frmCDRipper(const ToolWindowServices& services);
    // `factory` makes the CDRipperWindow.
    explicit frmCDRipper(LogicFactory factory);

    CDRipperWindow& ripperLogic() { return static_cast<CDRipperWindow&>(logic()); }
};

extern platform::ui::Form<frmCDRipper> g_frmCDRipper;

// Registers the window under "Audio CD Ripper".
void RegisterCDRipper(const ToolWindowServices& services);
