// The main window's layout as a pure function of the window's size, the tree and the options.
#include "main/mainwindow/MainLayout.h"
#include "tests/common/QvTest.h"

#include <gtest/gtest.h>

using namespace MainLayout;

namespace {

// Builds inputs for a window 7440 tall with a 330 status bar and a 390 list toolbar; only the
// width and the tree flag vary, and the tree is hidden unless showTree is given.
Inputs inputs(int32_t width, int32_t showTree = 0) {
    Inputs in;
    in.width = width;
    in.height = 7440;
    in.lAppShowTree = showTree;
    in.statusBarHeight = 330;
    in.listToolbarHeight = 390;
    return in;
}

}  // namespace

TEST(Layout, TheNumbersOfThisEditionWithTheTreeHiddenAndShown) {
    // The first pass starts from Designed(); the shown case below starts from this result instead,
    // so it checks a layout that follows an earlier pass.
    const Panes hidden = Layout(inputs(13140), Designed());
    EXPECT_EQ(hidden.picTitle.width, 12790);
    EXPECT_EQ(hidden.cGrid1.left, 80);
    EXPECT_EQ(hidden.cGrid1.width, 9195);
    EXPECT_EQ(hidden.cGridInfo.left, 9275);
    EXPECT_EQ(hidden.froControl.width, 12690);
    EXPECT_EQ(hidden.cSlider1.width, 12490);
    EXPECT_EQ(hidden.picPlayTime.left, 10675);
    EXPECT_EQ(hidden.cAudioGraphFreq.left, 10195);
    EXPECT_EQ(hidden.cAudioGraphAmp.left, 7860);
    EXPECT_EQ(hidden.picTitleProject.width, 0);
    EXPECT_EQ(hidden.froTreeControl.width, 0);
    EXPECT_FALSE(hidden.cTreeView1.visible);
    EXPECT_FALSE(hidden.picResizer.visible);

    const Panes shown = Layout(inputs(13140, 1), hidden);
    // The tree takes 2535 and the grid's left moves from 80 to 2715, a shift of 2635: the tree
    // plus 100 for the splitter, with the resizer at 2675 between them.
    EXPECT_EQ(shown.cTreeView1.width, 2535);
    EXPECT_EQ(shown.cGrid1.left, 2715);
    EXPECT_EQ(shown.picResizer.left, 2675);
    EXPECT_EQ(shown.cGrid1.width, 6660);

    // The rows from the top, with the bars' own heights.
    EXPECT_EQ(hidden.cToolbarHost1.top, 455);
    EXPECT_EQ(hidden.picTitleList.top, 1195);
    EXPECT_EQ(hidden.cGrid1.top, 1470);
    // Works out to 2935. The 1815 is what hiding the player gives back, and the 375 is what hiding
    // the title gives back (both checked in OptionsOffAndMinimised); 390 and 330 are the two bars
    // set by inputs().
    EXPECT_EQ(hidden.cGrid1.height, 7440 - 1815 - 390 - 740 - 375 - 330 - 255 - 600);
    EXPECT_EQ(hidden.picList.top, 1470 + hidden.cGrid1.height);
    // The player frame starts 400 below the list panel's top.
    EXPECT_EQ(hidden.froControl.top, hidden.picList.top + 400);
    EXPECT_EQ(hidden.cAudioGraphAmp.top, 840);
}

