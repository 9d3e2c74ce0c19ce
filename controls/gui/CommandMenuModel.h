// State of the popup command menu: a tree of keyed items (groups under the root, commands under
// groups). No widget needed.
#pragma once

#include "controls/gui/GuiCommon.h"

#include <QString>
#include <QVector>
#include <cstdint>

namespace controls::gui {

struct CommandMenuItem {
    QString caption;  // "-" makes a separator
    QString helpText;
    int32_t itemData = 0;
    int32_t parent = 0;  // 0: under the root
    int32_t image = -1;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    QString key;
};

// Items are numbered from 1 in the order added; 0 names no item.
class CommandMenuModel {
public:
    virtual ~CommandMenuModel() = default;
    int32_t AddItem(const QString& caption, const QString& helpText = QString(), int32_t itemData = 0,
                    int32_t parent = 0, int32_t image = -1, bool checked = false, bool enabled = true,
                    const QString& key = QString());
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // The first item that holds the key, 0 when none does.
    int32_t IndexForKey(const QString& key) const;
    QString ItemKey(int32_t index) const;
    int32_t ItemParent(int32_t index) const { return item(index).parent; }
    bool Checked(int32_t index) const { return item(index).checked; }
    void setChecked(int32_t index, bool checked) { edit(index).checked = checked; }
    QString Caption(int32_t index) const { return item(index).caption; }
    void setCaption(int32_t index, const QString& caption) { edit(index).caption = caption; }
    bool ItemVisible(int32_t index) const { return item(index).visible; }
    void setItemVisible(int32_t index, bool visible) { edit(index).visible = visible; }
    bool ItemEnabled(int32_t index) const { return item(index).enabled; }
    void setItemEnabled(int32_t index, bool enabled) { edit(index).enabled = enabled; }
    // The items directly under a parent (0 = the root), in order.
    QVector<int32_t> ChildrenOf(int32_t parent) const;
    void Finish(int32_t = -1) {}
    // Index 0 or one that no item has throws platform::StepError.
    const CommandMenuItem& item(int32_t index) const;

    int32_t MenuStyle = 0;
    StdFont Font;

private:
    CommandMenuItem& edit(int32_t index);
    QVector<CommandMenuItem> m_items;
};

}  // namespace controls::gui
