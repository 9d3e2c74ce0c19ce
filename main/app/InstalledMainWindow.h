// The main window as the other windows are given it: the program's start hands this one object
// to every window that needs a part of the main window, and each call reaches the main window
// installed at that moment (none before it loads or after it unloads: then nothing happens).
#pragma once

#include "main/core/MainWindowServices.h"

namespace mdlMain {

MainWindowServices& InstalledMainWindow();}  // namespace mdlMain
