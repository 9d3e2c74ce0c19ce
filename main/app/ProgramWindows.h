// Every window the program has, by name, so that each can be opened on its own: the window
// pictures (scripts/screenshots) go through this list. A new window adds one line to the list
// in ProgramWindows.cpp.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QPixmap;
class QWidget;

namespace mdlMain {

struct ProgramWindow {
    QString name;                     // the form's name: "frmMain", "frmOptions", ...
    std::function<QWidget*()> open;   // loads the window as the program does, at its size, and returns it
    std::function<void()> close;      // unloads it; when empty the window is closed
    // When set, takes the picture itself from the screen, as the window works (a conversion under
    // way, a menu popped up); the opened window is handed to it unshown.
    std::function<QPixmap(QWidget*)> picture = {};
};

const QList<ProgramWindow>& ProgramWindows();

}  // namespace mdlMain
