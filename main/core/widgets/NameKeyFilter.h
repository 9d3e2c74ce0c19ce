// The name key filter of the boxes in which the user types a list, item or folder name: a
// character that may not stand in a name is not typed, and a balloon on the box says which
// characters are not legal.
#pragma once

class QLineEdit;
class QWidget;

namespace namekeys {

// Every key typed into the box passes mdlFunctions::FilterNameKey.
void FilterNameKeys(QLineEdit* box);
// The balloon alone, as the filter shows it for a refused key.
void ShowIllegalNameBalloon(QWidget* box);

}  // namespace namekeys
