// Pieces the views of the recorder and the tags editor build alike: the title strip, a text box
// under its caption, a button that follows its model.
#pragma once

#include "controls/gui/FormControls.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace speechtoolviews {

// The strip across the window's top with its title (Tahoma 9.75 bold); the label's text and
// colour follow `caption`.
QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption,
                   double width);
// A caption and below it a one-line box, named `name`; the box is `width` twips wide.
QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width);
// The same with a multi-line box with a vertical scroll bar, `height` twips high.
QPlainTextEdit* memoBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                        double left, double top, double width, double height);
// The button is enabled and tipped as the model says.
void bindButton(QAbstractButton* button, controls::gui::ControlModel& model);

}  // namespace speechtoolviews
