/*
 * Builds the text boxes and button bindings shared by the speech tool windows. titleStrip and
 * textBox forward unchanged to their formpieces versions. memoBox lays out its own caption and
 * scrolled box. bindButton keeps a button's enabled state and tool tip in step with a control
 * model.
 */
#include "main/speech_tools/widgets/SpeechToolViews.h"

#include "controls/gui/widgets/FormControlViews.h"
#include "main/core/widgets/FormPieces.h"
#include "platform/ui/widgets/FormLayout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace platform::ui;

namespace speechtoolviews {

namespace {
// The box stands 240 twips below the top of its caption.
constexpr double kBelowCaption = 240;
}  // namespace

QLabel* titleStrip(QWidget* form, controls::gui::PictureBoxModel& strip, controls::gui::LabelModel& caption,
                   double width) {
    return formpieces::titleStrip(form, strip, caption, width);
}

QLineEdit* textBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                   double left, double top, double width) {
    return formpieces::textBox(parent, model, name, caption, left, top, width);
}

QPlainTextEdit* memoBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                        double left, double top, double width, double height) {
    MakeLabel(parent, caption, left, top);
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box's top is the caption's top plus 240: a caption at 2820 puts the box at 3060.
    Place(box, left, top + kBelowCaption, width, height);
    controls::gui::bind(box, model);
    return box;
}

void bindButton(QAbstractButton* button, controls::gui::ControlModel& model) {
    QPointer<QAbstractButton> guard(button);
    // This replaces any handler the model held before. The guard turns a call that arrives after
    // the button is destroyed into a no-op.
    model.onChanged = [guard, &model] {
        if (!guard) return;
        guard->setEnabled(model.Enabled());
        guard->setToolTip(model.ToolTipText());
    };
    // Run once now so the button shows the model's state before the first change arrives.
    model.onChanged();
}

}  // namespace speechtoolviews
