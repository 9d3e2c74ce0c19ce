#include "main/app/ProgramWindows.h"

#include "main/app/mdlMain.h"
#include "main/lists/StatWindow.h"
#include "main/lists/widgets/frmStat.h"

namespace mdlMain {

const QList<ProgramWindow>& ProgramWindows() {
    static const QList<ProgramWindow> windows = {
        {QStringLiteral("frmMain"), [] { return Main() ? MainWindow() : nullptr; }, [] { Unload(); }},
        {QStringLiteral("frmStat"),
         [] {
             // The window as it shows the second of three files being added.
             static StatWindow adding;
             adding.lblStat = QStringLiteral("Adding /home/user/Music/Recordings/2025-12-13 Interview, part two.mp3");
             adding.Caption = adding.lblStat;
             adding.ProgressMin = 1;
             adding.ProgressMax = 4;
             adding.ProgressValue = 2;
             frmStat* f = g_frmStat.Load();
             f->bind(&adding);
             return static_cast<QWidget*>(f);
         },
         [] {
             if (frmStat* f = g_frmStat.get()) f->bind(nullptr);
             g_frmStat.Unload();
         }},
    };
    return windows;
}

}  // namespace mdlMain
