#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"
#include "main/mainwindow/widgets/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    mdlMain::SetUpProcess();
    QApplication app(argc, argv);
    // The program ends when its main window has unloaded, not when its last window hides (it
    // may sit in the tray with no window shown).
    QApplication::setQuitOnLastWindowClosed(false);
    mdlMain::SetUpApplication();
    if (!mdlMain::Main()) return 0;
    QObject::connect(g_frmMain.get(), &frmMain::Unloaded, &app, [] { QCoreApplication::exit(0); });
    const int rc = app.exec();
    mdlMain::Unload();
    return rc;
}
