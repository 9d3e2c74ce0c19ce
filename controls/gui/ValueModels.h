// Small value models of the slider, the progress bars and the time picker. No widget needed.
#pragma once

#include <QTime>
#include <cstdint>

namespace controls::gui {

// A value within a range. The slider keeps its value inside the range; a progress bar
// gives back the last value set and only its drawing is held inside the range.
class RangeModel {
public:
    explicit RangeModel(int32_t min = 0, int32_t max = 100, bool clamp = false)
        : m_min(min), m_max(max), m_clamp(clamp) {}
    virtual ~RangeModel() = default;
    int32_t Value() const { return m_value; }
    void setValue(int32_t value);
    int32_t Min() const { return m_min; }
    void setMin(int32_t min);
    int32_t Max() const { return m_max; }
    void setMax(int32_t max);
    // The value held inside the range, as drawn.
    int32_t shownValue() const;

protected:
    virtual void RangeChanged() {}
    virtual void ValueChanged() {}

private:
    int32_t m_min;
    int32_t m_max;
    bool m_clamp;
    int32_t m_value = 0;
};

// A time of day, 00:00:00 to 23:59:59.
class TimePickModel {
public:
    virtual ~TimePickModel() = default;
    QTime Value() const { return m_value; }
    void setValue(const QTime& t);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

protected:
    virtual void TimeChanged() {}
    virtual void EnabledChanged() {}

private:
    QTime m_value = QTime(0, 0, 0);
    bool m_enabled = true;
};

}  // namespace controls::gui
