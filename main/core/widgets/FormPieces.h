// Pieces that many windows' views build alike: the title strip, labels, boxes under their
// captions, a drop-down list, a link label, a button, a check box. Each is bound to its model
// (controls::gui::bind), so the logic drives it through the model only.
#pragma once

#include "controls/gui/FormControls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace formpieces {

// The strip across the window's top with its title (Tahoma 9.75 bold); the label's text and
// colour follow `caption`.
QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double width);
// The same strip placed where a window's design puts it, its title at captionLeft, captionTop
// inside it.
QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double left,
                   double top, double width, double height, double captionLeft, double captionTop);
// A fixed label, as wide as its caption, named `name` unless it is null; bold when asked (its
// width stays that of the plain caption).
QLabel* label(QWidget* parent, const char* name, const QString& caption, double left, double top, bool bold = false);
// A label showing `model`'s caption and fitting itself to it, named `name`; bold when asked.
QLabel* modelLabel(QWidget* parent, controls::gui::LabelModel& model, const char* name, double left, double top,
                   bool bold = false);
// Switches a widget's font to bold or back, and fits the widget to its text again.
void setBold(QWidget* widget, bool bold);
// A caption and below it a one-line box, named `name`, `width` twips wide.
QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width);
// The same with a multi-line box with a vertical scroll bar, `height` twips high.
QPlainTextEdit* memoBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                        double left, double top, double width, double height);
// A drop-down list named `name`, `width` twips wide.
QComboBox* list(QWidget* parent, controls::gui::ComboBoxModel& model, const char* name, double left, double top, double width);
// The look of a link (blue, underlined, a pointing hand), keeping the model's own tool tip.
void link(QLabel* label, controls::gui::LabelModel& model);
// A link label named `name`, as wide as its caption.
QLabel* link(QWidget* parent, controls::gui::LabelModel& model, const char* name, double left, double top);
// A push button named `name` with its caption and tool tip, in bold when asked; Enter does not
// press it unless it has the focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, const QString& tip, bool bold = false);
// The same bound to `model`, whose tool tip it shows.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, controls::gui::ControlModel& model, bool bold = false);

// The etched upright line (a grey and a white line) that parts a window's buttons.
void etchedLine(QWidget* parent, double left, double top, double length);
// A check box named `name`, `width` twips wide, bound to `model`; bold as a window's key choices are.
QCheckBox* checkBox(QWidget* parent, controls::gui::CheckBoxModel& model, const char* name, const QString& caption,
                    double left, double top, double width, bool bold = false);

}  // namespace formpieces
