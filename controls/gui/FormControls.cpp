/*
 * Keeps ListIndex on the same entry as entries are added or removed, and calls changed() after
 * each edit so the view follows; only setListIndex and setText raise Click or Change.
 */
#include "controls/gui/FormControls.h"

#include <algorithm>

namespace controls::gui {

void ComboBoxModel::AddItem(const QString& text) {
    if (!Sorted) {
        m_list << text;
    } else {
        // upper_bound places text after entries equal to it ignoring case. E.g. ["a","c"] with "c"
        // selected: adding "B" inserts at 1, and the index moves from 1 to 2.
        const auto at = std::upper_bound(m_list.begin(), m_list.end(), text, [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        const auto pos = at - m_list.begin();
        m_list.insert(pos, text);
        if (m_listIndex >= pos) ++m_listIndex;
    }
    changed();
}

void ComboBoxModel::RemoveItem(int32_t index) {
    if (index < 0 || index >= ListCount()) return;
    m_list.removeAt(index);
    // Removing the selected entry leaves no selection.
    if (m_listIndex == index) m_listIndex = -1;
    else if (m_listIndex > index) --m_listIndex;
    changed();
}

void ComboBoxModel::Clear() {
    m_list.clear();
    m_listIndex = -1;
    // A drop-down list's Text comes from the index, so only a typed box holds text of its own.
    if (!m_dropDownList) m_text.clear();
    changed();
}

void ComboBoxModel::setList(const QStringList& entries) {
    m_list.clear();
    m_listIndex = -1;
    for (const QString& e : entries) {
        if (Sorted) {
            // AddItem also raises changed for each entry, before the one after the loop.
            AddItem(e);
        } else {
            m_list << e;
        }
    }
    changed();
}

bool ComboBoxModel::setListIndex(int32_t index) {
    if (index < -1 || index >= ListCount()) return false;
    const bool moved = index != m_listIndex;
    m_listIndex = index;
    // Choosing -1 in a typed box keeps the text it shows.
    if (!m_dropDownList && index >= 0) m_text = m_list[index];
    if (moved) {
        changed();
        if (Click) Click();
    }
    return true;
}

QString ComboBoxModel::Text() const {
    if (!m_dropDownList) return m_text;
    return ListItem(m_listIndex);
}

bool ComboBoxModel::setText(const QString& text) {
    if (m_dropDownList) {
        const int32_t i = indexOf(text);
        if (i < 0) return false;
        return setListIndex(i);
    }
    const bool differs = text != m_text;
    m_text = text;
    // Typed text selects the entry matching it exactly, else -1, without raising Click; Change
    // runs only when the text differs.
    m_listIndex = indexOf(text);
    changed();
    if (differs && Change) Change();
    return true;
}

void ComboBoxModel::userTyped(const QString& text) {
    if (m_dropDownList) return;
    setText(text);
}

}  // namespace controls::gui
