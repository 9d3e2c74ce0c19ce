// What a job window is given of the program: the owner it shows over, the open list (whose items
// grid the external program's command line reads), the tray balloon, for the CD database lookup
// the open disc listing, the settings dialogs its links open and the start of the disc mastering
// layer. The program's start passes the main window, which is the first four, and its own
// settings dialogs and mastering start.
#pragma once

#include "main/core/MainWindowServices.h"

#include <functional>

class SettingsWindows;

struct ToolWindowServices {
    ToolWindowServices(MainWindowServices& main, SettingsWindows& s, std::function<bool()> mastering = {})
        : owner(main), list(main), balloon(main), disc(main), settings(s), masteringStarted(std::move(mastering)) {}
    ToolWindowServices(OwnerWindow& o, CurrentList& l, TrayBalloon& b, DiscListing& d, SettingsWindows& s,
                       std::function<bool()> mastering = {})
        : owner(o), list(l), balloon(b), disc(d), settings(s), masteringStarted(std::move(mastering)) {}
    OwnerWindow& owner;
    CurrentList& list;
    TrayBalloon& balloon;
    DiscListing& disc;
    SettingsWindows& settings;
    std::function<bool()> masteringStarted;
};
