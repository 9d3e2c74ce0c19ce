// The control models on their own: no widget, no window system.
#include "controls/gui/CommandMenuModel.h"
#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "platform/Error.h"
#include "tests/common/QvTest.h"
#include "tests/controls/gui/ItemColumns.h"

#include <gtest/gtest.h>

using namespace controls::gui;
using guitest::addItemColumns;

// Rows and columns count from 1, so COL_FILE, the fifth column added, is 5. An unknown column name
// gives 0, and SelectedRow gives 0 while no row is selected.
TEST(GridModel, CellsByKeyRowsAppendOnlyAfterTheLast) {
    GridModel g;
    addItemColumns(g);
    EXPECT_EQ(g.Columns(), 6);
    EXPECT_EQ(g.ColumnIndex("COL_FILE"), 5);
    EXPECT_EQ(g.ColumnIndex("nothing"), 0);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.SelectedRow(), 0);

    // Each pass writes row r while the grid holds r - 1 rows, so every write lands on the row just
    // after the last one and appends it.
    for (int r = 1; r <= 3; ++r) {
        // The Inc cell gets an empty value and icon index 1. The icon check on Cell(1, 1) below
        // reads that index back.
        g.CellDetails(r, g.ColumnIndex("Inc"), QVariant(), 0x40020, 1);
        g.CellDetails(r, g.ColumnIndex("Item Name"), QStringLiteral("item %1").arg(r));
        g.CellDetails(r, g.ColumnIndex("COL_BYTES_SIZE"), 1000 * r);
    }
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cell(2, g.ColumnIndex("Item Name")).Text(), "item 2");
    // Hidden columns keep their values, numbers stay numbers.
    EXPECT_EQ(g.Cell(3, g.ColumnIndex("COL_BYTES_SIZE")).Value(), QVariant(3000));
    EXPECT_TRUE(g.Column(g.ColumnIndex("Size")).hidden());
    EXPECT_TRUE(g.Column(g.ColumnIndex("COL_FILE")).hidden());
    EXPECT_FALSE(g.Column(g.ColumnIndex("Item Name")).hidden());
    // A cell that was never written has no icon.
    EXPECT_EQ(g.Cell(1, g.ColumnIndex("Type")).IconIndex(), -1);
    // Column 1 is Inc, so this reads the index written by the loop. setIconIndex on the returned
    // cell changes what a later Cell call gives.
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), 1);
    g.Cell(1, 1).setIconIndex(0);
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), 0);

    // Writing past the row after the last, or reading a missing row, fails.
    EXPECT_THROW(g.CellDetails(5, 1, "x"), platform::StepError);
    EXPECT_THROW(g.Cell(4, 1), platform::StepError);
    EXPECT_THROW(g.Cell(1, 7), platform::StepError);

    // Row 3 is selected, so removing row 1 shifts it up: the selection follows it to row 2, and
    // the old row 2 becomes row 1.
    g.setSelectedRow(3);
    g.RemoveRow(1);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.SelectedRow(), 2);
    EXPECT_TRUE(g.Cell(2, 1).Selected());
    EXPECT_EQ(g.Cell(1, g.ColumnIndex("Item Name")).Text(), "item 2");
    g.Clear();
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.SelectedRow(), 0);
}

TEST(GridModel, BoldRowsThroughCellFont) {
    GridModel g;
    addItemColumns(g);
    g.CellDetails(1, 3, "a");
    g.CellDetails(2, 3, "b");
    StdFont bold;
    bold.Name = "Tahoma";
    bold.Size = 8;
    bold.Bold = true;
    // Boldness is kept per cell, so a whole row turns bold only by setting the font on each of its
    // columns. Row 1 keeps its default font.
    for (int c = 1; c <= g.Columns(); ++c) g.setCellFont(2, c, bold);
    EXPECT_TRUE(g.CellFont(2, 3).Bold);
    EXPECT_FALSE(g.CellFont(1, 3).Bold);
}

