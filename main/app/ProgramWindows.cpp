#include "main/app/ProgramWindows.h"

#include "main/app/mdlMain.h"

namespace mdlMain {

const QList<ProgramWindow>& ProgramWindows() {
    static const QList<ProgramWindow> windows = {
        {QStringLiteral("frmMain"), [] { return Main() ? MainWindow() : nullptr; }, [] { Unload(); }},
    };
    return windows;
}

}  // namespace mdlMain
