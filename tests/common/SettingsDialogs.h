// The settings dialogs as the program's start sets them up, for the tests of windows that use
// them: the views installed over a test's main window and, for a window that reads the settings
// records when it loads, the Options and Audio Format dialogs loaded hidden, which fills them.
// The dialogs are built with `main`: unload them (FormRegistry::UnloadAll) before it goes.
#pragma once

#include "main/core/MainWindowServices.h"
#include "main/settings/widgets/SettingsViews.h"
#include "main/settings/widgets/frmAudioProp.h"
#include "main/settings/widgets/frmOptions.h"

namespace qvtest {

inline void installSettingsDialogs(MainWindowServices& main) { installSettingsViews(main, main); }

inline void loadSettingsDialogs(MainWindowServices& main) {
    installSettingsDialogs(main);
    g_frmOptions.Load();
    g_frmAudioProp.Load();
}

}  // namespace qvtest
