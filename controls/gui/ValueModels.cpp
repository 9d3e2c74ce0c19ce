/*
 * Implements value holders that notify on change. RangeModel can clamp its value into [min, max],
 * and TimePickModel stores a time cut to whole seconds.
 */
#include "controls/gui/ValueModels.h"

#include <algorithm>

namespace controls::gui {

void RangeModel::setValue(int32_t value) {
    // max(min, max) keeps the clamp legal when max is below min: with min 10 and max 5 the value
    // becomes 10. An unchanged value raises no ValueChanged.
    if (m_clamp) value = std::clamp(value, m_min, std::max(m_min, m_max));
    if (value == m_value) return;
    m_value = value;
    ValueChanged();
}

void RangeModel::setMin(int32_t min) {
    m_min = min;
    RangeChanged();
    // Re-clamps the stored value after the range moves; without clamping the value stays as it is
    // and only shownValue follows the range.
    if (m_clamp) setValue(m_value);
}

void RangeModel::setMax(int32_t max) {
    m_max = max;
    RangeChanged();
    if (m_clamp) setValue(m_value);
}

int32_t RangeModel::shownValue() const { return std::clamp(m_value, m_min, std::max(m_min, m_max)); }

void TimePickModel::setValue(const QTime& t) {
    // Milliseconds are dropped and an invalid time becomes midnight: 10:15:30.500 is stored as
    // 10:15:30.
    const QTime v = t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime(0, 0, 0);
    if (v == m_value) return;
    m_value = v;
    TimeChanged();
}

void TimePickModel::setEnabled(bool on) {
    m_enabled = on;
    EnabledChanged();
}

}  // namespace controls::gui
