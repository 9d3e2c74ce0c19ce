// Labels of the CD tool windows' own settings pages, placed in twips and named for tests.
#pragma once

#include "controls/gui/FormControls.h"

class QLabel;
class QWidget;

namespace cdpage {

// A fixed label, Tahoma 8.25, bold when asked.
QLabel* text(QWidget* page, const char* name, const QString& caption, double left, double top, bool bold = false);
// A label that shows its model and sizes itself to its text.
QLabel* modelText(QWidget* page, const char* name, controls::gui::LabelModel& model, double left, double top);
// Switches a widget's font to bold or back, and fits the widget to its text again.
void setBold(QWidget* w, bool bold);

}  // namespace cdpage
