/*
 * Wraps a QSlider, a QProgressBar and a QTimeEdit as controls whose state lives in the RangeModel
 * or TimePickModel base. Each control fills itself with its Qt widget through fillWith. The
 * model's change hooks push values into the widget. For the slider and the time picker, the
 * widget's signals write back into the model, and m_syncing stops the echo. The slider also
 * reports mouse presses and releases in twips.
 */
#include "controls/gui/widgets/cValueControls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <QTimeEdit>

#include <functional>

namespace controls::gui {

namespace {
// Reports a press before the slider takes it and a release after, so that Value is current at MouseUp.
class ReportingSlider : public QSlider {
public:
    ReportingSlider(QWidget* parent, std::function<void(bool, QMouseEvent*)> report)
        : QSlider(Qt::Horizontal, parent), m_report(std::move(report)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Reported before the slider handles the press, so MouseDown sees the value from before
        // the press.
        m_report(true, e);
        QSlider::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QSlider::mouseReleaseEvent(e);
        m_report(false, e);
    }

private:
    std::function<void(bool, QMouseEvent*)> m_report;
};

// Zero margins make the child cover the whole host.
void fillWith(QWidget* host, QWidget* child) {
    auto* lay = new QHBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(child);
}
}  // namespace

cSlider::cSlider(QWidget* parent)
    : Placed<QWidget>(parent), RangeModel(0, 10, true) {
    m_slider = new ReportingSlider(this, [this](bool down, QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        // The button and modifiers are mapped to the control's codes, and the position is
        // converted to twips.
        const int32_t b = MouseButtonCode(e->button()), s = ShiftCode(e->modifiers());
        const int32_t x = platform::ui::PixelsToTwips(p.x()), y = platform::ui::PixelsToTwips(p.y());
        if (down) emit MouseDown(b, s, x, y);
        else emit MouseUp(b, s, x, y);
    });
    fillWith(this, m_slider);
    m_slider->setRange(Min(), Max());
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        // A user move goes to the model, whose ValueChanged hook then raises Change.
        if (!m_syncing) setValue(v);
    });
}

void cSlider::setBackColour(int32_t colour) {
    m_backColour = colour;
    SetBackColour(this, colour);
}

void cSlider::RangeChanged() {
    m_syncing = true;
    m_slider->setRange(Min(), Max());
    m_syncing = false;
}

void cSlider::ValueChanged() {
    m_syncing = true;
    m_slider->setValue(Value());
    m_syncing = false;
    // Code changes and user changes both pass through here, so Change is emitted for both.
    emit Change();
}

cProgressBar::cProgressBar(QWidget* parent) : Placed<QWidget>(parent), m_bar(new QProgressBar(this)) {
    fillWith(this, m_bar);
    m_bar->setRange(Min(), Max());
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
}

void cProgressBar::setBarColour(int32_t colour) {
    m_colour = colour;
    QPalette p = m_bar->palette();
    p.setColor(QPalette::Highlight, LongToColor(colour));
    m_bar->setPalette(p);
}

void cProgressBar::setTextShown(bool on) { m_bar->setTextVisible(on); }

void cProgressBar::RangeChanged() {
    // A Max below Min is clamped to Min, so a range of 10 to 5 shows as 10 to 10.
    m_bar->setRange(Min(), std::max(Min(), Max()));
    m_bar->setValue(shownValue());
}

void cProgressBar::ValueChanged() { m_bar->setValue(shownValue()); }

XP_ProgressBar::XP_ProgressBar(QWidget* parent) : cProgressBar(parent) { setTextShown(true); }

cDateTimePick::cDateTimePick(QWidget* parent) : Placed<QWidget>(parent), m_edit(new QTimeEdit(this)) {
    fillWith(this, m_edit);
    m_edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_edit->setTime(Value());
    connect(m_edit, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        if (m_syncing) return;
        // The value goes to the model first, so Change carries the value the model kept.
        setValue(t);
        emit Change(Value());
    });
}

void cDateTimePick::TimeChanged() {
    m_syncing = true;
    // Setting the editor from the model raises no Change, because the timeChanged handler sees
    // m_syncing.
    m_edit->setTime(Value());
    m_syncing = false;
}

void cDateTimePick::EnabledChanged() { m_edit->setEnabled(Enabled()); }

}  // namespace controls::gui
