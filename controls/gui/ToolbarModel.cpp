/*
 * Stores toolbar buttons in a vector numbered from 0 and reports additions and property changes to
 * subclasses through ButtonAdded and ButtonChanged. Setters that take a key resolve it through
 * ButtonIndex and throw StepError when no button has it. Setters that take an index check it
 * through button(), which throws for an index outside 0..ButtonCount-1. facePressed is the route
 * from a press on a button's face into this state.
 */
#include "controls/gui/ToolbarModel.h"

#include "platform/Error.h"

namespace controls::gui {

// Only the button size is stored.
void ToolbarModel::CreateToolbar(int32_t buttonSize, bool, bool, bool) { m_buttonSize = buttonSize; }

int32_t ToolbarModel::AddButton(const QString& toolTip, int32_t image, const QVariant&, int32_t,
                                const QString& caption, int32_t style, const QString& key) {
    ToolbarButton b;
    b.toolTip = toolTip;
    b.image = image;
    b.caption = caption;
    b.style = style;
    b.key = key;
    m_buttons.push_back(b);
    // Zero-based: the first button added returns 0, and separators count like any other button.
    const int32_t index = ButtonCount() - 1;
    ButtonAdded(index);
    return index;
}

const ToolbarButton& ToolbarModel::button(int32_t index) const {
    if (index < 0 || index >= ButtonCount())
        throw platform::StepError(QStringLiteral("toolbar: no button %1").arg(index));
    return m_buttons[index];
}

QString ToolbarModel::ButtonKey(int32_t index) const {
    return index >= 0 && index < ButtonCount() ? m_buttons[index].key : QString();
}

int32_t ToolbarModel::ButtonIndex(const QString& key) const {
    // An empty key never matches, so it gives -1 even when buttons without a key exist.
    for (int32_t i = 0; i < ButtonCount(); ++i)
        if (!key.isEmpty() && m_buttons[i].key == key) return i;
    return -1;
}

int32_t ToolbarModel::indexOrThrow(const QString& key) const {
    const int32_t i = ButtonIndex(key);
    if (i < 0) throw platform::StepError(QStringLiteral("toolbar: no button with the key %1").arg(key));
    return i;
}

void ToolbarModel::setButtonChecked(int32_t index, bool checked) {
    // Checks the index and throws StepError before anything is written.
    button(index);
    m_buttons[index].checked = checked;
    ButtonChanged(index);
}

void ToolbarModel::setButtonEnabled(int32_t index, bool enabled) {
    button(index);
    m_buttons[index].enabled = enabled;
    ButtonChanged(index);
}

void ToolbarModel::setButtonVisible(int32_t index, bool visible) {
    button(index);
    m_buttons[index].visible = visible;
    ButtonChanged(index);
}

void ToolbarModel::facePressed(int32_t index) {
    // Other styles are left unchanged. A check button toggles through setButtonChecked, so
    // ButtonChanged fires; an unchecked one becomes checked.
    if (button(index).style == tbsCheck) setButtonChecked(index, !m_buttons[index].checked);
}

}  // namespace controls::gui
