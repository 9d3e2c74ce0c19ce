/*
 * Builds the QFont that widgets use from a StdFont record.
 */
#include "controls/gui/GuiCommon.h"

namespace controls::gui {

QFont StdFont::toQFont() const {
    QFont f(Name);
    // A zero or negative size keeps QFont's default point size.
    if (Size > 0) f.setPointSizeF(Size);
    f.setBold(Bold);
    f.setItalic(Italic);
    return f;
}

}  // namespace controls::gui
