// Building a form's controls where the form's design puts them: places and sizes in twips from
// the top left corner of the window's client area, fonts by name and point size.
#pragma once

#include <QFont>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform::ui {

// A form's border.
enum class FormBorder { None, FixedSingle, Sizable };

// Sizes a window as its design gives it in twips: the area inside its border and caption, where
// the design places its controls. A fixed or absent border also fixes the size.
void SetFormSize(QWidget* form, double widthTwips, double heightTwips, FormBorder border);

// Gives a window its caption. An empty caption leaves the title bar empty: the X11 platform
// would show the program's name there.
void SetCaption(QWidget* window, const QString& caption);

// Places a control: left, top, width and height in twips.
void Place(QWidget* w, double left, double top, double width, double height);
// Places a control at left, top with the size its contents need (an auto-sized label).
void PlaceAuto(QWidget* w, double left, double top);

// A font by name and points ("Tahoma", 8.25).
QFont FormFont(const QString& name, double points, bool bold = false, bool italic = false, bool underline = false);

// Controls made, placed and shown on `parent`. Width and height in twips; a label with width -1
// sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const QString& caption, double left, double top, double width = -1,
                  double height = -1);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, double left, double top, double width,
                        double height = 255);
QRadioButton* MakeOptionButton(QWidget* parent, const QString& caption, double left, double top, double width,
                               double height = 255);
QComboBox* MakeComboBox(QWidget* parent, double left, double top, double width, double height = 315);
QPushButton* MakeButton(QWidget* parent, const QString& caption, double left, double top, double width,
                        double height = 375);

}  // namespace platform::ui
