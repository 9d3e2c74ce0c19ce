/*
 * Turns Qt mouse buttons and modifiers into the bit codes the controls' events pass, and sets a
 * widget's back colour from a Long colour.
 */
#include "controls/gui/widgets/WidgetCommon.h"

#include <QPalette>

namespace controls::gui {

int32_t MouseButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    // Any other button gives 0.
    default: return 0;
    }
}

int32_t ShiftCode(Qt::KeyboardModifiers m) {
    // The bits combine, so Shift with Ctrl gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void SetBackColour(QWidget* w, int32_t colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, LongToColor(colour));
    p.setColor(QPalette::Base, LongToColor(colour));
    // Check boxes and option buttons fill their background from the button role.
    p.setColor(w->backgroundRole(), LongToColor(colour));
    w->setPalette(p);
    // Without auto-fill the palette's colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

}  // namespace controls::gui
