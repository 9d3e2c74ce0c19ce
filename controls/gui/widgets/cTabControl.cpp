/*
 * Draws a tab bar across the top of a plain widget and a tab-widget frame below it, following the
 * tabs of the TabModel base. The model's hooks add tabs, clear them and move the selection.
 * m_syncing is set while the bar is changed from the model, so that the bar's currentChanged is
 * not taken as a user choice. Bar indexes are zero-based and model indexes one-based. The client
 * rectangle below the bar is reported in twips.
 */
#include "controls/gui/widgets/cTabControl.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace controls::gui {

cTabControl::cTabControl(QWidget* parent) : Placed<QWidget>(parent), m_bar(new QTabBar(this)) {
    m_bar->setDrawBase(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int i) {
        // A change made while syncing, or -1 when the bar empties, is not reported; a user
        // choosing bar tab 0 selects and reports tab 1.
        if (m_syncing || i < 0) return;
        userSelected(i + 1);
        emit TabClick(i + 1);
    });
}

void cTabControl::TabAdded(int32_t index) {
    m_syncing = true;
    m_bar->addTab(TabText(index));
    m_syncing = false;
    paintIcons();
    SelectionMoved();
    // The bar's height follows its tabs: the first tab gives an empty bar its height.
    layoutBar();
}

void cTabControl::TabsRemoved() {
    m_syncing = true;
    while (m_bar->count() > 0) m_bar->removeTab(m_bar->count() - 1);
    m_syncing = false;
    layoutBar();
}

void cTabControl::SelectionMoved() {
    m_syncing = true;
    // Converts the model's one-based selection to the bar's zero-based index.
    m_bar->setCurrentIndex(SelectedTab() - 1);
    m_syncing = false;
}

void cTabControl::setImageList(cImageList* list) {
    m_imageList = list;
    paintIcons();
}

void cTabControl::paintIcons() {
    for (int32_t i = 1; i <= TabCount(); ++i)
        m_bar->setTabIcon(i - 1, m_imageList && TabImage(i) >= 0 ? m_imageList->ItemPicture(TabImage(i)) : QIcon());
}

QRect cTabControl::clientRect() const {
    const int top = m_bar->sizeHint().height();
    // Inset 2 pixels on each side below the bar. With a 24-pixel bar in a 100 by 80 widget, this
    // gives x 2, y 26, 96 by 52, and qMax keeps the sizes from going negative on tiny widgets.
    return QRect(2, top + 2, qMax(0, width() - 4), qMax(0, height() - top - 4));
}

// Adds the control's own position so the edge is in the container's coordinates, then converts it
// to twips.
int32_t cTabControl::ClientLeft() const { return platform::ui::PixelsToTwips(x() + clientRect().x()); }
int32_t cTabControl::ClientTop() const { return platform::ui::PixelsToTwips(y() + clientRect().y()); }
int32_t cTabControl::ClientWidth() const { return platform::ui::PixelsToTwips(clientRect().width()); }
int32_t cTabControl::ClientHeight() const { return platform::ui::PixelsToTwips(clientRect().height()); }

void cTabControl::resizeEvent(QResizeEvent*) { layoutBar(); }

void cTabControl::layoutBar() {
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    update();
}

void cTabControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // Starts one pixel above the bar's bottom so the frame's top line runs under the tabs.
    opt.rect = QRect(0, m_bar->sizeHint().height() - 1, width(), height() - m_bar->sizeHint().height() + 1);
    opt.tabBarSize = m_bar->sizeHint();
    opt.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

}  // namespace controls::gui
