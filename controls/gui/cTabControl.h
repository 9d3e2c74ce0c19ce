// The tab control: keyed tabs over a client area where the caller places its pages.
#pragma once

#include "controls/gui/GuiCommon.h"
#include "controls/gui/cImageList.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QTabBar;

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

class cTabControl : public Placed<QWidget>, public TabModel {
    Q_OBJECT
public:
    explicit cTabControl(QWidget* parent = nullptr);
    cImageList* ImageList() const { return m_imageList; }
    void setImageList(cImageList* list);
    // The client area below the tabs, in the container's twips.
    int32_t ClientLeft() const;
    int32_t ClientTop() const;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    QTabBar* tabBar() const { return m_bar; }

signals:
    void TabClick(int32_t index);

protected:
    void TabAdded(int32_t index) override;
    void TabsRemoved() override;
    void SelectionMoved() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect clientRect() const;
    void paintIcons();
    void layoutBar();

    QTabBar* m_bar;
    QPointer<cImageList> m_imageList;
    bool m_syncing = false;
};

}  // namespace controls::gui
