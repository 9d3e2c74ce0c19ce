// The Audio Converter window: the job frame as it is, converting each handed item into the
// chosen destination format.
#pragma once

#include "main/jobs/widgets/frmToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmConverter : public frmToolFrame {
    Q_OBJECT
public:
    explicit frmConverter(const ToolWindowServices& services);
};

extern platform::ui::Form<frmConverter> g_frmConverter;

// Registers the window under "Audio Converter": its open loads it, fills it from the job, shows it
// modally and returns how its last job ended (Aborted when none ran).
void RegisterConverter(const ToolWindowServices& services);
