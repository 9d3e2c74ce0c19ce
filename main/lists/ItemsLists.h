// The main window's items lists: the lists tree, the items grid and the information grid as the
// current list, and the operations on them that the main window's members forward to (opening a
// node, saving the list, renaming and removing lists, adding files, the list summary).
//
// The logic works on the three control models and the preview player, asks the window that holds
// it for its status panels, gauge and dispatcher through the host passed in, and keeps the few
// other things it shows (the list title, the empty-list panel, the busy pointer) as state that
// the window's view follows through ViewChanged.
//
// Opening a list reads it on worker threads; until it is read, node clicks are ignored, the list
// is not saved and files are not added. Stop() ends a load at once (the window's unload calls it).
#pragma once

#include "main/lists/ItemsListLoader.h"
#include "main/lists/StatWindow.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

class FileCopyWindow;
class QWidget;
class cPlayer;
class ListsHost;

namespace controls::gui {
class GridModel;
class TreeModel;
class cTreeViewNode;
}  // namespace controls::gui

class ItemsLists : public AddFilesTarget {
public:
    ItemsLists(controls::gui::GridModel& items, controls::gui::GridModel& info, controls::gui::TreeModel& tree,
               cPlayer& player, ListsHost& host);
    ~ItemsLists();
    ItemsLists(const ItemsLists&) = delete;
    ItemsLists& operator=(const ItemsLists&) = delete;

    // What the window shows besides the grids and the tree.
    QString ListTitle;  // lblListName
    bool EmptyListPanelVisible = false;  // picEmptyMsg
    QString AddOrDragCaption = QStringLiteral("Add or Drag and Drop audio files to here.");  // lblAddorDrag
    bool Busy = false;  // the hourglass pointer
    std::function<void()> ViewChanged;
    // The empty-list panel shown or hidden from elsewhere (the add routine, through the
    // main-window services), so that this state stays what the window shows.
    void ShowEmptyListPanel(bool visible) override;

    // Grid setup (SetupItemsGrid, SetupInfoGrid) on the window's two grids.
    void SetupGrids();
    // Builds the tree from the lists folder (setTree). False when the folder had no list and none
    // could be made in it, which the user is told.
    bool setTree();
    // Opens a node (cTreeView1_NodeClick): a root empties the grid, a list is read into it.
    void NodeClick(controls::gui::cTreeViewNode* node);
    // Re-reads the selected node.
    void ReopenCurrentList();
    // After a caption edit in place (cTreeView1_AfterLabelEdit): renames the list's file.
    void AfterLabelEdit(controls::gui::cTreeViewNode* node, const QString& newText, bool& cancel);
    // Removes the selected list, asking first when it holds items; never the last list.
    void RemoveItemsList();
    // The "New Items List" command: an empty list file, its node selected, opened and in edit.
    void NewItemsList();
    // With a root selected: says so, opens the root's first child and returns true.
    bool CheckItemsListSelected();
    // A click on the list title runs "Items List Properties" unless a root is selected.
    void lblListName_Click();
    // The list summary in the "Items List Properties" panel.
    void DisplayGridInfoStatusBar();
    // Writes the grid to the selected list's file; a failure is reported and the old file stays.
    void SaveGridToFile();
    // The information grid for the selected row.
    void GetFileInfoToGridInfo();
    // Every row marked or unmarked, then saved.
    void SetAllItemsMarked(bool mark);
    // Swaps the selected row with the row `offset` rows away, then saves.
    void ReplaceRow(int32_t offset);

    // The "Add Files" command after the window left topmost mode: an open dialog, then the
    // list side of adding.
    void AddFiles();
    // Files dropped on the grid or the empty-list panel.
    void cGrid1_OLEDragDrop(const QStringList& files);
    // The list side of adding: the add routine appends the files to the items grid, then the
    // list file is saved (with `save`) and the list summary refreshed.
    void AddFilesToList(const QStringList& files, bool save = true);
    // Shows the add routine's window over its owner (the lists' view sets it); without it files
    // are added with no window.
    std::function<void(StatWindow& adding, QWidget* owner)> ShowAddFilesWindow;

    // Empties the selected list without asking: a list's file then holds CR LF only (the key of
    // a root or a drive names no file, so no file is touched for them), the grid is emptied and
    // the node opens again (DoClearTheList).
    void DoClearTheList();

