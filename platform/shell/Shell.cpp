/*
 * Routes openPath through a replaceable Opener whose default is one function-local DesktopOpener
 * running xdg-open. setOpener swaps a global pointer it never owns, so an installed opener must
 * outlive its use. Opening waits on the opener's exit without blocking: failure is reported at
 * once when it cannot start, else from its finished signal. Command lines are split with
 * QProcess::splitCommand before anything starts, and the program is started detached.
 */
#include "platform/shell/Shell.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform::shell {

namespace {

const QString kOpener = QStringLiteral("xdg-open");

class DesktopOpener : public Opener {
public:
    void open(const QString& target, const QString& workingDir, const OpenFailed& failed) override {
        // Wraps the optional callback so that an empty std::function is never called.
        const auto fail = [&failed](OpenFailure why) {
            if (failed) failed(why);
        };
        if (QStandardPaths::findExecutable(kOpener).isEmpty()) {
            fail(OpenFailure::NoOpener);
            return;
        }
        // Its exit status tells whether anything opened the target, so it is waited for, though
        // not held: a generic desktop's opener lives as long as the program it started, which
        // must outlive this one. Its output goes where ours goes, with no pipe to break.
        auto* process = new QProcess;
        process->setProgram(kOpener);
        process->setArguments({target});
        if (!workingDir.isEmpty()) process->setWorkingDirectory(workingDir);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // The process is the connection's context, so the handler runs on this thread's event
        // loop. `failed` is captured by value because the caller's reference may be gone by the
        // time the opener ends.
        QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((status != QProcess::NormalExit || code != 0) && failed) failed(OpenFailure::NotOpened);
        });
        process->start();
        // A process that never starts emits no finished signal, so it is deleted here and the
        // failure reported before open() returns.
        if (!process->waitForStarted()) {
            delete process;
            fail(OpenFailure::NotOpened);
        }
    }
};

// Null means the desktop's own opener is used.
Opener* g_opener = nullptr;

Opener& desktopOpener() {
    static DesktopOpener opener;
    return opener;
}

}  // namespace

Opener* setOpener(Opener* opener) {
    Opener* previous = g_opener;
    g_opener = opener;
    return previous;
}

void openPath(const QString& fileFolderOrUrl, const QString& workingDir, const OpenFailed& failed) {
    if (fileFolderOrUrl.isEmpty()) return;
    (g_opener ? *g_opener : desktopOpener()).open(fileFolderOrUrl, workingDir, failed);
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
    // Expansion runs after splitting, so a value with blanks or quotes stays inside its one
    // argument; the program name is expanded too.
    if (expand)
        for (QString& a : args) a = expand(a);
    const QString program = args.takeFirst();
    return startProgram(program, args, workingDir);
}

}  // namespace platform::shell
