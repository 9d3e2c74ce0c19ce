/*
 * Copies a tool job's hand-over text, totals and sub-folder into whichever of a tool window's
 * controls exist. The two status-panel writes each run as a step through platform::Steps.
 */
#include "main/lists/ToolJobControls.h"

#include "controls/gui/FormControls.h"
#include "controls/gui/StatusBarModel.h"
#include "platform/Steps.h"

namespace tooljob {

void fillHandOver(const commands::ToolJob& job, controls::gui::LabelModel* handOver, controls::gui::StatusBarModel* panels,
                  controls::gui::TextBoxModel* subFolder) {
    platform::Steps step;
    if (handOver) handOver->setCaption(job.handOverText);
    if (panels) {
        // A panel is written only when the job carries that text, and each write is its own step.
        if (!job.totalTimeText.isEmpty()) step([&] { panels->setPanelText(QStringLiteral("Total Size"), job.totalTimeText); });
        if (!job.totalSizeText.isEmpty()) step([&] { panels->setPanelText(QStringLiteral("Total Time"), job.totalSizeText); });
    }
    if (subFolder) subFolder->setText(job.subFolder);
}

}  // namespace tooljob
