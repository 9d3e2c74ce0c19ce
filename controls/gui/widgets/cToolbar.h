// Toolbar, toolbar host and rebar controls.
#pragma once

#include "controls/gui/ToolbarModel.h"
#include "controls/gui/cImageList.h"
#include "controls/gui/widgets/WidgetCommon.h"

#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace controls::gui {

class cToolbar : public Placed<QToolBar>, public ToolbarModel {
    Q_OBJECT
public:
    explicit cToolbar(QWidget* parent = nullptr);

    void SetImageList(cImageList* list);
    // The point under a button where its submenu opens: twips in the coordinates of the
    // toolbar's window, which is what the command menu's ShowPopupMenu takes.
    void GetDropDownPosition(int32_t index, int32_t& x, int32_t& y) const;
    QToolButton* faceOf(int32_t index) const { return m_faces.value(index); }
    QToolButton* arrowOf(int32_t index) const { return m_arrows.value(index); }

signals:
    void ButtonClick(int32_t index);
    void DropDownPress(int32_t index);

protected:
    void ButtonAdded(int32_t index) override;
    void ButtonChanged(int32_t index) override;

private:
    void paint(int32_t index);

    QPointer<cImageList> m_imageList;
    QVector<QAction*> m_actions;
    QVector<QToolButton*> m_faces;
    QVector<QToolButton*> m_arrows;
};

// Holds one toolbar, with a back colour or a background bitmap.
class cToolbarHost : public Placed<QWidget> {
    Q_OBJECT
public:
    explicit cToolbarHost(QWidget* parent = nullptr);
    void Capture(QWidget* toolbar);
    QString BackgroundBitmap() const { return m_bitmap; }
    void setBackgroundBitmap(const QString& path);
    int32_t BackColour() const { return m_backColour; }
    void setBackColour(int32_t colour);

private:
    QString m_bitmap;
    int32_t m_backColour = 0xFFFFFF;
};

// A band container that lays toolbars out in a row.
class cReBar : public Placed<QWidget> {
    Q_OBJECT
public:
    explicit cReBar(QWidget* parent = nullptr);
    // Places the rebar over the whole of a container window.
    void CreateRebar(QWidget* container);
    void AddBandByHwnd(QWidget* child, const QString& text = QString(), bool = false, bool = false,
                       const QString& key = QString());
    int32_t BandCount() const { return static_cast<int32_t>(m_keys.size()); }
    QString BandKey(int32_t index) const { return m_keys.value(index); }
    void BandChildResize(int32_t) {}
    int32_t BandStyle = 0;

private:
    QStringList m_keys;
};

}  // namespace controls::gui
