// The tab control: keyed tabs over a client area where the caller places its pages.
#pragma once

#include "controls/gui/TabModel.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QTabBar;

namespace controls::gui {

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
