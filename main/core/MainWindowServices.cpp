#include "main/core/MainWindowServices.h"

#include "main/core/mdlFileSystem.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>

namespace {
MainWindowServices g_none;
MainWindowServices* g_installed = nullptr;
// A file this short holds no sound.
constexpr qint64 kEmptyFileBytes = 64;
}  // namespace

MainWindowServices& mainWindowServices() { return g_installed ? *g_installed : g_none; }

void setMainWindowServices(MainWindowServices* services) { g_installed = services; }

MainWindowServices* installedMainWindowServices() { return g_installed; }

bool AddSavedFileToCurrentList(CurrentList& list, const QString& path) {
    using namespace platform::ui;
    if (path.isEmpty() || !mdlFileSystem::FileExists(path)) {
        MsgBox(QStringLiteral("The file:") + path + QStringLiteral(" was not found."), vbInformation);
        return false;
    }
    if (QFileInfo(path).size() <= kEmptyFileBytes) {
        MsgBox(QStringLiteral("The file:") + path + QStringLiteral(" is empty."), vbInformation);
        return false;
    }
    // The list file is not saved here: the list keeps the item until it is next written.
    platform::RunSteps([&] { list.AddFilesToCurrentList({path}, false); });
    return true;
}
