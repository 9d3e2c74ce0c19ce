// The main window's command vocabulary as the edition offers it: the command menu's groups and
// items, the four toolbars' buttons and the status bar's panels, built on the control models.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace controls::gui {
class CommandMenuModel;
class StatusBarModel;
class ToolbarModel;
}  // namespace controls::gui

namespace MainMenus {

// The command menu's groups and items (BuildMenus from step 4 on): every item enabled and
// unchecked, the groups that are only popped up made invisible.
void BuildMenus(controls::gui::CommandMenuModel& menu, bool menuXPStyle);

// The four status-bar panels, then "Ready." in "Main"; `notes` is the "Notes" panel's text.
void BuildStatusBar(controls::gui::StatusBarModel& bar, const QString& notes);

// The featured tool of the edition (g_sAppInc): its key and its captions and images on the
// player and the main toolbar. Empty key when g_sAppInc names no tool.
struct FeaturedTool {
    QString key;
    QString playerCaption;
    int32_t playerImage = -1;
    QString mainCaption;
    int32_t mainImage = -1;
};
FeaturedTool Featured(const QString& appInc);

void BuildPlayerToolbar(controls::gui::ToolbarModel& bar);
void BuildMainToolbar(controls::gui::ToolbarModel& bar);
void BuildListsToolbar(controls::gui::ToolbarModel& bar);
void BuildGridToolbar(controls::gui::ToolbarModel& bar);

// The keys of the commands that other code provides (tool windows, the items-list and item
// commands, the preview player's buttons); each waits for its handler.
const QStringList& ToolKeys();
const QStringList& ListKeys();
const QStringList& PlayerKeys();

}  // namespace MainMenus
