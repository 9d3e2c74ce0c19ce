#include "main/core/widgets/FormPieces.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QLabel>
#include <QLineEdit>

using namespace platform::ui;

namespace formpieces {

QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption, double width) {
    auto* picTitle = new QWidget(form);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    Place(picTitle, 0, 0, width, 495);
    QLabel* title = MakeLabel(picTitle, caption.Caption(), 120, 120);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(FormFont(QStringLiteral("Tahoma"), 9.75, true));
    controls::gui::bind(picTitle, strip);
    controls::gui::bindAutoSize(title, caption);
    return title;
}

QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width) {
    MakeLabel(parent, caption, left, top);
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    Place(box, left, top + 240, width, 315);
    controls::gui::bind(box, model);
    return box;
}

void link(QLabel* label, controls::gui::LabelModel& model) {
    const QString tip = model.ToolTipText();
    controls::gui::makeLink(label, model);
    if (!tip.isEmpty()) model.setToolTipText(tip);
}

}  // namespace formpieces
