// What the main window asks of its items lists: the lists tree (cTreeView1), the items grid
// (cGrid1) and the information grid (cGridInfo). The items-lists code implements it over the
// same three models; the main window holds one implementation, which it may be handed.
#pragma once

#include <QString>
#include <cstdint>

namespace controls::gui {
class GridModel;
class cTreeViewNode;
}  // namespace controls::gui

class MainWindowLists {
public:
    virtual ~MainWindowLists() = default;

    // Load's steps 7, 8 and 17: the grids' columns and look, the tree from the lists folder.
    virtual void SetupItemsGrid() = 0;
    virtual void SetupInfoGrid() = 0;
    // False when the folder had no list and none could be made in it (the user was told).
    virtual bool setTree() = 0;
    // Opens a node in the items grid (cTreeView1_NodeClick).
    virtual void NodeClick(controls::gui::cTreeViewNode* node) = 0;
    // Re-reads the selected node.
    virtual void ReopenCurrentList() = 0;
    // Empties the selected list and its file (unload, with the clear-on-exit option).
    virtual void DoClearTheList() = 0;
    // The information grid from the selected row (the dispatcher's closing refresh).
    virtual void GetFileInfoToGridInfo() = 0;
    // "-addaudiocd": opens the first audio-CD drive that holds a disc with tracks.
    virtual void SelectFirstAudioCD() = 0;
    // Writes the items grid to the selected list's file.
    virtual void SaveGridToFile() = 0;
    // The list summary in the status bar.
    virtual void DisplayGridInfoStatusBar() = 0;
    // Ends work in progress (a list being read) before the window unloads.
    virtual void Stop() = 0;

    // Rows of the items grid, for the tool launches.
    virtual int32_t CountMarkedItems() = 0;
    // Total seconds of all rows or of the marked rows, as decimal text.
    virtual QString GetTotalTime(bool markedOnly) = 0;
    // Total bytes of all rows or of the marked rows, as byte-count text.
    virtual QString GetTotalSize(bool markedOnly) = 0;
};
