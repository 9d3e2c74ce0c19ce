/*
 * Builds a QMenu from the command menu model and runs it modally. Items are added recursively, and
 * each leaf action carries its model index in its data. After exec, that index is read back from
 * the chosen action, and Click is emitted when an item was chosen.
 */
#include "controls/gui/widgets/cCommandMenu.h"

#include <QMenu>

namespace controls::gui {

void cCommandMenu::fill(QMenu* menu, int32_t parent) {
    menu->setFont(Font.toQFont());
    for (int32_t i : ChildrenOf(parent)) {
        const CommandMenuItem& it = item(i);
        // A hidden item is skipped together with all of its children.
        if (!it.visible) continue;
        if (it.caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // A checked item shows the style's check in place of its picture: beside a picture the
        // style only sinks the picture's frame, which reads as no check at all.
        const QIcon icon =
            m_imageList && it.image >= 0 && !it.checked ? m_imageList->ItemPicture(it.image) : QIcon();
        // An item with children becomes a submenu; it carries no data, so it can never be returned
        // as the chosen item.
        if (!ChildrenOf(i).isEmpty()) {
            QMenu* sub = menu->addMenu(icon, it.caption);
            sub->setEnabled(it.enabled);
            fill(sub, i);
            continue;
        }
        QAction* a = menu->addAction(icon, it.caption);
        // The model index is stored here so that popupAt can read it back from the chosen action.
        a->setData(i);
        // Only checked items are made checkable, so unchecked items show no empty check mark.
        a->setCheckable(it.checked);
        a->setChecked(it.checked);
        a->setEnabled(it.enabled);
        a->setStatusTip(it.helpText);
    }
}

int32_t cCommandMenu::ShowPopupMenu(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, bool,
                                    int32_t itemIndex) {
    // Without an owner, x and y are already screen pixels and are used unconverted.
    if (!m_owner) return popupAt(QPoint(x, y), itemIndex);
    return popupAt(m_owner->mapToGlobal(QPoint(platform::ui::TwipsToPixels(x), platform::ui::TwipsToPixels(y))),
                   itemIndex);
}

int32_t cCommandMenu::popupAt(const QPoint& screen, int32_t itemIndex) {
    // The menu shows the group that holds itemIndex, which is its parent's children.
    const int32_t group = ItemParent(itemIndex);
    QMenu menu(m_owner);
    fill(&menu, group);
    QAction* chosen = menu.exec(screen);
    // A dismissed menu returns no action, which gives 0 and raises no Click.
    const int32_t index = chosen ? chosen->data().toInt() : 0;
    if (index) emit Click(index);
    return index;
}

int32_t cCommandMenu::ShowPopupAtCursor(int32_t x, int32_t y, int32_t itemIndex, bool) {
    return popupAt(QPoint(x, y), itemIndex);
}

}  // namespace controls::gui
