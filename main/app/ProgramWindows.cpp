#include "main/app/ProgramWindows.h"

#include "main/app/mdlMain.h"
#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "main/core/widgets/frmAbout.h"
#include "main/core/widgets/frmNotes.h"
#include "main/core/widgets/frmSplash.h"
#include "main/core/widgets/frmTurnOff.h"
#include "main/lists/StatWindow.h"
#include "main/lists/widgets/frmStat.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/settings/widgets/frmProgParameters.h"
#include "main/speech_tools/widgets/frmMP3TagsEditor.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"

namespace mdlMain {

namespace {

// A window loaded as the program loads it: after start-up has read the settings through the
// hidden options dialog, so that the window takes the stored colours. The settings dialogs
// unload only while the program exits.
template <class T>
ProgramWindow form(const char* name, platform::ui::Form<T>& f, std::function<void(T*)> prepare = {}) {
    return ProgramWindow{QLatin1String(name),
                         [&f, prepare] {
                             mdlModes::LoadEditionProfile();
                             g_frmOptions.Load();
                             T* w = f.Load();
                             if (prepare) prepare(w);
                             return static_cast<QWidget*>(w);
                         },
                         [&f] {
                             g_bAppExiting = true;
                             f.Unload();
                             g_frmOptions.Unload();
                             g_bAppExiting = false;
                         }};
}

}  // namespace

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
        form<frmSplash>("frmSplash", g_frmSplash, [](frmSplash* w) { w->setWindowOpacity(1.0); }),
        form<frmOptions>("frmOptions", g_frmOptions),
        form<frmAudioProp>("frmAudioProp", g_frmAudioProp),
        form<frmProgParameters>("frmProgParameters", g_frmProgParameters,
                                [](frmProgParameters* w) { w->logic().cboSections.setListIndex(1); }),
        form<frmNotes>("frmNotes", g_frmNotes),
        form<frmAbout>("frmAbout", g_frmAbout),
        // The countdown as it first shows, without a timer running: a picture never shuts anything down.
        form<frmTurnOff>("frmTurnOff", g_frmTurnOff, [](frmTurnOff* w) {
            w->logic().lNumOfSecToShutDown = 30;
            w->logic().lblSecToShutDown.setCaption(QStringLiteral("30"));
        }),
        form<frmMicRecorder>("frmMicRecorder", g_frmMicRecorder),
        form<frmMP3TagsEditor>("frmMP3TagsEditor", g_frmMP3TagsEditor),
    };
    return windows;
}

}  // namespace mdlMain
