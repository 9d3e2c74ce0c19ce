// The program's pictures: from the installed icon theme (Adwaita, then hicolor), drawn here where
// the theme has none that says the command (or only a pale outline), with Qt's standard icons as
// the last resort: named window icons, player buttons and numbered image lists.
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

// The pictures of the player and recorder buttons, drawn solid so that an enabled button never
// looks disabled.
enum class MediaButton { Play, Pause, Stop, Record };
QIcon MediaIcon(MediaButton button);

// The pictures of a numbered image list of the program: "imgMenu" (0 to 84), "imgGrid" (0 to 4:
// not marked, marked, unused, audio item, data track) or "imgGeneral" (the player toolbar's,
// 0 to 28). Every number has a picture; an unknown list name gives an empty list.
QList<QIcon> ImageListIcons(const QString& listName);

}  // namespace platform::ui
