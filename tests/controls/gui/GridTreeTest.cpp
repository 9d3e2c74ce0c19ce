/*
 * Tests the grid and tree controls at two levels. GridModel and TreeModel are driven directly:
 * cells are keyed by 1-based row and column, rows grow only by writing the row after the last, and
 * tree nodes are found by position or by a unique key. cGrid and cTreeView are then shown under
 * the Offscreen fixture. Those tests check what the underlying Qt model exposes (0-based, hence
 * the -1 and index(5, 2) for row 6), that selecting by code raises no event while a user's click
 * does, and how label edits, background pictures and dropped URLs behave.
 */
#include "controls/gui/cGrid.h"
#include "controls/gui/cTreeView.h"
#include "platform/Error.h"
#include "tests/controls/gui/Offscreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace controls::gui;

namespace {

// The items grid's shape: shown columns, then hidden data columns.
void addItemColumns(GridModel& g) {
    // The fifth argument is the width (180 for Item Name becomes columnWidth 180 below). A
    // trailing false makes the column hidden, as the checks on Size and COL_FILE show.
    g.AddColumn("Inc", "Inc", 0, -1, 26);
    g.AddColumn("Type", "Type", 0, -1, 40);
    g.AddColumn("Item Name", "Item Name", 0, -1, 180);
    g.AddColumn("Size", "Size", 0, -1, 80, false);
    g.AddColumn("COL_FILE", "COL_FILE", 0, -1, -1, false);
    g.AddColumn("COL_BYTES_SIZE", "COL_BYTES_SIZE", 0, -1, -1, false);
}

}  // namespace

TEST(GridModel, CellsByKeyRowsAppendOnlyAfterTheLast) {
    GridModel g;
    addItemColumns(g);
    EXPECT_EQ(g.Columns(), 6);
    // Columns are numbered from 1 in the order added, so COL_FILE, the fifth, is 5. An unknown key
    // gives 0.
    EXPECT_EQ(g.ColumnIndex("COL_FILE"), 5);
    EXPECT_EQ(g.ColumnIndex("nothing"), 0);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.SelectedRow(), 0);

    for (int r = 1; r <= 3; ++r) {
        // The Inc cells get no value, only an icon index, which is the last argument: 1.
        g.CellDetails(r, g.ColumnIndex("Inc"), QVariant(), 0x40020, 1);
        g.CellDetails(r, g.ColumnIndex("Item Name"), QStringLiteral("item %1").arg(r));
        g.CellDetails(r, g.ColumnIndex("COL_BYTES_SIZE"), 1000 * r);
    }
    // Rows grow to 3 because each row was first written as the row after the last.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cell(2, g.ColumnIndex("Item Name")).Text(), "item 2");
    // Hidden columns keep their values, numbers stay numbers.
    EXPECT_EQ(g.Cell(3, g.ColumnIndex("COL_BYTES_SIZE")).Value(), QVariant(3000));
    EXPECT_TRUE(g.Column(g.ColumnIndex("Size")).hidden());
    EXPECT_TRUE(g.Column(g.ColumnIndex("COL_FILE")).hidden());
    EXPECT_FALSE(g.Column(g.ColumnIndex("Item Name")).hidden());
    // A cell that was never written has no icon.
    EXPECT_EQ(g.Cell(1, g.ColumnIndex("Type")).IconIndex(), -1);
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), 1);
    g.Cell(1, 1).setIconIndex(0);
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), 0);

    // Writing past the row after the last, or reading a missing row, fails.
    EXPECT_THROW(g.CellDetails(5, 1, "x"), platform::StepError);
    // Row 4 is past the three rows, and column 7 is past the six columns.
    EXPECT_THROW(g.Cell(4, 1), platform::StepError);
    EXPECT_THROW(g.Cell(1, 7), platform::StepError);

    g.setSelectedRow(3);
    // Removing row 1 shifts the rows up, and the selection moves with its row from 3 to 2.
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
    // Fonts are per cell, so a bold row means setting every column's cell.
    for (int c = 1; c <= g.Columns(); ++c) g.setCellFont(2, c, bold);
    EXPECT_TRUE(g.CellFont(2, 3).Bold);
    EXPECT_FALSE(g.CellFont(1, 3).Bold);
}

