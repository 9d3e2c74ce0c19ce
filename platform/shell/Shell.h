// Opening files, folders and web addresses with their programs, and starting programs.
// Nothing here goes through a shell: a command line is split into the program and its
// arguments first.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::shell {

// Why nothing opened a target.
enum class OpenFailure {
    NoOpener,   // the desktop's opener is not installed
    NotOpened,  // the opener ran and found nothing to open it with, or failed
};
using OpenFailed = std::function<void(OpenFailure)>;

// What hands a target to the desktop. `failed` runs when nothing opened it: before open()
// returns when the opener cannot start, else on this thread's event loop once the opener has
// ended with a failure.
class Opener {
public:
    virtual ~Opener() = default;
    virtual void open(const QString& target, const QString& workingDir, const OpenFailed& failed) = 0;
};

// Puts `opener` in the place of the desktop's own for openPath (nullptr: the desktop's again);
// returns the one it replaces, nullptr for the desktop's.
Opener* setOpener(Opener* opener);

// Opens a file, folder or web address with the user's program for it: through the desktop's
// opener, xdg-open, with the target as its one argument. An empty target opens nothing and fails
// nothing.
void openPath(const QString& fileFolderOrUrl, const QString& workingDir = QString(), const OpenFailed& failed = {});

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
