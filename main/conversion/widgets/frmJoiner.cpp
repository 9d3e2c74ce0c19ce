#include "main/conversion/widgets/frmJoiner.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"
#include "platform/ui/widgets/Icons.h"

#include <QLabel>
#include <QLineEdit>

using namespace platform::ui;

platform::ui::Form<frmJoiner> g_frmJoiner;

frmJoiner::frmJoiner(const ToolWindowServices& services) : frmJoiner(RealLogic<JoinerWindow>(MakeJoinControl, services)) {}

frmJoiner::frmJoiner(LogicFactory factory) : frmToolFrame(JoinerConfig(), std::move(factory)) {
    JoinerWindow& l = joiner();
    QWidget* page = settingsPage();
    const double y = settingsBottom() + 60, dx = settingsGrowth();
    MakeLabel(page, QStringLiteral("File Name Format:"), 120, y);
    auto* paramIcon = new QLabel(page);
    paramIcon->setPixmap(ImageListIcons(QStringLiteral("imgMenu")).value(36).pixmap(16, 16));
    Place(paramIcon, 5700 + dx, y - 15, 240, 240);
    formpieces::link(page, l.lblParameters, "lblParameters", 6000 + dx, y);
    auto* name = new QLineEdit(page);
    name->setObjectName(QStringLiteral("txtJoinedFileName"));
    Place(name, 120, y + 240, 6855 + dx, 315);
    controls::gui::bind(name, l.txtJoinedFileName);
}

void RegisterJoiner(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio Joiner"), g_frmJoiner, services);
}
