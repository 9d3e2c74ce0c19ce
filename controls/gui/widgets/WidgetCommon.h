// Shared pieces of the control pack's widgets: twips placement, mouse and key codes, back colour.
#pragma once

#include "controls/gui/GuiCommon.h"
#include "platform/ui/Twips.h"

#include <QWidget>
#include <cstdint>

namespace controls::gui {

// Placement of a control on its form, in twips, converted at the widget boundary.
template <class W>
class Placed : public W {
public:
    using W::W;
    int32_t Left() const { return platform::ui::PixelsToTwips(this->x()); }
    int32_t Top() const { return platform::ui::PixelsToTwips(this->y()); }
    int32_t Width() const { return platform::ui::PixelsToTwips(this->width()); }
    int32_t Height() const { return platform::ui::PixelsToTwips(this->height()); }
    void setLeft(double twips) { this->move(platform::ui::TwipsToPixels(twips), this->y()); }
    void setTop(double twips) { this->move(this->x(), platform::ui::TwipsToPixels(twips)); }
    void setWidth(double twips) { this->resize(platform::ui::TwipsToPixels(twips), this->height()); }
    void setHeight(double twips) { this->resize(this->width(), platform::ui::TwipsToPixels(twips)); }
    void Move(double left, double top, double width, double height) {
        this->setGeometry(platform::ui::TwipsToPixels(left), platform::ui::TwipsToPixels(top),
                          platform::ui::TwipsToPixels(width), platform::ui::TwipsToPixels(height));
    }
    bool Visible() const { return !this->isHidden(); }
    QWidget* hWnd() { return this; }
};

// Mouse button (1 left, 2 right, 4 middle) and shift state (1 Shift, 2 Ctrl, 4 Alt)
// as the controls' mouse and key events pass them.
int32_t MouseButtonCode(Qt::MouseButton b);
int32_t ShiftCode(Qt::KeyboardModifiers m);

// Back colour of a widget from a Long colour.
void SetBackColour(QWidget* w, int32_t colour);

}  // namespace controls::gui
