// The ACM Converter window: the job frame with the codec lists in place of the format list.
#pragma once

#include "main/conversion/ACMConverterWindow.h"
#include "main/jobs/widgets/frmToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmACMConverter : public frmToolFrame {
    Q_OBJECT
public:
    // The real conversion control and the system's services.
    explicit frmACMConverter(const ToolWindowServices& services);
    // `factory` makes the ACMConverterWindow.
    explicit frmACMConverter(LogicFactory factory);
    ACMConverterWindow& acm() { return static_cast<ACMConverterWindow&>(logic()); }
};

extern platform::ui::Form<frmACMConverter> g_frmACMConverter;

// Registers the window under "ACM Converter".
void RegisterACMConverter(const ToolWindowServices& services);
