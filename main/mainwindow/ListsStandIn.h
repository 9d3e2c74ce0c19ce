// The main window's items lists until the items-lists code is hooked in: the grids get their
// columns, the tree its "Items Lists" root with one node per list file, and the totals and row
// copies of the tool launches work on the grid's rows. Lists are not read into the grid.
#pragma once

#include "main/mainwindow/MainWindowLists.h"

namespace controls::gui {
class LabelModel;
class TreeModel;
}  // namespace controls::gui

class ListsStandIn : public MainWindowLists {
public:
    // `title`: the list title (lblListName), which shows the name of the list opened.
    ListsStandIn(controls::gui::GridModel& items, controls::gui::GridModel& info, controls::gui::TreeModel& tree,
                 controls::gui::LabelModel& title);

    void SetupItemsGrid() override;
    void SetupInfoGrid() override;
    void setTree() override;
    void NodeClick(controls::gui::cTreeViewNode* node) override;
    void ReopenCurrentList() override;
    void DoClearTheList() override;
    void GetFileInfoToGridInfo() override {}
    void SelectFirstAudioCD() override {}
    void SaveGridToFile() override {}
    void DisplayGridInfoStatusBar() override {}
    void Stop() override {}
    int32_t CountMarkedItems() override;
    QString GetTotalTime(bool markedOnly) override;
    QString GetTotalSize(bool markedOnly) override;
    int32_t CopyGridRows(controls::gui::GridModel& target, bool markedOnly) override;

    // The lists folder, ending in "/": the options' folder, else the program folder's "Main".
    static QString ListsFolder();

private:
    bool marked(int32_t row) const;
    controls::gui::GridModel& m_items;
    controls::gui::GridModel& m_info;
    controls::gui::TreeModel& m_tree;
    controls::gui::LabelModel& m_title;
};
