// Start at log-in: XDG autostart entries ($XDG_CONFIG_HOME/autostart/<name>.desktop), which
// back the values of the current user's Run key.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::system {

// The Run key below HKEY_CURRENT_USER.
inline constexpr const char* kRunKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// One argument of a command line in double quotes, as QProcess::splitCommand reads it back: a
// double quote inside is written as three.
QString quotedArgument(const QString& arg);

QString autostartFolder();
QString autostartFile(const QString& name);

// Writes (replacing) the entry that runs `commandLine` at log-in; false on failure or for a
// name that cannot be a file name.
bool setAutostart(const QString& name, const QString& commandLine);
// The command line of the entry, exactly as it was set; empty when there is none.
std::optional<QString> autostartCommand(const QString& name);
bool removeAutostart(const QString& name);
QStringList autostartNames();

// Makes the registry keep the Run key's values as autostart entries; idempotent.
void installRunKeyBacking();

}  // namespace platform::system
