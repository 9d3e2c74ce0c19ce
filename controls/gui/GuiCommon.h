// Shared pieces of the control pack's models: Long colours and a font record.
#pragma once

#include "platform/ui/LongColour.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

namespace controls::gui {

// Colours are Longs 0x00BBGGRR: red in the lowest byte.
inline QColor LongToColor(int32_t value) { return QColor::fromRgb(platform::ui::LongToRgb(value)); }
inline int32_t ColorToLong(const QColor& c) { return platform::ui::RgbToLong(c.rgb()); }

// A font as the program hands it to the controls: name, size in points, weight and slant.
struct StdFont {
    QString Name = QStringLiteral("Tahoma");
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const StdFont&) const = default;
    QFont toQFont() const;
};

}  // namespace controls::gui
