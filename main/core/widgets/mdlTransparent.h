// Makes a window translucent and opaque again.
#pragma once

#include <QWidget>
#include <cstdint>

namespace mdlTransparent {
// 0 done, 1 alpha outside 0 to 255 (nothing done), 2 a step failed (no window).
int32_t SetTranslucent(QWidget* hwnd, int16_t alpha);
// 0 done, 2 a step failed.
int32_t ClearTranslucent(QWidget* hwnd);
// Whether the window is in translucent ("layered") mode.
bool IsTranslucent(QWidget* hwnd);
}  // namespace mdlTransparent
