/*
 * Helpers that make the settings pages' labels and switch them to bold.
 */
#include "main/cd/widgets/CDPagePieces.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QLabel>

namespace cdpage {

QLabel* text(QWidget* page, const char* name, const QString& caption, double left, double top, bool bold) {
    QLabel* l = platform::ui::MakeLabel(page, caption, left, top);
    // The C string is taken as Latin-1, so the name has to be plain ASCII text.
    l->setObjectName(QLatin1String(name));
    if (bold) l->setFont(platform::ui::FormFont(QStringLiteral("Tahoma"), 8.25, true));
    return l;
}

QLabel* modelText(QWidget* page, const char* name, controls::gui::LabelModel& model, double left, double top) {
    // The caption is read once here; bindAutoSize then keeps the label following the model.
    QLabel* l = platform::ui::MakeLabel(page, model.Caption(), left, top);
    l->setObjectName(QLatin1String(name));
    controls::gui::bindAutoSize(l, model);
    return l;
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
    // Bold text is wider, so the widget is resized after the font changes.
    w->adjustSize();
}

}  // namespace cdpage
