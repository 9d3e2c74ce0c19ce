/*
 * Runs the program's start-up and shutdown. Main loads the edition profile, checks the "General"
 * settings key, registers the settings, tool and other windows against the installed main window's
 * services, then loads the splash, the Options and Audio Format dialogs and the main window in
 * that order, and finally shows the main window or starts it in the tray. SetSplashStatus sends
 * each status text to an optional test observer and to the splash label, but only after
 * g_bSplashShown is set. Unload runs in a fixed order: the main window first, then pending
 * deletions, then the burner mastering layer.
 */
#include "main/app/mdlMain.h"
#include "main/app/InstalledMainWindow.h"
#include "controls/burner/DataDiscBurn.h"

#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/ProgramSettings.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/widgets/frmSplash.h"
#include "main/cd/widgets/frmFreeDB.h"
#include "main/conversion/widgets/frmAudioEditorProc.h"
#include "main/conversion/widgets/frmConverter.h"
#include "main/conversion/widgets/frmSplitter.h"
#include "main/conversion/widgets/frmJoiner.h"
#include "main/conversion/widgets/frmACMConverter.h"
#include "main/cd/widgets/frmAudioCDDuplicator.h"
#include "main/cd/widgets/frmCDBurner.h"
#include "main/cd/widgets/frmCDRipper.h"
#include "main/conversion/widgets/frmAudioEditor.h"
#include "main/cd/widgets/frmDataBurner3.h"
#include "main/core/widgets/frmTurnOff.h"
#include "main/lists/widgets/PropertiesWindows.h"
#include "main/mainwindow/widgets/frmMain.h"
#include "main/settings/SettingsWindows.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"
#include "main/speech_tools/widgets/frmMP3TagsEditor.h"
#include "main/speech_tools/widgets/frmMicRecorder.h"
#include "main/speech_tools/widgets/frmSayora.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/widgets/Forms.h"

#include <QApplication>

namespace mdlMain {

// Set only in Main, just before the splash loads, and never cleared here. It decides whether
// status texts are passed on at all, and it guards the splash's hide and unload.
bool g_bSplashShown = false;

namespace {

// Kept in an anonymous namespace so that only setStatusObserver can replace it. An empty function
// means no observer.
std::function<void(const QString&)> g_statusObserver;

}  // namespace

// One SettingsWindows object from forwardingSettingsWindows is shared by the main window, the
// properties windows, the Sayora window and the tools. The tool windows get one
// ToolWindowServices, built from `main`, those settings windows and a callable for the burner
// mastering layer.
void RegisterWindows(MainWindowServices& main) {
    SettingsWindows& settings = forwardingSettingsWindows();
    RegisterMainWindow(settings);
    installSettingsViews(main, main);
    installTurnOffWindow(main);
    registerMicRecorder(main, main);
    registerMP3TagsEditor(main);
    InstallPropertiesWindows(main, main, settings);
    RegisterSayoraWindow(main, main, settings);
    RegisterAudioEditorProc(main);
    // StartMastering is wrapped in a lambda, so it is not run here; Unload stops the mastering
    // layer with StopMastering whether or not a tool started it.
    const ToolWindowServices tools(main, settings, [] { return burner::StartMastering(); });
    RegisterConverter(tools);
    RegisterSplitter(tools);
    RegisterJoiner(tools);
    RegisterACMConverter(tools);
    RegisterCDBurner(tools);
    RegisterAudioCDDuplicator(tools);
    RegisterCDRipper(tools);
    RegisterAudioEditor(tools);
    RegisterFreeDBWindow(tools);
    RegisterDataBurner(tools);
}

// Moving the new function in replaces any earlier observer. Passing nullptr switches observation
// off.
void setStatusObserver(std::function<void(const QString&)> observer) { g_statusObserver = std::move(observer); }

// Before g_bSplashShown is set, the text is dropped entirely, and the observer does not see it
// either. After that, the observer gets it first, then the splash label if a splash is loaded.
void SetSplashStatus(const QString& text) {
    if (!g_bSplashShown) return;
    if (g_statusObserver) g_statusObserver(text);
    if (frmSplash* splash = g_frmSplash.get()) splash->logic().lblStat.setCaption(text);
}

void SuppressFaultDialogs() {}

// Drops argument 0, the program path, so that only the real arguments are compared with "-st".
bool Main() { return Main(QCoreApplication::arguments().mid(1)); }

bool Main(const QStringList& arguments) {
    platform::Steps step;
    // The edition built, or one applied before the program starts (a test's "full").
    step([] { mdlModes::LoadEditionProfile(mdlModes::AppliedEdition()); });

    // Starts false, so only a key seen to exist lets the start go on.
    bool keyFound = false;
    step([&] {
        RegistryRoutines settings = SettingsKey::Open(QStringLiteral("General"));
        keyFound = settings.KeyExists();
    });
    if (!keyFound) {
        platform::ui::MsgBox(QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.\r\n\r\n"
                                            "The main reistry key doesn't existed."),
                             platform::ui::vbInformation | platform::ui::vbOKOnly, g_sAppName);
        // Returns before RegisterWindows and before any window has loaded, so there is nothing to
        // unload; main.cpp then exits with 0.
        return false;
    }
    // The platform's common controls need no set-up here.
    RegisterWindows(InstalledMainWindow());

    // Set before the splash loads, so the three status texts below reach both the splash and any
    // observer.
    g_bSplashShown = true;
    frmSplash* splash = g_frmSplash.Load();
    splash->setWindowTitle(g_sAppName + u' ' + g_sAppVersion);
    g_frmSplash.Show();
    // Main runs before the event loop starts, so repaint draws the splash at once, before FadeIn
    // and the loads that follow.
    splash->repaint();
    splash->FadeIn();

    // Each status text is set just before its load, so the shown text names the step under way.
    SetSplashStatus(QStringLiteral("Loading options..."));
    g_frmOptions.Load();
    SetSplashStatus(QStringLiteral("Loading audio properties..."));
    g_frmAudioProp.Load();
    SetSplashStatus(QStringLiteral("Loading GUI..."));
    // Loading the main window installs it as the other windows' main-window services.
    g_frmMain.Load();

    // Always true at this point, since it was set above and is never reset.
    if (g_bSplashShown) {
        g_frmSplash.Hide();
        g_frmSplash.Unload();
    }

    // The arguments joined by single blanks must equal "-st" exactly. "-st" alone starts in the
    // tray, while "-st x" or no arguments shows the window.
    if (arguments.join(u' ') == QLatin1String("-st"))
        InstalledMainWindow().StartInTray();
    else
        InstalledMainWindow().Show();
    return true;
}

QWidget* MainWindow() { return g_frmMain.get(); }

void Unload() {
    // Only a loaded main window is unloaded. If the window has already unloaded itself, Unload
    // goes straight to the deletions and the mastering stop.
    if (g_frmMain.IsLoaded()) {
        // Asked from outside the window: no question first.
        ProgramOptions.g_bDisplayMSGWhenExit = false;
        g_frmMain.Unload();
    }
    // Windows closed while no event loop runs go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every burning control has gone with its window: the mastering layer can end.
    burner::StopMastering();
}

}  // namespace mdlMain
