#include "main/app/mdlMain.h"

#include "main/core/EditionProfile.h"
#include "main/core/MainWindowServices.h"
#include "main/core/RegistryRoutines.h"
#include "platform/ui/MsgBox.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

namespace mdlMain {

namespace {

QPointer<QMainWindow> g_mainWindow;

// What the other windows may ask of the main window while only its frame exists: it owns their
// windows and keeps the panel texts they set.
class FrameServices : public MainWindowServices {
public:
    QWidget* Window() override { return g_mainWindow.data(); }
    void SetPanelText(const QString& key, const QString& text) override { m_panels[key] = text; }
    QString PanelText(const QString& key) override { return m_panels.value(key); }

private:
    QMap<QString, QString> m_panels;
};

FrameServices g_services;

}  // namespace

bool Main() {
    mdlModes::LoadEditionProfile();

    RegistryRoutines settings;
    settings.hkey = HKEY_LOCAL_MACHINE;
    settings.KeyRoot = QStringLiteral("SOFTWARE\\") + g_sCompanyKey + u'\\' + g_sAppName;
    settings.Subkey = QStringLiteral("General");
    if (!settings.KeyExists()) {
        platform::ui::MsgBox(QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.\r\n\r\n"
                                            "The main reistry key doesn't existed."),
                             platform::ui::vbInformation | platform::ui::vbOKOnly, g_sAppName);
        return false;
    }

    g_mainWindow = new QMainWindow;
    g_mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    g_mainWindow->setWindowTitle(platform::ui::applicationTitle());
    g_mainWindow->resize(800, 600);
    g_mainWindow->show();
    setMainWindowServices(&g_services);
    return true;
}

QWidget* MainWindow() { return g_mainWindow.data(); }

void Unload() {
    if (installedMainWindowServices() == &g_services) setMainWindowServices(nullptr);
    delete g_mainWindow.data();
}

}  // namespace mdlMain
