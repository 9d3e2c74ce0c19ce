/*
 * Builds the main window's items lists and passes the grid set-up and the rows' totals to the
 * items-grid routines, using the items grid or the information grid it was built with.
 */
#include "main/mainwindow/MainWindowItemsLists.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "main/lists/ItemsGrid.h"

using controls::gui::GridModel;
using controls::gui::TreeModel;

// m_cd is given m_lists, so m_lists must be declared before m_cd; members are built in the order
// they are declared, not the order they appear in this list.
MainWindowItemsLists::MainWindowItemsLists(GridModel& items, GridModel& info, TreeModel& tree, cPlayer& player,
                                           ListsHost& host, std::function<void()> changed)
    : m_items(items), m_info(info), m_tree(tree), m_lists(items, info, tree, player, host), m_cd(m_lists, items, tree, host) {
    m_lists.ViewChanged = std::move(changed);
}

void MainWindowItemsLists::SetupItemsGrid() { ItemsGrid::SetupItemsGrid(m_items); }
void MainWindowItemsLists::SetupInfoGrid() { ItemsGrid::SetupInfoGrid(m_info); }

int32_t MainWindowItemsLists::CountMarkedItems() { return ItemsGrid::CountMarkedItems(m_items); }
// With markedOnly false, every row counts, marked or not.
QString MainWindowItemsLists::GetTotalTime(bool markedOnly) { return ItemsGrid::GetTotalTime(m_items, markedOnly); }
QString MainWindowItemsLists::GetTotalSize(bool markedOnly) { return ItemsGrid::GetTotalSize(m_items, markedOnly); }
