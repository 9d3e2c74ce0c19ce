/*
 * Builds the data CD maker window on the CD tool frame, over a DataBurnerWindow logic. The
 * constructor builds the frame from DataBurnerConfig, then the settings page (engine, recorder,
 * speed, door links, disc status, disc name, publisher, file systems, the "do not convert" box and
 * the collection's format and file-name places), then the work folder's event controls. Only after
 * both pages are built does it ask the logic to update the format controls. Closing asks the logic
 * whether it may unload before the frame handles the event. One global form holder is registered
 * under two tool names.
 */
#include "main/cd/widgets/frmDataBurner3.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/jobs/ConversionControl.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>

using namespace platform::ui;
using formpieces::label;
using formpieces::modelLabel;

// The single form holder; both registered tool names open the window it holds.
platform::ui::Form<frmDataBurner3> g_frmDataBurner3;

namespace {

// The collection's format and file-name lists below the disc's own settings; no destination.
const OutputPlaces kDataBurnerPlaces{
    .format = {.top = 3240, .listLeft = 360, .listTop = 3480, .listWidth = 5535, .buttonLeft = 6000, .buttonTop = 3480,
               .buttonWidth = 855},
    .destination = {},
    .subFolder = {},
    .fileName = {.captionLeft = 360, .top = 4080, .linkLeft = 5640, .listLeft = 360, .listTop = 4320, .listWidth = 5535},
    .overwrite = {},
};

}  // namespace

// Delegates to the factory constructor with the real logic built over MakeConverterControl and the
// given services.
frmDataBurner3::frmDataBurner3(const ToolWindowServices& services)
    : frmDataBurner3(RealLogic<DataBurnerWindow>(MakeConverterControl, services)) {}

// "Events Options..." goes below the work folder's line.
frmDataBurner3::frmDataBurner3(LogicFactory factory)
    : frmCDToolFrame(DataBurnerConfig(), std::move(factory), {.linkTop = 2460}) {
    // The order matters: settings page, then events page, then UpdateFormatControls last, once all
    // the controls it may touch exist.
    DataBurnerWindow& l = burnerLogic();
    buildSettings();
    buildEvents();
    l.UpdateFormatControls();
}

frmDataBurner3::~frmDataBurner3() = default;

void frmDataBurner3::buildSettings() {
    DataBurnerWindow& l = burnerLogic();
    QWidget* page = settingsPage();
    label(page, nullptr, QStringLiteral("Burning Engine:"), 360, 240);
    formpieces::list(page, l.cmbEngine, "cmbEngine", 360, 480, 3255);
    label(page, nullptr, QStringLiteral("Destination CD:"), 3840, 240);
    formpieces::list(page, l.cboDrv, "cboDrv", 3840, 480, 3135);
    // The "Speeds:" caption is made hidden, but the speed list under it stays visible.
    QLabel* speeds = label(page, nullptr, QStringLiteral("Speeds:"), 3840, 960);
    speeds->setVisible(false);
    formpieces::list(page, l.cboSpeed, "cboSpeed", 3840, 1200, 3135);
    // The three door and refresh links sit on one row at 840, 600 twips apart, with the status
    // text right-aligned after them at 5880.
    formpieces::link(page, l.lblOpenCDDoor, "lblOpenCDDoor", 3840, 840);
    formpieces::link(page, l.lblCloseCDDoor, "lblCloseCDDoor", 4440, 840);
    formpieces::link(page, l.lblRefreshCDInfo, "lblRefreshCDInfo", 5040, 840);
    QLabel* status = modelLabel(page, l.lblCDStatus, "lblCDStatus", 5880, 840);
    status->setAlignment(Qt::AlignRight);

    formpieces::textBox(page, l.txtCDName, "txtCDName", QStringLiteral("CD Name:"), 360, 1080, 3255);
    formpieces::textBox(page, l.PublisherID, "PublisherID", QStringLiteral("Publisher ID:"), 3840, 1080, 3135);
    modelLabel(page, l.lblFileSys, "lblFileSys", 360, 1860);
    // The file-system boxes sit at 1830, 30 twips above the file-system label's top of 1860, so
    // that they line up with it on one line.
    formpieces::checkBox(page, l.chkISO, "chkISO", QStringLiteral("ISO"), 1440, 1830, 855);
    formpieces::checkBox(page, l.chkJOLIET, "chkJOLIET", QStringLiteral("JOLIET"), 2400, 1830, 1095);
    formpieces::checkBox(page, l.chkUDF, "chkUDF", QStringLiteral("UDF"), 3600, 1830, 855);

    formpieces::checkBox(page, l.chkDoNotConvertSource, "chkDoNotConvertSource",
                         QStringLiteral("Do not convert the source files - Burn the files with the same format as they are."),
                         360, 2520, 6615);
    // The format's caption names the collection's format.
    modelLabel(page, l.lblCDFormat, "lblCDFormat", 360, kDataBurnerPlaces.format.top, true);
    // Builds the shared output controls at kDataBurnerPlaces, below the disc's own settings.
    buildOutputControls(kDataBurnerPlaces);
}

void frmDataBurner3::buildEvents() {
    DataBurnerWindow& l = burnerLogic();
    QWidget* page = eventsPage();
    // Placed on the events page at 1980, with its "erase now" link on the same line at 2640.
    formpieces::checkBox(page, l.chkEraseTempfiles, "chkEraseTempfiles", QStringLiteral("Erase Temp files"), 360, 1980, 2175, true);
    formpieces::link(page, l.lblErasetempfilesnow, "lblErasetempfilesnow", 2640, 2010);
}

// The frame's closeEvent runs whether or not the logic agreed to unload.
void frmDataBurner3::closeEvent(QCloseEvent* e) {
    // A busy window stays open; an idle one empties its work folder and keeps its engine.
    if (logic().QueryUnload()) burnerLogic().UnloadWindow();
    frmCDToolFrame::closeEvent(e);
}

// Both names share g_frmDataBurner3, so opening either tool reaches the same window.
void RegisterDataBurner(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("MP3 CD Maker"), g_frmDataBurner3, services);
    RegisterToolWindow(QStringLiteral("WMA CD Maker"), g_frmDataBurner3, services);
}
