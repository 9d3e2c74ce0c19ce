// Slider, progress bars and the date and time picker.
#pragma once

#include "controls/gui/ValueModels.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QWidget>

class QProgressBar;
class QSlider;
class QTimeEdit;

namespace controls::gui {

class cSlider : public Placed<QWidget>, public RangeModel {
    Q_OBJECT
public:
    explicit cSlider(QWidget* parent = nullptr);
    int32_t BackColour() const { return m_backColour; }
    void setBackColour(int32_t colour);
    QSlider* slider() const { return m_slider; }

signals:
    // Raised whenever the value changes, by the user or by code.
    void Change();
    void MouseDown(int32_t button, int32_t shift, int32_t x, int32_t y);
    void MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y);

protected:
    void RangeChanged() override;
    void ValueChanged() override;

private:
    QSlider* m_slider;
    int32_t m_backColour = 0xFFFFFF;
    bool m_syncing = false;
};

// Progress bar of the control pack: Value, Min, Max, BarColour.
class cProgressBar : public Placed<QWidget>, public RangeModel {
    Q_OBJECT
public:
    explicit cProgressBar(QWidget* parent = nullptr);
    int32_t BarColour() const { return m_colour; }
    void setBarColour(int32_t colour);
    QString Picture() const { return m_picture; }
    void setPicture(const QString& path) { m_picture = path; }
    QString SkinName;
    QProgressBar* bar() const { return m_bar; }

protected:
    void RangeChanged() override;
    void ValueChanged() override;
    void setTextShown(bool on);

private:
    QProgressBar* m_bar;
    int32_t m_colour = 0xC00000;
    QString m_picture;
};

// The other progress bar: the same, its colour named Colour, its percentage shown.
class XP_ProgressBar : public cProgressBar {
    Q_OBJECT
public:
    explicit XP_ProgressBar(QWidget* parent = nullptr);
    int32_t Colour() const { return BarColour(); }
    void setColour(int32_t colour) { setBarColour(colour); }
};

// Time picker: a time of day shown as HH:mm:ss.
class cDateTimePick : public Placed<QWidget>, public TimePickModel {
    Q_OBJECT
public:
    explicit cDateTimePick(QWidget* parent = nullptr);
    using TimePickModel::Enabled;
    using TimePickModel::setEnabled;
    QTimeEdit* editor() const { return m_edit; }

signals:
    // The user changed the time; carries the new value. Setting Value by code raises nothing.
    void Change(const QTime& value);

protected:
    void TimeChanged() override;
    void EnabledChanged() override;

private:
    QTimeEdit* m_edit;
    bool m_syncing = false;
};

}  // namespace controls::gui
