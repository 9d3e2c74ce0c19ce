// The data CD maker window ("MP3 CD Maker", "WMA CD Maker"): the CD tool frame with the engine,
// recorder, file-system and disc-name controls, the collection's own settings and the work
// folder's events, over DataBurnerWindow.
#pragma once

#include "main/cd/DataBurnerWindow.h"
#include "main/jobs/widgets/frmCDToolFrame.h"
#include "platform/ui/widgets/Forms.h"

class frmDataBurner3 : public frmCDToolFrame {
    Q_OBJECT
public:
    // The logic over the real conversion control and the system's services.
    explicit frmDataBurner3(const ToolWindowServices& services);
    // `factory` makes the DataBurnerWindow.
    explicit frmDataBurner3(LogicFactory factory);
    ~frmDataBurner3() override;

    DataBurnerWindow& burnerLogic() { return static_cast<DataBurnerWindow&>(logic()); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildSettings();
    void buildEvents();
};

extern platform::ui::Form<frmDataBurner3> g_frmDataBurner3;

// Registers the window under "MP3 CD Maker" and "WMA CD Maker".
void RegisterDataBurner(const ToolWindowServices& services);
