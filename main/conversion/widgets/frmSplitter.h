// The Audio Splitter window: the job frame with the split mode at the top of its Settings page.
#pragma once

#include "main/conversion/SplitterWindow.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmSplitter : public frmToolFrame {
    Q_OBJECT
public:
    // The real conversion control and the system's services.
    explicit frmSplitter(const ToolWindowServices& services);
    // `factory` makes the SplitterWindow.
    explicit frmSplitter(LogicFactory factory);
    SplitterWindow& splitter() { return static_cast<SplitterWindow&>(logic()); }
};

extern platform::ui::Form<frmSplitter> g_frmSplitter;

// Registers the window under "Audio Splitter".
void RegisterSplitter(const ToolWindowServices& services);
