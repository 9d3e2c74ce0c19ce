/*
 * Applies the skin to one window. The title strip and label take the program options' colours. The
 * surfaces and coloured controls take the edition's back colour when it is a number. The surfaces
 * and the strip take pictures from the program folder's View folder when the picture names are
 * set.
 */
#include "main/core/WindowSkin.h"

#include "main/core/EditionProfile.h"
#include "main/core/ProgramSettings.h"
#include "platform/system/System.h"

namespace WindowSkin {

void Apply(controls::gui::PictureBoxModel& titleStrip, controls::gui::ControlModel& titleLabel,
           const QList<controls::gui::PictureBoxModel*>& surfaces, const QList<controls::gui::ControlModel*>& coloured) {
    titleStrip.setBackColor(ProgramOptions.g_lAppColor);
    titleLabel.setForeColor(ProgramOptions.g_lTextColor);
    bool isNumber = false;
    const int32_t colour = g_sViewBackColor.toInt(&isNumber);
    // An empty or non-numeric back-colour text leaves every surface and control in its design
    // colour.
    if (isNumber) {
        for (controls::gui::PictureBoxModel* s : surfaces) s->setBackColor(colour);
        for (controls::gui::ControlModel* c : coloured) c->setBackColor(colour);
    }
    const QString view = platform::system::programFolder() + QStringLiteral("/View/");
    // Every surface gets the same window picture, while the title strip takes its own title
    // picture.
    if (!g_sViewPicture.isEmpty())
        for (controls::gui::PictureBoxModel* s : surfaces) s->Picture = view + g_sViewPicture;
    if (!g_sViewTitlePicture.isEmpty()) titleStrip.Picture = view + g_sViewTitlePicture;
}

}  // namespace WindowSkin
