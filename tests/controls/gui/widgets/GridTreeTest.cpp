/*
 * Drives cGrid and cTreeView on screen with QTest input and QSignalSpy. Grid cells are written
 * with 1-based rows and columns and read back through the view's item model, whose indexes are
 * 0-based. Selection made by code emits nothing, while a user's click emits SelectionChange,
 * MouseUp and DblClick. Tree tests cover NodeClick, the selected image following the selection,
 * label edits refused through AfterLabelEdit's cancel flag, and dropped URLs reaching OLEDragDrop
 * as local paths only.
 */
#include "controls/gui/widgets/cGrid.h"
#include "controls/gui/widgets/cTreeView.h"
#include "platform/Error.h"
#include "tests/common/Offscreen.h"
#include "tests/controls/gui/ItemColumns.h"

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
using guitest::addItemColumns;

TEST_F(Offscreen, cGrid_ViewShowsHiddenColumnsIconsAndBoldRows) {
    cImageList icons;
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DialogNoButton));
    icons.Add(qApp->style()->standardIcon(QStyle::SP_DialogYesButton));
    cGrid grid;
    grid.setImageList(&icons);
    addItemColumns(grid);
    grid.setRedraw(false);
    // Writing a cell of row r makes that row exist: after rows 1 to 50 the model has 50 rows. r %
    // 2 alternates 1, 0, 1, ... down the rows.
    for (int r = 1; r <= 50; ++r) {
        grid.CellDetails(r, 1, QVariant(), 0x40020, r % 2);
        grid.CellDetails(r, 3, QStringLiteral("row %1").arg(r));
    }
    grid.setRedraw(true);
    StdFont bold;
    bold.Bold = true;
    // Grid row 7, column 3 is model index (6, 2); likewise row 6's text "row 6" is read at index
    // (5, 2).
    grid.setCellFont(7, 3, bold);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->rowCount(), 50);
    // ColumnIndex counts from 1, so 1 is taken off to get the view's column.
    EXPECT_TRUE(grid.isColumnHidden(grid.ColumnIndex("Size") - 1));
    EXPECT_TRUE(grid.isColumnHidden(grid.ColumnIndex("COL_FILE") - 1));
    EXPECT_FALSE(grid.isColumnHidden(grid.ColumnIndex("Item Name") - 1));
    EXPECT_EQ(grid.columnWidth(2), 180);
    EXPECT_EQ(m->data(m->index(5, 2)).toString(), "row 6");
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(m->data(m->index(6, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(5, 2), Qt::FontRole).value<QFont>().bold());

    // A user's click selects and reports; selecting by code reports nothing.
    QSignalSpy change(&grid, &cGrid::SelectionChange);
    QSignalSpy up(&grid, &cGrid::MouseUp);
    grid.setSelectedRow(2);
    EXPECT_EQ(change.count(), 0);
    // Model row 3, column 2 is grid row 4, column 3, which SelectedRow and SelectedCol then
    // report.
    const QRect r = grid.visualRect(m->index(3, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(grid.SelectedRow(), 4);
    EXPECT_EQ(grid.SelectedCol(), 3);
    EXPECT_EQ(change.count(), 1);
    ASSERT_EQ(up.count(), 1);
    // MouseUp's first argument is 1 for this left-button click.
    EXPECT_EQ(up.at(0).at(0).toInt(), 1);
    QSignalSpy dbl(&grid, &cGrid::DblClick);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(dbl.count(), 1);
    // DblClick carries 4, the grid row double-clicked.
    EXPECT_EQ(dbl.at(0).at(0).toInt(), 4);
}

// The background picture is read from its file whatever characters its folder's name holds.
TEST_F(Offscreen, cGrid_BackgroundPictureFromAnyFolder) {
    // The folder name holds a space, an apostrophe, parentheses and a semicolon.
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
    // Grabs the grid afresh on each call and samples the centre of its viewport, the area where
    // cells are drawn.
    const auto cellArea = [&grid] {
        const QRect v = grid.viewport()->geometry();
        return grid.grab().toImage().pixelColor(v.center());
    };
    // Taken before any picture is set, so clearing the picture can be checked against it.
    const QColor plain = cellArea();
    grid.setBackgroundPicture(dir + "/back.png");
    EXPECT_EQ(grid.BackgroundPicture(), dir + "/back.png");
    EXPECT_EQ(cellArea(), QColor(0, 200, 0));
    // An empty path removes the picture and the cells paint as before.
    grid.setBackgroundPicture(QString());
    EXPECT_EQ(cellArea(), plain);
}

TEST_F(Offscreen, cTreeView_SelectedByCodeRaisesNoNodeClickButAClickDoes) {
    cTreeView tree;
    auto nodes = tree.Nodes();
    cTreeViewNode* root = nodes.Add(nullptr, tvwFirst, "##MAINroot", "Lists");
    cTreeViewNode* one = nodes.Add(root, tvwChild, "one", "One");
    cTreeViewNode* two = nodes.Add(root, tvwChild, "two", "Two");
    // Expanding the root gives the child nodes visible rectangles to click.
    root->setExpanded(true);
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy click(&tree, &cTreeView::NodeClick);
    one->setSelected(true);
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
    // The last two arguments are the image indexes for the normal and selected states, as the
    // checks below show: 0 is the closed folder, 1 the open one.
    cTreeViewNode* one = tree.Nodes().Add(nullptr, tvwLast, "one", "One", 0, 1);
    cTreeViewNode* two = tree.Nodes().Add(nullptr, tvwLast, "two", "Two", 0, 1);
    tree.resize(200, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // cacheKey identifies which image-list picture an item shows, so the checks compare keys
    // rather than pixels.
    const auto shows = [&](cTreeViewNode* n) { return tree.itemOf(n)->icon(0).cacheKey(); };
    const qint64 closed = icons.ItemPicture(0).cacheKey(), open = icons.ItemPicture(1).cacheKey();
    one->setSelected(true);
    EXPECT_EQ(shows(one), open);
    EXPECT_EQ(shows(two), closed);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.itemOf(two)).center());
    ASSERT_EQ(tree.SelectedItem(), two);
    EXPECT_EQ(shows(two), open);
    EXPECT_EQ(shows(one), closed);
    // Key_Up moves the selection back by keyboard, and the images swap again.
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
    // The slot sees the edited text and sets the cancel flag; while it is true, both the node's
    // text and the item's text keep "Old".
    QObject::connect(&tree, &cTreeView::AfterLabelEdit, [&](cTreeViewNode*, const QString& text, bool* cancel) {
        seen = text;
        *cancel = refuse;
    });
    auto edit = [&](const QString& text) {
        n->StartLabelEdit();
        // StartLabelEdit opens a QLineEdit editor inside the tree, found here as the tree's child.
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
    // Events are sent straight to the viewport, with no real drag; the enter event is checked as
    // accepted before the drop is sent.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    // Only the two local files arrive, in order, as plain paths with the space kept; the https URL
    // is left out.
    EXPECT_EQ(dropped.at(0).at(0).toStringList(), (QStringList{"/music/a b.mp3", "/music/c.wav"}));
}
