/*
 * Keeps items in a flat vector whose 1-based positions are their numbers; the tree exists only
 * through each item's parent number, and ChildrenOf finds children by scanning every item.
 */
#include "controls/gui/CommandMenuModel.h"

#include "platform/Error.h"

namespace controls::gui {

int32_t CommandMenuModel::AddItem(const QString& caption, const QString& helpText, int32_t itemData, int32_t parent,
                                  int32_t image, bool checked, bool enabled, const QString& key) {
    m_items.push_back(CommandMenuItem{caption, helpText, itemData, parent, image, checked, enabled, true, key});
    // The count after the push is the new item's number.
    return Count();
}

int32_t CommandMenuModel::IndexForKey(const QString& key) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (m_items[i].key == key) return i + 1;
    return 0;
}

QString CommandMenuModel::ItemKey(int32_t index) const {
    // Unlike item(), an out-of-range index yields an empty key instead of throwing.
    return index >= 1 && index <= Count() ? m_items[index - 1].key : QString();
}

const CommandMenuItem& CommandMenuModel::item(int32_t index) const {
    if (index < 1 || index > Count()) throw platform::StepError(QStringLiteral("menu: no item %1").arg(index));
    return m_items[index - 1];
}

CommandMenuItem& CommandMenuModel::edit(int32_t index) {
    // Called only for its range check, which throws before the unchecked index below.
    item(index);
    return m_items[index - 1];
}

QVector<int32_t> CommandMenuModel::ChildrenOf(int32_t parent) const {
    QVector<int32_t> out;
    for (int32_t i = 0; i < Count(); ++i)
        if (m_items[i].parent == parent) out << i + 1;
    return out;
}

}  // namespace controls::gui
