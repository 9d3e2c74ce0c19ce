// Pieces that many windows' views build alike: the title strip, a text box under its caption, a
// link label.
#pragma once

#include "controls/gui/FormControls.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace formpieces {

// The strip across the window's top with its title (Tahoma 9.75 bold); the label's text and
// colour follow `caption`.
QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double width);
// A caption and below it a one-line box, named `name`, `width` twips wide.
QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width);
// The look of a link (blue, underlined, a pointing hand), keeping the model's own tool tip.
void link(QLabel* label, controls::gui::LabelModel& model);

}  // namespace formpieces
