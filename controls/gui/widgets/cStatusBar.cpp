/*
 * Builds a fixed-height row of sunken panel frames, one for each panel of the StatusBarModel base,
 * each holding an icon label and a text label. The model calls PanelAdded and PanelChanged with
 * one-based indexes, and the three parallel vectors keep the widgets in that order, so panel i
 * lives at slot i - 1. paint copies a panel's text, tool tip and image onto its widgets. The event
 * filter on each frame turns a mouse release into PanelClick with the same one-based index.
 */
#include "controls/gui/widgets/cStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace controls::gui {

cStatusBar::cStatusBar(QWidget* parent) : Placed<QFrame>(parent), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(2, 1, 2, 1);
    m_layout->setSpacing(2);
    // The trailing stretch keeps the panels packed to the left; each new panel is inserted just
    // before it.
    m_layout->addStretch(1);
    setFixedHeight(22);
}

void cStatusBar::setImageList(cImageList* list) {
    m_imageList = list;
    // Every panel is repainted because the icons come from the list; a null list hides all icons.
    for (int32_t i = 1; i <= PanelCount(); ++i) paint(i);
}

void cStatusBar::setBackColour(int32_t colour) {
    m_backColour = colour;
    SetBackColour(this, colour);
}

void cStatusBar::PanelAdded(int32_t index) {
    const StatusPanel& p = panel(index);
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(3, 0, 3, 0);
    lay->setSpacing(3);
    auto* icon = new QLabel(box);
    auto* text = new QLabel(box);
    lay->addWidget(icon);
    lay->addWidget(text, 1);
    box->setMinimumWidth(p.minWidth);
    box->installEventFilter(this);
    // The last panel before the stretch, or springing panels share the width.
    m_layout->insertWidget(m_layout->count() - 1, box, p.spring ? 1 : 0);
    m_widgets.push_back(box);
    m_icons.push_back(icon);
    m_texts.push_back(text);
    paint(index);
}

void cStatusBar::PanelChanged(int32_t index) { paint(index); }

void cStatusBar::paint(int32_t index) {
    // Indexes that have no frame yet are ignored, for example a change reported for panel 3 when
    // only 2 frames exist.
    if (index < 1 || index > m_widgets.size()) return;
    const StatusPanel& p = panel(index);
    m_texts[index - 1]->setText(p.text);
    m_widgets[index - 1]->setToolTip(p.toolTip);
    // A negative image index or a missing list gives a null pixmap, and that hides the icon label
    // so the text takes its place.
    const QPixmap pix = m_imageList && p.image >= 0 ? m_imageList->ItemPixmap(p.image) : QPixmap();
    m_icons[index - 1]->setPixmap(pix);
    m_icons[index - 1]->setVisible(!pix.isNull());
}

bool cStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only panel frames are in m_widgets, so other watched objects find -1 and emit nothing;
        // slot 0 is reported as panel 1.
        const qsizetype i = m_widgets.indexOf(static_cast<QWidget*>(watched));
        if (i >= 0) emit PanelClick(static_cast<int32_t>(i + 1));
    }
    // The release is passed on rather than consumed, so the frame still receives it.
    return QFrame::eventFilter(watched, event);
}

}  // namespace controls::gui
