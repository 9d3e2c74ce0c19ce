// Shared pieces of the control pack: Long colours, a font record and twips placement.
#pragma once

#include "platform/ui/Twips.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace controls::gui {

// Colours are Longs 0x00BBGGRR: red in the lowest byte.
inline QColor LongToColor(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
inline int32_t ColorToLong(const QColor& c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                                (static_cast<uint32_t>(c.blue()) << 16));
}

// A font as the program hands it to the controls: name, size in points, weight and slant.
struct StdFont {
    QString Name = QStringLiteral("Tahoma");
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const StdFont&) const = default;
    QFont toQFont() const;
};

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
