/*
 * Keeps one process-wide pointer to the installed SettingsWindows and falls back to a
 * default-constructed base, whose methods do nothing and answer false or null.
 */
#include "main/settings/SettingsWindows.h"

namespace {
SettingsWindows g_none;
SettingsWindows* g_installed = nullptr;
}  // namespace

SettingsWindows& settingsWindows() { return g_installed ? *g_installed : g_none; }

void setSettingsWindows(SettingsWindows* windows) { g_installed = windows; }

SettingsWindows* installedSettingsWindows() { return g_installed; }

namespace {
// Each call looks up settingsWindows() again, so a reference taken before installation still
// reaches a later-installed implementation.
class Forwarder final : public SettingsWindows {
public:
    void ShowOptionsPage(const QString& key) override { settingsWindows().ShowOptionsPage(key); }
    bool ShowAudioFormat(const QString& formatText) override { return settingsWindows().ShowAudioFormat(formatText); }
    void ShowParameters(int32_t section) override { settingsWindows().ShowParameters(section); }
    OptionsDialog* Options() override { return settingsWindows().Options(); }
    AudioFormatDialog* AudioFormat() override { return settingsWindows().AudioFormat(); }
};
}  // namespace

SettingsWindows& forwardingSettingsWindows() {
    static Forwarder forwarder;
    return forwarder;
}
