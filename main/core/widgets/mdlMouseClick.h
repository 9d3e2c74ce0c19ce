// The mouse pointer's position.
#pragma once

#include <cstdint>

namespace mdlMouseClick {
// x and y in screen pixels.
void GetCursorPosition(int32_t& x, int32_t& y);
}  // namespace mdlMouseClick
