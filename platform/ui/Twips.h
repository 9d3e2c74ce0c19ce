// Form geometry is kept in twips (15 per pixel); Qt takes pixels.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform::ui {

constexpr int32_t kTwipsPerPixel = 15;

// Rounds to the nearest pixel, halves to the even neighbour (22 twips -> 1, 37.5 -> 2).
inline int32_t TwipsToPixels(double twips) {
    return static_cast<int32_t>(std::nearbyint(twips / kTwipsPerPixel));
}

inline int32_t PixelsToTwips(int32_t pixels) { return pixels * kTwipsPerPixel; }

}  // namespace platform::ui