    // Removing rows a moment after the command ("Remove Item", "Clear the List"): the command
    // sets the mode, "Item" (the selected rows) or "All" (the whole list), and starts the
    // one-shot 50 ms timer, whose single tick runs the removal of the mode it finds then. The
    // mode keeps its value afterwards.
    QString m_sRemoveMode;
    QTimer tmrRemove;
    void tmrRemove_Timer();
    // Stops the preview, asks, and empties the selected list (nothing on an empty grid, or when
    // the preview cannot be stopped).
    void ClearTheList();
    // Stops the preview, asks when the options say so (the question names the selected row),
    // removes every selected row in one pass from the top and saves the list file.
    void RemoveSelectedItems();

    // The items grid's events and the information grid's double-click.
    // Opens the Item Properties window for the selected row; a data track is refused.
    void cGrid1_DblClick(int32_t row, int32_t column);
    // Button 2 on a grid with rows pops the items-list menu up at the point; any other click
    // within 300 twips of the grid's left edge, in column 1, toggles the selected row's mark
    // and saves the list file (a data track keeps its mark).
    void cGrid1_MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y);
    void cGrid1_SelectionChange();
    void cGrid1_ColumnWidthChanged();
    void cGridInfo_DblClick();
    // Pops up the menu group holding "MarkUnmark All" at a point of the items grid (twips from
    // its top left corner); a chosen item runs through the dispatcher (the main window sets it).
    std::function<void(int32_t x, int32_t y)> PopupListMenu;
    // The CD database lookup of the selected drive's disc ("FreeDB"; the CD tools set it).
    std::function<void()> FreeDBLookup;

    // "Save As": the save dialog for the selected item's file, then the copy in the File Copy
    // window.
    void SaveAs();
    // Shows the File Copy window over its owner and returns once it has unloaded (the lists'
    // view sets it); without it "Save As" copies with no window.
    std::function<void(FileCopyWindow& copy, QWidget* owner)> ShowFileCopyWindow;
    // "-addaudiocd": opens the first drive node whose drive holds a disc with tracks; at once
    // without an "Audio CDs" root.
    void SelectFirstAudioCD();

    // The dispatcher's items-list and item commands carried out here, by key; true when the
    // command ran to its end, so that the dispatcher refreshes the information grid, false
    // after a refusal. ("Items List Properties" and "Open Destination Folder" are the list
    // properties window's.)
    static const QStringList& CommandKeys();
    bool RunCommand(const QString& key);
    // Takes the main window out of topmost mode ("Add Files" does so before its dialog).
    std::function<void()> LeaveTopmost;

    // The drive of a CD drive node is listed by this (the audio CD piece sets it).
    std::function<void(const QString& drive)> LoadCDTracks;
    // The CD drive descriptions for the tree (the audio CD piece sets it).
    std::function<QStringList()> CDDrives;
    // Whether drive n (from 0) holds a disc with tracks (the audio CD piece sets it).
    std::function<bool(int32_t drive)> DriveHasTracks;

    // A list is being read, or files added.
    bool IsBusy() const;
    bool IsLoading() const { return m_loader.IsLoading(); }
    // Ends a load in progress; the grid then holds part of the list and is not saved.
    void Stop();
    // The selected node's key, "" when none.
    QString SelectedKey() const;

    // The loader, for its options (the number of worker threads).
    ItemsListLoader& Loader() { return m_loader; }
    ItemsListLoader::Options LoadOptions;

    // The add routine's closing steps, on this list.
    void ItemInfoChanged() override { GetFileInfoToGridInfo(); }
    void SetMainPanelText(const QString& text) override;
    void ListSummaryChanged() override { DisplayGridInfoStatusBar(); }

private:

    void changed();
    void loadList(const QString& path);
    void rowsLoaded(int32_t rows);
    void loadFinished(const QStringList& unreadable);
    bool isListNode(const controls::gui::cTreeViewNode* node) const;
    // Says that no list could be made in the lists folder, and why.
    void cannotCreateList(const QString& folder, const QString& error);
    void stopPreviewFirst();
    bool runMove(const QString& key);

    controls::gui::GridModel& m_items;
    controls::gui::GridModel& m_info;
    controls::gui::TreeModel& m_tree;
    cPlayer& m_player;
    ListsHost& m_host;
    ItemsListLoader m_loader;
    QString m_loadingPath;
    // The grid holds only part of its list (a load was stopped): it is not saved.
    bool m_incomplete = false;
    RowsOnShow m_shown;
};
