// The skin every window takes as it loads: the title strip in the program's title colours, the
// window and its pages in the edition's back colour (a text that is no number keeps the design
// colours), and the edition's pictures from the program folder's "View" folder.
#pragma once

#include "controls/gui/FormControls.h"

#include <QList>

namespace WindowSkin {

// `surfaces`: the window and its pages, which take the back colour and the window picture;
// `coloured`: further controls that take the back colour only (option buttons on a page).
void Apply(controls::gui::PictureBoxModel& titleStrip, controls::gui::ControlModel& titleLabel,
           const QList<controls::gui::PictureBoxModel*>& surfaces, const QList<controls::gui::ControlModel*>& coloured = {});

}  // namespace WindowSkin
