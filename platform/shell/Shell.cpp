#include "platform/shell/Shell.h"

#include <QProcess>

namespace platform::shell {

bool openPath(const QString& fileFolderOrUrl, const QString& workingDir) {
    if (fileFolderOrUrl.isEmpty()) return false;
    return startProgram(QStringLiteral("xdg-open"), {fileFolderOrUrl}, workingDir);
}

QStringList splitCommandLine(const QString& commandLine) { return QProcess::splitCommand(commandLine); }

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingDir) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments, workingDir);
}

bool startCommandLine(const QString& commandLine, const std::function<QString(const QString&)>& expand,
                      const QString& workingDir) {
    QStringList args = splitCommandLine(commandLine);
    if (args.isEmpty()) return false;
    if (expand)
        for (QString& a : args) a = expand(a);
    const QString program = args.takeFirst();
    return startProgram(program, args, workingDir);
}

}  // namespace platform::shell
