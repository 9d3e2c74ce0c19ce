#include "main/lists/widgets/PropertiesWindows.h"

#include "main/core/CommandRegistry.h"
#include "main/core/MainWindowServices.h"
#include "main/lists/widgets/frmDirProperties.h"
#include "main/lists/widgets/frmItem.h"

#include <QGuiApplication>
#include <QScreen>

void InstallPropertiesWindows() {
    // Loaded hidden (the grid's double-click shows the hourglass meanwhile), then shown modally,
    // centred on the main window.
    commands::RegisterTool(commands::kItemProperties,
                           commands::ToolWindow{[] {
                                                    g_frmItem.Load();
                                                    return commands::ToolMembers{};
                                                },
                                                [](bool) -> int32_t {
                                                    QWidget* owner = mainWindowServices().Window();
                                                    frmItem* f = g_frmItem.Load();
                                                    if (owner) f->move(owner->geometry().center() - f->rect().center());
                                                    return g_frmItem.Show(platform::ui::vbModal, owner);
                                                }});
    setItemsListPropertiesOpener([](controls::gui::cTreeViewNode* node) {
        const bool wasShown = g_frmDirProperties.IsLoaded() && g_frmDirProperties->isVisible();
        frmDirProperties* f = g_frmDirProperties.Load();
        if (!f->logic().ShowNode(node)) {
            g_frmDirProperties.Unload();
            return;
        }
        // Centred on the screen when it first shows; an open one comes forward where it is.
        if (!wasShown)
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                f->move(screen->availableGeometry().center() - f->rect().center());
        g_frmDirProperties.Show(platform::ui::vbModeless, mainWindowServices().Window());
        if (wasShown) {
            f->raise();
            f->activateWindow();
        }
    });
    RegisterItemsListPropertiesCommands();
}
