/*
 * Holds menu items in a flat 1-based list in which each item names its parent by index, and
 * cCommandMenu turns that list into a QMenu on demand. ShowPopupMenu converts twips relative to
 * the owner widget into screen pixels. popupAt builds a fresh menu for a group, runs it modally
 * and emits Click with the chosen item's index. Each action carries its item's index as data, so
 * the choice maps back without a search.
 */
#include "controls/gui/cCommandMenu.h"

#include "platform/Error.h"

#include <QMenu>

namespace controls::gui {

int32_t CommandMenuModel::AddItem(const QString& caption, const QString& helpText, int32_t itemData, int32_t parent,
                                  int32_t image, bool checked, bool enabled, const QString& key) {
    m_items.push_back(CommandMenuItem{caption, helpText, itemData, parent, image, checked, enabled, true, key});
    // Returns the new 1-based index; the parent is stored as given, without a check.
    return Count();
}

int32_t CommandMenuModel::IndexForKey(const QString& key) const {
    // An empty key matches the first item that has no key.
    for (int32_t i = 0; i < Count(); ++i)
        if (m_items[i].key == key) return i + 1;
    return 0;
}

QString CommandMenuModel::ItemKey(int32_t index) const {
    return index >= 1 && index <= Count() ? m_items[index - 1].key : QString();
}

const CommandMenuItem& CommandMenuModel::item(int32_t index) const {
    if (index < 1 || index > Count()) throw platform::StepError(QStringLiteral("menu: no item %1").arg(index));
    return m_items[index - 1];
}

CommandMenuItem& CommandMenuModel::edit(int32_t index) {
    // Throws for a bad index before a writable reference is handed out.
    item(index);
    return m_items[index - 1];
}

QVector<int32_t> CommandMenuModel::ChildrenOf(int32_t parent) const {
    QVector<int32_t> out;
    // Children come in order of addition, which is the order in which fill shows them.
    for (int32_t i = 0; i < Count(); ++i)
        if (m_items[i].parent == parent) out << i + 1;
    return out;
}

void cCommandMenu::fill(QMenu* menu, int32_t parent) {
    menu->setFont(Font.toQFont());
    for (int32_t i : ChildrenOf(parent)) {
        const CommandMenuItem& it = item(i);
        // A hidden item is skipped together with its whole submenu.
        if (!it.visible) continue;
        // A caption of exactly "-" makes a separator, and the item's other fields are ignored.
        if (it.caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        const QIcon icon = m_imageList && it.image >= 0 ? m_imageList->ItemPicture(it.image) : QIcon();
        // An item with children becomes a submenu that is filled recursively, and it is never a
        // choice itself.
        if (!ChildrenOf(i).isEmpty()) {
            QMenu* sub = menu->addMenu(icon, it.caption);
            sub->setEnabled(it.enabled);
            fill(sub, i);
            continue;
        }
        QAction* a = menu->addAction(icon, it.caption);
        // popupAt reads this 1-based index back from the chosen action.
        a->setData(i);
        // Only items added as checked become checkable.
        a->setCheckable(it.checked);
        a->setChecked(it.checked);
        a->setEnabled(it.enabled);
        a->setStatusTip(it.helpText);
    }
}

int32_t cCommandMenu::ShowPopupMenu(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, bool,
                                    int32_t itemIndex) {
    // Without an owner, x and y are used as screen pixels, without conversion.
    if (!m_owner) return popupAt(QPoint(x, y), itemIndex);
    return popupAt(m_owner->mapToGlobal(QPoint(platform::ui::TwipsToPixels(x), platform::ui::TwipsToPixels(y))),
                   itemIndex);
}

int32_t cCommandMenu::popupAt(const QPoint& screen, int32_t itemIndex) {
    const int32_t group = ItemParent(itemIndex);
    QMenu menu(m_owner);
    fill(&menu, group);
    QAction* chosen = menu.exec(screen);
    // Dismissing the menu returns 0 and emits no Click.
    const int32_t index = chosen ? chosen->data().toInt() : 0;
    if (index) emit Click(index);
    return index;
}

int32_t cCommandMenu::ShowPopupAtCursor(int32_t x, int32_t y, int32_t itemIndex, bool) {
    return popupAt(QPoint(x, y), itemIndex);
}

}  // namespace controls::gui
