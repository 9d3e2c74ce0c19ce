// The main window's layout: every pane's place and size in twips, from the window's outer size,
// the lists tree's width, the edition's tree switch and the display options. One pure function;
// the window's view applies its result at 15 twips per pixel.
#pragma once

#include <cstdint>

namespace MainLayout {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = true;
    bool operator==(const Rect&) const = default;
};

// Every pane the layout places. Panes inside the player frame (cSlider1, picPlayTime, the
// graphs and the player toolbar's host) are relative to the frame.
struct Panes {
    Rect picTitle;
    Rect cToolbarHost1;
    Rect picTitleProject;
    Rect cTreeView1;
    Rect picResizer;
    Rect picTitleList;
    Rect cGrid1;
    Rect cGridInfo;
    Rect picList;
    Rect froControl;
    Rect froTreeControl;
    Rect picEmptyMsg;
    Rect cSlider1;
    Rect cToolbarHostRecorder;
    Rect cAudioGraphAmp;
    Rect cAudioGraphFreq;
    Rect picPlayTime;
    // The command menu's style (MenuStyle), from the options.
    bool menuXPStyle = false;
    bool operator==(const Panes&) const = default;
};

// The panes as designed, before the first pass.
Panes Designed();

struct Inputs {
    int32_t width = 0;   // the window's outer width (W)
    int32_t height = 0;  // and height (H)
    bool minimized = false;
    int32_t lAppShowTree = 0;
    bool displayTitle = true;       // g_bDisplayTitle
    bool displayPlayer = true;      // g_bDisplayPlayer
    bool displayAudioGraph = true;  // g_bDisplayAudioGraph
    bool menuXPStyle = false;       // g_bMenuXPStyle
    // The bars' own heights, which the rows read.
    int32_t statusBarHeight = 0;  // cStatusBar1.Height
    int32_t listToolbarHeight = 0;  // tlbrList.Height
};

// One pass of the layout over the panes as the previous pass left them. Minimised, nothing
// moves. A size that comes out below zero is not applied: the pane keeps its previous size and
// the panes placed from it use that.
Panes Layout(const Inputs& in, const Panes& previous);

// The splitter bar dropped on the lists tree (or a pane that hands its drop to the tree) at X,
// in that pane's twips: the tree's new width.
int32_t TreeDropWidth(const Panes& panes, int32_t x);
// Dropped on the items grid (or a pane that hands its drop to the grid): the tree's new width.
int32_t GridDropWidth(const Panes& panes, int32_t x);

// Geometry the layout does not compute.
inline constexpr int32_t kTreeShownWidth = 2535;
inline constexpr int32_t kResizerWidth = 100;
inline constexpr int32_t kTitleHeight = 375;
inline constexpr int32_t kPlayerHeight = 1815;
inline constexpr int32_t kMainToolbarHostHeight = 740;
inline constexpr int32_t kPlayerToolbarHostHeight = 820;

// The window's outer width when the settings hold none, and when they hold one too small.
inline constexpr int32_t kDefaultWidth = 13140;
inline constexpr int32_t kTooSmallWidth = 13740;
// What an edition that shows the lists tree adds to those widths: the tree and the splitter bar,
// so that the grids and the player frame (both graphs beside the player toolbar) get the room
// they have where the tree is hidden.
inline constexpr int32_t TreeRoom(int32_t lAppShowTree) {
    return lAppShowTree == 1 ? kTreeShownWidth + kResizerWidth : 0;
}

}  // namespace MainLayout
