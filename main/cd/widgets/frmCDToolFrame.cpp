/*
 * Builds the settings and events controls that every CD tool window shares, on top of the job
 * frame frmToolFrame. The constructor adds the disc check box to the events page and moves the
 * events link below it. addOutputControls lays out the settings page's format, destination,
 * sub-folder, overwrite and file-name groups, each bound to its model in the CDToolFrame logic.
 * The logic's ToolFrameConfig flags decide which optional groups appear. Three local helpers make
 * a widget at twip coordinates, name it so findChild can reach it, and bind it to its model where
 * it has one.
 */
#include "main/cd/widgets/frmCDToolFrame.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform::ui;
using controls::gui::bind;

namespace {

// Makes a fixed caption with no model behind it. `bold` switches it to Tahoma 8.25 bold; otherwise
// it keeps the page font.
QLabel* caption(QWidget* page, const char* name, const QString& text, double left, double top, bool bold = false) {
    QLabel* l = MakeLabel(page, text, left, top);
    l->setObjectName(QLatin1String(name));
    if (bold) l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    return l;
}

// Takes the tooltip from the model, then binds the button to that model; click handling is
// connected separately by the caller.
QPushButton* button(QWidget* page, const char* name, const QString& text, double left, double top, double width,
                    double height, controls::gui::ControlModel& model, bool bold = false) {
    QPushButton* b = formpieces::button(page, name, text, left, top, width, height, model.ToolTipText(), bold);
    bind(b, model);
    return b;
}

// Makes a check box at the twip place with the given width, names it, and binds it to the check
// box model.
QCheckBox* check(QWidget* page, const char* name, const QString& text, controls::gui::CheckBoxModel& model, double left,
                 double top, double width) {
    QCheckBox* c = MakeCheckBox(page, text, left, top, width);
    c->setObjectName(QLatin1String(name));
    bind(c, model);
    return c;
}

}  // namespace

frmCDToolFrame::frmCDToolFrame(const ToolFrameConfig& config, LogicFactory factory, const QString& ejectCaption)
    : frmToolFrame(config, std::move(factory)) {
    // The static cast in cdLogic holds only while the factory makes a CDToolFrame or a type
    // derived from it.
    CDToolFrame& l = cdLogic();
    // The disc box below the four event boxes, the link below it.
    m_eject = check(eventsPage(), "chkOpenCDdrive", ejectCaption, l.chkOpenCDdrive, 360, 1680, 4215);
    // The comparison is exact: any other caption, such as "Open the CD drive", keeps the page
    // font.
    if (ejectCaption == QLatin1String("Eject the CD door")) m_eject->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    // The link is looked up by name; when the events page has none, nothing moves. Its new top,
    // 2160, is below the disc box placed at 1680.
    if (QLabel* link = eventsPage()->findChild<QLabel*>(QStringLiteral("lblEventsSettings"))) PlaceAuto(link, 120, 2160);
}

void frmCDToolFrame::addOutputControls() {
    CDToolFrame& l = cdLogic();
    const ToolFrameConfig& c = l.config();
    QWidget* page = settingsPage();
    // With targetFormat off, the caption, the default link, the list and the "Edit" button are all
    // left out, and the destination group keeps its place at 1935.
    if (c.targetFormat) {
        caption(page, "Label5", QStringLiteral("Audio Format:"), 360, 1080);
        formpieces::link(page, l.lblSetAsDefaultFormat, "lblSetAsDefaultFormat", 4800, 1080);
        formpieces::list(page, l.cboTargetFormat, "cboTargetFormat", 360, 1320, 5535);
        QPushButton* edit =
            button(page, "cmdEditTargetFormat", QStringLiteral("Edit"), 6000, 1320, 855, 315, l.cmdEditTargetFormat, true);
        // The lambda reaches the logic through `this` at click time, so it always calls the
        // window's current logic.
        connect(edit, &QPushButton::clicked, this, [this] { logic().cmdEditTargetFormat_Click(); });
    }
    caption(page, "Label4", QStringLiteral("Destination:"), 360, 1935);
    formpieces::link(page, l.lblSetAsDefaultDestination, "lblSetAsDefaultDestination", 2640, 1935);
    // Tahoma here runs wider than the design's: the picture and its link sit a little further right.
    Place(OpenFolderIcon(page), 3960, 1920, 240, 240);
    formpieces::link(page, l.lblOpenDestinationDestinationFolder, "lblOpenDestinationDestinationFolder", 4230, 1935);
    // The destination is built as a list at 2160, one line below its caption and links at 1935.
    formpieces::list(page, l.txtToPath, "txtToPath", 360, 2160, 5535);
    QPushButton* select = button(page, "cmdSelectPath", QStringLiteral("..."), 6000, 2175, 375, 315, l.cmdSelectPath);
    connect(select, &QPushButton::clicked, this, [this] { logic().cmdSelectPath_Click(); });
    check(page, "chkCreateSubFolder", QStringLiteral("Under a new directory name:"), l.chkCreateSubFolder, 360, 2520, 2760);
    // The sub-folder name is a plain line edit made here rather than through formpieces; it is
    // named, placed and bound by hand.
    auto* sub = new QLineEdit(page);
    sub->setObjectName(QStringLiteral("txtUndeForlder"));
    Place(sub, 3150, 2520, 2745, 315);
    bind(sub, l.txtUndeForlder);
    // Hands the logic a way to focus the name box. The captured pointer is a child of the page, so
    // it stays valid for as long as the page exists.
    l.focusSubFolder = [sub] { sub->setFocus(); };
    // The overwrite box exists only when the config asks for it; without it, row 2880 stays empty.
    if (c.overwrite)
        check(page, "chkOverWrite", QStringLiteral("Overwrite existing files"), l.chkOverWrite, 360, 2880, 3015);
    // The file-name group at 3480 needs the fileNameList flag; without it, the page ends with the
    // sub-folder or overwrite line.
    if (c.fileNameList) {
        caption(page, "Label21", QStringLiteral("File Name Format:"), 360, 3480);
        formpieces::link(page, l.lblSetAsDefaultFileName, "lblSetAsDefaultFileName", 4440, 3480);
        formpieces::link(page, l.lblParameters, "lblParameters", 5640, 3480);
        formpieces::list(page, l.cboFileName, "cboFileName", 360, 3720, 5535);
    }
}
