// Gives a window its icon from a named icon resource ("AAA", "gears", ...; any letter case).
#pragma once

#include <QString>
#include <QWidget>

namespace mdlSetFormIcon32 {
// With topOwner the window's top owner gets the icon as well. An unknown name sets an empty icon.
void SetFormIcon(QWidget* hwnd, const QString& iconName, bool topOwner);
}  // namespace mdlSetFormIcon32
