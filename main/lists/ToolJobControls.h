// What every list tool fills alike from the job it opens on, into its own controls.
#pragma once

#include "main/core/ToolJob.h"

namespace controls::gui {
class GridModel;
class LabelModel;
class StatusBarModel;
class TextBoxModel;
}  // namespace controls::gui

namespace tooljob {

// The hand-over line, the two status panels (the one keyed "Total Size" shows the time, the one
// keyed "Total Time" the size; an empty text leaves its panel) and the sub-folder box. A control
// the window lacks is null and passed over.
void fillHandOver(const commands::ToolJob& job, controls::gui::LabelModel* handOver, controls::gui::StatusBarModel* panels,
                  controls::gui::TextBoxModel* subFolder);

}  // namespace tooljob