TEST(TreeModel, NodesByKeyAndRelations) {
    TreeModel t;
    auto nodes = t.Nodes();
    // Nodes is one collection over the whole tree: Count and Item(n) take in children too,
    // numbered from 1, and keys look up any node.
    cTreeViewNode* lists = nodes.Add(nullptr, tvwFirst, "##MAIN/lists/", "Items Lists", 1, -1);
    cTreeViewNode* cds = nodes.Add(nullptr, tvwNext, "##MAINCDSAudio CDs", "Audio CDs", 2, -1);
    cTreeViewNode* a = nodes.Add(lists, tvwChild, "/lists/A.flst", "A", 3, -1);
    lists->Children().Add(lists, tvwChild, "/lists/B.flst", "B", 3, -1);
    // With no relative, a node added through the Children of cds still lands under cds, as the
    // Item(1) check on that collection shows.
    cds->Children().Add(nullptr, tvwChild, "##CDD:", "D:", 4, -1);
    EXPECT_EQ(nodes.Count(), 5);
    EXPECT_EQ(nodes.Item(1), lists);
    EXPECT_EQ(nodes.Item("/lists/A.flst"), a);
    EXPECT_EQ(lists->Children().Count(), 2);
    EXPECT_EQ(lists->Children().Item(2)->Text(), "B");
    EXPECT_EQ(cds->Children().Item(1)->Key(), "##CDD:");
    EXPECT_THROW(nodes.Item("missing"), platform::StepError);
    // A key already used anywhere in the tree makes Add fail, whatever the relation.
    EXPECT_THROW(nodes.Add(nullptr, tvwLast, "/lists/A.flst", "again"), platform::StepError);
    // Keys can be changed (a renamed list), text too.
    a->setKey("/lists/C.flst");
    a->setText("C");
    EXPECT_EQ(nodes.Item("/lists/C.flst")->Text(), "C");
    EXPECT_EQ(t.SelectedItem(), nullptr);
    a->setSelected(true);
    EXPECT_EQ(t.SelectedItem(), a);
    EXPECT_TRUE(lists->Expanded());
    // Removing the selected node leaves the tree with no selection.
    a->Remove();
    EXPECT_EQ(t.SelectedItem(), nullptr);
    EXPECT_EQ(nodes.Count(), 4);
    // Removing lists also removes its remaining child B, so the count drops from 4 to 2 and cds
    // moves to position 1.
    lists->Remove();
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Item(1), cds);
}

TEST(CommandMenu, ItemsByKeyFirstDuplicateWinsCheckedAndCaptioned) {
    CommandMenuModel m;
    // AddItem returns the new index, starting at 1. The fourth argument is the parent's index, 0
    // for a top-level item, as ChildrenOf(tray) shows.
    const int32_t file = m.AddItem("File", "", 0, 0, -1, false, true, "mnuFileTop");
    m.AddItem("Remove", "", 0, file, 4, false, true, "Remove");
    const int32_t firstExit = m.AddItem("Exit", "", 0, file, -1, false, true, "Exit");
    const int32_t tray = m.AddItem("mnuSysTry", "", 0, 0, -1, false, true, "mnuSysTry");
    const int32_t open = m.AddItem("Hide", "", 0, tray, -1, false, true, "RC Open");
    const int32_t secondExit = m.AddItem("Exit", "", 0, tray, -1, false, true, "Exit");
    EXPECT_EQ(file, 1);
    // Two items share the key Exit: IndexForKey gives the first one added, and 0 for a key that no
    // item has.
    EXPECT_EQ(m.IndexForKey("Exit"), firstExit);
    EXPECT_NE(firstExit, secondExit);
    EXPECT_EQ(m.IndexForKey("no such key"), 0);
    EXPECT_EQ(m.ItemKey(open), "RC Open");
    // Index 0 names no item. Its key reads as empty, but setting its check fails.
    EXPECT_EQ(m.ItemKey(0), "");
    m.setCaption(m.IndexForKey("RC Open"), "Show");
    EXPECT_EQ(m.Caption(open), "Show");
    EXPECT_FALSE(m.Checked(open));
    m.setChecked(open, true);
    EXPECT_TRUE(m.Checked(open));
    EXPECT_EQ(m.ChildrenOf(tray), (QVector<int32_t>{open, secondExit}));
    EXPECT_THROW(m.setChecked(0, true), platform::StepError);
}
