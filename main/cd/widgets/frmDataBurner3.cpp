#include "main/cd/widgets/frmDataBurner3.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/conversion/ConversionControl.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;

platform::ui::Form<frmDataBurner3> g_frmDataBurner3;

namespace {

// A label showing its model's caption, as wide as it.
QLabel* modelCaption(QWidget* page, const char* name, controls::gui::LabelModel& model, double left, double top,
                     bool bold = false) {
    QLabel* l = MakeLabel(page, model.Caption(), left, top);
    l->setObjectName(QLatin1String(name));
    if (bold) l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    controls::gui::bindAutoSize(l, model);
    return l;
}

}  // namespace

frmDataBurner3::frmDataBurner3(const ToolWindowServices& services)
    : frmDataBurner3(RealLogic<DataBurnerWindow>(MakeConverterControl, services)) {}

frmDataBurner3::frmDataBurner3(LogicFactory factory) : frmCDToolFrame(DataBurnerConfig(), std::move(factory)) {
    DataBurnerWindow& l = burnerLogic();
    buildSettings();
    buildEvents();
    l.UpdateFormatControls();
}

frmDataBurner3::~frmDataBurner3() = default;

void frmDataBurner3::buildSettings() {
    DataBurnerWindow& l = burnerLogic();
    QWidget* page = settingsPage();
    MakeLabel(page, QStringLiteral("Burning Engine:"), 360, 240);
    formpieces::list(page, l.cmbEngine, "cmbEngine", 360, 480, 3255);
    MakeLabel(page, QStringLiteral("Destination CD:"), 3840, 240);
    formpieces::list(page, l.cboDrv, "cboDrv", 3840, 480, 3135);
    QLabel* speeds = MakeLabel(page, QStringLiteral("Speeds:"), 3840, 960);
    speeds->setVisible(false);
    formpieces::list(page, l.cboSpeed, "cboSpeed", 3840, 1200, 3135);
    formpieces::link(page, l.lblOpenCDDoor, "lblOpenCDDoor", 3840, 840);
    formpieces::link(page, l.lblCloseCDDoor, "lblCloseCDDoor", 4440, 840);
    formpieces::link(page, l.lblRefreshCDInfo, "lblRefreshCDInfo", 5040, 840);
    QLabel* status = modelCaption(page, "lblCDStatus", l.lblCDStatus, 5880, 840);
    status->setAlignment(Qt::AlignRight);

    formpieces::textBox(page, l.txtCDName, "txtCDName", QStringLiteral("CD Name:"), 360, 1080, 3255);
    formpieces::textBox(page, l.PublisherID, "PublisherID", QStringLiteral("Publisher ID:"), 3840, 1080, 3135);
    modelCaption(page, "lblFileSys", l.lblFileSys, 360, 1860);
    formpieces::checkBox(page, l.chkISO, "chkISO", QStringLiteral("ISO"), 1440, 1830, 855);
    formpieces::checkBox(page, l.chkJOLIET, "chkJOLIET", QStringLiteral("JOLIET"), 2400, 1830, 1095);
    formpieces::checkBox(page, l.chkUDF, "chkUDF", QStringLiteral("UDF"), 3600, 1830, 855);

    formpieces::checkBox(page, l.chkDoNotConvertSource, "chkDoNotConvertSource",
                         QStringLiteral("Do not convert the source files - Burn the files with the same format as they are."),
                         360, 2520, 6615);
    modelCaption(page, "lblCDFormat", l.lblCDFormat, 360, 3240, true);
    formpieces::list(page, l.cboTargetFormat, "cboTargetFormat", 360, 3480, 5535);
    QPushButton* edit = formpieces::button(page, "cmdEditTargetFormat", QStringLiteral("Edit"), 6000, 3480, 855, 315,
                                           l.cmdEditTargetFormat.ToolTipText(), true);
    bind(edit, l.cmdEditTargetFormat);
    connect(edit, &QPushButton::clicked, this, [this] { logic().cmdEditTargetFormat_Click(); });
    MakeLabel(page, QStringLiteral("File Name Format:"), 360, 4080);
    formpieces::link(page, l.lblParameters, "lblParameters", 5640, 4080);
    formpieces::list(page, l.cboFileName, "cboFileName", 360, 4320, 5535);
}

void frmDataBurner3::buildEvents() {
    DataBurnerWindow& l = burnerLogic();
    QWidget* page = eventsPage();
    formpieces::checkBox(page, l.chkEraseTempfiles, "chkEraseTempfiles", QStringLiteral("Erase Temp files"), 360, 1980, 2175, true);
    formpieces::link(page, l.lblErasetempfilesnow, "lblErasetempfilesnow", 2640, 2010);
    if (QLabel* link = page->findChild<QLabel*>(QStringLiteral("lblEventsSettings"))) PlaceAuto(link, 120, 2460);
}

void frmDataBurner3::closeEvent(QCloseEvent* e) {
    // A busy window stays open; an idle one empties its work folder and keeps its engine.
    if (logic().QueryUnload()) burnerLogic().UnloadWindow();
    frmCDToolFrame::closeEvent(e);
}

void RegisterDataBurner(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("MP3 CD Maker"), g_frmDataBurner3, services);
    RegisterToolWindow(QStringLiteral("WMA CD Maker"), g_frmDataBurner3, services);
}
