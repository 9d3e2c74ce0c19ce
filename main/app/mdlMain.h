// The program's entry procedure and start-up sequence.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class MainWindowServices;
class QWidget;

namespace mdlMain {

// True from just before the splash window loads; never reset.
extern bool g_bSplashShown;

// The start-up sequence: the edition profile, the settings-key check (without the key: one
// message and false, nothing loaded), the splash with its fade-in, the Options and Audio Format
// dialogs and the main window loaded hidden with a status line each, then the main window shown,
// or started in the tray when the arguments joined by single blanks are exactly "-st".
// True when the program goes on running.
bool Main(const QStringList& arguments);
// The same with the running program's arguments.
bool Main();

// How the windows reach the settings dialogs and the turn-off countdown, and the tool windows the
// main window opens: each registered under its command and built with `main`'s services (the
// program's start passes InstalledMainWindow()).
void RegisterWindows(MainWindowServices& main);

// Shows a status text on the splash window while it is shown.
void SetSplashStatus(const QString& text);
// Called by the main window's terminate event. The platform's fault dialog does not exist here,
// so there is nothing to turn off.
void SuppressFaultDialogs();

// The main window while it is loaded.
QWidget* MainWindow();
// Unloads the main window.
void Unload();

// Observes each status text the sequence sets (for tests); nullptr: none.
void setStatusObserver(std::function<void(const QString&)> observer);

}  // namespace mdlMain
