/*
 * Defines the shared options, the format parameters and the exit flag, and builds settings-store
 * objects aimed at the program's key.
 */
#include "main/core/ProgramSettings.h"

#include "main/core/EditionProfile.h"

tProgramOptions ProgramOptions;
tTargetAudioFormat TargetAudioFormat;
bool g_bAppExiting = false;

namespace SettingsKey {

QString Path() { return QStringLiteral("SOFTWARE\\") + g_sCompanyKey + u'\\' + g_sAppName; }

RegistryRoutines Open(const QString& subkey) {
    RegistryRoutines r;
    r.hkey = Root;
    r.KeyRoot = Path();
    r.Subkey = subkey;
    return r;
}

}  // namespace SettingsKey
