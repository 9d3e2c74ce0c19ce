/*
 * Builders for the widgets that many windows create alike. Each one makes a Qt widget on `parent`
 * and places it in twips through the form layout helpers. Most then bind it to its model, so the
 * model's state drives the widget. Boxes get their caption label 240 twips above them. Bold
 * captions use Tahoma 8.25, and the title uses 9.75.
 */
#include "main/core/widgets/FormPieces.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace platform::ui;

namespace formpieces {

QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double width) {
    // The default strip sits at the top left, 495 twips high, with its title at 120, 120.
    return titleStrip(form, strip, caption, 0, 0, width, 495, 120, 120);
}

QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double left,
                   double top, double width, double height, double captionLeft, double captionTop) {
    auto* picTitle = new QWidget(form);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    Place(picTitle, left, top, width, height);
    // The label starts with the caption's text; bindAutoSize then keeps its text and size
    // following the model.
    QLabel* title = MakeLabel(picTitle, caption.Caption(), captionLeft, captionTop);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    controls::gui::bind(picTitle, strip);
    controls::gui::bindAutoSize(title, caption);
    return title;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, double left, double top, bool bold) {
    QLabel* l = MakeLabel(parent, caption, left, top);
    // A null name leaves the object name unset.
    if (name) l->setObjectName(QLatin1String(name));
    // The bold font is set after MakeLabel has sized the label, so the width is that of the plain
    // caption.
    if (bold) l->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    return l;
}

QLabel* modelLabel(QWidget* parent, controls::gui::LabelModel& model, const char* name, double left, double top,
                   bool bold) {
    QLabel* l = label(parent, name, model.Caption(), left, top, bold);
    controls::gui::bindAutoSize(l, model);
    return l;
}

void setBold(QWidget* widget, bool bold) {
    QFont f = widget->font();
    f.setBold(bold);
    widget->setFont(f);
    // adjustSize fits the widget to the text again in the new font.
    widget->adjustSize();
}

QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width) {
    MakeLabel(parent, caption, left, top);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The box starts 240 twips below the caption's top and is 315 twips high.
    Place(box, left, top + 240, width, 315);
    controls::gui::bind(box, model);
    return box;
}

QPlainTextEdit* memoBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                        double left, double top, double width, double height) {
    MakeLabel(parent, caption, left, top);
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The scroll bar always shows, even when the text fits.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(box, left, top + 240, width, height);
    controls::gui::bind(box, model);
    return box;
}

QComboBox* list(QWidget* parent, controls::gui::ComboBoxModel& model, const char* name, double left, double top, double width) {
    QComboBox* box = MakeComboBox(parent, left, top, width);
    box->setObjectName(QLatin1String(name));
    controls::gui::bind(box, model);
    return box;
}

void link(QLabel* label, controls::gui::LabelModel& model) {
    // The tool tip is read before makeLink and written back afterwards when it was not empty, so
    // the model's own tip is the one that stays.
    const QString tip = model.ToolTipText();
    controls::gui::makeLink(label, model);
    if (!tip.isEmpty()) model.setToolTipText(tip);
}

QLabel* link(QWidget* parent, controls::gui::LabelModel& model, const char* name, double left, double top) {
    QLabel* label = MakeLabel(parent, model.Caption(), left, top);
    label->setObjectName(QLatin1String(name));
    link(label, model);
    controls::gui::bindAutoSize(label, model);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, const QString& tip, bool bold) {
    QPushButton* b = MakeButton(parent, caption, left, top, width, height);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    if (bold) b->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    // With auto-default off, Enter presses the button only when it has the focus.
    b->setAutoDefault(false);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height, controls::gui::ControlModel& model, bool bold) {
    // The model's tool tip is read once, when the button is made.
    QPushButton* b = button(parent, name, caption, left, top, width, height, model.ToolTipText(), bold);
    controls::gui::bind(b, model);
    return b;
}

void etchedLine(QWidget* parent, double left, double top, double length) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // A sunken vertical line, 30 twips wide and `length` twips high.
    Place(line, left, top, 30, length);
}

QCheckBox* checkBox(QWidget* parent, controls::gui::CheckBoxModel& model, const char* name, const QString& caption,
                    double left, double top, double width, bool bold) {
    QCheckBox* box = MakeCheckBox(parent, caption, left, top, width);
    box->setObjectName(QLatin1String(name));
    // The bold font is set before binding, so binding starts from a widget already in its final
    // font.
    if (bold) box->setFont(FormFont(QStringLiteral("Tahoma"), 8.25, true));
    controls::gui::bind(box, model);
    return box;
}

}  // namespace formpieces
