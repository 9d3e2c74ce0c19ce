/*
 * Builds the Audio Splitter on the job frame. Two options choose splitting by part count or by
 * seconds. Each option has a centred number box sitting in a run of spaces in its caption, and a
 * rule below them widens with the page.
 */
#include "main/conversion/widgets/frmSplitter.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/FormPieces.h"
#include "main/core/widgets/NameKeyFilter.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

using namespace platform::ui;

platform::ui::Form<frmSplitter> g_frmSplitter;

namespace {

// A number box in the gap of its option's caption: centred, and the name key filter on it.
void gapBox(QWidget* page, controls::gui::TextBoxModel& model, const char* name, double left, double top) {
    auto* box = new QLineEdit(page);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    // Set 30 above the option's top and 645 wide, so it sits over the gap in the caption.
    Place(box, left, top - 30, 645, 300);
    controls::gui::bind(box, model);
    // Keys typed in the box are filtered as for names.
    namekeys::FilterNameKeys(box);
}

}  // namespace

frmSplitter::frmSplitter(const ToolWindowServices& services) : frmSplitter(RealLogic<SplitterWindow>(MakeConverterControl, services)) {}

namespace {

// The part names are fixed: the destination's link goes without its folder picture.
FramePlaces splitterPlaces() {
    FramePlaces places{JobFramePlaces(SplitterConfig())};
    // Only the destination's folder icon is dropped from the usual frame places.
    places.output.destination.iconLeft = OutputPlaces::kNone;
    return places;
}

}  // namespace

frmSplitter::frmSplitter(LogicFactory factory) : frmToolFrame(SplitterConfig(), std::move(factory), splitterPlaces()) {
    SplitterWindow& l = splitter();
    QWidget* page = settingsPage();
    formpieces::label(page, nullptr, QStringLiteral("Splitter Mode:"), 120, 120, true);
    QRadioButton* parts =
        MakeOptionButton(page, QStringLiteral("Split to") + QString(25, u' ') + QStringLiteral("parts"), 360, 420, 3000);
    parts->setObjectName(QStringLiteral("ptnSplitByParts"));
    controls::gui::bind(parts, l.ptnSplitByParts);
    QRadioButton* secs =
        MakeOptionButton(page, QStringLiteral("Split each") + QString(20, u' ') + QStringLiteral("seconds"), 360, 780, 3000);
    secs->setObjectName(QStringLiteral("ptnSplitBySecs"));
    controls::gui::bind(secs, l.ptnSplitBySecs);
    gapBox(page, l.txtSplitParts, "txtSplitParts", 1440, 420);
    gapBox(page, l.txtSplitSecs, "txtSplitSecs", 1485, 780);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Its right end moves with the page's growth, as the lists' right ends do.
    Place(line, 120, 1140, 6855 + settingsGrowth(), 30);
}

void RegisterSplitter(const ToolWindowServices& services) {
    RegisterToolWindow(QStringLiteral("Audio Splitter"), g_frmSplitter, services);
}
