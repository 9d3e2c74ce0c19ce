/*
 * Builds three widgets: a QToolBar driven by the ToolbarModel base, a host that holds a toolbar
 * over a colour or bitmap, and a rebar that lines up child widgets in a row. For each button the
 * model adds, cToolbar stores its action, its face button and, for drop-down buttons, its arrow,
 * in three vectors indexed like the model's zero-based button index. Separators have no face or
 * arrow. paint copies caption, tip, image, check state and enabled state from the model onto those
 * widgets.
 */
#include "controls/gui/widgets/cToolbar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace controls::gui {

cToolbar::cToolbar(QWidget* parent) : Placed<QToolBar>(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void cToolbar::SetImageList(cImageList* list) {
    m_imageList = list;
    // Zero-based, unlike the status bar; every button is repainted to pick up the new icons.
    for (int32_t i = 0; i < ButtonCount(); ++i) paint(i);
}

void cToolbar::ButtonAdded(int32_t index) {
    const ToolbarButton& b = button(index);
    // Set again on every add, so the bar follows the model's current ButtonSize.
    setIconSize(QSize(ButtonSize(), ButtonSize()));
    QToolButton* face = nullptr;
    QToolButton* arrow = nullptr;
    QAction* action = nullptr;
    if (b.style == tbsSeparator) {
        action = addSeparator();
    } else {
        face = new QToolButton;
        face->setAutoRaise(true);
        face->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        face->setIconSize(QSize(ButtonSize(), ButtonSize()));
        // The index is captured by value, so the click reports the position the button had when it
        // was added.
        connect(face, &QToolButton::clicked, this, [this, index] {
            facePressed(index);
            emit ButtonClick(index);
        });
        if (b.style == tbsDropDown) {
            // A drop-down button is a face and a 14-pixel arrow side by side in one widget, added
            // as a single toolbar item; the arrow only emits DropDownPress.
            auto* box = new QWidget;
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(0);
            arrow = new QToolButton;
            arrow->setAutoRaise(true);
            arrow->setArrowType(Qt::DownArrow);
            arrow->setFixedWidth(14);
            connect(arrow, &QToolButton::clicked, this, [this, index] { emit DropDownPress(index); });
            lay->addWidget(face);
            lay->addWidget(arrow);
            action = addWidget(box);
        } else {
            action = addWidget(face);
        }
    }
    // Pushed for separators too, with a null face and arrow, so the three vectors stay aligned
    // with button indexes.
    m_actions.push_back(action);
    m_faces.push_back(face);
    m_arrows.push_back(arrow);
    paint(index);
}

void cToolbar::ButtonChanged(int32_t index) { paint(index); }

void cToolbar::paint(int32_t index) {
    // Indexes the vectors don't reach yet are ignored.
    if (index >= m_actions.size()) return;
    const ToolbarButton& b = button(index);
    m_actions[index]->setVisible(b.visible);
    QToolButton* face = m_faces[index];
    // A separator stops here once its visibility is set.
    if (!face) return;
    face->setText(b.caption);
    face->setToolTip(b.toolTip);
    // An empty caption switches the button to icon only, so no blank text space is left beside the
    // icon.
    face->setToolButtonStyle(b.caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    face->setIcon(m_imageList && b.image >= 0 ? m_imageList->ItemPicture(b.image) : QIcon());
    face->setCheckable(b.style == tbsCheck);
    face->setChecked(b.checked);
    face->setEnabled(b.enabled);
    if (m_arrows[index]) m_arrows[index]->setEnabled(b.enabled);
}

void cToolbar::GetDropDownPosition(int32_t index, int32_t& x, int32_t& y) const {
    // value() gives null for an unknown index or a separator, and x and y are then left unchanged.
    QWidget* w = m_faces.value(index);
    if (!w) return;
    // The point is the face's bottom-left corner, in the coordinates of the face's window.
    const QPoint p = w->mapTo(w->window(), QPoint(0, w->height()));
    x = platform::ui::PixelsToTwips(p.x());
    y = platform::ui::PixelsToTwips(p.y());
}

cToolbarHost::cToolbarHost(QWidget* parent) : Placed<QWidget>(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
}

void cToolbarHost::Capture(QWidget* toolbar) {
    if (!toolbar) return;
    layout()->addWidget(toolbar);
    toolbar->show();
}

void cToolbarHost::setBackgroundBitmap(const QString& path) {
    m_bitmap = path;
    QPalette p = palette();
    const QPixmap pix(path);
    // A bitmap that loads is tiled as the window brush; otherwise the back colour fills the
    // window.
    if (!pix.isNull()) p.setBrush(QPalette::Window, QBrush(pix));
    else p.setColor(QPalette::Window, LongToColor(m_backColour));
    setPalette(p);
}

void cToolbarHost::setBackColour(int32_t colour) {
    m_backColour = colour;
    SetBackColour(this, colour);
}

cReBar::cReBar(QWidget* parent) : Placed<QWidget>(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch(1);
}

void cReBar::CreateRebar(QWidget* container) {
    if (!container) return;
    // The rebar is reparented first, then added to the container's layout, and a layout is made
    // when the container has none.
    setParent(container);
    if (container->layout()) {
        container->layout()->addWidget(this);
    } else {
        auto* lay = new QHBoxLayout(container);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(this);
    }
    show();
}

void cReBar::AddBandByHwnd(QWidget* child, const QString& text, bool, bool, const QString& key) {
    if (!child) return;
    auto* lay = static_cast<QHBoxLayout*>(layout());
    const int at = lay->count() - 1;  // before the closing stretch
    // An optional caption label goes before the child.
    if (!text.isEmpty()) lay->insertWidget(at, new QLabel(text, this));
    // count() has grown by one if a label was inserted, so the position is taken again to stay
    // before the stretch.
    lay->insertWidget(lay->count() - 1, child);
    child->show();
    // A key is recorded for every band, even an empty one, so BandKey(i) follows insertion order.
    m_keys << key;
}

}  // namespace controls::gui
