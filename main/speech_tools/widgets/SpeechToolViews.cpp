#include "main/speech_tools/widgets/SpeechToolViews.h"

#include "controls/gui/widgets/FormControlViews.h"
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
    auto* picTitle = new QWidget(form);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    Place(picTitle, 0, 0, width, 495);
    QLabel* title = MakeLabel(picTitle, caption.Caption(), 120, 120);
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
    Place(box, left, top + kBelowCaption, width, 315);
    controls::gui::bind(box, model);
    return box;
}

QPlainTextEdit* memoBox(QWidget* parent, controls::gui::TextBoxModel& model, const char* name, const QString& caption,
                        double left, double top, double width, double height) {
    MakeLabel(parent, caption, left, top);
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(box, left, top + kBelowCaption, width, height);
    controls::gui::bind(box, model);
    return box;
}

void bindButton(QAbstractButton* button, controls::gui::ControlModel& model) {
    QPointer<QAbstractButton> guard(button);
    model.onChanged = [guard, &model] {
        if (!guard) return;
        guard->setEnabled(model.Enabled());
        guard->setToolTip(model.ToolTipText());
    };
    model.onChanged();
}

}  // namespace speechtoolviews
