/*
 * Fills the info grid with name and value pairs for the items grid's selected row. It reads stored
 * cells and asks the player, after it opens the file, for the sound format.
 */
#include "main/lists/InfoGrid.h"

#include "controls/gui/GridModel.h"
#include "controls/player/cPlayer.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/ItemsGrid.h"
#include "platform/Steps.h"

using controls::gui::GridModel;

namespace InfoGrid {

void GetFileInfoToGridInfo(GridModel& items, GridModel& info, cPlayer& player) {
    platform::Steps step;
    info.Clear();
    if (items.Rows() == 0) return;
    info.setRedraw(false);
    const int32_t row = items.SelectedRow();
    // v starts as an empty QVariant and is filled only through step.assign.
    auto cell = [&](const QString& key) {
        QVariant v;
        step.assign(v, [&] { return items.cellData(row, items.ColumnIndex(key)).value; });
        return v;
    };
    const QString file = cell(ItemsGrid::kFile).toString();
    // The file is opened before the array is built, because SampleRate, Bitrate and Channels are
    // read from it there.
    player.OpenFile(file);
    const std::pair<const char*, QVariant> rows[] = {
        {"File Name", cell(ItemsGrid::kItemName)},
        {"Total Time", cell(ItemsGrid::kTime)},
        {"File Size", cell(ItemsGrid::kSize)},
        {"Created", cell(ItemsGrid::kCreated)},
        {"Format", mdlFunctions::GetExtension(file).toUpper()},
        {"Samples", player.SampleRate()},
        {"Bitrate", player.Bitrate()},
        {"Channels", player.Channels() == 1 ? QStringLiteral("MONO") : QStringLiteral("STEREO")},
        {"Item", row},
    };
    // n runs from 1 to 9, so table entry i lands in row i, with its name in column 1 and its value
    // in column 2.
    int32_t n = 0;
    for (const auto& r : rows) {
        ++n;
        step([&] { info.CellDetails(n, 1, QString::fromLatin1(r.first)); });
        step([&] { info.CellDetails(n, 2, r.second); });
    }
    info.setRedraw(true);
}

}  // namespace InfoGrid
