// Pieces that many windows' views build alike: the title strip, a text box under its caption, a
// link label.
#pragma once

#include "controls/gui/FormControls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
// A link label named `name` at left, top, sized to its caption.
QLabel* link(QWidget* parent, const char* name, controls::gui::LabelModel& model, double left, double top);
// A drop-down list named `name`, bound to its model.
QComboBox* list(QWidget* parent, const char* name, controls::gui::ComboBoxModel& model, double left, double top,
                double width);
// A button named `name` with its tool tip, bold when asked; Enter does not press it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, const QString& tip, bool bold = false);

}  // namespace formpieces
