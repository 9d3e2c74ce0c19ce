#include "main/settings/SettingsWindows.h"

namespace {
SettingsWindows g_none;
SettingsWindows* g_installed = nullptr;
}  // namespace

SettingsWindows& settingsWindows() { return g_installed ? *g_installed : g_none; }

void setSettingsWindows(SettingsWindows* windows) { g_installed = windows; }

SettingsWindows* installedSettingsWindows() { return g_installed; }
