#include "main/app/mdlMain.h"
#include "platform/ui/widgets/CommonDialogs.h"
#include "platform/ui/widgets/QtMsgBox.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::installQtMsgBox();
    platform::ui::installQtFileDialogs();
    if (!mdlMain::Main()) return 0;
    const int rc = app.exec();
    mdlMain::Unload();
    return rc;
}