TEST_F(Offscreen, cGrid_ViewShowsHiddenColumnsIconsAndBoldRows) {
    cImageList icons;
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DialogNoButton));
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DialogYesButton));
    cGrid grid;
    grid.setImageList(&icons);
    addItemColumns(grid);
    // Redraw is held off while the 50 rows are written, then turned back on.
    grid.setRedraw(false);
    for (int r = 1; r <= 50; ++r) {
        grid.CellDetails(r, 1, QVariant(), 0x40020, r % 2);
        grid.CellDetails(r, 3, QStringLiteral("row %1").arg(r));
    }
    grid.setRedraw(true);
    StdFont bold;
    bold.Bold = true;
    grid.setCellFont(7, 3, bold);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->rowCount(), 50);
    // The view's columns are 0-based, one less than ColumnIndex.
    EXPECT_TRUE(grid.isColumnHidden(grid.ColumnIndex("Size") - 1));
    EXPECT_TRUE(grid.isColumnHidden(grid.ColumnIndex("COL_FILE") - 1));
    EXPECT_FALSE(grid.isColumnHidden(grid.ColumnIndex("Item Name") - 1));
    EXPECT_EQ(grid.columnWidth(2), 180);
    EXPECT_EQ(m->data(m->index(5, 2)).toString(), "row 6");
    // Row 1's icon index is 1 % 2 = 1, so its Inc cell has a picture from the image list.
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(m->data(m->index(6, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(5, 2), Qt::FontRole).value<QFont>().bold());

    // A user's click selects and reports; selecting by code reports nothing.
    QSignalSpy change(&grid, &cGrid::SelectionChange);
    QSignalSpy up(&grid, &cGrid::MouseUp);
    // A selection made by code must not raise SelectionChange; only the click below may.
    grid.setSelectedRow(2);
    EXPECT_EQ(change.count(), 0);
    const QRect r = grid.visualRect(m->index(3, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    // View row 3, column 2 is grid row 4, column 3 in the control's 1-based numbering.
    EXPECT_EQ(grid.SelectedRow(), 4);
    EXPECT_EQ(grid.SelectedCol(), 3);
    EXPECT_EQ(change.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 1);
    QSignalSpy dbl(&grid, &cGrid::DblClick);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(dbl.count(), 1);
    // DblClick carries the 1-based row that was double-clicked.
    EXPECT_EQ(dbl.at(0).at(0).toInt(), 4);
}

// The background picture is read from its file whatever characters its folder's name holds.
TEST_F(Offscreen, cGrid_BackgroundPictureFromAnyFolder) {
    // The folder's name holds an apostrophe, parentheses, a semicolon and spaces.
    const QString dir = qvtest::scratchDir() + "/Bob's (old) music; x";
    ASSERT_TRUE(QDir().mkpath(dir));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(dir + "/back.png"));
    cGrid grid;
    grid.AddColumn("Item Name", "Item Name", 0, -1, 100);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto cellArea = [&grid] {
        const QRect v = grid.viewport()->geometry();
        return grid.grab().toImage().pixelColor(v.center());
    };
    // The colour before any picture is kept, so clearing the picture can be shown to restore it.
    const QColor plain = cellArea();
    grid.setBackgroundPicture(dir + "/back.png");
    EXPECT_EQ(grid.BackgroundPicture(), dir + "/back.png");
    EXPECT_EQ(cellArea(), QColor(0, 200, 0));
    grid.setBackgroundPicture(QString());
    EXPECT_EQ(cellArea(), plain);
}

TEST(TreeModel, NodesByKeyAndRelations) {
    TreeModel t;
    auto nodes = t.Nodes();
    // Arguments are relative node, relation, key, text, then the image and selected image. Keys
    // must be unique, since adding "/lists/A.flst" a second time throws below.
    cTreeViewNode* lists = nodes.Add(nullptr, tvwFirst, "##MAIN/lists/", "Items Lists", 1, -1);
    cTreeViewNode* cds = nodes.Add(nullptr, tvwNext, "##MAINCDSAudio CDs", "Audio CDs", 2, -1);
    cTreeViewNode* a = nodes.Add(lists, tvwChild, "/lists/A.flst", "A", 3, -1);
    // Adding through a node's Children() goes into the same collection, so Count includes it.
    lists->Children().Add(lists, tvwChild, "/lists/B.flst", "B", 3, -1);
    cds->Children().Add(nullptr, tvwChild, "##CDD:", "D:", 4, -1);
    EXPECT_EQ(nodes.Count(), 5);
    EXPECT_EQ(nodes.Item(1), lists);
    EXPECT_EQ(nodes.Item("/lists/A.flst"), a);
    EXPECT_EQ(lists->Children().Count(), 2);
    EXPECT_EQ(lists->Children().Item(2)->Text(), "B");
    EXPECT_EQ(cds->Children().Item(1)->Key(), "##CDD:");
    EXPECT_THROW(nodes.Item("missing"), platform::StepError);
    EXPECT_THROW(nodes.Add(nullptr, tvwLast, "/lists/A.flst", "again"), platform::StepError);
    // Keys can be changed (a renamed list), text too.
    a->setKey("/lists/C.flst");
    a->setText("C");
    EXPECT_EQ(nodes.Item("/lists/C.flst")->Text(), "C");
    EXPECT_EQ(t.SelectedItem(), nullptr);
    a->setSelected(true);
    EXPECT_EQ(t.SelectedItem(), a);
    EXPECT_TRUE(lists->Expanded());
    // Removing the selected node clears the selection. Removing lists also removes its remaining
    // child B, so the count drops from 4 to 2.
    a->Remove();
    EXPECT_EQ(t.SelectedItem(), nullptr);
    EXPECT_EQ(nodes.Count(), 4);
    lists->Remove();
    EXPECT_EQ(nodes.Count(), 2);
    // Item by number is a position in the collection; with lists gone, cds is now first.
    EXPECT_EQ(nodes.Item(1), cds);
}

TEST_F(Offscreen, cTreeView_SelectedByCodeRaisesNoNodeClickButAClickDoes) {
    cTreeView tree;
    auto nodes = tree.Nodes();
    cTreeViewNode* root = nodes.Add(nullptr, tvwFirst, "##MAINroot", "Lists");
    cTreeViewNode* one = nodes.Add(root, tvwChild, "one", "One");
    cTreeViewNode* two = nodes.Add(root, tvwChild, "two", "Two");
    root->setExpanded(true);
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy click(&tree, &cTreeView::NodeClick);
    one->setSelected(true);
    // Setting Selected from code moves the current item but raises no NodeClick.
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(tree.currentItem(), tree.itemOf(one));
    two->setBold(true);
    EXPECT_TRUE(tree.itemOf(two)->font(0).bold());

    const QRect r = tree.visualItemRect(tree.itemOf(two));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).value<cTreeViewNode*>(), two);
    EXPECT_EQ(tree.SelectedItem(), two);
}

