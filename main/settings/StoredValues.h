// How the settings dialogs put a stored text into a control and take it back out. A text that
// cannot be converted leaves the control as it was.
#pragma once

#include "controls/gui/FormControls.h"
#include "main/core/RegistryRoutines.h"
#include "main/core/VbConvert.h"

#include <QString>
#include <QVariant>

namespace storedvalues {

// The stored text of a value; "" for a missing value, a missing key or an empty string.
inline QString read(RegistryRoutines& reg, const QString& name) {
    const QVariant v = reg.GetRegistryValue(name, QVariant(QString()));
    return v.toString();
}

// A check box's state: a number 0 to 2; `empty` for no value.
inline void applyCheck(controls::gui::CheckBoxModel& box, const QString& stored, int16_t empty = 0) {
    if (stored.isEmpty()) {
        box.setValue(empty);
        return;
    }
    if (const auto n = vbconvert::toInteger(stored)) box.setValue(*n);
}

// A list position: no value selects `empty`; a position the list does not have changes nothing.
inline void applyPosition(controls::gui::ComboBoxModel& list, const QString& stored, int32_t empty) {
    if (stored.isEmpty()) {
        list.setListIndex(empty);
        return;
    }
    if (const auto n = vbconvert::toLong(stored)) list.setListIndex(*n);
}

// A list entry by its text: no value, or a text no entry has, keeps the entry shown.
inline void applyText(controls::gui::ComboBoxModel& list, const QString& stored) {
    if (!stored.isEmpty()) list.setText(stored);
}

inline QString checkText(const controls::gui::CheckBoxModel& box) { return QString::number(box.Value()); }
inline QString optionText(const controls::gui::OptionButtonModel& b) {
    return b.Value() ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace storedvalues

namespace storedvalues {

// The writes of a dialog's OK: each one is checked, and the values that could not be saved are
// named in one message.
class Writer {
public:
    // Writes `text` as a string value into the key `reg` points at.
    void write(RegistryRoutines& reg, const QString& name, const QString& text) {
        if (!reg.SetRegistryValue(name, QVariant(text), REG_SZ)) m_failed << reg.Subkey + u'\\' + name;
    }
    // A value kept elsewhere that could not be saved.
    void failed(const QString& what) { m_failed << what; }
    bool ok() const { return m_failed.isEmpty(); }
    const QStringList& failures() const { return m_failed; }
    // When a write failed: one message naming the values, and false.
    bool report() const;

private:
    QStringList m_failed;
};

}  // namespace storedvalues
