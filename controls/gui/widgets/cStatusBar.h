// The status bar control: a row of keyed panels.
#pragma once

#include "controls/gui/StatusBarModel.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QFrame>
#include <QPointer>

class QHBoxLayout;
class QLabel;

namespace controls::gui {

// A QFrame that shows the panels held by StatusBarModel and answers the model's add and change
// hooks.
class cStatusBar : public Placed<QFrame>, public StatusBarModel {
    Q_OBJECT
public:
    explicit cStatusBar(QWidget* parent = nullptr);
    cImageList* ImageList() const { return m_imageList; }
    void setImageList(cImageList* list);
    int32_t BackColour() const { return m_backColour; }
    void setBackColour(int32_t colour);
    // One-based; value() returns null for an index outside the list, so index 0 gives null.
    QWidget* panelWidget(int32_t index) const { return m_widgets.value(index - 1); }

signals:
    void PanelClick(int32_t index);

protected:
    void PanelAdded(int32_t index) override;
    void PanelChanged(int32_t index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(int32_t index);

    // The bar's row layout; its last item is the stretch added in the constructor.
    QHBoxLayout* m_layout;
    // Panel frames, icons and texts in panel order; slot i - 1 is panel i, and all three grow
    // together.
    QVector<QWidget*> m_widgets;
    QVector<QLabel*> m_icons;
    QVector<QLabel*> m_texts;
    // Held as a QPointer, so a deleted image list reads as null and painting then shows no icons.
    QPointer<cImageList> m_imageList;
    int32_t m_backColour = 0;
};

}  // namespace controls::gui
