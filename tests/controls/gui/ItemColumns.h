// The items grid's shape as the grid tests use it: shown columns, then hidden data columns.
#pragma once

#include "controls/gui/GridModel.h"

namespace guitest {

inline void addItemColumns(controls::gui::GridModel& g) {
    g.AddColumn("Inc", "Inc", 0, -1, 26);
    g.AddColumn("Type", "Type", 0, -1, 40);
    g.AddColumn("Item Name", "Item Name", 0, -1, 180);
    g.AddColumn("Size", "Size", 0, -1, 80, false);
    g.AddColumn("COL_FILE", "COL_FILE", 0, -1, -1, false);
    g.AddColumn("COL_BYTES_SIZE", "COL_BYTES_SIZE", 0, -1, -1, false);
}

}  // namespace guitest
