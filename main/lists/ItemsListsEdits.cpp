// The main window's items lists: removing rows and clearing a list, the items grid's events and
// "Save As".
#include "main/lists/ItemsLists.h"

#include "controls/gui/GridModel.h"
#include "controls/gui/TreeModel.h"
#include "controls/player/cPlayer.h"
#include "main/core/CommandRegistry.h"
#include "main/core/ListsHost.h"
#include "main/core/ProgramSettings.h"
#include "main/core/VbTypes.h"
#include "main/core/mdlCommDialog.h"
#include "main/core/mdlFunctions.h"
#include "main/lists/FileCopyWindow.h"
#include "main/lists/ItemsGrid.h"
#include "main/lists/ListsTree.h"
#include "platform/Steps.h"
#include "platform/ui/MsgBox.h"

using controls::gui::cTreeViewNode;
using platform::ui::MsgBox;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Acts only while the player is playing: the host stops the preview and takes the bold off the
// playing row. Callers that need silence check IsPlaying() again afterwards, since the stop may
// not take effect.
void ItemsLists::stopPreviewFirst() {
    if (!m_player.IsPlaying()) return;
    ListsHost& main = m_host;
    main.StopPreview();
    main.SetRowUnBold();
}

// Stopped first so that the one-shot tick runs its removal only once. The mode is compared
// case-sensitively, and any other value removes nothing.
void ItemsLists::tmrRemove_Timer() {
    tmrRemove.stop();
    if (m_sRemoveMode == QLatin1String("All")) ClearTheList();
    else if (m_sRemoveMode == QLatin1String("Item")) RemoveSelectedItems();
}

void ItemsLists::ClearTheList() {
    // A list being read or files being added own the grid until they end.
    if (m_items.Rows() == 0 || IsBusy()) return;
    stopPreviewFirst();
    // The preview still plays after the stop request, so the list is left as it is.
    if (m_player.IsPlaying()) return;
    const cTreeViewNode* node = m_tree.SelectedItem();
    // With no selected node, the question names an empty list.
    const QString name = node ? node->Text() : QString();
    const int32_t answer = MsgBox(QStringLiteral("This operation will erase all the items under the '") + name +
                                      QStringLiteral("' list.") + kCrLf + kCrLf + QStringLiteral("Are you sure?"),
                                  platform::ui::vbExclamation | platform::ui::vbYesNo);
    // Any answer but Yes, closing the box included, leaves the list untouched.
    if (answer != platform::ui::vbYes) return;
    DoClearTheList();
}

void ItemsLists::RemoveSelectedItems() {
    if (IsBusy()) return;
    stopPreviewFirst();
    platform::Steps step;
    // The question names only the row at SelectedRow(), though every selected row in column 1 is
    // removed.
    if (ProgramOptions.g_bDisplayMSGWhenErase) {
        QString itemName;
        step.assign(itemName, [&] {
            return m_items.Cell(m_items.SelectedRow(), m_items.ColumnIndex(ItemsGrid::kItemName)).Text();
        });
        const cTreeViewNode* node = m_tree.SelectedItem();
        const QString list = node ? node->Text() : QString();
        const int32_t answer = MsgBox(QStringLiteral("This operation will erase the ") + itemName +
                                          QStringLiteral(" under the '") + list + QStringLiteral("'.") + kCrLf + kCrLf +
                                          QStringLiteral("Continue?"),
                                      platform::ui::vbInformation | platform::ui::vbYesNo);
        if (answer != platform::ui::vbYes) return;
    }
    m_items.setRedraw(false);
    // One pass from the top: each removal moves the rows below it up by one.
    int32_t firstRemoved = 0;
    const int32_t n = m_items.Rows();
    int32_t removed = 0;
    // Rows are 1-based and n is taken before any removal. For example, with 5 rows and rows 2 and
    // 3 selected: i=2 removes row 2 (removed=1), and i=3 looks at row 2 again, now holding the old
    // row 3, and removes it. Then i=4 and i=5 look at rows 2 and 3, the old rows 4 and 5.
    // firstRemoved ends as 2.
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t row = i - removed;
        if (!m_items.Cell(row, 1).Selected()) continue;
        m_items.RemoveRow(row);
        if (firstRemoved == 0) firstRemoved = row;
        ++removed;
    }
    if (m_items.Rows() > 0) {
        // The grid keeps no selection on removed rows: the row that took the place of the first
        // one removed (or the last row) is selected instead.
        int32_t selected = m_items.SelectedRow();
        // A selection is only moved when the grid reports none (0). For example, firstRemoved=4
        // with 3 rows left selects row 3, and firstRemoved=2 selects row 2.
        if (selected == 0 && firstRemoved > 0) selected = std::min(firstRemoved, m_items.Rows());
        m_items.setSelectedRow(selected);
    } else {
        // No row is left, so the grid is cleared fully.
        m_items.Clear();
    }
    // The list file is saved even when no row was selected and nothing was removed.
    SaveGridToFile();
    DisplayGridInfoStatusBar();
    m_items.setRedraw(true);
    ShowEmptyListPanel(m_items.Rows() == 0);
    // The information grid follows the selection that the removal moved.
    if (removed > 0) GetFileInfoToGridInfo();
}

