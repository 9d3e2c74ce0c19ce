// The settings dialogs as the program shows them: the implementation of SettingsWindows over
// g_frmOptions, g_frmAudioProp and g_frmProgParameters.
#pragma once

#include "main/settings/SettingsWindows.h"

class SettingsViews : public SettingsWindows {
public:
    void ShowOptionsPage(const QString& key) override;
    bool ShowAudioFormat(const QString& formatText) override;
    void ShowParameters(int32_t section) override;
    OptionsDialog* Options() override;
    AudioFormatDialog* AudioFormat() override;
};

// Installs one SettingsViews for the rest of the run.
void installSettingsViews();
