#include "main/app/AppSetup.h"

#include "platform/system/Sound.h"
#include "platform/ui/widgets/CommonDialogs.h"
#include "platform/ui/widgets/Fonts.h"
#include "platform/ui/widgets/Icons.h"
#include "platform/ui/widgets/QtMsgBox.h"

#include <QApplication>
#include <QFont>

#include <csignal>

namespace mdlMain {

void SetUpProcess() { ::signal(SIGXFSZ, SIG_IGN); }

void SetUpApplication() {
    platform::ui::installQtMsgBox();
    platform::ui::installQtFileDialogs();
    // The forms are laid out in twips for Tahoma 8; the metric-compatible face keeps them unclipped.
    platform::ui::LoadProgramFonts();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
    platform::ui::InitIconTheme();
    // The sound a file that cannot be played gives instead.
    platform::system::setBeepHandler([] { QApplication::beep(); });
}

}  // namespace mdlMain
