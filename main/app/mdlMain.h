// The program's entry procedure.
#pragma once

class QWidget;

namespace mdlMain {

// Applies the edition profile and checks the settings key: without it, says so and returns
// false, loading nothing. Otherwise shows the main window and returns true.
bool Main();

// The main window while it is loaded.
QWidget* MainWindow();
// Unloads the main window.
void Unload();

}  // namespace mdlMain
