// The information grid beside the items grid: nine name-and-value rows about the selected item,
// the sound format read by the preview player.
#pragma once

class cPlayer;

namespace controls::gui {
class GridModel;
}

namespace InfoGrid {

// Rebuilds the information grid (GetFileInfoToGridInfo): empty when the items grid has no rows;
// else "File Name", "Total Time", "File Size", "Created" from the selected row's cells as
// stored, "Format" (the file's extension in upper case), "Samples", "Bitrate" (kbit/s) and
// "Channels" ("MONO" or "STEREO") from the player, which opens the file for them, and "Item",
// the selected row's number. Without a selected row the values from the row stay empty.
void GetFileInfoToGridInfo(controls::gui::GridModel& items, controls::gui::GridModel& info, cPlayer& player);

}  // namespace InfoGrid
