#include "main/core/mdlRunOnStart.h"

#include "main/core/EditionProfile.h"
#include "main/core/RegistryRoutines.h"
#include "platform/system/Autostart.h"
#include "platform/system/System.h"

#include <QFileInfo>

namespace mdlRunOnStart {

namespace {
RegistryRoutines runKey() {
    RegistryRoutines r;
    r.hkey = HKEY_CURRENT_USER;
    r.KeyRoot = QLatin1String(platform::system::kRunKeyPath);
    return r;
}
}  // namespace

QString StartCommand() {
    const QFileInfo exe(platform::system::executablePath());
    // A double quote in the path is written so that the reader of the Run value takes it as part
    // of the path, not as its end.
    return platform::system::quotedArgument(exe.absolutePath() + u'/' + exe.completeBaseName()) + QStringLiteral(" -st");
}

void SetRunOnStart(int16_t on) {
    RegistryRoutines r = runKey();
    if (on == -1)
        r.SetRegistryValue(g_sAppName, StartCommand(), REG_SZ);
    else
        r.DeleteValue(g_sAppName);
}

bool IsRunOnStart() {
    RegistryRoutines r = runKey();
    return r.GetRegistryValue(g_sAppName).toString() == StartCommand();
}

}  // namespace mdlRunOnStart
