// The program's own fonts, loaded from the metric-compatible files of the fonts-wine package
// (they sit outside fontconfig's folders, and layouts fixed in twips need their metrics).
#pragma once

#include <QStringList>

namespace platform::ui {

// Loads Tahoma (and Verdana where it exists) once; returns the families now available.
QStringList LoadProgramFonts();

}  // namespace platform::ui
