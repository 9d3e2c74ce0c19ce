// Colours are kept as Longs 0x00BBGGRR (red in the lowest byte); Qt's RGB values are 0xAARRGGBB.
// The conversion lives here, with no Qt type, so that every layer converts the same way.
#pragma once

#include <cstdint>

namespace platform::ui {

// An opaque RGB value (alpha 0xFF) of a Long colour; the Long's high byte is ignored.
constexpr uint32_t LongToRgb(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// The Long colour of an RGB value; its alpha is dropped.
constexpr int32_t RgbToLong(uint32_t rgb) {
    return static_cast<int32_t>(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

}  // namespace platform::ui
