/*
 * Builds the ripper window over CDRipperWindow. The settings page has a label, the right-aligned
 * disc check, the drive list and "Open", with the shared output controls below.
 */
#include "main/cd/widgets/frmCDRipper.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QLabel>
#include <QPushButton>

using namespace platform::ui;

platform::ui::Form<frmCDRipper> g_frmCDRipper;

frmCDRipper::frmCDRipper(const ToolWindowServices& services) : frmCDRipper(RealLogic<CDRipperWindow>(services)) {}

frmCDRipper::frmCDRipper(LogicFactory factory) : frmCDToolFrame(CDRipperConfig(), std::move(factory)) {
    CDRipperWindow& l = ripperLogic();
    QWidget* page = settingsPage();
    formpieces::modelLabel(page, l.Label1, "Label1", 360, 240);
    // Its right edge stays under the right of "Open" whatever the check says.
    QLabel* status = MakeLabel(page, l.lblCDStatus.Caption(), 1200, 240, 5655, 195);
    status->setObjectName(QStringLiteral("lblCDStatus"));
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The binding keeps the caption following the logic's disc check.
    controls::gui::bind(status, l.lblCDStatus);
    formpieces::list(page, l.cboDevices, "cboDevices", 360, 480, 5535);
    QPushButton* open = formpieces::button(page, "cmdOpenCD", QStringLiteral("Open"), 6000, 480, 855, 320, l.cmdOpenCD);
    connect(open, &QPushButton::clicked, this, [this] { ripperLogic().cmdOpenCD_Click(); });
    // Adds the shared output controls below the drive row.
    addOutputControls();
}

void RegisterCDRipper(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio CD Ripper"), g_frmCDRipper, services);
}
