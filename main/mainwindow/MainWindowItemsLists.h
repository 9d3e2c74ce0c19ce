// The main window's items lists over the items-lists code: the grids' set-up, the lists tree,
// opening, emptying and saving lists, the information grid and the rows' totals.
#pragma once

#include "main/lists/AudioCDTracks.h"
#include "main/lists/ItemsLists.h"
#include "main/mainwindow/MainWindowLists.h"

#include <functional>

namespace controls::gui {
class TreeModel;
}  // namespace controls::gui

class MainWindowItemsLists : public MainWindowLists {
public:
    // `changed` runs whenever what the window shows besides the models changes (the list title,
    // the empty-list panel, the busy pointer): see Lists().
    MainWindowItemsLists(controls::gui::GridModel& items, controls::gui::GridModel& info, controls::gui::TreeModel& tree,
                         cPlayer& player, ListsHost& host, std::function<void()> changed);

    ItemsLists& Lists() { return m_lists; }
    // The audio CD drives and their track lists.
    AudioCDTracks& CDTracks() { return m_cd; }

    void SetupItemsGrid() override;
    void SetupInfoGrid() override;
    bool setTree() override { return m_lists.setTree(); }
    void NodeClick(controls::gui::cTreeViewNode* node) override { m_lists.NodeClick(node); }
    void ReopenCurrentList() override { m_lists.ReopenCurrentList(); }
    void DoClearTheList() override { m_lists.DoClearTheList(); }
    void GetFileInfoToGridInfo() override { m_lists.GetFileInfoToGridInfo(); }
    void SelectFirstAudioCD() override { m_lists.SelectFirstAudioCD(); }
    void SaveGridToFile() override { m_lists.SaveGridToFile(); }
    void DisplayGridInfoStatusBar() override { m_lists.DisplayGridInfoStatusBar(); }
    void Stop() override { m_lists.Stop(); }
    int32_t CountMarkedItems() override;
    QString GetTotalTime(bool markedOnly) override;
    QString GetTotalSize(bool markedOnly) override;

private:
    controls::gui::GridModel& m_items;
    controls::gui::GridModel& m_info;
    controls::gui::TreeModel& m_tree;
    ItemsLists m_lists;
    AudioCDTracks m_cd;
};
