// The program's pictures, taken from the installed icon theme (Adwaita, then hicolor), with
// Qt's standard icons where the theme has none: named window icons and numbered image lists.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

namespace platform::ui {

// Points Qt at the system icon theme when the platform chose none (offscreen, a bare X server).
void InitIconTheme();

// A window icon by its resource name ("AAA", "GEARS", "CD_MUSIC", "COLORS", "CUT",
// "DOCUMENT_MUSIC", "DOCUMENT_PULSE", "REPLACE2", "TEXT_ALIGN_LEFT"), matched without regard to letter case.
// An unknown name gives an empty icon.
QIcon NamedIcon(const QString& resourceName);

// The pictures of a numbered image list of the program: "imgMenu" (0 to 84), "imgGrid" (0 to 4:
// not marked, marked, unused, audio item, data track) or "imgGeneral" (the player toolbar's,
// 0 to 28). Every number has a picture; an unknown list name gives an empty list.
QList<QIcon> ImageListIcons(const QString& listName);

}  // namespace platform::ui
