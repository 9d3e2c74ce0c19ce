// The settings dialogs as the program shows them: the implementation of SettingsWindows over
// g_frmOptions, g_frmAudioProp and g_frmProgParameters.
#pragma once

#include "main/core/MainWindowServices.h"
#include "main/settings/SettingsWindows.h"

class SettingsViews : public SettingsWindows {
public:
    // `owner`: the window the dialogs show over when no dialog is open.
    explicit SettingsViews(OwnerWindow& owner) : m_owner(owner) {}

    void ShowOptionsPage(const QString& key) override;
    bool ShowAudioFormat(const QString& formatText) override;
    void ShowParameters(int32_t section) override;
    OptionsDialog* Options() override;
    AudioFormatDialog* AudioFormat() override;

private:
    // A dialog opened from another one belongs to it; otherwise to the owner.
    QWidget* owner();

    OwnerWindow& m_owner;
};

// Installs one SettingsViews over `owner` for the rest of the run (or until installed again),
// and has the Options dialog built with `look`.
void installSettingsViews(OwnerWindow& owner, MainWindowLook& look);