// The selected node shows its selected image, whether code or the user selected it.
TEST_F(Offscreen, cTreeView_SelectedImageFollowsTheSelection) {
    cImageList icons;
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DirClosedIcon));
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DirOpenIcon));
    cTreeView tree;
    tree.setImageList(&icons);
    cTreeViewNode* one = tree.Nodes().Add(nullptr, tvwLast, "one", "One", 0, 1);
    cTreeViewNode* two = tree.Nodes().Add(nullptr, tvwLast, "two", "Two", 0, 1);
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // Icons are compared by cacheKey, so the check is that the image list's own picture is shown,
    // not just a look-alike.
    const auto shows = [&](cTreeViewNode* n) { return tree.itemOf(n)->icon(0).cacheKey(); };
    const qint64 closed = icons.ItemPicture(0).cacheKey(), open = icons.ItemPicture(1).cacheKey();
    one->setSelected(true);
    EXPECT_EQ(shows(one), open);
    EXPECT_EQ(shows(two), closed);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.itemOf(two)).center());
    ASSERT_EQ(tree.SelectedItem(), two);
    EXPECT_EQ(shows(two), open);
    EXPECT_EQ(shows(one), closed);
    // A key press selects as the user would, and the selected image must follow that too.
    QTest::keyClick(&tree, Qt::Key_Up);
    ASSERT_EQ(tree.SelectedItem(), one);
    EXPECT_EQ(shows(one), open);
    EXPECT_EQ(shows(two), closed);
}

TEST_F(Offscreen, cTreeView_LabelEditCanBeCancelled) {
    cTreeView tree;
    cTreeViewNode* n = tree.Nodes().Add(nullptr, tvwFirst, "k", "Old");
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    bool refuse = true;
    QString seen;
    // The handler receives the new text and a cancel flag. Setting the flag keeps the old text
    // both in the node and in the view's item.
    QObject::connect(&tree, &cTreeView::AfterLabelEdit, [&](cTreeViewNode*, const QString& text, bool* cancel) {
        seen = text;
        *cancel = refuse;
    });
    auto edit = [&](const QString& text) {
        n->StartLabelEdit();
        auto* editor = tree.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen == text; }));
    };
    edit("Bad");
    EXPECT_EQ(seen, "Bad");
    EXPECT_EQ(n->Text(), "Old");
    EXPECT_EQ(tree.itemOf(n)->text(0), "Old");
    refuse = false;
    edit("New");
    EXPECT_EQ(n->Text(), "New");
}

TEST_F(Offscreen, cGrid_DroppedFilesArriveAsTheirPaths) {
    cGrid grid;
    addItemColumns(grid);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy dropped(&grid, &cGrid::OLEDragDrop);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/music/a b.mp3"), QUrl::fromLocalFile("/music/c.wav"),
                  QUrl(QStringLiteral("https://example.org/x.mp3"))});
    const QPoint at(50, 50);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &enter);
    // Accepting the drag enter is what lets the drop below be delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), (QStringList{"/music/a b.mp3", "/music/c.wav"}));
}
