#include "main/app/AppSetup.h"
#include "main/app/mdlMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mdlMain::SetUpApplication();
    if (!mdlMain::Main()) return 0;
    const int rc = app.exec();
    mdlMain::Unload();
    return rc;
}