TEST(Layout, GraphsHideOnePassAfterTheWindowNarrowsAndComeBackOnePassAfterItWidens) {
    const struct {
        int32_t width;
        bool amp;
        bool freq;
    } cases[] = {{12495, true, true}, {12494, false, true}, {10160, false, true}, {10159, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // From Designed(), the first pass hides both graphs at every width listed, so visibility
        // is only decided on the next pass.
        const Panes first = Layout(inputs(c.width), Designed());
        // Tested where the design puts them, left of the player toolbar's edge.
        EXPECT_FALSE(first.cAudioGraphAmp.visible);
        EXPECT_FALSE(first.cAudioGraphFreq.visible);
        const Panes second = Layout(inputs(c.width), first);
        EXPECT_EQ(second.cAudioGraphAmp.visible, c.amp);
        EXPECT_EQ(second.cAudioGraphFreq.visible, c.freq);
        // Two passes at the full width are needed because the graphs come back one pass late, just
        // as they left.
        const Panes wide = Layout(inputs(13140), Layout(inputs(13140), second));
        EXPECT_TRUE(wide.cAudioGraphAmp.visible);
        EXPECT_TRUE(wide.cAudioGraphFreq.visible);
    }
}

TEST(Layout, OptionsOffAndMinimised) {
    Inputs in = inputs(13140);
    in.displayAudioGraph = false;
    Panes p = Layout(in, Designed());
    EXPECT_FALSE(p.cAudioGraphAmp.visible);
    EXPECT_FALSE(p.cAudioGraphFreq.visible);

    // Laid out with the tree shown, so the player-off case below can check that the tree's height
    // does not change.
    const Panes normal = Layout(inputs(13140, 1), Designed());
    in = inputs(13140, 1);
    in.displayPlayer = false;
    p = Layout(in, normal);
    EXPECT_FALSE(p.froControl.visible);
    EXPECT_EQ(p.froControl.height, 0);
    // Only the grid gets the player's 1815 back; the tree keeps its height.
    EXPECT_EQ(p.cGrid1.height, normal.cGrid1.height + 1815);
    EXPECT_EQ(p.cTreeView1.height, normal.cTreeView1.height);

    in = inputs(13140);
    in.displayTitle = false;
    p = Layout(in, Designed());
    // Without the title, the toolbar moves up from 455 to 80, and the grid gains the title's 375.
    EXPECT_EQ(p.cToolbarHost1.top, 80);
    EXPECT_EQ(p.cGrid1.height, Layout(inputs(13140), Designed()).cGrid1.height + 375);

    in = inputs(5000);
    in.minimized = true;
    // A minimised window returns the previous panes unchanged, even at a width of 5000 that would
    // otherwise change them.
    EXPECT_EQ(Layout(in, normal), normal);
}

TEST(Layout, SizesBelowZeroAreNotApplied) {
    const Panes normal = Layout(inputs(13140), Designed());
    Inputs in = inputs(200);
    in.height = 300;
    // At 200 by 300 the computed sizes go below zero, so those fields keep the values from the
    // previous panes.
    const Panes tiny = Layout(in, normal);
    EXPECT_EQ(tiny.cGrid1.height, normal.cGrid1.height);
    EXPECT_EQ(tiny.picTitle.width, normal.picTitle.width);
}

TEST(Layout, SplitterDrops) {
    Panes p = Layout(inputs(13140, 1), Designed());
    // Drops narrower than 1000 are raised to 1000; 1500 passes unchanged.
    EXPECT_EQ(TreeDropWidth(p, 500), 1000);
    EXPECT_EQ(TreeDropWidth(p, 999), 1000);
    EXPECT_EQ(TreeDropWidth(p, 1500), 1500);
    EXPECT_EQ(GridDropWidth(p, 300), 2895);
    // A width the splitter gave survives later passes.
    p.cTreeView1.width = 1500;
    // Layout takes the tree's width from the previous panes, so a width set by a drop is kept.
    EXPECT_EQ(Layout(inputs(13140, 1), p).cTreeView1.width, 1500);
}

// The default width makes room for the lists tree where the edition shows it: there and wider,
// both graphs lie right of the player toolbar and every pane inside the window, as they do at
// this edition's default width with the tree hidden.
TEST(Layout, AtTheDefaultWidthAndWiderEveryPaneHasItsRoomWithTheTreeShownOrHidden) {
    EXPECT_EQ(kDefaultWidth + TreeRoom(0), 13140);
    // The two differ by 2635, the tree's 2535 plus the 100 between the tree and the grid.
    EXPECT_EQ(kDefaultWidth + TreeRoom(1), 13140 + 2535 + 100);
    for (const int32_t showTree : {0, 1}) {
        for (const int32_t extra : {0, 15, 2000, 12000}) {
            const int32_t width = kDefaultWidth + TreeRoom(showTree) + extra;
            SCOPED_TRACE(testing::Message() << "tree " << showTree << ", width " << width);
            // Two passes, because the graphs only become visible on the pass after a width change.
            const Panes p = Layout(inputs(width, showTree), Layout(inputs(width, showTree), Designed()));
            EXPECT_TRUE(p.cAudioGraphAmp.visible);
            EXPECT_TRUE(p.cAudioGraphFreq.visible);
            EXPECT_GE(p.cAudioGraphAmp.left, p.cToolbarHostRecorder.left + p.cToolbarHostRecorder.width);
            EXPECT_LE(p.cAudioGraphFreq.left + p.cAudioGraphFreq.width, p.cSlider1.left + p.cSlider1.width);
            EXPECT_GE(p.picPlayTime.left, 0);
            EXPECT_LE(p.picPlayTime.left + p.picPlayTime.width, p.froControl.width);
            // Inside the window's client area, which the outer width holds with its borders.
            EXPECT_LE(p.cGridInfo.left + p.cGridInfo.width, width - 240);
            EXPECT_LE(p.froControl.left + p.froControl.width, width - 240);
        }
    }
}
