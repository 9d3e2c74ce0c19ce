// The Audio Joiner window: the job frame with the joined file's name template on its Settings page.
#pragma once

#include "main/conversion/JoinerWindow.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmJoiner : public frmToolFrame {
    Q_OBJECT
public:
    // The real joining control and the system's services.
    explicit frmJoiner(const ToolWindowServices& services);
    // `factory` makes the JoinerWindow.
    explicit frmJoiner(LogicFactory factory);
    JoinerWindow& joiner() { return static_cast<JoinerWindow&>(logic()); }
};

extern platform::ui::Form<frmJoiner> g_frmJoiner;

// Registers the window under "Audio Joiner".
void RegisterJoiner(const ToolWindowServices& services);
