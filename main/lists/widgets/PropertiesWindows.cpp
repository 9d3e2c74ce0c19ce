/*
 * Connects the item and list property dialogs to the program. It gives both forms factories bound
 * to the list, host and settings, and registers the Item Properties tool that shows frmItem
 * modally. It also installs the opener that shows frmDirProperties modelessly for a tree node. The
 * lambdas keep references to the arguments, so these must outlive every dialog and command that
 * uses them.
 */
#include "main/lists/widgets/PropertiesWindows.h"

#include "main/core/CommandRegistry.h"
#include "main/core/MainWindowServices.h"
#include "main/lists/widgets/frmDirProperties.h"
#include "main/lists/widgets/frmItem.h"

#include <QGuiApplication>
#include <QScreen>

void InstallPropertiesWindows(ListsHost& host, CurrentList& list, SettingsWindows& settings) {
    g_frmItem.setFactory([&list, &settings] { return new frmItem(list, settings); });
    g_frmDirProperties.setFactory([&list, &host] { return new frmDirProperties(list, host); });
    // Shown modally, centred on the main window; the dialog works on the grid's selected row.
    commands::ToolWindow item;
    // The job is not read, because the dialog takes its row from the grid. The tool always reports
    // done.
    item.open = [&host](const commands::ToolJob&) {
        QWidget* owner = host.Window();
        frmItem* f = g_frmItem.Load();
        if (owner) f->move(owner->geometry().center() - f->rect().center());
        g_frmItem.Show(platform::ui::vbModal, owner);
        return commands::ToolOutcome::done();
    };
    commands::RegisterTool(commands::kItemProperties, std::move(item));
    setItemsListPropertiesOpener([&host](controls::gui::cTreeViewNode* node) {
        // The check is made before Load, which would otherwise create the form and hide whether it
        // was already open.
        const bool wasShown = g_frmDirProperties.IsLoaded() && g_frmDirProperties->isVisible();
        frmDirProperties* f = g_frmDirProperties.Load();
        // If the logic cannot show the node, the form just loaded is unloaded again and nothing
        // appears.
        if (!f->logic().ShowNode(node)) {
            g_frmDirProperties.Unload();
            return;
        }
        // Centred on the screen when it first shows; an open one comes forward where it is.
        if (!wasShown)
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                f->move(screen->availableGeometry().center() - f->rect().center());
        g_frmDirProperties.Show(platform::ui::vbModeless, host.Window());
        if (wasShown) {
            f->raise();
            f->activateWindow();
        }
    });
    RegisterItemsListPropertiesCommands(list);
}
