// The CD ripper window: the CD tool frame's view with the drive row ("Audio CD:", the disc check,
// the drive list and "Open") on top of its settings page and the shared output controls below.
#pragma once

#include "main/cd/CDRipperWindow.h"
#include "main/cd/widgets/frmCDToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmCDRipper : public frmCDToolFrame {
    Q_OBJECT
public:
    // `factory` makes a CDRipperWindow; without one it works with the real services.
    explicit frmCDRipper(LogicFactory factory = {});

    CDRipperWindow& ripperLogic() { return static_cast<CDRipperWindow&>(logic()); }
};

extern platform::ui::Form<frmCDRipper> g_frmCDRipper;

// Registers the window under "Audio CD Ripper".
void RegisterCDRipper();
