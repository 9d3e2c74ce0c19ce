#include "main/app/AppSetup.h"
#include "main/app/InstalledMainWindow.h"
#include "main/app/ProgramInstance.h"
#include "main/app/mdlMain.h"
#include "main/mainwindow/widgets/frmMain.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    mdlMain::SetUpProcess();
    QApplication app(argc, argv);
    // The program ends when its main window has unloaded, not when its last window hides (it
    // may sit in the tray with no window shown).
    QApplication::setQuitOnLastWindowClosed(false);
    // Before anything shows: a start on the folders of a running copy only hands its command line over.
    mdlMain::ProgramInstance instance;
    switch (instance.Begin(QCoreApplication::arguments().mid(1).join(u' '))) {
    case mdlMain::ProgramInstance::Start::Main: break;
    case mdlMain::ProgramInstance::Start::HandedOver: return 0;
    case mdlMain::ProgramInstance::Start::NoAnswer:
        std::fprintf(stderr, "quillvox: the copy already running on these folders does not answer.\n");
        return 1;
    }
    mdlMain::SetUpApplication();
    if (!mdlMain::Main()) return 0;
    QObject::connect(g_frmMain.get(), &frmMain::Unloaded, &app, [] { QCoreApplication::exit(0); });
    instance.Receive([](const QString& commandLine) { mdlMain::InstalledMainWindow().TakeCommandLine(commandLine); });
    const int rc = app.exec();
    mdlMain::Unload();
    return rc;
}
