/*
 * Holds the tab strip's tabs and the current tab's 1-based index, and notifies subclasses through
 * TabAdded, SelectionMoved and TabsRemoved. Index lookups outside 1..TabCount give an empty string
 * or -1 instead of throwing.
 */
#include "controls/gui/TabModel.h"

namespace controls::gui {

int32_t TabModel::AddTab(const QString& caption, int32_t image, int32_t, const QString& key) {
    m_tabs.push_back(TabItem{caption, image, key});
    // The first tab added becomes current; later adds leave the selection where it is.
    if (!m_selected) m_selected = 1;
    TabAdded(TabCount());
    return TabCount();
}

int32_t TabModel::TabIndex(const QString& key) const {
    // Unlike the status bar, an empty key here matches the first tab that has no key.
    for (int32_t i = 0; i < TabCount(); ++i)
        if (m_tabs[i].key == key) return i + 1;
    return 0;
}

QString TabModel::TabKey(int32_t index) const {
    return index >= 1 && index <= TabCount() ? m_tabs[index - 1].key : QString();
}

int32_t TabModel::TabImage(int32_t index) const {
    return index >= 1 && index <= TabCount() ? m_tabs[index - 1].image : -1;
}

QString TabModel::TabText(int32_t index) const {
    return index >= 1 && index <= TabCount() ? m_tabs[index - 1].caption : QString();
}

void TabModel::SelectTab(const QString& key) { SelectTab(TabIndex(key)); }

void TabModel::SelectTab(int32_t index) {
    // A bad index, including the 0 that an unknown key yields, leaves the selection alone and
    // raises no SelectionMoved.
    if (index < 1 || index > TabCount()) return;
    m_selected = index;
    SelectionMoved();
}

void TabModel::Refresh() {
    m_tabs.clear();
    m_selected = 0;
    TabsRemoved();
}

}  // namespace controls::gui
