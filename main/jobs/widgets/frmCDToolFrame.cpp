#include "main/jobs/widgets/frmCDToolFrame.h"

#include "main/core/widgets/FormPieces.h"

#include <QCheckBox>

namespace {

// The CD tools' output controls, where the ripper has them.
const OutputPlaces kCDToolPlaces{
    .format = {.captionLeft = 360, .top = 1080, .defaultLeft = 4800, .listLeft = 360, .listTop = 1320,
               .listWidth = 5535, .buttonLeft = 6000, .buttonTop = 1320, .buttonWidth = 855},
    // Tahoma here runs wider than the design's: the picture and its link sit a little further right.
    .destination = {.captionLeft = 360, .top = 1935, .defaultLeft = 2640, .iconLeft = 3960, .linkLeft = 4230,
                    .listLeft = 360, .listTop = 2160, .listWidth = 5535, .buttonLeft = 6000, .buttonTop = 2175,
                    .buttonWidth = 375},
    .subFolder = {.checkLeft = 360, .top = 2520, .checkWidth = 2760, .boxLeft = 3150, .boxTop = 2520, .boxWidth = 2745},
    .fileName = {.captionLeft = 360, .top = 3480, .defaultLeft = 4440, .linkLeft = 5640, .listLeft = 360,
                 .listTop = 3720, .listWidth = 5535},
    .overwrite = {.left = 360, .top = 2880},
};

}  // namespace

frmCDToolFrame::frmCDToolFrame(const ToolFrameConfig& config, LogicFactory factory, const CDEventsPlaces& events)
    : frmToolFrame(config, std::move(factory), FramePlaces{.output = {}, .eventsLinkTop = events.linkTop}) {
    // The disc box below the four event boxes, the link below it.
    m_eject = formpieces::checkBox(eventsPage(), cdLogic().chkOpenCDdrive, "chkOpenCDdrive", events.ejectCaption, 360,
                                   1680, 4215, events.ejectBold);
}

void frmCDToolFrame::addOutputControls() {
    const ToolFrameConfig& c = cdLogic().config();
    OutputPlaces places = kCDToolPlaces;
    if (!c.targetFormat) places.format = {};
    if (!c.overwrite) places.overwrite = {};
    if (!c.fileNameList) places.fileName = {};
    buildOutputControls(places);
}
