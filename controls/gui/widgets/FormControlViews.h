// Binds plain Qt widgets to the form-control models of FormControls.h: the widget follows the
// model when code changes it, and reports the user's clicks, choices and typing to the model.
// The model must outlive the binding's use: a view destroys its widgets before the logic that
// owns the models.
#pragma once

#include "controls/gui/FormControls.h"

#include <Qt>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace controls::gui {

void bind(QCheckBox* box, CheckBoxModel& model);
void bind(QRadioButton* button, OptionButtonModel& model);
void bind(QComboBox* box, ComboBoxModel& model);
void bind(QLineEdit* box, TextBoxModel& model);
void bind(QPlainTextEdit* box, TextBoxModel& model);
// A label's caption follows the model; a click on it runs the model's Click.
void bind(QLabel* label, LabelModel& model);
// The same for an auto-sized label: it takes the size of its caption, keeping its place.
void bindAutoSize(QLabel* label, LabelModel& model);
// A label of fixed width: its caption shortened to the width (`mode` says where), whole in the
// tool tip.
void bindElided(QLabel* label, LabelModel& model, Qt::TextElideMode mode);
// A box that shows its back colour; a click on it runs the model's Click.
void bind(QWidget* box, PictureBoxModel& model);

// A push button enabled, shown and tipped as its model says.
void bind(QAbstractButton* button, ControlModel& model);

// Gives a label the look of a link: blue, underlined, a pointing-hand cursor, the tool tip.
void makeLink(QLabel* label, LabelModel& model);

}  // namespace controls::gui
