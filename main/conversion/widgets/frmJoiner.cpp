/*
 * Builds the Audio Joiner on the job frame. Under the settings it adds the frame's file-name line
 * and a box for the joined file's name, bound to the logic.
 */
#include "main/conversion/widgets/frmJoiner.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QLineEdit>

using namespace platform::ui;

platform::ui::Form<frmJoiner> g_frmJoiner;

frmJoiner::frmJoiner(const ToolWindowServices& services) : frmJoiner(RealLogic<JoinerWindow>(MakeJoinControl, services)) {}

frmJoiner::frmJoiner(LogicFactory factory) : frmToolFrame(JoinerConfig(), std::move(factory)) {
    JoinerWindow& l = joiner();
    QWidget* page = settingsPage();
    const double y = settingsBottom() + 60, dx = settingsGrowth();
    // The frame's file-name line over the joined file's own name box.
    OutputPlaces places;
    places.fileName = JobFrameFileNameRow(y, dx);
    // Only the file-name row is placed: its default and list columns are dropped.
    places.fileName.defaultLeft = places.fileName.listLeft = OutputPlaces::kNone;
    buildOutputControls(places);
    auto* name = new QLineEdit(page);
    name->setObjectName(QStringLiteral("txtJoinedFileName"));
    // Sits 240 below the row and widens with the settings growth, as the other full-width controls
    // do.
    Place(name, 120, y + 240, 6855 + dx, 315);
    controls::gui::bind(name, l.txtJoinedFileName);
}

void RegisterJoiner(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio Joiner"), g_frmJoiner, services);
}
