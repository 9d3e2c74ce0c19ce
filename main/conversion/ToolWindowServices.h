// What a job window is given of the main window: the owner it shows over, the open list (whose
// items grid the external program's command line reads) and the tray balloon. The program's start
// passes the main window, which is all three.
#pragma once

#include "main/core/MainWindowServices.h"

struct ToolWindowServices {
    ToolWindowServices(MainWindowServices& main) : owner(main), list(main), balloon(main) {}
    ToolWindowServices(OwnerWindow& o, CurrentList& l, TrayBalloon& b) : owner(o), list(l), balloon(b) {}
    OwnerWindow& owner;
    CurrentList& list;
    TrayBalloon& balloon;
};
