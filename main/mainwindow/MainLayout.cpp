/*
 * Gives the designed starting panes, then computes each layout pass in a fixed order. The tree
 * switch and the graphs' visibility come first, then the title and player sizes, then the rows
 * from the top and the columns from the left. Each step reads what earlier steps of the same pass
 * set. Every value is in twips, and each size goes through setSize. Designed() matches what a pass
 * at the default width, with the tree shown, computes for the grid's left and width and for the
 * splitter.
 */
#include "main/mainwindow/MainLayout.h"

#include <cmath>

namespace MainLayout {

Panes Designed() {
    Panes p;
    p.picTitle = {100, 40, 12790, kTitleHeight, true};
    p.cToolbarHost1 = {120, 455, 12790, kMainToolbarHostHeight, true};
    p.picTitleProject = {120, 1195, kTreeShownWidth, 255, true};
    p.cTreeView1 = {120, 1470, kTreeShownWidth, 3000, true};
    p.picResizer = {2675, 1200, kResizerWidth, 20000, true};
    p.picTitleList = {2715, 1195, 10155, 255, true};
    p.cGrid1 = {2715, 1470, 6660, 3000, true};
    p.cGridInfo = {9375, 1470, 3495, 3000, true};
    p.picList = {2715, 4470, 10155, 400, true};
    p.froControl = {2715, 4870, 10155, kPlayerHeight, true};
    p.froTreeControl = {120, 4430, kTreeShownWidth, 500, true};
    p.picEmptyMsg = {4240, 2400, 3615, 975, false};
    p.cSlider1 = {100, 240, 9955, 315, true};
    p.cToolbarHostRecorder = {240, 840, 6975, kPlayerToolbarHostHeight, true};
    p.cAudioGraphAmp = {3960, 720, 2295, 840, true};
    p.cAudioGraphFreq = {6360, 720, 2295, 840, true};
    p.picPlayTime = {8140, 600, 1815, 255, true};
    return p;
}

namespace {

// A size below zero is not applied.
void setSize(int32_t& field, int32_t value) {
    if (value >= 0) field = value;
}

}  // namespace

Panes Layout(const Inputs& in, const Panes& previous) {
    // Starting from the previous panes keeps every value that no step sets, such as the tree width
    // the splitter gave.
    Panes p = previous;
    // 1. Minimised: nothing moves.
    if (in.minimized) return p;

    // 2. The tree switch; otherwise the tree keeps the width the splitter gave it.
    if (p.cTreeView1.visible && in.lAppShowTree == 0) {
        p.cTreeView1.width = 0;
        p.picResizer.width = 0;
        p.cTreeView1.visible = false;
        p.picResizer.visible = false;
    } else if (!p.cTreeView1.visible && in.lAppShowTree == 1) {
        p.cTreeView1.width = kTreeShownWidth;
        p.picResizer.width = kResizerWidth;
        p.cTreeView1.visible = true;
        p.picResizer.visible = true;
    }

    // 3. Each graph shows while it lies wholly right of the player toolbar's host, where the
    // previous pass put it.
    const int32_t hostRight = p.cToolbarHostRecorder.left + p.cToolbarHostRecorder.width;
    p.cAudioGraphAmp.visible = in.displayAudioGraph && hostRight <= p.cAudioGraphAmp.left;
    p.cAudioGraphFreq.visible = in.displayAudioGraph && hostRight <= p.cAudioGraphFreq.left;

    // 4. The menu's style.
    p.menuXPStyle = in.menuXPStyle;

    // 5, 6. Title strip and player frame.
    p.picTitle.height = in.displayTitle ? kTitleHeight : 0;
    p.picTitle.visible = in.displayTitle;
    p.froControl.height = in.displayPlayer ? kPlayerHeight : 0;
    p.froControl.visible = in.displayPlayer;

    // 7. Rows from the top.
    p.cToolbarHost1.top = p.picTitle.top + p.picTitle.height + 40;
    p.picTitleProject.top = p.cToolbarHost1.top + p.cToolbarHost1.height;
    p.picTitleList.top = p.picTitleProject.top;
    // With the designed heights the toolbar row lands at 455 (40 + 375 + 40) and the grids at 1470
    // (455 + 740 + 255 + 20).
    p.cGrid1.top = p.cToolbarHost1.top + p.cToolbarHost1.height + p.picTitleList.height + 20;
    p.cTreeView1.top = p.cGrid1.top;
    // Example: H 9000, no status or list toolbar height, title and player shown: 9000 - 1815 - 740
    // - 375 - 255 - 600 = 5215. The tree then gets 5215 + 1815 - 60 = 6970.
    setSize(p.cGrid1.height, in.height - p.froControl.height - in.listToolbarHeight - p.cToolbarHost1.height -
                                 p.picTitle.height - in.statusBarHeight - p.picTitleList.height - 600);
    setSize(p.cTreeView1.height, p.cGrid1.height + p.froControl.height - 60);
    p.picList.top = p.cGrid1.top + p.cGrid1.height;
    p.froTreeControl.top = p.cTreeView1.top + p.cTreeView1.height - 40;
    setSize(p.froTreeControl.width, p.cTreeView1.width);
    p.froControl.top = p.picList.top + p.picList.height;

    // 8. Title and toolbar widths.
    p.picTitle.left = 100;
    setSize(p.picTitle.width, in.width - 350);
    setSize(p.cToolbarHost1.width, p.picTitle.width);

    // 9. Columns from the left.
    p.cTreeView1.left = p.picTitle.left + 20;
    // Designed: 120 + 2535 + 100 - 40 = 2715 for the grid and 120 + 2535 + 20 = 2675 for the
    // splitter. With the tree hidden, both widths are 0 and the grid starts at 80.
    p.cGrid1.left = p.cTreeView1.left + p.cTreeView1.width + p.picResizer.width - 40;
    p.picResizer.left = p.cTreeView1.left + p.cTreeView1.width + 20;
    setSize(p.picTitleProject.width, p.cTreeView1.width);
    p.picTitleList.left = p.cGrid1.left;
    p.picList.left = p.cGrid1.left;
    p.froControl.left = p.cGrid1.left;

    // 10. Grids.
    p.cGridInfo.top = p.cGrid1.top;
    setSize(p.cGridInfo.height, p.cGrid1.height);
    // At W 13140 the title is 12790 wide, and the grid is 12790 - 2535 - 3495 - 100 = 6660, its
    // designed width.
    setSize(p.cGrid1.width, p.cToolbarHost1.width - p.cTreeView1.width - p.cGridInfo.width - 100);
    p.cGridInfo.left = p.cGrid1.left + p.cGrid1.width;
    setSize(p.picList.width, p.cGrid1.width + p.cGridInfo.width);
    setSize(p.froControl.width, p.cGrid1.width + p.cGridInfo.width);

    // 11. Slider and time.
    p.cSlider1.left = 100;
    setSize(p.cSlider1.width, p.froControl.width - p.cSlider1.left - 100);
    p.picPlayTime.left = p.cSlider1.width - p.picPlayTime.width;

    // 12. Graphs.
    p.cAudioGraphFreq.left = p.cSlider1.width - p.cAudioGraphFreq.width;
    // The graphs hang from the slider's right end. A frame 10155 wide gives a slider of 9955, the
    // frequency graph at 7660 and the amplitude graph at 5325. The host ends at 240 + 6975 = 7215,
    // so the next pass shows only the frequency graph.
    p.cAudioGraphAmp.left = p.cAudioGraphFreq.left - p.cAudioGraphAmp.width - 40;
    p.cAudioGraphFreq.top = p.cToolbarHostRecorder.top;
    p.cAudioGraphAmp.top = p.cToolbarHostRecorder.top;

    // 13, 14.
    setSize(p.picTitleList.width, p.cGrid1.width + p.cGridInfo.width);
    // Centred over the items grid and rounded under the default mode: 3330 + 2715 - 1807.5 =
    // 4237.5 becomes 4238.
    p.picEmptyMsg.left = int32_t(std::nearbyint(p.cGrid1.width / 2.0 + p.cGrid1.left - p.picEmptyMsg.width / 2.0));
    return p;
}

int32_t TreeDropWidth(const Panes& panes, int32_t x) {
    // A drop left of 1000 gives the tree 1000. With the tree's left at 120, the new width equals
    // x.
    return x >= 1000 ? panes.cTreeView1.left + x - 120 : 1000;
}

int32_t GridDropWidth(const Panes& panes, int32_t x) {
    // Example: a tree 2535 wide at left 120 and a drop at 500 in the grid give 2535 + 120 + 500 -
    // 60 = 3095.
    return panes.cTreeView1.width + panes.cTreeView1.left + x - 60;
}

}  // namespace MainLayout