void ItemsLists::cGrid1_DblClick(int32_t row, int32_t /*column*/) {
    int32_t type = -1;
    // type starts at -1, so a type cell that yields no icon counts as no data track.
    platform::Steps().assign(type, [&] { return m_items.Cell(row, m_items.ColumnIndex(ItemsGrid::kType)).IconIndex(); });
    if (type == ItemsGrid::kDataIcon) {
        MsgBox(QStringLiteral("Cannot edit a data track.") + mdlFunctions::blanks(36), platform::ui::vbInformation);
        return;
    }
    const commands::ToolWindow* window = commands::FindTool(commands::kItemProperties);
    // Without an Item Properties tool nothing opens. The job carries the row's record and its File
    // cell as the selected file.
    if (!window) return;
    commands::ToolJob job;
    job.key = commands::kItemProperties;
    job.rows << ItemsGrid::Record(m_items, row);
    job.selectedFile = job.rows.first().cell(ItemsGrid::kFile);
    platform::RunSteps([&] { window->open(job); });
}

// Acts on the items grid's selected row, not on a row of the information grid.
void ItemsLists::cGridInfo_DblClick() { cGrid1_DblClick(m_items.SelectedRow(), m_items.SelectedCol()); }

void ItemsLists::cGrid1_MouseUp(int32_t button, int32_t /*shift*/, int32_t x, int32_t y) {
    // Button 2 on an empty grid shows no menu and goes on to the mark checks below.
    if (button == 2 && m_items.Rows() > 0) {
        if (PopupListMenu) PopupListMenu(x, y);
        return;
    }
    // x counts twips from the grid's left edge, so only clicks within 300 twips go on.
    if (x > 300) return;
    // The selected item's length is shown before the checks that follow, so clicks on a data track
    // or another column show it too.
    m_host.ShowSelectedItemLength();
    const int32_t row = m_items.SelectedRow();
    // A data track cannot be marked.
    int32_t type = -1;
    platform::Steps step;
    step.assign(type, [&] { return m_items.Cell(row, m_items.ColumnIndex(ItemsGrid::kType)).IconIndex(); });
    if (type == ItemsGrid::GetItemTypeIcon(QStringLiteral("Data"))) return;
    if (m_items.SelectedCol() != 1) return;
    // A list being read is not changed, and without a selected row there is no mark to toggle.
    if (IsBusy() || row < 1 || row > m_items.Rows()) return;
    controls::gui::cGridCell inc = m_items.Cell(row, 1);
    // Any icon other than kMarked becomes kMarked, and kMarked becomes kUnmarked.
    inc.setIconIndex(inc.IconIndex() == ItemsGrid::kMarked ? ItemsGrid::kUnmarked : ItemsGrid::kMarked);
    SaveGridToFile();
}

void ItemsLists::cGrid1_SelectionChange() { GetFileInfoToGridInfo(); }

void ItemsLists::cGrid1_ColumnWidthChanged() { m_items.setRedraw(true); }

void ItemsLists::SaveAs() {
    using namespace mdlCommDialog;
    const int32_t row = m_items.SelectedRow();
    QString itemName;
    QString file;
    platform::Steps step;
    step.assign(itemName, [&] { return m_items.Cell(row, m_items.ColumnIndex(ItemsGrid::kItemName)).Text(); });
    step.assign(file, [&] { return m_items.Cell(row, m_items.ColumnIndex(ItemsGrid::kFile)).Text(); });
    const QString ext = mdlFunctions::GetExtension(itemName);
    // The filter holds a description and a pattern split by a NUL character. For an item named
    // "a.mp3" it reads "Audio Files (*.mp3)", NUL, "*.mp3", with "mp3" as the default extension.
    const FileRequest request{QStringLiteral("Save As"),
                              QStringLiteral("Audio Files (*.") + ext + QStringLiteral(")") + QChar(u'\0') + QStringLiteral("*.") + ext,
                              ext};
    const SelectedFiles chosen = ShowSave(m_host.Window(), request, QString(), vbTrue);
    // The target is taken from sFiles[1], so a result with fewer than two entries copies nothing.
    if (chosen.bCanceled || chosen.nCount < 1 || chosen.sFiles.size() < 2) return;
    FileCopyWindow copy;
    // The hook is set only when the view gave one. It holds `copy` by reference, which lives until
    // ShowFileCopy returns.
    if (ShowFileCopyWindow) copy.ShowWindow = [this, &copy](QWidget* owner) { ShowFileCopyWindow(copy, owner); };
    copy.ShowFileCopy(file, chosen.sFiles[1], m_host.Window());
}
