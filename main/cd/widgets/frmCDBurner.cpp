/*
 * Builds the audio CD burner window over CDBurnerWindow. The settings page binds the recorder,
 * speed and disc labels, the tray buttons and the data size bar to the logic's models, and
 * installs hooks so the logic can make the state label bold and redraw the bar. Closing asks the
 * logic first and is refused when UnloadBurner returns false.
 */
#include "main/cd/widgets/frmCDBurner.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "controls/gui/widgets/cValueControls.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/Twips.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace platform::ui;
using formpieces::label;
using formpieces::modelLabel;
using formpieces::setBold;

platform::ui::Form<frmCDBurner> g_frmCDBurner;

// The real logic is made with MakeAudioBurnerControl as its burning control.
frmCDBurner::frmCDBurner(const ToolWindowServices& services)
    : frmCDBurner(RealLogic<CDBurnerWindow>(MakeAudioBurnerControl, services)) {}

frmCDBurner::frmCDBurner(LogicFactory factory)
    : frmCDToolFrame(AudioBurnerConfig(), std::move(factory), {.ejectCaption = QStringLiteral("Open the CD drive")}) {
    CDBurnerWindow& l = burnerLogic();
    buildSettings();
    // The recorder list was filled at load, before its widgets were bound.
    l.recorders.setStateBold(l.recorders.StateBold());
}

void frmCDBurner::buildSettings() {
    CDBurnerWindow& l = burnerLogic();
    QWidget* page = settingsPage();
    label(page, "lblCDs", QStringLiteral("CDs:"), 240, 300);
    formpieces::list(page, l.cboDrv, "cboDrv", 960, 240, 3735);
    label(page, "lblSpeeds", QStringLiteral("Speeds:"), 240, 720);
    formpieces::list(page, l.cboSpeed, "cboSpeed", 960, 660, 2295);
    QPushButton* open = formpieces::button(page, "cmdOpenCD", QStringLiteral("Open CD"), 4920, 240, 1335, 345, l.cmdOpenCD);
    connect(open, &QPushButton::clicked, this, [this] { burnerLogic().cmdOpenCD_Click(); });
    QPushButton* close = formpieces::button(page, "cmdClose", QStringLiteral("Close CD"), 4920, 660, 1335, 345, l.cmdClose);
    connect(close, &QPushButton::clicked, this, [this] { burnerLogic().cmdClose_Click(); });
    OutputPlaces places;  // of the output controls only "Open destination folder"
    places.destination = {.top = 1260, .linkLeft = 4560};
    buildOutputControls(places);

    label(page, "lblDiskSizeCaption", QStringLiteral("Disk Size"), 240, 1260);
    modelLabel(page, l.lblDiskSize, "lblDiskSize", 1800, 1260);
    label(page, "lblDiskCapacityCaption", QStringLiteral("Disk Capacity"), 240, 1560);
    modelLabel(page, l.lblDiskCapacity, "lblDiskCapacity", 1800, 1560);
    label(page, "lblStateCaption", QStringLiteral("Disk State"), 240, 1860);
    QLabel* state = modelLabel(page, l.lblState, "lblState", 1800, 1860);
    // From here on the logic's bold changes reach the state label.
    l.recorders.setStateBold = [state](bool bold) { setBold(state, bold); };

    QLabel* dataSize = modelLabel(page, l.lblDataSize, "lblDataSize", 240, 2340);
    auto* bar = new controls::gui::cProgressBar(page);
    bar->setObjectName(QStringLiteral("prgSize"));
    bar->Move(240, 2580, 6015, 255);
    // Copies the model's range and value to the bar. The colour is applied only when it is 0 or
    // more, so a negative value leaves the bar's colour as it was.
    const auto look = [bar, dataSize, &l] {
        bar->setMin(l.prgSize.Min());
        bar->setMax(l.prgSize.Max());
        bar->setValue(l.prgSize.Value());
        if (l.SizeBarColour() >= 0) bar->setBarColour(l.SizeBarColour());
        setBold(dataSize, l.DataSizeBold());
    };
    // The logic calls this after size changes; calling it once more shows the current state
    // straight away.
    l.sizeLookChanged = look;
    look();
    label(page, "lblMin0", QStringLiteral("0 MIN"), 240, 2880);
    // "80 MIN" ends under the bar's 80-minute point (its Max is 83).
    QLabel* eighty = label(page, "lblMin80", QStringLiteral("80 MIN"), 0, 2880);
    // 240 + 6015 × 80 / 83 ≈ 6037.6 twips, converted to pixels. The label is centred on that
    // point.
    const int x80 = TwipsToPixels(240 + 6015 * 80.0 / 83.0);
    eighty->move(x80 - eighty->sizeHint().width() / 2, eighty->y());
}

// Ignoring the event keeps the window open when the logic refuses to unload.
void frmCDBurner::closeEvent(QCloseEvent* e) {
    if (!burnerLogic().UnloadBurner()) {
        e->ignore();
        return;
    }
    frmCDToolFrame::closeEvent(e);
}

// The window is registered under "Audio CD Maker".
void RegisterCDBurner(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio CD Maker"), g_frmCDBurner, services);
}
