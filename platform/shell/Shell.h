// Opening files, folders and web addresses with their programs, and starting programs.
// Nothing here goes through a shell: a command line is split into the program and its
// arguments first.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::shell {

// Opens a file, folder or web address with the user's program for it (xdg-open).
// True when the opener could be started.
bool openPath(const QString& fileFolderOrUrl, const QString& workingDir = QString());

// Splits a command line into the program and its arguments: blanks separate, double quotes
// group, and three double quotes in a row stand for one.
QStringList splitCommandLine(const QString& commandLine);

// Starts a program detached; true when it started.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingDir = QString());

// Splits `commandLine`, expands placeholders inside each argument with `expand` (when given),
// and starts the program. A placeholder's value can never add or split arguments.
bool startCommandLine(const QString& commandLine, const std::function<QString(const QString&)>& expand = {},
                      const QString& workingDir = QString());

}  // namespace platform::shell
