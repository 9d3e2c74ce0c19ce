// State of the tab control: keyed tabs, the current one. No widget needed.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

namespace controls::gui {

struct TabItem {
    QString caption;
    int32_t image = -1;
    QString key;
};

// Tabs are numbered from 1; the first tab added is current. 0 names no tab.
class TabModel {
public:
    virtual ~TabModel() = default;
    int32_t AddTab(const QString& caption, int32_t image = -1, int32_t = -1, const QString& key = QString());
    int32_t TabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    // 0 for a key that no tab has.
    int32_t TabIndex(const QString& key) const;
    QString TabKey(int32_t index) const;
    // Gives the tab's key, not its caption, as the windows expect.
    QString TabCaption(int32_t index) const { return TabKey(index); }
    QString TabText(int32_t index) const;
    int32_t TabImage(int32_t index) const;
    int32_t SelectedTab() const { return m_selected; }
    // Makes a tab current by code; raises no TabClick. An unknown key changes nothing.
    void SelectTab(const QString& key);
    void SelectTab(int32_t index);
    // Empties the strip: windows that change their set of tabs refresh it and add the new ones.
    void Refresh();

protected:
    virtual void TabAdded(int32_t) {}
    virtual void TabsRemoved() {}
    virtual void SelectionMoved() {}
    void userSelected(int32_t index) { m_selected = index; }

private:
    QVector<TabItem> m_tabs;
    int32_t m_selected = 0;
};

}  // namespace controls::gui
