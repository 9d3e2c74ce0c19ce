// Switches a window's stay-on-top mode.
#pragma once

#include <QWidget>

namespace mdlOnTop {
// The window keeps its place and size, is not activated, and is shown if it was hidden.
void MakeTopmost(QWidget* form, bool topmost);
}  // namespace mdlOnTop
