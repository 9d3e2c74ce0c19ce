#include "main/core/MainWindowServices.h"

namespace {
MainWindowServices g_none;
MainWindowServices* g_installed = nullptr;
}  // namespace

MainWindowServices& mainWindowServices() { return g_installed ? *g_installed : g_none; }

void setMainWindowServices(MainWindowServices* services) { g_installed = services; }

MainWindowServices* installedMainWindowServices() { return g_installed; }
