/*
 * Keeps the status bar's panels in a vector and addresses them by 1-based index or by key.
 * Subclasses learn of each addition and change through the PanelAdded and PanelChanged hooks. Key
 * access goes through PanelIndex, and every index access is checked by panel(), which throws
 * StepError for an index outside 1..PanelCount.
 */
#include "controls/gui/StatusBarModel.h"

#include "platform/Error.h"

namespace controls::gui {

int32_t StatusBarModel::AddPanel(int32_t style, const QString& text, const QString& toolTip, int32_t image,
                                 int32_t minWidth, bool spring, bool fitToContents, int32_t itemData,
                                 const QString& key) {
    m_panels.push_back(StatusPanel{style, text, toolTip, image, minWidth, spring, fitToContents, itemData, key});
    // The hook gets the new panel's 1-based index, which equals the count right after the push.
    PanelAdded(PanelCount());
    return PanelCount();
}

int32_t StatusBarModel::PanelIndex(const QString& key) const {
    // An empty key matches nothing, so panels without a key are never found by key; when two
    // panels share a key, the first one wins.
    for (int32_t i = 0; i < PanelCount(); ++i)
        if (!key.isEmpty() && m_panels[i].key == key) return i + 1;
    return 0;
}

QString StatusBarModel::PanelKey(int32_t index) const {
    return index >= 1 && index <= PanelCount() ? m_panels[index - 1].key : QString();
}

const StatusPanel& StatusBarModel::panel(int32_t index) const {
    if (index < 1 || index > PanelCount())
        throw platform::StepError(QStringLiteral("status bar: no panel %1").arg(index));
    return m_panels[index - 1];
}

int32_t StatusBarModel::indexOrThrow(const QString& key) const {
    const int32_t i = PanelIndex(key);
    if (!i) throw platform::StepError(QStringLiteral("status bar: no panel with the key %1").arg(key));
    return i;
}

void StatusBarModel::setPanelText(int32_t index, const QString& text) {
    // Called only so that a bad index throws before the write below.
    panel(index);
    m_panels[index - 1].text = text;
    PanelChanged(index);
}

void StatusBarModel::setPanelIcon(int32_t index, int32_t image) {
    panel(index);
    m_panels[index - 1].image = image;
    PanelChanged(index);
}

}  // namespace controls::gui
